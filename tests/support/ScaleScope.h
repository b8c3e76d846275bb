#pragma once
// Sets the display scale for one test, as the start-up would have taken it, and puts
// back the one taken before, however the test leaves.
#include "controlhost/DisplayScale.h"

namespace qv::test {

struct ScaleScope {
    explicit ScaleScope(double scale) { host::setDisplayScale(scale); }
    ~ScaleScope() { host::setDisplayScale(was); }
    ScaleScope(const ScaleScope&) = delete;
    ScaleScope& operator=(const ScaleScope&) = delete;
    double was = host::displayScale();
};

}  // namespace qv::test
