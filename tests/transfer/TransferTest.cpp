/*
 * Helpers for the transfer tests. They start a fresh program with its own database and open a
 * Display window on a chosen database. They map each transfer command to its menu item and to the
 * prefix of its error message. They also write rows straight into a database and read them back.
 * Reading goes through rows, which turns a NULL column into an invalid variant, so tablesExcept
 * can print it as NULL.
 */
#include "TransferTest.h"

#include "Fixtures.h"
#include "WindowTestSupport.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "platform/database/Database.h"
#include "timelog/windows/TimeLogging.h"
#include "timelog/windows/frmDisplay.h"
#include "transfer/windows/Transfer.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace TransferTest {

void registerCommands() {
    registerTimeLogging();
    registerTransfer();
}

// Resets the program, shows the main window and creates own.mdb in a new folder, keeping all three
// in the fixture.
void Fixture::start() {
    TestSupport::freshProgram();
    m_main = TestSupport::showMainWindow();
    m_folder = TestSupport::newFolder();
    m_own = Fixtures::newDatabase(m_folder + QStringLiteral("/own.mdb"));
}

// Sets the shared database path first, then opens the first Display window and runs its prologue.
frmDisplay* startDisplay(const QString& path, const QString& recordSource) {
    gstrDatabasePath = path;
    std::optional<frmDisplay::OpeningSource> source;
    if (!recordSource.isEmpty())
        source.emplace(recordSource);
    NewFirstChildWindow(ChildWindow::Kind::Display);
    auto* display = static_cast<frmDisplay*>(childWindow(ChildWindow::Kind::Display, "1"));
    display->runPrologue();
    return display;
}

// Any command not named here, ImportClients included, maps to the Import Database item.
QAction* itemOf(frmDisplay* display, int command) {
    switch (command) {
    case SaveAs:
        return display->mnuSaveFileAs;
    case ExportLogs:
        return display->mnuExportVellagons;
    case ImportLogs:
        return display->mnuImportVellagons;
    case ExportClients:
        return display->mnuExportActiveClients;
    default:
        return display->mnuImportDatabase;
    }
}

// Every command other than SaveAs and ImportClients shares the import Vellagons message.
QString errorPrefix(int command) {
    switch (command) {
    case SaveAs:
        return "Error in Save File As function: ";
    case ImportClients:
        return "Error in Import Active Clients data function: ";
    default:
        return "Error in import Vellagons function: ";
    }
}

qint64 addLog(const QString& path, const Log& log) {
    // An invalid field is replaced by a null QString variant, so every bound parameter still
    // carries a type.
    const auto value = [](const QVariant& v) {
        return v.isValid() ? v : QVariant(QMetaType::fromType<QString>());
    };
    return Database::open(path).insertRow(
        "INSERT INTO Vellagons (Client, Project, Employee, Rate, Vellagon, VellaGraphic, "
        "[Log Summary], [Beginning Time], [Ending Time], Duration, Fee) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {value(log.client), value(log.project), value(log.employee), value(log.rate),
         value(log.notes), value(log.graphic), value(log.summary), value(log.beginning),
         value(log.ending), value(log.duration), value(log.fee)});
}

// The two name columns come first, then each extra field in map order, with one ? per value, so
// each value stays in step with its column.
void addClient(const QString& path, const QString& last, const QString& first,
               const QVariantMap& fields) {
    QStringList names{"[Client Last Name]", "[Client First Name]"};
    QStringList marks{"?", "?"};
    QVariantList values{last, first};
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        names << "[" + it.key() + "]";
        marks << "?";
        values << it.value();
    }
    Database::open(path).write(QString("INSERT INTO [Active Clients] (%1) VALUES (%2)")
                                   .arg(names.join(", "), marks.join(", ")),
                               values);
}

// Each row's columns are copied in order; a NULL column becomes an invalid QVariant.
QList<QVariantList> rows(const QString& path, const QString& sql) {
    const Database db = Database::open(path);
    QSqlQuery query = db.exec(sql);
    QList<QVariantList> result;
    while (db.next(query)) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << (query.isNull(i) ? QVariant() : query.value(i));
        result << row;
    }
    return result;
}

// Dumps every table except the given one and SQLite's own tables. Each table's name is followed by
// one line per row: its rowid and values joined by '|', with NULL spelled out.
QString tablesExcept(const QString& path, const QString& table) {
    QStringList parts;
    for (const QString& name : Database::open(path).tableNames()) {
        if (name == table || name.startsWith("sqlite_"))
            continue;
        QStringList lines;
        for (const QVariantList& row : rows(path, QString("SELECT rowid, * FROM [%1]").arg(name))) {
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isNull() ? QString("NULL") : v.toString());
            lines << values.join('|');
        }
        parts << name + ":\n" + lines.join('\n');
    }
    return parts.join('\n');
}

} // namespace TransferTest
