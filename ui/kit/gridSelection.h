#pragma once
// The numbers selected on a number grid control, read through its List and
// ListCount members, in the order in which they were selected.
#include <cstdint>
#include <vector>

namespace qv::host {
class ControlHandle;
}

namespace qv::ui {

std::vector<std::int16_t> gridSelection(host::ControlHandle& grid);

}  // namespace qv::ui
