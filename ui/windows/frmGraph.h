#pragma once
// The graph window "Graphe des statistiques": the graph control and a settings panel
// (type, grid, axes, automatic or manual range) working on the program-wide graph
// settings. Modeless and without owner; the statistics tab opens and closes it.
#include <QWidget>

#include <array>
#include <cstddef>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace qv::host {
class ControlHandle;
}

namespace qv::ui {

// Where the graph window last stood, in twips (this run only); a Left of 0: never
// placed, the window opens centred.
struct GraphWindowRect {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};
GraphWindowRect& graphWindowRect();

class frmGraph final : public QWidget {
    Q_OBJECT
public:
    // Loads the window (hidden) and applies the graph settings to the graph.
    frmGraph();
    ~frmGraph() override;

    host::ControlHandle* graph() const { return graph_.get(); }
    // The window's outer place and size in twips.
    GraphWindowRect rectTwips() const;

signals:
    // The user closed the window through its title bar.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmbGraphType_Change();
    void chkShowGrid_Click();
    void chkShowAxes_Click();
    void optAutoRange_Click();
    void optManualRange_Click();
    void showLimits();
    void applyManualLimits();
    // A limit box left: limit `index` of X Min, X Max, Y Min, Y Max.
    void limitLostFocus(std::size_t index);
    void placeOnScreen();

    std::unique_ptr<host::ControlHandle> graph_;
    QGroupBox* frameGraph_ = nullptr;
    QComboBox* cmbGraphType_ = nullptr;
    QCheckBox* chkShowGrid_ = nullptr;
    QCheckBox* chkShowAxes_ = nullptr;
    QRadioButton* optAutoRange_ = nullptr;
    QRadioButton* optManualRange_ = nullptr;
    QFrame* frameManualRange_ = nullptr;
    std::array<QLineEdit*, 4> txtLimit_{};  // txtXMin, txtXMax, txtYMin, txtYMax
};

}  // namespace qv::ui
