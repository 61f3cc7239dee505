/*
 * Gives the program its printers: the chooser shows Qt's print dialog, or, when the machine has no
 * printer, asks for a PDF file name instead. A chosen QPrinter is wrapped in a QPrinterDevice,
 * which is wrapped in a Printer that draws the pages. The device records the files the process
 * holds open when it is made, so that abort() can later tell which files were opened by the job.
 * Abort therefore relies on the device being made before the job starts spooling.
 */
#include "PrinterDialog.h"

#include "platform/base/AppError.h"
#include "platform/widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <unistd.h>

namespace {

// The files this process holds open.
QStringList openFiles() {
    // Each entry of /proc/self/fd is a symbolic link to what that descriptor holds open.
    // QDir::System also lists links whose target is not a plain file, and an entry with no
    // readable target is skipped. Where /proc does not exist the list is simply empty, and abort()
    // then removes no spool file.
    QStringList files;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System))
        if (const QString target = QFileInfo(descriptors.filePath(fd)).symLinkTarget();
            !target.isEmpty())
            files << target;
    return files;
}

// Whether a file is a spool file that CUPS made for this process (cupsTempFd: the process id
// in 5 or more hexadecimal digits, then 8 more).
bool isSpoolFile(const QString& path) {
    // Example: process id 0x1a2b gives "01a2b", so only a 13-character name such as "01a2b"
    // followed by 8 lowercase hexadecimal digits matches; process id 0x123456 gives "123456" and
    // needs 14 characters.
    static const QRegularExpression hexadecimal(QStringLiteral("^[0-9a-f]+$"));
    const QString file = QFileInfo(path).fileName();
    const QString process = QString::asprintf("%05x", unsigned(::getpid()));
    return file.size() == process.size() + 8 && file.startsWith(process) &&
           hexadecimal.match(file).hasMatch();
}

} // namespace

QPrinterDevice::QPrinterDevice(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer)), m_openBefore(openFiles()) {
}

QPrinterDevice::~QPrinterDevice() = default;

QPaintDevice* QPrinterDevice::paintDevice() {
    return m_printer.get();
}

QSizeF QPrinterDevice::paperTwips() const {
    return paperTwipsOf(m_printer->pageLayout());
}

QRectF QPrinterDevice::printableTwips() const {
    return printableTwipsOf(m_printer->pageLayout());
}

bool QPrinterDevice::newPage() {
    return m_printer->newPage();
}

void QPrinterDevice::finish() {
    // Only the printer's error state is checked here; a job that ended normally returns without
    // doing anything.
    if (m_printer->printerState() == QPrinter::Error)
        throw AppError(PrinterError, QStringLiteral("Printer error"));
}

void QPrinterDevice::abort() {
    // Qt's printing through CUPS cannot abort: the pages spooled so far are printed when the
    // painter ends. The spool file goes first, so that there is nothing to print; a file the
    // dialog prints to, half written, goes too.
    if (const QString output = m_printer->outputFileName(); !output.isEmpty()) {
        QFile::remove(output);
    } else {
        // Only files opened since the device was made and named like this process's spool files
        // are removed, so files the program already had open stay untouched.
        for (const QString& file : openFiles())
            if (!m_openBefore.contains(file) && isSpoolFile(file))
                QFile::remove(file);
    }
    m_printer->abort();
}

bool PrinterDialog::printersInstalled() {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

QSizeF PrinterDialog::defaultPaperTwips() const {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // An empty size is returned when there is no default printer or its default page size is not
    // valid.
    if (printer.isNull() || !printer.defaultPageSize().isValid())
        return {};
    return paperTwipsOf(printer.defaultPageSize());
}

std::unique_ptr<Printer> PrinterDialog::choose(const QString& documentName) {
    if (!printersInstalled())
        return pdfFileInstead(documentName);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setCreator(QStringLiteral("Vellagon"));
    // The dialog is parented to the active modal window if there is one, so that it opens over
    // that window rather than behind it.
    QWidget* owner = QApplication::activeModalWidget();
    QPrintDialog dialog(printer.get(), owner ? owner : QApplication::activeWindow());
    // Closing the print dialog without accepting throws, so choose() never returns a printer for a
    // cancelled dialog.
    if (dialog.exec() != QDialog::Accepted)
        throw AppError::cancelled();
    // The device takes ownership of the QPrinter, and the Printer takes ownership of the device.
    return std::make_unique<Printer>(std::make_unique<QPrinterDevice>(std::move(printer)),
                                     documentName);
}

std::unique_ptr<Printer> PrinterDialog::pdfFileInstead(const QString& documentName) {
    Dialogs::msgBox(QStringLiteral(
        "No printer is installed on this computer. The pages will be saved as a PDF file."));
    return Printer::pdfFile(askPdfFileName(documentName), documentName);
}

QString PrinterDialog::askPdfFileName(const QString& documentName) {
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Save as PDF");
    request.filter = QStringLiteral("PDF files *.pdf|*.pdf");
    request.defaultExt = QStringLiteral(".pdf");
    request.initialName = documentName + QStringLiteral(".pdf");
    request.flags = Dialogs::OverwritePrompt | Dialogs::HideReadOnly;
    request.mode = Dialogs::FileRequest::Save;
    // With cancelError set, Cancel throws instead of returning a name, so the caller never gets an
    // empty path.
    request.cancelError = true;
    return Dialogs::fileDialog(request);
}
