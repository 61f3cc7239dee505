/*
 * Reads dates and times typed against a display format, such as "dd.MM.yyyy hh:mm AP". partsOf
 * turns the format into its ordered number parts plus an optional AM/PM part, and scan splits the
 * typed text into digit runs and a trailing letter mark. progress judges how far typing has got,
 * read takes a whole text with one digit run per number part, and readFrom fills parts from a
 * given one on, starting from an earlier value and splitting digit runs itself. All three end in
 * dateTimeOf, which builds and checks the result.
 */
#include "DateTyping.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <array>

namespace DateTyping {

namespace {

// The first six enumerators double as indices into Values, so their order must match that array;
// AmPm, last, has no slot there.
enum class Part { Day, Month, Year, Hour, Minute, Second, AmPm };

struct FormatPart {
    Part part;
    int width; // the digits of the part written in full
};

// The letters of a display format that stand for numbers.
struct Letter {
    char16_t letter;
    FormatPart part;
};
// 'h' and 'H' both give an hour, and a year is always four digits however many 'y' letters the
// format has.
constexpr Letter Letters[] = {{u'd', {Part::Day, 2}},   {u'M', {Part::Month, 2}},
                              {u'y', {Part::Year, 4}},  {u'h', {Part::Hour, 2}},
                              {u'H', {Part::Hour, 2}},  {u'm', {Part::Minute, 2}},
                              {u's', {Part::Second, 2}}};

// The parts of a display format in order; quoted text and other characters separate them.
QList<FormatPart> partsOf(const QString& format) {
    QList<FormatPart> parts;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // An unmatched quote hides the rest of the format.
            const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('A') || c == QLatin1Char('a')) { // "AP", "ap" or "A"
            parts << FormatPart{Part::AmPm, 0};
            // The run is reset here, so "AAAA" is read as "A" and then "AAA", each adding an AmPm
            // part.
            run = i + 1 < format.size() && format.at(i + 1).toUpper() == QLatin1Char('P') ? 2 : 1;
        } else {
            // One part per run of a letter: "dd", "d" and "ddd" each give one Day part.
            for (const Letter& l : Letters)
                if (c == QChar(l.letter))
                    parts << l.part;
        }
        i += run;
    }
    return parts;
}

// A typed text taken apart: its numbers, the letters after the last of them, and whether it
// holds nothing else than separators besides.
struct Typed {
    QStringList numbers;
    QString mark;
    bool clean = true;
};

// For "12.03.2024 5 pm" this gives numbers "12", "03", "2024", "5" and mark "pm", and it stays
// clean. A letter before any digit, a digit after the mark, a non-space symbol after the mark, or
// a mark other than a/p/am/pm makes it not clean.
Typed scan(const QString& text) {
    Typed t;
    bool inNumber = false;
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digit) {
            if (!t.mark.isEmpty())
                t.clean = false;
            if (inNumber)
                t.numbers.last() += c;
            else
                t.numbers << QString(c);
        } else if (c.isLetter()) {
            if (t.numbers.isEmpty())
                t.clean = false;
            t.mark += c;
        } else if (!t.mark.isEmpty() && !c.isSpace()) {
            t.clean = false;
        }
        inNumber = digit;
    }
    static const QStringList Marks{QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("am"),
                                   QStringLiteral("pm")};
    if (!t.mark.isEmpty() && !Marks.contains(t.mark.toLower()))
        t.clean = false;
    return t;
}

// The highest value a part may take as it is typed.
int highest(Part part, bool twelveHours) {
    switch (part) {
    case Part::Day:
        return 31;
    case Part::Month:
        return 12;
    case Part::Year:
        return 9999;
    case Part::Hour:
        return twelveHours ? 12 : 23;
    case Part::Minute:
    case Part::Second:
        return 59;
    case Part::AmPm:
        break;
    }
    return 0;
}

// The numbers of a date and time, by Part.
using Values = std::array<int, 6>;

// The pieces are validated first, so 31.02 or 25:00 gives nothing rather than a rolled-over date,
// and the combined value is checked once more.
std::optional<QDateTime> dateTimeOf(const Values& v) {
    const int day = v[int(Part::Day)], month = v[int(Part::Month)], year = v[int(Part::Year)];
    const int hour = v[int(Part::Hour)], minute = v[int(Part::Minute)],
              second = v[int(Part::Second)];
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    const QDateTime value(QDate(year, month, day), QTime(hour, minute, second));
    if (!value.isValid())
        return std::nullopt;
    return value;
}

QList<FormatPart> numberParts(const QList<FormatPart>& parts) {
    QList<FormatPart> numbers;
    for (const FormatPart& p : parts)
        if (p.part != Part::AmPm)
            numbers << p;
    return numbers;
}

} // namespace

// With "dd.MM.yyyy", "1.2.202" is EveryPart and "1.2.2024" is Finished. Too many numbers or an
// unclean text is EveryPart too: every part is there, yet it cannot finish.
Progress progress(const QString& typed, const QString& format) {
    const QList<FormatPart> parts = partsOf(format);
    const QList<FormatPart> numbers = numberParts(parts);
    const Typed t = scan(typed);
    if (numbers.isEmpty() || t.numbers.size() < numbers.size())
        return Progress::Partial;
    if (t.numbers.size() > numbers.size() || !t.clean)
        return Progress::EveryPart;
    // Only when the format ends in AM/PM; an earlier AM/PM part falls through to the digit-width
    // rule below.
    if (parts.last().part == Part::AmPm) // "P" may still become "PM"
        return t.mark.size() == 2 ? Progress::Finished : Progress::EveryPart;
    return t.mark.isEmpty() && t.numbers.last().size() >= numbers.last().width
               ? Progress::Finished
               : Progress::EveryPart;
}

std::optional<QDateTime> read(const QString& text, const QString& format) {
    const QList<FormatPart> numbers = numberParts(partsOf(format));
    const Typed t = scan(text);
    if (!t.clean || t.numbers.size() != numbers.size())
        return std::nullopt;
    Values v{};
    bool hasDate = false, hasHour = false;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const QString& typed = t.numbers.at(i);
        const FormatPart& p = numbers.at(i);
        // A year needs exactly its four digits, while the other parts take one digit up to their
        // width: "5" works as a day, "05" too.
        if (p.part == Part::Year ? typed.size() != p.width : typed.size() > p.width)
            return std::nullopt;
        v[int(p.part)] = typed.toInt();
        hasDate = hasDate || p.part == Part::Year;
        hasHour = hasHour || p.part == Part::Hour;
    }
    int& hour = v[int(Part::Hour)];
    if (!t.mark.isEmpty()) {
        if (!hasHour || hour < 1 || hour > 12)
            return std::nullopt;
        // "12 am" gives 0, "12 pm" gives 12, "5 pm" gives 17.
        hour = hour % 12 + (t.mark.at(0).toLower() == QLatin1Char('p') ? 12 : 0);
    }
    // hasDate is set only by a Year part, so a format without a year never reads.
    if (!hasDate)
        return std::nullopt;
    return dateTimeOf(v);
}

// first is an index into all the format's parts, AM/PM included, and parts before it keep the
// values of before.
std::optional<QDateTime> readFrom(const QString& text, const QString& format, int first,
                                  const QDateTime& before) {
    const QList<FormatPart> parts = partsOf(format);
    const bool twelveHours = std::any_of(parts.begin(), parts.end(),
                                         [](const FormatPart& p) { return p.part == Part::AmPm; });
    const Typed t = scan(text);
    if (!t.clean || t.numbers.isEmpty() || first < 0 || !before.isValid() ||
        (!t.mark.isEmpty() && !twelveHours))
        return std::nullopt;
    const QDate day = before.date();
    const QTime time = before.time();
    Values v{day.day(), day.month(), day.year(), time.hour(), time.minute(), time.second()};
    int& hour = v[int(Part::Hour)];
    qsizetype at = first;
    for (const QString& run : t.numbers) {
        for (qsizetype i = 0; i < run.size();) {
            if (at >= parts.size() || parts.at(at).part == Part::AmPm)
                return std::nullopt; // more numbers than the parts from `first` on
            const FormatPart& p = parts.at(at++);
            // The digits this part takes before the box moves on.
            qsizetype taken = 1;
            // Digits are taken greedily while they stay within the part's width and highest value:
            // for a day, "311" gives day 31 and month 1, and "45" gives day 4 and month 5, since
            // 45 exceeds 31.
            while (i + taken < run.size() && taken < p.width &&
                   run.mid(i, taken + 1).toInt() <= highest(p.part, twelveHours))
                ++taken;
            const QString digits = run.mid(i, taken);
            i += taken;
            const int n = digits.toInt();
            if (p.part == Part::Year && digits.size() != p.width)
                return std::nullopt;
            if (p.part != Part::Hour || !twelveHours)
                v[int(p.part)] = n;
            else if (n < 1 || n > 12)
                return std::nullopt;
            else // the half of the day stays
                hour = n % 12 + (hour >= 12 ? 12 : 0);
        }
    }
    // A mark then decides the half of the day, overriding the half kept from before.
    if (!t.mark.isEmpty())
        hour = hour % 12 + (t.mark.at(0).toLower() == QLatin1Char('p') ? 12 : 0);
    return dateTimeOf(v);
}

} // namespace DateTyping
