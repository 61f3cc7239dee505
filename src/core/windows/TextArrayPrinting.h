#pragma once

#include "core/logic/TextPrinting.h"
#include "platform/widgets/Dialogs.h"

// Prints print-line records (printTextLines); a failure is told in its one message.
inline void PrintTextArray(QList<PrintLine>& printLines) {
    if (const std::optional<QString> failure = printTextLines(printLines))
        Dialogs::msgBox(*failure);
}
