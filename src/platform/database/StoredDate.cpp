/*
 * Converts dates to and from the stored text "yyyy-MM-dd HH:mm:ss" in local time. toStored formats
 * a QDateTime after bringing it to local time, and the toSqlValue overloads wrap it for binding,
 * giving a NULL string variant for an invalid value. fromStored reads a column value back: a
 * QDateTime or QDate is taken as it is, and text goes first through readOwnForm's fixed-position
 * parse and then through VbFormat::parseDate for any other form.
 */
#include "StoredDate.h"

#include "platform/text/VbFormat.h"

namespace StoredDate {

std::optional<DayAndTime> readOwnForm(QStringView text) {
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' ||
        text[13] != u':' || text[16] != u':')
        return std::nullopt;
    int n[6];
    const int starts[6] = {0, 5, 8, 11, 14, 17};
    // Field k starts at starts[k] and spans four digits for the year and two for each other part.
    // The separators were checked above, so any non-digit inside a field rejects the whole text.
    for (int k = 0; k < 6; ++k) {
        const qsizetype end = starts[k] + (k == 0 ? 4 : 2);
        n[k] = 0;
        for (qsizetype i = starts[k]; i < end; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return std::nullopt;
            n[k] = n[k] * 10 + (text[i].unicode() - u'0');
        }
    }
    // A day that does not exist, such as the 30th of month 2, or an hour of 24 is refused here, so
    // the QDate and QTime built below are valid.
    if (!QDate::isValid(n[0], n[1], n[2]) || !QTime::isValid(n[3], n[4], n[5]))
        return std::nullopt;
    return DayAndTime{QDate(n[0], n[1], n[2]), QTime(n[3], n[4], n[5])};
}

QString toStored(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    // A UTC or offset value is shifted to local time first, so the stored text always holds local
    // wall-clock time; the format drops milliseconds.
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second());
}

QVariant toSqlValue(const QDateTime& value) {
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return toStored(value);
}

QVariant toSqlValue(const QDate& day) {
    if (!day.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return QString::asprintf("%04d-%02d-%02d 00:00:00", day.year(), day.month(), day.day());
}

QDateTime fromStored(const QVariant& value) {
    if (value.isNull())
        return QDateTime();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        // An invalid QDate gives an invalid QDateTime rather than one at midnight.
        return value.toDate().isValid() ? QDateTime(value.toDate(), QTime(0, 0)) : QDateTime();
    case QMetaType::QString: {
        const QString text = value.toString();
        // The file's own form is read at once (an import reads two of them a log).
        if (const auto own = readOwnForm(text)) {
            const QDateTime result(own->day, own->time);
            return result.isValid() ? result : QDateTime();
        }
        return VbFormat::parseDate(text).value_or(QDateTime());
    }
    default:
        return QDateTime();
    }
}

WholeDays wholeDays(const QDate& firstDay, const QDate& lastDay) {
    // The range ends at 23:59:59 because stored dates hold whole seconds, so a comparison with <=
    // last covers the whole of the last day.
    return {firstDay.startOfDay(), QDateTime(lastDay, QTime(23, 59, 59))};
}

} // namespace StoredDate
