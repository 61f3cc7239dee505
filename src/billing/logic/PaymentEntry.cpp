/*
 * Checks what the user typed into the disbursement and payment windows and turns it into a row to
 * store plus a confirmation text, or into a refusal. disbursement and payment test each required
 * entry in turn and stop at the first one missing. They then parse the amount, split the client at
 * ", ", fill the row's columns and check their lengths; any refusal returns an empty row.
 * Splitting the client sets the shared client globals, and payment also sets gstrDescription, so
 * these change even when the later length check refuses.
 */
#include "PaymentEntry.h"

#include "LetterHeading.h"
#include "core/logic/FieldLimits.h"
#include "core/logic/SharedState.h"
#include "platform/database/StoredDate.h"
#include "platform/money/Currency.h"
#include "platform/text/VbFormat.h"
#include "platform/text/VbString.h"

#include <optional>

namespace PaymentEntry {

namespace {

const QString Saved = QStringLiteral("This record has been saved:");
const QString Crlf = QStringLiteral("\r\n");

// Why an amount that a money box does not take is refused: more than a money column keeps,
// or not written as money.
QString amountRefusal(const QString& amount, bool tooLarge) {
    // fromTyped sets tooLarge when the text is money but beyond the range, so that case gets the
    // range message instead of the format example.
    if (tooLarge)
        return Currency::tooLargeMessage(amount);
    return QStringLiteral("\"%1\" is not an amount of money. Enter dollars and cents, such as "
                          "1250.75 or $1,250.75.")
        .arg(amount);
}

QString nameRefusal(const QString& kind) {
    return QStringLiteral("Please enter the client as last name, comma and blank, first name "
                          "(\"Smith, Ann\") before saving this %1 record.")
        .arg(kind);
}

QString dayText(const QDate& day) {
    return VbFormat::format(QVariant(day.startOfDay()), QStringLiteral("M/d/yyyy"));
}

// The client's names into the row, and the client as stored ("Smith, John"); nothing when the
// text holds no ", " to split at. Blanks around either name are dropped, as the other windows
// store a client: a statement matches the names exactly.
std::optional<QString> putClient(const QString& typed, const QString& prefix, QVariantMap& row) {
    // "Smith,Ann" without a blank is refused here, before any global is touched, so the shared
    // client values keep their previous contents.
    if (!typed.contains(QStringLiteral(", ")))
        return std::nullopt;
    LetterHeading::ClientName name = LetterHeading::splitName(typed);
    // Trimming comes after the split: "Smith ,  Ann " splits into "Smith " and " Ann ", which are
    // stored as "Smith" and "Ann".
    name.last = vbTrim(name.last);
    name.first = vbTrim(name.first);
    // The stored client is rebuilt from the trimmed names, so the confirmation shows "Smith, Ann"
    // whatever blanks were typed around the names.
    gstrClient = name.last + QStringLiteral(", ") + name.first;
    gstrLastName = name.last;
    gstrFirstName = name.first;
    row.insert(prefix + QStringLiteral(" Client First Name"), name.first);
    row.insert(prefix + QStringLiteral(" Client Last Name"), name.last);
    return gstrClient;
}

// A text too long for its field, named by the frame the user typed it in.
QString tooLong(const QString& table, const QVariantMap& row) {
    const std::optional<FieldLimits::TooLong> found = FieldLimits::firstTooLong(table, row);
    if (!found)
        return {};
    // The caption comes from the field's suffix: a Payee field is labelled Vendor, a Description
    // field the payment description, and any other field, such as the client names, Client.
    const QString caption = found->field.endsWith(QStringLiteral("Payee"))
                                ? QStringLiteral("Vendor")
                            : found->field.endsWith(QStringLiteral("Description"))
                                ? QStringLiteral("Description of payment")
                                : QStringLiteral("Client");
    return FieldLimits::message(caption, *found);
}

} // namespace

QString paymentDescription(bool fee) {
    return fee ? QStringLiteral("Legal fee") : QStringLiteral("Disbursement");
}

Outcome disbursement(const Disbursement& entry) {
    const QString record = QStringLiteral("disbursement");
    // The checks run in the window's order and the first blank entry decides the message; with
    // both payee and amount blank, only the vendor is asked for.
    if (entry.client.isEmpty())
        return {QStringLiteral("Please select or enter the name of a client before saving this "
                               "disbursement record."),
                {},
                {}};
    if (entry.payee.isEmpty())
        return {QStringLiteral("Please select or enter the name of a disbursement vendor before "
                               "saving this disbursement record."),
                {},
                {}};
    if (entry.description.isEmpty())
        return {QStringLiteral("Please enter a description for the disbursment before saving "
                               "this disbursement record."),
                {},
                {}};
    if (entry.amount.isEmpty())
        return {QStringLiteral("Please enter the amount of the disbursment before saving this "
                               "disbursement record."),
                {},
                {}};
    // A default-constructed QDate is invalid, so a date never picked counts as not selected.
    if (!entry.date.isValid())
        return {QStringLiteral("Please select the date the disbursement was made before saving "
                               "this disbursement record."),
                {},
                {}};
    bool tooLarge = false;
    // The amount is parsed only after every entry is present, so a malformed amount is reported
    // only once nothing else is blank.
    const std::optional<Currency> amount = Currency::fromTyped(entry.amount, &tooLarge);
    if (!amount)
        return {amountRefusal(entry.amount, tooLarge), {}, {}};
    Outcome out;
    const std::optional<QString> client =
        putClient(entry.client, QStringLiteral("Disbursement"), out.row);
    if (!client)
        return {nameRefusal(record), {}, {}};
    out.row.insert(QStringLiteral("Disbursement Payee"), entry.payee);
    out.row.insert(QStringLiteral("Disbursement Date"),
                   StoredDate::toSqlValue(entry.date.startOfDay()));
    out.row.insert(QStringLiteral("Disbursement Description"), entry.description);
    // The row holds the parsed amount, while the confirmation below repeats the amount as typed,
    // for example "$1,250.75".
    out.row.insert(QStringLiteral("Disbursement Amount"), amount->toSqlValue());
    // Lengths are checked on the finished row, so the trimmed names are what count against the
    // field limits.
    if (QString refusal = tooLong(QStringLiteral("Disbursements"), out.row); !refusal.isEmpty())
        return {refusal, {}, {}};
    // The confirmation puts the saved notice and a blank line first, then the client, vendor,
    // description, typed amount and date, each on a line of its own.
    out.confirmation =
        Saved + Crlf + Crlf +
        QStringList{*client, entry.payee, entry.description, entry.amount, dayText(entry.date)}
            .join(Crlf);
    return out;
}

Outcome payment(const Payment& entry) {
    if (entry.client.isEmpty())
        return {QStringLiteral("Please select or enter the name of a client before saving this "
                               "payment record."),
                {},
                {}};
    if (entry.amount.isEmpty())
        return {QStringLiteral("Please enter the amount of the payment before saving this "
                               "payment record."),
                {},
                {}};
    if (!entry.date.isValid())
        return {QStringLiteral("Please select the date the payment was made before saving this "
                               "payment record."),
                {},
                {}};
    bool tooLarge = false;
    const std::optional<Currency> amount = Currency::fromTyped(entry.amount, &tooLarge);
    if (!amount)
        return {amountRefusal(entry.amount, tooLarge), {}, {}};
    Outcome out;
    const std::optional<QString> client =
        putClient(entry.client, QStringLiteral("Payment"), out.row);
    if (!client)
        return {nameRefusal(QStringLiteral("payment")), {}, {}};
    // gstrDescription is set before the length check, so it changes even when that check refuses
    // the record.
    gstrDescription = paymentDescription(entry.fee);
    out.row.insert(QStringLiteral("Payment Date"), StoredDate::toSqlValue(entry.date.startOfDay()));
    // The description is not typed: the fee flag picks "Legal fee" or "Disbursement", and there is
    // no payee column.
    out.row.insert(QStringLiteral("Payment Description"), gstrDescription);
    out.row.insert(QStringLiteral("Payment Amount"), amount->toSqlValue());
    if (QString refusal = tooLong(QStringLiteral("Payments"), out.row); !refusal.isEmpty())
        return {refusal, {}, {}};
    out.confirmation =
        Saved + Crlf + Crlf +
        QStringList{*client, gstrDescription, entry.amount, dayText(entry.date)}.join(Crlf);
    return out;
}

} // namespace PaymentEntry
