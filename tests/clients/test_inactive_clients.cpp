/*
 * Drives the Inactive Clients window through its two modes: list mode, with the active and
 * inactive name lists, and record mode, which shows one inactive client at a time with a
 * navigator, a scroll bar and Save. Each test starts with a fresh program on a new file and fills
 * the tables with raw SQL. It loads the window the way the Clients menu does and then acts as a
 * user would. Answers to message boxes and callbacks for the child windows that open are queued
 * before the action that shows them. Results are read back by opening the file anew, so a check
 * sees what was written, not what the window holds.
 */
#include "ClientsFixture.h"
#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "ScriptedWindows.h"
#include "WindowTestSupport.h"
#include "clients/windows/Clients.h"
#include "clients/windows/frmDatePicker.h"
#include "clients/windows/frmInactiveClients.h"
#include "core/logic/DatabaseFile.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/ListRefill.h"
#include "core/windows/frmMain.h"
#include "platform/base/Clock.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "platform/widgets/DataNavigator.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/RecordScrollBar.h"
#include "platform/widgets/SortedItems.h"
#include "timelog/windows/TimeLogging.h"
#include "timelog/windows/frmEntryWithFrames.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// The two blanks after the first period are part of the text the window shows and are compared as
// they stand.
const QString NoRecords = "No records have been entered.  Use the Entry form to enter data.";

// A row of a client table from its last and first name and more fields where given.
void addRow(const QString& path, const QString& table, const QString& lastField,
            const QString& firstField, const QString& last, const QString& first,
            const QStringList& moreFields = {}, const QStringList& moreValues = {}) {
    // Last and first names are quoted with sqlText, but moreValues go into the SQL as written, so
    // callers pass quoted literals such as "'Albany'" or expressions. moreFields and moreValues
    // pair up by position.
    QStringList fields{"[" + lastField + "]", "[" + firstField + "]"};
    for (const QString& f : moreFields)
        fields << "[" + f + "]";
    Fixtures::execRaw(
        path,
        {QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
             .arg(table, fields.join(", "),
                  (QStringList{Fixtures::sqlText(last), Fixtures::sqlText(first)} + moreValues)
                      .join(", "))});
}

void addActive(const QString& path, const QString& last, const QString& first) {
    addRow(path, "Active Clients", "Client Last Name", "Client First Name", last, first);
}

void addInactive(const QString& path, const QString& last, const QString& first,
                 const QStringList& moreFields = {}, const QStringList& moreValues = {}) {
    addRow(path, "Inactive Clients", "Inactive Client Last Name", "Inactive Client First Name",
           last, first, moreFields, moreValues);
}

QListWidgetItem* itemNamed(QListWidget* list, const QString& text) {
    // An exact, case-sensitive match; with duplicates the first is taken, and nullptr means no
    // such item.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks a name of the active list as a user does.
void clickActive(frmInactiveClients& w, const QString& text) {
    // The item is scrolled into view first, because in a long list its rectangle could lie outside
    // the viewport and the click would miss it.
    QListWidgetItem* item = itemNamed(w.List1, text);
    QVERIFY2(item, qPrintable(text));
    w.List1->scrollToItem(item);
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {},
                      w.List1->visualItemRect(item).center());
}

QStringList menuBarTexts(const QWidget& w) {
    QStringList texts;
    // The window must have a menu bar; the texts keep their & mnemonics.
    for (QAction* a : w.findChild<QMenuBar*>()->actions())
        texts << a->text();
    return texts;
}

} // namespace

class TestInactiveClients : public ClientsFixture {
    Q_OBJECT

    QString count(const QString& table) const {
        // Opens the file for each call, so the count is what is on disk at that moment.
        return Database::open(m_path).scalar("SELECT count(*) FROM [" + table + "]").toString();
    }

    QString lineText(frmInactiveClients& w, const QString& field) const {
        // One-line fields are QLineEdit boxes; any other field is read as a QTextEdit.
        QWidget* box = w.boxOf("Inactive Client " + field);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        return qobject_cast<QTextEdit*>(box)->toPlainText();
    }

    // A window shown on the file, as the Clients menu opens it.
    void load(frmInactiveClients& w) {
        gstrDatabasePath = m_path;
        // Form_Load must succeed. Waiting until the window is exposed gives clicks real geometry
        // to land on.
        QVERIFY(w.Form_Load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

    // Yes to the question and Done on this date, typed over the whole of today's after a
    // click into it.
    static void answerDone(ScriptedDialogs& dialogs, ScriptedWindows& windows, QDate date) {
        // Queued in the order the window asks: first the Yes/No question, then the date picker.
        dialogs.answer(Dialogs::vbYes);
        windows.answer<frmDatePicker>([date](frmDatePicker& picker) {
            // The picker opens on today's date, not on a date chosen in an earlier deactivation.
            QCOMPARE(picker.DTPicker1->date(), Clock::today()); // whatever was picked before
            picker.show();
            QLineEdit* line = picker.DTPicker1->findChild<QLineEdit*>();
            // A click near the left edge puts the cursor in the date field, and Ctrl+A selects all
            // of it, so the typed date, e.g. "7/1/2024", replaces today's completely.
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(3, line->height() / 2));
            QTest::keyClick(picker.DTPicker1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(picker.DTPicker1, date.toString("M/d/yyyy"));
            picker.mnuDone->trigger();
        });
    }

private Q_SLOTS:
    void initTestCase() { registerSubsystems(); }

    void init() {
        freshProgramOnNewFile();
        // The caption supplies the client term in window texts; listModeAndTheModeTable switches
        // it to "Matter" and the menu text follows.
        gstrFrame1Caption = "Client";
    }

    // List mode: both lists sorted without regard to case, whatever the table order; the
    // labels, tooltip and menus of the mode; the client term in the record-mode command.
    void listModeAndTheModeTable() {
        // Inserted as Young, Adams, Moss, adams. The sorted list puts "adams, Al" before "Adams,
        // Cy" because, ignoring case, "al" comes before "cy".
        for (const auto& [last, first] :
             {std::pair{"Young", "Ann"}, {"Adams", "Cy"}, {"Moss", "Bo"}, {"adams", "Al"}})
            addActive(m_path, last, first);
        addInactive(m_path, "Zed", "Zoe");
        addInactive(m_path, "brown", "Bea");
        addInactive(m_path, "Brown", "Abe");
        frmInactiveClients w;
        load(w);
        QCOMPARE(w.windowTitle(), QString("Inactive Clients"));
        QCOMPARE(itemsOf(w.List1),
                 (QStringList{"adams, Al", "Adams, Cy", "Moss, Bo", "Young, Ann"}));
        QCOMPARE(itemsOf(w.List2), (QStringList{"Brown, Abe", "brown, Bea", "Zed, Zoe"}));
        QCOMPARE(w.Label1->text(), QString("Active Clients"));
        QCOMPARE(w.Label2->text(), QString("Inactive Clients"));
        QCOMPARE(w.List1->toolTip(),
                 QString("Click on an active client to send it to the inactive client list"));
        QCOMPARE(menuBarTexts(w), (QStringList{"&Return", "&Save", "&Deactivate Client",
                                               "Display inactive Clients"}));

        // List mode shows the lists and enables only Display and Return; record mode shows the
        // record and enables Deactivate, Save and Return; Return is enabled in both.
        const auto checkMode = [&](bool list) {
            QCOMPARE(w.ListMode->isVisible(), list);
            QCOMPARE(w.RecordMode->isVisible(), !list);
            QCOMPARE(w.mnuDeactivateClient->isEnabled(), !list);
            QCOMPARE(w.mnuDisplayInactiveClients->isEnabled(), list);
            QCOMPARE(w.mnuSave->isEnabled(), !list);
            QVERIFY(w.mnuReturn->isEnabled());
        };
        checkMode(true);
        w.mnuDisplayInactiveClients->trigger();
        checkMode(false);
        // Zed, Zoe was inserted first but is last by name, and record mode opens on it.
        QCOMPARE(w.TabStrip1->tabText(0), QString("Zed, Zoe")); // the last row
        // The global client name follows the client shown.
        QCOMPARE(gstrClient, QString("Zed, Zoe"));
        QCOMPARE(w.Adodc1Navigator->caption(), QString("Inactive Client Data Navigator"));
        // The bar runs from 0 to 100 and sits at 100 on the last row.
        QCOMPARE(w.HScroll1->maximum(), 100);
        QCOMPARE(w.HScroll1->value(), 100);
        // Deactivate is the menu that leads from record mode back to list mode.
        w.mnuDeactivateClient->trigger();
        checkMode(true);

        gstrFrame1Caption = "Matter";
        frmInactiveClients matters;
        load(matters);
        QCOMPARE(matters.mnuDisplayInactiveClients->text(), QString("Display inactive Matters"));
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::vbYes);
        // In the Matter window, Save with nothing typed still asks to continue, in the matter term
        // and as a Yes/No box.
        matters.mnuDisplayInactiveClients->trigger();
        matters.mnuSave->trigger();
        QCOMPARE(dialogs.lastMessage(),
                 QString("Database updated. Continue with Inactive Matters window?"));
        QCOMPARE(dialogs.last()->style, int(Dialogs::vbYesNo));
    }

    // No inactive client: record mode says so and leaves only Return; the least size holds.
    void anEmptyInactiveTable() {
        addActive(m_path, "Moss", "Bo");
        frmInactiveClients w;
        load(w);
        QVERIFY(itemsOf(w.List2).isEmpty());
        ScriptedDialogs dialogs;
        w.mnuDisplayInactiveClients->trigger();
        // The message is the only one shown; afterwards only Return is left enabled.
        QCOMPARE(dialogs.messages(), QStringList{NoRecords});
        QVERIFY(w.mnuReturn->isEnabled());
        QVERIFY(!w.mnuSave->isEnabled() && !w.mnuDeactivateClient->isEnabled() &&
                !w.mnuDisplayInactiveClients->isEnabled());
        QCOMPARE(w.TabStrip1->tabText(0), QString());

        // Asking for 50 by 50 is held at the minimum size, which exceeds 200 by 400.
        w.resize(50, 50);
        QVERIFY(w.width() >= w.minimumWidth() && w.minimumWidth() > 200);
        QVERIFY(w.height() >= w.minimumHeight() && w.minimumHeight() > 400);
    }

    // Next goes row by row through many rows: the scroll bar that follows every move never
    // moves the rows itself. The bar points in proportion; the ends beep and stay.
    void theNavigatorAndTheScrollBar() {
        // Padded numbers make the name order the number order, from Client 001 to Client 150.
        for (int i = 1; i <= 150; ++i)
            addInactive(m_path, QStringLiteral("Client %1").arg(i, 3, 10, QChar('0')), "X");
        frmInactiveClients w;
        load(w);
        w.mnuDisplayInactiveClients->trigger();
        w.Adodc1Navigator->first();
        QCOMPARE(w.HScroll1->value(), 0);
        // Positions count from 1, and each Next must advance exactly one row; if the scroll bar
        // update moved the rows too, a row would be skipped here.
        for (int i = 2; i <= 150; ++i) {
            w.Adodc1Navigator->next();
            QCOMPARE(w.Adodc1->AbsolutePosition(), i);
            QCOMPARE(w.TabStrip1->tabText(0),
                     QStringLiteral("Client %1, X").arg(i, 3, 10, QChar('0')));
        }
        QCOMPARE(w.HScroll1->value(), 100);
        // Next on the last row stays on row 150.
        w.Adodc1Navigator->next(); // past the end: back on the last row
        QCOMPARE(w.Adodc1->AbsolutePosition(), 150);

        // Keeps only the first four rows inserted. Deactivate then Display reopens record mode on
        // the four rows left.
        Fixtures::execRaw(m_path, {"DELETE FROM [Inactive Clients] WHERE rowid > 4"});
        w.mnuDeactivateClient->trigger();
        w.mnuDisplayInactiveClients->trigger();
        QCOMPARE(w.Adodc1->RecordCount(), 4);
        // From row 4, Previous lands on row 3, and the bar shows 3 of 4 rows as 75.
        w.Adodc1Navigator->previous();
        QCOMPARE(w.Adodc1->AbsolutePosition(), 3);
        QCOMPARE(w.HScroll1->value(), 75);
        // On four rows, 10 of 100 is 0.4 and lands on row 1; 60 is 2.4 and lands on row 2.
        w.HScroll1->setValue(10);
        QCOMPARE(w.Adodc1->AbsolutePosition(), 1);
        w.HScroll1->setValue(60); // 2.4
        QCOMPARE(w.Adodc1->AbsolutePosition(), 2);
        w.Adodc1Navigator->first();
        // Previous on the first row stays on row 1.
        w.Adodc1Navigator->previous(); // before the start: back on the first row
        QCOMPARE(w.Adodc1->AbsolutePosition(), 1);
    }

    // Every box of record mode takes one line but Type of Claim/Notes, which takes many and
    // scrolls. A line break that the row brought from the active client stays when its line
    // is edited.
    void oneLineBoxesButTheTypeOfClaim() {
        // The value is an SQL expression, so the stored text holds a real CR LF between the two
        // parts.
        addInactive(m_path, "Moss", "Bo", {"Inactive Client Retainer Terms"},
                    {"'net 30' || char(13, 10) || 'then monthly'"});
        frmInactiveClients w;
        load(w);
        w.mnuDisplayInactiveClients->trigger();
        // Each of these fields must be a one-line box.
        for (const char* field : {"First Address", "Second Address", "Third Address", "City",
                                  "State", "Email Address", "Retainer Terms", "Referrer"})
            QVERIFY2(qobject_cast<QLineEdit*>(w.boxOf(QString("Inactive Client ") + field)), field);
        const auto* claim = qobject_cast<QTextEdit*>(w.boxOf("Inactive Client Claim Type"));
        QVERIFY(claim);
        QCOMPARE(claim->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

        auto* terms = qobject_cast<QLineEdit*>(w.boxOf("Inactive Client Retainer Terms"));
        terms->setFocus();
        // The cursor moves to the end without selecting, so the typed text is appended.
        terms->end(false);
        QTest::keyClicks(terms, ", 2%");
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::vbYes);
        w.mnuSave->trigger();
        // The saved value keeps the CR LF and adds the typed text after it.
        QCOMPARE(Database::open(m_path).scalar(
                     "SELECT [Inactive Client Retainer Terms] FROM [Inactive Clients]"),
                 QVariant("net 30\r\nthen monthly, 2%"));
    }

    // Save asks its question only after a write that stood; a refused write keeps what was
    // typed. No goes back to the lists.
    void saveWritesTheEditFirst() {
        // The city is set so the box shows a stored value before it is typed over.
        addInactive(m_path, "Moss", "Bo", {"Inactive Client City"}, {"'Albany'"});
        frmInactiveClients w;
        load(w);
        w.mnuDisplayInactiveClients->trigger();
        QCOMPARE(lineText(w, "City"), QString("Albany"));
        auto* city = qobject_cast<QLineEdit*>(w.boxOf("Inactive Client City"));
        TestSupport::typeOver(city, "Troy");
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::vbYes);
        w.mnuSave->trigger();
        // The only message is the continue question, shown after the write.
        QCOMPARE(dialogs.messages(),
                 QStringList{"Database updated. Continue with Inactive Clients window?"});
        QCOMPARE(Database::open(m_path).scalar("SELECT [Inactive Client City] FROM "
                                               "[Inactive Clients]"),
                 QVariant("Troy"));
        // Yes to the question keeps record mode.
        QVERIFY(w.mode() == frmInactiveClients::Mode::Record);

        auto* state = qobject_cast<QLineEdit*>(w.boxOf("Inactive Client State"));
        state->setFocus();
        // Fifty-one characters is one more than the State field holds.
        QTest::keyClicks(state, QString(51, 'S'));
        dialogs.clear();
        w.mnuSave->trigger();
        // Only the length message appears; no question follows, the box keeps all 51 characters,
        // and the stored State stays NULL.
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage(),
                 "The State box can hold at most 50 characters; it holds 51 now. Shorten it, "
                 "then save or move on.");
        QCOMPARE(state->text(), QString(51, 'S'));
        QVERIFY(Database::open(m_path)
                    .scalar("SELECT [Inactive Client State] FROM [Inactive Clients]")
                    .isNull());

        TestSupport::typeOver(state, "NY");
        dialogs.clear();
        dialogs.answer(Dialogs::vbNo);
        // No to the continue question returns to list mode, with Save disabled again.
        w.mnuSave->trigger();
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(w.mode() == frmInactiveClients::Mode::List);
        QVERIFY(!w.mnuSave->isEnabled());
    }

    // Another program compacts the file while a client is shown, and a client deleted with
    // the sqlite3 tool had left a gap in the row ids: what is typed is saved on the client
    // shown, and every client is still there to browse.
    void anEditAfterACompactionIsSaved() {
        for (const char* last : {"Adams", "Brown", "Moss", "Young"})
            addInactive(m_path, last, "X");
        // Deleting Adams removes the first row id and leaves a gap in front of the others.
        Fixtures::execRaw(m_path, {"DELETE FROM [Inactive Clients] WHERE "
                                   "[Inactive Client Last Name] = 'Adams'"});
        frmInactiveClients w;
        load(w);
        w.mnuDisplayInactiveClients->trigger();
        // Record mode opens on Young, the last row; Previous shows Moss.
        w.Adodc1Navigator->previous();
        QCOMPARE(w.TabStrip1->tabText(0), QString("Moss, X"));
        // VACUUM may give the rows new row ids while Moss is on screen, so the save must still
        // reach Moss.
        Fixtures::execRaw(m_path, {"VACUUM"});
        TestSupport::typeOver(qobject_cast<QLineEdit*>(w.boxOf("Inactive Client City")), "Troy");
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::vbYes);
        w.mnuSave->trigger();
        QCOMPARE(dialogs.messages(),
                 QStringList{"Database updated. Continue with Inactive Clients window?"});
        // Only Moss gets the city; the others stay NULL, which the query shows as "-".
        QCOMPARE(Database::open(m_path).scalar(
                     "SELECT group_concat([Inactive Client Last Name] || '=' || "
                     "ifnull([Inactive Client City], '-')) FROM [Inactive Clients]"),
                 QVariant("Brown=-,Moss=Troy,Young=-"));
        QCOMPARE(w.Adodc1->RecordCount(), 3);
        QStringList shown;
        w.Adodc1Navigator->first();
        // A NULL city shows as an empty box, so Brown and Young read as "Name, X=".
        for (int i = 0; i < 3; ++i, w.Adodc1Navigator->next())
            shown << w.TabStrip1->tabText(0) + '=' + lineText(w, "City");
        QCOMPARE(shown, (QStringList{"Brown, X=", "Moss, X=Troy", "Young, X="}));

        // Compacted again while the last client is shown, nothing typed: the clients before it
        // are browsed each once.
        w.Adodc1Navigator->last();
        Fixtures::execRaw(m_path, {"DELETE FROM [Inactive Clients] WHERE "
                                   "[Inactive Client Last Name] = 'Brown'",
                                   "VACUUM"});
        w.Adodc1Navigator->previous();
        QCOMPARE(w.TabStrip1->tabText(0) + '=' + lineText(w, "City"), "Moss, X=Troy");
        w.Adodc1Navigator->next();
        QCOMPARE(w.TabStrip1->tabText(0), "Young, X");
        QCOMPARE(w.Adodc1->RecordCount(), 2);
    }

    // A client without a retainer or closure date keeps none while the rows are browsed and
    // saved.
    void nullDatesStayNull() {
        addInactive(m_path, "Adams", "Al");
        // Only Moss gets dates; Adams's stay NULL.
        addInactive(m_path, "Moss", "Bo",
                    {"Inactive Client Retainer Date", "Inactive Client Case Closed Date"},
                    {"'2020-02-03 00:00:00'", "'2024-06-30 00:00:00'"});
        frmInactiveClients w;
        load(w);
        w.mnuDisplayInactiveClients->trigger();
        // Record mode opens on Moss, the last row, and shows both of its dates.
        QCOMPARE(w.DTPicker1->date(), QDate(2020, 2, 3));
        QCOMPARE(w.DTPicker2->date(), QDate(2024, 6, 30));
        w.Adodc1Navigator->previous();
        // Moving to Adams must clear both pickers, not keep Moss's dates.
        QVERIFY(w.DTPicker1->isNull() && w.DTPicker2->isNull());
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::vbYes);
        // Saving Adams and browsing away and back must not write a date into Adams's row.
        w.mnuSave->trigger();
        w.Adodc1Navigator->next();
        w.Adodc1Navigator->previous();
        QVERIFY(w.DTPicker1->isNull());
        const Database db = Database::open(m_path);
        QCOMPARE(db.scalar("SELECT count(*) FROM [Inactive Clients] WHERE "
                           "[Inactive Client Retainer Date] IS NULL AND "
                           "[Inactive Client Case Closed Date] IS NULL")
                     .toInt(),
                 1);
    }

    // The whole road from the Data entry window: the question, the date, the fifteen fields
    // and the date in the inactive row, the active row gone, the name gone from the lists,
    // the lookup list and the entry window's client box; record mode then shows the client.
    void aClientIsDeactivatedFromTheEntryWindow() {
        // Every field of the active row holds a value, in table order.
        Fixtures::execRaw(
            m_path,
            {"INSERT INTO [Active Clients] VALUES ('Ann', 'Smith', '1 Main St', 'Suite 2', "
             "'Floor 3', 'Albany', 'NY', '122071234', '5185550101', '5185550102', '5185550103', "
             "'5185550104', 'ann@x.org', 'a note', '2019-04-05 00:00:00', '1/3 of award', "
             "'Bo Moss', 'slip and fall', 'forum', 'no 1', 'defendant', 'counsel', '5185550105', "
             "'history', 'call her' || char(13, 10), 're', 'greeting', 'closing')"});
        // A second active client remains after Smith is moved, so the lists do not become empty.
        addActive(m_path, "Moss", "Bo");
        gstrDatabasePath = m_path;
        frmMain* main = TestSupport::showMainWindow();
        OpenDatabaseAndFillLists();
        gstrRecordSource = "Select * From Vellagons ORDER BY [Beginning Time]";
        // Opens the Data entry window; its client combo box starts with both names.
        NewFirstChildWindow(ChildWindow::Kind::Entry);
        auto* entry = static_cast<frmEntryWithFrames*>(childWindow(ChildWindow::Kind::Entry, "1"));
        QCOMPARE(itemsOf(entry->Combo1), (QStringList{"Moss, Bo", "Smith, Ann"}));

        ScriptedDialogs dialogs;
        ScriptedWindows windows;
        bool shownInRecordMode = false;
        // Runs when the Inactive Clients window opens from the entry window. It deactivates Smith
        // with a click, checks both lists and record mode, and closes with Return.
        windows.answer<frmInactiveClients>([&](frmInactiveClients& w) {
            clickActive(w, "Smith, Ann");
            QCOMPARE(itemsOf(w.List1), QStringList{"Moss, Bo"});
            QCOMPARE(itemsOf(w.List2), QStringList{"Smith, Ann"});
            w.mnuDisplayInactiveClients->trigger();
            QCOMPARE(w.TabStrip1->tabText(0), QString("Smith, Ann"));
            QCOMPARE(lineText(w, "First Address"), QString("1 Main St"));
            QCOMPARE(lineText(w, "Claim Type"), QString("slip and fall"));
            // The stored nine-digit zip 122071234 shows as 12207-1234.
            QCOMPARE(qobject_cast<QLineEdit*>(w.boxOf("Inactive Client Zip Code"))->text(),
                     QString("12207-1234"));
            QCOMPARE(w.DTPicker1->date(), QDate(2019, 4, 5));
            // The case-closed date shown is the one typed into the picker during the move.
            QCOMPARE(w.DTPicker2->date(), QDate(2024, 6, 30));
            shownInRecordMode = true;
            w.mnuReturn->trigger();
        });
        // Queued after the window callback, because the question and the picker only come up
        // during the click inside it.
        answerDone(dialogs, windows, QDate(2024, 6, 30));
        entry->mnuInactiveClients->trigger();
        QVERIFY(shownInRecordMode);
        // The Inactive Clients window is shown first, and the date picker opens from within it.
        QCOMPARE(windows.shown().size(), 2);
        QCOMPARE(windows.shown()[0].title, QString("Inactive Clients"));
        QCOMPARE(windows.shown()[1].title, QString("Pick a date for case closure"));
        QCOMPARE(dialogs.messages(),
                 QStringList{"Are you sure you want to move Ann Smith to the list of Inactive "
                             "Clients?"});
        QCOMPARE(dialogs.shown()[0].title, QString("Deactivating client"));
        QCOMPARE(dialogs.shown()[0].style, int(Dialogs::vbYesNo));

        const Database db = Database::open(m_path);
        QCOMPARE(count("Active Clients"), QString("1"));
        QSqlQuery q = db.exec("SELECT * FROM [Inactive Clients]");
        QVERIFY(db.next(q));
        QStringList row;
        // Only 15 of the 28 active fields move, plus the date. The two extra phone numbers and "a
        // note" are skipped, as is everything from "forum" on.
        for (int i = 0; i < 16; ++i)
            row << q.value(i).toString();
        QCOMPARE(row.join('|'), QString("Ann|Smith|1 Main St|Suite 2|Floor 3|Albany|NY|122071234|"
                                        "5185550101|5185550102|ann@x.org|2019-04-05 00:00:00|"
                                        "1/3 of award|Bo Moss|slip and fall|2024-06-30 00:00:00"));
        QVERIFY(!db.next(q));
        // The picked date is kept in the global closure date.
        QCOMPARE(gvarClosureDate.toDate(), QDate(2024, 6, 30));
        // The name leaves the main lookup list and the entry window's combo box as well.
        QCOMPARE(mainLists().List1[MainLists::Clients].items(), QStringList{"Moss, Bo"});
        QCOMPARE(itemsOf(entry->Combo1), QStringList{"Moss, Bo"});
        TestSupport::closeMainWindow(main);
    }

    // No to the question or Return on the date leaves the tables, the lists and the closure
    // date of an earlier deactivation as they were.
    void noOrReturnChangesNothing() {
        addActive(m_path, "Smith", "Ann");
        // An earlier closure date is set so the test can check that a cancelled move leaves it
        // alone.
        gvarClosureDate = QDateTime(QDate(2023, 1, 2), QTime(0, 0));
        // A snapshot of the whole file; it must be unchanged after both cancelled moves.
        const QString before = Fixtures::contents(m_path);
        frmInactiveClients w;
        load(w);
        ScriptedDialogs dialogs;
        ScriptedWindows windows;
        dialogs.answer(Dialogs::vbNo);
        // Answering No opens no date picker, but the clicked item's names are still stored in the
        // globals.
        clickActive(w, "Smith, Ann");
        QCOMPARE(windows.shown().size(), 0);
        QCOMPARE(gstrLastName, QString("Smith"));
        QCOMPARE(gstrFirstName, QString("Ann"));

        dialogs.answer(Dialogs::vbYes);
        // The picker gets a date, but Return discards it: the file, both lists and the closure
        // date stay as they were.
        windows.answer<frmDatePicker>([](frmDatePicker& picker) {
            picker.DTPicker1->setDate(QDate(2024, 6, 30));
            picker.mnuReturn->trigger();
        });
        clickActive(w, "Smith, Ann");
        QCOMPARE(windows.shown().size(), 1);
        QCOMPARE(Fixtures::contents(m_path), before);
        QCOMPARE(itemsOf(w.List1), QStringList{"Smith, Ann"});
        QVERIFY(itemsOf(w.List2).isEmpty());
        QCOMPARE(gvarClosureDate.toDate(), QDate(2023, 1, 2));
    }

    // The arrow keys only choose a name; Enter on the chosen one asks; a click on an empty list
    // does nothing.
    void onlyAClickOrEnterDeactivates() {
        addActive(m_path, "Adams", "Al");
        addActive(m_path, "Moss", "Bo");
        frmInactiveClients w;
        load(w);
        ScriptedDialogs dialogs;
        w.List1->setFocus();
        // Down, Down, Up ends on Adams without any question being asked.
        QTest::keyClick(w.List1, Qt::Key_Down);
        QTest::keyClick(w.List1, Qt::Key_Down);
        QTest::keyClick(w.List1, Qt::Key_Up);
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(w.List1->currentItem()->text(), QString("Adams, Al"));
        dialogs.answer(Dialogs::vbNo);
        // Enter asks about the current item, and the question is answered No.
        QTest::keyClick(w.List1, Qt::Key_Return);
        QCOMPARE(dialogs.messages(), QStringList{"Are you sure you want to move Al Adams to the "
                                                 "list of Inactive Clients?"});

        Fixtures::execRaw(m_path, {"DELETE FROM [Active Clients]"});
        frmInactiveClients empty;
        load(empty);
        dialogs.clear();
        // A click on the empty list and a direct call to the click handler with no item must both
        // stay silent.
        QTest::mouseClick(empty.List1->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        empty.List1_Click();
        QVERIFY(dialogs.shown().isEmpty());
    }

    // Names are the item's own, not split from its text: a last name with ", ", a first name
    // ending in blanks, 100-character names, and an inactive namesake differing in case.
    void namesAreTheItemsOwn() {
        // "Smith, Jr., Ann" split at ", " would give the wrong names, "Bo  " would lose its blanks
        // if trimmed, and Brown has an inactive namesake "brown".
        const QString longLast(100, 'L');
        const QString longFirst(100, 'f');
        addActive(m_path, "Smith, Jr.", "Ann");
        addActive(m_path, "Moss", "Bo  ");
        addActive(m_path, longLast, longFirst);
        addActive(m_path, "Brown", "Abe");
        addInactive(m_path, "brown", "abe");
        frmInactiveClients w;
        load(w);
        ScriptedDialogs dialogs;
        ScriptedWindows windows;
        for (const QString& name : {QString("Smith, Jr., Ann"), QString("Moss, Bo  "),
                                    longLast + ", " + longFirst, QString("Brown, Abe")}) {
            // One answer is queued for each click, because each move asks its own question and
            // opens its own picker.
            answerDone(dialogs, windows, QDate(2024, 7, 1));
            clickActive(w, name);
        }
        QCOMPARE(dialogs.messages()[0],
                 QString("Are you sure you want to move Ann Smith, Jr. to the list of Inactive "
                         "Clients?"));
        QCOMPARE(dialogs.messages().size(), 4); // the four questions, no failure
        QVERIFY(itemsOf(w.List1).isEmpty());
        QCOMPARE(count("Active Clients"), QString("0"));
        const Database db = Database::open(m_path);
        // COLLATE BINARY makes case and trailing blanks count, so each exact pair must occur once.
        for (const auto& [last, first] : {std::pair{QString("Smith, Jr."), QString("Ann")},
                                          {QString("Moss"), QString("Bo  ")},
                                          {longLast, longFirst},
                                          {QString("Brown"), QString("Abe")},
                                          {QString("brown"), QString("abe")}})
            QCOMPARE(db.scalar("SELECT count(*) FROM [Inactive Clients] WHERE "
                               "[Inactive Client Last Name] = ? COLLATE BINARY AND "
                               "[Inactive Client First Name] = ? COLLATE BINARY",
                               {last, first})
                         .toInt(),
                     1);
        const QStringList inactive = itemsOf(w.List2);
        QCOMPARE(inactive.size(), 5);
        // Equal when case is ignored, the moved "Brown, Abe" lands directly after the existing
        // "brown, abe".
        QCOMPARE(inactive.indexOf("Brown, Abe") - inactive.indexOf("brown, abe"), 1);
    }

    // A client that another window deleted meanwhile, and a move that fails halfway (the
    // delete refused after the insert): a message, both tables and every list as they were.
    void aMoveThatCannotBeMadeChangesNothing() {
        addActive(m_path, "Moss", "Bo");
        addActive(m_path, "Smith", "Ann");
        frmInactiveClients w;
        load(w);
        // Seeds the main client list with the window's names so that a failed move can be shown to
        // leave it untouched.
        refillLookupList(MainLists::Clients, itemsOf(w.List1));
        // Moss is deleted behind the window's back, so its list still offers Moss.
        Fixtures::execRaw(m_path, {"DELETE FROM [Active Clients] WHERE [Client Last Name] = "
                                   "'Moss'"});
        ScriptedDialogs dialogs;
        ScriptedWindows windows;
        answerDone(dialogs, windows, QDate(2024, 7, 1));
        clickActive(w, "Moss, Bo");
        // Two messages: the question, then the one reporting the missing client; no picker answer
        // is needed beyond the one queued.
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY2(dialogs.lastMessage().startsWith("Bo Moss is no longer among the active clients"),
                 qPrintable(dialogs.lastMessage()));
        QCOMPARE(itemsOf(w.List1), (QStringList{"Moss, Bo", "Smith, Ann"}));
        QCOMPARE(count("Inactive Clients"), QString("0"));

        // The trigger aborts any delete from the active table. The insert into the inactive table
        // comes first, so the file comparing equal shows that the insert was undone.
        Fixtures::execRaw(m_path, {"CREATE TRIGGER keep BEFORE DELETE ON [Active Clients] "
                                   "BEGIN SELECT RAISE(ABORT, 'deletion refused'); END"});
        const QString before = Fixtures::contents(m_path);
        dialogs.clear();
        answerDone(dialogs, windows, QDate(2024, 7, 1));
        clickActive(w, "Smith, Ann");
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY2(dialogs.lastMessage().startsWith("Ann Smith could not be moved"),
                 qPrintable(dialogs.lastMessage()));
        QVERIFY2(dialogs.lastMessage().contains("deletion refused"),
                 qPrintable(dialogs.lastMessage()));
        QCOMPARE(Fixtures::contents(m_path), before);
        QCOMPARE(itemsOf(w.List1), (QStringList{"Moss, Bo", "Smith, Ann"}));
        QVERIFY(itemsOf(w.List2).isEmpty());
        // The main lookup list keeps both names as well.
        QCOMPARE(mainLists().List1[MainLists::Clients].items(),
                 (QStringList{"Moss, Bo", "Smith, Ann"}));
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestInactiveClients)
#include "test_inactive_clients.moc"
