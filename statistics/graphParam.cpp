/*
 * Keeps the graph settings in one shared GraphParam and moves them to and from the "graphique"
 * section of the settings file: a type name matched against graphTypeName, plus grid and axes
 * switches.
 */
#include "statistics/graphParam.h"

#include "core/appState.h"

#include <algorithm>
#include <cctype>

namespace qv::modStats {
namespace {

constexpr const char* kSection = "graphique";

// Upper case of the ASCII letters; the type names and "off" need no more.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return s;
}

}  // namespace

GraphParam& graphParam() {
    // A function-local static made on first call, shared by every function here.
    static GraphParam p;
    return p;
}

void initGraphParam() {
    // Defaults go in first, so a key or type name missing from the file leaves the struct's
    // default rather than an earlier value.
    graphParam() = GraphParam{};
    loadGraphParam();
}

void loadGraphParam() {
    GraphParam& p = graphParam();
    const ProfileFile ini = settingsFile();
    const std::string type = upper(ini.getString(kSection, "type", "barres"));
    // The match ignores case; an unmatched name leaves graphType as it was.
    for (std::int16_t i = 0; i < 4; ++i)
        if (type == upper(p.graphTypeName[static_cast<std::size_t>(i)])) {
            p.graphType = i;
            break;
        }
    // Any value but "off", in any case, turns the switch on.
    p.graphShowGrid = upper(ini.getString(kSection, "visualisation_grille", "on")) != "OFF";
    p.graphShowAxes = upper(ini.getString(kSection, "visualisation_axes", "on")) != "OFF";
}

bool saveGraphParam() {
    const GraphParam& p = graphParam();
    // A type outside 0..3 would name nothing: lines are written instead.
    const std::size_t type = p.graphType >= 0 && p.graphType <= 3 ? static_cast<std::size_t>(p.graphType) : 0;
    return saveSettings(kSection, {{"type", p.graphTypeName[type]},
                                   {"visualisation_grille", p.graphShowGrid ? "on" : "off"},
                                   {"visualisation_axes", p.graphShowAxes ? "on" : "off"}});
}

}  // namespace qv::modStats
