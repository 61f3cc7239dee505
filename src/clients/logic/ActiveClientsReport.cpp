/*
 * Builds the rows of the active clients report. statement() assembles one SELECT that joins each
 * client's fields into multi-line text columns, and records() runs it through a Records source.
 * Records hands most values straight from the underlying SqlRecordSource. For the Client, CaseInfo
 * and Defendant columns it rewrites the text on each read: the zip code on the city line takes its
 * masked form, and each figure after a caption keeps its blanks as no-break spaces. Column
 * positions are resolved once in the constructor and used by every later value() call.
 */
#include "ActiveClientsReport.h"

#include "platform/input/InputMask.h"
#include "platform/reporting/ReportData.h"

namespace {

// The line separator inside the assembled columns. keepFiguresWhole splits and rejoins on it, so
// it must match the character the statement inserts through CRMark.
const QString CR = QStringLiteral("\r");
// Where the statement starts a line: the apostrophe that opens a one-character literal, and
// the carriage return in it.
const QString CRMark = QStringLiteral("'\r");

// The lines that end in a telephone number or a date, by the caption they start with.
const QStringList FigureCaptions = {
    QStringLiteral("Home: "),          QStringLiteral("Work: "),
    QStringLiteral("Cell: "),          QStringLiteral("Alternative: "),
    QStringLiteral("OPA Telephone: "), QStringLiteral("Retainer Date: "),
};

// The column wraps its lines at their blanks; a telephone number or a date stays whole on
// one line, its blanks made no-break spaces.
QString keepFiguresWhole(const QString& text) {
    // A value with no carriage return gives a single line, which is still checked against the
    // captions.
    QStringList lines = text.split(CR);
    for (QString& line : lines)
        for (const QString& caption : FigureCaptions)
            if (line.startsWith(caption)) {
                // Only the text after the caption changes. For example, "Home: (518) 555-1234"
                // keeps the blank after "Home:", and the blank inside the number becomes a
                // no-break space.
                const QString figure =
                    line.mid(caption.size()).replace(QLatin1Char(' '), QChar::Nbsp);
                line = caption + figure;
                // No caption is a prefix of another, so at most one can match a line.
                break;
            }
    // Joining on the same separator keeps the number and order of lines unchanged.
    return lines.join(CR);
}

// A record source over the report statement that adjusts three of its text columns as they are
// read.
class Records : public ReportRecordSource {
public:
    Records(const Database& db, const QString& sql) : m_rows(db, sql) {
        // The indices are looked up by name once here, so value() compares plain integers on every
        // call.
        m_client = m_rows.columnIndex(QStringLiteral("Client"));
        m_caseInfo = m_rows.columnIndex(QStringLiteral("CaseInfo"));
        m_defendant = m_rows.columnIndex(QStringLiteral("Defendant"));
        m_city = m_rows.columnIndex(QStringLiteral("Active Client City"));
        m_state = m_rows.columnIndex(QStringLiteral("Active Client State"));
        m_zip = m_rows.columnIndex(QStringLiteral("Active Client Zip Code"));
    }

    int rowCount() const override { return m_rows.rowCount(); }
    int columnIndex(const QString& name) const override { return m_rows.columnIndex(name); }

    QVariant value(int row, int column) const override {
        const QVariant value = m_rows.value(row, column);
        // A null passes through as null, not as an empty string.
        if (value.isNull())
            return value;
        // Only the Client column holds the address, so only it gets the zip rewrite before the
        // figure pass.
        if (column == m_client)
            return keepFiguresWhole(withPrintedZip(row, value.toString()));
        if (column == m_caseInfo || column == m_defendant)
            return keepFiguresWhole(value.toString());
        return value;
    }

private:
    QString withPrintedZip(int row, QString text) const {
        const QString zip = m_rows.value(row, m_zip).toString();
        const QString printed = m_zipMask.normalized(zip);
        // An absent zip, or one the mask already prints as stored, leaves the text as it is.
        if (zip.isEmpty() || printed == zip)
            return text;
        // The city line ends with its zip code: "\r" city ", " state "  " zip.
        const QString line = CR + m_rows.value(row, m_city).toString() + QStringLiteral(", ") +
                             m_rows.value(row, m_state).toString() + QStringLiteral("  ");
        // This rebuilds the city line as the statement writes it. With city "Albany", state "NY"
        // and zip "122071234", it finds "\rAlbany, NY  122071234" and replaces the nine digits
        // after the prefix with "12207-1234". If city or state is empty, the statement leaves out
        // this line, the search fails, and the text is returned unchanged. Only the first
        // occurrence is replaced.
        const qsizetype at = text.indexOf(line + zip);
        if (at >= 0)
            text.replace(at + line.size(), zip.size(), printed);
        return text;
    }

    SqlRecordSource m_rows;
    // The box's mask; normalized() gives the printed form, so "12207-" becomes "12207".
    InputMask m_zipMask{QStringLiteral("#####-####")};
    // Stays -1 until the constructor resolves each column.
    int m_client = -1;
    int m_caseInfo = -1;
    int m_defendant = -1;
    int m_city = -1;
    int m_state = -1;
    int m_zip = -1;
};

} // namespace

namespace ActiveClientsReport {

// Each optional field is wrapped as IIF(field<>'', '\r' + caption + field, ''), so an empty field
// adds no line. Telephones print through '(###) ###-####'. The email line ends in two carriage
// returns, which leaves a blank line at the end of Client. CaseInfo starts with the retainer date
// and no leading break.
QString statement() {
    return QStringLiteral("SELECT *, [Client First Name] + ' ' + [Client Last Name] + ") +
           QStringLiteral("IIF([Active Client First Address]<>'',") + CRMark +
           QStringLiteral("' + [Active Client First Address],'') + ") +
           QStringLiteral("IIF([Active Client Second Address]<>'',") + CRMark +
           QStringLiteral("' + [Active Client Second Address],'') + ") +
           QStringLiteral("IIF([Active Client Third Address]<>'',") + CRMark +
           QStringLiteral("' + [Active Client Third Address],'') + ") +
           QStringLiteral("IIF([Active Client City]<>'' AND [Active Client State]<>'',") + CRMark +
           QStringLiteral("' + [Active Client City] + ', '") +
           QStringLiteral(" + [Active Client State] + IIF([Active Client Zip Code]<>'',") +
           QStringLiteral("'  ' + [Active Client Zip Code],''),'') + ") +
           QStringLiteral("IIF([Active Client Home Telephone]<>'',") + CRMark +
           QStringLiteral("' + 'Home: ' + Format([Active Client Home Telephone],'(###) "
                          "###-####'),'') + ") +
           QStringLiteral("IIF([Active Client Work Telephone]<>'',") + CRMark +
           QStringLiteral("' + 'Work: ' + Format([Active Client Work Telephone],'(###) "
                          "###-####'),'') + ") +
           QStringLiteral("IIF([Active Client Cell Telephone]<>'',") + CRMark +
           QStringLiteral("' + 'Cell: ' + Format([Active Client Cell Telephone],'(###) "
                          "###-####'),'') + ") +
           QStringLiteral("IIF([Active Client Alternative Telephone]<>'',") + CRMark +
           QStringLiteral("' + 'Alternative: ' + Format([Active Client Alternative "
                          "Telephone],'(###) ###-####'),'') + ") +
           QStringLiteral("IIF([Active Client Email Address]<>'',") + CRMark +
           QStringLiteral("' + 'Email: ' + [Active Client Email Address] + '") + CR + CR +
           QStringLiteral("','') AS Client, ") +
           QStringLiteral("IIF(IsNull([Active Client Retainer Date]) OR Cstr([Active Client "
                          "Retainer Date])='',") +
           QStringLiteral("'','Retainer Date: ' + Format(Cstr([Active Client Retainer "
                          "Date]),'mmmm d, yyyy')) + ") +
           QStringLiteral("IIF([Active Client Referrer]<>'',") + CRMark +
           QStringLiteral("' + 'Referrer: ' + ([Active Client Referrer]),'') + ") +
           QStringLiteral("IIF([Active Client Retainer Terms]<>'',") + CRMark +
           QStringLiteral("' + 'Retainer Terms: ' + ([Active Client Retainer Terms]),'') + ") +
           QStringLiteral("IIF([Active Client Claim Type]<>'',") + CRMark +
           QStringLiteral("' + 'Claim Type: ' + [Active Client Claim Type],'') + ") +
           QStringLiteral("IIF([Active Client Forum]<>'',") + CRMark +
           QStringLiteral("' + 'Forum: ' + [Active Client Forum],'') + ") +
           QStringLiteral("IIF([Active Client Claim Number]<>'',") + CRMark +
           QStringLiteral("' + 'Claim Number: '") +
           QStringLiteral(" + [Active Client Claim Number],'') AS CaseInfo, ") +
           QStringLiteral("IIF([Active Client Defendant]<>'',") + CRMark +
           QStringLiteral("' + 'Defendant: ' + [Active Client Defendant],'') + ") +
           QStringLiteral("IIF([Active Client Opposing Attorney]<>'',") + CRMark +
           QStringLiteral("' + 'Opposing Attorney: ' + [Active Client Opposing Attorney],'') + ") +
           QStringLiteral("IIF([Active Client OPA Telephone]<>'',") + CRMark +
           QStringLiteral("' + 'OPA Telephone: '") +
           QStringLiteral(" + Format([Active Client OPA Telephone], '(###) ###-####'),'') AS "
                          "Defendant, ") +
           QStringLiteral("IIF([Active Client Things To Do]<>'',") +
           QStringLiteral("[Active Client Things To Do],'') AS [Things To Do] ") +
           QStringLiteral("FROM [Active Clients] ") +
           QStringLiteral("ORDER BY [Client Last Name], [Client First Name]");
}

// The caller gets shared, read-only access to the rows. Records reads them when it is constructed,
// with the statement built fresh on each call.
std::shared_ptr<const ReportRecordSource> records(const Database& db) {
    return std::make_shared<Records>(db, statement());
}

} // namespace ActiveClientsReport
