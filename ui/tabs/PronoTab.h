#pragma once
// The predictions tab: a row per prediction rule with its title and its N, P and
// points boxes, a toolbar that loads, saves and computes the rules and opens the
// tester, and the list of the 49 numbers with their summed points, each row with a
// check box that the game builder reads.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QToolBar;
class QTreeWidget;

namespace qv::ui {

class frmTestProno;

class PronoTab final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    // Lays the tab out inside its frame and fills the list; the prediction
    // collection must hold its rules already.
    explicit PronoTab(QWidget* frame);
    ~PronoTab() override;

    QToolBar* toolbar() const { return tBarPronos_; }
    // One row a number: the number on two digits, its points; the ticks are the user's.
    QTreeWidget* results() const { return lvwPronoResults_; }
    // The numbers of the ticked rows, in the list's order (a source of the game design).
    std::vector<std::int16_t> tickedNumbers() const;
    // The open tester, null when it is not loaded.
    frmTestProno* tester() const { return tester_; }

private:
    struct Row {
        QLabel* title = nullptr;
        QLineEdit* n = nullptr;
        QLineEdit* p = nullptr;
        QLineEdit* points = nullptr;
    };

    void buttonClick(const QString& key);
    void load();
    void save();
    void compute();
    void showTester();
    // Copies the enabled boxes into the rules they stand for.
    void readBoxes();
    // Titles and enabled boxes from the rules; rows without a rule are disabled.
    void showRules();
    void showPoints();

    QToolBar* tBarPronos_ = nullptr;
    std::array<Row, kRows> rows_{};
    QTreeWidget* lvwPronoResults_ = nullptr;
    QPointer<frmTestProno> tester_;
};

}  // namespace qv::ui
