#include "ui/windows/graphStyleControls.h"

#include "statistics/graphParam.h"
#include "ui/kit/TextRoom.h"
#include "ui/windows/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace qv::ui {

GraphStyleControls placeGraphStyleControls(QWidget* frame) {
    auto* label = place(new QLabel("Type de graphique", frame), "lblGraphType", 120, 240, 1515, 315);
    auto* type = place(new QComboBox(frame), "cmbGraphType", 1620, 240, 1515, 315);
    // The desktop's face is wider than the one the design was measured with: the
    // caption grows to its text and the box beside it gives up that room, its right
    // edge where it was designed.
    if (widenForText(label, label->text()) > 0) {
        const int left = label->x() + label->width(), right = type->x() + type->width();
        type->setGeometry(left, type->y(), right - left, type->height());
    }
    type->setEditable(false);
    {
        // Adding the first entry makes it current, which Qt reports as a change: the
        // stored type must not follow it.
        const QSignalBlocker quiet(type);
        type->clear();
        for (const std::string& name : modStats::graphParam().graphTypeName) type->addItem(QString::fromStdString(name));
    }
    auto* grid = place(new QCheckBox("Afficher la grille", frame), "chkShowGrid", 120, 600, 2955, 315);
    auto* axes = place(new QCheckBox("Afficher les axes", frame), "chkShowAxes", 120, 960, 2955, 315);
    return {type, grid, axes};
}

}  // namespace qv::ui
