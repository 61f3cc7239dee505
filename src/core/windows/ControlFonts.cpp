/*
 * Applies a font name and size to a list of controls, and runs the font dialog for one program
 * font, keeping the choice through keepChosenFont.
 */
#include "ControlFonts.h"

#include "platform/widgets/Dialogs.h"

#include <QWidget>

namespace {

// The font dialog's flags: screen and printer fonts, with the effects panel.
constexpr int FontDialogFlags = 259;

} // namespace

void applyFontSetting(const QList<QWidget*>& controls, const QString& name,
                      const QString& sizeText) {
    // "10.5" sets 10.5 points, while "0", "-3" or "ten" leave the size alone. Each control's
    // current font is changed and set back, so its other attributes stay.
    bool isNumber = false;
    const double size = sizeText.toDouble(&isNumber);
    for (QWidget* w : controls) {
        QFont font = w->font();
        if (!name.isEmpty())
            font.setFamily(name);
        if (isNumber && size > 0)
            font.setPointSizeF(size);
        w->setFont(font);
    }
}

// Cancel returns false: with cancelError off, the dialog gives an empty result instead of raising
// an error.
bool chooseFont(ProgramFont font) {
    Dialogs::FontRequest request;
    request.flags = FontDialogFlags;
    request.cancelError = false; // Cancel ends the command quietly
    const std::optional<Dialogs::FontChoice> choice = Dialogs::fontDialog(request);
    if (!choice)
        return false;
    keepChosenFont(font, choice->name, choice->size);
    return true;
}
