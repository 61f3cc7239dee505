/*
 * Exercises the time log's Data entry window through Qt Test: each slot drives the window with key
 * clicks, mouse moves, toolbar buttons and menu actions, then checks its widgets, the program's
 * global strings, the stored settings and the database file. Before every slot, init builds a
 * fresh program, reads the stored fonts and captions, adds three activities to the main Activities
 * list, shows the main window and makes a new database current, then opens one Display and one
 * Data entry window, both tagged "1". ScriptedDialogs supplies the answer to any message, input or
 * font box a command raises and records what was shown. cleanup closes the main window after each
 * slot.
 */
#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/logic/StartupSettings.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/SubsystemCommands.h"
#include "core/windows/frmMain.h"
#include "platform/database/DataControl.h"
#include "platform/settings/Settings.h"
#include "platform/widgets/RichTextBox.h"
#include "timelog/windows/TimeLogging.h"
#include "timelog/windows/frmDisplay.h"
#include "timelog/windows/frmEntryWithFrames.h"
#include "timelog/windows/frmSearch.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTextCursor>
#include <QToolBar>

namespace {

// Sends a mouse move with no buttons at local point (2, 2). sendEvent delivers it synchronously,
// so the status hint it triggers can be read on the very next line.
void moveOver(QWidget* element) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), element->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(element, &move);
}

// Finds the toolbar's action by object name and returns the widget the toolbar made for it, since
// a mouse move needs a widget, not an action.
QWidget* button(QToolBar* bar, const char* key) {
    return bar->widgetForAction(bar->findChild<QAction*>(QLatin1String(key)));
}

// Inserts one row with a fixed beginning time straight into the file, giving the searches a client
// to match; the client goes into the SQL text through arg as given.
void addLog(const QString& path, const QString& client) {
    Fixtures::execRaw(path, {QStringLiteral("INSERT INTO Vellagons (Client, [Beginning Time]) "
                                            "VALUES ('%1', '2024-03-05 09:00:00')")
                                 .arg(client)});
}

} // namespace

// The Data entry window's typing aids, status hints, field captions, fonts and the commands
// that open other windows.
class TestEntryCommands : public QObject {
    Q_OBJECT

    frmMain* m_main = nullptr;
    // Path of the database made in init; the windows opened there are on it, and several tests
    // expect it back from path() or gstrDatabasePath.
    QString m_file;

    // Looks up a Data entry child window by its tag; "1" is the one init opens, and the tests
    // expect the next NewDataEntryForm to be tagged "2".
    frmEntryWithFrames* entry(const char* tag = "1") {
        return static_cast<frmEntryWithFrames*>(childWindow(ChildWindow::Kind::Entry, tag));
    }

    // The notes hold the text; `selected` of it is selected, the notes have the focus.
    void selectInNotes(frmEntryWithFrames* w, const QString& notes, const QString& selected) {
        w->RichTextBox1->setPlainText(notes);
        QTextCursor cursor = w->RichTextBox1->textCursor();
        // The anchor goes at the first occurrence of the selected text; with an empty selection
        // indexOf returns 0, so the cursor sits at the start and nothing is selected.
        cursor.setPosition(int(notes.indexOf(selected)));
        cursor.setPosition(int(notes.indexOf(selected) + selected.size()), QTextCursor::KeepAnchor);
        w->RichTextBox1->setTextCursor(cursor);
        // Focus is set last, so the key commands under test see the notes as the field in use.
        w->RichTextBox1->setFocus();
    }

private Q_SLOTS:
    // Registers the time logging once for the whole run, before any window is made.
    void initTestCase() { registerTimeLogging(); }
    void init() {
        TestSupport::freshProgram();
        // Loads the stored fonts, captions and employee into the globals the windows read, so the
        // tests can compare against those defaults.
        StartupSettings::readFontsCaptionsAndEmployee();
        // These three fill the F9 pick list at rows 0, 1 and 2; the pick list test selects rows 0
        // and 2, which gives "Call to" and "Motion re".
        for (const char* activity : {"Call to", "Legal research", "Motion re"})
            mainLists().List1[MainLists::Activities].addItem(QLatin1String(activity));
        m_main = TestSupport::showMainWindow();
        m_file = Fixtures::newDatabase(TestSupport::newFolder() + "/LOG.MDB");
        // Makes the new file current so the two windows opened next are on it.
        gstrDatabasePath = m_file;
        NewFirstChildWindow(ChildWindow::Kind::Display);
        NewFirstChildWindow(ChildWindow::Kind::Entry);
    }
    void cleanup() { TestSupport::closeMainWindow(m_main); }

    // A blank is added between the summary and the selection only when the summary does not
    // already end in one: "Call" and "with client" give "Call with client", and "Call " gives the
    // same. An empty summary takes the selection alone. With nothing selected, a non-empty summary
    // still gains a trailing blank, and two empty strings stay empty.
    void f8AppendsTheNotesSelectionToTheSummary_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("result");
        QTest::newRow("one blank between") << "Call"
                                           << "with client"
                                           << "Call with client";
        QTest::newRow("ending in a blank") << "Call "
                                           << "with client"
                                           << "Call with client";
        QTest::newRow("empty summary") << ""
                                       << "with client"
                                       << "with client";
        QTest::newRow("nothing selected") << "Call"
                                          << ""
                                          << "Call ";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
    }
    void f8AppendsTheNotesSelectionToTheSummary() {
        QFETCH(QString, summary);
        QFETCH(QString, selected);
        QFETCH(QString, result);
        frmEntryWithFrames* w = entry();
        w->Text1->setText(summary);
        selectInNotes(w, "Talked with client today", selected);
        QTest::keyClick(w->RichTextBox1, Qt::Key_F8, Qt::ShiftModifier); // modifiers do not count
        QCOMPARE(w->Text1->text(), result);
        // After F8 the notes keep their selection, their focus and their text, so the summary is
        // the only thing that changes.
        QCOMPARE(w->RichTextBox1->textCursor().selectedText(), selected);
        QCOMPARE(QApplication::focusWidget(), w->RichTextBox1);
        QCOMPARE(w->RichTextBox1->toPlainText(), "Talked with client today");
    }

    // F9 in the notes shows the activities list and gives it the focus. Return inserts the
    // selected items, each preceded by a blank, in place of the notes' selection: "Filed. Done."
    // with "Done." selected becomes "Filed. " plus " Call to Motion re". The list then hides and
    // the focus goes back to the notes.
    void theActivitiesPickListInsertsWhereTheFocusWas() {
        frmEntryWithFrames* w = entry();
        selectInNotes(w, "Filed. Done.", "Done.");
        QTest::keyClick(w->RichTextBox1, Qt::Key_F9);
        QVERIFY(w->List1->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->List1);
        w->List1->item(0)->setSelected(true);
        w->List1->item(2)->setSelected(true);
        QTest::keyClick(w->List1, Qt::Key_Return);
        QCOMPARE(w->RichTextBox1->toPlainText(), "Filed.  Call to Motion re");
        QVERIFY(w->List1->isHidden());
        QCOMPARE(QApplication::focusWidget(), w->RichTextBox1);

        // From the summary line: Esc inserts nothing; the list keeps its selection for the
        // next Enter, which replaces the summary's selection.
        w->Text1->setText("Re: x");
        w->Text1->setFocus();
        // Selects the "x" at index 4 of "Re: x", so the later Enter gives "Re: " plus " Call to
        // Motion re".
        w->Text1->setSelection(4, 1);
        QTest::keyClick(w->Text1, Qt::Key_F9);
        QTest::keyClick(w->List1, Qt::Key_Escape);
        QVERIFY(w->List1->isHidden());
        QCOMPARE(QApplication::focusWidget(), w->Text1);
        QCOMPARE(w->Text1->text(), "Re: x");
        QTest::keyClick(w->Text1, Qt::Key_F9);
        QTest::keyClick(w->List1, Qt::Key_Enter);
        QCOMPARE(w->Text1->text(), "Re:  Call to Motion re");
        // The inserted text, with its leading blank, is also left in gstrScratch.
        QCOMPARE(gstrScratch, " Call to Motion re");

        // With nothing selected Enter inserts nothing: the field's selection goes.
        w->Text1->selectAll();
        QTest::keyClick(w->Text1, Qt::Key_F9);
        // With the list's selection cleared, the inserted text is empty, so Return only removes
        // the summary's selected text, leaving "".
        w->List1->clearSelection();
        QTest::keyClick(w->List1, Qt::Key_Return);
        QCOMPARE(w->Text1->text(), "");
    }

    // The hints are built from the frames' current captions: Frame1's names the Client caption,
    // Frame5's names the Activities list, and the main toolbar's shows the open file's path.
    // Renaming Frame1 through its Small Caps button stores the new caption under Frame1Caption,
    // and the hint shows it on the next move.
    void theHintsReadTheCaptionsARenameShowsAtOnce() {
        frmEntryWithFrames* w = entry();
        moveOver(w->Frame1);
        QCOMPARE(w->Label1->text(), "  Use [F2] to change your list for Client  ");
        moveOver(w->Frame5);
        QCOMPARE(w->Label1->text(), "  Use [F3] and [F9] to access your Activities list  ");
        moveOver(w->Toolbar1);
        QCOMPARE(w->Label1->text(), m_file);

        ScriptedDialogs dialogs;
        // This answer is what the input box returns when the Small Caps action asks for the new
        // caption.
        dialogs.answerInput("Patient");
        w->Toolbar2->findChild<QAction*>("Small Caps")->trigger();
        QCOMPARE(dialogs.last()->title, "Enter new caption for this field");
        QVERIFY(dialogs.last()->text.startsWith("Type in the caption that you want for this "
                                                "field.   Possible options are Client, Customer"));
        QCOMPARE(w->Frame1->title(), "Patient");
        QCOMPARE(Settings::value("Frame1Caption", "Default Frame1 Caption"), "Patient");
        moveOver(w->Frame1);
        QCOMPARE(w->Label1->text(), "  Use [F2] to change your list for Patient  ");
        // A button inside the field's frame shows its toolbar's hint, not the frame's.
        moveOver(button(w->Toolbar2, "Small Caps"));
        QCOMPARE(w->Label1->text(),
                 "Maintain Patient list, Contact Database or reset this field's caption");

        // This window's menus keep their words; the next window's follow.
        QCOMPARE(w->mnuCClient->text(), "Add a Client");
        // The second window is built after the rename, so its menus and Frame1 take the new
        // caption.
        NewDataEntryForm();
        QCOMPARE(entry("2")->mnuCClient->text(), "Add a Patient");
        QCOMPARE(entry("2")->mnuInactiveClients->text(), "Inactive Patients");
        QCOMPARE(entry("2")->Frame1->title(), "Patient");
    }

    // Cancel in the input box leaves the frame's title, gstrFrame5Caption and the setting
    // unchanged; reading "absent" back shows that nothing was written.
    void cancelInTheRenameBoxChangesNothing() {
        frmEntryWithFrames* w = entry();
        ScriptedDialogs dialogs;
        dialogs.cancelInput();
        w->Toolbar5->findChild<QAction*>("Small Caps")->trigger();
        QCOMPARE(w->Frame5->title(), "Invoice summary line");
        QCOMPARE(gstrFrame5Caption, "Invoice summary line");
        QCOMPARE(Settings::value("Frame5Caption", "Default Frame5 Caption", "absent"), "absent");

        // OK with an empty text is a rename, kept for the next start.
        dialogs.answerInput("");
        // Toolbar3's Small Caps renames Frame2, so here the toolbar number and the frame number
        // differ.
        w->Toolbar3->findChild<QAction*>("Small Caps")->trigger();
        QCOMPARE(w->Frame2->title(), "");
        // Re-reading the settings shows that the empty caption was stored.
        StartupSettings::readFontsCaptionsAndEmployee();
        QCOMPARE(gstrFrame2Caption, "");
        NewDataEntryForm();
        // A new window builds its Employees menu text from the empty Frame2 caption, which leaves
        // "s".
        QCOMPARE(entry("2")->mnuEmployees->text(), "s");
    }

    // Each row names the menu action, the settings section word and pointers to the global name
    // and size strings that the command sets, so one test body covers all six font commands.
    void theFontCommandsStoreNameAndSize_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("setting"); // the name of the sections, "Display" ...
        QTest::addColumn<QString*>("name");
        QTest::addColumn<QString*>("size");
        QTest::newRow("display") << "mnuDisplayfont"
                                 << "Display" << &gstrDisplayFontName << &gstrDisplayFontSize;
        QTest::newRow("entry") << "mnuDataentryfont"
                               << "Entry" << &gstrEntryFontName << &gstrEntryFontSize;
        QTest::newRow("letterhead")
            << "mnuLetterheadfont"
            << "Letterhead" << &gstrLetterheadFontName << &gstrLetterheadFontSize;
        QTest::newRow("report") << "mnuReportfont"
                                << "Report" << &gstrReportFontName << &gstrReportFontSize;
        QTest::newRow("vellagon") << "mnuVellagonfont"
                                  << "Vellagon" << &gstrVellagonFontName << &gstrVellagonFontSize;
        QTest::newRow("print") << "mnuPrintFont"
                               << "Print" << &gstrPrintFontName << &gstrPrintFontSize;
    }
    void theFontCommandsStoreNameAndSize() {
        QFETCH(QString, item);
        QFETCH(QString, setting);
        QFETCH(QString*, name);
        QFETCH(QString*, size);
        frmEntryWithFrames* w = entry();
        const QFont entryFont = w->Text1->font();
        // Reads Default<section>FontName or FontSize with "absent" as the fallback, so an
        // unwritten key shows up as "absent".
        const auto stored = [&](const char* part) {
            return Settings::value("Default" + setting + "Font" + part,
                                   "Default " + setting + " Font " + part, "absent");
        };
        QAction* command = w->findChild<QAction*>(item);
        ScriptedDialogs dialogs;

        dialogs.cancelFont();
        command->trigger();
        // A cancelled font box leaves the defaults (MS Sans Serif for Display and Entry, Times New
        // Roman for the rest, size 12 for all), writes nothing and shows no message.
        QCOMPARE(*name + '|' + *size, (setting == "Display" || setting == "Entry")
                                          ? "MS Sans Serif|12"
                                          : "Times New Roman|12");
        QCOMPARE(stored("Name") + '|' + stored("Size"), "absent|absent");
        QVERIFY(dialogs.messages().isEmpty());

        dialogs.answerFont("DejaVu Serif", "10.50");
        command->trigger();
        const Dialogs::FontRequest& request = dialogs.last()->font;
        QCOMPARE(request.flags, 259);
        QCOMPARE(request.name + request.size, ""); // not preset with the font in use
        // The size "10.50" is kept as "10.5", both in the global and in the setting.
        QCOMPARE(*name + '|' + *size, "DejaVu Serif|10.5");
        QCOMPARE(stored("Name") + '|' + stored("Size"), "DejaVu Serif|10.5");

        // A font sized in pixels has no point size to keep.
        dialogs.answerFont("DejaVu Sans", "-1");
        command->trigger();
        // A size of -1 keeps the previous size, 10.5, while the name still changes.
        QCOMPARE(*name + '|' + *size, "DejaVu Sans|10.5");
        QCOMPARE(stored("Name") + '|' + stored("Size"), "DejaVu Sans|10.5");
        QCOMPARE(w->Text1->font(), entryFont); // no open window takes a new font
    }

    // New and Display open on the window's own file, m_file, even though gstrDatabasePath points
    // first at another real file and then at a path with no file. Display also records the new
    // window's tag in gstrDisplayIndex.
    void newAndDisplayOpenOnTheWindowsOwnFile() {
        ScriptedDialogs dialogs; // a missing file would be reported, not wait for a click
        frmEntryWithFrames* w = entry();
        gstrDatabasePath = Fixtures::newDatabase(TestSupport::newFolder() + "/OTHER.MDB");
        w->Toolbar1_ButtonClick("New");
        QCOMPARE(entry("2")->path(), m_file);
        gstrDatabasePath = TestSupport::newFolder() + "/ELSEWHERE.MDB";
        w->mnuEnterDisplay->trigger();
        QCOMPARE(childWindow(ChildWindow::Kind::Display, "2")->path(), m_file);
        QCOMPARE(gstrDisplayIndex, "2");
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Every command that opens a Display or Data entry window checks the file first, as Open
    // File does: a file that has lost a table since its windows opened (another program's
    // doing) gets the same question, and No opens nothing on it.
    void windowsOpenOnlyOnAFileThatPassesTheCheck_data() {
        // Each row names one command; the test body maps that name to the click, trigger or call
        // that runs it.
        QTest::addColumn<QString>("command");
        for (const char* command :
             {"New button", "New Entry", "Display", "recent file", "quick search", "Enter data",
              "main window's Display", "main window's Enter data"})
            QTest::newRow(command) << command;
    }
    void windowsOpenOnlyOnAFileThatPassesTheCheck() {
        QFETCH(QString, command);
        // The logged client gives the quick search a match, and the recent list holding m_file
        // gives the second window a File menu entry that opens it.
        addLog(m_file, "Acme, Inc");
        mainLists().List2 = QStringList{m_file};
        NewDataEntryForm(); // its File menu lists the recent file
        frmEntryWithFrames* w = entry("2");
        // Dropping a table makes the file fail the check; the bytes and the window count taken
        // afterwards are what must stay unchanged once No is answered.
        Fixtures::execRaw(m_file, {"DROP TABLE Invoices"});
        const QByteArray bytes = Fixtures::readFile(m_file);
        const qsizetype windows = openChildWindows().size();
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::vbNo);
        if (command == QLatin1String("New button")) {
            w->Toolbar1_ButtonClick("New");
        } else if (command == QLatin1String("New Entry")) {
            w->mnuNewEntry->trigger();
        } else if (command == QLatin1String("Display")) {
            w->mnuEnterDisplay->trigger();
        } else if (command == QLatin1String("recent file")) {
            QVERIFY(w->mnuFileName[0]->isVisible());
            w->mnuFileName[0]->trigger();
        } else if (command == QLatin1String("quick search")) {
            w->Combo1->setEditText("Acme, Inc");
            w->Toolbar1_ButtonClick("Find");
        } else if (command == QLatin1String("Enter data")) {
            static_cast<frmDisplay*>(childWindow(ChildWindow::Kind::Display, "1"))
                ->mnuDEnter_Click();
        } else if (command == QLatin1String("main window's Display")) {
            gstrDatabasePath = m_file;
            m_main->mnuMDisplay_Click();
        } else {
            gstrDatabasePath = m_file;
            m_main->mnuMEnter_Click();
        }
        // Answering No shows the messages the fixtures give for a declined file, opens no window
        // and leaves the file's bytes as they were.
        QCOMPARE(dialogs.messages(), Fixtures::declinedFileMessages());
        QCOMPARE(openChildWindows().size(), windows);
        QCOMPARE(Fixtures::readFile(m_file), bytes);
    }

    // A recent file refused is not left in hand for the next command (the search window's,
    // say), as Open File leaves none: the window's own file is.
    void aRefusedRecentFileIsNotLeftInHand() {
        // A database whose only table is photos stands as the one recent file. Opening it and
        // answering No must raise three messages, open nothing and leave gstrDatabasePath at
        // m_file.
        const QString other = TestSupport::newFolder() + "/photos.db";
        Fixtures::execRaw(other, {"CREATE TABLE photos (name TEXT)"});
        mainLists().List2 = QStringList{other};
        NewDataEntryForm();
        frmEntryWithFrames* w = entry("2");
        const qsizetype windows = openChildWindows().size();
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::vbNo);
        w->mnuFileName[0]->trigger();
        QCOMPARE(dialogs.messages().size(), 3);
        QCOMPARE(openChildWindows().size(), windows);
        QCOMPARE(gstrDatabasePath, m_file);
    }

    void theQuickSearchOrTheSearchWindow() {
        addLog(m_file, "Acme, Inc");
        addLog(m_file, "Baker, Cy");
        frmEntryWithFrames* w = entry();
        // The quick search trims the blanks: it opens Display "2", makes it active, filters it to
        // the one Acme row with the trimmed name in Text1, and loads no search window.
        w->Combo1->setEditText(" Acme, Inc ");
        w->Combo3->setEditText("Appeal"); // the client wins
        w->Toolbar1_ButtonClick("Find");
        auto* result = static_cast<frmDisplay*>(childWindow(ChildWindow::Kind::Display, "2"));
        QVERIFY(result);
        QCOMPARE(activeChildWindow(), result);
        QCOMPARE(result->Adodc1->RecordCount(), 1);
        QCOMPARE(result->Text1->text(), "Acme, Inc");
        QVERIFY(!frmSearch::loaded());

        // A client of blanks alone is sought as it stands: it finds nothing and says so, and
        // the project waits.
        ScriptedDialogs dialogs;
        // A client of blanks alone is not trimmed: gstrClient stays "   ", and after the message
        // an empty Display "3" is still open.
        w->Combo1->setEditText("   ");
        w->Combo3->setEditText("Appeal");
        w->mnuSearch->trigger();
        QCOMPARE(gstrClient, "   ");
        QCOMPARE(dialogs.messages(), QStringList{"No such records were found."});
        QVERIFY(!frmSearch::loaded());
        auto* none = static_cast<frmDisplay*>(childWindow(ChildWindow::Kind::Display, "3"));
        QVERIFY(none);
        QCOMPARE(none->Adodc1->RecordCount(), 0);

        // Nothing in hand: the search window, without Current client or Report.
        w->Combo1->setEditText("");
        w->Combo3->setEditText("");
        w->mnuSearch->trigger();
        frmSearch* search = frmSearch::loaded();
        QVERIFY(search && search->isVisible());
        QVERIFY(!search->Option1[0]->isEnabled());
        QCOMPARE(search->selectedSearchType(), 1);
        QVERIFY(!search->mnuReport->isVisible());
        QVERIFY(!gblnDisplayActive);
        QCOMPARE(openChildWindows().size(), 4);

        // The Display window that reuses it offers its current client again.
        result->mnuSearch_Click();
        QCOMPARE(frmSearch::loaded(), search);
        QVERIFY(search->Option1[0]->isEnabled());
        search->close();
    }

    // A stub registered for the disbursements command records gstrClient and gstrDatabasePath when
    // it runs. The client handed over is trimmed, and the path is the global as set before the
    // window opened.
    void disbursementsHandOverTheClientInHand() {
        using SubsystemCommands::Command;
        QString seen;
        SubsystemCommands::registerCommand(Command::PaymentsDisbursements, [&](ChildWindow*) {
            seen = gstrClient + '|' + gstrDatabasePath;
        });
        gstrDatabasePath = "/elsewhere.mdb";
        NewDataEntryForm();
        frmEntryWithFrames* w = entry("2");
        w->Combo1->setEditText(" Acme, Inc ");
        QVERIFY(w->mnuDisbursements->isEnabled());
        w->mnuDisbursements->trigger();
        // The command registry is cleared before the check, so no later slot runs this stub.
        SubsystemCommands::clear();
        QCOMPARE(seen, "Acme, Inc|/elsewhere.mdb");
    }
};

// Builds the test program's main for this class; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
VELLAGON_WINDOW_TEST_MAIN(TestEntryCommands)
#include "test_entry_commands.moc"
