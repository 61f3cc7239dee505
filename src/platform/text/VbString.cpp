/*
 * Trims only the space character: firstKept finds the first non-space index, endKept walks back
 * but never below it, and slice returns the text itself when nothing is cut.
 */
#include "VbString.h"

namespace {

qsizetype firstKept(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

qsizetype endKept(const QString& text, qsizetype from) {
    qsizetype end = text.size();
    // Stopping at from keeps an all-space text empty: for "   ", from is 3 and end stays 3.
    while (end > from && text[end - 1] == u' ')
        --end;
    return end;
}

QString slice(const QString& text, qsizetype from, qsizetype end) {
    if (from == 0 && end == text.size())
        return text; // shared, no copy
    return text.mid(from, end - from);
}

} // namespace

QString vbTrim(const QString& text) {
    const qsizetype from = firstKept(text);
    return slice(text, from, endKept(text, from));
}

QString vbLTrim(const QString& text) {
    return slice(text, firstKept(text), text.size());
}

QString vbRTrim(const QString& text) {
    return slice(text, 0, endKept(text, 0));
}
