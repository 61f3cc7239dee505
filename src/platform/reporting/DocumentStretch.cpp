#include "DocumentStretch.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace {

// Less than the gap between two lines, more than the rounding of their positions.
constexpr double Tolerance = 0.5;

struct CutBlock {
    QTextBlock block;
    QPointF origin; // of its layout, in the document
};

} // namespace

void drawDocumentStretch(QPainter& painter, const QTextDocument& document, double top,
                         double bottom, double width) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // The paragraphs that began above the stretch and go on in it.
    std::vector<CutBlock> cut;
    double below = top; // the layout draws from the foot of the lowest of them
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() < 2)
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        const double first = rect.top() + lines->lineAt(0).rect().bottom();
        if (first > top + Tolerance || rect.bottom() <= top + Tolerance)
            continue;
        cut.push_back({block, rect.topLeft()});
        below = std::max(below, rect.bottom());
    }

    painter.setPen(Qt::black);
    for (const CutBlock& c : cut) {
        const QTextLayout* lines = c.block.layout();
        const QBrush background = c.block.blockFormat().background();
        if (background.style() != Qt::NoBrush)
            painter.fillRect(QRectF(c.origin, lines->boundingRect().size()), background);
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double lineTop = c.origin.y() + line.y();
            if (lineTop + line.height() > top + Tolerance && lineTop < bottom)
                line.draw(&painter, c.origin);
        }
    }

    if (below + Tolerance >= bottom)
        return; // the cut paragraphs fill the stretch
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, below + Tolerance, width, bottom - below - Tolerance);
    context.palette.setColor(QPalette::Text, Qt::black);
    layout->draw(&painter, context);
}
