/*
 * Measures and wraps report text with font metrics taken from a PDF writer at a fixed resolution.
 * metricsOf builds and caches one Metrics per font. Word widths come from a per-character table
 * for code points below 0x300, and from a cache of string widths otherwise. wrapInto splits a text
 * into paragraphs and wrapParagraph breaks each one at spaces, handing a word wider than the line
 * to breakAnywhere, which splits it with QTextLayout. fitted and withinWidth pick a smaller font
 * when a line or a single character is too wide, and lineStarts places each line by its alignment.
 */
#include "ReportText.h"

#include "TextFit.h"

#include <QTextLayout>
#include <cmath>

namespace {

// Calls fn with each paragraph of a text: CR LF, CR and LF each end one.
template <typename Fn>
void forEachParagraph(QStringView text, Fn fn) {
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        // A false answer from fn returns at once, so neither the rest of the text nor its final
        // paragraph is passed.
        if (!fn(text.mid(start, i - start)))
            return;
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // The part after the last break is passed too. So "a\r\nb\n\nc" gives "a", "b", "", "c"; a
    // trailing break gives a final empty paragraph, and an empty text gives one empty paragraph.
    fn(text.mid(start));
}

// Every field of the font goes into the key, so fonts differing only in italic get separate
// metrics.
QString fontKey(const ReportFont& f) {
    return QStringLiteral("%1|%2|%3%4%5")
        .arg(f.name)
        .arg(f.size)
        .arg(int(f.bold))
        .arg(int(f.italic))
        .arg(int(f.underline));
}

} // namespace

// The writer goes into a memory buffer and serves as the paint device whose resolution fixes every
// measurement.
ReportText::ReportText() : device(&buffer) {
    buffer.open(QIODevice::WriteOnly);
    device.setResolution(MetricsResolution);
}

QStringList ReportText::paragraphs(const QString& text) {
    QStringList result;
    forEachParagraph(text, [&](QStringView paragraph) {
        result << paragraph.toString();
        return true;
    });
    return result;
}

const ReportText::Metrics& ReportText::metricsOf(const ReportFont& f) const {
    const QString key = fontKey(f);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        QFont font(f.name);
        font.setPointSizeF(f.size);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        QFontMetricsF metrics(font, const_cast<QPdfWriter*>(&device));
        // Line height is kept in twips and converted from device pixels. Each table entry starts
        // at -1, meaning not yet measured. The Metrics sits behind a unique_ptr, so references to
        // it stay valid as more fonts are added.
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

double ReportText::advance(const Metrics& m, const QString& text) const {
    auto it = m.widths.constFind(text);
    if (it != m.widths.constEnd())
        return *it;
    // The cache is cleared whole once it passes 20000 entries, which bounds its memory; a width
    // that was cleared is simply measured again.
    if (m.widths.size() > 20000)
        m.widths.clear();
    const double width = m.metrics.horizontalAdvance(text);
    m.widths.insert(text, width);
    return width;
}

double ReportText::wordWidth(const Metrics& m, QStringView word) const {
    double sum = 0;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        // Any character at or past the table's end sends the whole word to advance, to be measured
        // as one string. Below that, each character is measured once and then read from the table.
        if (u >= m.latinWidths.size())
            return advance(m, word.toString());
        double& w = m.latinWidths[u];
        if (w < 0)
            w = m.metrics.horizontalAdvance(c);
        sum += w;
    }
    return sum;
}

// Measures from pos up to the next space or the end of the paragraph, and leaves end there. For
// example, "ab cd" from 0 sets end to 2 and sums the widths of a and b.
double ReportText::nextWord(const Metrics& m, QStringView paragraph, qsizetype pos,
                            qsizetype& end) const {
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
            return advance(m, paragraph.mid(pos, end - pos).toString());
        }
        double& w = m.latinWidths[u];
        if (w < 0)
            w = m.metrics.horizontalAdvance(QChar(u));
        sum += w;
    }
    return sum;
}

const std::vector<ReportText::Piece>& ReportText::breakAnywhere(QStringView word, const Metrics& m,
                                                                double widthPx) const {
    // The width is part of the key, since the same word breaks differently at another width. The
    // map is cleared whole at 1000 entries.
    std::pair<double, QString> key{widthPx, word.toString()};
    if (const auto it = m.broken.find(key); it != m.broken.end())
        return it->second;
    if (m.broken.size() >= 1000)
        m.broken.clear();
    // operator[] inserts the empty vector that the loop then fills; the returned reference stays
    // valid until the map is next cleared.
    std::vector<Piece>& pieces = m.broken[key];
    QTextLayout layout(key.second, m.font, const_cast<QPdfWriter*>(&device));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Every line gets the full width, and each piece keeps its offset and length within the word.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        pieces.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return pieces;
}

template <typename Lines>
void ReportText::wrapParagraph(QStringView paragraph, const Metrics& m, double widthPx,
                               int maxLines, Lines& lines) const {
    const double space = wordWidth(m, u" ");
    qsizetype lineStart = 0;
    qsizetype lineEnd = 0;
    double lineWidth = 0;
    bool started = false; // the line holds a word (or the paragraph's leading blanks)
    bool afterBreak = false;
    const qsizetype n = paragraph.size();
    // pos runs up to n inclusive so that the last word is read. Each step reads one word and skips
    // the single space after it, so two spaces in a row give an empty word.
    for (qsizetype pos = 0; pos <= n;) {
        qsizetype end = pos;
        const double width = nextWord(m, paragraph, pos, end);
        const qsizetype wordStart = pos;
        const QStringView word = paragraph.mid(pos, end - pos);
        pos = end + 1;
        // Empty words are dropped right after a break, so a wrapped line does not start with
        // blanks; elsewhere each one widens the line by one space.
        if (word.isEmpty() && afterBreak)
            continue;
        const double w = word.isEmpty() ? 0.0 : width;
        // With widthPx 100 and a space of 5, a line at 60 cannot take a word of 40, because 60 + 5
        // + 40 = 105. Only a started line is ended, so a wide first word does not add an empty
        // line.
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
        // Every piece but the last becomes a whole line. The last piece opens the current line, so
        // the words that follow can join it.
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
    // The open line is always added, so an empty paragraph gives one empty line.
    lines.add(paragraph.mid(lineStart, lineEnd - lineStart));
}

template <typename Lines>
void ReportText::wrapInto(QStringView text, const Metrics& m, double widthTwips, int maxLines,
                          Lines& lines) const {
    if (text.isEmpty())
        return;
    const double widthPx = widthTwips * PixelsPerTwip;
    forEachParagraph(text, [&](QStringView paragraph) {
        // Checked before each paragraph, so the remaining paragraphs are skipped once maxLines is
        // reached; wrapParagraph also checks after each line it adds.
        if (lines.size() >= maxLines)
            return false;
        wrapParagraph(paragraph, m, widthPx, maxLines, lines);
        return true;
    });
}

QStringList ReportText::wrap(const QString& text, const Metrics& m, double widthTwips,
                             int maxLines) const {
    QStringList lines;
    KeptLines kept{lines};
    wrapInto(text, m, widthTwips, maxLines, kept);
    return lines;
}

QList<double> ReportText::lineStarts(const QStringList& lines, const Metrics& m,
                                     const ReportControl& c, double left) const {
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

const ReportText::Metrics& ReportText::fitted(const Metrics& m, const QStringList& lines,
                                              double widthTwips) const {
    // Only the widest line decides the size. With no lines, or when every line fits, m itself is
    // returned; otherwise TextFit picks a point size for that line, and the smaller font gets its
    // own cached Metrics.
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

double ReportText::fittedTop(const Metrics& own, const Metrics& shown) {
    // With an own ascent of 12 px and a shown ascent of 9 px, the smaller text starts 3 px,
    // converted to twips, lower than the top of the line, so both share one baseline.
    return (own.metrics.ascent() - shown.metrics.ascent()) / PixelsPerTwip;
}

const ReportText::Metrics& ReportText::withinWidth(const Metrics& m, const QString& text,
                                                   double widthTwips) const {
    const double widthPx = widthTwips * PixelsPerTwip;
    // maxWidth is a quick bound from the font: when it fits, no character can be wider than the
    // control. Otherwise the text's widest single character is found, and the font is made smaller
    // only if that character does not fit.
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

// Both line collectors are instantiated here explicitly, because the template body is defined only
// in this file.
template void ReportText::wrapInto(QStringView, const Metrics&, double, int, KeptLines&) const;
template void ReportText::wrapInto(QStringView, const Metrics&, double, int, CountedLines&) const;
