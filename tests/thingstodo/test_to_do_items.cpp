#include "Fixtures.h"
#include "TestSupport.h"
#include "ToDoFixture.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "thingstodo/logic/ToDoItems.h"
#include "thingstodo/logic/ToDoList.h"

#include <QSqlQuery>

// The to-do list without its window: what is read from the file, the order of the rows, and
// what Done and the dialogs write.
namespace {

using ToDoFixture::projectItem;

ToDoItem clientItem(const QString& last, const QString& first, const QString& text,
                    const QString& priority = "3") {
    return ToDoFixture::clientItem(last, first, text, priority, QDate(2025, 1, 2),
                                   QDate(2025, 1, 9));
}

// An item begun that many days into 2025: the dialogs keep a start date, which tells items of
// one client apart.
ToDoItem dated(ToDoItem item, int day) {
    item.startDate = QDate(2025, 1, 1).addDays(day);
    return item;
}

QStringList texts(const QList<ToDoItem>& items, int column) {
    QStringList out;
    for (const ToDoItem& item : items)
        out << ToDoList::text(item, column);
    return out;
}

} // namespace

class TestToDoItems : public QObject {
    Q_OBJECT

    QString m_path;

    Database db() const { return Database::open(m_path); }
    void raw(const QString& sql) { Fixtures::execRaw(m_path, {sql}); }
    void addClient(const QString& last, const QString& first, const QString& text = "typed") {
        raw(QStringLiteral("INSERT INTO [Active Clients] ([Client Last Name], [Client First Name], "
                           "[Active Client Things To Do]) VALUES ('%1', '%2', '%3')")
                .arg(last, first, text));
    }
    // Every row as the engine holds it, in table order, with or without its row id: each value
    // quoted, the types of the level and the deadline, and the bytes of the text (quote() ends
    // a text at a NUL).
    QStringList rowsAsStored(bool withRowIds = true) const {
        QStringList rows;
        db().readRows(
            "SELECT CASE WHEN ? THEN rowid || ': ' ELSE '' END || quote([ThingToDo]) || ', ' || "
            "quote([TTD Client Last Name]) || ', ' || quote([TTD Client First Name]) || ', ' || "
            "quote([TTD Project]) || ', ' || quote([TTD Priority]) || ', ' || "
            "typeof([TTD Priority]) || ', ' || quote([Thing To Do Start Date]) || ', ' || "
            "quote([Thing To Do Deadline]) || ', ' || typeof([Thing To Do Deadline]) || ', ' || "
            "length(CAST([ThingToDo] AS BLOB)) FROM [Things To Do] ORDER BY rowid",
            {withRowIds}, [&](QVariantList& row) {
                rows << row.value(0).toString();
                return true;
            });
        return rows;
    }
    QVariant clientText(const QString& last, const QString& first) const {
        return db().scalar("SELECT [Active Client Things To Do] FROM [Active Clients] WHERE "
                           "[Client Last Name] = ? COLLATE BINARY AND [Client First Name] = ?",
                           {last, first});
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        m_path = Fixtures::newDatabase(TestSupport::newFolder() + "/todo.mdb");
    }

    void storedRowsReadInTableOrderWithTheirKinds() {
        raw("INSERT INTO [Things To Do] ([ThingToDo], [TTD Client Last Name], "
            "[TTD Client First Name], [TTD Project], [TTD Priority], [Thing To Do Start Date], "
            "[Thing To Do Deadline]) VALUES "
            "('call', 'Smith', 'Mary', NULL, '2', '2005-09-30 00:00:00', '2005-10-01 00:00:00'), "
            "('both', 'Smith', 'John', 'Lease', '5', NULL, NULL), "
            "('one name', 'Smith', NULL, NULL, '9', 'garbage', 'not a date'), "
            "('comma', NULL, NULL, 'Smith, Jones', NULL, NULL, '2005-10-01 00:00:00')");
        const QList<ToDoItem> items = ToDoItems::load(db());
        QCOMPARE(items.size(), 4);
        QCOMPARE(texts(items, ToDoList::Name),
                 QStringList({"Smith, Mary", "Lease", "", "Smith, Jones"}));
        QVERIFY(items[0].isClient());
        // A row with names and a project is its project; one name alone is no client.
        QVERIFY(!items[1].isClient() && items[1].lastName.isEmpty());
        QVERIFY(!items[2].isClient());
        // A project that holds ", " stays a project.
        QVERIFY(!items[3].isClient());
        QCOMPARE(items[3].project, "Smith, Jones");
        // A level outside 1 to 5 (or none) reads as 3; what is no date, and Null, show empty.
        QCOMPARE(texts(items, ToDoList::Priority), QStringList({"2", "5", "3", "3"}));
        QCOMPARE(texts(items, ToDoList::StartDate), QStringList({"9/30/2005", "", "", ""}));
        QCOMPARE(texts(items, ToDoList::Deadline), QStringList({"10/1/2005", "", "", "10/1/2005"}));
        QVERIFY(items[0].rowId < items[1].rowId && items[1].rowId < items[2].rowId);
    }

    void savingWritesTheListInOrderAndEveryClientsText() {
        addClient("Smith", "Mary");
        addClient("Smith", "John");
        addClient("smith", "ann");
        addClient("Doe", "Jane");
        raw("INSERT INTO [Things To Do] ([ThingToDo], [TTD Project]) VALUES ('old', 'Gone')");
        const QList<ToDoItem> read = ToDoItems::load(db()); // then deleted from the list
        ToDoItem noDates = clientItem("Smith", "Mary", "B", "1");
        noDates.startDate = QDate();
        noDates.deadline = QDate();
        const QList<ToDoItem> list = {
            clientItem("Smith", "Mary", "A", "2"),
            projectItem("Smith, John", "not John's"), // a project never adds to a client
            noDates,
            clientItem("Smith", "Ann", "other case"), // names match exactly
            clientItem("Left", "Since", "deactivated client"),
        };
        QCOMPARE(ToDoItems::save(db(), list, read).kept, 0);

        QCOMPARE(clientText("Smith", "Mary"), QVariant("A\r\nB\r\n"));
        QCOMPARE(clientText("Smith", "John"), QVariant(""));
        QCOMPARE(clientText("smith", "ann"), QVariant(""));
        QCOMPARE(clientText("Doe", "Jane"), QVariant(""));

        const QList<ToDoItem> stored = ToDoItems::load(db());
        QCOMPARE(texts(stored, ToDoList::Text),
                 QStringList({"A", "not John's", "B", "other case", "deactivated client"}));
        QVERIFY(!stored[1].isClient());
        // A Null date stays Null.
        QCOMPARE(db().scalar("SELECT count(*) FROM [Things To Do] WHERE [Thing To Do Deadline] IS "
                             "NULL AND [ThingToDo] = 'B'"),
                 QVariant(1));
        QCOMPARE(db().scalar("SELECT [Thing To Do Deadline] FROM [Things To Do] WHERE "
                             "[ThingToDo] = 'A'"),
                 QVariant("2025-01-09 00:00:00"));

        // Re-ranked, the client's lines come the other way round; an empty list empties all.
        ToDoList ranked(stored);
        ranked.exchange(0, 2);
        const QList<ToDoItem> saved = ToDoItems::save(db(), ranked.items(), {}).items;
        QCOMPARE(clientText("Smith", "Mary"), QVariant("B\r\nA\r\n"));
        ToDoItems::save(db(), {}, saved);
        QCOMPARE(db().scalar("SELECT count(*) FROM [Things To Do]"), QVariant(0));
        QCOMPARE(clientText("Smith", "Mary"), QVariant(""));
    }

    void aSaveThatFailsChangesNothing() {
        addClient("Smith", "Mary", "before");
        raw("INSERT INTO [Things To Do] ([ThingToDo], [TTD Client Last Name], "
            "[TTD Client First Name], [TTD Priority]) VALUES ('kept', 'Smith', 'Mary', '1')");
        const QString before = Fixtures::toDoContents(m_path);

        QList<ToDoItem> list;
        for (int i = 0; i < 50; ++i)
            list << clientItem("Smith", "Mary", QString::number(i));
        list << clientItem("Smith", "Mary", QString(100, 'x'));
        QList<ToDoItem> tooLong = list;
        tooLong << clientItem("Smith", "Mary", QString(101, 'y'));
        try {
            ToDoItems::save(db(), tooLong, {});
            QFAIL("a text of 101 characters was saved");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains("Row 52") && e.description().contains("101"),
                     qPrintable(e.description()));
        }
        QCOMPARE(Fixtures::toDoContents(m_path), before);

        // The engine refusing a row after many were written undoes them all.
        raw("CREATE TRIGGER refuse BEFORE INSERT ON [Things To Do] WHEN NEW.ThingToDo = 'boom' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the file'); END");
        QList<ToDoItem> refused = list;
        refused << clientItem("Smith", "Mary", "boom");
        QVERIFY_THROWS_EXCEPTION(AppError, ToDoItems::save(db(), refused, {}));
        QCOMPARE(Fixtures::toDoContents(m_path), before);

        // Exactly 100 characters is a text like any other.
        ToDoItems::save(db(), list, ToDoItems::load(db()));
        QCOMPARE(db().scalar("SELECT count(*) FROM [Things To Do]"), QVariant(51));
    }

    void aChangeRewritesItsOwnRowOnly() {
        // Two clients of one last name, each with an item of the same level and text.
        const qint64 john = ToDoItems::add(db(), clientItem("Smith", "John", "file", "2")).rowId;
        const qint64 mary = ToDoItems::add(db(), clientItem("Smith", "Mary", "file", "2")).rowId;
        QList<ToDoItem> items = ToDoItems::load(db());
        QCOMPARE(items[1].rowId, mary);

        // Re-ranked in the list, Mary's item carries John's level and is still found.
        ToDoList list(items);
        list.exchange(0, 1);
        ToDoItem changed = list.at(0);
        QCOMPARE(changed.firstName, "Mary");
        changed.thingToDo = "file the brief";
        changed.priority = "4";
        changed.deadline = QDate(2026, 3, 1);
        const ToDoItems::Changed written = ToDoItems::change(db(), changed);
        QCOMPARE(written.item.rowId, mary);
        QVERIFY(!written.storedAnew);

        items = ToDoItems::load(db());
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].rowId, john);
        QCOMPARE(items[0].thingToDo, "file");
        QCOMPARE(items[0].priority, "2");
        QCOMPARE(items[1].thingToDo, "file the brief");
        QCOMPARE(items[1].priority, "4");
        QCOMPARE(items[1].deadline, QDate(2026, 3, 1));
        QCOMPARE(items[1].startDate, QDate(2025, 1, 2));

        // A row that went meanwhile is stored anew rather than lost.
        raw("DELETE FROM [Things To Do]");
        const ToDoItems::Changed again = ToDoItems::change(db(), changed);
        QVERIFY(again.storedAnew);
        QCOMPARE(ToDoItems::load(db()).value(0).rowId, again.item.rowId);
        QCOMPARE(ToDoItems::load(db()).value(0).thingToDo, "file the brief");

        // A text with a NUL character, which writes drop, is found as it was read: changed in
        // its row, and known to Done.
        raw("INSERT INTO [Things To Do] ([ThingToDo], [TTD Project]) VALUES ('a' || char(0) || "
            "'b', 'Nul')");
        ToDoItem nul = ToDoItems::load(db()).last();
        nul.priority = "5";
        const ToDoItems::Changed nulChanged = ToDoItems::change(db(), nul);
        QVERIFY(!nulChanged.storedAnew);
        QCOMPARE(nulChanged.item.rowId, nul.rowId);
        QCOMPARE(ToDoItems::save(db(), ToDoItems::load(db()), {}).kept, 0);
        raw("DELETE FROM [Things To Do] WHERE [TTD Project] = 'Nul'");

        // Too long is refused before anything is written.
        changed.thingToDo = QString(101, 'z');
        QVERIFY_THROWS_EXCEPTION(AppError, ToDoItems::change(db(), changed));
        QVERIFY_THROWS_EXCEPTION(AppError, ToDoItems::add(db(), changed));
        QCOMPARE(ToDoItems::load(db()).size(), 1);
    }

    // Two windows on one file: what the other did to items this one left alone stands, a row
    // it added is kept after the list, and what this one deleted goes, whatever the row ids
    // (the other's Done numbers every row afresh).
    void doneKeepsWhatOthersDidToItemsLeftAlone() {
        addClient("Smith", "Mary");
        const QStringList names{"one", "two", "three"};
        for (int i = 0; i < names.size(); ++i)
            ToDoItems::add(db(), dated(clientItem("Smith", "Mary", names[i]), i + 1));
        ToDoList mine(ToDoItems::load(db()));
        mine.remove(2);
        mine.add(ToDoItems::add(db(), dated(projectItem("Lease", "mine"), 10)));

        // The other deletes "one", changes "two" in its dialog, adds "four", and saves.
        ToDoList theirs(ToDoItems::load(db()));
        theirs.remove(0);
        ToDoItem changed = theirs.at(0);
        changed.thingToDo = "two, changed";
        theirs.replace(0, ToDoItems::change(db(), changed).item);
        theirs.add(ToDoItems::add(db(), dated(projectItem("Lease", "four"), 11)));
        QCOMPARE(texts(theirs.items(), ToDoList::Text),
                 QStringList({"three", "mine", "two, changed", "four"}));
        QCOMPARE(ToDoItems::save(db(), theirs.items(), theirs.removed()).kept, 0);

        const ToDoItems::Saved saved = ToDoItems::save(db(), mine.items(), mine.removed());
        QCOMPARE(texts(saved.items, ToDoList::Text), QStringList({"two, changed", "mine", "four"}));
        QCOMPARE(saved.kept, 1);
        QVERIFY(saved.conflicts.isEmpty());
        QCOMPARE(texts(ToDoItems::load(db()), ToDoList::Text), texts(saved.items, ToDoList::Text));
        QCOMPARE(clientText("Smith", "Mary"), QVariant("two, changed\r\n"));
        // The list as saved is what the window holds next: saved again, nothing more is kept.
        const ToDoItems::Saved again = ToDoItems::save(db(), saved.items, {});
        QCOMPARE(again.kept, 0);
        QCOMPARE(texts(again.items, ToDoList::Text), texts(saved.items, ToDoList::Text));
    }

    // Items both windows touched: re-ranking changes the priorities of both items moved. This
    // window's version is stored, the other's change is kept beside it, a deletion on one side
    // gives way to a change on the other, and the same change on both sides is stored once.
    void doneWithItemsTouchedOnBothSidesKeepsEveryChange() {
        addClient("Smith", "Mary");
        const QStringList names{"a", "b", "c", "d", "e", "f"};
        for (int i = 0; i < names.size(); ++i)
            ToDoItems::add(
                db(),
                dated(clientItem("Smith", "Mary", names[i], QString::number(i % 5 + 1)), i + 1));
        ToDoList mine(ToDoItems::load(db()));
        ToDoList theirs(ToDoItems::load(db()));
        mine.exchange(0, 1); // b takes a's level and a b's
        mine.exchange(4, 5);
        mine.remove(2); // c
        QCOMPARE(texts(mine.items(), ToDoList::Text), QStringList({"b", "a", "d", "f", "e"}));

        ToDoItem a = theirs.at(0);
        a.thingToDo = "a, changed";
        theirs.replace(0, ToDoItems::change(db(), a).item);
        theirs.remove(0); // b
        ToDoItem c = theirs.at(0);
        c.deadline = QDate(2026, 5, 1);
        theirs.replace(0, ToDoItems::change(db(), c).item);
        theirs.exchange(1, 2); // e and f, as this window did
        ToDoItems::save(db(), theirs.items(), theirs.removed());

        const ToDoItems::Saved saved = ToDoItems::save(db(), mine.items(), mine.removed());
        QCOMPARE(texts(saved.items, ToDoList::Text),
                 QStringList({"b", "a", "a, changed", "d", "f", "e", "c"}));
        QCOMPARE(texts(saved.items, ToDoList::Priority),
                 QStringList({"1", "2", "1", "4", "5", "1", "3"}));
        QCOMPARE(saved.items.last().deadline, QDate(2026, 5, 1));
        QCOMPARE(saved.kept, 0);
        QCOMPARE(saved.conflicts.size(), 3);
        QCOMPARE(saved.conflicts[0].kind, ToDoItems::Conflict::DeletedElsewhere);
        QCOMPARE(saved.conflicts[0].item.thingToDo, "b");
        QCOMPARE(saved.conflicts[1].kind, ToDoItems::Conflict::BothChanged);
        QCOMPARE(saved.conflicts[1].item.thingToDo, "a");
        QCOMPARE(saved.conflicts[2].kind, ToDoItems::Conflict::ChangedElsewhere);
        QCOMPARE(saved.conflicts[2].item.thingToDo, "c");
        QCOMPARE(texts(ToDoItems::load(db()), ToDoList::Text), texts(saved.items, ToDoList::Text));
        QCOMPARE(clientText("Smith", "Mary"),
                 QVariant("b\r\na\r\na, changed\r\nd\r\nf\r\ne\r\nc\r\n"));
    }

    // A compaction elsewhere numbers the rows of a table without a key afresh: after a row was
    // deleted, the row ids the window read lead to other rows or nowhere. Its items are found
    // by their values, for a change and for Done alike.
    void afterACompactionElsewhereItemsAreFoundByTheirValues() {
        addClient("Smith", "Mary");
        const QStringList names{"one", "two", "three", "four", "five"};
        for (int i = 0; i < names.size(); ++i)
            ToDoItems::add(db(), clientItem("Smith", "Mary", names[i], QString::number(i + 1)));
        raw("DELETE FROM [Things To Do] WHERE [ThingToDo] = 'two'");
        ToDoList list(ToDoItems::load(db()));
        raw("VACUUM");
        QCOMPARE(db().scalar("SELECT rowid FROM [Things To Do] WHERE [ThingToDo] = 'five'"),
                 QVariant(4)); // the window read it as row 5

        ToDoItem four = list.at(2);
        QCOMPARE(four.rowId, 4);
        four.thingToDo = "four, changed";
        const ToDoItems::Changed changed = ToDoItems::change(db(), four);
        QVERIFY(!changed.storedAnew);
        QCOMPARE(changed.item.rowId, 3);
        list.replace(2, changed.item);
        QCOMPARE(texts(ToDoItems::load(db()), ToDoList::Text),
                 QStringList({"one", "three", "four, changed", "five"}));

        // Done after another compaction: an item left alone, two re-ranked, one deleted.
        // Every row id the window holds leads elsewhere or nowhere by then.
        raw("INSERT INTO [Things To Do] SELECT * FROM [Things To Do] WHERE [ThingToDo] = 'one'");
        raw("DELETE FROM [Things To Do] WHERE rowid = 1");
        raw("VACUUM");
        list.exchange(1, 2);
        list.remove(0);
        const ToDoItems::Saved saved = ToDoItems::save(db(), list.items(), list.removed());
        QCOMPARE(texts(saved.items, ToDoList::Text),
                 QStringList({"five", "three", "four, changed"}));
        QCOMPARE(texts(saved.items, ToDoList::Priority), QStringList({"3", "5", "4"}));
        QVERIFY(saved.kept == 0 && saved.conflicts.isEmpty());
        QCOMPARE(texts(ToDoItems::load(db()), ToDoList::Text), texts(saved.items, ToDoList::Text));

        // Where several rows hold the values read, none is taken for the item's: it is stored
        // anew.
        raw("INSERT INTO [Things To Do] ([ThingToDo], [TTD Project]) VALUES ('same', 'Lease'), "
            "('same', 'Lease')");
        raw("DELETE FROM [Things To Do] WHERE [ThingToDo] = 'five'");
        const ToDoItem same = ToDoItems::load(db()).last();
        raw("VACUUM");
        ToDoItem sameChanged = same;
        sameChanged.priority = "1";
        QVERIFY(ToDoItems::change(db(), sameChanged).storedAnew);
        QCOMPARE(db().scalar("SELECT count(*) FROM [Things To Do] WHERE [ThingToDo] = 'same'"),
                 QVariant(3));
    }

    // Rows that another program stored with what the list shows otherwise (a level outside 1
    // to 5 or none, a deadline that is no date, names and a project, a NUL in a text) stay as
    // stored, value and type, when Done leaves them alone: saved unchanged, with another item
    // changed or deleted, and moved by a sort (then under new row ids).
    void doneLeavesItemsItDidNotTouchAsStored() {
        addClient("Smith", "Mary");
        raw("INSERT INTO [Things To Do] ([ThingToDo], [TTD Client Last Name], "
            "[TTD Client First Name], [TTD Project], [TTD Priority], [Thing To Do Start Date], "
            "[Thing To Do Deadline]) VALUES "
            "('nine', 'Smith', 'Mary', NULL, '9', '2025-01-02 00:00:00', 'next week'), "
            "('none', NULL, NULL, 'Lease', NULL, NULL, '2025-02-30 00:00:00'), "
            "('both', 'Smith', 'Mary', 'Lease', ' 2', '2025-01-03', x'00ff'), "
            "('a' || char(0) || 'b', NULL, NULL, 'Nul', '4', NULL, NULL), "
            "('plain', 'Smith', 'Mary', NULL, '5', '2025-01-04 00:00:00', "
            "'2025-03-01 00:00:00')");
        const QStringList stored = rowsAsStored();
        const QStringList bare = rowsAsStored(false);
        const QList<ToDoItem> read = ToDoItems::load(db());
        QCOMPARE(texts(read, ToDoList::Priority), QStringList({"3", "3", "3", "4", "5"}));

        ToDoItems::save(db(), read, {});
        QCOMPARE(rowsAsStored(), stored);
        QCOMPARE(clientText("Smith", "Mary"), QVariant("nine\r\nplain\r\n"));

        // Another item changed in its dialog, then Done: only that row changes.
        ToDoList list(ToDoItems::load(db()));
        ToDoItem plain = list.at(4);
        plain.thingToDo = "plain, changed";
        list.replace(4, ToDoItems::change(db(), plain).item);
        ToDoItems::save(db(), list.items(), list.removed());
        QStringList expected = stored;
        expected[4].replace("'plain'", "'plain, changed'").replace(", 5", ", 14");
        QCOMPARE(rowsAsStored(), expected);

        // Deleted in the list: that row goes, and the others stay where they are.
        list = ToDoList(ToDoItems::load(db()));
        list.remove(4);
        ToDoItems::save(db(), list.items(), list.removed());
        QCOMPARE(rowsAsStored(), expected.mid(0, 4));
        QCOMPARE(clientText("Smith", "Mary"), QVariant("nine\r\n"));

        // Sorted, every row moves as it is stored; re-ranked, the two items exchanged are
        // written as the list shows them, the others still as stored.
        list = ToDoList(ToDoItems::load(db()));
        list.columnClick(ToDoList::Text);
        const QList<ToDoItem> sorted = ToDoItems::save(db(), list.items(), {}).items;
        QCOMPARE(texts(sorted, ToDoList::Text).mid(1), QStringList({"both", "nine", "none"}));
        QCOMPARE(rowsAsStored(false), QStringList({bare[3], bare[2], bare[0], bare[1]}));
        list = ToDoList(sorted);
        list.exchange(0, 3);
        ToDoItems::save(db(), list.items(), {});
        QCOMPARE(
            rowsAsStored(false),
            QStringList({"'none', NULL, NULL, 'Lease', '4', text, NULL, NULL, null, 4", bare[2],
                         bare[0], "'ab', NULL, NULL, 'Nul', '3', text, NULL, NULL, null, 2"}));
    }

    // Where another program stored a row at the largest row id, the engine gives new rows free
    // ids anywhere below it: Done still keeps every item, none deleted with the rows it read.
    void doneKeepsEveryItemWhereTheLargestRowIdIsTaken() {
        raw("INSERT INTO [Things To Do] (rowid, [ThingToDo], [TTD Project], [TTD Priority]) "
            "VALUES (1, 'a', 'Lease', '1'), (2, 'b', 'Lease', '2'), "
            "(9223372036854775807, 'z', 'Lease', '3')");
        ToDoList list(ToDoItems::load(db()));
        list.exchange(0, 2);
        ToDoItems::save(db(), list.items(), {});
        QStringList left = texts(ToDoItems::load(db()), ToDoList::Text);
        left.sort();
        QCOMPARE(left, QStringList({"a", "b", "z"}));
    }

    // A file whose table another program made without column types or limits keeps numbers as
    // numbers: a level stored as the integer 9 and a deadline as a real stay so through a sort,
    // and a text longer than the list writes does not stop Done while it is left alone.
    void doneKeepsTheTypesOfRowsItMoves() {
        raw("DROP TABLE [Things To Do]");
        raw("CREATE TABLE [Things To Do] ([ThingToDo], [TTD Client First Name], "
            "[TTD Client Last Name], [TTD Project], [TTD Priority], [Thing To Do Start Date], "
            "[Thing To Do Deadline])");
        raw("INSERT INTO [Things To Do] VALUES ('b', NULL, NULL, 'Lease', 9, NULL, 45000.5), "
            "('a', NULL, NULL, 'Lease', 2.0, NULL, 45000), "
            "(printf('%.150c', 'c'), NULL, NULL, 'Lease', '1', NULL, NULL)");
        const QStringList stored = rowsAsStored(false);
        QCOMPARE(stored[0], "'b', NULL, NULL, 'Lease', 9, integer, NULL, 45000.5, real, 1");
        ToDoList list(ToDoItems::load(db()));
        list.columnClick(ToDoList::Text);
        ToDoItems::save(db(), list.items(), {});
        QCOMPARE(rowsAsStored(false), QStringList({stored[1], stored[0], stored[2]}));
    }

    void sortingByColumnsWithTheirFirstClickOrders() {
        ToDoItem a = clientItem("beta", "B", "second", "2");
        a.startDate = QDate(2005, 9, 30);
        ToDoItem b = projectItem("Alpha", "First", "5");
        b.startDate = QDate(2005, 10, 1);
        ToDoItem c = clientItem("Gamma", "G", "third", "1");
        ToDoList list({a, b, c});
        QVERIFY(!list.isSorted());

        // Priority is the sort column already: its first click sorts descending.
        list.columnClick(ToDoList::Priority);
        QCOMPARE(texts(list.items(), ToDoList::Priority), QStringList({"5", "2", "1"}));
        // Another column starts ascending, without regard to case.
        list.columnClick(ToDoList::Name);
        QCOMPARE(texts(list.items(), ToDoList::Name),
                 QStringList({"Alpha", "beta, B", "Gamma, G"}));
        list.columnClick(ToDoList::Name);
        QCOMPARE(texts(list.items(), ToDoList::Name),
                 QStringList({"Gamma, G", "beta, B", "Alpha"}));
        // Dates sort as dates, no date first: 10/1/2005 comes after 9/30/2005.
        list.columnClick(ToDoList::StartDate);
        QCOMPARE(texts(list.items(), ToDoList::StartDate),
                 QStringList({"9/30/2005", "10/1/2005", "1/2/2025"}));
        QVERIFY(list.ascending());

        // A new row goes to its place in a sorted list, last in an unsorted one.
        ToDoItem d = projectItem("Delta", "new");
        d.startDate = QDate(2005, 10, 15);
        QCOMPARE(list.add(d), 2);
        ToDoList unsorted({a, b});
        QCOMPARE(unsorted.add(c), 2);
    }

    void reRankingExchangesItemsButNotPriorities() {
        ToDoList list({projectItem("One", "first", "1"), projectItem("Two", "second", "2"),
                       projectItem("Three", "third", "3")});
        list.exchange(2, 0);
        QCOMPARE(texts(list.items(), ToDoList::Priority), QStringList({"1", "2", "3"}));
        QCOMPARE(texts(list.items(), ToDoList::Name), QStringList({"Three", "Two", "One"}));
        // The same row, or a row that is not there, changes nothing.
        list.exchange(1, 1);
        list.exchange(1, 3);
        list.exchange(-1, 0);
        QCOMPARE(texts(list.items(), ToDoList::Name), QStringList({"Three", "Two", "One"}));
        list.remove(1);
        QCOMPARE(texts(list.items(), ToDoList::Name), QStringList({"Three", "One"}));
    }

    // A changed item leaves its row: it comes last in an unsorted list, in its place in a
    // sorted one.
    void aChangedItemIsAddedAgain() {
        ToDoList list({projectItem("One", "first", "1"), projectItem("Two", "second", "2"),
                       projectItem("Three", "third", "3")});
        ToDoItem changed = list.at(0);
        changed.thingToDo = "first, changed";
        QCOMPARE(list.replace(0, changed), 2);
        QCOMPARE(texts(list.items(), ToDoList::Text),
                 QStringList({"second", "third", "first, changed"}));
        list.columnClick(ToDoList::Text);
        changed = list.at(2);
        changed.thingToDo = "another third";
        QCOMPARE(list.replace(2, changed), 0);
        QCOMPARE(texts(list.items(), ToDoList::Text),
                 QStringList({"another third", "first, changed", "second"}));
        QCOMPARE(list.replace(3, changed), -1);
        QCOMPARE(list.count(), 3);
    }

    void theDeadlinePresetAndTheDates() {
        const QDate today(2026, 12, 9);
        QCOMPARE(ToDoItems::presetDeadline(today, ""), QDate(2026, 12, 16));
        QCOMPARE(ToDoItems::presetDeadline(today, "0"), today);
        QCOMPARE(ToDoItems::presetDeadline(today, "14"), QDate(2026, 12, 23));
        QCOMPARE(ToDoItems::presetDeadline(today, "-2"), QDate(2026, 12, 7));
        for (const char* odd : {"two weeks", "2.5", "99999", " "})
            QCOMPARE(ToDoItems::presetDeadline(today, odd), QDate(2026, 12, 16));
        QCOMPARE(ToDoItems::dateText(QDate(2005, 1, 5)), "1/5/2005");
        QCOMPARE(ToDoItems::dateText(QDate()), "");
    }
};

VELLAGON_TEST_MAIN(TestToDoItems)
#include "test_to_do_items.moc"
