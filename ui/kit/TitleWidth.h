#pragma once
// The width a window needs to show its title whole in the title bar that the window
// manager draws around it: the title, in the bold font title bars mostly use, beside
// the frame's icon and its buttons. A dialog sized by its contents alone (a short
// question, a narrow grid) would have its title cut ("Quorvante E… ystème N° 70").
class QWidget;

namespace qv::ui::kit {

int titleBarWidth(const QWidget* window);

}  // namespace qv::ui::kit
