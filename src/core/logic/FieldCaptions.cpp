/*
 * Keeps four captions, held in shared globals, in step with the settings store: read loads each
 * one from its section and key, falling back to a built-in default, and store writes both the
 * global and the setting. Entries ties each Field value to its global by position, so caption and
 * store index it directly with the enum.
 */
#include "FieldCaptions.h"

#include "SharedState.h"
#include "platform/settings/Settings.h"

namespace FieldCaptions {

namespace {

struct CaptionEntry {
    QString* variable;
    const char* section;
    const char* key;
    const char* defaultCaption;
};

// In the order of Field.
const CaptionEntry Entries[] = {
    {&gstrFrame1Caption, "Frame1Caption", "Default Frame1 Caption", "Client"},
    {&gstrFrame2Caption, "Frame2Caption", "Default Frame2 Caption", "Employee (or user)"},
    {&gstrFrame3Caption, "Frame3Caption", "Default Frame3 Caption", "Project"},
    {&gstrFrame5Caption, "Frame5Caption", "Default Frame5 Caption", "Invoice summary line"},
};

} // namespace

QString& caption(Field field) {
    // Field values must run from 0 to 3 in the order of Entries; any other value reads past the
    // array.
    return *Entries[field].variable;
}

void read() {
    for (const CaptionEntry& e : Entries)
        *e.variable = Settings::value(QString::fromLatin1(e.section), QString::fromLatin1(e.key),
                                      QString::fromLatin1(e.defaultCaption));
}

void store(Field field, const QString& text) {
    const CaptionEntry& e = Entries[field];
    *e.variable = text;
    // The global changes first, so the caption shown updates even if the setting is written later.
    Settings::setValue(QString::fromLatin1(e.section), QString::fromLatin1(e.key), text);
}

} // namespace FieldCaptions
