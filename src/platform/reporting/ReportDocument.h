#pragma once

#include "ReportLayout.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <memory>

class ReportRecordSource;

// A text of a laid-out report page: the lines one control shows, placed on the sheet.
// Positions are twips from the paper's top left corner.
struct PlacedText {
    QString section;
    QString control;
    int row = -1; // the record shown, in the detail section
    QRectF rect;
    ReportFont font;
    Qt::AlignmentFlag alignment = Qt::AlignLeft;
    double lineHeight = 0;
    // From the top of rect to the first line: a text shown smaller than its control's font
    // stands on the baseline of that font.
    double textTop = 0;
    QStringList lines;   // as wrapped into the control's width
    QList<double> lineX; // left edge of each line
    bool needsPageTotal = false;

    QString text() const { return lines.join(QLatin1Char('\n')); }
    double lineTop(int line) const { return rect.top() + textTop + line * lineHeight; }
};

struct PlacedLine {
    QString section;
    QString control;
    QLineF twips;
};

struct ReportPage {
    int number = 0;
    QList<PlacedText> texts;
    QList<PlacedLine> lines;

    // The texts of one control on this page, in order.
    QList<PlacedText> textsOf(const QString& control) const;
};

// A report laid out into pages. The pages are counted first, in order and as far as they are
// asked for, by the heights of their blocks alone: the count keeps of each page no more than
// where some pages begin, so that memory does not grow with the report, and adds up the totals
// on the way. A page is laid out whole (its texts wrapped into lines and placed) when it is
// asked for, again from where it begins; the few pages asked for last are kept. Detail blocks
// are kept whole on a page when they fit on one; a taller block is split between lines. No
// block reaches into the page footer.
class ReportDocument {
public:
    ReportDocument(const ReportLayout& layout, std::shared_ptr<const ReportRecordSource> data);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    const ReportLayout& layout() const;
    // Counts one more page; false once every page is counted. A total too large to be shown
    // throws AppError when the count reaches it, and the report is not made.
    bool countNextPage();
    void countAll();
    bool isComplete() const;
    // Whether the count failed; it then fails again with the same error whenever it is asked
    // to go on.
    bool countFailed() const;
    int pagesCounted() const;
    // The records the count has gone through, of rowCount().
    int recordsCounted() const;
    int rowCount() const;
    // The number of pages (counts every page).
    int pageCount();
    // Page index (from 0), counted as far as needed and laid out; a report that shows the
    // number of pages waits for the whole count. index must be below pageCount().
    ReportPage page(int index);
    // Whether page index exists (counts as far as needed).
    bool hasPage(int index);

    // Wraps a text into lines that fit a width (twips), with the device metrics of the layout:
    // CR LF, CR and LF each break a line once.
    QStringList wrap(const QString& text, const ReportFont& font, double width) const;
    double textWidth(const QString& text, const ReportFont& font) const;

private:
    class Engine;
    std::unique_ptr<Engine> d;
};
