/*
 * Measures text as it prints to a 1200-dots-per-inch PDF device and uses those widths to check
 * that figures print whole, inside their fields and inside the sheet. widthTwips and
 * lineHeightTwips turn font metrics into twips; inReport follows one control's pieces across the
 * pages of a shown report and compares them with the expected lines, overflow measures every line
 * of every control, and inJob checks each draw of a text by a print job. Each check returns a
 * message for the first fault it meets, or an empty string. setBillFonts and fontSizes prepare the
 * fonts and data rows the tests run with.
 */
#include "WholeFigures.h"

#include "core/logic/SharedState.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTest>

namespace WholeFigures {

namespace {

// Less than any difference a reader sees; more than the rounding of positions.
constexpr double Slack = 1;
// The resolution of the PDF files and recordings that pages print to.
constexpr int Resolution = 1200;

// The buffer and writer are made once and reused; measuring against this device gives the PDF's
// widths instead of the screen's.
QFontMetricsF metrics(const QString& family, double points, bool bold) {
    static QBuffer buffer;
    static QPdfWriter device(&buffer);
    device.setResolution(Resolution);
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return QFontMetricsF(font, &device);
}

QString where(const QString& what, int page) {
    return QStringLiteral("%1 on page %2").arg(what).arg(page);
}

} // namespace

double widthTwips(const QString& line, const QString& family, double points, bool bold) {
    // Device units at 1200 per inch to twips at 1440 per inch: an advance of 600 units is 720
    // twips.
    return metrics(family, points, bold).horizontalAdvance(line) * 1440 / Resolution;
}

double lineHeightTwips(const QString& family, double points) {
    return metrics(family, points, false).lineSpacing() * 1440 / Resolution;
}

QString inReport(const ReportRecorder::Shown& shown, const QString& control,
                 const QStringList& lines) {
    // place counts the pieces checked so far over all pages and picks the expected line when
    // several are given; a blank piece that has lines is still compared while place is 0, so a
    // control that shows nothing fails.
    int place = 0;
    for (const ReportPage& page : shown.pages)
        for (const PlacedText& t : page.textsOf(control)) {
            // A page break within a control leaves a piece without a line of its text: the
            // room above its first line, or the blank lines that follow its last.
            if (t.text().trimmed().isEmpty() && (t.lines.isEmpty() || place > 0))
                continue;
            // lines.value() gives an empty string past the end, so a piece beyond the expected
            // ones is compared with "".
            const QString expected = lines.value(lines.size() == 1 ? 0 : place);
            ++place;
            const QString what = where(control, page.number);
            if (t.lines.value(0) != expected)
                return QStringLiteral("%1 shows \"%2\" for \"%3\"")
                    .arg(what, t.lines.join(QLatin1String("\" | \"")), expected);
            for (int k = 1; k < t.lines.size(); ++k)
                if (!t.lines[k].isEmpty())
                    return QStringLiteral("%1 goes on: \"%2\"").arg(what, t.lines[k]);
            // Only the first line's position is checked; its width is measured from the expected
            // text, which the check above has shown it holds.
            const double left = t.lineX.value(0);
            const double right = left + widthTwips(expected, t.font.name, t.font.size, t.font.bold);
            // Slack allows one twip for rounding of positions; anything wider counts as reaching
            // out.
            if (left < t.rect.left() - Slack || right > t.rect.right() + Slack)
                return QStringLiteral("%1 reaches out of its field: %2 to %3 in %4 to %5")
                    .arg(what)
                    .arg(left)
                    .arg(right)
                    .arg(t.rect.left())
                    .arg(t.rect.right());
            // The sheet check uses the bottom of the first line against the paper's height, with
            // slack only there.
            if (left < 0 || right > shown.paper.width() || t.rect.top() < 0 ||
                t.lineTop(0) + t.lineHeight > shown.paper.height() + Slack)
                return QStringLiteral("%1 is off the sheet").arg(what);
        }
    if (place == 0)
        return QStringLiteral("%1 is not shown").arg(control);
    // With a single expected line any number of pieces passes; with several, the count must match
    // exactly.
    if (lines.size() > 1 && place != lines.size())
        return QStringLiteral("%1 is shown %2 times, not %3")
            .arg(control)
            .arg(place)
            .arg(lines.size());
    return {};
}

QString overflow(const ReportRecorder::Shown& shown) {
    for (const ReportPage& page : shown.pages)
        for (const PlacedText& t : page.texts)
            for (const QString& line : t.lines) {
                // Every line is measured, blank continuation lines included, against its own
                // control's width.
                const double width = widthTwips(line, t.font.name, t.font.size, t.font.bold);
                if (width > t.rect.width() + Slack)
                    return QStringLiteral("\"%1\" of %2 is %3 wide in %4")
                        .arg(line, where(t.control, page.number))
                        .arg(width)
                        .arg(t.rect.width());
            }
    return {};
}

QString inJob(const PrintJob& job, const QString& text, double right) {
    int drawn = 0;
    for (const PrintedText& t : job.texts) {
        // Only draws of exactly this text are checked; a text drawn in pieces never matches, so it
        // counts as not drawn.
        if (t.text != text)
            continue;
        ++drawn;
        const double end = t.xTwips + widthTwips(text, t.fontName, t.fontSize, t.bold);
        if (t.xTwips < 0 || end > right + Slack)
            return QStringLiteral("\"%1\" reaches from %2 to %3, past %4")
                .arg(where(text, t.page))
                .arg(t.xTwips)
                .arg(end)
                .arg(right);
    }
    if (drawn == 0)
        return QStringLiteral("\"%1\" is not drawn whole").arg(text);
    return {};
}

void setBillFonts(const QString& family, const QString& size) {
    // All three fonts get the same family, and below the same size, so one data row covers every
    // text of a bill.
    for (QString* name : {&gstrLetterheadFontName, &gstrReportFontName, &gstrVellagonFontName})
        *name = family;
    for (QString* points : {&gstrLetterheadFontSize, &gstrReportFontSize, &gstrVellagonFontSize})
        *points = size;
}

void fontSizes() {
    // Data rows for a QTest data function: each row supplies the "size" column as a string.
    QTest::addColumn<QString>("size");
    QTest::newRow("default") << "12";
    QTest::newRow("largest") << "512";
}

} // namespace WholeFigures
