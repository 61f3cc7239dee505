#include "ReportDocument.h"

#include "ReportData.h"
#include "ReportText.h"
#include "TextFit.h"
#include "platform/base/AppError.h"
#include "platform/money/Currency.h"
#include "platform/text/VbFormat.h"

#include <QFontMetricsF>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

namespace {

constexpr double Epsilon = 0.01;
constexpr int InvalidUse = 5;
// The count keeps where a page begins about once in this many pages (where no block is split
// between two pages): a page is laid out again from there, the pages before it counted.
constexpr int PagesPerMark = 16;
// Pages laid out whole that are kept: the one shown and those next to it.
constexpr int KeptPages = 4;

bool hasLineBreak(QStringView text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// A value shown by a bound field: through its format, else as the value converts to text.
QString fieldText(const QVariant& value, const ReportControl& c) {
    if (value.isNull())
        return {};
    if (!c.format.isEmpty())
        return VbFormat::format(value, c.format);
    if (c.dateColumn && value.typeId() == QMetaType::QString) {
        if (const auto date = VbFormat::parseDate(value.toString()))
            return VbFormat::cstr(QVariant(*date));
    }
    return VbFormat::cstr(value);
}

// Whether a value shows on one line at most, whatever a format of no line breaks makes of it.
bool showsOnOneLine(const QVariant& value) {
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return !hasLineBreak(value.toString());
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<PlacedText> ReportPage::textsOf(const QString& control) const {
    QList<PlacedText> result;
    for (const PlacedText& t : texts)
        if (t.control.compare(control, Qt::CaseInsensitive) == 0)
            result << t;
    return result;
}

class ReportDocument::Engine {
public:
    using Metrics = ReportText::Metrics;

    // A text's height: from the control's top to the foot of its last line.
    static double heightOf(double top, qsizetype lines, double lineHeight) {
        return top + lines * lineHeight;
    }

    // What a control shows: its lines, where each starts, the font they are in, and how far
    // below the control's top the first one stands.
    struct Shown {
        QStringList lines;
        QList<double> starts;
        const Metrics* metrics = nullptr;
        double top = 0;

        double height() const { return heightOf(top, lines.size(), metrics->lineHeight); }
    };

    struct ControlInfo {
        const ReportControl* control = nullptr;
        const Metrics* metrics = nullptr;
        int column = -1;
        bool hasPageNumber = false;
        bool hasPageTotal = false;
        bool fixed = false; // shows the same whatever the record and page
        QString fixedText;  // a function's total
        std::optional<Shown> cached;
        std::vector<int> above; // controls that start above this one's top
        // A fitted field: whether a text of one line keeps the control's height at any size
        // it may be shown at (worked out when first needed).
        std::optional<bool> fitKeepsHeight;
    };

    struct SectionInfo {
        const ReportSection* section = nullptr;
        std::vector<ControlInfo> controls; // by top
    };

    // A section laid out for one record or page: its texts and lines placed from its top, or
    // (measured) only its height, as the count needs it.
    struct Block {
        double height = 0;
        QList<PlacedText> texts;
        QList<PlacedLine> lines;
        bool measured = false;
        bool empty = false; // measured: the section has nothing in it
        int row = -1;       // the record of a detail block
        int page = 0;       // the page it was made for
    };

    // Where a layout stands between two pages.
    struct Cursor {
        int pages = 0; // pages made
        int nextRow = 0;
        bool footerTaken = false;
        std::optional<Block> carry; // the rest of a block that did not fit the page before
        bool complete = false;
    };

    // Where a page begins that starts with a block of its own: what a page is laid out from.
    struct Mark {
        int page; // from 0
        int nextRow;
        bool footerTaken;
    };

    Engine(const ReportLayout& l, std::shared_ptr<const ReportRecordSource> source)
        : layout(l), data(std::move(source)) {
        rows = data ? data->rowCount() : 0;
        // Totals shown at the end are added up as the count goes through the records; one
        // shown earlier is added up before any page.
        for (const char* name : {ReportLayout::ReportHeader, ReportLayout::PageHeader,
                                 ReportLayout::Detail, ReportLayout::PageFooter})
            for (const ReportControl& c : layout.section(QLatin1String(name)).controls())
                totalsFirst |= c.kind == ReportControl::Kind::Function;
        header = prepare(layout.reportHeader());
        pageHeader = prepare(layout.pageHeader());
        detail = prepare(layout.detail());
        pageFooter = prepare(layout.pageFooter());
        footer = prepare(layout.reportFooter());
        for (ControlInfo& ci : footer.controls)
            if (ci.control->kind == ReportControl::Kind::Function && !totalsFirst) {
                totalled.push_back(&ci);
                running.emplace_back();
            }
        for (const SectionInfo* s : {&header, &pageHeader, &detail, &pageFooter, &footer})
            for (const ControlInfo& ci : s->controls)
                usesPageTotal |= ci.hasPageTotal;
        marks.push_back({0, 0, false});
    }

    static QString totalText(const ReportControl& c, const Currency& total) {
        const QVariant sum = QVariant::fromValue(total);
        return c.format.isEmpty() ? VbFormat::cstr(sum) : VbFormat::format(sum, c.format);
    }

    AppError totalTooLarge(const ReportControl& c) const {
        return AppError(AppError::Overflow, QStringLiteral("The total of %1 is too large to be "
                                                           "shown, so the report was not made.")
                                                .arg(c.dataField));
    }

    SectionInfo prepare(const ReportSection& section) {
        SectionInfo info;
        info.section = &section;
        for (const ReportControl& c : section.controls()) {
            ControlInfo ci;
            ci.control = &c;
            ci.metrics = &measure.metricsOf(c.font);
            if (c.kind == ReportControl::Kind::Label) {
                ci.hasPageNumber = c.caption.contains(QLatin1String("%p"));
                ci.hasPageTotal = c.caption.contains(QLatin1String("%P"));
            } else if (c.kind != ReportControl::Kind::Line && data) {
                ci.column = data->columnIndex(c.dataField);
                if (ci.column < 0 && rows > 0)
                    throw AppError(
                        InvalidUse,
                        QStringLiteral("The report's data has no column %1.").arg(c.dataField));
            }
            ci.fixed = c.kind == ReportControl::Kind::Function ||
                       (c.kind == ReportControl::Kind::Label && !ci.hasPageNumber);
            if (c.kind == ReportControl::Kind::Function && totalsFirst) {
                const std::optional<Currency> total =
                    ci.column >= 0 ? columnTotal(*data, ci.column) : Currency();
                // Added up before any page, so that no page shows without its total.
                if (!total)
                    throw totalTooLarge(c);
                ci.fixedText = totalText(c, *total);
            }
            info.controls.push_back(std::move(ci));
        }
        std::stable_sort(info.controls.begin(), info.controls.end(),
                         [](const ControlInfo& a, const ControlInfo& b) {
                             return a.control->top < b.control->top;
                         });
        for (size_t i = 0; i < info.controls.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (info.controls[j].control->top < info.controls[i].control->top)
                    info.controls[i].above.push_back(int(j));
        return info;
    }

    // ---- totals added up on the way

    void addToTotals(int row) {
        for (size_t k = 0; k < totalled.size(); ++k) {
            const ControlInfo& ci = *totalled[k];
            if (ci.column < 0)
                continue;
            try {
                if (const std::optional<Currency> value =
                        Currency::fromSqlValue(data->value(row, ci.column)))
                    running[k] += *value;
            } catch (const AppError& e) {
                if (e.number() != AppError::Overflow)
                    throw;
                throw totalTooLarge(*ci.control);
            }
        }
    }

    void finishTotals() {
        for (size_t k = 0; k < totalled.size(); ++k)
            totalled[k]->fixedText = totalText(*totalled[k]->control, running[k]);
    }

    Shown show(const ControlInfo& ci, const QString& text, double left) const {
        const ReportControl& c = *ci.control;
        Shown shown;
        shown.metrics = ci.metrics;
        if (c.fitToWidth) {
            if (!text.isEmpty())
                shown.lines = ReportText::paragraphs(text);
            shown.metrics = &measure.fitted(*ci.metrics, shown.lines, c.width);
            shown.top = ReportText::fittedTop(*ci.metrics, *shown.metrics);
        } else {
            shown.metrics = &measure.withinWidth(*ci.metrics, text, c.width);
            shown.lines =
                measure.wrap(text, *shown.metrics, c.width, maxLinesOf(c, *shown.metrics));
        }
        shown.starts = measure.lineStarts(shown.lines, *shown.metrics, c, left);
        return shown;
    }

    int maxLinesOf(const ReportControl& c, const Metrics& m) const {
        if (c.canGrow)
            return std::numeric_limits<int>::max();
        return std::max(1, int(std::floor(c.height / m.lineHeight + Epsilon)));
    }

    // Whether a fitted text of one line keeps its control's height at whatever size it is
    // shown: at its font's own size and at every smaller one that fitting it may choose, its
    // line ends within the control. Then the count need not measure it.
    bool keepsHeightWhenFitted(const Metrics& own, double height) const {
        const auto within = [&](const Metrics& shown) {
            return heightOf(ReportText::fittedTop(own, shown), 1, shown.lineHeight) <= height;
        };
        if (!within(own))
            return false;
        // The sizes TextFit::pointSize may give: whole steps, or steps down from the size.
        const double size = own.spec.size;
        std::vector<double> sizes{TextFit::Step};
        for (int k = 1; k * TextFit::Step < size; ++k)
            sizes.push_back(k * TextFit::Step);
        for (double points = size - TextFit::Step; points > TextFit::Step; points -= TextFit::Step)
            sizes.push_back(points);
        for (const double points : sizes) {
            ReportFont smaller = own.spec;
            smaller.size = points;
            if (!within(measure.metricsOf(smaller)))
                return false;
        }
        return true;
    }

    QString textOf(const ControlInfo& ci, int row, int page) const {
        const ReportControl& c = *ci.control;
        switch (c.kind) {
        case ReportControl::Kind::Label: {
            if (!ci.hasPageNumber)
                return c.caption;
            QString text = c.caption;
            return text.replace(QLatin1String("%p"), QString::number(page));
        }
        case ReportControl::Kind::Field:
            if (row < 0 || ci.column < 0)
                return {};
            return fieldText(data->value(row, ci.column), c);
        case ReportControl::Kind::Function:
            return ci.fixedText;
        case ReportControl::Kind::Line:
            break;
        }
        return {};
    }

    const Shown& fixedShown(ControlInfo& ci, int row, int page) {
        if (!ci.cached)
            ci.cached = show(ci, textOf(ci, row, page), layout.leftMargin + ci.control->left);
        return *ci.cached;
    }

    // A control's height in a block: its own, or that of its text where it grows.
    double grownHeight(ControlInfo& ci, int row, int page, Shown* shown) {
        const ReportControl& c = *ci.control;
        const bool grows = c.canGrow || c.fitToWidth;
        if (shown) {
            *shown = ci.fixed ? fixedShown(ci, row, page)
                              : show(ci, textOf(ci, row, page), layout.leftMargin + c.left);
            return grows ? std::max<double>(c.height, shown->height()) : c.height;
        }
        // Measured only: the lines are counted, not made, and a fitted figure of one line is
        // not measured where no size it may take changes its height.
        if (!grows)
            return c.height;
        if (ci.fixed)
            return std::max<double>(c.height, fixedShown(ci, row, page).height());
        if (c.fitToWidth) {
            if (c.kind == ReportControl::Kind::Field && !hasLineBreak(c.format)) {
                if (!ci.fitKeepsHeight)
                    ci.fitKeepsHeight = keepsHeightWhenFitted(*ci.metrics, c.height);
                if (*ci.fitKeepsHeight &&
                    (row < 0 || ci.column < 0 || showsOnOneLine(data->value(row, ci.column))))
                    return c.height;
            }
            return std::max<double>(
                c.height, show(ci, textOf(ci, row, page), layout.leftMargin + c.left).height());
        }
        const QString text = textOf(ci, row, page);
        const Metrics& m = measure.withinWidth(*ci.metrics, text, c.width);
        ReportText::CountedLines lines;
        measure.wrapInto(text, m, c.width, maxLinesOf(c, m), lines);
        return std::max<double>(c.height, heightOf(0, lines.size(), m.lineHeight));
    }

    // A section for a record (or none) on a page: laid out, or only measured.
    Block layOutSection(SectionInfo& info, int row, int page, bool measured = false) {
        Block block;
        block.row = row;
        block.page = page;
        block.measured = measured;
        block.empty = info.controls.empty();
        const size_t n = info.controls.size();
        std::vector<double> heights(n), growth(n), shift(n, 0.0);
        std::vector<Shown> shown(measured ? 0 : n);
        for (size_t i = 0; i < n; ++i) {
            ControlInfo& ci = info.controls[i];
            const ReportControl& c = *ci.control;
            heights[i] = c.kind == ReportControl::Kind::Line
                             ? c.height
                             : grownHeight(ci, row, page, measured ? nullptr : &shown[i]);
            growth[i] = heights[i] - c.height;
        }
        double extra = 0;
        for (size_t i = 0; i < n; ++i) {
            // A control that grows pushes down every control that starts below its top: one
            // that was wholly below it keeps its distance, one that started within its height
            // goes below the text that now fills it.
            const ReportControl& c = *info.controls[i].control;
            for (int j : info.controls[i].above) {
                const ReportControl& a = *info.controls[j].control;
                const double overlap =
                    growth[j] > 0 ? std::max(0.0, double(a.top + a.height - c.top)) : 0.0;
                shift[i] = std::max(shift[i], shift[j] + growth[j] + overlap);
            }
            extra = std::max(extra, shift[i] + growth[i]);
        }
        block.height = info.section->height() + extra;
        if (measured)
            return block;

        for (size_t i = 0; i < n; ++i) {
            const ControlInfo& ci = info.controls[i];
            const ReportControl& c = *ci.control;
            const double left = layout.leftMargin + c.left;
            const double top = c.top + shift[i];
            if (c.kind == ReportControl::Kind::Line) {
                block.lines << PlacedLine{info.section->name(), c.name,
                                          QLineF(left, top, left + c.width, top + c.height)};
                continue;
            }
            PlacedText t;
            t.section = info.section->name();
            t.control = c.name;
            t.row = row;
            t.rect = QRectF(left, top, c.width, heights[i]);
            t.font = shown[i].metrics->spec;
            t.alignment = c.alignment;
            t.lineHeight = shown[i].metrics->lineHeight;
            t.textTop = shown[i].top;
            t.lines = std::move(shown[i].lines);
            t.lineX = std::move(shown[i].starts);
            t.needsPageTotal = ci.hasPageTotal;
            block.texts << std::move(t);
        }
        return block;
    }

    // A measured block laid out, to be split or placed.
    void makeWhole(Block& block) {
        if (block.measured)
            block = layOutSection(detail, block.row, block.page);
    }

    static bool isEmpty(const Block& block) {
        return block.measured ? block.empty : block.texts.isEmpty() && block.lines.isEmpty();
    }

    // Cuts block at or above cut between two lines of text: block keeps what follows, the
    // returned block what goes above. Nothing when no line fits above the cut, unless forced
    // (a fresh page must take something: a line taller than the page is then cut off).
    static std::optional<Block> split(Block& block, double available, bool forced) {
        double cut = available;
        for (bool changed = true; changed;) {
            changed = false;
            for (const PlacedText& t : block.texts)
                for (int k = 0; k < t.lines.size(); ++k) {
                    const double top = t.lineTop(k);
                    if (top < cut - Epsilon && top + t.lineHeight > cut + Epsilon) {
                        cut = top;
                        changed = true;
                    }
                }
        }
        if (cut <= Epsilon) {
            if (!forced)
                return std::nullopt;
            cut = available;
        }

        Block above;
        Block below;
        above.height = cut;
        below.height = block.height - cut;
        for (PlacedText& t : block.texts) {
            int keep = 0;
            while (keep < t.lines.size() && t.lineTop(keep) < cut - Epsilon)
                ++keep;
            if (t.rect.top() >= cut - Epsilon && keep == 0) {
                t.rect.translate(0, -cut);
                below.texts << std::move(t);
                continue;
            }
            if (keep == t.lines.size()) {
                if (t.rect.bottom() > cut)
                    t.rect.setBottom(cut);
                above.texts << std::move(t);
                continue;
            }
            PlacedText rest = t;
            const double restTop = t.lineTop(keep);
            rest.lines = t.lines.mid(keep);
            rest.lineX = t.lineX.mid(keep);
            rest.rect =
                QRectF(t.rect.left(), restTop - cut, t.rect.width(), t.rect.bottom() - restTop);
            rest.textTop = 0;
            t.lines = t.lines.mid(0, keep);
            t.lineX = t.lineX.mid(0, keep);
            t.rect.setBottom(cut);
            above.texts << std::move(t);
            below.texts << std::move(rest);
        }
        for (PlacedLine& l : block.lines) {
            if (std::min(l.twips.y1(), l.twips.y2()) < cut) {
                above.lines << l;
            } else {
                l.twips.translate(0, -cut);
                below.lines << l;
            }
        }
        block = std::move(below);
        return above;
    }

    // Puts a block on the page at y (a page counted only takes its height).
    void place(ReportPage* page, Block& block, double y) {
        if (!page)
            return;
        makeWhole(block);
        for (PlacedText& t : block.texts) {
            t.rect.translate(0, y);
            if (t.needsPageTotal) {
                // Laid out with "%P" as it stands, as the count measured it; the number of
                // pages, known by now, takes its place.
                const ControlInfo& ci = *findControl(t);
                QString text = textOf(ci, -1, page->number);
                text.replace(QLatin1String("%P"), QString::number(count.pages));
                Shown shown = show(ci, text, t.rect.left());
                t.lines = std::move(shown.lines);
                t.lineX = std::move(shown.starts);
                t.font = shown.metrics->spec;
                t.lineHeight = shown.metrics->lineHeight;
                t.textTop = shown.top;
                t.needsPageTotal = false;
            }
            page->texts << std::move(t);
        }
        for (PlacedLine& l : block.lines) {
            l.twips.translate(0, y);
            page->lines << std::move(l);
        }
    }

    const ControlInfo* findControl(const PlacedText& t) const {
        for (const SectionInfo* s : {&header, &pageHeader, &detail, &pageFooter, &footer})
            if (s->section->name() == t.section)
                for (const ControlInfo& ci : s->controls)
                    if (ci.control->name == t.control)
                        return &ci;
        return nullptr;
    }

    // The next block of a layout: a record's (passing over one another program deleted), then
    // the report footer. The count adds up the totals on its way.
    std::optional<Block> nextBlock(Cursor& at, int page, bool whole) {
        while (at.nextRow < rows) {
            const int row = at.nextRow++;
            if (!data->hasRow(row))
                continue;
            if (&at == &count)
                addToTotals(row);
            return layOutSection(detail, row, page, !whole);
        }
        if (!at.footerTaken) {
            at.footerTaken = true;
            if (&at == &count)
                finishTotals();
            return layOutSection(footer, -1, page);
        }
        return std::nullopt;
    }

    // Lays out the page that follows where `at` stands, into page, or only counts it.
    void layOutPage(Cursor& at, ReportPage* page) {
        const int number = at.pages + 1;
        // A page only counted needs no more of its header and footer than their heights.
        Block foot = layOutSection(pageFooter, -1, number, !page);
        Block head = layOutSection(pageHeader, -1, number, !page);
        const double bodyBottom = layout.paperTwips.height() - layout.bottomMargin - foot.height;
        double y = layout.topMargin;
        if (bodyBottom - y - head.height <= Epsilon)
            throw AppError(InvalidUse,
                           QStringLiteral("The report's sections leave no room on a page."));

        if (number == 1) {
            // The report header comes first, above the first page header.
            Block top = layOutSection(header, -1, number);
            if (top.height <= bodyBottom - head.height - y + Epsilon) {
                place(page, top, y);
                y += top.height;
            } else if (auto part = split(top, bodyBottom - head.height - y, true)) {
                place(page, *part, y);
                y += part->height;
                at.carry = std::move(top);
            }
        }
        place(page, head, y);
        y += head.height;
        const double bodyTop = y;

        for (;;) {
            if (!at.carry)
                at.carry = nextBlock(at, number, page != nullptr);
            if (!at.carry) {
                at.complete = true;
                break;
            }
            Block& block = *at.carry;
            const double available = bodyBottom - y;
            if (block.height <= available + Epsilon) {
                place(page, block, y);
                y += block.height;
                at.carry.reset();
                continue;
            }
            // A section with nothing in it (an empty report footer) ends with this page
            // rather than start a blank one.
            if (isEmpty(block)) {
                at.carry.reset();
                continue;
            }
            const bool fresh = y <= bodyTop + Epsilon;
            if (!fresh && block.height <= bodyBottom - bodyTop)
                break; // kept whole on the next page
            makeWhole(block);
            if (auto part = split(block, available, fresh)) {
                place(page, *part, y);
                y += part->height;
            }
            break;
        }
        place(page, foot, bodyBottom);
        ++at.pages;
    }

    // ---- the count, and the pages laid out from it

    bool countNextPage() {
        // A count that failed stands where it failed: going on would pass over a record.
        if (failure)
            throw *failure;
        if (count.complete)
            return false;
        try {
            layOutPage(count, nullptr);
        } catch (const AppError& e) {
            failure = e;
            throw;
        }
        if (!count.carry && !count.complete && count.pages - marks.back().page >= PagesPerMark)
            marks.push_back({count.pages, count.nextRow, count.footerTaken});
        return true;
    }

    ReportPage page(int index) {
        if (usesPageTotal)
            while (countNextPage()) {
            }
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->number == index + 1) {
                ReportPage found = *it;
                kept.erase(it);
                kept.push_back(found);
                return found;
            }
        if (!(renderValid && render.pages == index)) {
            renderValid = false;
            const auto after =
                std::upper_bound(marks.begin(), marks.end(), index,
                                 [](int page, const Mark& mark) { return page < mark.page; });
            const Mark& mark = *(after - 1);
            render = Cursor{mark.page, mark.nextRow, mark.footerTaken, std::nullopt, false};
            while (render.pages < index)
                layOutPage(render, nullptr);
        }
        renderValid = false;
        ReportPage made;
        made.number = index + 1;
        layOutPage(render, &made);
        renderValid = true;
        kept.push_back(made);
        if (kept.size() > KeptPages)
            kept.pop_front();
        return made;
    }

    ReportLayout layout;
    std::shared_ptr<const ReportRecordSource> data;
    ReportText measure;
    int rows = 0;
    SectionInfo header, pageHeader, detail, pageFooter, footer;
    bool totalsFirst = false;
    bool usesPageTotal = false;
    std::vector<ControlInfo*> totalled; // report footer totals added up by the count
    std::vector<Currency> running;

    Cursor count;
    std::optional<AppError> failure;
    std::vector<Mark> marks;
    Cursor render;
    bool renderValid = false;
    std::deque<ReportPage> kept;
};

ReportDocument::ReportDocument(const ReportLayout& layout,
                               std::shared_ptr<const ReportRecordSource> data)
    : d(std::make_unique<Engine>(layout, std::move(data))) {
}

ReportDocument::~ReportDocument() = default;

const ReportLayout& ReportDocument::layout() const {
    return d->layout;
}

bool ReportDocument::countNextPage() {
    return d->countNextPage();
}

void ReportDocument::countAll() {
    while (d->countNextPage()) {
    }
}

bool ReportDocument::isComplete() const {
    return d->count.complete;
}

bool ReportDocument::countFailed() const {
    return d->failure.has_value();
}

int ReportDocument::pagesCounted() const {
    return d->count.pages;
}

int ReportDocument::recordsCounted() const {
    return d->count.nextRow;
}

int ReportDocument::rowCount() const {
    return d->rows;
}

int ReportDocument::pageCount() {
    countAll();
    return d->count.pages;
}

bool ReportDocument::hasPage(int index) {
    while (index >= d->count.pages && d->countNextPage()) {
    }
    return index >= 0 && index < d->count.pages;
}

ReportPage ReportDocument::page(int index) {
    if (!hasPage(index))
        throw AppError(InvalidUse, QStringLiteral("The report has no page %1.").arg(index + 1));
    return d->page(index);
}

QStringList ReportDocument::wrap(const QString& text, const ReportFont& font, double width) const {
    return d->measure.wrap(text, d->measure.metricsOf(font), width,
                           std::numeric_limits<int>::max());
}

double ReportDocument::textWidth(const QString& text, const ReportFont& font) const {
    return d->measure.metricsOf(font).metrics.horizontalAdvance(text) / ReportText::PixelsPerTwip;
}
