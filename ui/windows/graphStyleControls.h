#pragma once
// The graph type list and the grid and axes boxes that the graph window and the graph
// settings dialog both show, at the same places in their frame "frameGraph".
class QCheckBox;
class QComboBox;
class QWidget;

namespace qv::ui {

struct GraphStyleControls {
    QComboBox* cmbGraphType;
    QCheckBox* chkShowGrid;
    QCheckBox* chkShowAxes;
};

// Places lblGraphType, cmbGraphType (holding the four type names, none of the
// list's signals sent while it fills), chkShowGrid and chkShowAxes in `frame`.
GraphStyleControls placeGraphStyleControls(QWidget* frame);

}  // namespace qv::ui
