/*
 * Sends a ReportDocument's laid-out pages to a Printer. countPages runs the page count and reports
 * progress, and drawPage puts one page's texts and lines on the current sheet. print and pageImage
 * build on these two to make a whole job or a single preview image. print counts every page before
 * drawing the first, so it knows the page total from the start.
 */
#include "ReportRendering.h"

#include "PrintBackends.h"
#include "Printer.h"
#include "ReportDocument.h"
#include "platform/base/AppError.h"

namespace ReportRendering {

bool countPages(ReportDocument& document, const ProgressFn& progress) {
    // Progress is asked after each counted page. A false answer stops only the loop; the pages
    // counted so far stay counted in the document, so a later call carries on from there.
    while (document.countNextPage())
        if (progress &&
            !progress({Progress::Counting, document.recordsCounted(), document.rowCount()}))
            return false;
    return true;
}

void drawPage(Printer& printer, const ReportPage& page) {
    printer.setUnit(Printer::Unit::Twips);
    // Page positions count from the paper's edge; the printer draws from its printable area.
    const double offsetX = printer.physicalOffsetX();
    const double offsetY = printer.physicalOffsetY();
    for (const PlacedText& t : page.texts) {
        if (t.lines.isEmpty())
            continue;
        printer.setFontName(t.font.name);
        printer.setFontSize(t.font.size);
        printer.setFontBold(t.font.bold);
        printer.setFontItalic(t.font.italic);
        printer.setFontUnderline(t.font.underline);
        // An empty line is not drawn but still takes its place, since each line's top comes from
        // its index k.
        for (int k = 0; k < t.lines.size(); ++k)
            if (!t.lines[k].isEmpty())
                printer.drawText(t.lineX[k] - offsetX, t.lineTop(k) - offsetY, t.lines[k]);
    }
    for (const PlacedLine& l : page.lines)
        printer.drawLine(l.twips.x1() - offsetX, l.twips.y1() - offsetY, l.twips.x2() - offsetX,
                         l.twips.y2() - offsetY);
}

void print(ReportDocument& document, Printer& printer, const ProgressFn& progress) {
    // The printer is aborted before the throw, so a stopped job is dropped rather than closed with
    // endDoc.
    const auto stop = [&printer] {
        printer.abort();
        throw AppError::cancelled();
    };
    if (!countPages(document, progress))
        stop();
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        // Each page is laid out only when it is drawn, and its ReportPage lives just for this
        // call.
        drawPage(printer, document.page(i));
        if (progress && !progress({Progress::Drawing, i + 1, pages}))
            stop();
    }
    printer.endDoc();
}

QImage pageImage(ReportDocument& document, int index, int dotsPerInch) {
    // The device is sized to the paper, so positions measured from the paper's edge fall straight
    // onto the image. The raw pointer is taken before ownership moves into the Printer, and it
    // stays valid while printer lives.
    auto device = std::make_unique<ImageDevice>(document.layout().paperTwips, dotsPerInch);
    ImageDevice* image = device.get();
    Printer printer(std::move(device), document.layout().caption);
    drawPage(printer, document.page(index));
    printer.endDoc();
    return image->image();
}

} // namespace ReportRendering
