#pragma once

#include <QString>

// Trim, LTrim and RTrim: they remove the space character only. Tabs, carriage returns and line
// feeds stay (QString::trimmed() would remove them): they belong to what the user typed, a
// note's line breaks above all.
QString vbTrim(const QString& text);
QString vbLTrim(const QString& text);
QString vbRTrim(const QString& text);
