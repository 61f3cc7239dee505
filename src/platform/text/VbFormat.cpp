/*
 * Formats values by patterns and reads dates and numbers from text. format scans a pattern once to
 * call it a date pattern or a number pattern. Number patterns are parsed into up to four sections
 * of digit places, a point and literals, and rendered from a NumberText::Decimal; date patterns
 * are parsed into parts and rendered from a Moment. cstr gives a value's text without a pattern,
 * writing dates month/day/year with a 12-hour time. readMoment, behind parseDate and the date
 * patterns, takes the stored year-month-day form or month/day/year; patterns are parsed again on
 * each call and nothing is kept between calls.
 */
#include "VbFormat.h"

#include "platform/money/Currency.h"
#include "platform/money/NumberText.h"

#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace VbFormat {
namespace {

using NumberText::Decimal;

// The names are English whatever the machine's locale, as the program's texts are.
const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

// Only the last two digits of n show, zero-padded: 7 gives "07", 1234 gives "34".
QString twoDigits(int n) {
    return QString(QChar(u'0' + n / 10 % 10)) + QChar(u'0' + n % 10);
}

// A quoted "..." text or a backslash escape at p[i]: appended to out, i moved past it.
bool readLiteral(const QString& p, qsizetype& i, QString& out) {
    // An unclosed quote takes the rest of the pattern as text; i then lies past the end, which
    // ends every caller's loop.
    if (p[i] == u'"') {
        qsizetype end = p.indexOf(u'"', i + 1);
        if (end < 0)
            end = p.size();
        out += QStringView(p).mid(i + 1, end - i - 1);
        i = end + 1;
        return true;
    }
    // A backslash at the very end adds nothing but still moves i past the end.
    if (p[i] == u'\\') {
        if (i + 1 < p.size())
            out += p[i + 1];
        i += 2;
        return true;
    }
    return false;
}

// A pattern without digit placeholders that names a part of a date or time is a date pattern.
bool isDatePattern(const QString& p) {
    // Letters inside quotes or after a backslash don't count, and a single 0 or # anywhere makes
    // it a number pattern: "mm/dd/yy" is a date pattern, "0.0 h" is not, and a pattern of other
    // letters alone is a number pattern.
    bool datePart = false;
    QString ignored;
    for (qsizetype i = 0; i < p.size();) {
        if (readLiteral(p, i, ignored))
            continue;
        const char16_t c = p[i++].toLower().unicode();
        if (c == u'0' || c == u'#')
            return false;
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's')
            datePart = true;
    }
    return datePart;
}

// ---------------------------------------------------------------- numbers

enum class Item : char { Zero, Hash, Point, Literal };

// text is used only by Literal items.
struct NumItem {
    Item kind;
    QString text;
};

// wholePlaces and decimalPlaces count the 0 and # places before and after the point; grouping
// turns on when a comma stands after a whole place and before a later one.
struct NumSection {
    std::vector<NumItem> items;
    int wholePlaces = 0;
    int decimalPlaces = 0;
    bool point = false;
    bool grouping = false;
};

// Up to four sections: positive; negative; zero; null.
std::vector<NumSection> parseNumberPattern(const QString& p) {
    // Each ';' opens a new section; at the fourth the parse stops and the rest of the pattern is
    // dropped. Literal characters gather until the next place or point, which flushes them first
    // so their order is kept. A second point, or a comma after the point, is a literal. Trace
    // "#,##0.00": four whole places with grouping, then a point and two decimal places.
    std::vector<NumSection> sections(1);
    QString literal;
    bool commaAfterPlace = false;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            sections.back().items.push_back({Item::Literal, literal});
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < p.size();) {
        if (readLiteral(p, i, literal))
            continue;
        const QChar c = p[i++];
        NumSection& s = sections.back();
        if (c == u';') {
            flush();
            if (sections.size() == 4)
                break;
            sections.emplace_back();
            // A comma left at the end of one section does not turn on grouping in the next.
            commaAfterPlace = false;
        } else if (c == u'0' || c == u'#') {
            flush();
            s.items.push_back({c == u'0' ? Item::Zero : Item::Hash, {}});
            if (s.point) {
                ++s.decimalPlaces;
            } else {
                ++s.wholePlaces;
                s.grouping = s.grouping || commaAfterPlace;
            }
            commaAfterPlace = false;
        } else if (c == u'.' && !s.point) {
            flush();
            s.items.push_back({Item::Point, {}});
            s.point = true;
            commaAfterPlace = false;
        } else if (c == u',' && !s.point) {
            // Between digit places it asks for thousands separators; it prints nothing itself.
            commaAfterPlace = commaAfterPlace || s.wholePlaces > 0;
        } else {
            literal += c;
        }
    }
    flush();
    return sections;
}

// The magnitude of value laid out in a section. The whole part fills the places from the right;
// the leftmost place takes any digits that do not fit.
QString renderNumber(const NumSection& s, Decimal value) {
    // The value is rounded to the section's decimal places before any digit is placed.
    NumberText::roundHalfAwayFromZero(value, s.decimalPlaces);
    const int size = int(value.digits.size());
    std::string whole;
    // point counts how many of the digits are whole, so a point beyond the digits pads zeros
    // (digits "15", point 3 gives "150") and a point at or below zero leaves no whole digits.
    if (value.point > 0) {
        whole = value.digits.substr(0, std::size_t(std::min(value.point, size)));
        whole.append(std::size_t(std::max(0, value.point - size)), '0');
    }
    // The j-th decimal digit, with zeros outside the stored digits: for 0.05, digits "5" and point
    // -1, place 0 gives '0' and place 1 gives '5'.
    auto decimalDigit = [&](int j) {
        const int k = value.point + j;
        return k >= 0 && k < size ? value.digits[std::size_t(k)] : '0';
    };
    const int n = int(whole.size());
    const int places = s.wholePlaces;

    // Decimal places up to the last one that shows something: a "#" shows no trailing zero.
    int lastDecimal = -1;
    int total = n; // whole digits printed, for the separators
    {
        // r numbers the whole places from the right, starting at the leftmost; a place with r >= n
        // has no digit of the value, so only a 0 there adds to total.
        int j = 0;
        int r = places - 1;
        bool decimals = false;
        for (const NumItem& item : s.items) {
            if (item.kind == Item::Point) {
                decimals = true;
            } else if (item.kind == Item::Zero || item.kind == Item::Hash) {
                if (decimals) {
                    // A 0 always shows and a # shows when its digit is not zero; lastDecimal is
                    // the last such place, so a # before it shows even a zero: "0.#0" with 1.05
                    // prints "1.05".
                    if (item.kind == Item::Zero || decimalDigit(j) != '0')
                        lastDecimal = j;
                    ++j;
                } else {
                    if (r >= n && item.kind == Item::Zero)
                        ++total;
                    --r;
                }
            }
        }
    }

    QString out;
    int printed = 0;
    auto digit = [&](char c) {
        // A separator goes before a digit when the count still to print is a multiple of three,
        // never before the first: with total 4, "1234" prints "1,234".
        if (s.grouping && printed > 0 && (total - printed) % 3 == 0)
            out += u',';
        out += QChar(c);
        ++printed;
    };
    bool decimals = false;
    int r = places - 1;
    int j = 0;
    for (const NumItem& item : s.items) {
        switch (item.kind) {
        case Item::Literal:
            out += item.text;
            break;
        case Item::Point:
            // With no whole places the whole digits print before the point, so ".00" with 12.5
            // gives "12.50"; the point prints even when no decimal digit follows, so "0.##" with 1
            // gives "1.".
            if (places == 0)
                for (const char c : whole)
                    digit(c);
            out += u'.';
            decimals = true;
            break;
        case Item::Zero:
        case Item::Hash:
            if (decimals) {
                if (j <= lastDecimal)
                    out += QChar(decimalDigit(j));
                ++j;
                break;
            }
            // The leftmost place first prints any whole digits that outrun the places: "00" with
            // 1234 gives "1234", not "34".
            if (r == places - 1)
                for (int k = 0; k < n - places; ++k)
                    digit(whole[std::size_t(k)]);
            // A place beyond the value's digits prints '0' for a 0 and nothing for a #: "#00" with
            // 5 gives "05".
            if (r < n)
                digit(whole[std::size_t(n - 1 - r)]);
            else if (item.kind == Item::Zero)
                digit('0');
            --r;
            break;
        }
    }
    return out;
}

// Reads a value as a decimal; types that are not numbers, infinities, NaN and text that does not
// parse give nullopt, which formatNumber then prints as cstr gives it.
std::optional<Decimal> decimalOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        // raw counts ten-thousandths, so the point moves four places left: raw 12345 is 1.2345;
        // zero is left as it is.
        Decimal d = NumberText::fromInteger(value.value<Currency>().raw());
        if (!d.isZero())
            d.point -= 4; // ten-thousandths
        return d;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True becomes -1 and False 0.
        return NumberText::fromInteger(value.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return NumberText::fromInteger(value.toLongLong());
    case QMetaType::Double:
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        // Doubles keep 15 significant digits and floats 7, the same counts cstr uses.
        return NumberText::fromDouble(value.toDouble(), 15);
    case QMetaType::Float:
        if (!std::isfinite(value.toFloat()))
            return std::nullopt;
        return NumberText::fromDouble(value.toFloat(), 7);
    case QMetaType::QString:
        // Text counts as a number only when parseNumber takes it whole.
        if (const auto number = parseNumber(value.toString()))
            return NumberText::fromDouble(*number, 15);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// A pattern of digit places and literals alone, as a telephone number's.
bool isDigitMask(const std::vector<NumSection>& sections) {
    // Only one section with no point, no grouping and no 0 place counts: "(###) ###-####" does,
    // "000-0000" does not.
    if (sections.size() != 1 || sections[0].point || sections[0].grouping)
        return false;
    return std::all_of(sections[0].items.begin(), sections[0].items.end(), [](const NumItem& i) {
        return i.kind == Item::Hash || i.kind == Item::Literal;
    });
}

QString formatNumber(const QVariant& value, const QString& pattern) {
    const std::vector<NumSection> sections = parseNumberPattern(pattern);
    // A null value prints the fourth section, and is empty when the pattern has fewer.
    if (value.isNull())
        return sections.size() == 4 ? renderNumber(sections[3], {}) : QString();
    // Digits alone in such a pattern keep their leading zeros: "0838975121" is the telephone
    // number (083) 897-5121, not the number 838975121.
    if (value.typeId() == QMetaType::QString && isDigitMask(sections)) {
        const QString text = value.toString();
        // Only nonempty texts under 64 characters, all ASCII digits, go this way; anything else is
        // formatted by its value below.
        if (!text.isEmpty() && text.size() < 64 &&
            std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            Decimal digits;
            digits.digits = text.toStdString();
            // A point equal to the length makes every digit whole, zeros in front included.
            digits.point = int(text.size());
            return renderNumber(sections[0], digits);
        }
    }
    std::optional<Decimal> number = decimalOf(value);
    if (!number)
        return cstr(value); // text that is no number comes back as it is
    // Zero takes the third section and a negative the second when the pattern has them and they
    // are not empty; those print no minus of their own, so "0;(0)" gives "(5)" for -5 while "0"
    // gives "-5". An empty section, as in "0;;", falls back to the first with a minus.
    const NumSection* section = &sections[0];
    bool minus = false;
    if (number->isZero() && sections.size() >= 3 && !sections[2].items.empty())
        section = &sections[2];
    else if (number->negative && sections.size() >= 2 && !sections[1].items.empty())
        section = &sections[1];
    else
        minus = number->negative;
    number->negative = false;
    const QString text = renderNumber(*section, *number);
    return minus ? QLatin1Char('-') + text : text;
}

// ---------------------------------------------------------------- dates

// A date and time of day as the user reads them; cheaper than a local QDateTime, which looks up
// the time zone on every access.
struct Moment {
    QDate date;
    QTime time;
};

enum class Part : char {
    Literal,
    Day,
    Day2,
    DayAbbr,
    DayName,
    Month,
    Month2,
    MonthAbbr,
    MonthName,
    Year2,
    Year4,
    DayOfYear,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    AmPm
};

struct DateItem {
    Part part;
    QString text; // a literal, or the morning mark of AM/PM
    QString alt;  // the afternoon mark
};

// Length of the run of the letter at i, case ignored: in "MMmd" at 0 it is 3.
qsizetype runOf(const QString& p, qsizetype i) {
    const QChar c = p[i].toLower();
    qsizetype k = i;
    while (k < p.size() && p[k].toLower() == c)
        ++k;
    return k - i;
}

// A letter run longer than a part's longest form takes that form and the rest starts a new run, so
// "ddddd" is a day name then a day, and "yyy" a two-digit year then a day of the year. Letters
// without a part, and an "a" that opens no AM/PM mark, become literal text; twelveHour tells
// whether any mark was found.
std::vector<DateItem> parseDatePattern(const QString& p, bool& twelveHour) {
    std::vector<DateItem> items;
    QString literal;
    bool afterHour = false; // "m" right after an hour means minutes
    auto add = [&](Part part, qsizetype length, qsizetype& i) {
        if (!literal.isEmpty())
            items.push_back({Part::Literal, std::exchange(literal, {}), {}});
        items.push_back({part, {}, {}});
        // afterHour follows only the last part added; literals between do not clear it, so "h:mm"
        // gives minutes while "mm/dd" gives a month.
        afterHour = part == Part::Hour || part == Part::Hour2;
        i += length;
    };
    twelveHour = false;
    for (qsizetype i = 0; i < p.size();) {
        if (readLiteral(p, i, literal))
            continue;
        const char16_t c = p[i].toLower().unicode();
        const qsizetype run = runOf(p, i);
        switch (c) {
        case u'd': {
            static constexpr Part parts[] = {Part::Day, Part::Day2, Part::DayAbbr, Part::DayName};
            const qsizetype take = std::min<qsizetype>(run, 4);
            add(parts[take - 1], take, i);
            break;
        }
        case u'm':
            // Three or more m's are always a month, even right after an hour.
            if (run <= 2 && afterHour) {
                add(run == 1 ? Part::Minute : Part::Minute2, run, i);
            } else {
                static constexpr Part parts[] = {Part::Month, Part::Month2, Part::MonthAbbr,
                                                 Part::MonthName};
                const qsizetype take = std::min<qsizetype>(run, 4);
                add(parts[take - 1], take, i);
            }
            break;
        case u'n':
            add(run == 1 ? Part::Minute : Part::Minute2, std::min<qsizetype>(run, 2), i);
            break;
        case u'h':
            add(run == 1 ? Part::Hour : Part::Hour2, std::min<qsizetype>(run, 2), i);
            break;
        case u's':
            add(run == 1 ? Part::Second : Part::Second2, std::min<qsizetype>(run, 2), i);
            break;
        case u'y':
            if (run >= 4)
                add(Part::Year4, 4, i);
            else if (run >= 2)
                add(Part::Year2, 2, i);
            else
                add(Part::DayOfYear, 1, i);
            break;
        case u'a':
            // The marks keep the pattern's own letters and case: "am/pm" prints "am" or "pm",
            // "A/P" prints "A" or "P".
            if (QStringView(p).mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
                add(Part::AmPm, 5, i);
                // add has already moved i past the mark, hence the offsets back from i.
                items.back().text = p.mid(i - 5, 2);
                items.back().alt = p.mid(i - 2, 2);
                twelveHour = true;
                break;
            }
            if (QStringView(p).mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
                add(Part::AmPm, 3, i);
                items.back().text = p.mid(i - 3, 1);
                items.back().alt = p.mid(i - 1, 1);
                twelveHour = true;
                break;
            }
            literal += p[i++];
            break;
        default:
            literal += p[i++];
            break;
        }
    }
    if (!literal.isEmpty())
        items.push_back({Part::Literal, literal, {}});
    return items;
}

QString renderDate(const Moment& value, const QString& pattern) {
    bool twelveHour = false;
    const std::vector<DateItem> items = parseDatePattern(pattern, twelveHour);
    const QDate& d = value.date;
    const QTime& t = value.time;
    // Any AM/PM mark makes every hour in the pattern 12-hour: 0 shows as 12, 13 as 1, 12 as 12.
    const int hour = twelveHour ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    QString out;
    for (const DateItem& item : items) {
        switch (item.part) {
        case Part::Literal:
            out += item.text;
            break;
        case Part::Day:
            out += QString::number(d.day());
            break;
        case Part::Day2:
            out += twoDigits(d.day());
            break;
        case Part::DayAbbr:
            // Qt numbers Monday 1 to Sunday 7, so % 7 puts Sunday at 0, first in DayNames;
            // abbreviations are the first three letters.
            out += QLatin1String(DayNames[d.dayOfWeek() % 7], 3);
            break;
        case Part::DayName:
            out += QLatin1String(DayNames[d.dayOfWeek() % 7]);
            break;
        case Part::Month:
            out += QString::number(d.month());
            break;
        case Part::Month2:
            out += twoDigits(d.month());
            break;
        case Part::MonthAbbr:
            out += QLatin1String(MonthNames[d.month() - 1], 3);
            break;
        case Part::MonthName:
            out += QLatin1String(MonthNames[d.month() - 1]);
            break;
        case Part::Year2:
            out += twoDigits(d.year() % 100);
            break;
        case Part::Year4:
            out += QString::number(d.year());
            break;
        case Part::DayOfYear:
            out += QString::number(d.dayOfYear());
            break;
        case Part::Hour:
            out += QString::number(hour);
            break;
        case Part::Hour2:
            out += twoDigits(hour);
            break;
        case Part::Minute:
            out += QString::number(t.minute());
            break;
        case Part::Minute2:
            out += twoDigits(t.minute());
            break;
        case Part::Second:
            out += QString::number(t.second());
            break;
        case Part::Second2:
            out += twoDigits(t.second());
            break;
        case Part::AmPm:
            // The mark is chosen from the 24-hour clock: hours before 12 take the morning mark.
            out += t.hour() < 12 ? item.text : item.alt;
            break;
        }
    }
    return out;
}

// General number form: at most `significant` digits, exponent form for very large and very
// small magnitudes ("1E+16", "1.5E-07").
QString numberText(double value, int significant) {
    // -0.0 compares equal to 0.0, so it too prints "0".
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    // The general form trims trailing zeros and switches to an exponent as printf's %g does: 0.1 +
    // 0.2 at 15 digits prints "0.3".
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
    for (char* c = buf; c != res.ptr; ++c)
        if (*c == 'e')
            *c = 'E';
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString timeText(const QTime& t) {
    // Always 12-hour with seconds: 13:05:09 prints "1:05:09 PM", midnight "12:00:00 AM".
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(hour) + QLatin1Char(':') + twoDigits(t.minute()) + QLatin1Char(':') +
           twoDigits(t.second()) + (t.hour() < 12 ? QLatin1String(" AM") : QLatin1String(" PM"));
}

// ---------------------------------------------------------------- reading dates

struct Scanner {
    QStringView s;
    qsizetype i = 0;

    bool atEnd() const { return i == s.size(); }
    bool take(char16_t c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // An unsigned number of minDigits to maxDigits digits.
    std::optional<int> number(int minDigits, int maxDigits) {
        // Digits past maxDigits are left for the next step; when fewer than minDigits are found,
        // those read stay consumed. The callers ask for at most nine digits, which keeps value
        // within int.
        int value = 0;
        int count = 0;
        while (count < maxDigits && i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            value = value * 10 + (s[i++].unicode() - u'0');
            ++count;
        }
        if (count < minDigits)
            return std::nullopt;
        return value;
    }
    void skipBlanks() {
        // Only spaces count as blanks, not tabs.
        while (i < s.size() && s[i] == u' ')
            ++i;
    }
};

std::optional<QTime> makeTime(int h, int m, int s) {
    // Hours over 23 and minutes or seconds over 59 fail, so "24:00" is no time.
    if (!QTime::isValid(h, m, s, 0))
        return std::nullopt;
    return QTime(h, m, s);
}

std::optional<Moment> parseIso(Scanner& sc) {
    // Reads year-month-day with a four-digit year and one- or two-digit month and day, then
    // optionally a blank or T, h:mm, optional :ss with a fraction, and an optional Z or sign-led
    // offset. Without a time the moment is midnight; without an offset the time is taken as
    // written.
    const auto y = sc.number(4, 4);
    if (!y || !sc.take(u'-'))
        return std::nullopt;
    const auto m = sc.number(1, 2);
    if (!m || !sc.take(u'-'))
        return std::nullopt;
    const auto d = sc.number(1, 2);
    if (!d || !QDate::isValid(*y, *m, *d))
        return std::nullopt;
    const QDate date(*y, *m, *d);
    if (sc.atEnd())
        return Moment{date, QTime(0, 0)};
    if (!sc.take(u' ') && !sc.take(u'T'))
        return std::nullopt;
    const auto h = sc.number(1, 2);
    if (!h || !sc.take(u':'))
        return std::nullopt;
    const auto mi = sc.number(2, 2);
    std::optional<int> se = 0;
    // Seconds are optional and a fraction is read only after them; a point with no digit after it
    // fails.
    if (mi && sc.take(u':')) {
        se = sc.number(2, 2);
        if (sc.take(u'.') && !sc.number(1, 9)) // fractions of a second are dropped
            return std::nullopt;
    }
    if (!mi || !se)
        return std::nullopt;
    const auto time = makeTime(*h, *mi, *se);
    if (!time)
        return std::nullopt;
    if (sc.atEnd())
        return Moment{date, *time};
    int offset = 0;
    if (!sc.take(u'Z')) {
        // An offset must open with + or -, so any other trailing text fails here; its colon is
        // optional, "+0530" and "+05:30" alike, with hours up to 14.
        const int sign = sc.take(u'+') ? 1 : sc.take(u'-') ? -1 : 0;
        const auto oh = sc.number(2, 2);
        sc.take(u':');
        const auto om = sc.number(2, 2);
        if (sign == 0 || !oh || !om || *oh > 14 || *om > 59)
            return std::nullopt;
        offset = sign * (*oh * 3600 + *om * 60);
    }
    if (!sc.atEnd())
        return std::nullopt;
    // With an offset given, the time moves from that offset into the machine's local time, which
    // can change the date.
    const QDateTime local = QDateTime(date, *time, Qt::OffsetFromUTC, offset).toLocalTime();
    return Moment{local.date(), local.time()};
}

std::optional<Moment> parseUs(Scanner& sc) {
    // Reads month/day/year with a four-digit year, so two-digit years fail, then one blank, any
    // further blanks, h:mm or h:mm:ss, and an AM or PM mark that must make up the rest of the
    // text.
    const auto m = sc.number(1, 2);
    if (!m || !sc.take(u'/'))
        return std::nullopt;
    const auto d = sc.number(1, 2);
    if (!d || !sc.take(u'/'))
        return std::nullopt;
    const auto y = sc.number(4, 4);
    if (!y || !QDate::isValid(*y, *m, *d))
        return std::nullopt;
    const QDate date(*y, *m, *d);
    if (sc.atEnd())
        return Moment{date, QTime(0, 0)};
    if (!sc.take(u' '))
        return std::nullopt;
    sc.skipBlanks();
    auto h = sc.number(1, 2);
    if (!h || !sc.take(u':'))
        return std::nullopt;
    const auto mi = sc.number(2, 2);
    std::optional<int> se = 0;
    if (sc.take(u':'))
        se = sc.number(2, 2);
    if (!mi || !se)
        return std::nullopt;
    sc.skipBlanks();
    if (!sc.atEnd()) {
        const QStringView mark = sc.s.mid(sc.i);
        const bool am = mark.compare(u"AM", Qt::CaseInsensitive) == 0;
        const bool pm = mark.compare(u"PM", Qt::CaseInsensitive) == 0;
        // With a mark the hour must be 12 or less: 12 AM is 0, 12 PM stays 12, 1 PM is 13; without
        // one the hour is read on the 24-hour clock.
        if ((!am && !pm) || *h > 12)
            return std::nullopt;
        *h = *h % 12 + (pm ? 12 : 0);
    }
    const auto time = makeTime(*h, *mi, *se);
    if (!time)
        return std::nullopt;
    return Moment{date, *time};
}

std::optional<Moment> readMoment(QStringView text) {
    Scanner sc{text.trimmed()};
    // Four digits and a dash open the stored form; anything else must be month/day/year.
    const bool iso = sc.s.size() > 4 && sc.s[4] == u'-';
    return iso ? parseIso(sc) : parseUs(sc);
}

std::optional<Moment> momentOf(const QVariant& value) {
    switch (value.typeId()) {
    // A QDateTime gives its own date and time, with no zone conversion.
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return std::nullopt;
        return Moment{value.toDateTime().date(), value.toDateTime().time()};
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return std::nullopt;
        return Moment{value.toDate(), QTime(0, 0)};
    case QMetaType::QString:
        // Text is read with readMoment; other types, numbers included, give no moment.
        return readMoment(value.toString());
    default:
        return std::nullopt;
    }
}

QString momentText(const Moment& value) {
    // Month/day/year without leading zeros; the time is added only when it is not midnight, so a
    // value at exactly 00:00:00 prints as a date alone.
    QString text = QString::number(value.date.month()) + QLatin1Char('/') +
                   QString::number(value.date.day()) + QLatin1Char('/') +
                   QString::number(value.date.year());
    if (value.time != QTime(0, 0))
        text += QLatin1Char(' ') + timeText(value.time);
    return text;
}

} // namespace

QString format(const QVariant& value, const QString& pattern) {
    // No pattern gives the general text of cstr.
    if (pattern.isEmpty())
        return cstr(value);
    // A number pattern handles a null value itself, by its fourth section.
    if (!isDatePattern(pattern))
        return formatNumber(value, pattern);
    if (value.isNull())
        return QString();
    if (const auto moment = momentOf(value))
        return renderDate(*moment, pattern);
    // A value that cannot be read as a date comes back in its general text.
    return cstr(value);
}

QString cstr(const QVariant& value) {
    // Currency uses its own text, booleans True and False, doubles 15 and floats 7 significant
    // digits, dates month/day/year and times 12-hour; every other type gives QVariant's own text.
    if (value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return numberText(value.toDouble(), 15);
    case QMetaType::Float:
        return numberText(value.toFloat(), 7);
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::QDate:
        return value.toDate().isValid() ? momentText({value.toDate(), QTime(0, 0)}) : QString();
    case QMetaType::QTime:
        return value.toTime().isValid() ? timeText(value.toTime()) : QString();
    default:
        return value.toString();
    }
}

QString dateText(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    return momentText({value.date(), value.time()});
}

std::optional<QDateTime> parseDate(const QString& text) {
    const auto moment = readMoment(text);
    if (!moment)
        return std::nullopt;
    // The date and time are joined as local time; a pair that QDateTime holds invalid gives
    // nullopt.
    const QDateTime result(moment->date, moment->time);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<double> parseNumber(const QString& text) {
    // normalize can reject the text outright; from_chars must then take every character, so
    // trailing text or an out-of-range number gives nullopt.
    const auto plain = NumberText::normalize(text);
    if (!plain)
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(plain->data(), plain->data() + plain->size(), value);
    if (res.ec != std::errc() || res.ptr != plain->data() + plain->size())
        return std::nullopt;
    return value;
}

} // namespace VbFormat
