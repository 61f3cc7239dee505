/*
 * Rewrites and splits texts at line breaks through one shared pattern; CR LF is tried before a
 * lone CR, so it counts as one break.
 */
#include "LineBreaks.h"

#include <QRegularExpression>

namespace LineBreaks {

namespace {

const QRegularExpression& breaks() {
    static const QRegularExpression any(QStringLiteral("\r\n|\r|\n"));
    return any;
}

} // namespace

QString toLf(const QString& text) {
    QString result = text;
    return result.replace(breaks(), QStringLiteral("\n"));
}

QString toCrLf(const QString& text) {
    QString result = text;
    return result.replace(breaks(), QStringLiteral("\r\n"));
}

QStringList split(const QString& text) {
    return text.split(breaks());
}

QStringList lines(const QString& text) {
    QStringList pieces = split(text);
    // split always yields at least one piece, so an empty text gives an empty list.
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

} // namespace LineBreaks
