// The control library Plavorin: its one control class graph and the entry points
// of a self-registering control library.
#include "graph/graph.h"
#include "graph/graphIds.h"

namespace {

qv::host::Control* createGraph(QWidget* parent) { return new plavorin::graph(parent); }

const qv::host::ClassFacts kGraphFacts{
    plavorin::kGraphProgId, "{A3D9F6E2-1B7C-4C58-8E0F-7D26B95C1A84}", "Plavorin", "1.0", "graph", "_graph", "__graph",
    "Contrôle permettant l'affichage de graphiques de données numériques", &createGraph,
};

}  // namespace

QV_CONTROL_LIBRARY_ENTRY_POINTS(kGraphFacts)
