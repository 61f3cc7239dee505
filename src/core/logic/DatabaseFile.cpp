/*
 * Decides whether the file named by gstrDatabasePath is one of the program's databases, by testing
 * that it holds each of eleven named tables, and opens, creates or replaces it to match.
 * checkDatabaseFile creates a missing file and returns nothing for one that lacks a table;
 * replaceByDefaultDatabase then puts the default file in its place and moves the user's file aside
 * rather than deleting it. OpenDatabaseAndFillLists reloads the five lookup lists in mainLists and
 * sets the two "no clients" and "no employees" flags. Of these functions only
 * replaceByDefaultDatabase changes gstrDatabasePath.
 */
#include "DatabaseFile.h"

#include "DatabaseSchema.h"
#include "ListTables.h"
#include "LookupLists.h"
#include "ProgramFolder.h"
#include "SharedState.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/files/FileOps.h"

#include <optional>

namespace {

// The tables whose presence makes a file one of this program's, in the order they are tested.
const QStringList& requiredTables() {
    // Built once on the first call; hasAllTables and requireVellagonFile both walk it in this
    // order.
    static const QStringList names{
        QStringLiteral("Active Clients"), QStringLiteral("Inactive Clients"),
        QStringLiteral("Vellagons"),      QStringLiteral("Employees"),
        QStringLiteral("Activities"),     QStringLiteral("Projects"),
        QStringLiteral("Rates"),          QStringLiteral("Things To Do"),
        QStringLiteral("Disbursements"),  QStringLiteral("Payments"),
        QStringLiteral("Invoices")};
    return names;
}

// Names match case-insensitively, so a file whose table names differ only in case still counts as
// complete; the loop stops at the first table it misses.
bool hasAllTables(const Database& db) {
    const QStringList present = db.tableNames();
    for (const QString& name : requiredTables())
        if (!present.contains(name, Qt::CaseInsensitive))
            return false;
    return true;
}

// Moves a file that failed validation out of the way, beside it, under a name that says why.
QString setAside(const QString& path) {
    const QString aside = FileOps::asidePath(path, QStringLiteral("not a valid Vellagon file"));
    FileOps::renameNoReplace(path, aside);
    return aside;
}

} // namespace

Replacement replaceByDefaultDatabase() {
    const QString chosen = gstrDatabasePath;
    const QString defaultPath = ProgramFolder::defaultDatabasePath();
    QString aside;
    // When the chosen file is the default file itself, a fresh default is built in a work file
    // first, so the old file goes aside only once its replacement is complete.
    if (FileOps::sameFile(chosen, defaultPath)) {
        // The new default file stands ready beside the old one before that goes aside.
        const FileOps::WorkFile temp(defaultPath);
        {
            // The inner block ends db's lifetime before the work file is synced and renamed.
            const Database db = Database::createIn(temp.path());
            Schema::build(db);
        }
        FileOps::syncFile(temp.path());
        try {
            aside = setAside(defaultPath);
            FileOps::renameNoReplace(temp.path(), defaultPath);
        } catch (const AppError&) {
            // A non-empty aside means the first rename worked and the second failed, so the old
            // file is moved back; an empty aside means nothing moved. The rethrow lets the caller
            // report the error.
            if (!aside.isEmpty() && !FileOps::exists(defaultPath))
                FileOps::renameNoReplace(aside, defaultPath);
            throw;
        }
    } else {
        // A different file: a missing default is created with the full schema, and an incomplete
        // default refuses before anything is moved, so the user's file stays put.
        if (!FileOps::exists(defaultPath)) {
            createDatabaseFile(defaultPath);
        } else if (!hasAllTables(Database::open(defaultPath))) {
            throw AppError(
                AppError::FileError,
                QStringLiteral("The default file \"%1\" is not a valid Vellagon file either; "
                               "nothing was changed.")
                    .arg(defaultPath));
        }
        // A file the program has open stays where it is, and aside stays "".
        if (!Database::isOpen(chosen))
            aside = setAside(chosen);
    }
    // The global path changes only after every earlier step has succeeded.
    gstrDatabasePath = defaultPath;
    return {Database::open(gstrDatabasePath), aside};
}

std::optional<Database> checkDatabaseFile() {
    if (!FileOps::exists(gstrDatabasePath)) {
        CreateNewDatabase();
        return Database::open(gstrDatabasePath);
    }
    Database db = Database::open(gstrDatabasePath);
    if (hasAllTables(db))
        return db;
    // Nothing here means the file opened as a database but lacks at least one table.
    return std::nullopt;
}

QString refusalMessage(const AppError& error) {
    // Cancel, or an error already carrying this message, gives the message alone so it is not
    // shown twice.
    if (error.isCancel() || error.description() == NotValidVellagonFile)
        return NotValidVellagonFile;
    if (error.number() == AppError::AccessError)
        return error.description();
    // For example the message, a blank line, then the error's own description.
    return NotValidVellagonFile + QStringLiteral("\n\n") + error.description();
}

void OpenDatabaseAndFillLists() {
    // Both flags start true and turn false only once their table has been read with rows, so an
    // exception leaves them true.
    gblnNoClients = true;
    gblnNoEmployees = true;
    if (!FileOps::exists(gstrDatabasePath))
        CreateNewDatabase();
    const Database db = Database::open(gstrDatabasePath);
    // Each open adds any index an older file lacks.
    Schema::ensureIndexes(db);

    MainLists& lists = mainLists();
    const auto fill = [&](int list, const QList<ListItem>& items) {
        for (const ListItem& item : items)
            lists.List1[std::size_t(list)].addItem(item.text);
    };
    // Clients are read before the lists are cleared, so a failure in this read leaves all five
    // lists as they were; a later failure leaves the remaining lists empty.
    const QList<ListItem> clients = ListTables::read(db, MainLists::Clients);
    for (LookupList& list : lists.List1)
        list.clear();
    fill(MainLists::Clients, clients);
    gblnNoClients = clients.isEmpty();

    const QList<ListItem> employees = ListTables::read(db, MainLists::Employees);
    fill(MainLists::Employees, employees);
    gblnNoEmployees = employees.isEmpty();

    for (int list : {MainLists::Projects, MainLists::Rates, MainLists::Activities})
        fill(list, ListTables::read(db, list));
}

void requireVellagonFile(const Database& db) {
    // Stops at the first table the file lacks, as requireTable raises an AppError for it.
    for (const QString& table : requiredTables())
        ListTables::requireTable(db, table);
}
