/*
 * Builds the rich-text document that prints one Vellagons row. Values are read from the record by
 * column name. Captions go through insertWholeLine so that a caption and its figure stay together
 * on one line. Values follow as plain text with five-blank separators, and the notes come last.
 */
#include "LogPrintText.h"

#include "core/logic/RichTextPrinting.h"
#include "platform/database/StoredDate.h"
#include "platform/text/VbFormat.h"

#include <QSqlRecord>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Five blanks separate fields on the same printed line.
const QString B5 = QStringLiteral("     ");
const QString NewLine = QStringLiteral("\n");

// A null value and an empty text both count as absent.
bool filled(const QVariant& v) {
    return !v.isNull() && !v.toString().isEmpty();
}

// A date and time in its usual text form ("8/24/2005 10:05:00 AM").
QString dateText(const QVariant& stored) {
    return VbFormat::dateText(StoredDate::fromStored(stored));
}

} // namespace

std::unique_ptr<QTextDocument> logPrintDocument(const QSqlRecord& log, const QFont& font) {
    const QVariant begin = log.value(QStringLiteral("Beginning Time"));
    const QVariant end = log.value(QStringLiteral("Ending Time"));
    const QVariant duration = log.value(QStringLiteral("Duration"));
    // These three are printed unconditionally below, so a log without any of them yields no
    // document.
    if (begin.isNull() || end.isNull() || duration.isNull())
        return nullptr;

    const QVariant client = log.value(QStringLiteral("Client"));
    const QVariant project = log.value(QStringLiteral("Project"));
    const QVariant employee = log.value(QStringLiteral("Employee"));
    const QVariant rate = log.value(QStringLiteral("Rate"));
    const QVariant summary = log.value(QStringLiteral("Log Summary"));
    const QVariant notes = log.value(QStringLiteral("Vellagon"));

    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    const auto text = [&cursor](const QString& part) {
        cursor.insertText(part);
    };
    const auto whole = [&cursor](const QString& part) {
        insertWholeLine(cursor, part);
    };

    if (filled(client)) {
        whole(QStringLiteral("Client:"));
        text(QLatin1Char(' ') + client.toString() + B5);
    }
    if (filled(project)) {
        whole(QStringLiteral("Project:"));
        text(QLatin1Char(' ') + project.toString() + B5);
    }
    // The line break is written even when neither client nor project printed, leaving an empty
    // first line.
    text(NewLine);
    // Employee is tested only for null, so an empty employee still prints its caption, unlike the
    // other optional fields.
    if (!employee.isNull()) {
        whole(QStringLiteral("Employee (or user):"));
        text(QLatin1Char(' ') + employee.toString() + B5);
    }
    if (filled(rate)) {
        whole(QStringLiteral("Rate: ") + rate.toString());
        text(B5);
    }
    text(NewLine);
    if (filled(summary)) {
        whole(QStringLiteral("Summary of Vellagon:"));
        text(QLatin1Char(' ') + summary.toString() + NewLine);
    }
    whole(QStringLiteral("Beginning: ") + dateText(begin));
    text(B5);
    whole(QStringLiteral("Ending: ") + dateText(end));
    text(B5);
    // Duration is printed from its stored number through cstr, not as the text typed.
    whole(QStringLiteral("Duration: ") + VbFormat::cstr(duration.toDouble()));
    text(NewLine);
    whole(QStringLiteral("Vellagon Notes:"));
    // The notes go in as plain text after their caption; their formatted form is not used here.
    text(QLatin1Char(' ') + NewLine + notes.toString());
    return document;
}
