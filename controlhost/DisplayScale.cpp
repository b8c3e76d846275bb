/*
 * Holds the display scale in an atomic double that starts at 1; a value of zero or below is
 * ignored.
 */
#include "controlhost/DisplayScale.h"

#include <atomic>

namespace qv::host {
namespace {

std::atomic<double> scale{1.0};

}  // namespace

double displayScale() { return scale.load(); }

void setDisplayScale(double value) {
    if (value > 0) scale.store(value);
}

}  // namespace qv::host
