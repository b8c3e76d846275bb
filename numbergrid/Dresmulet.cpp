// The control library Dresmulet: its one control class Grid and the entry points
// of a self-registering control library.
#include "numbergrid/Grid.h"
#include "numbergrid/GridIds.h"

namespace {

qv::host::Control* createGrid(QWidget* parent) { return new dresmulet::Grid(parent); }

const qv::host::ClassFacts kGridFacts{
    dresmulet::kGridProgId, "{6E2A4C1B-93D5-4F07-B8A2-51C7E0D94F3A}", "Dresmulet", "1.0", "Grid", "_Grid",
    "__Grid",               "Grille de loto français 6/49",           &createGrid,
};

}  // namespace

QV_CONTROL_LIBRARY_ENTRY_POINTS(kGridFacts)
