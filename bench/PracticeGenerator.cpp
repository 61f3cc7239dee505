/*
 * Builds a practice database of made-up clients, employees, projects, time logs, payments,
 * disbursements and to-do items from a seeded random generator. It writes them either through the
 * program's Database layer or through the SQLite C API, timing only the writes. generateRows makes
 * every row and hands it to a sink with its table name, in a fixed table order. Each writer turns
 * the table name into an INSERT over columnsOf and commits every RowsPerCommit rows. Because the
 * generator is seeded, the same Options give the same rows on both sides as long as the order of
 * random draws stays as it is. cachedPracticeFile builds a file once per log count and reuses it.
 */
#include "PracticeGenerator.h"

#include "core/logic/DatabaseSchema.h"
#include "core/logic/SqlQuoting.h"
#include "platform/database/Database.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <functional>
#include <sqlite3.h>

namespace PracticeGenerator {

namespace {

// Names with apostrophes and letters outside ASCII are included, so generated rows go through SQL
// quoting and UTF-8 conversion. Only the first 20 are drawn for referrals, insurers and counsel.
const QStringList LastNames = {
    QStringLiteral("Smith"),    QStringLiteral("Johnson"),  QStringLiteral("Williams"),
    QStringLiteral("Brown"),    QStringLiteral("Jones"),    QStringLiteral("Garcia"),
    QStringLiteral("Miller"),   QStringLiteral("Davis"),    QStringLiteral("Wilson"),
    QStringLiteral("Anderson"), QStringLiteral("Thomas"),   QStringLiteral("Taylor"),
    QStringLiteral("Moore"),    QStringLiteral("Jackson"),  QStringLiteral("Martin"),
    QStringLiteral("Lee"),      QStringLiteral("Perez"),    QStringLiteral("Thompson"),
    QStringLiteral("White"),    QStringLiteral("Harris"),   QStringLiteral("Sanchez"),
    QStringLiteral("Clark"),    QStringLiteral("Ramirez"),  QStringLiteral("Lewis"),
    QStringLiteral("Robinson"), QStringLiteral("Walker"),   QStringLiteral("Young"),
    QStringLiteral("Allen"),    QStringLiteral("King"),     QStringLiteral("Wright"),
    QStringLiteral("Scott"),    QStringLiteral("Torres"),   QStringLiteral("Nguyen"),
    QStringLiteral("Hill"),     QStringLiteral("Flores"),   QStringLiteral("Green"),
    QStringLiteral("Adams"),    QStringLiteral("Nelson"),   QStringLiteral("Baker"),
    QStringLiteral("Hall"),     QStringLiteral("Rivera"),   QStringLiteral("Campbell"),
    QStringLiteral("Mitchell"), QStringLiteral("Carter"),   QStringLiteral("Roberts"),
    QStringLiteral("O'Neil"),   QStringLiteral("D'Angelo"), QStringLiteral("Müller"),
    QStringLiteral("Øster"),    QStringLiteral("Nakamura"), QStringLiteral("Kowalski"),
    QStringLiteral("Dubois")};

const QStringList FirstNames = {
    QStringLiteral("James"),     QStringLiteral("Mary"),    QStringLiteral("Robert"),
    QStringLiteral("Patricia"),  QStringLiteral("John"),    QStringLiteral("Jennifer"),
    QStringLiteral("Michael"),   QStringLiteral("Linda"),   QStringLiteral("David"),
    QStringLiteral("Elizabeth"), QStringLiteral("William"), QStringLiteral("Barbara"),
    QStringLiteral("Richard"),   QStringLiteral("Susan"),   QStringLiteral("Joseph"),
    QStringLiteral("Jessica"),   QStringLiteral("Thomas"),  QStringLiteral("Sarah"),
    QStringLiteral("Charles"),   QStringLiteral("Karen"),   QStringLiteral("Pat"),
    QStringLiteral("Jo"),        QStringLiteral("Lee"),     QStringLiteral("Renée"),
    QStringLiteral("José"),      QStringLiteral("Zoë"),     QStringLiteral("Chen"),
    QStringLiteral("Aisha"),     QStringLiteral("Omar"),    QStringLiteral("Ingrid"),
    QStringLiteral("Tomás"),     QStringLiteral("Yuki"),    QStringLiteral("Fatima"),
    QStringLiteral("Liam"),      QStringLiteral("Noah"),    QStringLiteral("Emma"),
    QStringLiteral("Olivia"),    QStringLiteral("Ava"),     QStringLiteral("Sophia"),
    QStringLiteral("Mia")};

// Only the first 20 words are drawn for street names; all of them can appear in notes.
const QStringList Words = {
    QStringLiteral("conference"), QStringLiteral("client"),      QStringLiteral("regarding"),
    QStringLiteral("settlement"), QStringLiteral("discovery"),   QStringLiteral("motion"),
    QStringLiteral("hearing"),    QStringLiteral("court"),       QStringLiteral("review"),
    QStringLiteral("documents"),  QStringLiteral("deposition"),  QStringLiteral("witness"),
    QStringLiteral("letter"),     QStringLiteral("opposing"),    QStringLiteral("counsel"),
    QStringLiteral("draft"),      QStringLiteral("brief"),       QStringLiteral("research"),
    QStringLiteral("statute"),    QStringLiteral("limitations"), QStringLiteral("the"),
    QStringLiteral("and"),        QStringLiteral("of"),          QStringLiteral("to"),
    QStringLiteral("with"),       QStringLiteral("for"),         QStringLiteral("on"),
    QStringLiteral("claim"),      QStringLiteral("insurance"),   QStringLiteral("adjuster"),
    QStringLiteral("medical"),    QStringLiteral("records"),     QStringLiteral("invoice"),
    QStringLiteral("retainer"),   QStringLiteral("agreement"),   QStringLiteral("contract"),
    QStringLiteral("telephone"),  QStringLiteral("call"),        QStringLiteral("email"),
    QStringLiteral("filed"),      QStringLiteral("served"),      QStringLiteral("summons"),
    QStringLiteral("complaint"),  QStringLiteral("answer"),      QStringLiteral("judgment"),
    QStringLiteral("appeal"),     QStringLiteral("mediation"),   QStringLiteral("trial")};

// Fixed at start-up from the schema's defaults, the same list writeRawDatabase fills its
// Activities table with.
const QStringList Activities = Schema::defaultActivities();

// Appends random words until the text reaches length, joining them with a space or, one time in
// twelve, a full stop and newline, then cuts the overshoot. Length 5 with a first word of "client"
// gives "clien", and length 0 gives an empty text. The 16 extra reserved characters cover the
// longest word plus a separator.
QString words(QRandomGenerator& rng, int length) {
    QString text;
    text.reserve(length + 16);
    while (text.size() < length) {
        if (!text.isEmpty())
            text += rng.bounded(12) == 0 ? QStringLiteral(".\n") : QStringLiteral(" ");
        text += Words.at(rng.bounded(int(Words.size())));
    }
    text.truncate(length);
    return text;
}

// Each character is a random decimal digit, so leading zeros occur and the result stays text, not
// a number.
QString digits(QRandomGenerator& rng, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + rng.bounded(10));
    return text;
}

QString stored(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Notes as the rich-text box keeps them: Qt's HTML around the text.
QString richText(const QString& notes) {
    // The text is escaped first, so characters such as < and & in notes cannot break the markup;
    // then each newline from words becomes a line break.
    QString body = notes.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                          "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n<html><head><meta "
                          "name=\"qrichtext\" "
                          "content=\"1\" /></head><body style=\" font-family:'MS Sans Serif'; "
                          "font-size:12pt;\">\n"
                          "<p style=\" margin-top:0px; margin-bottom:0px;\">") +
           body + QStringLiteral("</p></body></html>");
}

struct Person {
    QString first;
    QString last;
    QString display() const { return last + QStringLiteral(", ") + first; }
};

// Display names are kept unique. On a clash the first name gets a random initial such as " K.",
// and if that clashes too the draw is thrown away and retried. count has to stay within what the
// name lists can make, or the loop never ends.
QList<Person> people(QRandomGenerator& rng, int count) {
    QList<Person> result;
    QSet<QString> seen;
    while (result.size() < count) {
        Person p{FirstNames.at(rng.bounded(int(FirstNames.size()))),
                 LastNames.at(rng.bounded(int(LastNames.size())))};
        if (seen.contains(p.display()))
            p.first += QStringLiteral(" ") + QChar(u'A' + rng.bounded(26)) + QLatin1Char('.');
        if (seen.contains(p.display()))
            continue;
        seen.insert(p.display());
        result << p;
    }
    return result;
}

} // namespace

// LongAuto fields are left out so the engine numbers them, and an unknown table gives an empty
// list. The order here is the order every row's values must follow.
QStringList columnsOf(const QString& table) {
    QStringList columns;
    if (const Schema::Table* t = Schema::table(table))
        for (const Schema::Field& f : t->fields)
            if (f.type != Schema::FieldType::LongAuto)
                columns << f.name;
    return columns;
}

// All draws come from one generator seeded from options.seed. Inserting, removing or reordering
// any rng call therefore changes every row made after it.
void generateRows(const Options& options, const RowSink& sink) {
    QRandomGenerator rng(options.seed);
    const QList<Person> clients = people(rng, options.clients);
    const QList<Person> employees = people(rng, options.employees);
    QStringList projects = Schema::defaultProjects();
    // Extra projects are made-up case names from two drawn last names, added after the schema's
    // defaults.
    for (int i = 0; i < options.extraProjects; ++i)
        projects << QStringLiteral("%1 v. %2")
                        .arg(LastNames.at(rng.bounded(int(LastNames.size()))),
                             LastNames.at(rng.bounded(int(LastNames.size()))));
    const QStringList rates = Schema::defaultRates();
    // A fixed end time and a span of twenty years before it; most stored times are start plus a
    // random part of span.
    const QDateTime end(QDate(2026, 12, 1), QTime(18, 0));
    const QDateTime start = end.addYears(-20);
    const qint64 span = start.secsTo(end);

    for (const Person& c : clients) {
        // Values go in the column order of "Active Clients". A null QVariant becomes SQL NULL, and
        // a suite is filled in for about one client in three.
        QVariantList v;
        v << c.first << c.last
          << QStringLiteral("%1 %2 Street").arg(rng.bounded(1, 9999)).arg(Words.at(rng.bounded(20)))
          << (rng.bounded(3) == 0 ? QVariant(QStringLiteral("Suite %1").arg(rng.bounded(100, 999)))
                                  : QVariant())
          << QVariant() << QStringLiteral("Springfield") << QStringLiteral("IL") << digits(rng, 5)
          << digits(rng, 10) << digits(rng, 10) << digits(rng, 10) << QVariant()
          << (c.first + QStringLiteral("@example.com")).toLower() << words(rng, rng.bounded(0, 400))
          << stored(start.addSecs(rng.bounded(span))) << QStringLiteral("Hourly, $250 retainer")
          << QStringLiteral("Referred by %1").arg(LastNames.at(rng.bounded(20)))
          << QStringLiteral("Personal injury") << QStringLiteral("Circuit Court") << digits(rng, 8)
          << QStringLiteral("%1 Insurance Co.").arg(LastNames.at(rng.bounded(20)))
          << QStringLiteral("%1, Esq.").arg(LastNames.at(rng.bounded(20))) << digits(rng, 10)
          << words(rng, rng.bounded(0, 800)) << words(rng, rng.bounded(0, 200))
          << QStringLiteral("Re: your claim") << QStringLiteral("Dear %1:").arg(c.first)
          << QStringLiteral("Sincerely,");
        sink(QStringLiteral("Active Clients"), v);
    }
    for (const Person& e : employees)
        sink(QStringLiteral("Employees"), {e.first, e.last});
    // Starts past the schema's default projects, so only the extra projects are sent as rows.
    for (int i = Schema::defaultProjects().size(); i < projects.size(); ++i)
        sink(QStringLiteral("Projects"), {projects.at(i)});

    for (qint64 i = 0; i < options.logs; ++i) {
        const Person& client = clients.at(rng.bounded(int(clients.size())));
        const Person& employee = employees.at(rng.bounded(int(employees.size())));
        // Logs are spread evenly across the span in order of i, plus up to an hour at random; with
        // 4 logs, log 2 starts half-way through. qMax keeps the divisor at least 1.
        const QDateTime begin =
            start.addSecs(span * i / qMax<qint64>(1, options.logs) + rng.bounded(0, 3600));
        const int minutes = rng.bounded(1, 240);
        const QDateTime finish = begin.addSecs(minutes * 60);
        // Billed time in tenths of an hour, rounded up. 7 minutes is 420 seconds, and (420 + 359)
        // / 360 = 2 tenths, or 0.2 hours; 6 minutes gives exactly 1 tenth.
        const int tenths = qMax(1, (minutes * 60 + 359) / 360);
        // The first four default rates are never drawn, so the schema must give more than four.
        const QString rate = rates.at(rng.bounded(4, int(rates.size())));
        const QString notes = words(rng, rng.bounded(0, 2001));
        const QString activity = Activities.at(rng.bounded(int(Activities.size())));
        const QString summary = activity + QLatin1Char(' ') + client.display();
        QVariantList v;
        // The amount is the rate's number times the hours: a rate text of 200 with 2 tenths gives
        // 40.0, and a rate text that is not a number gives 0. The summary is cut to 100
        // characters.
        v << client.display() << projects.at(rng.bounded(int(projects.size())))
          << employee.display() << rate << notes << richText(notes) << summary.left(100)
          << stored(begin) << stored(finish) << tenths / 10.0 << rate.toInt() * tenths / 10.0;
        sink(QStringLiteral("Vellagons"), v);
    }

    for (int i = 0; i < options.payments; ++i) {
        const Person& c = clients.at(rng.bounded(int(clients.size())));
        // Amounts are drawn in cents and divided by 100, so they run from 0.01 to 4999.99.
        sink(QStringLiteral("Payments"),
             {rng.bounded(2) ? QStringLiteral("Legal fee") : QStringLiteral("Disbursement"),
              c.first, c.last, stored(start.addSecs(rng.bounded(span))),
              rng.bounded(1, 500000) / 100.0});
    }
    for (int i = 0; i < options.disbursements; ++i) {
        const Person& c = clients.at(rng.bounded(int(clients.size())));
        sink(QStringLiteral("Disbursements"),
             {QStringLiteral("Filing fee, ") + words(rng, 30), c.first, c.last,
              stored(start.addSecs(rng.bounded(span))), rng.bounded(1, 100000) / 100.0,
              QStringLiteral("Clerk of Court")});
    }
    for (int i = 0; i < options.toDoItems; ++i) {
        const Person& c = clients.at(rng.bounded(int(clients.size())));
        // To-do items start within the 60 days before the end time and are due seven days later.
        const QDateTime s = end.addDays(-rng.bounded(60));
        sink(QStringLiteral("Things To Do"),
             {words(rng, rng.bounded(10, 100)), c.first, c.last,
              projects.at(rng.bounded(int(projects.size()))), QString::number(rng.bounded(1, 10)),
              stored(s), stored(s.addDays(7))});
    }
}

namespace {

// Rows written per transaction, on both sides.
constexpr int RowsPerCommit = 20000;

// Names are put in brackets because table names such as "Active Clients" contain spaces, with one
// ? per column. Columns a and b of table T give INSERT INTO [T] ([a], [b]) VALUES (?, ?).
QString insertSql(const QString& table) {
    const QStringList columns = columnsOf(table);
    QStringList names;
    QStringList marks;
    for (const QString& c : columns) {
        names << QLatin1Char('[') + c + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace

// Returns seconds spent inside the database calls only; creating the file and generating rows are
// not counted.
double writeDatabase(const QString& path, const Options& options) {
    createDatabaseFile(path);
    Database db = Database::open(path);
    // SQL text per table, built once on the table's first row.
    QHash<QString, QString> statements;
    int pending = 0;
    QElapsedTimer writing;
    qint64 nanoseconds = 0;
    const auto timed = [&](const std::function<void()>& write) {
        writing.start();
        write();
        nanoseconds += writing.nsecsElapsed();
    };
    timed([&] { db.write(QStringLiteral("BEGIN")); });
    generateRows(options, [&](const QString& table, const QVariantList& values) {
        auto it = statements.find(table);
        if (it == statements.end())
            it = statements.insert(table, insertSql(table));
        timed([&] {
            db.write(*it, values);
            // Every RowsPerCommit rows the transaction is committed and a new one begun, inside
            // the timed part so commit costs count. The final COMMIT closes the last, possibly
            // partial, batch.
            if (++pending == RowsPerCommit) {
                db.write(QStringLiteral("COMMIT"));
                db.write(QStringLiteral("BEGIN"));
                pending = 0;
            }
        });
    });
    timed([&] { db.write(QStringLiteral("COMMIT")); });
    return nanoseconds / 1e9;
}

// Creates the same schema through the C API untimed, then times the same rows with one prepared
// statement per table.
double writeRawDatabase(const QString& path, const Options& options) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        qFatal("raw sqlite: cannot create %s", qPrintable(path));
    const auto exec = [&](const QString& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("raw sqlite: %s: %s", qPrintable(sql), error);
    };
    // The same tables, indexes and default rows as the program's new file.
    exec(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; BEGIN"));
    for (const Schema::Table& t : Schema::tables())
        exec(Schema::createTableSql(t));
    for (const Schema::Index& index : Schema::indexes())
        exec(Schema::createIndexSql(index));
    // Each default list fills a table whose single column has the table's name, quoted with the
    // program's quoting.
    const auto fill = [&](const QString& table, const QStringList& rows) {
        for (const QString& row : rows)
            exec(QStringLiteral("INSERT INTO [%1] ([%1]) VALUES ('%2')")
                     .arg(table, FixSQLQuotes(row)));
    };
    fill(QStringLiteral("Activities"), Schema::defaultActivities());
    fill(QStringLiteral("Projects"), Schema::defaultProjects());
    fill(QStringLiteral("Rates"), Schema::defaultRates());
    exec(QStringLiteral("COMMIT"));

    QHash<QString, sqlite3_stmt*> statements;
    int pending = 0;
    QElapsedTimer writing;
    qint64 nanoseconds = 0;
    // Only the BEGIN, each row's work and the final COMMIT are summed, so schema setup stays out
    // of the figure, as it does on the program's side.
    writing.start();
    exec(QStringLiteral("BEGIN"));
    nanoseconds += writing.nsecsElapsed();
    generateRows(options, [&](const QString& table, const QVariantList& values) {
        // The text as the engine takes it: a conversion the program's side makes too.
        writing.start();
        // Non-text values get an empty entry so that texts stays indexed like values.
        QList<QByteArray> texts;
        for (const QVariant& v : values)
            texts << (v.typeId() == QMetaType::QString ? v.toString().toUtf8() : QByteArray());
        sqlite3_stmt*& statement = statements[table];
        // Prepared on the table's first row and kept in the hash until the end, when every
        // statement is finalized.
        if (!statement)
            sqlite3_prepare_v2(db, insertSql(table).toUtf8().constData(), -1, &statement, nullptr);
        // SQLITE_STATIC is enough because texts outlives the step and the reset below, and every
        // parameter is bound afresh for the next row. Values that are neither null nor text, such
        // as hours and amounts, go in as doubles.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            if (v.isNull())
                sqlite3_bind_null(statement, i + 1);
            else if (v.typeId() == QMetaType::QString)
                sqlite3_bind_text(statement, i + 1, texts[i].constData(), int(texts[i].size()),
                                  SQLITE_STATIC);
            else
                sqlite3_bind_double(statement, i + 1, v.toDouble());
        }
        if (sqlite3_step(statement) != SQLITE_DONE)
            qFatal("raw sqlite: %s", sqlite3_errmsg(db));
        sqlite3_reset(statement);
        // Committed every RowsPerCommit rows, as on the program's side, with the commit inside the
        // timed part.
        if (++pending == RowsPerCommit) {
            exec(QStringLiteral("COMMIT"));
            exec(QStringLiteral("BEGIN"));
            pending = 0;
        }
        nanoseconds += writing.nsecsElapsed();
    });
    writing.start();
    exec(QStringLiteral("COMMIT"));
    nanoseconds += writing.nsecsElapsed();
    for (sqlite3_stmt* statement : std::as_const(statements))
        sqlite3_finalize(statement);
    sqlite3_close(db);
    return nanoseconds / 1e9;
}

// Files live in the benchmark data folder, named by their log count. They are built only when
// missing, with default Options apart from logs.
QString cachedPracticeFile(qint64 logs) {
    const QString folder = QStringLiteral(VELLAGON_BENCH_DATA);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("practice-%1.mdb").arg(logs));
    if (!QFileInfo::exists(path)) {
        Options options;
        options.logs = logs;
        // Built under a .building name and renamed when complete, so an interrupted build never
        // leaves a file under the final name; a leftover temporary is removed first.
        const QString temp = path + QStringLiteral(".building");
        QFile::remove(temp);
        writeDatabase(temp, options);
        QFile::rename(temp, path);
    }
    return path;
}

} // namespace PracticeGenerator
