/*
 * Lays out the about box at fixed twips positions: a version label built from the version
 * constants, the description, the company and an OK button, over a gradient that paintEvent draws.
 */
#include "graph/dlgAbout.h"

#include "picture/PictureSurface.h"
#include "versionInfo.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace plavorin {

using qv::picture::twipsRect;

namespace {

// Labels are translucent so the painted gradient shows through them, and they wrap so the longer
// text fits its rectangle.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setWordWrap(true);
    return label;
}

}  // namespace

dlgAbout::dlgAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("dlgAbout");
    setWindowTitle("About MyApp");
    // The dialog's place and size come from one twips rectangle and the size is fixed, so the
    // labels' fixed positions stay inside it.
    const QRect place = twipsRect(2340, 1935, 4515, 2010);
    move(place.topLeft());
    setFixedSize(place.size());

    auto* lblVersion = addLabel(this, "lblVersion",
                             QString("Version %1.%2.%3").arg(version::major).arg(version::minor).arg(version::revision),
                             twipsRect(2640, 720, 1785, 345));
    QFont big("Arial");
    qv::picture::setDesignSize(big, 12);
    big.setBold(true);
    big.setItalic(true);
    lblVersion->setFont(big);
    lblVersion->setAlignment(Qt::AlignCenter);
    lblVersion->setStyleSheet("color: rgb(255, 0, 0);");

    addLabel(this, "lblDescription", "Contrôle permettant l'affichage de graphiques de données numériques",
             twipsRect(60, 960, 3645, 690));
    auto* company = addLabel(this, "lblCompany", version::company, twipsRect(0, 1620, 3270, 345));
    QFont italic("MS Sans Serif");
    qv::picture::setDesignSize(italic, 9);
    italic.setItalic(true);
    company->setFont(italic);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    ok->setGeometry(twipsRect(3540, 1620, 960, 345));
    // As the default button, OK also takes the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // Escape rejects: the cancel button too
}

// The background picture: a soft blue gradient.
void dlgAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient runs diagonally from the top-left corner to the bottom-right and follows the
    // dialog's current size.
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(200, 220, 255));
    gradient.setColorAt(1, QColor(250, 250, 255));
    painter.fillRect(rect(), gradient);
}

}  // namespace plavorin
