#pragma once

#include "ReportLayout.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPdfWriter>
#include <QStringList>
#include <QStringView>
#include <map>
#include <memory>
#include <vector>

// The texts of a report measured and wrapped as a printer or a PDF file shows them: on a PDF
// device of a printer's resolution, each font's widths measured once and kept.
class ReportText {
public:
    // Pages are measured on a PDF device of this resolution, so that the layout is the one that a
    // printer or a PDF file shows.
    static constexpr int MetricsResolution = 1200;
    static constexpr double PixelsPerTwip = MetricsResolution / 1440.0;

    // A piece of a word broken between its characters.
    struct Piece {
        qsizetype start;
        qsizetype length;
    };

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

    ReportText();
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    const Metrics& metricsOf(const ReportFont& f) const;
    // The width of a text in device pixels. Words and values recur (the same words in the
    // notes, the same client in many logs), so each is measured once per font.
    double advance(const Metrics& m, const QString& text) const;
    // The width of a word for wrapping: Latin text adds up the widths of its letters (kerning
    // only narrows a word, so the line never comes out wider than measured); other scripts
    // are measured whole.
    double wordWidth(const Metrics& m, QStringView word) const;
    // Word wrap of a text at its blanks, paragraph by paragraph, into at most maxLines lines
    // (KeptLines or CountedLines).
    template <typename Lines>
    void wrapInto(QStringView text, const Metrics& m, double widthTwips, int maxLines,
                  Lines& lines) const;
    QStringList wrap(const QString& text, const Metrics& m, double widthTwips, int maxLines) const;
    QList<double> lineStarts(const QStringList& lines, const Metrics& m, const ReportControl& c,
                             double left) const;
    // The metrics in which lines stand whole within a width: the font's own, or a smaller size
    // of it when the widest line does not fit.
    const Metrics& fitted(const Metrics& m, const QStringList& lines, double widthTwips) const;
    // How far below a control's top the first line of a fitted text stands: a text shown
    // smaller stands on the baseline of the control's own font.
    static double fittedTop(const Metrics& own, const Metrics& shown);
    // A wrapped text breaks between its characters at the most: in a font so large that one
    // character is wider than the control, it is shown smaller, so that nothing is drawn over
    // the controls beside it.
    const Metrics& withinWidth(const Metrics& m, const QString& text, double widthTwips) const;
    // The paragraphs of a text: CR LF, CR and LF each end one.
    static QStringList paragraphs(const QString& text);

private:
    // The word of a paragraph that begins at pos, up to the next blank or the paragraph's end
    // (its end goes to `end`), and its width as wordWidth gives it, in one pass.
    double nextWord(const Metrics& m, QStringView paragraph, qsizetype pos, qsizetype& end) const;
    // Qt's line breaker, for a word wider than the line: it is broken anywhere. Such a word
    // (an address, a long number) is broken again each time its record is counted or shown,
    // so its pieces are kept.
    const std::vector<Piece>& breakAnywhere(QStringView word, const Metrics& m,
                                            double widthPx) const;
    // Word wrap of one paragraph at its blanks: a line ends before the word that would cross
    // the width, and the blank at the break is dropped. A line is a stretch of the paragraph,
    // its words apart by the blanks between them; the count takes its lines without their
    // text.
    template <typename Lines>
    void wrapParagraph(QStringView paragraph, const Metrics& m, double widthPx, int maxLines,
                       Lines& lines) const;

    QBuffer buffer;
    QPdfWriter device;
    mutable std::map<QString, std::unique_ptr<Metrics>> fonts;
};
