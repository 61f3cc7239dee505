#pragma once

#include "Printer.h"
#include "platform/files/FileOps.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>

class QPageLayout;

// The whole sheet of a page layout, and its printable area, in twips.
QSizeF paperTwipsOf(const QPageLayout& layout);
QRectF printableTwipsOf(const QPageLayout& layout);
// A sheet of that size (twips), named when it is a standard one (A4, Letter).
QPageSize pageSizeOf(const QSizeF& paperTwips);
// The sheet of a page size, in twips, as a page layout of it measures it.
QSizeF paperTwipsOf(const QPageSize& pageSize);

// The number of the error a print job that fails raises.
constexpr int PrinterError = 482;

// Pages to a PDF document: a file, written as the pages come under a work name beside its
// place (FileOps::WorkFile) and put in place when the document ends, so that an aborted job
// leaves any earlier file as it was and nothing half written; or memory only.
class PdfDevice : public PrintDevice {
public:
    struct Options {
        QString path; // empty: memory only
        QString title;
        QPageSize pageSize = QPageSize(QPageSize::Letter);
        // The unprintable border of the sheet, in twips (a PDF has none; tests simulate one).
        QMarginsF borderTwips;
        int resolution = 1200;
    };
    explicit PdfDevice(const Options& options);
    ~PdfDevice() override;
    QPaintDevice* paintDevice() override { return m_writer.get(); }
    QSizeF paperTwips() const override;
    QRectF printableTwips() const override;
    bool newPage() override { return m_writer->newPage(); }
    void finish() override;
    void abort() override;
    // The document written so far (whole once the painter has ended): in memory, or read back
    // from its file.
    QByteArray bytes();

private:
    QString m_path;
    QBuffer m_buffer;
    std::unique_ptr<FileOps::WorkFile> m_work;
    QFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};

// One page drawn into an image (the report preview). It has a single page.
class ImageDevice : public PrintDevice {
public:
    // An image of the sheet at the given resolution, white.
    ImageDevice(const QSizeF& paperTwips, int dotsPerInch);
    QPaintDevice* paintDevice() override { return &m_image; }
    QSizeF paperTwips() const override { return m_paper; }
    QRectF printableTwips() const override { return {QPointF(0, 0), m_paper}; }
    bool newPage() override { return false; }
    void finish() override {}
    void abort() override {}
    const QImage& image() const { return m_image; }

private:
    QSizeF m_paper;
    QImage m_image;
};
