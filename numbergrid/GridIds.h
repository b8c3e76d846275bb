#pragma once
// The number grid control "Dresmulet.Grid" as its containers know it: the fixed
// member identifiers of its interface _Grid and of its event interface __Grid.
#include "controlhost/Control.h"

namespace dresmulet {

inline constexpr const char* kGridProgId = "Dresmulet.Grid";

namespace dispid {
using qv::host::DispId;
inline constexpr DispId MaxSelected = 0x68030000;   // property Integer
inline constexpr DispId Enabled = 0x68030001;       // property Boolean
inline constexpr DispId List = 0x60030008;          // function (i Integer) -> Integer
inline constexpr DispId ListCount = 0x60030009;     // function -> Integer
inline constexpr DispId SelectNumber = 0x6003000c;  // procedure (i Integer)
inline constexpr DispId Clear = 0x6003000d;         // procedure
inline constexpr DispId SelComp = 0x6003000e;       // procedure (i Integer)
inline constexpr DispId Click = 1;                  // event
}  // namespace dispid

}  // namespace dresmulet
