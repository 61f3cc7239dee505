/*
 * Tests the frmLetterhead window, which edits the one letterhead kept in the [Invoice Header]
 * column of the first Invoices row, and its letterhead font. Each test gets a new fixture
 * database, points gstrDatabasePath at it, sets a default font and shows the main window; cleanup
 * closes that window. edit opens the window modally while ScriptedWindows runs a callback inside
 * it, so checks run while the window is up. headers then reads every row back in rowid order.
 * ScriptedDialogs records the messages and font answers for the later checks.
 */
#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "ScriptedWindows.h"
#include "WindowTestSupport.h"
#include "billing/logic/Letterhead.h"
#include "billing/windows/frmLetterhead.h"
#include "core/logic/SharedState.h"
#include "core/windows/frmMain.h"
#include "platform/database/Database.h"
#include "platform/settings/Settings.h"
#include "platform/widgets/ModalWindows.h"

#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

// Stored letterheads break lines with CR LF, while the text box uses LF.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

class TestLetterhead : public QObject {
    Q_OBJECT

    frmMain* m_main = nullptr;
    // Path of this test's own fixture file, created anew by init.
    QString m_path;

    QStringList headers() {
        QStringList rows;
        // The handle lives as long as the query: the last one closes the connection.
        const Database db = Database::open(m_path);
        QSqlQuery q =
            db.exec("SELECT IFNULL([Invoice Header], '<null>') FROM Invoices ORDER BY rowid");
        while (db.next(q))
            rows << q.value(0).toString();
        return rows;
    }

    // The window opened, what `act` does in it, and the window closed.
    void edit(const std::function<void(frmLetterhead&)>& act) {
        ScriptedWindows windows;
        // When a frmLetterhead is run modally, act runs inside it; ModalWindows::exec returns once
        // the window closes.
        windows.answer<frmLetterhead>(act);
        frmLetterhead window;
        ModalWindows::exec(window);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        m_path = Fixtures::newDatabase(TestSupport::newFolder() + "/letterhead.mdb");
        // The window opens the database through this global path, not through m_path.
        gstrDatabasePath = m_path;
        gstrLetterheadFontName = "Times New Roman";
        gstrLetterheadFontSize = "12";
        m_main = TestSupport::showMainWindow();
    }
    void cleanup() { TestSupport::closeMainWindow(m_main); }

    void isLaidOutAsItsMenusAndBoxSay() {
        frmLetterhead window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Create a letterhead for your invoices"));
        QStringList menus;
        for (QAction* item : window.findChild<QMenuBar*>()->actions())
            menus << item->text();
        QCOMPARE(menus, QStringList({"&Return", "&Font", "&Help", "&Done"}));
        QCOMPARE(window.Text1->toolTip(),
                 QStringLiteral("Use this area to create your letterhead for your invoices"));
        QCOMPARE(window.Text1->font().family(), QStringLiteral("Times New Roman"));
        QVERIFY(window.Text1->toPlainText().isEmpty());
        // It covers the main window.
        QCOMPARE(window.geometry(), m_main->geometry());
    }

    void doneAddsTheOnlyRowThenRewritesIt() {
        // An empty text is a letterhead too: the invoice no longer asks for one.
        edit([](frmLetterhead& w) { w.mnuDone->trigger(); });
        // Done on an empty table adds one row holding an empty string, not null.
        QCOMPARE(headers(), QStringList({""}));
        QCOMPARE(Letterhead::read(Database::open(m_path)), std::optional<QString>(""));

        // The box gives LF breaks; the file keeps CR LF; the window shows the lines again.
        edit([](frmLetterhead& w) {
            w.Text1->setPlainText("Law Office\nOne Main Street\n\nAlbany");
            w.mnuDone_Click();
        });
        // Each LF from the box, including the one for the blank line, is stored as CR LF.
        QCOMPARE(headers(),
                 QStringList({"Law Office" + CrLf + "One Main Street" + CrLf + CrLf + "Albany"}));
        edit([](frmLetterhead& w) {
            // Four blocks: the blank line counts as one.
            QCOMPARE(w.Text1->document()->blockCount(), 4);
            QCOMPARE(w.Text1->toPlainText(),
                     QStringLiteral("Law Office\nOne Main Street\n\nAlbany"));
            // 6000 characters are stored whole, still in a single row.
            w.Text1->setPlainText(QString(6000, 'x'));
            w.mnuDone_Click();
        });
        QCOMPARE(headers(), QStringList({QString(6000, 'x')}));
    }

    void returnOrTheTitleBarLeavesTheFileAsItWas() {
        Fixtures::execRaw(m_path, {"INSERT INTO Invoices ([Invoice Header]) VALUES ('Old')"});
        edit([](frmLetterhead& w) {
            QCOMPARE(w.Text1->toPlainText(), QStringLiteral("Old"));
            w.Text1->setPlainText("New");
            // Return, the title bar's close and Escape (below) each leave without writing.
            w.mnuReturn->trigger();
        });
        edit([](frmLetterhead& w) {
            w.Text1->setPlainText("New");
            w.close();
        });
        edit([](frmLetterhead& w) {
            w.Text1->setPlainText("New");
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        QCOMPARE(headers(), QStringList({"Old"}));
    }

    void doneThatCannotWriteKeepsTheText() {
        // The engine refuses the write (a damaged or foreign file would, too).
        Fixtures::execRaw(m_path, {"CREATE TRIGGER refuse BEFORE INSERT ON Invoices BEGIN "
                                   "SELECT RAISE(ABORT, 'refused'); END"});
        ScriptedDialogs dialogs;
        edit([&](frmLetterhead& w) {
            w.Text1->setPlainText(QString("x"));
            w.mnuDone_Click();
            // After the failed write, the window stays open and keeps the text.
            QVERIFY(w.isVisible());
            QCOMPARE(w.Text1->toPlainText(), QStringLiteral("x"));
            // With the trigger gone, a second Done can write.
            Fixtures::execRaw(m_path, {"DROP TRIGGER refuse"});
            w.mnuDone_Click();
        });
        // Exactly one message was shown, and it carries the engine's error text.
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.lastMessage().contains("refused"));
        QCOMPARE(headers(), QStringList({"x"}));
    }

    // Done replaces the letterhead only as it was shown: one that another window changed, or
    // added to an empty table, meanwhile is not written over unseen (nor followed by a second
    // row). The text stays; a second Done replaces the letterhead as it now is.
    void doneReplacesOnlyTheLetterheadShown() {
        // The exact warning that Done shows when the row changed after the window read it.
        const QString changed = "The letterhead was changed or deleted by another window or "
                                "program since it was shown, so your text was not saved. Choose "
                                "Done again to save it in place of the letterhead as it is now, "
                                "or Return to keep that one.";
        Fixtures::execRaw(m_path, {"INSERT INTO Invoices ([Invoice Header]) VALUES ('Old')"});
        ScriptedDialogs dialogs;
        edit([&](frmLetterhead& w) {
            // Another writer changes the row while the window is open.
            Fixtures::execRaw(m_path, {"UPDATE Invoices SET [Invoice Header] = 'Other'"});
            w.Text1->setPlainText("Mine");
            w.mnuDone_Click();
            QVERIFY(w.isVisible());
            // The first Done wrote nothing, and the other writer's text stands.
            QCOMPARE(headers(), QStringList({"Other"}));
            QCOMPARE(w.Text1->toPlainText(), QStringLiteral("Mine"));
            // After the warning, a second Done replaces the row as it now is.
            w.mnuDone_Click();
        });
        QCOMPARE(dialogs.messages(), QStringList({changed}));
        QCOMPARE(headers(), QStringList({"Mine"}));

        Fixtures::execRaw(m_path, {"DELETE FROM Invoices"});
        dialogs.clear();
        edit([&](frmLetterhead& w) {
            // The table was emptied before opening, so a row added meanwhile also counts as a
            // change.
            Fixtures::execRaw(m_path, {"INSERT INTO Invoices ([Invoice Header]) VALUES ('Other')"});
            w.Text1->setPlainText("Mine");
            w.mnuDone_Click();
            QVERIFY(w.isVisible());
            // Return after the warning keeps the other writer's row.
            w.mnuReturn_Click();
        });
        QCOMPARE(dialogs.messages(), QStringList({changed}));
        QCOMPARE(headers(), QStringList({"Other"}));
    }

    // A compaction by another program closes a gap before the letterhead's row: the row is
    // still the first, and Done rewrites it.
    void doneAfterACompactionRewritesTheLetterhead() {
        // The rows get rowids 1, 2 and 3; deleting the first leaves 'Old' first, at rowid 2.
        Fixtures::execRaw(m_path, {"INSERT INTO Invoices ([Invoice Header]) VALUES ('Gone'), "
                                   "('Old'), ('Spare')",
                                   "DELETE FROM Invoices WHERE [Invoice Header] = 'Gone'"});
        ScriptedDialogs dialogs;
        edit([&](frmLetterhead& w) {
            QCOMPARE(w.Text1->toPlainText(), QStringLiteral("Old"));
            // SQLite's VACUUM can renumber the rowids of a table with no INTEGER PRIMARY KEY, so
            // 'Old' may no longer be at the rowid it was read from.
            Fixtures::execRaw(m_path, {"VACUUM"});
            w.Text1->setPlainText("Mine");
            w.mnuDone_Click();
        });
        QVERIFY(dialogs.messages().isEmpty());
        // The first row was rewritten without a warning, and 'Spare' is untouched.
        QCOMPARE(headers(), QStringList({"Mine", "Spare"}));
    }

    void theFontIsKeptEvenWhenTheTextIsNot() {
        ScriptedDialogs dialogs;
        // The first font request is scripted to be cancelled, and the second to pick Courier New
        // at 10.5.
        dialogs.cancelFont();
        dialogs.answerFont("Courier New", "10.5");
        edit([](frmLetterhead& w) {
            w.mnuFont->trigger();
            // Cancel says so and changes nothing.
            QCOMPARE(gstrLetterheadFontName, QStringLiteral("Times New Roman"));
            w.mnuFont->trigger();
            QCOMPARE(w.Text1->font().family(), QStringLiteral("Courier New"));
            QCOMPARE(w.Text1->font().pointSizeF(), 10.5);
            w.mnuReturn->trigger();
        });
        QCOMPARE(dialogs.messages(), QStringList({"Cancel selected by user"}));
        // The first font dialog shown is checked for the flags it was opened with.
        QCOMPARE(dialogs.shown().first().font.flags, 259);
        // The chosen font is kept in the globals even though Return discarded the text.
        QCOMPARE(gstrLetterheadFontName, QStringLiteral("Courier New"));
        QCOMPARE(gstrLetterheadFontSize, QStringLiteral("10.5"));
        // The font is also saved in Settings under both key pairs.
        QCOMPARE(Settings::value("DefaultLetterheadFontName", "Default Letterhead Font Name"),
                 QStringLiteral("Courier New"));
        QCOMPARE(Settings::value("DefaultLetterheadFontSize", "Default Letterhead Font Size"),
                 QStringLiteral("10.5"));
        // No row was written, since the window was left with Return.
        QVERIFY(headers().isEmpty());
    }
};

// VELLAGON_WINDOW_TEST_MAIN supplies main for this window test class.
VELLAGON_WINDOW_TEST_MAIN(TestLetterhead)
#include "test_letterhead.moc"
