#pragma once

#include <QString>

// The program's title: what a message box without a title of its own shows, and the name of
// a print job that has none.
inline QString programTitle() {
    return QStringLiteral("Vellagon");
}
