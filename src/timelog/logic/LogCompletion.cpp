/*
 * Turns a typed Data entry into a Vellagons row and writes it. prepare trims the texts and refuses
 * an entry with neither client nor project, a negative time span, a text wider than its column, a
 * rate that is not a number, or a fee too large for the Fee column. Otherwise it fills a Log.
 * append inserts that Log, and complete chains the two, turning a write failure into a refusal so
 * the entry is kept. Every refusal carries its message and the field the user is sent back to.
 */
#include "LogCompletion.h"

#include "core/logic/FieldLimits.h"
#include "core/logic/SharedState.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/database/StoredDate.h"
#include "platform/text/VbString.h"

namespace LogCompletion {

namespace {

// A tenth of an hour is 360 seconds.
constexpr int SecondsPerTenth = 360;
const QString Table = QStringLiteral("Vellagons");

// A field's name in messages: the caption the user gave it, else the column's own name.
QString fieldName(const QString& caption, const char* column) {
    // A blank or all-space caption falls back to the column name, so a message never names an
    // empty field.
    return vbTrim(caption).isEmpty() ? QString::fromLatin1(column) : caption;
}

// A text column's value: an empty text stays '' (a null QString would be bound as NULL).
QVariant text(const QString& value) {
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

// saved stays false and log stays default, so a refusal never carries a row to write.
Outcome refusal(const QString& message, Field field) {
    Outcome outcome;
    outcome.message = message;
    outcome.field = field;
    return outcome;
}

// Hours in tenths: every started tenth counts, at least one tenth (".1", "1.0", "12.3").
QString durationOfSeconds(qint64 seconds) {
    // Ceiling division with a floor of one tenth. 361 s gives 2 tenths (".2"), 0 s gives 1 tenth
    // (".1"), and 4500 s gives 13 tenths, which is 1 hour and "1.3". A zero hour count prints no
    // leading digit.
    const qint64 tenths = qMax<qint64>(1, (seconds + SecondsPerTenth - 1) / SecondsPerTenth);
    const qint64 hours = tenths / 10;
    return (hours == 0 ? QString() : QString::number(hours)) + QLatin1Char('.') +
           QString::number(tenths % 10);
}

} // namespace

QString logSummary(const QString& summaryLine, const QString& notesText) {
    const QString summary = vbTrim(summaryLine);
    // As much of the notes as the summary's field holds.
    return summary.isEmpty()
               ? Database::textLeft(notesText,
                                    FieldLimits::width(Table, QStringLiteral("Log Summary")))
               : summary;
}

QString feeTooLarge(const QString& duration, const QString& rate) {
    return QStringLiteral("The fee, %1 hours at the Rate (hourly) %2, is too large to store. "
                          "Check the rate and the times.")
        .arg(duration, rate);
}

Outcome prepare(const Entry& entry) {
    Log log;
    log.client = vbTrim(entry.client);
    log.project = vbTrim(entry.project);
    if (log.client.isEmpty() && log.project.isEmpty())
        return refusal(QStringLiteral("You did not enter a client or a project."), Field::Client);

    // A negative span would store a negative duration and fee. Each local time is converted
    // once: a conversion asks the system for its time zone again.
    const qint64 span = entry.beginning.msecsTo(entry.ending);
    // Equal times are allowed and bill the minimum one tenth.
    if (span < 0)
        return refusal(QStringLiteral("The ending time is earlier than the beginning time. "
                                      "Correct the times and choose Log completed again."),
                       Field::EndingTime);

    log.employee = vbTrim(entry.employee);
    log.rate = vbTrim(entry.rate);
    log.logSummary = logSummary(entry.summary, entry.notesText);
    // Each text against its column's width, counted as the file's own limits count; a refusal
    // names the field as the user sees it.
    const struct {
        const char* column;
        const QString& value;
        QString name;
        Field field;
    } checked[] = {
        {"Client", log.client, fieldName(gstrFrame1Caption, "Client"), Field::Client},
        {"Employee", log.employee, fieldName(gstrFrame2Caption, "Employee"), Field::Employee},
        {"Project", log.project, fieldName(gstrFrame3Caption, "Project"), Field::Project},
        {"Rate", log.rate, QStringLiteral("Rate (hourly)"), Field::Rate},
        {"Log Summary", log.logSummary, fieldName(gstrFrame5Caption, "Log Summary"),
         Field::Summary},
    };
    // The fields are checked in the listed order, and only the first one too long is reported.
    for (const auto& c : checked)
        if (const auto found = FieldLimits::tooLong(Table, QLatin1String(c.column), c.value))
            return refusal(TextLimits::message(c.name + QStringLiteral(" field"), *found,
                                               QStringLiteral("Shorten it and choose Log "
                                                              "completed again.")),
                           c.field);

    log.vellagon = vbTrim(entry.notesText);
    log.vellaGraphic = entry.notesHtml;
    log.beginning = entry.beginning;
    log.ending = entry.ending;
    // span is in milliseconds; integer division drops the part below a whole second before the
    // tenths are rounded up.
    log.duration = durationOfSeconds(span / 1000); // whole seconds, as QDateTime::secsTo counts
    // An empty rate skips the fee entirely, leaving log.fee default-constructed.
    if (!log.rate.isEmpty()) {
        if (!Currency::parse(log.rate))
            return refusal(QStringLiteral("The Rate (hourly) \"%1\" is not a number. Correct it "
                                          "and choose Log completed again.")
                               .arg(log.rate),
                           Field::Rate);
        // A rate that parsed can still give no product. That case and a fee too wide for the
        // column both get the feeTooLarge message.
        const std::optional<Currency> fee = Currency::product(log.rate, log.duration);
        if (!fee || !fee->fitsColumn())
            return refusal(feeTooLarge(log.duration, log.rate), Field::Rate);
        log.fee = *fee;
    }

    Outcome outcome;
    outcome.saved = true;
    outcome.log = log;
    return outcome;
}

void append(const QString& path, const Log& log) {
    const Database db = Database::open(path);
    // The bound values follow the column list in order. Duration is stored as a number, so "1.3"
    // becomes 1.3.
    db.insertRow(QStringLiteral("INSERT INTO [Vellagons] ([Client], [Employee], [Project], [Rate], "
                                "[Log Summary], [Vellagon], [VellaGraphic], [Beginning Time], "
                                "[Ending Time], [Duration], [Fee]) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {text(log.client), text(log.employee), text(log.project), text(log.rate),
                  text(log.logSummary), text(log.vellagon), text(log.vellaGraphic),
                  StoredDate::toSqlValue(log.beginning), StoredDate::toSqlValue(log.ending),
                  log.duration.toDouble(), log.fee.toSqlValue()});
}

Outcome complete(const QString& path, const Entry& entry) {
    Outcome outcome = prepare(entry);
    if (!outcome.saved)
        return outcome;
    // Only AppError is caught. The refusal reports Field::None, so no field is singled out, and
    // the caller still holds its Entry.
    try {
        append(path, outcome.log);
    } catch (const AppError& e) {
        return refusal(QStringLiteral("Error in Log completed function: ") + e.description() +
                           QStringLiteral("\n\nYour entry has been kept; choose Log completed "
                                          "again when the file can be written."),
                       Field::None);
    }
    return outcome;
}

} // namespace LogCompletion
