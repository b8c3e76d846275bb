#pragma once
// A point of a play slip in millimetres (the slip as seen lying top first), mapped
// to the page for the four ways a slip can lie in the printer.
#include <cstdint>

namespace qv {

class orientedPoint {
public:
    // The point mapped for direction 0 left, 1 right, 2 top, 3 bottom; (0, 0) for any
    // other direction. The point itself is unchanged.
    orientedPoint getRelPoint(std::int32_t direction) const;
    void setRefPoint(float x, float y);
    void translate(float dx, float dy);
    float yRef() const { return y_; }
    float xRef() const { return x_; }

private:
    float x_ = 0;
    float y_ = 0;
};

}  // namespace qv
