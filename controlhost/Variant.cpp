#include "controlhost/Variant.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace qv::host {
namespace {

// Reads a whole text as a number: blanks around it, "." as decimal point, an
// optional exponent; "True" and "False" as Booleans.
bool parseNumber(const std::string& text, double& out) {
    // Blanks are trimmed from both ends before anything is read, so "  12  " reads as 12.
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // An empty or all-blank text is not a number, so the String "" converts to no number type and
    // gives TypeMismatch.
    if (b == e) return false;
    std::string t = text.substr(b, e - b);
    std::string lower;
    for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "true" and "false" are matched without regard to case, so "TRUE" gives -1, the Automation
    // value of True.
    if (lower == "true") { out = -1; return true; }
    if (lower == "false") { out = 0; return true; }
    const char* first = t.data();
    // std::from_chars does not accept a leading '+', so one plus sign is stepped over here.
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), out);
    // The whole trimmed text must be used. "12abc" stops at 'a' and fails, and a value out of
    // double's range sets ec, which also fails.
    return ec == std::errc() && ptr == t.data() + t.size();
}

// 15 significant digits, so 0.1 prints as "0.1" and 1e20 prints as "1e+20".
std::string numberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

const char* statusText(DispStatus status) {
    switch (status) {
    case DispStatus::Ok: return "Ok";
    case DispStatus::MemberNotFound: return "MemberNotFound";
    case DispStatus::BadParamCount: return "BadParamCount";
    case DispStatus::TypeMismatch: return "TypeMismatch";
    case DispStatus::Overflow: return "Overflow";
    }
    return "?";
}

// In the to-nearest mode 2.5 gives 2, 3.5 gives 4 and -0.5 gives -0.
double roundHalfEven(double v) { return std::nearbyint(v); }  // default rounding mode: to nearest even

Variant Variant::null() { Variant v; v.type_ = VarType::Null; return v; }
Variant Variant::boolean(bool b) { Variant v; v.type_ = VarType::Boolean; v.number_ = b ? -1 : 0; return v; }
Variant Variant::integer(std::int16_t i) { Variant v; v.type_ = VarType::Integer; v.number_ = i; return v; }
Variant Variant::lng(std::int32_t i) { Variant v; v.type_ = VarType::Long; v.number_ = i; return v; }
Variant Variant::single(float f) { Variant v; v.type_ = VarType::Single; v.number_ = f; return v; }
Variant Variant::dbl(double d) { Variant v; v.type_ = VarType::Double; v.number_ = d; return v; }
Variant Variant::string(std::string s) { Variant v; v.type_ = VarType::String; v.text_ = std::move(s); return v; }
Variant Variant::date(double days) { Variant v; v.type_ = VarType::Date; v.number_ = days; return v; }
Variant Variant::color(std::uint32_t bgr) { Variant v; v.type_ = VarType::Color; v.number_ = bgr; return v; }
Variant Variant::array(std::vector<Variant> items, std::int32_t lowerBound) {
    Variant v;
    v.type_ = VarType::Array;
    v.items_ = std::move(items);
    v.lowerBound_ = lowerBound;
    return v;
}

bool Variant::isNumeric() const {
    switch (type_) {
    case VarType::Boolean: case VarType::Integer: case VarType::Long: case VarType::Single:
    case VarType::Double: case VarType::Date: case VarType::Color: return true;
    default: return false;
    }
}

// The offset is worked out in 64 bits, so no lower bound and index can overflow. With lower bound
// 1, index 1 gives items_[0] and index 0 gives Empty, as does a variant that is not an array.
Variant Variant::at(std::int32_t index) const {
    if (type_ != VarType::Array) return {};
    const std::int64_t k = static_cast<std::int64_t>(index) - lowerBound_;
    if (k < 0 || k >= static_cast<std::int64_t>(items_.size())) return {};
    return items_[static_cast<std::size_t>(k)];
}

// Empty reads as 0. Boolean, Date and Color give their stored number, so True gives -1.
DispStatus Variant::toDouble(double& out) const {
    switch (type_) {
    case VarType::Empty: out = 0; return DispStatus::Ok;
    case VarType::String: return parseNumber(text_, out) ? DispStatus::Ok : DispStatus::TypeMismatch;
    case VarType::Null: case VarType::Array: return DispStatus::TypeMismatch;
    default: out = number_; return DispStatus::Ok;
    }
}

DispStatus Variant::toSingle(float& out) const {
    double d = 0;
    if (auto s = toDouble(d); s != DispStatus::Ok) return s;
    // Only finite values beyond FLT_MAX overflow, so 1e39 gives Overflow while infinities and NaN
    // are narrowed as they are.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DispStatus::Overflow;
    out = static_cast<float>(d);
    return DispStatus::Ok;
}

namespace {
// Rounding comes before the range check. For Integer, 32767.4 becomes 32767 and fits, while
// 32767.5 becomes 32768 and gives Overflow.
template <typename T>
DispStatus toWhole(const Variant& v, T& out, double lo, double hi) {
    double d = 0;
    if (auto s = v.toDouble(d); s != DispStatus::Ok) return s;
    d = roundHalfEven(d);
    if (!(d >= lo && d <= hi)) return DispStatus::Overflow;  // NaN too
    out = static_cast<T>(d);
    return DispStatus::Ok;
}
}  // namespace

DispStatus Variant::toInteger(std::int16_t& out) const { return toWhole(*this, out, -32768.0, 32767.0); }
DispStatus Variant::toLong(std::int32_t& out) const { return toWhole(*this, out, -2147483648.0, 2147483647.0); }

DispStatus Variant::toColor(std::uint32_t& out) const {
    // Colours are unsigned 32-bit values; a negative Long stands for the same bits.
    std::int64_t whole = 0;
    // The wide range fits in int64, and the cast to uint32 keeps the low 32 bits, so -1 gives
    // 0xFFFFFFFF.
    if (auto s = toWhole(*this, whole, -2147483648.0, 4294967295.0); s != DispStatus::Ok) return s;
    out = static_cast<std::uint32_t>(whole);
    return DispStatus::Ok;
}

// Any nonzero number is true. Empty and "0" give false, and "abc" gives TypeMismatch.
DispStatus Variant::toBoolean(bool& out) const {
    double d = 0;
    if (auto s = toDouble(d); s != DispStatus::Ok) return s;
    out = d != 0;
    return DispStatus::Ok;
}

// Date and Color print as their stored number, so Date 45000.5 gives "45000.5".
DispStatus Variant::toText(std::string& out) const {
    switch (type_) {
    case VarType::Empty: out.clear(); return DispStatus::Ok;
    case VarType::String: out = text_; return DispStatus::Ok;
    case VarType::Boolean: out = number_ != 0 ? "True" : "False"; return DispStatus::Ok;
    case VarType::Null: case VarType::Array: return DispStatus::TypeMismatch;
    default: out = numberText(number_); return DispStatus::Ok;
    }
}

// out is written only when the status is Ok. Empty and Null targets succeed from any source, and
// an Array target only from an Array.
DispStatus Variant::convertTo(VarType type, Variant& out) const {
    DispStatus s = DispStatus::Ok;
    switch (type) {
    case VarType::Empty: out = Variant(); break;
    case VarType::Null: out = null(); break;
    case VarType::Boolean: { bool b = false; s = toBoolean(b); if (s == DispStatus::Ok) out = boolean(b); break; }
    case VarType::Integer: { std::int16_t i = 0; s = toInteger(i); if (s == DispStatus::Ok) out = integer(i); break; }
    case VarType::Long: { std::int32_t i = 0; s = toLong(i); if (s == DispStatus::Ok) out = lng(i); break; }
    case VarType::Single: { float f = 0; s = toSingle(f); if (s == DispStatus::Ok) out = single(f); break; }
    case VarType::Double: { double d = 0; s = toDouble(d); if (s == DispStatus::Ok) out = dbl(d); break; }
    case VarType::Date: { double d = 0; s = toDouble(d); if (s == DispStatus::Ok) out = date(d); break; }
    case VarType::Color: { std::uint32_t c = 0; s = toColor(c); if (s == DispStatus::Ok) out = color(c); break; }
    case VarType::String: { std::string t; s = toText(t); if (s == DispStatus::Ok) out = string(std::move(t)); break; }
    case VarType::Array:
        if (type_ != VarType::Array) return DispStatus::TypeMismatch;
        out = *this;
        break;
    }
    return s;
}

// The types must match, so Integer 1 and Long 1 are unequal. A Double NaN is unequal to itself.
bool Variant::operator==(const Variant& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
    case VarType::String: return text_ == other.text_;
    case VarType::Array: return lowerBound_ == other.lowerBound_ && items_ == other.items_;
    case VarType::Empty: case VarType::Null: return true;
    default: return number_ == other.number_;
    }
}

}  // namespace qv::host
