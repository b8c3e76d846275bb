#pragma once
// "Gestion des jeux créés": the systems the player created (his reduced systems, then
// his systems with fixed numbers), with their counts; deletes, renames, exports,
// prints and shows them. Leaving it ("Quitter", Escape or the window's close box)
// reports whether a system was deleted or renamed, so the opener lists them again.
#include <QDialog>

class QLabel;
class QToolBar;
class QTreeWidget;

namespace qv {
class gameDef;
}

namespace qv::ui {

class frmGameList final : public QDialog {
    Q_OBJECT
public:
    explicit frmGameList(QWidget* parent = nullptr);

    // The changed flag as the tag text reports it: "True" or "False".
    const QString& tag() const { return tag_; }
    bool changed() const { return changed_; }

    // 1-based index of the first selected row of lvwGame; 0 when none.
    int frmGetSelectedItem() const;
    // Lists every user definition again.
    void frmListCreatedGames();

    void reject() override;

private:
    // The definition of list row r (1-based) and whether it is a system with fixed numbers.
    gameDef& definitionOfRow(int r, bool& fixedList, int& listIndex) const;
    // Shows the counts of the first selected row's definition; clears them when none is.
    void describeSelectedRow();
    void buttonClick(int index);

    QToolBar* tbar_;
    QTreeWidget* lvwGame_;
    QLabel* lblnGrid_;
    QLabel* lblnWin_;
    QLabel* lblnFixed_;
    QLabel* lblnSelected_;
    bool changed_ = false;
    QString tag_;
};

}  // namespace qv::ui
