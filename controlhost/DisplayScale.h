#pragma once
// How much larger than their design sizes the windows and controls are drawn: the
// application's font measured against the face they were designed at (1 at that face).
// The windows take it once at start-up; the host hands it to each control library,
// which keeps its own copy of this value.
namespace qv::host {

double displayScale();
void setDisplayScale(double scale);

}  // namespace qv::host
