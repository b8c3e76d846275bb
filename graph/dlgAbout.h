#pragma once
// The graph control's about box: the library's version and company.
#include <QDialog>

namespace plavorin {

class dlgAbout final : public QDialog {
    Q_OBJECT
public:
    explicit dlgAbout(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace plavorin
