/*
 * Exercises, under Qt Test, the time-logging program's search features: the pick list, the date
 * range dialog, the search window opened from a Display window, and the searches and reports that
 * SearchRoutine and ReportRoutine run. Before each test, init resets the program, fixes the clock
 * at noon on 2005-08-24, seeds a fresh database with six logs and shows the main window. After
 * each test, cleanup closes that window and fails if a message box appeared unscripted or a queued
 * window answer went unused. Most tests call start to open Display form 1 and Data entry form 1
 * and fill the main lookup lists. They then drive the search window through continueSearch,
 * queuing pick list or date picker answers on m_windows beforehand. Globals such as gstrClient,
 * gstrRecordSource and gvarBeginDate carry values between the windows and are checked after each
 * search.
 */
#include "Fixtures.h"
#include "PrintRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedWindows.h"
#include "WindowTestSupport.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/Forms.h"
#include "core/windows/frmMain.h"
#include "platform/base/Clock.h"
#include "platform/base/ProgramTitle.h"
#include "platform/database/DataControl.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/SortedItems.h"
#include "timelog/logic/SearchStatements.h"
#include "timelog/windows/Search.h"
#include "timelog/windows/TimeLogging.h"
#include "timelog/windows/frmDisplay.h"
#include "timelog/windows/frmEntryWithFrames.h"
#include "timelog/windows/frmSearch.h"
#include "timelog/windows/frmSearchDatePicker.h"
#include "timelog/windows/frmSearchList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

using namespace SearchStatements;

namespace {

// One log: client, employee, project, notes, beginning time.
void addLog(const QString& path, const QString& client, const QString& employee,
            const QString& project, const QString& notes, const QString& begin) {
    // The beginning time is listed twice so each log's Ending Time equals its Beginning Time. The
    // format string then appends the Duration of 1 after the six quoted values.
    QStringList values;
    for (const QString& value : {client, employee, project, notes, begin, begin})
        values << Fixtures::sqlText(value);
    // The values must follow the column order named here: Client, Employee, Project, Vellagon (the
    // notes), then both times.
    Fixtures::execRaw(path, {QStringLiteral("INSERT INTO Vellagons (Client, Employee, Project, "
                                            "Vellagon, [Beginning Time], [Ending Time], Duration) "
                                            "VALUES (%1, 1)")
                                 .arg(values.join(QStringLiteral(", ")))});
}

// Collects one field's value from every record of the window's recordset, in the recordset's
// order. Because only that field is requested, each row's first entry is the value read.
QStringList column(frmDisplay* w, const char* field) {
    QStringList values;
    w->Adodc1->forEachRow(
        [&](QVariantList& row) {
            values << row.at(0).toString();
            return true;
        },
        {QLatin1String(field)});
    return values;
}

} // namespace

// Qt Test runs each slot under private Q_SLOTS as a test, calling init before it and cleanup after
// it. So every test gets its own database, clock and scripted dialogs.
class TestSearch : public QObject {
    Q_OBJECT

    frmMain* m_main = nullptr;
    // Path of the database that init creates and seeds afresh for each test; start points
    // gstrDatabasePath at it.
    QString m_path;
    std::unique_ptr<ScriptedDialogs> m_unexpected; // no message box may block a test
    std::unique_ptr<ScriptedWindows> m_windows;    // the pick lists and date ranges shown

    // The pick list chooses the entry with that text.
    void pickEntry(const QString& text) {
        // Queues an answer for the next frmSearchList shown, so it must come before the call that
        // opens the list. The answer selects the exact match and fails if the text is absent. An
        // answer never used makes cleanup fail.
        m_windows->answer<frmSearchList>([text](frmSearchList& list) {
            const QList<QListWidgetItem*> found = list.List1->findItems(text, Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            list.List1->setCurrentItem(found.first());
        });
    }

    // Child windows are found by kind and tag. Display form 1 has tag "1", and each search result
    // opens with the next number, so later windows are "2", "3" and so on.
    frmDisplay* display(const QString& tag) {
        return static_cast<frmDisplay*>(childWindow(ChildWindow::Kind::Display, tag));
    }
    frmEntryWithFrames* entry() {
        return static_cast<frmEntryWithFrames*>(
            childWindow(ChildWindow::Kind::Entry, QStringLiteral("1")));
    }

    // Main window with Display form 1 and Data entry form 1 on the seeded file, the Display
    // window current.
    void start() {
        // These are set before the first windows open, because Display form 1 loads its six
        // records from this file and source, ordered by beginning time.
        gstrDatabasePath = m_path;
        gstrRecordSource = QStringLiteral("Select * From Vellagons ORDER BY [Beginning Time]");
        NewFirstChildWindow(ChildWindow::Kind::Display);
        NewFirstChildWindow(ChildWindow::Kind::Entry);
        Forms::setFocus(display(QStringLiteral("1")));
        // The clients are cleared and re-added so the pick list and the All active clients search
        // see exactly the five seeded clients. Several of them hold a quote, %, _ or brackets.
        mainLists().List1[MainLists::Clients].clear();
        for (const char* client : {"Acme, Inc", "O'Neil, Pat", "100%_Corp", "100 Corp", "[Br]own"})
            mainLists().List1[MainLists::Clients].addItem(QLatin1String(client));
        for (const char* employee : {"Smith, Jo", "Doe, Al"})
            mainLists().List1[MainLists::Employees].addItem(QLatin1String(employee));
        for (const char* project : {"PAY BILLS", "MARKETING", "A_B", "AxB"})
            mainLists().List1[MainLists::Projects].addItem(QLatin1String(project));
    }

    // Search from a Display window through the search window's Continue.
    frmDisplay* continueSearch(frmDisplay* from, int type, int timeFrame) {
        // Focus goes to the given window first so that its Search command, not another window's,
        // loads the search window and sets the shared values.
        Forms::setFocus(from);
        from->mnuSearch_Click();
        frmSearch* search = frmSearch::loaded();
        // The option is enabled before it is checked because Current client can be loaded disabled
        // when no client or project is known.
        search->Option1[type]->setEnabled(true);
        search->Option1[type]->setChecked(true);
        search->Option2[timeFrame]->setChecked(true);
        // Counting gfrmDisplays around Continue tells whether a result window opened. If the count
        // did not grow, nullptr is returned, as happens when a dialog is left without a choice or
        // nothing is opened.
        const int before = int(gfrmDisplays.size());
        search->mnuContinue_Click();
        return int(gfrmDisplays.size()) > before
                   ? static_cast<frmDisplay*>(gfrmDisplays.last().data())
                   : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { registerTimeLogging(); }

    void init() {
        // The order matters: the program is reset and the scripted dialogs and windows are in
        // place before the main window is shown. The fixed clock makes Last month run from
        // 7/24/2005 to 8/24/2005 and fixes the date picker's defaults.
        TestSupport::freshProgram();
        m_unexpected = std::make_unique<ScriptedDialogs>();
        m_windows = std::make_unique<ScriptedWindows>();
        Clock::setNow(QDateTime(QDate(2005, 8, 24), QTime(12, 0)));
        m_path = Fixtures::newDatabase(TestSupport::newFolder() + QStringLiteral("/logs.mdb"));
        // The dates are chosen around the fixed clock. The 6/1 log falls outside Last month, the
        // 7/24 log sits at its first instant (midnight), and the 8/24 log falls on its last day.
        addLog(m_path, "Acme, Inc", "Doe, Al", "MARKETING", "50 percent", "2005-06-01 09:00:00");
        addLog(m_path, "Acme, Inc", "Smith, Jo", "PAY BILLS", "witnesses", "2005-07-24 00:00:00");
        addLog(m_path, "100 Corp", "Doe, Al", "AxB", "", "2005-07-30 09:00:00");
        addLog(m_path, "100%_Corp", "Doe, Al", "A_B", "a 50% discount", "2005-08-01 09:00:00");
        addLog(m_path, "[Br]own", "Doe, Al", "", "", "2005-08-02 09:00:00");
        addLog(m_path, "O'Neil, Pat", "Smith, Jo", "PAY BILLS", "call", "2005-08-24 10:00:00");
        m_main = TestSupport::showMainWindow();
    }
    void cleanup() {
        TestSupport::closeMainWindow(m_main);
        // The checks run only after the main window is closed, so any message shown while windows
        // close is caught as well.
        QVERIFY2(m_unexpected->shown().isEmpty(), qPrintable(m_unexpected->messages().join('|')));
        QCOMPARE(m_windows->pending(), 0);
        m_windows.reset();
        m_unexpected.reset();
    }

    // ---- the pick list

    void pickListIsSortedWithoutEmptyEntries() {
        // The employee list is not filled by start here, so it holds only these four entries. The
        // expected result drops the empty one and sorts without regard to case: "smith, al" comes
        // before "Smith, Jo" because a precedes j.
        mainLists().List1[MainLists::Employees].addItem(QStringLiteral("smith, al"));
        mainLists().List1[MainLists::Employees].addItem(QString());
        mainLists().List1[MainLists::Employees].addItem(QStringLiteral("Brown, Bo"));
        mainLists().List1[MainLists::Employees].addItem(QStringLiteral("Smith, Jo"));
        gintSearchType = Employee;
        frmSearchList list;
        QCOMPARE(itemsOf(list.List1), (QStringList{"Brown, Bo", "smith, al", "Smith, Jo"}));
        QCOMPARE(list.List1->toolTip(), QStringLiteral("Click on item you wish to select"));
        // In the main window's place and of its size.
        QCOMPARE(list.pos(), m_main->pos());
        QCOMPARE(list.size(), m_main->size());

        // For these search types the pick list fills no entries at all.
        for (int selector : {0, 2, 5, 6}) {
            gintSearchType = selector;
            frmSearchList empty;
            QCOMPARE(empty.List1->count(), 0);
        }
    }

    // Wherever the main window stands, the list takes its place and size; a long list scrolls.
    void pickListTakesTheMainWindowsPlaceAndSize() {
        // With 500 projects the list can only fit in the main window's size by scrolling.
        for (int i = 0; i < 500; ++i)
            mainLists().List1[MainLists::Projects].addItem(QStringLiteral("Project %1").arg(i));
        gintSearchType = Project;
        // The main window is moved before the list is built, so the list must read the main
        // window's current geometry rather than a fixed place.
        m_main->setGeometry(QRect(QPoint(120, 80), QSize(700, 500)));
        frmSearchList list;
        QCOMPARE(list.pos(), m_main->pos());
        QCOMPARE(list.size(), m_main->size());
        QCOMPARE(list.List1->count(), 500);
    }

    void pickListChoosesOnClickOrKeyAndKeepsTheValueOtherwise() {
        start();
        // With Another client chosen, the pick list writes its choice into gstrClient. Its value
        // is seeded to show it changes only on a choice.
        gintSearchType = AnotherClient;
        gstrClient = QStringLiteral("before");
        {
            frmSearchList list;
            list.setWindowTitle(QStringLiteral("Select a client"));
            m_windows->answer<frmSearchList>([](frmSearchList& l) {
                // In sorted order item 1 is "100%_Corp", the second client, and a click on it
                // accepts the dialog.
                QListWidgetItem* item = l.List1->item(1);
                QTest::mouseClick(l.List1->viewport(), Qt::LeftButton, {},
                                  l.List1->visualItemRect(item).center());
            });
            QCOMPARE(ModalWindows::exec(list), int(QDialog::Accepted));
            QCOMPARE(gstrClient, QStringLiteral("100%_Corp"));
            QVERIFY(list.chosen());
        }
        {
            frmSearchList list;
            m_windows->answer<frmSearchList>(
                [](frmSearchList& l) { QTest::keyClick(l.List1, Qt::Key_End); });
            QCOMPARE(ModalWindows::exec(list), int(QDialog::Accepted));
            QCOMPARE(gstrClient, QStringLiteral("O'Neil, Pat"));
        }
        {
            frmSearchList list;
            m_windows->answer<frmSearchList>(
                [](frmSearchList& l) { QTest::keyClick(&l, Qt::Key_Escape); });
            // Escape rejects the dialog, and gstrClient keeps the previous choice.
            QCOMPARE(ModalWindows::exec(list), int(QDialog::Rejected));
            QVERIFY(!list.chosen());
            QCOMPARE(gstrClient, QStringLiteral("O'Neil, Pat"));
        }
    }

    // ---- the date range dialog

    void dateRangeDialog() {
        // A local ScriptedDialogs collects the refusal message, so it does not count as unexpected
        // in cleanup.
        ScriptedDialogs dialogs;
        gvarBeginDate = QStringLiteral("kept begin");
        gvarEndDate = QStringLiteral("kept end");
        const QDate today(2005, 8, 24);
        {
            frmSearchDatePicker picker;
            QCOMPARE(picker.windowTitle(), QStringLiteral("Select beginning and ending dates"));
            QCOMPARE(picker.Frame1->title(), QStringLiteral("Start date"));
            QCOMPARE(picker.Frame2->title(), QStringLiteral("End date"));
            QCOMPARE(picker.Frame1->palette().color(QPalette::Window), QColor(Qt::blue));
            // On opening, the start date defaults to 138 days before the fixed day (2005-04-08)
            // and the end date to the day itself.
            QCOMPARE(picker.DTPicker1->date(), today.addDays(-138));
            QCOMPARE(picker.DTPicker2->date(), today);
            m_windows->answer<frmSearchDatePicker>(
                [](frmSearchDatePicker& p) { p.mnuReturn->trigger(); });
            // Return rejects the dialog and stores nothing into the shared dates.
            QCOMPARE(ModalWindows::exec(picker), int(QDialog::Rejected));
            QCOMPARE(gvarBeginDate.toString(), QStringLiteral("kept begin"));
        }
        {
            // An end before the start is refused, stores nothing, and resets the pickers.
            frmSearchDatePicker picker;
            // The end is one day before the start, so Continue must refuse.
            picker.DTPicker1->setDate(QDate(2005, 8, 2));
            picker.DTPicker2->setDate(QDate(2005, 8, 1));
            picker.show();
            picker.mnuContinue_Click();
            QCOMPARE(dialogs.lastMessage(),
                     QStringLiteral("The beginning time must be earlier than "
                                    "the ending time.  Please try again."));
            QCOMPARE(dialogs.last()->title, programTitle());
            QVERIFY(picker.isVisible());
            // After a refusal the pickers reset to a wider default than on opening: 183 days back,
            // which is 2005-02-22, through today.
            QCOMPARE(picker.DTPicker1->date(), today.addDays(-183));
            QCOMPARE(picker.DTPicker2->date(), today);
            QCOMPARE(gvarBeginDate.toString(), QStringLiteral("kept begin"));
            QCOMPARE(gvarEndDate.toString(), QStringLiteral("kept end"));
            // One day is a range.
            picker.DTPicker1->setDate(QDate(2005, 8, 1));
            picker.DTPicker2->setDate(QDate(2005, 8, 1));
            picker.mnuContinue_Click();
            QCOMPARE(picker.result(), int(QDialog::Accepted));
            QCOMPARE(gvarBeginDate.toDate(), QDate(2005, 8, 1));
            QCOMPARE(gvarEndDate.toDate(), QDate(2005, 8, 1));
            // Only the earlier refusal was shown, so accepting a one-day range raised no message.
            QCOMPARE(dialogs.messages().size(), 1);
        }
    }

    // ---- the search window and the Display window's command

    void searchWindowLoadRules() {
        start();
        frmDisplay* w = display(QStringLiteral("1"));
        // Records are ordered by beginning time, so the last one is the 8/24 log.
        w->Adodc1->MoveLast(); // O'Neil, Pat / PAY BILLS
        w->mnuSearch_Click();
        frmSearch* search = frmSearch::loaded();
        QVERIFY(search && search->isVisible());
        QCOMPARE(search->windowTitle(), QStringLiteral("Search"));
        QCOMPARE(search->Frame1->title(), QStringLiteral("Type of search:"));
        QCOMPARE(search->Frame2->title(), QStringLiteral("Time frame for search:"));
        QCOMPARE(search->Frame1->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(search->Frame1->font().pointSizeF(), 13.5);
        QCOMPARE(search->Option1[0]->font().pointSizeF(), QApplication::font().pointSizeF());
        QCOMPARE(search->Option1[5]->text(), QStringLiteral("Log"));
        QCOMPARE(search->Option2[4]->text(), QStringLiteral("Customized time frame"));
        // Loaded with a current client, the window preselects Current client and All time. Its
        // report command is captioned with that client.
        QCOMPARE(search->selectedSearchType(), int(CurrentClient));
        QCOMPARE(search->selectedTimeFrame(), int(AllTime));
        QVERIFY(search->Option1[CurrentClient]->isEnabled());
        QCOMPARE(search->mnuReport->text(),
                 QStringLiteral("   Report all Vellagons for O'Neil, Pat"));
        QVERIFY(search->mnuReport->isVisible());
        QVERIFY(Forms::list().contains(search));
        // The search window is a separate top-level form, not an MDI child of the main window.
        QVERIFY(!Forms::isMdiChild(search));
        QCOMPARE(gstrDatabasePath, m_path);
        // gstrDisplayIndex records which Display window the search came from.
        QCOMPARE(gstrDisplayIndex, QStringLiteral("1"));

        // A second Search while it is open reuses it; its options stay as the user left them.
        search->Option1[Employee]->setChecked(true);
        w->Adodc1->MoveFirst();
        w->Adodc1->MoveNext();
        w->Adodc1->MoveNext(); // 100 Corp / AxB
        // With the client box Text1 emptied, the report caption falls back to the record's
        // project, AxB.
        w->Text1->setText(QString());
        w->mnuSearch_Click();
        QCOMPARE(frmSearch::loaded(), search);
        QCOMPARE(search->selectedSearchType(), int(Employee));
        QCOMPARE(search->mnuReport->text(), QStringLiteral("   Report all Vellagons for AxB"));
        // With Text3 also emptied there is neither client nor project. So the report command is
        // hidden and both shared values are cleared.
        w->Text3->setText(QString());
        w->mnuSearch_Click();
        QVERIFY(!search->mnuReport->isVisible());
        QCOMPARE(gstrClient, QString());
        QCOMPARE(gstrProject, QString());

        // Loaded afresh with neither value from a Display window: Another client, and Current
        // client cannot be chosen.
        search->mnuReturn_Click();
        QCOMPARE(frmSearch::loaded(), nullptr);
        QVERIFY(!Forms::list().contains(search));
        w->mnuSearch_Click();
        search = frmSearch::loaded();
        QCOMPARE(search->selectedSearchType(), int(AnotherClient));
        QVERIFY(!search->Option1[CurrentClient]->isEnabled());
        // and it looks so: its caption is not drawn in white as the others are (the blue
        // behind it has no red at all).
        const auto brightest = [](QRadioButton* option) {
            QStyleOptionButton look;
            look.initFrom(option);
            const QImage image = option
                                     ->grab(option->style()->subElementRect(
                                         QStyle::SE_RadioButtonContents, &look, option))
                                     .toImage();
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    red = qMax(red, image.pixelColor(x, y).red());
            return red;
        };
        QVERIFY(brightest(search->Option1[AnotherClient]) > 230);
        QVERIFY(brightest(search->Option1[CurrentClient]) < 180);
        search->close();

        // From a Data entry window with empty boxes Current client stays enabled here (the
        // entry window's command disables it itself).
        gblnDisplayActive = false;
        search = frmSearch::instance();
        QCOMPARE(search->selectedSearchType(), int(AnotherClient));
        QVERIFY(search->Option1[CurrentClient]->isEnabled());
        search->close();
    }

    void displayMenuBarOrder() {
        start();
        QStringList captions;
        // The Display window's menu bar must keep this exact order of nine entries.
        for (const QAction* a : display(QStringLiteral("1"))->menuBarEntries())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"&File", "&Edit", "&View", "&Delete Log", "&Search",
                                        "&Active Clients", "Enter &data", "&Window", "&Help"}));
    }

    // ---- searches from a Display window

    void aSearchOpensItsLogsInANewWindow() {
        start();
        frmDisplay* first = display(QStringLiteral("1"));
        first->Adodc1->MoveFirst();
        const QString firstSource = first->sqlWhereCaption();
        // The shared record source and begin date are set to marker values to show that a search
        // leaves them as they were.
        gstrRecordSource = QStringLiteral("kept source");
        gvarBeginDate = QStringLiteral("kept begin");
        pickEntry(QStringLiteral("Smith, Jo"));
        frmDisplay* result = continueSearch(first, Employee, LastMonth);
        QVERIFY(result);
        // Last month from the fixed clock spans 7/24/2005 through 8/24/2005 11:59:59 PM. The WHERE
        // clause kept in the tag is reused when the result is searched again.
        const QString statement = QStringLiteral(
            "SELECT * FROM Vellagons WHERE Employee Like 'Smith, Jo' AND [Beginning Time] BETWEEN "
            "#7/24/2005# AND #8/24/2005 11:59:59 PM#  ORDER BY [Beginning Time]");
        QCOMPARE(result->sqlWhereCaption(), statement);
        QCOMPARE(result->sqlWhereTag(), QStringLiteral("WHERE Employee Like 'Smith, Jo' "));
        QCOMPARE(result->Caption(), QStringLiteral("Display form 2"));
        QCOMPARE(result->path(), m_path);
        // The range takes in both its first instant and the whole of its last day.
        QCOMPARE(column(result, "Client"), (QStringList{"Acme, Inc", "O'Neil, Pat"}));
        // The result window opens at its newest record, the 8/24 log.
        QCOMPARE(result->Text1->text(), QStringLiteral("O'Neil, Pat")); // the newest
        QCOMPARE(activeChildWindow(), result);
        QCOMPARE(gstrDisplayIndex, QStringLiteral("2"));
        QCOMPARE(frmSearch::loaded(), nullptr);
        QCOMPARE(gstrRecordSource, QStringLiteral("kept source"));
        QCOMPARE(gvarBeginDate.toString(), QStringLiteral("kept begin"));
        QCOMPARE(gstrEmployee, QStringLiteral("Smith, Jo"));
        // The window that started it keeps its own records and clause.
        QCOMPARE(first->sqlWhereCaption(), firstSource);
        QCOMPARE(first->sqlWhereTag(), QString());
        QCOMPARE(first->Adodc1->RecordCount(), 6);

        // Searching the result refines it.
        pickEntry(QStringLiteral("PAY BILLS"));
        frmDisplay* refined = continueSearch(result, Project, AllTime);
        // The refined tag is the earlier tag joined to the new clause with " AND ", which gives
        // the double space, so each refinement narrows the previous one.
        QCOMPARE(refined->sqlWhereTag(),
                 QStringLiteral("WHERE Employee Like 'Smith, Jo'  AND Project Like 'PAY BILLS' "));
        QCOMPARE(column(refined, "Client"), (QStringList{"Acme, Inc", "O'Neil, Pat"}));
        // Refining opens yet another window and leaves the first result's statement unchanged.
        QCOMPARE(result->sqlWhereCaption(), statement);
    }

    void quotedNamesAndWildcardsMatchOnlyThemselves() {
        start();
        frmDisplay* first = display(QStringLiteral("1"));
        first->Adodc1->MoveLast(); // O'Neil, Pat
        frmDisplay* result = continueSearch(first, CurrentClient, AllTime);
        // The quote in the name is doubled inside the SQL string literal, so the name matches as
        // written.
        QCOMPARE(result->sqlWhereTag(), QStringLiteral("WHERE Client Like 'O''Neil, Pat' "));
        QCOMPARE(column(result, "Client"), QStringList{"O'Neil, Pat"});
        // The shared value keeps the raw name, so the next search quotes it once again.
        QCOMPARE(gstrClient, QStringLiteral("O'Neil, Pat"));
        result = continueSearch(first, CurrentClient, AllTime);
        QCOMPARE(column(result, "Client"), QStringList{"O'Neil, Pat"});

        // Each of these names holds %, _ or brackets, which LIKE patterns can treat specially.
        // Every search must still return only the log with that exact name, for example A_B and
        // not AxB.
        pickEntry(QStringLiteral("100%_Corp"));
        result = continueSearch(first, AnotherClient, AllTime);
        QCOMPARE(column(result, "Client"), QStringList{"100%_Corp"});
        pickEntry(QStringLiteral("[Br]own"));
        result = continueSearch(first, AnotherClient, AllTime);
        QCOMPARE(column(result, "Client"), QStringList{"[Br]own"});
        pickEntry(QStringLiteral("A_B"));
        result = continueSearch(first, Project, AllTime);
        QCOMPARE(column(result, "Project"), QStringList{"A_B"});

        ScriptedDialogs dialogs;
        // The sought text "50%" must match "a 50% discount" but not "50 percent", so the % is
        // taken literally here too.
        dialogs.answerInput(QStringLiteral("50%"));
        result = continueSearch(first, LogText, AllTime);
        QCOMPARE(dialogs.last()->text,
                 QStringLiteral("Enter the text being sought in your Vellagons"));
        QCOMPARE(dialogs.last()->title, QStringLiteral("Search for Vellagon text"));
        QCOMPARE(column(result, "Client"), QStringList{"100%_Corp"});
        QCOMPARE(gstrSearchText, QStringLiteral("50%"));
    }

    void allActiveClientsInClientOrder() {
        start();
        frmDisplay* result =
            continueSearch(display(QStringLiteral("1")), AllActiveClients, AllTime);
        // All active clients orders by client and then by time, so the two Acme logs stay in time
        // order.
        QCOMPARE(column(result, "Client"), (QStringList{"100 Corp", "100%_Corp", "[Br]own",
                                                        "Acme, Inc", "Acme, Inc", "O'Neil, Pat"}));
        QVERIFY(result->sqlWhereCaption().endsWith(
            QStringLiteral(" ORDER BY Client, [Beginning Time]")));
    }

    void allActiveClientsWithoutClientsOpensNothing() {
        start();
        // With no clients in the lookup list there is nothing to search. So no window opens, a
        // message is shown, and the search window is unloaded.
        mainLists().List1[MainLists::Clients].clear();
        ScriptedDialogs dialogs;
        QVERIFY(!continueSearch(display(QStringLiteral("1")), AllActiveClients, LastYear));
        QCOMPARE(dialogs.messages(), QStringList{"No such records were found."});
        QCOMPARE(frmSearch::loaded(), nullptr);
    }

    void noRecordsLeavesTheEmptyWindowOpen() {
        start();
        ScriptedDialogs dialogs;
        // The text matches no log, yet the empty result window still opens and becomes active,
        // after an OK-only message titled with the program title.
        dialogs.answerInput(QStringLiteral("nowhere"));
        frmDisplay* result = continueSearch(display(QStringLiteral("1")), LogText, AllTime);
        QVERIFY(result);
        QCOMPARE(dialogs.lastMessage(), QStringLiteral("No such records were found."));
        QCOMPARE(dialogs.last()->title, programTitle());
        QCOMPARE(dialogs.last()->style, int(Dialogs::vbOKOnly));
        QCOMPARE(result->Adodc1->RecordCount(), 0);
        QVERIFY(!result->isClosed());
        QCOMPARE(activeChildWindow(), result);
    }

    // The search window stays for another try, in front: a window manager would give the front
    // to the main window when the dialog closes.
    void aDialogLeftWithoutAChoiceEndsTheSearch() {
        start();
        frmDisplay* first = display(QStringLiteral("1"));
        ScriptedDialogs dialogs;
        gstrClient = QStringLiteral("kept");
        const auto searchInFront = [] {
            QVERIFY(frmSearch::loaded());
            QVERIFY(QTest::qWaitForWindowActive(frmSearch::loaded(), 1000));
        };
        // The pick list is answered without a choice. The answer only checks that the list stands
        // over the search window, at the main window's place.
        m_windows->answer<frmSearchList>([](frmSearchList& list) {
            QCOMPARE(list.parentWidget(), frmSearch::loaded()); // it stands over the search
            QCOMPARE(list.pos(), frmMain::instance()->pos());
        });
        QVERIFY(!continueSearch(first, AnotherClient, AllTime));
        QCOMPARE(gstrClient, QStringLiteral("O'Neil, Pat")); // as the Search command set it
        searchInFront();
        // The text prompt is cancelled, so the Log text search ends without opening anything.
        dialogs.cancelInput();
        QVERIFY(!continueSearch(first, LogText, AllTime));
        searchInFront();
        gvarBeginDate = QStringLiteral("kept begin");
        m_windows->answer<frmSearchDatePicker>([](frmSearchDatePicker& p) {
            QCOMPARE(p.parentWidget(), frmSearch::loaded());
            // Return on the date picker leaves the custom range unset and gvarBeginDate unchanged.
            p.mnuReturn_Click();
        });
        first->Adodc1->MoveLast();
        QVERIFY(!continueSearch(first, CurrentClient, CustomRange));
        searchInFront();
        QCOMPARE(gvarBeginDate.toString(), QStringLiteral("kept begin"));
        QVERIFY(dialogs.messages().isEmpty());
        // None of the three abandoned searches opened a window, so only Display form 1 remains.
        QCOMPARE(gfrmDisplays.size(), qsizetype(1));
        // The search window stays for another try.
        QVERIFY(frmSearch::loaded());
    }

    void aCustomisedRangeOfOneDay() {
        start();
        // Both pickers are set to the fixed day itself, so the range runs from its midnight to
        // 11:59:59 PM and takes in the 10:00 log.
        m_windows->answer<frmSearchDatePicker>([](frmSearchDatePicker& p) {
            p.DTPicker1->setDate(QDate(2005, 8, 24));
            p.DTPicker2->setDate(QDate(2005, 8, 24));
            p.mnuContinue_Click();
        });
        frmDisplay* first = display(QStringLiteral("1"));
        first->Adodc1->MoveLast();
        frmDisplay* result = continueSearch(first, CurrentClient, CustomRange);
        QCOMPARE(column(result, "Client"), QStringList{"O'Neil, Pat"});
        QVERIFY(result->sqlWhereCaption().contains(
            QStringLiteral("BETWEEN #8/24/2005# AND #8/24/2005 11:59:59 PM# ")));
    }

    // ---- searches for a Data entry window

    void quickSearchesStartAfreshEachTime() {
        start();
        frmEntryWithFrames* e = entry();
        e->runPrologue();
        gstrClient = QStringLiteral("Acme, Inc");
        gstrProject = QStringLiteral("MARKETING"); // the client wins
        // Called directly, as a Data entry window would call it. When both values are set, the
        // client is sought and the project is ignored, which yields both Acme logs.
        SearchRoutine(ClientOrProject, AllTime, false);
        frmDisplay* result = display(QStringLiteral("2"));
        QCOMPARE(column(result, "Client"), (QStringList{"Acme, Inc", "Acme, Inc"}));
        QCOMPARE(result->path(), m_path);
        gstrClient = QStringLiteral("O'Neil, Pat");
        SearchRoutine(ClientOrProject, AllTime, false);
        result = display(QStringLiteral("3"));
        // Each call opens a new Display window with a freshly built clause, never one refined from
        // the last, and the entry window's own tag stays empty.
        QCOMPARE(result->sqlWhereTag(), QStringLiteral("WHERE Client Like 'O''Neil, Pat' "));
        QCOMPARE(column(result, "Client"), QStringList{"O'Neil, Pat"});
        QCOMPARE(e->sqlWhereTag(), QString());
        gstrClient.clear();
        gstrProject = QStringLiteral("AxB");
        SearchRoutine(ClientOrProject, AllTime, false);
        QCOMPARE(column(display(QStringLiteral("4")), "Client"), QStringList{"100 Corp"});

        // Nothing sought but a time frame: every log of the range.
        gstrProject.clear();
        // With neither client nor project, only the time frame filters, which gives the five logs
        // from 7/24 on (all but the 6/1 one).
        SearchRoutine(ClientOrProject, LastMonth, false);
        QCOMPARE(display(QStringLiteral("5"))->Adodc1->RecordCount(), 5);

        // The current client of a Data entry window is the text of its client box, without
        // the blanks that Log completed does not store either.
        e->Combo1->setEditText(QStringLiteral("  100 Corp "));
        SearchRoutine(CurrentClient, AllTime, false);
        QCOMPARE(column(display(QStringLiteral("6")), "Client"), QStringList{"100 Corp"});
    }

    // ---- reports

    void reportsOfASearch() {
        start();
        frmDisplay* first = display(QStringLiteral("1"));
        first->Adodc1->MoveFirst(); // Acme, Inc
        ReportRecorder reports;
        first->mnuSearch_Click();
        // The report runs for the current record's client, Acme, Inc, and unloads the search
        // window.
        frmSearch::loaded()->mnuReport_Click();
        QCOMPARE(reports.shown().size(), 1);
        QCOMPARE(frmSearch::loaded(), nullptr);
        const auto texts = [&](const QString& control) {
            QStringList values;
            for (const ReportPage& page : reports.shown().last().pages)
                for (const PlacedText& t : page.textsOf(control))
                    values << t.lines.join(QLatin1Char(' ')); // undo the wrapping
            return values;
        };
        QCOMPARE(texts(QStringLiteral("Text1")), (QStringList{"Acme, Inc", "Acme, Inc"}));
        QCOMPARE(texts(QStringLiteral("Label1")), QStringList{"Vellagon Report"});

        // A record with neither client nor project: the selected options decide.
        gstrClient.clear();
        gstrProject.clear();
        frmSearch* search = frmSearch::instance();
        search->Option1[Employee]->setChecked(true);
        search->Option2[LastMonth]->setChecked(true);
        pickEntry(QStringLiteral("Doe, Al"));
        search->mnuReport_Click();
        QCOMPARE(texts(QStringLiteral("Text1")), (QStringList{"100 Corp", "100%_Corp", "[Br]own"}));

        // Nothing found: the sorry text stands in the title's place.
        ScriptedDialogs dialogs;
        dialogs.answerInput(QStringLiteral("nowhere"));
        // No log holds the text, so the report still opens but shows the sorry text in its title's
        // label and no rows.
        ReportRoutine(LogText, AllTime);
        QCOMPARE(
            texts(QStringLiteral("Label1")),
            QStringList{"Sorry, no records were found meeting your search criteria.  Closing "
                        "this report window will return you to your Vellagon display window."});
        QVERIFY(texts(QStringLiteral("Text1")).isEmpty());

        // A dialog left without a choice shows no report.
        m_windows->leave();
        ReportRoutine(AnotherClient, AllTime);
        dialogs.cancelInput();
        ReportRoutine(LogText, AllTime);
        QCOMPARE(reports.shown().size(), 3);

        // All active clients: every client's logs, client by client.
        ReportRoutine(AllActiveClients, AllTime);
        // texts reads the newest report, which here lists all six logs, one per client in client
        // order.
        QCOMPARE(texts(QStringLiteral("Text1")).size(), 6);
        mainLists().List1[MainLists::Clients].clear();
        ReportRoutine(AllActiveClients, AllTime);
        // Once the client list is emptied, the All active clients report falls back to the sorry
        // text.
        QCOMPARE(texts(QStringLiteral("Label1")).first().left(6), QStringLiteral("Sorry,"));
    }

    // The search window outlives the windows it was opened from; the file in hand may by then
    // be one the main window's Display was refused (another program's). Its report and its
    // result ask Open File's question of that file, and No opens nothing on it.
    void theSearchWindowOpensNothingOnARefusedFile() {
        start();
        entry()->mnuSearch_Click();
        QVERIFY(frmSearch::loaded());
        // A file holding only an unrelated photos table stands in as a database that Open File's
        // checks decline.
        const QString other = TestSupport::newFolder() + QStringLiteral("/photos.db");
        Fixtures::execRaw(other, {QStringLiteral("CREATE TABLE photos (name TEXT)")});
        const QStringList declined = Fixtures::declinedFileMessages();
        const qsizetype windows = openChildWindows().size();
        ReportRecorder reports;
        // Both the report and the search path are run against that file. Each answers No to the
        // question and must show exactly the declined-file messages.
        for (const bool report : {true, false}) {
            gstrDatabasePath = other;
            ScriptedDialogs dialogs;
            dialogs.answerInput(QStringLiteral("witnesses"));
            dialogs.answer(Dialogs::vbNo);
            if (report)
                ReportRoutine(LogText, AllTime);
            else
                SearchRoutine(LogText, AllTime, false);
            QCOMPARE(dialogs.messages(), declined);
        }
        // Neither path opened a report or a child window on the declined file.
        QVERIFY(reports.shown().isEmpty());
        QCOMPARE(openChildWindows().size(), windows);
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestSearch)
#include "test_search.moc"
