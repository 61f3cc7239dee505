/*
 * Builds the payments letter from tables: the letter's parts in the report header, one row per
 * payment in the detail section, the page number in the page footer, and the total with the
 * closing in the report footer. The constructor passes makeLayout's result to Report. fill gives
 * each section its height and adds the controls of its table.
 */
#include "DataReport5.h"

#include "LayoutTable.h"

namespace {

using namespace LayoutTable;

// The letter's parts, one below the other; each grows with its text.
constexpr Control Letter[] = {
    {Kind::Label, "Label1", "Letterhead", 144, 144, 9060, 285, "", 14.25, Grows | Centred},
    {Kind::Label, "Label2", "Date", 144, 576, 9072, 288, "", 0, OneLine},
    {Kind::Label, "Label3", "Address", 144, 864, 9072, 285, "", 0, Grows},
    {Kind::Label, "Label4", "Re", 144, 1152, 9072, 285, "", 0, Grows},
    {Kind::Label, "Label5", "Greeting", 144, 1440, 9072, 285, "", 0, Grows},
};

// The amount reaches the right margin.
constexpr Control Payment[] = {
    {Kind::Field, "Text1", "Payment Description", 144, 144, 3312, 288},
    {Kind::Field, "Text2", "Payment Date", 3600, 144, 2736, 288, "M/d/yyyy", 0, Dates | OneLine},
    {Kind::Field, "Text3", "Payment Amount", 7200, 144, 2145, 285, Money, 0, OneLine},
};

constexpr Control PageNumber[] = {
    {Kind::Label, "Label7", "Page %p", 144, 144, 9072, 288, "", 0, Centred},
};

// The total uses the same left edge and width as the detail's amount (7200 and 2145), so it sits
// under the payment amounts. 7200 + 2145 = 9345, the report width that makeLayout passes.
constexpr Control Total[] = {
    {Kind::Label, "Label8", "Payments Total:", 4176, 432, 2595, 240, "", 0, RightAligned | OneLine},
    {Kind::Function, "Function1", "Payment Amount", 7200, 432, 2145, 240, Money, 0, OneLine},
    {Kind::Label, "Label6", "Closing", 144, 1152, 9060, 285, "", 0, Grows},
};

} // namespace

DataReport5::DataReport5() : Report(makeLayout()) {
}

ReportLayout DataReport5::makeLayout() {
    ReportLayout layout = inchMargins(QStringLiteral("DataReport5"), 9345);
    fill(layout.reportHeader(), 1800, Letter);
    // The page header gets no controls: the empty braces make an empty span, and the height of 0
    // leaves no room for it.
    fill(layout.pageHeader(), 0, {});
    fill(layout.detail(), 495, Payment);
    fill(layout.pageFooter(), 435, PageNumber);
    fill(layout.reportFooter(), 1650, Total);
    return layout;
}
