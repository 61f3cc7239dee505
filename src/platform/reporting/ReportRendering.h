#pragma once

#include <QImage>
#include <functional>

class Printer;
class ReportDocument;
struct ReportPage;

// Draws laid-out report pages: the same pages go to the preview, a printer and a PDF file.
namespace ReportRendering {

// How far a long job has come: while the pages are counted, the records gone through of all
// of them; then the pages drawn of all.
struct Progress {
    enum Stage { Counting, Drawing };
    Stage stage = Counting;
    int done = 0;
    int total = 0;
};
// Told of the progress after each page; returns false to stop the job.
using ProgressFn = std::function<bool(const Progress&)>;

// Counts the pages that are not counted yet, telling progress; false when it was stopped.
bool countPages(ReportDocument& document, const ProgressFn& progress);

// Draws one page on the printer's current page.
void drawPage(Printer& printer, const ReportPage& page);
// Draws every page, one sheet each, laid out one at a time, and ends the document; the pages
// are counted first where they are not yet. A progress that answers false stops the job: the
// printer drops it (nothing is printed, no file is left) and AppError::cancelled() is thrown.
void print(ReportDocument& document, Printer& printer, const ProgressFn& progress = {});
// One page as an image at the given resolution (the preview).
QImage pageImage(ReportDocument& document, int index, int dotsPerInch);

} // namespace ReportRendering
