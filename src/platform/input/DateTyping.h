#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// A text typed or pasted into a date box as its whole value, read by the box's display format
// ("M/d/yyyy", "M/dd/yyyy hh:mm AP"): the numbers of the format's parts in the format's order,
// apart by any separators, the year in as many digits as the format shows it; an AM or PM mark
// (or its first letter) may follow the last number. A time typed without the mark is a 24-hour
// time, one with it has its hour from 1 to 12.
namespace DateTyping {

// How far a typed text has come: not every number of the format yet, every number, or every
// number with the last part written in full (nothing more can follow).
enum class Progress { Partial, EveryPart, Finished };
Progress progress(const QString& typed, const QString& format);

// The date and time the text gives; nothing when it is no date (2/30/2026, a letter, a part
// missing or too many). A format without a time gives midnight.
std::optional<QDateTime> read(const QString& text, const QString& format);

// The date and time a text typed part by part gives over `before`, from the format's part
// `first` on (counted as the box counts its sections, the AM/PM mark among them). Each number
// fills the next part; a run of digits moves on to the next part where the part has all its
// digits or one more digit would pass its highest value, as the box moves on by itself. An
// hour from 1 to 12 of a format with a mark keeps the half of the day of `before` unless a
// mark follows. Parts not typed keep the values of `before`; nothing when the result is no
// date (2/30, a year of fewer than four digits, a number past the last part).
std::optional<QDateTime> readFrom(const QString& text, const QString& format, int first,
                                  const QDateTime& before);

} // namespace DateTyping
