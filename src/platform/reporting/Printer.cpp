/*
 * Implements the print job. The job holds a device, a unit, a current position and a font, and
 * turns every coordinate first into twips and then into device pixels through the device's logical
 * DPI. The painter begins lazily, on the first call that needs it, and that call also throws once
 * the job has ended. Drawing calls report what they drew to the device's observer methods. Jobs
 * come from a static factory when one is installed, else from a static chooser. A job destroyed
 * without endDoc is aborted.
 */
#include "Printer.h"

#include "DocumentStretch.h"
#include "PrintBackends.h"
#include "TextFit.h"
#include "platform/base/AppError.h"
#include "platform/text/LineBreaks.h"

#include <QTextDocument>
#include <cmath>

namespace {

// This is a function-local static, so the factory exists whenever it is first asked for, whatever
// order static objects are initialized in.
Printer::Factory& factory() {
    static Printer::Factory f;
    return f;
}

// Not owned: the chooser passed to setChooser must outlive every open() that reaches it.
Printer::Chooser* g_chooser = nullptr;

} // namespace

Printer::Printer(std::unique_ptr<PrintDevice> device, const QString& documentName)
    : m_device(std::move(device)), m_documentName(documentName) {
    // Every job starts at 12 points; the other font attributes keep QFont's defaults.
    m_font.setPointSizeF(12);
}

Printer::~Printer() {
    if (!m_ended)
        abort();
}

// An installed factory wins. Without one a chooser is required, and having neither stops the
// program.
std::unique_ptr<Printer> Printer::open(const QString& documentName) {
    if (factory())
        return factory()(documentName);
    if (!g_chooser)
        qFatal("A print job was opened with neither a factory nor the windows' print dialog "
               "installed");
    return g_chooser->choose(documentName);
}

void Printer::setFactory(Factory f) {
    factory() = std::move(f);
}

void Printer::setChooser(Chooser* chooser) {
    g_chooser = chooser;
}

QSizeF Printer::defaultPaperTwips() {
    // An empty size, whether from a chooser without a default printer or from no chooser at all,
    // falls back to Letter.
    const QSizeF paper = g_chooser ? g_chooser->defaultPaperTwips() : QSizeF();
    return paper.isEmpty() ? LetterTwips : paper;
}

// Each dimension may differ by less than one point (20 twips). For example, 12240 and 12255 match,
// but 12240 and 12260 do not.
bool Printer::samePaper(const QSizeF& a, const QSizeF& b) {
    constexpr double TwipsPerPoint = 20;
    return std::abs(a.width() - b.width()) < TwipsPerPoint &&
           std::abs(a.height() - b.height()) < TwipsPerPoint;
}

std::unique_ptr<Printer> Printer::pdfFile(const QString& path, const QString& documentName,
                                          const QSizeF& paperTwips) {
    PdfDevice::Options options;
    options.path = path;
    options.title = documentName;
    options.pageSize = pageSizeOf(paperTwips);
    return std::make_unique<Printer>(std::make_unique<PdfDevice>(options), documentName);
}

// A value outside the switch also falls through to 1, the factor for twips.
double Printer::twipsPer(Unit u) {
    switch (u) {
    case Unit::Inches:
        return 1440.0;
    case Unit::Points:
        return 20.0;
    case Unit::Twips:
        break;
    }
    return 1.0;
}

QSizeF Printer::paperTwips() const {
    return m_device->paperTwips();
}

// The device keeps sizes in twips, and they are divided into the current unit; in inches, the
// Letter width of 12240 gives 8.5.
double Printer::paperWidth() const {
    return fromTwips(m_device->paperTwips().width());
}

double Printer::paperHeight() const {
    return fromTwips(m_device->paperTwips().height());
}

double Printer::printableWidth() const {
    return fromTwips(m_device->printableTwips().width());
}

double Printer::printableHeight() const {
    return fromTwips(m_device->printableTwips().height());
}

double Printer::physicalOffsetX() const {
    return fromTwips(m_device->printableTwips().left());
}

double Printer::physicalOffsetY() const {
    return fromTwips(m_device->printableTwips().top());
}

void Printer::setFontName(const QString& name) {
    // Each font setter returns early on an unchanged value so the cached metrics survive; a real
    // change drops them for metrics() to rebuild.
    if (name == m_font.family())
        return;
    m_font.setFamily(name);
    m_metrics.reset();
}

void Printer::setFontSize(double points) {
    // Written as !(points > 0) so that NaN is rejected along with zero and negative sizes.
    if (!(points > 0))
        throw AppError(AppError::InvalidCall, QStringLiteral("Invalid property value"));
    if (points == m_font.pointSizeF())
        return;
    m_font.setPointSizeF(points);
    m_metrics.reset();
}

void Printer::setFontBold(bool bold) {
    if (bold == m_font.bold())
        return;
    m_font.setBold(bold);
    m_metrics.reset();
}

void Printer::setFontItalic(bool italic) {
    if (italic == m_font.italic())
        return;
    m_font.setItalic(italic);
    m_metrics.reset();
}

void Printer::setFontUnderline(bool underline) {
    if (underline == m_font.underline())
        return;
    m_font.setUnderline(underline);
    m_metrics.reset();
}

QPaintDevice* Printer::metricsDevice() const {
    return m_device->paintDevice();
}

double Printer::pixelsPerTwipX() const {
    return metricsDevice()->logicalDpiX() / 1440.0;
}

double Printer::pixelsPerTwipY() const {
    return metricsDevice()->logicalDpiY() / 1440.0;
}

// The metrics are built lazily on the output device itself, so measurements match what is drawn
// there.
const QFontMetricsF& Printer::metrics() const {
    if (!m_metrics)
        m_metrics.emplace(m_font, metricsDevice());
    return *m_metrics;
}

// The widest line is measured in device pixels, then converted to twips and then to the current
// unit.
double Printer::textWidth(const QString& text) const {
    double widest = 0;
    for (const QString& line : LineBreaks::split(text))
        widest = std::max(widest, metrics().horizontalAdvance(line));
    return fromTwips(widest / pixelsPerTwipX());
}

double Printer::fittingFontSize(const QString& line, double width) const {
    // The width is converted from the current unit to twips and then to device pixels before
    // TextFit is asked.
    return TextFit::pointSize(m_font, metricsDevice(), line, toTwips(width) * pixelsPerTwipX());
}

double Printer::textHeight(const QString& text) const {
    // The line count times the font's line spacing gives pixels, which are converted back to twips
    // and then to the current unit.
    const double lines = LineBreaks::split(text).size();
    return fromTwips(lines * metrics().lineSpacing() / pixelsPerTwipY());
}

void Printer::checkOpen() const {
    if (m_ended)
        throw AppError(PrinterError, QStringLiteral("Printer error"));
}

QPainter& Printer::painter() {
    checkOpen();
    // QPainter::begin runs only on first use. If it fails, the printer error is thrown and the job
    // stays unstarted.
    if (!m_started) {
        if (!m_painter.begin(m_device->paintDevice()))
            throw AppError(PrinterError, QStringLiteral("Printer error"));
        m_started = true;
    }
    return m_painter;
}

// The line height is computed once in twips. Each line is drawn at the current position, which
// then moves to x 0 and one line down.
void Printer::print(const QString& text) {
    const QStringList lines = LineBreaks::split(text);
    const double lineTwips = metrics().lineSpacing() / pixelsPerTwipY();
    for (const QString& line : lines) {
        drawText(currentX(), currentY(), line);
        m_xTwips = 0;
        m_yTwips += lineTwips;
    }
}

void Printer::drawText(double x, double y, const QString& text) {
    QPainter& p = painter();
    const double xTwips = toTwips(x);
    const double yTwips = toTwips(y);
    p.setFont(m_font);
    p.setPen(Qt::black);
    // The ascent is added because QPainter places text on its baseline, while (x, y) names the top
    // of the line.
    p.drawText(QPointF(xTwips * pixelsPerTwipX(), yTwips * pixelsPerTwipY() + metrics().ascent()),
               text);
    // The observer receives both the caller's coordinates and their twips.
    m_device->textDrawn({m_page, text, x, y, xTwips, yTwips, m_font.family(), m_font.pointSizeF(),
                         m_font.bold(), m_font.italic()});
}

void Printer::drawLine(double x1, double y1, double x2, double y2, double widthTwips) {
    QPainter& p = painter();
    const QLineF twips(toTwips(x1), toTwips(y1), toTwips(x2), toTwips(y2));
    QPen pen(Qt::black);
    // The pen width is scaled with the vertical pixels per twip only.
    pen.setWidthF(widthTwips * pixelsPerTwipY());
    p.setPen(pen);
    p.drawLine(QLineF(twips.x1() * pixelsPerTwipX(), twips.y1() * pixelsPerTwipY(),
                      twips.x2() * pixelsPerTwipX(), twips.y2() * pixelsPerTwipY()));
    m_device->lineDrawn(m_page, twips);
}

void Printer::drawDocumentPage(const QTextDocument& document, const QRectF& rect, double top,
                               double bottom, int firstChar, int endChar, const QString& text) {
    QPainter& p = painter();
    const QRectF twips(toTwips(rect.x()), toTwips(rect.y()), toTwips(rect.width()),
                       toTwips(rect.height()));
    p.save();
    // Shifting up by top puts document row top at the rectangle's top edge, so the clip can be
    // given in document pixels from top to bottom.
    p.translate(twips.x() * pixelsPerTwipX(), twips.y() * pixelsPerTwipY() - top);
    const QRectF clip(0, top, twips.width() * pixelsPerTwipX(), bottom - top);
    p.setClipRect(clip);
    drawDocumentStretch(p, document, top, bottom, clip.width());
    // Restoring keeps the translation and clip from reaching later drawing.
    p.restore();

    m_device->documentPageDrawn({m_page, twips, firstChar, endChar, text});
}

void Printer::newPage() {
    // painter() begins the job if nothing has been drawn yet, and throws once the job has ended.
    painter();
    if (!m_device->newPage())
        throw AppError(PrinterError, QStringLiteral("Printer error"));
    ++m_page;
    m_xTwips = 0;
    m_yTwips = 0;
}

// m_ended is set before finish(), so a finish that throws leaves the job ended and the destructor
// does not abort it.
void Printer::endDoc() {
    painter();
    m_painter.end();
    m_ended = true;
    m_device->jobEnded(m_page, false);
    m_device->finish();
}

void Printer::abort() {
    if (m_ended)
        return;
    m_ended = true;
    // Dropped while the painter still runs: a printing system takes what was spooled as the
    // painter ends, whether the job was aborted or not.
    m_device->abort();
    // A job aborted before its first drawing never began the painter, so end() is called only when
    // the painter is active.
    if (m_painter.isActive())
        m_painter.end();
    m_device->jobEnded(m_page, true);
}
