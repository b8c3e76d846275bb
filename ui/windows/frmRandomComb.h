#pragma once
// The random combination generator: the user asks for a number of random draws (six
// numbers and a complementary number), looks at them and accepts them with "OK".
// "Annuler", Escape and the title bar's close box all leave without combinations.
#include "core/lotoComb.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qv::ui {

// Seven distinct numbers of 1..49 drawn one by one from the pool of those left, each
// left number equally likely; `nextFraction` gives fractions in [0, 1). The first six
// come sorted ascending, the seventh (the complementary number) stays last.
std::array<std::int16_t, 7> randomCombNumbers(const std::function<double()>& nextFraction);

class frmRandomComb final : public QDialog {
    Q_OBJECT
public:
    explicit frmRandomComb(QWidget* parent = nullptr);

    // The accepted combinations; empty unless the dialog was left with "OK".
    const std::vector<lotoComb>& randomCombs() const { return randomCombs_; }

    void reject() override;

private:
    void cmdCompute_Click();
    void CMD_OK_Click();

    QLineEdit* txtnComb_;
    QTreeWidget* lvWComb_;
    QPushButton* cmdCompute_;
    QPushButton* CMD_Cancel_;
    QPushButton* CMD_OK_;
    std::vector<lotoComb> randomCombs_;
};

}  // namespace qv::ui
