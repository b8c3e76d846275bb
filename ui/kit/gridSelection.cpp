/*
 * Reads a number grid's selection into a vector by asking ListCount once, then List for each
 * 1-based position. A count of 0 or less gives an empty vector.
 */
#include "ui/kit/gridSelection.h"

#include "numbergrid/GridIds.h"
#include "controlhost/ControlHost.h"

namespace qv::ui {

std::vector<std::int16_t> gridSelection(host::ControlHandle& grid) {
    namespace dispid = dresmulet::dispid;
    std::vector<std::int16_t> numbers;
    std::int16_t count = 0;
    grid.call(dispid::ListCount).toInteger(count);
    for (std::int16_t i = 1; i <= count; ++i) {
        std::int16_t n = 0;
        grid.call(dispid::List, {host::Variant::integer(i)}).toInteger(n);
        numbers.push_back(n);
    }
    return numbers;
}

}  // namespace qv::ui
