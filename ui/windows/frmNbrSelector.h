#pragma once
// The number selector dialog: the user picks numbers from 1 to 49 on its number
// grid grd ("Dresmulet.Grid"). OK and Cancel set the tag text ("1" or "-1") and hide
// the dialog; closing the window counts as Cancel, Enter and Escape do nothing. The caller sets up the
// grid, shows the dialog modally, reads the tag and the grid, and deletes it.
#include "core/services/prompts.h"
#include "controlhost/ControlHost.h"

#include <QDialog>
#include <QStyle>

#include <memory>

class QLabel;
class QToolButton;

namespace qv::ui {

class frmNbrSelector final : public QDialog {
    Q_OBJECT
public:
    // Throws host::HostError when the number grid cannot be created.
    explicit frmNbrSelector(QWidget* parent = nullptr);
    ~frmNbrSelector() override;

    host::ControlHandle& grd() { return *grd_; }
    const QString& tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // The grid's selection: ListCount numbers List(1) .. List(ListCount).
    std::vector<std::int16_t> chosenNumbers();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(const char* tag);
    void keepTitleWhole();
    void cmdSelectAll_Click();
    void grd_Click();
    QToolButton* addButton(const char* name, const QString& tip, int left, QStyle::StandardPixmap icon);

    std::unique_ptr<host::ControlHandle> grd_;
    QLabel* lblStatus_;
    QString tag_;
};

// Runs the dialog for one request: sets up the grid (Enabled, Clear, MaxSelected,
// the preset numbers), shows it until the user cancels or the request accepts the
// choice. No value when cancelled or when the grid could not be created.
std::optional<std::vector<std::int16_t>> runNumberSelector(const NumberRequest& request);

}  // namespace qv::ui
