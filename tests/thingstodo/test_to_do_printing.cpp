#include "PrintRecorder.h"
#include "TestSupport.h"
#include "ToDoFixture.h"
#include "WholeFigures.h"
#include "core/logic/SharedState.h"
#include "thingstodo/logic/ToDoItems.h"
#include "thingstodo/logic/ToDoPrinting.h"

// The printed to-do list as the recording printer sees it: where each heading and row lands,
// the fitting of long texts, the page breaks and their footers.
namespace {

// With client set, the name is split at its first ", " into last and first name: "Smith, Mary"
// gives "Smith" and "Mary". Otherwise the whole name is the project. Every item starts 9/30/2025
// and is due 10/1/2025, and the cases look for those printed dates.
ToDoItem item(const QString& name, const QString& text, const QString& priority = "2",
              bool client = false) {
    const QDate start(2025, 9, 30);
    const QDate deadline(2025, 10, 1);
    return client ? ToDoFixture::clientItem(name.section(", ", 0, 0), name.section(", ", 1), text,
                                            priority, start, deadline)
                  : ToDoFixture::projectItem(name, text, priority, start, deadline);
}

// Returns the first text equal to text, on any page when page is 0. It returns nullptr when there
// is none. The pointer points into job.texts, so it is valid only while that job lives.
const PrintedText* find(const PrintJob& job, const QString& text, int page = 0) {
    for (const PrintedText& t : job.texts)
        if (t.text == text && (page == 0 || t.page == page))
            return &t;
    return nullptr;
}

// Matches the "- N -" form that the page footers are checked against.
bool isFooter(const QString& text) {
    return text.startsWith("- ") && text.endsWith(" -");
}

} // namespace

class TestToDoPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every case starts from a fresh program with a 12-point serif print font as the base size.
    // Cases that need another font or size set it themselves.
    void init() {
        TestSupport::freshProgram();
        gstrPrintFontName = "DejaVu Serif";
        gstrPrintFontSize = "12";
    }

    // With no items there is neither a message nor a print job.
    void anEmptyListPrintsNothing() {
        PrintRecorder printer;
        QCOMPARE(ToDoPrinting::print({}), std::optional<QString>());
        QVERIFY(printer.jobs().isEmpty());
    }

    void onePageHeadingsAndRowsInTheirColumns() {
        gstrPrintFontName = "Times New Roman"; // the default, in which each heading fits
        PrintRecorder printer;
        // A client item with no priority and no dates, whose blank cells are checked below.
        ToDoItem noDates = item("Smith, Mary", "call her", "", true);
        noDates.startDate = QDate();
        noDates.deadline = QDate();
        ToDoPrinting::print({item("Lease", "sign the lease", "4"), noDates});
        const PrintJob& job = printer.lastJob();
        QVERIFY(job.ended);
        QCOMPARE(job.pageCount, 1);
        const QList<std::pair<QString, double>> headings = {{"Priority", 0.4},
                                                            {"Client or Project", 1.0},
                                                            {"Thing To Do", 2.7},
                                                            {"Start Date", 5.94},
                                                            {"Deadline", 6.72}};
        for (const auto& [text, x] : headings) {
            const PrintedText* h = find(job, text);
            QVERIFY2(h, qPrintable(text));
            QCOMPARE(h->x, x);
            QCOMPARE(h->y, 1.0);
            QCOMPARE(h->fontSize, 12.0);
            QCOMPARE(h->fontName, "Times New Roman");
        }
        // The priority prints with a leading space, at 0.6 inches, which is right of its heading
        // at 0.4.
        const PrintedText* priority = find(job, " 4");
        QVERIFY(priority);
        QCOMPARE(priority->x, 0.6);
        QCOMPARE(priority->y, 1.4);
        QCOMPARE(find(job, "Lease")->y, 1.4);
        QCOMPARE(find(job, "sign the lease")->x, 2.7);
        QCOMPARE(find(job, "9/30/2025")->x, 5.94);
        QCOMPARE(find(job, "10/1/2025")->x, 6.72);
        // The second row: the client's name; no priority and no dates print blank.
        const PrintedText* second = find(job, "Smith, Mary");
        QVERIFY(second && second->y > 1.4);
        // On the second row, only the name column at 1.0 and the text column at 2.7 may hold
        // anything.
        for (const PrintedText& t : job.texts)
            if (t.y == second->y && t.x != 1.0 && t.x != 2.7)
                QCOMPARE(t.text, QString());
        // After printing, gToDoItems holds the printed items in the order given.
        QCOMPARE(gToDoItems.size(), 2);
        QCOMPARE(gToDoItems[1].Client, "Smith, Mary");
        QCOMPARE(gToDoItems[0].Project, "Lease");
        QVERIFY(std::none_of(job.texts.begin(), job.texts.end(),
                             [](const PrintedText& t) { return isFooter(t.text); }));
    }

    // Each heading, priority and date stands whole in its column (the last one up to the edge
    // of the printable area), in the default size of the print font and in the largest of
    // the font dialog; the rows begin below the headings.
    void headingsPrioritiesAndDatesStandWhole_data() { WholeFigures::fontSizes(); }
    // For each text, WholeFigures::inJob reports a fault if the text does not fit before its right
    // limit. The headings come first in columns. Each one at one inch pushes headingsBottom down
    // by its line height. So by the time the row texts are checked, the full bottom is known and
    // each row text must start at or below it.
    void headingsPrioritiesAndDatesStandWhole() {
        QFETCH(QString, size);
        gstrPrintFontName = "Times New Roman";
        gstrPrintFontSize = size;
        PrintRecorder printer;
        // Priority 5 and two-digit months and days give the widest priority and dates.
        ToDoItem widest = item("Lease", "sign the lease", "5");
        widest.startDate = QDate(2025, 12, 28);
        widest.deadline = QDate(2025, 12, 31);
        ToDoPrinting::print({widest});
        const PrintJob& job = printer.lastJob();
        const double inch = 1440;
        const double edge = 8.5 * inch; // a PDF file prints to the paper's edge
        const QList<std::pair<QString, double>> columns = {
            {"Priority", 1.0 * inch},     {"Client or Project", 2.7 * inch},
            {"Thing To Do", 5.94 * inch}, {"Start Date", 6.72 * inch},
            {"Deadline", edge},           {" 5", 1.0 * inch},
            {"12/28/2025", 6.72 * inch},  {"12/31/2025", edge}};
        double headingsBottom = 0;
        for (const auto& [text, right] : columns) {
            const QString fault = WholeFigures::inJob(job, text, right);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            const PrintedText* drawn = find(job, text);
            if (drawn->yTwips == inch)
                headingsBottom =
                    std::max(headingsBottom, drawn->yTwips + WholeFigures::lineHeightTwips(
                                                                 drawn->fontName, drawn->fontSize));
            else
                QVERIFY2(drawn->yTwips >= headingsBottom, qPrintable(text));
        }
        // At the base size nothing needs shrinking, so every text stays at 12 points.
        if (size == "12")
            for (const PrintedText& t : job.texts)
                QCOMPARE(t.fontSize, 12.0);
    }

    void longListsBreakBeforeTheFooter() {
        PrintRecorder printer;
        QList<ToDoItem> items;
        // 130 rows are enough for at least three pages.
        for (int i = 0; i < 130; ++i)
            items << item(QStringLiteral("Project %1").arg(i), QStringLiteral("row %1").arg(i));
        ToDoPrinting::print(items);
        const PrintJob& job = printer.lastJob();
        QVERIFY(job.pageCount >= 3);
        // The step between two consecutive rows is also the height a row needs on the page.
        const double spacing = find(job, "row 1")->y - find(job, "row 0")->y;
        QVERIFY(spacing > 0);
        int rows = 0;
        // Every page repeats the headings. Every page but the last has a centred "- N -" footer at
        // 10 inches, and no row may reach past it (1e-9 allows for rounding). The row count across
        // all pages must add up to 130.
        for (int page = 1; page <= job.pageCount; ++page) {
            const QList<PrintedText> texts = job.textsOnPage(page);
            QVERIFY(find(job, "Priority", page) && find(job, "Deadline", page));
            const PrintedText* footer = nullptr;
            for (const PrintedText& t : texts)
                if (isFooter(t.text))
                    footer = &t;
            if (page == job.pageCount) {
                QVERIFY2(!footer, "the last page has no footer");
            } else {
                QVERIFY(footer);
                QCOMPARE(footer->text, QStringLiteral("- %1 -").arg(page));
                QCOMPARE(footer->y, 10.0);
                // Centred: half the page's width less half its own.
                QVERIFY(footer->x > 3.75 && footer->x < 4.25);
            }
            for (const PrintedText& t : texts) {
                if (t.text.startsWith("row ")) {
                    ++rows;
                    // No row reaches into the footer's place.
                    QVERIFY2(t.y + spacing <= 10.0 + 1e-9, qPrintable(t.text));
                }
            }
        }
        QCOMPARE(rows, 130);
        // In list order, across pages.
        QVERIFY(find(job, "row 129")->page == job.pageCount);
    }

    // The long client name is printed smaller, but no smaller than SmallestSize, and is centred on
    // its row, so it sits lower than 1.4. The 400 W's fit at no size, so they are printed at
    // SmallestSize and cut short with an ellipsis.
    void longTextsAreFittedIntoTheirColumns() {
        PrintRecorder printer;
        const QString longName = "Featherstonehaugh-Cholmondeley, Bartholomew";
        const QString unbreakable = QString(400, 'W');
        ToDoPrinting::print({item(longName, "short", "1", true), item("P", unbreakable, "1")});
        const PrintJob& job = printer.lastJob();
        const PrintedText* name = find(job, longName);
        QVERIFY(name);
        QVERIFY(name->fontSize < 12);
        QVERIFY(name->fontSize >= ToDoPrinting::SmallestSize);
        QVERIFY2(name->y > 1.4, "the smaller text sits centred on the row");
        // The next column is printed in the base size again.
        QCOMPARE(find(job, "short")->fontSize, 12.0);
        // A text that fits at no size stops at the smallest one and is shortened.
        const PrintedText* shortened = nullptr;
        for (const PrintedText& t : job.texts)
            if (t.text.startsWith("WWW"))
                shortened = &t;
        QVERIFY(shortened);
        QCOMPARE(shortened->fontSize, ToDoPrinting::SmallestSize);
        QVERIFY(shortened->text.endsWith(QChar(0x2026)));
        QVERIFY(shortened->text.size() < unbreakable.size());
    }

    // The size "large" is not a number, so print returns the type-mismatch message and the job is
    // aborted. When the user cancels, print returns an empty result.
    void aFailureIsOneMessageAndNoPages() {
        PrintRecorder printer;
        gstrPrintFontSize = "large";
        QList<ToDoItem> items;
        for (int i = 0; i < 20; ++i)
            items << item("P", QString::number(i));
        QCOMPARE(ToDoPrinting::print(items),
                 std::optional<QString>("Type mismatch in Print function."));
        QVERIFY(printer.lastJob().aborted);
        // Cancelled by the user: nothing more is said.
        gstrPrintFontSize = "12";
        printer.cancelNext();
        QCOMPARE(ToDoPrinting::print(items), std::optional<QString>());
    }
};

VELLAGON_TEST_MAIN(TestToDoPrinting)
#include "test_to_do_printing.moc"
