/*
 * Supplies what the statement command of the payments and disbursements window needs for one kind:
 * the kind a tab gives, its letter, the Jet statement with its name parameters, the rows wrapped
 * for printing, their total and the command's messages. showPaymentStatement calls these in turn.
 * records builds a PrintedRecords whose amount column reads as cents and whose date column reads
 * as a date/time. total sums the same amount column.
 */
#include "PaymentStatements.h"

#include "PrintedRecords.h"

#include "platform/money/Currency.h"

namespace PaymentStatements {

Kind kindOfTab(int tab) {
    // Every tab but 2 gives payments, the entry tabs 1 and 3 included.
    return tab == 2 ? Kind::Disbursements : Kind::Payments;
}

LetterHeading::Letter letterOf(Kind kind) {
    return kind == Kind::Disbursements ? LetterHeading::Letter::DisbursementsStatement
                                       : LetterHeading::Letter::PaymentsStatement;
}

QString statement(Kind kind) {
    // The names compare as the columns do, without regard to case; the client index serves
    // both, and holds the disbursements in date order already.
    if (kind == Kind::Disbursements)
        return QStringLiteral(
            "SELECT [Disbursement Description], [Disbursement Payee], [Disbursement Date], "
            "[Disbursement Amount] FROM Disbursements WHERE [Disbursement Client Last Name] = ? "
            "AND [Disbursement Client First Name] = ? ORDER BY [Disbursement Date]");
    return QStringLiteral("SELECT [Payment Description], [Payment Date], [Payment Amount] FROM "
                          "Payments WHERE [Payment Client Last Name] = ? AND [Payment Client "
                          "First Name] = ? ORDER BY [Payment Description], [Payment Date]");
}

QVariantList parameters(const LetterHeading::ClientName& name) {
    // Last name first, in the order of the statement's two placeholders.
    return {name.last, name.first};
}

std::shared_ptr<const ReportRecordSource> records(const Database& db, Kind kind,
                                                  const LetterHeading::ClientName& name) {
    using As = PrintedRecords::As;
    const QString date = kind == Kind::Disbursements ? QStringLiteral("Disbursement Date")
                                                     : QStringLiteral("Payment Date");
    // The amount column is named through amountColumn, the same name total looks up in the rows it
    // is given.
    return std::make_shared<PrintedRecords>(
        db, statement(kind), parameters(name),
        QList<std::pair<QString, As>>{{amountColumn(kind), As::Cents}, {date, As::DateTime}});
}

QString amountColumn(Kind kind) {
    return kind == Kind::Disbursements ? QStringLiteral("Disbursement Amount")
                                       : QStringLiteral("Payment Amount");
}

std::optional<Currency> total(const ReportRecordSource& rows, Kind kind) {
    // The index is found by name in the rows passed in, so those rows must come from records of
    // the same kind.
    return columnTotal(rows, rows.columnIndex(amountColumn(kind)));
}

QString totalTooLarge(Kind kind, const QString& client) {
    // For the payments of "Smith, John" the subject reads "the payments of Smith, John", and the
    // letter is named "statement".
    return ::totalTooLarge((kind == Kind::Disbursements ? QStringLiteral("the disbursements of ")
                                                        : QStringLiteral("the payments of ")) +
                               client,
                           QStringLiteral("statement"));
}

QString pickCaption() {
    return QStringLiteral("Select a client");
}

QString noLetterheadQuestion() {
    return QStringLiteral("There is no letterhead set for this report, would you like to create "
                          "a letterhead for your invoice?");
}

QString noLetterheadMessage() {
    return QStringLiteral(
        "You must create a letterhead before you can create a payments or disbursements report.");
}

QString noClientMessage() {
    return QStringLiteral("You must select a client.  Please try again.");
}

} // namespace PaymentStatements
