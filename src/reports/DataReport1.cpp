/*
 * Builds the fixed layout of a report that shows each log as a block of labelled fields, with a
 * title, a thin page footer and a total of the durations at the end. The detail block is made from
 * the DetailRows table, where each row adds a label and a field and the column's name decides how
 * the field behaves. The layout is 9240 twips wide; the rate, the duration and the total each end
 * exactly at that width.
 */
#include "DataReport1.h"

#include "LayoutTable.h"

namespace {

// One line of the table: a label (name, caption, left edge, width) and its bound field (name,
// column, left edge, width), sharing a top and a field height in twips.
struct DetailRow {
    const char* label;
    const char* caption;
    int labelLeft;
    int labelWidth;
    const char* field;
    const char* column;
    int fieldLeft;
    int fieldWidth;
    int top;
    int height;
};

// Labels and bound fields of one log's block, in twips within the block. The rate and the
// duration reach the right edge of the report.
constexpr DetailRow DetailRows[] = {
    {"Label2", "Client:", 0, 570, "Text1", "Client", 1440, 3030, 0, 285},
    {"Label3", "Project:", 4896, 720, "Text2", "Project", 5616, 3030, 0, 285},
    {"Label4", "Employee:", 0, 855, "Text3", "Employee", 1440, 3030, 288, 285},
    {"Label5", "Rate:", 4896, 585, "Text4", "Rate", 5616, 3624, 288, 285},
    {"Label6", "Log summary:", 0, 1140, "Text5", "Log Summary", 1440, 7200, 576, 285},
    {"Label7", "Log:", 0, 420, "Text6", "Vellagon", 1440, 7776, 864, 285},
    {"Label8", "Beginning Time:", 0, 1290, "Text7", "Beginning Time", 1440, 2010, 1152, 300},
    // As wide as the beginning (up to the duration's label): "12/31/2026 12:30:00 PM" fits.
    {"Label9", "Ending Time:", 3600, 1305, "Text8", "Ending Time", 4896, 2010, 1152, 300},
    {"Label10", "Duration:", 7200, 870, "Text9", "Duration", 8064, 1176, 1152, 300},
};

// The columns whose values are figures, dates or times: each stands whole on its line.
bool isFigure(const QString& column) {
    // Rate, Duration and every column ending in " Time" count as figures, dates or times.
    return column == QLatin1String("Rate") || column == QLatin1String("Duration") ||
           column.endsWith(QLatin1String(" Time"));
}

} // namespace

DataReport1::DataReport1() : Report(makeLayout()) {
}

ReportLayout DataReport1::makeLayout() {
    ReportLayout layout = LayoutTable::inchMargins(QStringLiteral("Vellagons"), 9240);

    ReportSection& header = layout.reportHeader();
    header.setHeight(645);
    header.addLabel(QStringLiteral("Label1"), QStringLiteral("Vellagon Report"), 144, 0, 9072, 576)
        .setFont(QStringLiteral("Arial"), 14.25, true)
        .setAlignment(Qt::AlignHCenter)
        .setCanGrow();

    layout.pageHeader().setHeight(0);

    ReportSection& detail = layout.detail();
    // The detail is 1875 twips high; its last row starts at 1152 and is 300 high, ending at 1452.
    detail.setHeight(1875);
    for (const DetailRow& row : DetailRows) {
        detail
            .addLabel(QLatin1String(row.label), QLatin1String(row.caption), row.labelLeft, row.top,
                      row.labelWidth, 285)
            .setFitToWidth();
        ReportControl& field = detail.addField(QLatin1String(row.field), QLatin1String(row.column),
                                               row.fieldLeft, row.top, row.fieldWidth, row.height);
        const QString column = QLatin1String(row.column);
        // Only the log's own column, bound to Text6, grows downward with long text.
        if (column == QLatin1String("Vellagon"))
            field.setCanGrow();
        if (column.endsWith(QLatin1String(" Time")))
            field.setDateColumn();
        if (isFigure(column))
            field.setFitToWidth();
    }

    layout.pageFooter().setHeight(45);

    ReportSection& footer = layout.reportFooter();
    footer.setHeight(1305);
    footer
        .addLabel(QStringLiteral("Label11"), QStringLiteral("Total time spent:"), 6048, 288, 1290,
                  285)
        .setFitToWidth();
    footer
        .addFunction(QStringLiteral("Function1"), QStringLiteral("Duration"), 7488, 288, 1752, 285)
        .setFormat(QStringLiteral("#,###.0 hours"))
        .setFitToWidth();
    return layout;
}
