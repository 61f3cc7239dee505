/*
 * Implements the Display window's rules as free functions. The slider is mapped to and from the
 * recordset position by RecordScroll. The fee is Currency::product of the trimmed rate and
 * duration texts. A pending change set gains a recomputed Fee whenever it touches Rate or
 * Duration, and a fee too wide for the column is refused with the same message
 * LogCompletion::prepare gives.
 */
#include "DisplayRules.h"

#include "LogCompletion.h"
#include "platform/database/StoredDate.h"
#include "platform/input/RecordScroll.h"
#include "platform/money/NumberText.h"
#include "platform/text/VbFormat.h"
#include "platform/text/VbString.h"

namespace DisplayRules {

int sliderValue(bool bof, bool eof, int absolutePosition, int recordCount, int sliderMax) {
    // Both flags set means no rows, so this case is tested before eof alone; otherwise eof pins
    // the slider to sliderMax and bof alone to 0.
    if (bof && eof)
        return 0;
    if (eof)
        return sliderMax;
    if (bof)
        return 0;
    return RecordScroll::valueForRow(absolutePosition, recordCount, sliderMax);
}

std::optional<int> positionForSlider(int sliderValue, int sliderMax, int recordCount) {
    return RecordScroll::rowForValue(sliderValue, sliderMax, recordCount);
}

std::optional<Currency> fee(const QString& rateText, const QString& durationText) {
    return Currency::product(vbTrim(rateText), vbTrim(durationText));
}

std::optional<QString> feeMessage(const QString& rateText, const QString& durationText) {
    if (const std::optional<Currency> f = fee(rateText, durationText))
        return QStringLiteral("Fee for services is $") + f->toString();
    return std::nullopt;
}

std::optional<QString> feeFollowsRateAndDuration(QVariantMap& changes, const QSqlRecord& current) {
    const QString rate = QStringLiteral("Rate");
    const QString duration = QStringLiteral("Duration");
    // An edit that touches neither field returns early, so it never rewrites the stored Fee.
    if (!changes.contains(rate) && !changes.contains(duration))
        return std::nullopt;
    // A field being changed is read from changes, otherwise from the stored row: changing only
    // Rate to 50 over a stored Duration of 1.5 computes the fee of 50 and 1.5.
    const auto now = [&](const QString& field) {
        return changes.contains(field) ? changes.value(field) : current.value(field);
    };
    const QString rateText = vbTrim(now(rate).toString());
    const QString durationText = vbTrim(now(duration).toString());
    const std::optional<Currency> f = fee(rateText, durationText);
    // A fee that fits joins the change set, and the write goes on.
    if (f && f->fitsColumn()) {
        changes.insert(QStringLiteral("Fee"), f->toSqlValue());
        return std::nullopt;
    }
    // Two numbers whose product the Fee column cannot keep: nothing is written, rather than a
    // fee that no longer follows the rate and duration.
    if (NumberText::normalize(rateText) && NumberText::normalize(durationText))
        return LogCompletion::feeTooLarge(durationText, rateText);
    // Either text not being a number gives no fee and no message, so the write goes on with the
    // Fee as stored.
    return std::nullopt;
}

QString logName(const QSqlRecord& row) {
    // When the converted time is not valid, the " begun" part is left out, leaving "The log of "
    // and the client.
    const QDateTime begun = StoredDate::fromStored(row.value(QStringLiteral("Beginning Time")));
    return QStringLiteral("The log of ") + row.value(QStringLiteral("Client")).toString() +
           (begun.isValid() ? QStringLiteral(" begun ") + VbFormat::cstr(begun) : QString());
}

} // namespace DisplayRules
