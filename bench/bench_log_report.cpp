// The log report of a file's every log, as the Display window's Report makes it (the rows of
// its data control) and as a search's report does (a statement): from the command, the first
// page laid out and drawn in the preview, the number of pages known (the preview counts them
// while it waits for the user), the memory the report adds to the process, and the whole
// report written to a PDF file (the Display window's); and its records read, against raw
// SQLite reading the same columns of the same rows on a connection of its own.
//   bench_log_report [database file ...]
// Without a file, one is made in a temporary folder with 10,000 logs whose notes have 0 to
// 2,000 characters (fixed seed). With several files each is measured in a process of its own,
// and the memory added at the largest is held against that at a tenth of its logs.

#include "BenchTools.h"
#include "core/logic/DatabaseSchema.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "platform/reporting/DataControlRecords.h"
#include "platform/reporting/ReportData.h"
#include "platform/reporting/ReportDocument.h"
#include "platform/widgets/ReportPreview.h"
#include "platform/widgets/WhenDrawn.h"
#include "reports/DataReport1.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <variant>

using namespace BenchTools;

namespace {

constexpr int Logs = 10000;

QString makeNotes(QRandomGenerator& random) {
    static const QStringList words = {QStringLiteral("Telephone"),
                                      QStringLiteral("conference"),
                                      QStringLiteral("with"),
                                      QStringLiteral("client"),
                                      QStringLiteral("regarding"),
                                      QStringLiteral("the"),
                                      QStringLiteral("deposition"),
                                      QStringLiteral("schedule;"),
                                      QStringLiteral("reviewed"),
                                      QStringLiteral("opposing"),
                                      QStringLiteral("counsel's"),
                                      QStringLiteral("motion"),
                                      QStringLiteral("and"),
                                      QStringLiteral("drafted"),
                                      QStringLiteral("a"),
                                      QStringLiteral("response."),
                                      QStringLiteral("Legal"),
                                      QStringLiteral("research"),
                                      QStringLiteral("on"),
                                      QStringLiteral("statute"),
                                      QStringLiteral("of"),
                                      QStringLiteral("limitations"),
                                      QStringLiteral("(Court appearance re: hearing)")};
    const int length = random.bounded(2001);
    QString notes;
    while (notes.size() < length) {
        if (random.bounded(3) == 0) { // names, numbers and rarer words: a large vocabulary
            const int letters = 2 + random.bounded(9);
            for (int i = 0; i < letters; ++i)
                notes += QChar(u'a' + random.bounded(26));
        } else {
            notes += words[random.bounded(int(words.size()))];
        }
        notes += random.bounded(25) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    notes.truncate(length);
    return notes;
}

void makeLogs(const QString& path) {
    createDatabaseFile(path);
    Database db = Database::open(path);
    QRandomGenerator random(20050824);
    QDateTime begins(QDate(2005, 1, 3), QTime(9, 0));
    db.transaction([&] {
        for (int i = 0; i < Logs; ++i) {
            const int tenths = 1 + random.bounded(80);
            const QDateTime ends = begins.addSecs(tenths * 360);
            db.write(QStringLiteral("INSERT INTO Vellagons (Client, Project, Employee, Rate, "
                                    "Vellagon, [Log Summary], [Beginning Time], [Ending Time], "
                                    "Duration, Fee) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("Client %1, Pat").arg(random.bounded(300)),
                      QStringLiteral("MARKETING"), QStringLiteral("Doe, Jane"),
                      QStringLiteral("150"), makeNotes(random),
                      QStringLiteral("Court appearance re"),
                      begins.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      ends.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), tenths / 10.0,
                      tenths * 15.0});
            begins = ends.addSecs(600);
        }
    });
}

// Raw SQLite reading the columns the report shows, every row, into values of its own.
void rawRead(const RawSqlite& raw, const QStringList& columns) {
    QStringList names;
    for (const QString& c : columns)
        names << QLatin1Char('[') + c + QLatin1Char(']');
    const QByteArray sql = (QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM Vellagons ORDER BY [Beginning Time], rowid"))
                               .toUtf8();
    RawStatement query(raw, sql);
    sqlite3_stmt* statement = query.handle();
    std::vector<std::variant<std::monostate, double, std::string>> values;
    while (query.next()) {
        for (int i = 0; i < query.columns(); ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_NULL:
                values.emplace_back();
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(statement, i));
                break;
            default:
                values.emplace_back(
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                sqlite3_column_bytes(statement, i)));
            }
        }
    }
}

// Every record read, as the report reads them: a chunk at a time.
void readEvery(const ReadRecords& records) {
    const TableRecords* table = records.tableRecords();
    if (!table)
        qFatal("the records are not read by chunks");
    for (int row = 0; row < table->rowCount(); row += TableRecords::DefaultChunkRows)
        table->value(row, 0);
}

QString loadAverage() {
    QFile load(QStringLiteral("/proc/loadavg"));
    if (!load.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(load.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The memory that a job adds to the process at its peak: resident size over what was resident
// before it began, the allocator's free memory given back first.
class MemoryAdded {
public:
    MemoryAdded() {
        malloc_trim(0);
        m_before = residentMegabytes();
        resetPeakResident();
    }
    double now() const { return peakResidentMegabytes() - m_before; }

private:
    double m_before = 0;
};

constexpr double FirstPageDrawnTarget = 300;   // ms, at every size
constexpr double MemoryTarget = 200;           // MB
constexpr double CountMicrosecondsPerLog = 15; // 15 s for a million logs
constexpr double CountFloor = 1000;            // ms: a small file's count has this much
constexpr double ReadRatioTarget = 1.2;
constexpr double GrowthTarget = 1.10; // at ten times the logs, at most 10% more memory

struct Road {
    const char* name;
    std::function<std::shared_ptr<ReadRecords>()> records;
};

// One road from the command to the last page counted, and (with pdf) the report saved.
bool measureRoad(const Road& road, const QString& pdf, double& memory) {
    bool met = true;
    const int logs = road.records()->rowCount();
    double firstLaidOut = 0;
    double firstDrawn = 0;
    double counted = 0;
    int pages = 0;
    {
        const MemoryAdded added;
        QElapsedTimer clock;
        clock.start();
        DataReport1 report;
        report.setDataSource(road.records());
        report.document().page(0);
        firstLaidOut = clock.nsecsElapsed() / 1e6;
        {
            ReportPreview preview(report);
            showAndWaitUntilDrawn(&preview);
            firstDrawn = clock.nsecsElapsed() / 1e6;
            // The preview counts the pages while the event loop is idle.
            while (!report.document().isComplete())
                QCoreApplication::processEvents();
            counted = clock.nsecsElapsed() / 1e6;
            pages = report.document().pagesCounted();
            memory = added.now();
        }
        if (!pdf.isEmpty()) {
            const MemoryAdded pdfAdded;
            const double ms = milliseconds([&] { report.saveAsPdf(pdf); });
            const double pdfMemory = pdfAdded.now() + memory;
            std::printf("%-28s PDF of %d pages written in %.1f s (%.0f MB), memory added %.0f MB "
                        "(target %.0f MB) %s\n",
                        road.name, pages, ms / 1000, QFileInfo(pdf).size() / 1048576.0, pdfMemory,
                        MemoryTarget, pdfMemory <= MemoryTarget ? "met" : "MISSED");
            met &= pdfMemory <= MemoryTarget;
            QFile::remove(pdf);
        }
    }
    const double countTarget = std::max(CountFloor, CountMicrosecondsPerLog * logs / 1000.0);
    std::printf("%-28s first page laid out %.0f ms, drawn in the preview %.0f ms (target %.0f ms) "
                "%s\n",
                road.name, firstLaidOut, firstDrawn, FirstPageDrawnTarget,
                firstDrawn <= FirstPageDrawnTarget ? "met" : "MISSED");
    std::printf("%-28s %d pages known after %.2f s (target %.2f s) %s\n", road.name, pages,
                counted / 1000, countTarget / 1000, counted <= countTarget ? "met" : "MISSED");
    std::printf("%-28s memory added %.0f MB at the peak (target %.0f MB) %s\n", road.name, memory,
                MemoryTarget, memory <= MemoryTarget ? "met" : "MISSED");
    met &= firstDrawn <= FirstPageDrawnTarget && counted <= countTarget && memory <= MemoryTarget;
    return met;
}

bool measureFile(const QString& path) {
    const QString statement = QStringLiteral("Select * From Vellagons ORDER BY [Beginning Time]");
    const Database db = Database::open(path);
    const RawSqlite raw(path);
    const QStringList columns = DataReport1::makeLayout().boundColumns();
    const int logs = db.scalar(QStringLiteral("SELECT count(*) FROM Vellagons")).toInt();
    std::printf("%s: %d logs; load average %s\n", qPrintable(path), logs,
                qPrintable(loadAverage()));
    bool met = true;

    DataControl control; // the Display window's, open before its Report command
    control.setDatabasePath(path);
    control.setRecordSource(statement);
    control.Refresh();
    const Road display{"Display window (data control)", [&] {
                           return std::make_shared<DataControlRecords>(control, columns);
                       }};
    const Road search{"search (statement)", [&] {
                          return std::make_shared<SqlRecordSource>(db, statement, QVariantList(),
                                                                   columns);
                      }};

    const int rounds = logs > 200000 ? 3 : 7;
    met &= report(QStringLiteral("read the records of a statement"), Cache::Warm,
                  alternate(
                      rounds, Cache::Warm, path, [&] { readEvery(*search.records()); },
                      [&] { rawRead(raw, columns); }),
                  ReadRatioTarget);
    met &= report(QStringLiteral("read the records of a data control"), Cache::Warm,
                  alternate(
                      rounds, Cache::Warm, path, [&] { readEvery(*display.records()); },
                      [&] { rawRead(raw, columns); }),
                  ReadRatioTarget);

    const QTemporaryDir folder;
    double most = 0;
    for (const Road* road : {&display, &search}) {
        double memory = 0;
        met &= measureRoad(*road, road == &display ? folder.filePath("report.pdf") : QString(),
                           memory);
        most = std::max(most, memory);
    }
    // For the parent process, when there is one.
    std::printf("memory added at most: %.1f MB for %d logs\n", most, logs);
    return met;
}

// Each file in a process of its own, so that one file's memory does not count at another's.
bool measureFiles(const QStringList& files) {
    bool met = true;
    std::map<int, double> memoryByLogs;
    static const QRegularExpression memoryLine(
        QStringLiteral("memory added at most: ([0-9.]+) MB for ([0-9]+) logs"));
    for (const QString& file : files) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {file});
        child.waitForFinished(-1);
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        std::printf("%s", qPrintable(output));
        std::fflush(stdout);
        met &= child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        const QRegularExpressionMatch m = memoryLine.match(output);
        if (m.hasMatch())
            memoryByLogs[m.captured(2).toInt()] = m.captured(1).toDouble();
    }
    if (memoryByLogs.size() >= 2) {
        const auto& [logs, memory] = *memoryByLogs.rbegin();
        // The file with about a tenth of the largest one's logs.
        const auto tenth = std::min_element(
            memoryByLogs.begin(), memoryByLogs.end(), [&](const auto& a, const auto& b) {
                return std::abs(a.first * 10.0 - logs) < std::abs(b.first * 10.0 - logs);
            });
        if (tenth->first < logs) {
            const bool grows = memory > tenth->second * GrowthTarget;
            std::printf("memory added at %d logs %.1f MB, at %d logs %.1f MB (target at most "
                        "%.0f%% more) %s\n",
                        logs, memory, tenth->first, tenth->second, (GrowthTarget - 1) * 100,
                        grows ? "MISSED" : "met");
            met &= !grows;
        }
    }
    return met;
}

} // namespace

int main(int argc, char** argv) {
    offscreenUnlessSet();
    QApplication app(argc, argv);

    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    if (files.size() > 1)
        return targets(measureFiles(files));
    QTemporaryDir folder;
    if (files.isEmpty()) {
        files << folder.filePath(QStringLiteral("bench.mdb"));
        makeLogs(files[0]);
        std::printf("made %d logs\n", Logs);
    }
    return targets(measureFile(files[0]));
}
