/*
 * Builds the heading of a client letter (an invoice, or a statement of disbursements or of
 * payments) and puts it on a report. splitName divides a displayed "Last, First" name, and
 * findClient reads that client's address and wording from Active Clients. compose then joins the
 * address, re line, greeting and closing, each part ending in CRLF. setCaptions puts those parts,
 * the letterhead and the date into the header and footer labels, and applyFonts sets section and
 * letterhead fonts from the shared settings that Fonts::current reads. The kind of letter decides
 * the default greeting sentence, the closing's layout and whether font sizes are rounded.
 */
#include "LetterHeading.h"

#include "core/logic/SharedState.h"
#include "platform/database/Database.h"
#include "platform/input/InputMask.h"
#include "platform/reporting/Report.h"
#include "platform/text/VbFormat.h"
#include "platform/text/VbString.h"

#include <cmath>

namespace LetterHeading {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Separator = QStringLiteral(", ");

// Neither NULL nor empty once its blanks are trimmed.
bool hasText(const QVariant& field) {
    // Trims before testing, so a field of blanks counts as no text; isEmptyOrNull below does not
    // trim, so a greeting of blanks is kept as written.
    return !field.isNull() && !vbTrim(field.toString()).isEmpty();
}

bool isEmptyOrNull(const QVariant& field) {
    return field.isNull() || field.toString().isEmpty();
}

// A size text as a point size: the invoice takes the nearest whole number, halves to even.
std::optional<double> pointSize(const QString& sizeText, Letter letter) {
    const std::optional<double> points = VbFormat::parseNumber(sizeText);
    // An unparsable size text, an infinity or a NaN gives no size, and the caller then leaves the
    // size unchanged.
    if (!points || !std::isfinite(*points))
        return std::nullopt;
    // On an invoice 10.5 gives 10 and 11.5 gives 12; the other letters keep 10.5 as it is.
    const double size = letter == Letter::Invoice ? std::nearbyint(*points) : *points;
    // Zero and negatives give nothing. A size of 0.4 rounds to 0 on an invoice and is dropped,
    // while a statement keeps it.
    if (!(size > 0))
        return std::nullopt;
    return size;
}

void setSectionFont(ReportSection& section, const QString& name, const QString& sizeText,
                    Letter letter) {
    section.setFontName(name);
    // The name is set even when the size does not parse; the section then keeps the size it had.
    if (const std::optional<double> size = pointSize(sizeText, letter))
        section.setFontSize(*size);
}

} // namespace

ClientName splitName(const QString& displayName) {
    // Only the first ", " splits: "Smith, Ann, Jr" gives last name "Smith" and first name "Ann,
    // Jr".
    const qsizetype at = displayName.indexOf(Separator);
    // gintScratch receives the 1-based position of the separator, or 0 when there is none (at is
    // -1).
    gintScratch = int(at + 1);
    // Without a separator the whole text becomes the last name and the first name is a null
    // string.
    if (at < 0)
        return {displayName, QString()};
    return {displayName.left(at), displayName.mid(at + Separator.size())};
}

std::optional<ClientFields> findClient(const Database& db, const ClientName& name) {
    // The key index finds the row; the names must then match to the character.
    std::optional<ClientFields> found;
    db.readRows(
        QStringLiteral("SELECT [Client Last Name], [Client First Name], "
                       "[Active Client First Address], [Active Client Second Address], "
                       "[Active Client Third Address], [Active Client City], "
                       "[Active Client State], [Active Client Zip Code], [Active Client Re Line], "
                       "[Active Client Greeting], [Active Client Closing] FROM [Active Clients] "
                       "WHERE [Client Last Name] = ? AND [Client First Name] = ?"),
        {name.last, name.first}, [&](QVariantList& row) {
            // A row the query returned whose names differ to the character is skipped. Returning
            // true reads on; returning false stops at the first exact match.
            if (row.at(0).toString() != name.last || row.at(1).toString() != name.first)
                return true;
            found = ClientFields{row.at(2), row.at(3), row.at(4), row.at(5), row.at(6),
                                 row.at(7), row.at(8), row.at(9), row.at(10)};
            return false;
        });
    return found;
}

Parts compose(const ClientName& name, const std::optional<ClientFields>& row, Letter letter) {
    // A client not found gets only the name line; the re line, greeting and closing stay empty.
    if (!row)
        return {name.first + QLatin1Char(' ') + name.last + CrLf, {}, {}, {}};
    return {addressPart(name, *row), rePart(*row), greetingPart(*row, letter),
            closingPart(*row, letter)};
}

QString addressPart(const ClientName& name, const ClientFields& row) {
    QString text = name.first + QLatin1Char(' ') + name.last + CrLf;
    // Address lines holding only blanks are left out; kept lines keep their own blanks.
    for (const QVariant* line : {&row.firstAddress, &row.secondAddress, &row.thirdAddress})
        if (hasText(*line))
            text += line->toString() + CrLf;
    // City and state print only when both have text. If either is missing, both are dropped, yet
    // the two blanks and the zip still follow the last line.
    if (hasText(row.city) && hasText(row.state))
        text += vbTrim(row.city.toString()) + Separator + vbTrim(row.state.toString());
    return text + QStringLiteral("  ") + zipText(row.zipCode);
}

QString rePart(const ClientFields& row) {
    // A re line that is empty but not NULL adds nothing. A NULL one still adds a lone CRLF,
    // because its text converts to empty.
    if (!row.reLine.isNull() && row.reLine.toString().isEmpty())
        return {};
    return row.reLine.toString() + CrLf;
}

QString greetingPart(const ClientFields& row, Letter letter) {
    const QString sentence =
        isEmptyOrNull(row.greeting) ? defaultSentence(letter) : row.greeting.toString();
    return QStringLiteral("Dear Client:") + CrLf + CrLf + sentence + CrLf;
}

QString closingPart(const ClientFields& row, Letter letter) {
    const QString yours = QStringLiteral("Very truly yours,") + CrLf + CrLf + CrLf;
    // Without a closing text only the sign-off prints. An invoice puts its closing in place of the
    // sign-off, while the statements put it three lines above the sign-off.
    if (isEmptyOrNull(row.closing))
        return yours;
    if (letter == Letter::Invoice)
        return row.closing.toString() + CrLf;
    return row.closing.toString() + CrLf + CrLf + CrLf + yours;
}

QString defaultSentence(Letter letter) {
    switch (letter) {
    case Letter::Invoice:
        return QStringLiteral("This is your current statement for services rendered.");
    case Letter::DisbursementsStatement:
        return QStringLiteral(
            "This is your current statement for disbursements we have rendered on your behalf.");
    case Letter::PaymentsStatement:
        return QStringLiteral("This is your current statement of payments made by you.");
    }
    // Reached only for a value outside the three letters, and gives an empty sentence.
    return {};
}

QString zipText(const QVariant& zipCode) {
    // A zip of blanks only prints nothing, not an empty mask.
    if (!hasText(zipCode))
        return {};
    // The contact window's mask: digits alone fill its places, a dash already there stays.
    static const InputMask mask(QStringLiteral("#####-####"));
    return mask.normalized(vbTrim(zipCode.toString()));
}

QString letterheadPart(const QString& invoiceHeader) {
    return invoiceHeader + CrLf + CrLf;
}

void setCaptions(Report& report, const QString& letterhead, const Parts& parts,
                 const QDate& today) {
    ReportSection& header = report.section(QLatin1String(ReportLayout::ReportHeader));
    const QString blank = CrLf + CrLf;
    header.control(QStringLiteral("Label1")).caption = letterhead + CrLf;
    // The format prints the full month name, the day without a leading zero and the four-digit
    // year.
    header.control(QStringLiteral("Label2")).caption =
        VbFormat::format(QVariant(today.startOfDay()), QStringLiteral("mmmm d, yyyy")) + blank;
    header.control(QStringLiteral("Label3")).caption = parts.address + blank;
    header.control(QStringLiteral("Label4")).caption = parts.re + blank;
    header.control(QStringLiteral("Label5")).caption = parts.greeting + blank;
    report.section(QLatin1String(ReportLayout::ReportFooter))
        .control(QStringLiteral("Label6"))
        .caption = parts.closing + blank;
}

Fonts Fonts::current() {
    // The six settings are copied from the shared globals at the moment of the call; later changes
    // need another call.
    return {gstrLetterheadFontName, gstrLetterheadFontSize, gstrReportFontName,
            gstrReportFontSize,     gstrVellagonFontName,   gstrVellagonFontSize};
}

void applyFonts(Report& report, const Fonts& fonts, Letter letter) {
    // An empty name leaves that section's font alone, size included, even when a size is given.
    if (!fonts.detailName.isEmpty())
        setSectionFont(report.section(QLatin1String(ReportLayout::Detail)), fonts.detailName,
                       fonts.detailSize, letter);
    if (!fonts.reportName.isEmpty())
        for (const char* name : {ReportLayout::ReportHeader, ReportLayout::ReportFooter})
            setSectionFont(report.section(QLatin1String(name)), fonts.reportName, fonts.reportSize,
                           letter);

    ReportControl& label1 =
        report.section(QLatin1String(ReportLayout::ReportHeader)).control(QStringLiteral("Label1"));
    const bool setName = !fonts.letterheadName.isEmpty();
    // On an invoice the letterhead size applies whenever a size text is given, even without a
    // name. On the other letters it applies only together with a name.
    const bool setSize = letter == Letter::Invoice ? !fonts.letterheadSize.isEmpty() : setName;
    if (setName)
        label1.font.name = fonts.letterheadName;
    if (setSize)
        if (const std::optional<double> size = pointSize(fonts.letterheadSize, letter))
            label1.font.size = *size;
}

} // namespace LetterHeading
