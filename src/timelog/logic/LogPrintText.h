#pragma once

#include <QFont>
#include <QString>
#include <memory>

class QSqlRecord;
class QTextDocument;

// The document with which a single log is printed, in the given font: its client, project,
// employee and rate, its summary, its times and duration, then its notes. Each caption, and
// each caption with its figure (the rate, the two times, the duration), prints whole on one
// line. Nothing when the log lacks a beginning time, an ending time or a duration (such a log
// is not printed).
std::unique_ptr<QTextDocument> logPrintDocument(const QSqlRecord& log, const QFont& font);
