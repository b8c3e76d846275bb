#pragma once
// What the games tab's source files share and no other window needs.
#include "games/gameResult.h"
#include "ui/tabs/GameTab.h"

#include <cstdint>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QString;
class QTabBar;
class QWidget;

namespace qv {
class dbCombs;
class game;
}  // namespace qv

namespace qv::ui {

struct TabSpec {
    const char* caption;
    const char* tooltip;
};
// A tab strip of these tabs, named, at the top left of its parent.
QTabBar* makeTabStrip(QWidget* parent, const char* name, std::initializer_list<TabSpec> tabs);

// Moves a control into another frame where it stands; reparenting hides a widget, so
// it is shown again there.
void moveInto(QWidget* w, QWidget* frame);

// A named label, its text left-aligned and centred vertically, of a design size.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int widthTwips, int heightTwips);
// A named text box of a design width, one row (315 twips) high.
QLineEdit* makeBox(QWidget* parent, const QString& name, int widthTwips);

// Cheap fingerprints of what a scan was made of, to tell a stale scan from a fresh one.
std::uint64_t fingerprint(const game& g);
std::uint64_t fingerprint(const dbCombs& db);

}  // namespace qv::ui

namespace qv::ui {

// The last whole-history scan of the current game: the winning draws of each rank,
// and the game and draws it was made of. Empty before any scan and once dropped.
struct GameTab::ScanResults {
    gameWins wins;
    bool valid = false;
    std::uint64_t gameStamp = 0;
    std::uint64_t dbStamp = 0;
};

}  // namespace qv::ui
