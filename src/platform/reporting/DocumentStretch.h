#pragma once

class QPainter;
class QTextDocument;

// Draws the stretch of a laid-out document from `top` to `bottom` (the document's own device
// pixels) through a painter that places the document and is clipped to the stretch. No text
// outside the stretch goes to the painter: Qt's layout also draws the line just above its clip
// in a paragraph that the clip cuts, so the last line of the page before would go into a PDF
// file, out of sight but found by a search. The lines of such paragraphs are drawn here one by
// one, and the layout draws the rest.
void drawDocumentStretch(QPainter& painter, const QTextDocument& document, double top,
                         double bottom, double width);
