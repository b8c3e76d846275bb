#pragma once
// The settings of the statistics graph: plotting style, grid and axes (kept in
// section "graphique" of the settings file), and the axis ranges (this run only).
#include <array>
#include <cstdint>
#include <string>

namespace qv::modStats {

struct GraphParam {
    std::array<std::string, 4> graphTypeName{"Lignes", "Barres", "Points", "Croix"};
    std::int16_t graphType = 0;  // 0 lines, 1 bars, 2 points, 3 crosses
    bool graphShowGrid = true;
    bool graphShowAxes = true;
    bool graphAutoRange = true;
    float graphXMin = -10, graphXMax = 10, graphYMin = -10, graphYMax = 100;
};

GraphParam& graphParam();

// Start-up step: the defaults, then the saved values.
void initGraphParam();
void loadGraphParam();
// Writes "type", "visualisation_grille" and "visualisation_axes"; false when the
// settings file could not be written.
bool saveGraphParam();

}  // namespace qv::modStats
