/*
 * Prints a list of text records in inches, wrapping each line word by word to the margins and
 * putting a centred "- n -" footer on pages. printTextLines sets the margins, opens the printer
 * and feeds each record to a TextPrintJob. The job wraps lines through SplitFirstWord, which works
 * on the shared gstrWrapBuffer and gstrWrapWord. Any AppError ends the job and is returned as
 * message text.
 */
#include "TextPrinting.h"

#include "platform/base/AppError.h"
#include "platform/base/ProgramTitle.h"
#include "platform/reporting/Printer.h"
#include "platform/text/LineBreaks.h"

#include <QLocale>
#include <memory>

namespace {

// The error number given when the record list is empty.
constexpr int SubscriptOutOfRange = 9;

// Font sizes are kept as the decimal text the font dialog gave ("12", "8.25").
double fontSizeOf(const QString& text) {
    bool ok = false;
    // The C locale reads a point as the decimal sign whatever the user's locale, so "8,25" fails
    // with Type mismatch.
    const double size = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    return size;
}

double inchesOf(const QVariant& value) {
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return 0;
    bool ok = false;
    const double inches = value.typeId() == QMetaType::QString
                              ? QLocale::c().toDouble(value.toString().trimmed(), &ok)
                              : value.toDouble(&ok);
    if (!ok)
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    return inches;
}

class TextPrintJob {
public:
    // Both limits are fixed when the job starts, from the shared margins. For example, a printable
    // height of 10 and a bottom margin of 1 make 9 the lowest point a line's bottom may reach.
    explicit TextPrintJob(Printer& printer)
        : m_printer(printer), m_bottomLimit(printer.printableHeight() - gsngBottomMargin),
          m_lineWidth(printer.printableWidth() - (gsngLeftMargin + gsngRightMargin)) {}

    void printRecord(const PrintLine& record) {
        m_printer.setFontName(record.FontName);
        m_printer.setFontSize(fontSizeOf(record.FontSize));
        const QString code = record.LineCode;
        const double spaceNeeded = inchesOf(record.SpaceNeeded);
        for (const QString& line : LineBreaks::lines(record.Text))
            printLine(line, code, spaceNeeded);
    }

    // A job longer than one page carries the footer on its last page too.
    void finish() {
        if (m_printer.page() != 1)
            printFooter();
    }

private:
    void printLine(const QString& line, const QString& code, double spaceNeeded) {
        gstrWrapBuffer = line;
        QString building;
        SplitFirstWord();
        QString word = gstrWrapWord;
        // Each word keeps its trailing blank, so joining the words rebuilds the line; the loop
        // ends when SplitFirstWord gives an empty word.
        while (!word.isEmpty()) {
            const QString trial = building + word;
            if (m_printer.textWidth(trial) > m_lineWidth) {
                // A wrapped line needs at least its own height above the footer.
                const double needed = std::max(spaceNeeded, m_printer.textHeight(building));
                if (pageFull(m_printer.currentY() + needed))
                    breakPage();
                m_printer.setCurrentX(gsngLeftMargin);
                m_printer.print(building);
                building = word;
            } else {
                building = trial;
            }
            SplitFirstWord();
            word = gstrWrapWord;
        }

        // The start is worked out before the page check, so for a :>03 code, which moves Y to 0.5,
        // the check measures from 0.5.
        const double x = startOf(building, code);
        if (pageFull(m_printer.currentY() + m_printer.textHeight(building))) {
            printFooter();
            m_printer.newPage();
            m_printer.setCurrentX(x);
            m_printer.setCurrentY(gsngTopMargin);
            m_printer.print(building);
        } else {
            m_printer.setCurrentX(x);
            m_printer.print(building);
        }
    }

    // Where the last piece of a line starts; centring measures that piece itself.
    double startOf(const QString& piece, const QString& code) {
        if (!code.startsWith(QLatin1String(":>")))
            return gsngLeftMargin;
        const QString selector = code.mid(2, 2);
        const double middle = m_printer.printableWidth() / 2;
        // For example, a printable width of 8 and a piece 2 wide start the piece at 4 - 1 = 3.
        if (selector == QLatin1String("01"))
            return middle - m_printer.textWidth(piece) / 2;
        if (selector == QLatin1String("02"))
            return middle;
        if (selector == QLatin1String("03")) {
            m_printer.setCurrentY(0.5);
            return middle - m_printer.textWidth(piece) / 2;
        }
        return gsngLeftMargin;
    }

    bool pageFull(double bottom) const { return bottom > m_bottomLimit; }

    void breakPage() {
        printFooter();
        m_printer.newPage();
        m_printer.setCurrentY(gsngTopMargin);
    }

    // Footers are printed only here, called at page breaks and by finish, so a job of one page has
    // no footer.
    void printFooter() {
        m_printer.setCurrentY(m_bottomLimit);
        const QString footer = QStringLiteral("- %1 -").arg(m_printer.page());
        m_printer.setCurrentX(m_printer.printableWidth() / 2 - m_printer.textWidth(footer) / 2);
        m_printer.print(footer);
    }

    Printer& m_printer;
    const double m_bottomLimit;
    const double m_lineWidth;
};

} // namespace

void SplitFirstWord() {
    // For "ab cd" the word is "ab " and "cd" is left in the buffer. The next call takes "cd" and
    // empties the buffer, and a further call gives an empty word.
    const qsizetype blank = gstrWrapBuffer.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        gstrWrapWord = gstrWrapBuffer.left(blank + 1);
        gstrWrapBuffer = gstrWrapBuffer.mid(blank + 1);
    } else {
        gstrWrapWord = gstrWrapBuffer;
        gstrWrapBuffer.clear();
    }
}

std::optional<QString> printTextLines(QList<PrintLine>& printLines) {
    try {
        // Zero margins become 1 inch in the shared variables themselves, so they are still 1 after
        // the job.
        for (float* margin : {&gsngTopMargin, &gsngLeftMargin, &gsngBottomMargin, &gsngRightMargin})
            if (*margin == 0.0f)
                *margin = 1.0f;
        if (printLines.isEmpty())
            throw AppError(SubscriptOutOfRange, QStringLiteral("Subscript out of range"));

        std::unique_ptr<Printer> printer;
        try {
            printer = Printer::open(programTitle());
        } catch (const AppError& e) {
            // A cancelled dialog returns nothing, the same as a finished job, so the caller gets
            // no message text.
            if (e.isCancel())
                return std::nullopt; // the user chose not to print
            throw;
        }
        printer->setUnit(Printer::Unit::Inches);
        printer->setCurrentY(gsngTopMargin);
        TextPrintJob job(*printer);
        for (const PrintLine& record : printLines)
            job.printRecord(record);
        job.finish();
        printer->endDoc();
        return std::nullopt;
    } catch (const AppError& e) {
        // The job is dropped: one message, nothing half printed.
        return e.description() + QStringLiteral(" in PrintTextArray function");
    }
}
