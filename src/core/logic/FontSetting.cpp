/*
 * Keeps the program's eight font names and sizes in step between their shared text variables and
 * the settings. One table ties each ProgramFont to its two variables, the section and key of each
 * setting, and its default name. Reading fills the variables from the settings, and keeping a
 * chosen font writes to both.
 */
#include "FontSetting.h"

#include "SharedState.h"
#include "platform/settings/Settings.h"
#include "platform/text/VbFormat.h"

#include <cmath>
#include <optional>

namespace {

// The name and size fields point at the shared variables, so writing through them changes those
// variables for the whole program.
struct FontEntry {
    QString* name;
    QString* size;
    const char* nameSection;
    const char* nameKey;
    const char* sizeSection;
    const char* sizeKey;
    const char* defaultName;
};

// In the order of ProgramFont.
const FontEntry& entry(ProgramFont font) {
    static const FontEntry entries[] = {
        {&gstrDefaultFontName, &gstrDefaultFontSize, "DefaultFontName", "Default Font Name",
         "DefaultFontSize", "Default Font Size", "Times New Roman"},
        {&gstrDisplayFontName, &gstrDisplayFontSize, "DefaultDisplayFontName",
         "Default Display Font Name", "DefaultDisplayFontSize", "Default Display Font Size",
         "MS Sans Serif"},
        {&gstrEntryFontName, &gstrEntryFontSize, "DefaultEntryFontName", "Default Entry Font Name",
         "DefaultEntryFontSize", "Default Entry Font Size", "MS Sans Serif"},
        {&gstrToDoFontName, &gstrToDoFontSize, "DefaultToDoFontName", "Default To Do Font Name",
         "DefaultToDoFontSize", "Default To Do Font Size", "MS Sans Serif"},
        {&gstrLetterheadFontName, &gstrLetterheadFontSize, "DefaultLetterheadFontName",
         "Default Letterhead Font Name", "DefaultLetterheadFontSize",
         "Default Letterhead Font Size", "Times New Roman"},
        {&gstrReportFontName, &gstrReportFontSize, "DefaultReportFontName",
         "Default Report Font Name", "DefaultReportFontSize", "Default Report Font Size",
         "Times New Roman"},
        {&gstrVellagonFontName, &gstrVellagonFontSize, "DefaultVellagonFontName",
         "Default Vellagon Font Name", "DefaultVellagonFontSize", "Default Vellagon Font Size",
         "Times New Roman"},
        {&gstrPrintFontName, &gstrPrintFontSize, "DefaultPrintFontName", "Default Print Font Name",
         "DefaultPrintFontSize", "Default Print Font Size", "Times New Roman"},
    };
    // The enum value is the index and it is not checked, so font must be one of the eight enum
    // values.
    return entries[int(font)];
}

// Every font in enum order, so both reading loops cover all eight table entries.
constexpr ProgramFont AllFonts[] = {
    ProgramFont::Default,    ProgramFont::Display, ProgramFont::Entry,    ProgramFont::ToDo,
    ProgramFont::Letterhead, ProgramFont::Report,  ProgramFont::Vellagon, ProgramFont::Print};

// A size as the single-precision number it is kept as: its shortest text ("12", "10.5").
std::optional<QString> sizeOf(const QString& chosen) {
    const std::optional<double> points = VbFormat::parseNumber(chosen);
    // Refused: text that is no number, zero, a negative size, NaN (which fails the > 0 test), and
    // a number too large for a float. For example, 1e40 becomes infinite when narrowed and is
    // refused.
    if (!points || !(*points > 0) || !std::isfinite(float(*points)))
        return std::nullopt;
    // Narrowing to float first means the stored text is that of the single-precision value.
    return VbFormat::cstr(QVariant::fromValue(float(*points)));
}

} // namespace

void readFontSettings() {
    for (ProgramFont font : AllFonts) {
        const FontEntry& e = entry(font);
        *e.name =
            Settings::value(QString::fromLatin1(e.nameSection), QString::fromLatin1(e.nameKey),
                            QString::fromLatin1(e.defaultName));
    }
    // Every size defaults to "12" when it is unset, whatever the font.
    for (ProgramFont font : AllFonts) {
        const FontEntry& e = entry(font);
        *e.size = Settings::value(QString::fromLatin1(e.sizeSection),
                                  QString::fromLatin1(e.sizeKey), QStringLiteral("12"));
    }
}

void keepChosenFont(ProgramFont font, const QString& name, const QString& size) {
    const FontEntry& e = entry(font);
    *e.name = name;
    Settings::setValue(QString::fromLatin1(e.nameSection), QString::fromLatin1(e.nameKey), name);
    // The name is kept even when the size is refused. For example, size "0" leaves the old size in
    // both the variable and the setting.
    if (const std::optional<QString> points = sizeOf(size)) {
        *e.size = *points;
        Settings::setValue(QString::fromLatin1(e.sizeSection), QString::fromLatin1(e.sizeKey),
                           *points);
    }
}
