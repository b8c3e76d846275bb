#pragma once
// The graph control "Plavorin.graph" as its containers know it: the fixed member
// identifiers of its interface _graph and the values of GPH_STYLE.
#include "controlhost/Control.h"

namespace plavorin {

inline constexpr const char* kGraphProgId = "Plavorin.graph";

enum GPH_STYLE { gphStyleLines = 0, gphStyleBars = 1, gphStyleDots = 2, gphStyleCross = 3 };

namespace dispid {
using qv::host::DispId;
inline constexpr DispId GridColor = 0x68030000;     // OLE_COLOR
inline constexpr DispId GridVisible = 0x68030001;   // Boolean
inline constexpr DispId GraphBGColor = 0x68030002;  // OLE_COLOR
inline constexpr DispId GraphStyle = 0x68030003;    // GPH_STYLE
inline constexpr DispId GraphColor = 0x68030004;    // OLE_COLOR
inline constexpr DispId RangeMinY = 0x68030005;     // Single
inline constexpr DispId RangeMaxY = 0x68030006;     // Single
inline constexpr DispId RangeMaxX = 0x68030007;     // Single
inline constexpr DispId RangeMinX = 0x68030008;     // Single
inline constexpr DispId AxisYStep = 0x68030009;     // Variant
inline constexpr DispId AxisXStep = 0x6803000a;     // Variant
inline constexpr DispId AutoRange = 0x6803000b;     // Boolean
inline constexpr DispId AxisColor = 0x6803000c;     // OLE_COLOR
inline constexpr DispId AxisVisible = 0x6803000d;   // Boolean
inline constexpr DispId AxisAuto = 0x6803000e;      // Boolean
inline constexpr DispId Enabled = 0x6803000f;       // Boolean
inline constexpr DispId SetData = 0x60030015;       // (x() Variant, y() Variant)
inline constexpr DispId Clear = 0x6003001b;
inline constexpr DispId ShowAboutBox = qv::host::kDispIdAboutBox;
}  // namespace dispid

}  // namespace plavorin
