#include "ToDoPrinting.h"

#include "core/logic/SharedState.h"
#include "platform/base/AppError.h"
#include "platform/base/BusyCursor.h"
#include "platform/reporting/Printer.h"

#include <QLocale>
#include <memory>

namespace {

struct Heading {
    const char* text;
    double x;
};
constexpr Heading Headings[] = {{"Priority", 0.4},
                                {"Client or Project", 1.0},
                                {"Thing To Do", 2.7},
                                {"Start Date", 5.94},
                                {"Deadline", 6.72}};
constexpr double HeadingTop = 1.0;
constexpr double FirstRowTop = 1.4;
constexpr double PriorityX = 0.6;
constexpr double NameX = 1.0;
constexpr double TextX = 2.7;
constexpr double StartX = 5.94;
constexpr double DeadlineX = 6.72;
constexpr double Gap = 0.2;
// Widths the name and text cells may fill: 2.7 − 1.0 − 0.2 = 1.5 inches for the name, and 5.94 −
// 2.7 − 0.2 = 3.04 for the text.
constexpr double NameWidth = TextX - NameX - Gap;
constexpr double TextWidth = StartX - TextX - Gap;
// Headings, priorities and dates keep their base size while they fit their columns; one that
// does not is printed smaller, never cut, with this hair between it and the next column.
constexpr double FigureGap = 0.02;

// The print font size is parsed in the C locale, so "10.5" reads the same on every system. Text
// that is no number, zero, a negative size or NaN throws TypeMismatch; the negated test also
// catches NaN.
double baseSize() {
    bool ok = false;
    const double size = QLocale::c().toDouble(gstrPrintFontSize.trimmed(), &ok);
    if (!ok || !(size > 0))
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    return size;
}

ToDoPrintItem printItemOf(const ToDoItem& item) {
    ToDoPrintItem p;
    // A priority that is not a whole number becomes 0, which prints as a blank cell.
    p.Priority = item.priority.toInt();
    (item.isClient() ? p.Client : p.Project) = item.name();
    p.ThingToDo = item.thingToDo;
    if (item.startDate.isValid())
        p.StartDate = item.startDate;
    if (item.deadline.isValid())
        p.Deadline = item.deadline;
    return p;
}

class ToDoPage {
public:
    // m_base and m_bottom are read once, so the printer must already have its unit and base size
    // when a page is made, as printPages sees to.
    explicit ToDoPage(Printer& printer)
        : m_printer(printer), m_base(baseSize()),
          m_bottom(printer.printableHeight() - gsngBottomMargin) {}

    void printItem(const ToDoPrintItem& item) {
        // Only the thing-to-do's height in the base size decides the page break. A row that starts
        // a page is placed without a second check.
        const double height = m_printer.textHeight(item.ThingToDo);
        if (!m_pageStarted) {
            printHeadings();
        } else if (m_rowTop + height > m_bottom) {
            printFooter();
            m_printer.newPage();
            printHeadings();
        }
        const QString priority =
            item.Priority > 0 ? QStringLiteral(" %1").arg(item.Priority) : QString();
        // Shrunk cells are centred on the height of the priority figure: a name 0.04 inch shorter
        // than that figure sits 0.02 inch lower.
        const double reference = m_printer.textHeight(QString::number(item.Priority));
        printWhole(PriorityX, m_rowTop, priority, NameX, reference);
        printFitted(NameX, item.Client.isEmpty() ? item.Project : item.Client, NameWidth,
                    reference);
        printFitted(TextX, item.ThingToDo, TextWidth, reference);
        printWhole(StartX, m_rowTop, ToDoItems::dateText(item.StartDate.toDate()), DeadlineX,
                   reference);
        printWhole(DeadlineX, m_rowTop, ToDoItems::dateText(item.Deadline.toDate()), rightEdge(),
                   reference);
        m_rowTop += height;
    }

private:
    void at(double x, double y, const QString& text) {
        m_printer.setCurrentX(x);
        m_printer.setCurrentY(y);
        m_printer.print(text);
    }

    // The headings, each in its column; the rows begin below the tallest.
    void printHeadings() {
        double bottom = FirstRowTop;
        for (size_t i = 0; i < std::size(Headings); ++i) {
            // Each heading's room runs to the next heading's x. For example, "Start Date" gets
            // 6.72 − 5.94 = 0.78 inch, less the hair.
            const double next = i + 1 < std::size(Headings) ? Headings[i + 1].x : rightEdge();
            const QString text = QString::fromLatin1(Headings[i].text);
            // Reference 0 keeps a shrunk heading at the heading top rather than lowering it.
            const double height = printWhole(Headings[i].x, HeadingTop, text, next, 0);
            bottom = std::max(bottom, HeadingTop + height);
        }
        // Rows begin at 1.4 inches or under the tallest heading, whichever is lower.
        m_rowTop = bottom;
        m_pageStarted = true;
    }

    double rightEdge() const { return m_printer.printableWidth(); }

    // A text that stands whole on one line between x and the next column: in the base size
    // when it fits, else smaller and centred on a row of the reference height. Its height.
    double printWhole(double x, double top, const QString& text, double next, double reference) {
        // A size equal to the base means the text fits as it is.
        const double size = m_printer.fittingFontSize(text, next - x - FigureGap);
        if (size == m_base) {
            at(x, top, text);
            return m_printer.textHeight(text);
        }
        m_printer.setFontSize(size);
        const double height = m_printer.textHeight(text);
        at(x, top + std::max(0.0, reference - height) / 2, text);
        m_printer.setFontSize(m_base);
        return height;
    }

    void printFooter() {
        const QString footer = QStringLiteral("- %1 -").arg(m_printer.page());
        // Centred across the printable width on the bottom margin line. It is printed only when a
        // page break follows, so the last page has none.
        at(m_printer.printableWidth() / 2 - m_printer.textWidth(footer) / 2, m_bottom, footer);
    }

    // Smaller until it fits, centred on the row; below the smallest size, shortened.
    void printFitted(double x, QString text, double limit, double reference) {
        if (m_printer.textWidth(text) <= limit) {
            at(x, m_rowTop, text);
            return;
        }
        double size = m_base;
        // Shrinks one point at a time, never below SmallestSize: from a base of 10 it may try 9
        // down to 4.
        while (m_printer.textWidth(text) > limit && size - 1 >= ToDoPrinting::SmallestSize) {
            size -= 1;
            m_printer.setFontSize(size);
        }
        if (m_printer.textWidth(text) > limit)
            text = shortened(text, limit);
        at(x, m_rowTop + (reference - m_printer.textHeight(text)) / 2, text);
        m_printer.setFontSize(m_base);
    }

    // The longest start of the text that fits with an ellipsis after it.
    QString shortened(const QString& text, double limit) const {
        const QString ellipsis = QStringLiteral("\u2026");
        qsizetype low = 0;
        qsizetype high = text.size();
        while (low < high) {
            // A binary search on the number of leading characters kept; rounding mid up lets low
            // advance, so the loop ends. If not even the ellipsis alone fits, low stays 0 and only
            // the ellipsis is returned.
            const qsizetype mid = (low + high + 1) / 2;
            if (m_printer.textWidth(text.left(mid) + ellipsis) <= limit)
                low = mid;
            else
                high = mid - 1;
        }
        return text.left(low) + ellipsis;
    }

    Printer& m_printer;
    const double m_base;
    const double m_bottom;
    double m_rowTop = HeadingTop;
    bool m_pageStarted = false;
};

} // namespace

namespace ToDoPrinting {

void printPages(Printer& printer, const QList<ToDoItem>& items) {
    gToDoItems.clear();
    for (const ToDoItem& item : items)
        gToDoItems << printItemOf(item);
    // A margin left at zero becomes one inch, and the change stays in the shared settings.
    for (float* margin : {&gsngTopMargin, &gsngLeftMargin, &gsngBottomMargin, &gsngRightMargin})
        if (*margin == 0.0f)
            *margin = 1.0f;
    // Unit, font name and base size are set before the page is made, because its constructor
    // measures in them.
    printer.setUnit(Printer::Unit::Inches);
    printer.setFontName(gstrPrintFontName);
    printer.setFontSize(baseSize());
    ToDoPage page(printer);
    for (const ToDoPrintItem& item : std::as_const(gToDoItems))
        page.printItem(item);
}

std::optional<QString> print(const QList<ToDoItem>& items) {
    if (items.isEmpty())
        return std::nullopt;
    try {
        std::unique_ptr<Printer> printer = Printer::open(DocumentName);
        // Made after the printer is opened, so the busy cursor shows only while pages are drawn.
        // It is released when the try block is left, before the caller shows any message.
        BusyCursor busy;
        printPages(*printer, items);
        printer->endDoc();
        return std::nullopt;
    } catch (const AppError& e) {
        if (e.isCancel())
            return std::nullopt; // the user chose not to print
        // The job is dropped: one message, nothing half printed.
        return e.description() + QStringLiteral(" in Print function.");
    }
}

} // namespace ToDoPrinting
