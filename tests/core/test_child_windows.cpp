/*
 * Tests how child windows behave inside the main window's area: how display and data entry windows
 * are numbered, how a closed window drops out of every lookup before Qt deletes it, how a
 * command's prologue and focusing a window set the shared globals, how subsystem commands attach
 * to actions, and how the menu bar, the Window menu and tile and cascade follow the open windows.
 * Before each test, init resets the program and installs factories that build CommandWindow. It
 * then shows the main window and opens Display form 1 and Data entry form 1 on the first file.
 * cleanup closes the main window again.
 */
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/Forms.h"
#include "core/windows/SubsystemCommands.h"
#include "core/windows/frmMain.h"
#include "platform/base/AppError.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

// A child window with a command, to check the prologue as its commands run it; it needs some
// room for its layout, as the real ones do.
class CommandWindow : public ChildWindow {
public:
    explicit CommandWindow(Kind kind) : ChildWindow(kind) {
        setMinimumSize(300, 150);
        // The menu is kept so theWindowMenuListsEveryOpenWindow can rebuild it and read its
        // actions directly.
        windowMenu = addWindowMenu();
    }
    // Runs only the prologue that a real command runs first, so a test can see what it does to the
    // shared state alone.
    void command() { runPrologue(); }
    QMenu* windowMenu;
};

class TestChildWindows : public QObject {
    Q_OBJECT

    frmMain* m_main = nullptr;

    // Captions of the open child windows in the order openChildWindows returns them; the numbering
    // test compares this list as a whole.
    static QStringList captions() {
        QStringList result;
        for (ChildWindow* w : openChildWindows())
            result << w->Caption();
        return result;
    }

    // Forms::close only schedules deletion; sending the posted DeferredDelete events right away
    // makes the window really gone before the test looks again.
    static void closeWindow(ChildWindow* w) {
        Forms::close(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Frames in CreationOrder, so index i is the i-th window opened whatever window is active; the
    // tiling tests compare each frame with the one before it.
    static QList<QRect> frames() {
        QList<QRect> rects;
        for (QMdiSubWindow* f : childWindowArea()->subWindowList(QMdiArea::CreationOrder))
            rects << f->geometry();
        return rects;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        setChildWindowFactory(ChildWindow::Kind::Display,
                              [] { return new CommandWindow(ChildWindow::Kind::Display); });
        setChildWindowFactory(ChildWindow::Kind::Entry,
                              [] { return new CommandWindow(ChildWindow::Kind::Entry); });
        m_main = TestSupport::showMainWindow();
        // Set before the first two windows are created, so both take first.mdb as their path;
        // later tests move the global elsewhere to see which window's path comes back.
        gstrDatabasePath = "/files/first.mdb";
        gstrRecordSource = "Select * From Vellagons ORDER BY [Beginning Time]";
        // Each kind starts at Tag "1", which the tests use to find these windows with
        // childWindow(kind, "1").
        NewFirstChildWindow(ChildWindow::Kind::Display);
        NewFirstChildWindow(ChildWindow::Kind::Entry);
    }
    void cleanup() { TestSupport::closeMainWindow(m_main); }

    // Display form 1 exists, so the next display window gets Tag 2. After closing 2, the next one
    // is 3, not 2, while the entry kind counts on its own and reaches 2. With two display windows
    // open, glngDisplayUBound is 1.
    void newWindowsAreNumberedAndNeverReuseANumber() {
        gstrDatabasePath = "/files/second.mdb";
        NewDisplayForm();
        ChildWindow* two = childWindow(ChildWindow::Kind::Display, "2");
        QVERIFY(two);
        QCOMPARE(two->Caption(), "Display form 2");
        QCOMPARE(two->Tag(), "2");
        QCOMPARE(two->path(), "/files/second.mdb");
        QCOMPARE(two->sqlWhereCaption(), QString()); // only start-up sets it
        QCOMPARE(glngDisplayUBound, 1);
        QCOMPARE(gstrDisplayIndex, "2");
        QCOMPARE(activeChildWindow(), two);

        closeWindow(two);
        QVERIFY(!childWindow(ChildWindow::Kind::Display, "2"));
        NewDisplayForm();
        QCOMPARE(activeChildWindow()->Caption(), "Display form 3");
        NewDataEntryForm();
        QCOMPARE(activeChildWindow()->Caption(), "Data entry form 2");
        QCOMPARE(captions(), QStringList({"Display form 1", "Data entry form 1", "Display form 3",
                                          "Data entry form 2"}));
    }

    void aClosedWindowIsNeverReachedEvenBeforeItIsDeleted() {
        ChildWindow* one = childWindow(ChildWindow::Kind::Display, "1");
        // No deferred deletes are sent here, so the checks below run while the closed widget still
        // exists.
        Forms::close(one); // deleted only later by Qt
        QVERIFY(!childWindow(ChildWindow::Kind::Display, "1"));
        QVERIFY(!currentDisplayWindow());
        QVERIFY(!Forms::list().contains(one));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After deletion, value(0) of gfrmDisplays reads as null, whether the entry was cleared or
        // is gone.
        QVERIFY(gfrmDisplays.value(0).isNull());
    }

    // Display form 2 opens on second.mdb and is active. The entry window's command must set the
    // entry flag, its Tag and its own file first.mdb, while gstrDisplayIndex keeps 2. Window 2's
    // command then brings second.mdb back, so each window restores its own path.
    void theProloguePointsTheSharedStateAtTheWindow() {
        gstrDatabasePath = "/files/second.mdb";
        NewDisplayForm(); // Display window 2 active, on the second file
        auto* entry = static_cast<CommandWindow*>(childWindow(ChildWindow::Kind::Entry, "1"));
        entry->command();
        QVERIFY(gblnEntryActive);
        QVERIFY(!gblnDisplayActive);
        QCOMPARE(gstrEntryIndex, "1");
        QCOMPARE(gstrDatabasePath, "/files/first.mdb");
        QCOMPARE(gstrDisplayIndex, "2");
        auto* two = static_cast<CommandWindow*>(childWindow(ChildWindow::Kind::Display, "2"));
        two->command();
        QVERIFY(gblnDisplayActive);
        QCOMPARE(gstrDatabasePath, "/files/second.mdb");
    }

    void subsystemCommandsRunAfterThePrologueAndOnlyWhenRegistered() {
        using SubsystemCommands::Command;
        // Cleared first so a registration left by another test cannot enable an action here.
        SubsystemCommands::clear();
        gstrDatabasePath = "/files/second.mdb";
        NewDisplayForm();
        ChildWindow* entry = childWindow(ChildWindow::Kind::Entry, "1");

        QAction missing;
        SubsystemCommands::bind(&missing, Command::ThingsToDo, entry);
        // A command with no registered handler leaves its action disabled.
        QVERIFY(!missing.isEnabled());

        QString fileSeen;
        SubsystemCommands::registerCommand(Command::ContactDatabase, [&](ChildWindow* from) {
            QCOMPARE(from, entry);
            fileSeen = gstrDatabasePath;
            throw AppError(AppError::EngineError, "disk full");
        });
        QAction item;
        SubsystemCommands::bind(&item, Command::ContactDatabase, entry);
        QVERIFY(item.isEnabled());
        ScriptedDialogs dialogs;
        // The prologue runs for the bound entry window before the handler, so the handler sees
        // first.mdb although display form 2 on second.mdb was active; ScriptedDialogs captures the
        // message box.
        item.trigger(); // the error is shown, not thrown out of the slot
        QCOMPARE(fileSeen, "/files/first.mdb");
        QCOMPARE(dialogs.messages(), QStringList{"disk full"});
        // Cleared again so the handler, which captures this test's locals by reference, does not
        // outlive them.
        SubsystemCommands::clear();
    }

    // Focusing a window sets its kind's active flag and its index but, unlike the prologue, leaves
    // gstrDatabasePath at elsewhere.mdb.
    void activationSetsTheTagButNotTheFile() {
        NewDataEntryForm();
        gstrDatabasePath = "/files/elsewhere.mdb";
        Forms::setFocus(childWindow(ChildWindow::Kind::Display, "1"));
        QVERIFY(gblnDisplayActive);
        Forms::setFocus(childWindow(ChildWindow::Kind::Entry, "1"));
        QCOMPARE(gstrEntryIndex, "1");
        QVERIFY(gblnEntryActive);
        QCOMPARE(gstrDatabasePath, "/files/elsewhere.mdb");
    }

    void theMenuBarFollowsTheActiveWindow() {
        // The bar holds exactly the active child's own menu bar entries.
        QCOMPARE(m_main->menuBar()->actions(), activeChildWindow()->menuBarEntries());
        closeWindow(childWindow(ChildWindow::Kind::Entry, "1"));
        closeWindow(childWindow(ChildWindow::Kind::Display, "1"));
        QStringList texts;
        for (QAction* a : m_main->menuBar()->actions())
            texts << a->text();
        // With both child windows closed, the bar falls back to two menus.
        QCOMPARE(texts, QStringList({"&Display", "&Enter data"}));
    }

    // The Window menu lists every window inside the main window, the others shown among the
    // child windows too, marks the active one and brings the one chosen to the front.
    void theWindowMenuListsEveryOpenWindow() {
        // A plain widget, not a ChildWindow, shown in the area, so the menu must list sub-windows
        // of any kind.
        auto* contacts = new QWidget;
        contacts->setAttribute(Qt::WA_DeleteOnClose);
        contacts->setWindowTitle("Contact Database");
        showChildWindow(contacts);
        QMenu* menu =
            static_cast<CommandWindow*>(childWindow(ChildWindow::Kind::Entry, "1"))->windowMenu;
        // Emitting aboutToShow makes the menu rebuild its entries. Everything up to and including
        // the first separator is dropped, leaving only the window entries.
        const auto listed = [menu] {
            Q_EMIT menu->aboutToShow();
            QList<QAction*> items = menu->actions();
            items.erase(items.begin(), std::find_if(items.begin(), items.end(), [](QAction* a) {
                                           return a->isSeparator();
                                       }) + 1);
            return items;
        };
        // A checked entry, the active window, gets " *" appended.
        const auto texts = [](const QList<QAction*>& items) {
            QStringList result;
            for (QAction* a : items)
                result << a->text() + (a->isChecked() ? " *" : "");
            return result;
        };
        // Entries are numbered in opening order, and the contacts widget, shown last, is checked
        // as the active one.
        QCOMPARE(texts(listed()), QStringList({"&1 Display form 1", "&2 Data entry form 1",
                                               "&3 Contact Database *"}));
        listed().at(1)->trigger();
        QCOMPARE(activeChildWindow(), childWindow(ChildWindow::Kind::Entry, "1"));
        listed().at(2)->trigger();
        QCOMPARE(childWindowArea()->activeSubWindow()->widget(), contacts);
        Forms::close(contacts);
        // After contacts closes, two entries remain and the remaining numbers stay 1 and 2.
        const QList<QAction*> left = listed();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.last()->text(), "&2 Data entry form 1");
    }

    // With three windows, horizontal tiling stacks full-width frames top to bottom with no gap,
    // and the last one ends at the viewport's bottom. Vertical tiling puts full-height frames side
    // by side, ending at the right edge.
    void tilingCoversTheAreaWithoutOverlap() {
        NewDisplayForm();
        const QRect area = childWindowArea()->viewport()->rect();
        const QString display = gstrDisplayIndex, entry = gstrEntryIndex, path = gstrDatabasePath;
        // Side by side or one above the other: each frame starts where the last one ended.
        TileWindowsHorizontally();
        QList<QRect> r = frames();
        QCOMPARE(r.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(r[i],
                     QRect(0, i == 0 ? 0 : r[i - 1].bottom() + 1, area.width(), r[i].height()));
        QCOMPARE(r[2].bottom(), area.bottom());
        TileWindowsVertically();
        r = frames();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(r[i],
                     QRect(i == 0 ? 0 : r[i - 1].right() + 1, 0, r[i].width(), area.height()));
        QCOMPARE(r[2].right(), area.right());
        CascadeWindows();
        // Cascade only has to step the second frame away from the first.
        QVERIFY(frames()[1].topLeft() != frames()[0].topLeft());
        // Arranging the windows activates none of them for the commands.
        QCOMPARE(QStringList({gstrDisplayIndex, gstrEntryIndex, gstrDatabasePath}),
                 QStringList({display, entry, path}));
    }

    // More windows than the area holds at their least size: they follow each other without
    // overlap, each keeps what its layout needs, and the area scrolls to the rest.
    void tiledWindowsNeverGetLessThanTheirLayoutNeeds() {
        // The loop adds windows until both their total least height exceeds the viewport height
        // and their total least width exceeds its width, so neither tiling fits without scrolling.
        const QSize room = childWindowArea()->viewport()->size();
        const QSize least = childWindowArea()->subWindowList().first()->minimumSizeHint();
        while (openChildWindows().size() * least.height() <= room.height() ||
               openChildWindows().size() * least.width() <= room.width())
            NewDataEntryForm();
        for (const bool stacked : {true, false}) {
            stacked ? TileWindowsHorizontally() : TileWindowsVertically();
            const QList<QRect> r = frames();
            // The last frame reaching past the viewport shows the area scrolls instead of
            // squeezing the frames.
            QVERIFY(stacked ? r.last().bottom() > room.height() : r.last().right() > room.width());
            for (qsizetype i = 0; i < r.size(); ++i) {
                QVERIFY(r[i].width() >= least.width() && r[i].height() >= least.height());
                if (i > 0)
                    QCOMPARE(stacked ? r[i].top() : r[i].left(),
                             (stacked ? r[i - 1].bottom() : r[i - 1].right()) + 1);
            }
        }
    }

    // Qt's own cascade shrinks windows to their size hint, a bare title bar for these.
    void cascadeKeepsEveryWindowAUsableSize() {
        // Runs with four and then ten windows. Display form 1 is focused before each cascade to
        // check that it ends up in front.
        QMdiArea* area = childWindowArea();
        for (const int count : {4, 10}) {
            while (openChildWindows().size() < count)
                NewDataEntryForm();
            Forms::setFocus(childWindow(ChildWindow::Kind::Display, "1"));
            CascadeWindows();
            const QRect room = area->viewport()->rect();
            QSet<std::pair<int, int>> corners;
            for (QMdiSubWindow* f : area->subWindowList()) {
                // Each frame needs at least three quarters of the viewport each way; with an 800 x
                // 600 viewport that is 600 x 450.
                QVERIFY2(f->width() >= room.width() * 3 / 4 && f->height() >= room.height() * 3 / 4,
                         qPrintable(QStringLiteral("%1 x %2").arg(f->width()).arg(f->height())));
                QVERIFY(room.contains(f->geometry()));
                corners.insert({f->x(), f->y()});
            }
            QVERIFY(corners.size() >= 4); // stepped, starting over before leaving the area
            // The active window is the one in front.
            QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), area->activeSubWindow());
            QCOMPARE(activeChildWindow(), childWindow(ChildWindow::Kind::Display, "1"));
        }
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestChildWindows)
#include "test_child_windows.moc"
