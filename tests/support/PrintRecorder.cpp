#include "PrintRecorder.h"

#include "StandIns.h"
#include "platform/base/AppError.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

void installPrinter(PrintRecorder* recorder) {
    // A null recorder clears the factory instead of installing one that captures a null pointer.
    if (!recorder) {
        Printer::setFactory({});
        return;
    }
    Printer::setFactory(
        [recorder](const QString& documentName) { return recorder->open(documentName); });
}

void installChooser(DefaultPrinter* printer) {
    Printer::setChooser(printer);
}

void installReport(ReportRecorder* recorder) {
    if (!recorder) {
        Report::setShowHook({});
        return;
    }
    Report::setShowHook([recorder](Report& report) { recorder->record(report); });
}

} // namespace

PrintRecorder::PrintRecorder() {
    StandIns<PrintRecorder>::add(this, installPrinter);
}

PrintRecorder::~PrintRecorder() {
    StandIns<PrintRecorder>::remove(this, installPrinter);
}

std::unique_ptr<Printer> PrintRecorder::open(const QString& documentName) {
    // One-shot: the flag is cleared before the throw, so only the next job is cancelled, and a
    // cancelled job is not added to m_jobs.
    if (m_cancelNext) {
        m_cancelNext = false;
        throw AppError::cancelled();
    }
    // m_jobs holds the job through a shared pointer, so it stays readable after the returned
    // printer is gone.
    auto job = std::make_shared<PrintJob>();
    job->documentName = documentName;
    m_jobs << job;
    return recordingPrinter(job, m_options);
}

DefaultPrinter::DefaultPrinter(const QSizeF& paperTwips) : m_paper(paperTwips) {
    StandIns<DefaultPrinter>::add(this, installChooser);
}

DefaultPrinter::~DefaultPrinter() {
    StandIns<DefaultPrinter>::remove(this, installChooser);
}

std::unique_ptr<Printer> DefaultPrinter::choose(const QString& /*documentName*/) {
    // qFatal ends the program, so the function needs no return value.
    qFatal("A test of logic printed without a PrintRecorder to take the job");
}

ReportRecorder::ReportRecorder() {
    StandIns<ReportRecorder>::add(this, installReport);
}

ReportRecorder::~ReportRecorder() {
    StandIns<ReportRecorder>::remove(this, installReport);
}

void ReportRecorder::record(Report& report) {
    Shown shown;
    shown.caption = report.caption();
    ReportDocument& document = report.document();
    shown.paper = document.layout().paperTwips;
    // Pages are copied by index, from 0 to the document's page count.
    for (int i = 0; i < document.pageCount(); ++i)
        shown.pages << document.page(i);
    m_shown << shown;
}

QString pdfText(const QByteArray& pdf, bool asLaidOut) {
    // "-" twice makes pdftotext read the PDF from standard input and write text to standard
    // output; -layout goes in front because options come before these arguments.
    QStringList arguments{QStringLiteral("-"), QStringLiteral("-")};
    if (asLaidOut)
        arguments.prepend(QStringLiteral("-layout"));
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), arguments);
    // No timeout; a failure to start is returned as the text, so the test's comparison shows it.
    if (!tool.waitForStarted(-1))
        return QStringLiteral("(pdftotext, of poppler-utils, did not start)");
    tool.write(pdf);
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

int pdfPageCount(const QByteArray& pdf) {
    // A document without the header, or whose trailer is missing once trailing whitespace is
    // trimmed, counts 0 pages.
    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return 0;
    // The lookahead excludes the page tree's "/Type /Pages", while "/Type/Page" and "/Type /Page"
    // count; Latin-1 maps each byte to one character.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}
