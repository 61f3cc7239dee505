#include "ReportDocument.h"

#include "ReportData.h"
#include "TextFit.h"
#include "platform/base/AppError.h"
#include "platform/money/Currency.h"
#include "platform/text/VbFormat.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPdfWriter>
#include <QTextLayout>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace {

// Pages are measured on a PDF device of this resolution, so that the layout is the one that a
// printer or a PDF file shows.
constexpr int MetricsResolution = 1200;
constexpr double PixelsPerTwip = MetricsResolution / 1440.0;
constexpr double Epsilon = 0.01;
constexpr int InvalidUse = 5;
// The count keeps where a page begins about once in this many pages (where no block is split
// between two pages): a page is laid out again from there, the pages before it counted.
constexpr int PagesPerMark = 16;
// Pages laid out whole that are kept: the one shown and those next to it.
constexpr int KeptPages = 4;

// Calls fn with each paragraph of a text: CR LF, CR and LF each end one.
template <typename Fn>
void forEachParagraph(QStringView text, Fn fn) {
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        if (!fn(text.mid(start, i - start)))
            return;
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    fn(text.mid(start));
}

QStringList paragraphsOf(const QString& text) {
    QStringList result;
    forEachParagraph(text, [&](QStringView paragraph) {
        result << paragraph.toString();
        return true;
    });
    return result;
}

bool hasLineBreak(QStringView text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QString fontKey(const ReportFont& f) {
    return QStringLiteral("%1|%2|%3%4%5")
        .arg(f.name)
        .arg(f.size)
        .arg(int(f.bold))
        .arg(int(f.italic))
        .arg(int(f.underline));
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

// The lines of a wrap, kept (a page laid out) or only counted (the count of the pages).
struct KeptLines {
    QStringList& lines;
    int size() const { return int(lines.size()); }
    void add(QStringView line) { lines << line.toString(); }
};

struct CountedLines {
    int count = 0;
    int size() const { return count; }
    void add(QStringView) { ++count; }
};

// A piece of a word broken between its characters.
struct Piece {
    qsizetype start;
    qsizetype length;
};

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
    struct Metrics {
        ReportFont spec;
        QFont font;
        QFontMetricsF metrics;
        double lineHeight; // twips
        double maxWidth;   // pixels: of the widest character
        mutable QHash<QString, double> widths;
        mutable std::vector<double> latinWidths;
        // Words broken between their characters, by the width they were broken into.
        mutable std::map<std::pair<double, QString>, std::vector<Piece>> broken;
    };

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
        : layout(l), data(std::move(source)), device(&buffer) {
        buffer.open(QIODevice::WriteOnly);
        device.setResolution(MetricsResolution);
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

    const Metrics& metricsOf(const ReportFont& f) const {
        const QString key = fontKey(f);
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            QFont font(f.name);
            font.setPointSizeF(f.size);
            font.setBold(f.bold);
            font.setItalic(f.italic);
            font.setUnderline(f.underline);
            QFontMetricsF metrics(font, const_cast<QPdfWriter*>(&device));
            auto m = std::make_unique<Metrics>(Metrics{f,
                                                       font,
                                                       metrics,
                                                       metrics.lineSpacing() / PixelsPerTwip,
                                                       metrics.maxWidth(),
                                                       {},
                                                       std::vector<double>(0x300, -1.0),
                                                       {}});
            it = fonts.emplace(key, std::move(m)).first;
        }
        return *it->second;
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
            ci.metrics = &metricsOf(c.font);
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

    // ---- measuring and wrapping

    // The width of a text in device pixels. Words and values recur (the same words in the
    // notes, the same client in many logs), so each is measured once per font.
    double advance(const Metrics& m, QStringView text) const {
        const QString key = text.toString();
        auto it = m.widths.constFind(key);
        if (it != m.widths.constEnd())
            return *it;
        if (m.widths.size() > 20000)
            m.widths.clear();
        const double width = m.metrics.horizontalAdvance(key);
        m.widths.insert(key, width);
        return width;
    }

    // The width of a word for wrapping: Latin text adds up the widths of its letters (kerning
    // only narrows a word, so the line never comes out wider than measured); other scripts
    // are measured whole.
    double wordWidth(const Metrics& m, QStringView word) const {
        double sum = 0;
        for (const QChar c : word) {
            const char16_t u = c.unicode();
            if (u >= m.latinWidths.size())
                return advance(m, word);
            double& w = m.latinWidths[u];
            if (w < 0)
                w = m.metrics.horizontalAdvance(c);
            sum += w;
        }
        return sum;
    }

    // The word of a paragraph that begins at pos, up to the next blank or the paragraph's end
    // (its end goes to `end`), and its width as wordWidth gives it, in one pass.
    double nextWord(const Metrics& m, QStringView paragraph, qsizetype pos, qsizetype& end) const {
        const qsizetype n = paragraph.size();
        const QChar* text = paragraph.data();
        double sum = 0;
        for (end = pos; end < n; ++end) {
            const char16_t u = text[end].unicode();
            if (u == u' ')
                return sum;
            if (u >= m.latinWidths.size()) {
                while (end < n && text[end] != QLatin1Char(' '))
                    ++end;
                return advance(m, paragraph.mid(pos, end - pos));
            }
            double& w = m.latinWidths[u];
            if (w < 0)
                w = m.metrics.horizontalAdvance(QChar(u));
            sum += w;
        }
        return sum;
    }

    // Qt's line breaker, for a word wider than the line: it is broken anywhere. Such a word
    // (an address, a long number) is broken again each time its record is counted or shown,
    // so its pieces are kept.
    const std::vector<Piece>& breakAnywhere(QStringView word, const Metrics& m,
                                            double widthPx) const {
        std::pair<double, QString> key{widthPx, word.toString()};
        if (const auto it = m.broken.find(key); it != m.broken.end())
            return it->second;
        if (m.broken.size() >= 1000)
            m.broken.clear();
        std::vector<Piece>& pieces = m.broken[key];
        QTextLayout layout(key.second, m.font, const_cast<QPdfWriter*>(&device));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPx);
            pieces.push_back({line.textStart(), line.textLength()});
        }
        layout.endLayout();
        return pieces;
    }

    // Word wrap of one paragraph at its blanks: a line ends before the word that would cross
    // the width, and the blank at the break is dropped. A line is a stretch of the paragraph,
    // its words apart by the blanks between them; the count takes its lines without their
    // text.
    template <typename Lines>
    void wrapParagraph(QStringView paragraph, const Metrics& m, double widthPx, int maxLines,
                       Lines& lines) const {
        const double space = wordWidth(m, u" ");
        qsizetype lineStart = 0;
        qsizetype lineEnd = 0;
        double lineWidth = 0;
        bool started = false; // the line holds a word (or the paragraph's leading blanks)
        bool afterBreak = false;
        const qsizetype n = paragraph.size();
        for (qsizetype pos = 0; pos <= n;) {
            qsizetype end = pos;
            const double width = nextWord(m, paragraph, pos, end);
            const qsizetype wordStart = pos;
            const QStringView word = paragraph.mid(pos, end - pos);
            pos = end + 1;
            if (word.isEmpty() && afterBreak)
                continue;
            const double w = word.isEmpty() ? 0.0 : width;
            if (started && lineWidth + space + w > widthPx) {
                lines.add(paragraph.mid(lineStart, lineEnd - lineStart));
                if (lines.size() >= maxLines)
                    return;
                lineStart = lineEnd = 0;
                lineWidth = 0;
                started = false;
                afterBreak = true;
                if (word.isEmpty())
                    continue;
            }
            afterBreak = false;
            if (w > widthPx) {
                // Only on a line of its own: a word wider than the line ended the line before.
                const std::vector<Piece>& pieces = breakAnywhere(word, m, widthPx);
                const Piece& last = pieces.back();
                lineStart = wordStart + last.start;
                lineEnd = lineStart + last.length;
                lineWidth = wordWidth(m, paragraph.mid(lineStart, last.length));
                for (size_t i = 0; i + 1 < pieces.size(); ++i) {
                    lines.add(word.mid(pieces[i].start, pieces[i].length));
                    if (lines.size() >= maxLines)
                        return;
                }
            } else if (!started) {
                lineStart = wordStart;
                lineEnd = end;
                lineWidth = w;
            } else {
                lineEnd = end;
                lineWidth += space + w;
            }
            started = true;
        }
        lines.add(paragraph.mid(lineStart, lineEnd - lineStart));
    }

    template <typename Lines>
    void wrapInto(QStringView text, const Metrics& m, double widthTwips, int maxLines,
                  Lines& lines) const {
        if (text.isEmpty())
            return;
        const double widthPx = widthTwips * PixelsPerTwip;
        forEachParagraph(text, [&](QStringView paragraph) {
            if (lines.size() >= maxLines)
                return false;
            wrapParagraph(paragraph, m, widthPx, maxLines, lines);
            return true;
        });
    }

    QStringList wrap(const QString& text, const Metrics& m, double widthTwips, int maxLines) const {
        QStringList lines;
        KeptLines kept{lines};
        wrapInto(text, m, widthTwips, maxLines, kept);
        return lines;
    }

    QList<double> lineStarts(const QStringList& lines, const Metrics& m, const ReportControl& c,
                             double left) const {
        QList<double> xs;
        xs.reserve(lines.size());
        for (const QString& line : lines) {
            if (c.alignment == Qt::AlignLeft) {
                xs << left;
                continue;
            }
            const double w = advance(m, line) / PixelsPerTwip;
            xs << (c.alignment == Qt::AlignRight ? left + c.width - w : left + (c.width - w) / 2);
        }
        return xs;
    }

    // The metrics in which lines stand whole within a width: the font's own, or a smaller size
    // of it when the widest line does not fit.
    const Metrics& fitted(const Metrics& m, const QStringList& lines, double widthTwips) const {
        const double widthPx = widthTwips * PixelsPerTwip;
        qsizetype widest = -1;
        double most = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double w = advance(m, lines[i]);
            if (w > most) {
                most = w;
                widest = i;
            }
        }
        if (widest < 0 || most <= widthPx)
            return m;
        ReportFont smaller = m.spec;
        smaller.size =
            TextFit::pointSize(m.font, const_cast<QPdfWriter*>(&device), lines[widest], widthPx);
        return metricsOf(smaller);
    }

    // How far below a control's top the first line of a fitted text stands: a text shown
    // smaller stands on the baseline of the control's own font.
    static double fittedTop(const Metrics& own, const Metrics& shown) {
        return (own.metrics.ascent() - shown.metrics.ascent()) / PixelsPerTwip;
    }

    Shown show(const ControlInfo& ci, const QString& text, double left) const {
        const ReportControl& c = *ci.control;
        Shown shown;
        shown.metrics = ci.metrics;
        if (c.fitToWidth) {
            if (!text.isEmpty())
                shown.lines = paragraphsOf(text);
            shown.metrics = &fitted(*ci.metrics, shown.lines, c.width);
            shown.top = fittedTop(*ci.metrics, *shown.metrics);
        } else {
            shown.metrics = &withinWidth(*ci.metrics, text, c.width);
            shown.lines = wrap(text, *shown.metrics, c.width, maxLinesOf(c, *shown.metrics));
        }
        shown.starts = lineStarts(shown.lines, *shown.metrics, c, left);
        return shown;
    }

    // A wrapped text breaks between its characters at the most: in a font so large that one
    // character is wider than the control, it is shown smaller, so that nothing is drawn over
    // the controls beside it.
    const Metrics& withinWidth(const Metrics& m, const QString& text, double widthTwips) const {
        const double widthPx = widthTwips * PixelsPerTwip;
        if (m.maxWidth <= widthPx)
            return m;
        QString widest;
        double most = 0;
        for (const QChar c : text) {
            const double w = wordWidth(m, QStringView(&c, 1));
            if (w > most) {
                most = w;
                widest = c;
            }
        }
        return most <= widthPx ? m : fitted(m, {widest}, widthTwips);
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
            return heightOf(fittedTop(own, shown), 1, shown.lineHeight) <= height;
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
            if (!within(metricsOf(smaller)))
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
        const Metrics& m = withinWidth(*ci.metrics, text, c.width);
        CountedLines lines;
        wrapInto(text, m, c.width, maxLinesOf(c, m), lines);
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
        Block foot = layOutSection(pageFooter, -1, number);
        Block head = layOutSection(pageHeader, -1, number);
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
    QBuffer buffer;
    QPdfWriter device;
    mutable std::map<QString, std::unique_ptr<Metrics>> fonts;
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
    return d->wrap(text, d->metricsOf(font), width, std::numeric_limits<int>::max());
}

double ReportDocument::textWidth(const QString& text, const ReportFont& font) const {
    return d->metricsOf(font).metrics.horizontalAdvance(text) / PixelsPerTwip;
}
