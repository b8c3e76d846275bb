#pragma once
// The eliminators tab: one row per eliminator of the program-wide set, a check box
// that switches it on and a box for its value N (for the number list, a button that
// edits the list), and a toolbar that loads and saves eliminator files.
//
// The panel is an editing copy: the set takes its states and values only when the
// panel is read (frmGetEliminators, by "Sauver" and by the games tab before it
// filters a game), and the panel shows the set again only after "Charger". The list
// button is the exception: it writes the number list straight into the set.
#include <QWidget>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace qv::ui {

class EliminTab final : public QWidget {
    Q_OBJECT
public:
    // Lays the tab out inside its frame, one row per eliminator of the set.
    explicit EliminTab(QWidget* frame);

    // Copies the panel into the set: ticked rows switch their eliminator on with the
    // box's value (0 for an empty box); unticked rows switch it off and keep its value.
    void frmGetEliminators();
    // Shows the set on the panel: ticks, values of the eliminators that are on, and
    // the boxes and the list button enabled exactly where a row is ticked.
    void frmShowEliminators();

    QToolBar* toolbar() const { return tBarEliminator_; }

private:
    void buttonClick(int index);
    void checkClick(int row);
    void selectList();

    QToolBar* tBarEliminator_ = nullptr;
    std::vector<QCheckBox*> chkEliminator_;
    // The editors of rows 0..6 (value boxes) and of row 7 (the list button).
    std::vector<QLineEdit*> txtEliminator_;
    QPushButton* btnSelectList_ = nullptr;
};

}  // namespace qv::ui
