#include "ui/kit/TitleWidth.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace qv::ui::kit {

int titleBarWidth(const QWidget* window) {
    QFont titleFont = window->font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // The window manager draws the title in a font of its own, which may be larger than
    // the program's: sized for the screen's true resolution where the program's fonts
    // follow one of 96 dots an inch (a screen of 120 dots an inch shows it a quarter
    // larger). A third more than the program's bold font holds it.
    const int title = metrics.horizontalAdvance(window->windowTitle()) * 4 / 3;
    // The icon and up to three buttons (reduce, enlarge, close), each about a line and a
    // half square in that font, and the bar's padding on both sides of a centred title
    // (a common window manager at 120 dots an inch cuts "Selecteur" below ten lines).
    const int frame = 10 * metrics.height() + 2 * metrics.averageCharWidth();
    return title + frame;
}

}  // namespace qv::ui::kit
