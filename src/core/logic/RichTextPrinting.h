#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

// Inserts a run of text that prints whole on one line (a caption, or a caption with its
// figure): its blanks become no-break spaces, and PrintRTF prints it smaller when it is wider
// than the page's line.
void insertWholeLine(QTextCursor& cursor, const QString& text);

// Prints the whole content of a rich text box, page after page, inside margins given in twips
// from the paper's edges (the printer's unprintable border is taken into account, so 1440 is
// one inch of white paper). An empty box prints one page. The box's document is not touched:
// a copy is laid out on the printer. A picture taller than a page runs on over the next pages;
// margins that leave no room for one line of the box's text stop with an error. Runs inserted
// with insertWholeLine() that are wider than the line are printed at the largest size at
// which they fit. Errors (a cancelled print dialog included) pass to the caller as AppError;
// the job is then dropped.
void PrintRTF(const QTextDocument& document, int leftMargin, int topMargin, int rightMargin,
              int bottomMargin);
