#pragma once

#include "platform/reporting/PrintBackends.h"
#include "platform/reporting/Printer.h"

#include <QStringList>
#include <memory>

class QPrinter;

// Pages to a printer chosen in the print dialog (or the dialog's own PDF file).
class QPrinterDevice : public PrintDevice {
public:
    explicit QPrinterDevice(std::unique_ptr<QPrinter> printer);
    ~QPrinterDevice() override;
    QPaintDevice* paintDevice() override;
    QSizeF paperTwips() const override;
    QRectF printableTwips() const override;
    bool newPage() override;
    void finish() override;
    void abort() override;

private:
    std::unique_ptr<QPrinter> m_printer;
    QStringList m_openBefore; // the files open before the job began
};

// The machine's printers and Qt's print dialog, over the active modal window or else the
// active window.
class PrinterDialog : public Printer::Chooser {
public:
    static bool printersInstalled();
    QSizeF defaultPaperTwips() const override;
    // The print dialog when the machine has printers, else pdfFileInstead().
    std::unique_ptr<Printer> choose(const QString& documentName) override;

    // On a machine without printers: says that the pages will be saved as a PDF file and asks
    // for its name (Cancel throws AppError::cancelled()).
    static std::unique_ptr<Printer> pdfFileInstead(const QString& documentName);
    // Asks for a PDF file name (Cancel throws AppError::cancelled()).
    static QString askPdfFileName(const QString& documentName);
};
