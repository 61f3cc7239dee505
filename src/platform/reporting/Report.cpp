/*
 * Runs a report. It keeps a copy of the layout and the record source, lays out a ReportDocument
 * lazily on the default paper, and hands it to a show hook, a preview, or ReportRendering for
 * printing and PDF output. Setting a source and showing both drop the laid-out document, so the
 * next use lays it out again.
 */
#include "Report.h"

#include "Printer.h"
#include "ReportData.h"
#include "ReportRendering.h"
#include "platform/base/AppError.h"
#include "platform/base/BusyCursor.h"

namespace {

// Function-local statics give both hooks an empty default, and show() prefers the hook over the
// preview.
Report::ShowHook& showHook() {
    static Report::ShowHook hook;
    return hook;
}

Report::ShowHook& preview() {
    static Report::ShowHook window;
    return window;
}

} // namespace

Report::Report(const ReportLayout& layout) : m_layout(layout) {
}

Report::~Report() = default;

void Report::setDataSource(std::shared_ptr<const ReportRecordSource> source) {
    m_source = std::move(source);
    refresh();
}

void Report::refresh() {
    m_document.reset();
}

// A copy of the layout with only the paper replaced, so m_layout keeps its own paper.
std::unique_ptr<ReportDocument> Report::layOut(const QSizeF& paperTwips) const {
    ReportLayout layout = m_layout;
    layout.paperTwips = paperTwips;
    return std::make_unique<ReportDocument>(layout, m_source);
}

ReportDocument& Report::document() {
    if (!m_document)
        m_document = layOut(Printer::defaultPaperTwips());
    return *m_document;
}

void Report::show() {
    refresh();
    if (showHook()) {
        showHook()(*this);
        return;
    }
    if (!preview())
        qFatal("A report was shown with neither a show hook nor the windows' preview installed");
    preview()(*this);
    refresh();
}

void Report::printOut(const ReportRendering::ProgressFn& progress) {
    std::unique_ptr<Printer> printer;
    // Only a cancel from opening the job is swallowed; every other error propagates.
    try {
        printer = Printer::open(caption());
    } catch (const AppError& e) {
        if (e.isCancel())
            return;
        throw;
    }
    BusyCursor busy;
    // The pages shown are kept for the preview; other paper gets pages of its own.
    if (Printer::samePaper(printer->paperTwips(), document().layout().paperTwips)) {
        ReportRendering::print(document(), *printer, progress);
        return;
    }
    // This document is laid out on the printer's paper and freed after printing, while the cached
    // one stays as it was.
    ReportRendering::print(*layOut(printer->paperTwips()), *printer, progress);
}

void Report::saveAsPdf(const QString& path, const ReportRendering::ProgressFn& progress) {
    BusyCursor busy;
    ReportDocument& pages = document();
    // The PDF takes the paper of the cached document, so the file matches the pages already laid
    // out.
    std::unique_ptr<Printer> printer = Printer::pdfFile(path, caption(), pages.layout().paperTwips);
    ReportRendering::print(pages, *printer, progress);
}

void Report::setShowHook(ShowHook hook) {
    showHook() = std::move(hook);
}

void Report::setPreview(ShowHook window) {
    preview() = std::move(window);
}
