/*
 * Describes the program's SQLite database as data (eleven tables with their fields, types, text
 * limits and keys, six indexes and default rows) and turns that description into SQL. build writes
 * everything in one transaction: each table in the listed order, then the indexes, then default
 * rows for Activities, Projects and Rates. ensureIndexes also runs alone at each open, adding only
 * the indexes a file lacks. createDatabaseFile and CreateNewDatabase hand build to
 * buildDatabaseFile, passing ExistingFile::Refuse.
 */
#include "DatabaseSchema.h"

#include "FilePlacement.h"
#include "SharedState.h"
#include "platform/database/Database.h"
#include "platform/database/TextLimits.h"

namespace Schema {

namespace {

using T = FieldType;

// A text field carries its maximum length; memo and date fields have size 0 because no length rule
// is written for them.
Field text(const char* name, int size) {
    return {QString::fromLatin1(name), T::Text, size};
}
Field memo(const char* name) {
    return {QString::fromLatin1(name), T::Memo, 0};
}
Field date(const char* name) {
    return {QString::fromLatin1(name), T::Date, 0};
}

// Tables are created in this order, and tableNames returns the same order.
std::vector<Table> makeTables() {
    std::vector<Table> t;
    // The autoincrement field is the only primary key column here, written inline by the LongAuto
    // case; Beginning Time and Ending Time are stored as text.
    t.push_back({QStringLiteral("Vellagons"),
                 {{QStringLiteral("Indexing Field"), T::LongAuto, 0},
                  text("Client", 200),
                  text("Project", 100),
                  text("Employee", 200),
                  text("Rate", 10),
                  memo("Vellagon"),
                  memo("VellaGraphic"),
                  text("Log Summary", 100),
                  date("Beginning Time"),
                  date("Ending Time"),
                  {QStringLiteral("Duration"), T::Single, 0},
                  {QStringLiteral("Fee"), T::Currency, 0}},
                 {QStringLiteral("Indexing Field")}});
    // The two-column key on last and first name is written as a table constraint, and both key
    // columns get NOT NULL, so one name pair can appear only once.
    t.push_back(
        {QStringLiteral("Active Clients"),
         {text("Client First Name", 100),           text("Client Last Name", 100),
          text("Active Client First Address", 100), text("Active Client Second Address", 100),
          text("Active Client Third Address", 100), text("Active Client City", 100),
          text("Active Client State", 50),          text("Active Client Zip Code", 10),
          text("Active Client Home Telephone", 30), text("Active Client Work Telephone", 30),
          text("Active Client Cell Telephone", 30), text("Active Client Alternative Telephone", 30),
          text("Active Client Email Address", 100), memo("Active Client Notes"),
          date("Active Client Retainer Date"),      memo("Active Client Retainer Terms"),
          text("Active Client Referrer", 200),      text("Active Client Claim Type", 200),
          text("Active Client Forum", 100),         text("Active Client Claim Number", 50),
          text("Active Client Defendant", 200),     text("Active Client Opposing Attorney", 200),
          text("Active Client OPA Telephone", 30),  memo("Active Client History"),
          memo("Active Client Things To Do"),       memo("Active Client Re Line"),
          memo("Active Client Greeting"),           memo("Active Client Closing")},
         {QStringLiteral("Client Last Name"), QStringLiteral("Client First Name")}});
    // No key: the same name can appear more than once among inactive clients.
    t.push_back(
        {QStringLiteral("Inactive Clients"),
         {text("Inactive Client First Name", 100), text("Inactive Client Last Name", 100),
          text("Inactive Client First Address", 100), text("Inactive Client Second Address", 100),
          text("Inactive Client Third Address", 100), text("Inactive Client City", 100),
          text("Inactive Client State", 50), text("Inactive Client Zip Code", 10),
          text("Inactive Client Home Telephone", 30), text("Inactive Client Work Telephone", 30),
          text("Inactive Client Email Address", 100), date("Inactive Client Retainer Date"),
          memo("Inactive Client Retainer Terms"), text("Inactive Client Referrer", 200),
          text("Inactive Client Claim Type", 200), date("Inactive Client Case Closed Date")},
         {}});
    t.push_back({QStringLiteral("Employees"),
                 {text("Employee First Name", 100), text("Employee Last Name", 100)},
                 {}});
    t.push_back({QStringLiteral("Activities"), {text("Activities", 100)}, {}});
    t.push_back({QStringLiteral("Projects"), {text("Projects", 100)}, {}});
    t.push_back({QStringLiteral("Rates"), {text("Rates", 10)}, {}});
    t.push_back(
        {QStringLiteral("Things To Do"),
         {text("ThingToDo", 100), text("TTD Client First Name", 100),
          text("TTD Client Last Name", 100), text("TTD Project", 100), text("TTD Priority", 100),
          date("Thing To Do Start Date"), date("Thing To Do Deadline")},
         {}});
    t.push_back({QStringLiteral("Disbursements"),
                 {memo("Disbursement Description"),
                  text("Disbursement Client First Name", 100),
                  text("Disbursement Client Last Name", 100),
                  date("Disbursement Date"),
                  {QStringLiteral("Disbursement Amount"), T::Currency, 0},
                  text("Disbursement Payee", 100)},
                 {}});
    // Payment Description is limited to 12 characters, far below the other text fields.
    t.push_back({QStringLiteral("Payments"),
                 {text("Payment Description", 12),
                  text("Payment Client First Name", 100),
                  text("Payment Client Last Name", 100),
                  date("Payment Date"),
                  {QStringLiteral("Payment Amount"), T::Currency, 0}},
                 {}});
    t.push_back({QStringLiteral("Invoices"), {memo("Invoice Header")}, {}});
    return t;
}

// Brackets quote names that hold spaces, such as [Active Clients].
QString bracketed(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace

const std::vector<Table>& tables() {
    static const std::vector<Table> all = makeTables();
    return all;
}

// Lookup ignores case; returns nullptr when no table has that name.
const Table* table(const QString& name) {
    for (const Table& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList tableNames() {
    QStringList names;
    for (const Table& t : tables())
        names << t.name;
    return names;
}

// Example: text("Rates", 10) gives "[Rates] TEXT COLLATE NOCASE CONSTRAINT [rule] CHECK
// (length([Rates]) <= 10)", with the rule name taken from TextLimits::ruleName; a key column also
// gets " NOT NULL" after TEXT.
QString createTableSql(const Table& table) {
    QStringList columns;
    for (const Field& f : table.fields) {
        QString col = bracketed(f.name);
        // Key membership is tested by exact field name.
        const bool key = table.primaryKey.contains(f.name);
        switch (f.type) {
        // In SQLite an INTEGER PRIMARY KEY column is the table's rowid, and AUTOINCREMENT keeps
        // its numbers from being reused.
        case T::LongAuto:
            col += QStringLiteral(" INTEGER CONSTRAINT [PrimaryKey] PRIMARY KEY AUTOINCREMENT");
            break;
        // The three-argument arg fills %1 to %3, then arg(f.size) fills %4, the lowest marker
        // left.
        case T::Text:
            // The length rule is named so that a refusal can name the field and its limit.
            col += QStringLiteral(" TEXT%1 COLLATE NOCASE CONSTRAINT %2 CHECK (length(%3) <= %4)")
                       .arg(key ? QStringLiteral(" NOT NULL") : QString(),
                            bracketed(TextLimits::ruleName(f.name, f.size)), bracketed(f.name))
                       .arg(f.size);
            break;
        case T::Memo:
            col += QStringLiteral(" TEXT COLLATE NOCASE");
            break;
        // Dates are stored as TEXT, so they order correctly only when written in a sortable form.
        case T::Date:
            col += QStringLiteral(" TEXT");
            break;
        case T::Single:
        // Currency and Single both become REAL, a floating-point column.
        case T::Currency:
            col += QStringLiteral(" REAL");
            break;
        }
        columns << col;
    }
    // A single-column key is written inline by the LongAuto case; of these tables only Active
    // Clients has a key of two columns and reaches this branch.
    if (table.primaryKey.size() > 1) {
        QStringList keys;
        for (const QString& k : table.primaryKey)
            keys << bracketed(k);
        columns << QStringLiteral("CONSTRAINT [PrimaryKey] PRIMARY KEY (%1)")
                       .arg(keys.join(QStringLiteral(", ")));
    }
    // Example: "CREATE TABLE [Rates] ([Rates] TEXT COLLATE NOCASE CONSTRAINT [rule] CHECK
    // (length([Rates]) <= 10))".
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(bracketed(table.name), columns.join(QStringLiteral(", ")));
}

QStringList defaultActivities() {
    return {QStringLiteral("Telephone conference with"),
            QStringLiteral("Attempted telephone conference with"),
            QStringLiteral("Conference in office with"),
            QStringLiteral("Consultation in office with"),
            QStringLiteral("Review file"),
            QStringLiteral("Attend"),
            QStringLiteral("Court appearance re"),
            QStringLiteral("Legal research"),
            QStringLiteral("Preparation for"),
            QStringLiteral("Prepare and send letter"),
            QStringLiteral("Review letter from"),
            QStringLiteral("Take deposition of"),
            QStringLiteral("Analysis and evaluation of"),
            QStringLiteral("Factual investigation re"),
            QStringLiteral("Document inspection")};
}

QStringList defaultProjects() {
    return {QStringLiteral("ADMINISTRATION"), QStringLiteral("CONTINUING EDUCATION"),
            QStringLiteral("MARKETING"),      QStringLiteral("MONTHLY STATEMENTS"),
            QStringLiteral("PAY BILLS"),      QStringLiteral("REVIEW CASES")};
}

// "0" followed by 50 to 375 in steps of 25, fifteen entries in all, each well within the Rates
// limit of 10.
QStringList defaultRates() {
    QStringList rates{QStringLiteral("0")};
    for (int rate = 50; rate <= 375; rate += 25)
        rates << QString::number(rate);
    return rates;
}

const std::vector<Index>& indexes() {
    // Logs are listed by beginning time and searched by client, employee and project (with
    // LIKE, which an index on a NOCASE column serves); a search lists its logs by beginning
    // time, which the index then holds too, so the table itself is not read to order them.
    // Payments and disbursements are listed by client and date.
    static const std::vector<Index> all{
        {QStringLiteral("Vellagons by Beginning Time"),
         QStringLiteral("Vellagons"),
         {QStringLiteral("Beginning Time")}},
        {QStringLiteral("Vellagons by Client and Time"),
         QStringLiteral("Vellagons"),
         {QStringLiteral("Client"), QStringLiteral("Beginning Time")}},
        {QStringLiteral("Vellagons by Employee and Time"),
         QStringLiteral("Vellagons"),
         {QStringLiteral("Employee"), QStringLiteral("Beginning Time")}},
        {QStringLiteral("Vellagons by Project and Time"),
         QStringLiteral("Vellagons"),
         {QStringLiteral("Project"), QStringLiteral("Beginning Time")}},
        {QStringLiteral("Disbursements by Client"),
         QStringLiteral("Disbursements"),
         {QStringLiteral("Disbursement Client Last Name"),
          QStringLiteral("Disbursement Client First Name"), QStringLiteral("Disbursement Date")}},
        {QStringLiteral("Payments by Client"),
         QStringLiteral("Payments"),
         {QStringLiteral("Payment Client Last Name"), QStringLiteral("Payment Client First Name"),
          QStringLiteral("Payment Date")}},
    };
    return all;
}

QString createIndexSql(const Index& index) {
    QStringList columns;
    for (const QString& c : index.columns)
        columns << bracketed(c);
    // IF NOT EXISTS keeps a repeated run from failing when the index is already there.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(bracketed(index.name), bracketed(index.table), columns.join(QStringLiteral(", ")));
}

void ensureIndexes(const Database& db) {
    // Most opens find every index in place: then nothing is written.
    QStringList present;
    // Indexes are compared by name only; an index with a listed name but different columns counts
    // as present.
    db.readRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"), {},
                [&](QVariantList& row) {
                    present << row.at(0).toString();
                    return true;
                });
    QList<const Index*> missing;
    // An index whose table is absent is skipped, so a file missing that table still gets the other
    // indexes instead of failing on CREATE INDEX.
    for (const Index& index : indexes())
        if (!present.contains(index.name, Qt::CaseInsensitive) && db.hasTable(index.table))
            missing << &index;
    if (missing.isEmpty())
        return;
    // Every missing index is created inside a single transaction.
    db.transaction([&] {
        for (const Index* index : missing)
            db.write(createIndexSql(*index));
    });
}

void build(const Database& db) {
    // Tables, indexes and default rows are all written inside one transaction.
    db.transaction([&] {
        for (const Table& t : tables())
            db.write(createTableSql(t));
        ensureIndexes(db);
        const auto fill = [&](const QString& tableName, const QStringList& rows) {
            // Each of these tables has one column with the table's own name, e.g. "INSERT INTO
            // [Rates] ([Rates]) VALUES (?)", with the row bound as a parameter.
            const QString sql = QStringLiteral("INSERT INTO [%1] ([%1]) VALUES (?)").arg(tableName);
            for (const QString& row : rows)
                db.write(sql, {row});
        };
        fill(QStringLiteral("Activities"), defaultActivities());
        fill(QStringLiteral("Projects"), defaultProjects());
        fill(QStringLiteral("Rates"), defaultRates());
    });
}

} // namespace Schema

void createDatabaseFile(const QString& path) {
    buildDatabaseFile(path, ExistingFile::Refuse, [](const Database& db) { Schema::build(db); });
}

void CreateNewDatabase() {
    // Builds the full schema at the path the global currently names.
    createDatabaseFile(gstrDatabasePath);
}
