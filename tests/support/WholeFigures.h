#pragma once

#include "PrintRecorder.h"

#include <QString>
#include <QStringList>

// Checks that a printout shows a figure, a date or a caption whole: on one line of its own
// font, inside its room and inside the sheet. Each gives the first fault found, or nothing.
namespace WholeFigures {

// The width of a line of text as it prints, and the height of a line of a font, in twips.
double widthTwips(const QString& line, const QString& family, double points, bool bold = false);
double lineHeightTwips(const QString& family, double points);

// A control of a shown report, wherever it stands: its first line is one of `lines` (the only
// one, or the one of each place in turn) and any further lines are blank.
QString inReport(const ReportRecorder::Shown& shown, const QString& control,
                 const QStringList& lines);

// Any line of any control of a shown report that is wider than its control: it would be drawn
// over what stands beside it.
QString overflow(const ReportRecorder::Shown& shown);

// A text drawn by a print job, each time it is drawn: whole, between its place and `right`
// (twips from the left of the printable area), on the sheet. It must be drawn at least once.
QString inJob(const PrintJob& job, const QString& text, double right);

// Sets every font a bill prints in (the letterhead's, the report's and the logs') to one
// family and size.
void setBillFonts(const QString& family, const QString& size);

// The data of a test run at two sizes of a font, in a column "size": the default ("12") and
// the largest that the font dialog offers ("512").
void fontSizes();

} // namespace WholeFigures
