/*
 * Builds report layouts. A layout holds its five named sections, each section holds its controls,
 * and each control is set up through chained setters that return the control itself. Sections and
 * controls are found by name without regard to case. The throwing lookups raise AppError with the
 * ElementNotFound code for an unknown name, while findControl answers null. A new control copies
 * its section's font when it is added, so a later change of font name or size reaches existing
 * controls only through setFontName or setFontSize.
 */
#include "ReportLayout.h"

#include "platform/base/AppError.h"

namespace {
constexpr int ElementNotFound = 35601;
} // namespace

ReportControl& ReportControl::setFont(const QString& fontName, double points, bool bold) {
    font.name = fontName;
    font.size = points;
    font.bold = bold;
    return *this;
}

ReportControl& ReportControl::setAlignment(Qt::AlignmentFlag align) {
    alignment = align;
    return *this;
}

ReportControl& ReportControl::setCanGrow(bool grow) {
    canGrow = grow;
    return *this;
}

ReportControl& ReportControl::setFitToWidth(bool fit) {
    fitToWidth = fit;
    return *this;
}

ReportControl& ReportControl::setFormat(const QString& displayFormat) {
    format = displayFormat;
    return *this;
}

ReportControl& ReportControl::setDateColumn(bool isDate) {
    dateColumn = isDate;
    return *this;
}

ReportSection::ReportSection(const QString& name, int height, const ReportFont& font)
    : m_name(name), m_height(height), m_font(font) {
}

// The pointer points into m_controls, so it should not be kept across later add calls, which may
// make the list grow and move its items.
const ReportControl* ReportSection::findControl(const QString& name) const {
    for (const ReportControl& c : m_controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The first match wins: add does not reject a duplicate name, and a later control of the same name
// cannot be reached here.
ReportControl& ReportSection::control(const QString& name) {
    for (ReportControl& c : m_controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    throw AppError(ElementNotFound, QStringLiteral("Element not found: %1").arg(name));
}

// The control's own font is replaced by the section's, so a font set on it before adding is lost.
// The returned reference stays valid only until the list grows again.
ReportControl& ReportSection::add(ReportControl control) {
    control.font = m_font;
    m_controls.append(std::move(control));
    return m_controls.last();
}

ReportControl& ReportSection::addLabel(const QString& name, const QString& caption, int left,
                                       int top, int width, int height) {
    ReportControl c;
    c.name = name;
    c.kind = ReportControl::Kind::Label;
    c.caption = caption;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return add(c);
}

ReportControl& ReportSection::addField(const QString& name, const QString& dataField, int left,
                                       int top, int width, int height) {
    // A field is built as a label so that its geometry and font are set in one place; only the
    // kind changes, and the caption stays empty.
    ReportControl& c = addLabel(name, {}, left, top, width, height);
    c.kind = ReportControl::Kind::Field;
    c.dataField = dataField;
    return c;
}

ReportControl& ReportSection::addFunction(const QString& name, const QString& dataField, int left,
                                          int top, int width, int height) {
    // A function is built on a field, so it also carries its dataField.
    ReportControl& c = addField(name, dataField, left, top, width, height);
    c.kind = ReportControl::Kind::Function;
    return c;
}

ReportControl& ReportSection::addLine(const QString& name, int left, int top, int width,
                                      int height) {
    // A line has no caption; its width and height give the far corner from its top left.
    ReportControl& c = addLabel(name, {}, left, top, width, height);
    c.kind = ReportControl::Kind::Line;
    return c;
}

void ReportSection::setFontName(const QString& fontName) {
    for (ReportControl& c : m_controls)
        c.font.name = fontName;
}

void ReportSection::setFontSize(double points) {
    for (ReportControl& c : m_controls)
        c.font.size = points;
}

ReportLayout::ReportLayout(const QString& caption, int reportWidth, const ReportFont& font)
    : caption(caption), reportWidth(reportWidth) {
    // All five sections are made in this fixed order with height 0, so section() never throws for
    // the five constant names. Heights are set later through setHeight.
    for (const char* name : {ReportHeader, PageHeader, Detail, PageFooter, ReportFooter})
        m_sections.append(ReportSection(QLatin1String(name), 0, font));
}

// Columns keep the order in which they first appear across the sections. "Qty" and "qty" are
// listed once, under the first spelling. Labels, lines and fields with an empty dataField add
// nothing.
QStringList ReportLayout::boundColumns() const {
    QStringList columns;
    for (const ReportSection& s : m_sections)
        for (const ReportControl& c : s.controls())
            if ((c.kind == ReportControl::Kind::Field || c.kind == ReportControl::Kind::Function) &&
                !c.dataField.isEmpty() && !columns.contains(c.dataField, Qt::CaseInsensitive))
                columns << c.dataField;
    return columns;
}

ReportSection& ReportLayout::section(const QString& name) {
    for (ReportSection& s : m_sections)
        if (s.name().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    throw AppError(ElementNotFound, QStringLiteral("Element not found: %1").arg(name));
}

const ReportSection& ReportLayout::section(const QString& name) const {
    // The const overload reuses the non-const search and changes nothing through the cast.
    return const_cast<ReportLayout*>(this)->section(name);
}
