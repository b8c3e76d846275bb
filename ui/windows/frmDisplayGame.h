#pragma once
// Shows the grids of one game definition, read-only: rows "k)" and the six positions
// on two digits; the window's caption is the definition's label.
#include <QDialog>

namespace qv {
class gameDef;
}

namespace qv::ui {

class GridListModel;
class GridListView;

class frmDisplayGame final : public QDialog {
    Q_OBJECT
public:
    explicit frmDisplayGame(const gameDef& gameDefToShow, QWidget* parent = nullptr);

    GridListView* list() const { return lvwGame_; }

private:
    GridListModel* model_;
    GridListView* lvwGame_;
};

}  // namespace qv::ui
