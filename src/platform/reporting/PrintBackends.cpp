/*
 * Converts between Qt page layouts and twips, and implements two print devices. A twip is a
 * twentieth of a point, so every conversion here scales point values by 20. PdfDevice writes
 * through a QPdfWriter, either into a memory buffer or into a work file that finish() flushes,
 * syncs and moves onto the target path; abort() releases the work file instead. ImageDevice paints
 * one white page into an RGB image sized from the sheet and a resolution.
 */
#include "PrintBackends.h"

#include "platform/base/AppError.h"

#include <QPageLayout>

namespace {

constexpr double TwipsPerPoint = 20.0;

QRectF twipsOf(const QRectF& points) {
    return {points.left() * TwipsPerPoint, points.top() * TwipsPerPoint,
            points.width() * TwipsPerPoint, points.height() * TwipsPerPoint};
}

} // namespace

QSizeF paperTwipsOf(const QPageLayout& layout) {
    return twipsOf(layout.fullRect(QPageLayout::Point)).size();
}

QRectF printableTwipsOf(const QPageLayout& layout) {
    return twipsOf(layout.paintRect(QPageLayout::Point));
}

// Twips are divided back to points; for example, 12240 by 15840 twips becomes 612 by 792 points.
QPageSize pageSizeOf(const QSizeF& paperTwips) {
    return QPageSize(paperTwips / TwipsPerPoint, QPageSize::Point);
}

// sizePoints() returns an integer size, so the result is always a multiple of 20 twips.
QSizeF paperTwipsOf(const QPageSize& pageSize) {
    // Whole points, as a page layout gives its sheet.
    return QSizeF(pageSize.sizePoints()) * TwipsPerPoint;
}

PdfDevice::PdfDevice(const Options& options) : m_path(options.path) {
    QIODevice* output = &m_buffer;
    // The work file is opened here, so a file that cannot be created throws before any page is
    // drawn.
    if (!m_path.isEmpty()) {
        m_work = std::make_unique<FileOps::WorkFile>(m_path);
        m_file.setFileName(m_work->path());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw AppError(AppError::FileError, QStringLiteral("The file %1 cannot be written: %2")
                                                    .arg(m_path, m_file.errorString()));
        output = &m_file;
    } else {
        m_buffer.open(QIODevice::WriteOnly);
    }
    m_writer = std::make_unique<QPdfWriter>(output);
    m_writer->setResolution(options.resolution);
    m_writer->setTitle(options.title);
    m_writer->setCreator(QStringLiteral("Vellagon"));
    // The layout is built in points, so the border is divided by 20; for example, 720 twips
    // becomes 36 points.
    const QMarginsF border = options.borderTwips / TwipsPerPoint;
    m_writer->setPageLayout(
        QPageLayout(options.pageSize, QPageLayout::Portrait, border, QPageLayout::Point));
}

PdfDevice::~PdfDevice() = default;

QSizeF PdfDevice::paperTwips() const {
    return paperTwipsOf(m_writer->pageLayout());
}

QRectF PdfDevice::printableTwips() const {
    return printableTwipsOf(m_writer->pageLayout());
}

// A memory-only device has nothing to write. Both the flush and the file's error state are checked
// before closing, so a failed write throws with the file's own message and the target path is
// never replaced.
void PdfDevice::finish() {
    if (!m_work)
        return;
    const bool written = m_file.flush() && m_file.error() == QFileDevice::NoError;
    const QString error = m_file.errorString();
    m_file.close();
    if (!written)
        throw AppError(AppError::FileError,
                       QStringLiteral("The file %1 cannot be written: %2").arg(m_path, error));
    // The work file is synced first and only then moved onto the path.
    FileOps::syncFile(m_work->path());
    FileOps::replace(m_work->path(), m_path);
}

void PdfDevice::abort() {
    // The work file goes; what the writer still writes goes into it unseen until it closes.
    m_work.reset();
}

// The flush makes bytes already sent to m_file part of what is read back. A file that cannot be
// opened yields an empty array.
QByteArray PdfDevice::bytes() {
    if (!m_work)
        return m_buffer.buffer();
    m_file.flush();
    QFile written(m_work->path());
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

// The pixel count is the sheet in inches (twips / 1440) times the resolution; for example, 12240
// twips at 96 dpi gives 816 pixels.
ImageDevice::ImageDevice(const QSizeF& paperTwips, int dotsPerInch)
    : m_paper(paperTwips),
      m_image(qRound(paperTwips.width() * dotsPerInch / 1440.0),
              qRound(paperTwips.height() * dotsPerInch / 1440.0), QImage::Format_RGB32) {
    // QImage stores its resolution per meter: 96 / 0.0254 is 3779.5, which rounds to 3780.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(dotsPerMeter);
    m_image.fill(Qt::white);
}
