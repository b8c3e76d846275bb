#pragma once
// The Automation variant that controls and containers exchange through dispatch
// calls: Empty, Boolean, Integer (16-bit), Long (32-bit), Single, Double, String,
// Date, OLE colour and 1-based (or any lower bound) arrays of variants.
#include <cstdint>
#include <string>
#include <vector>

namespace qv::host {

enum class VarType { Empty, Null, Boolean, Integer, Long, Single, Double, String, Date, Color, Array };

// Outcome of a dispatch call or a conversion, after the Automation status codes.
enum class DispStatus {
    Ok,
    MemberNotFound,   // no member with that identifier, or not in that form (get/put/call)
    BadParamCount,    // wrong number of arguments
    TypeMismatch,     // an argument or a value cannot be converted to the type asked
    Overflow,         // a number does not fit the type asked
};

const char* statusText(DispStatus status);

class Variant {
public:
    Variant() = default;
    static Variant null();
    static Variant boolean(bool v);
    static Variant integer(std::int16_t v);
    static Variant lng(std::int32_t v);
    static Variant single(float v);
    static Variant dbl(double v);
    static Variant string(std::string v);
    static Variant date(double days);
    static Variant color(std::uint32_t bgr);
    // An array whose first element has index `lowerBound`.
    static Variant array(std::vector<Variant> items, std::int32_t lowerBound = 1);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNumeric() const;

    // Conversions after the Automation rules: numbers convert between each other
    // (whole types round half to even and report Overflow when out of range),
    // Boolean is -1 / 0, numeric text converts, anything else is TypeMismatch.
    DispStatus toDouble(double& out) const;
    DispStatus toSingle(float& out) const;
    DispStatus toInteger(std::int16_t& out) const;
    DispStatus toLong(std::int32_t& out) const;
    DispStatus toBoolean(bool& out) const;
    DispStatus toColor(std::uint32_t& out) const;
    DispStatus toText(std::string& out) const;
    // The same variant converted to another type (Empty and Null keep their type
    // only when asked for themselves).
    DispStatus convertTo(VarType type, Variant& out) const;

    // Array access: the bounds, and the element at an index (Empty outside the bounds).
    std::int32_t lowerBound() const { return lowerBound_; }
    std::int32_t upperBound() const { return lowerBound_ + static_cast<std::int32_t>(items_.size()) - 1; }
    const std::vector<Variant>& items() const { return items_; }
    Variant at(std::int32_t index) const;

    // Raw values, meaningful for the matching type only.
    bool asBool() const { return number_ != 0; }
    double asNumber() const { return number_; }
    const std::string& asString() const { return text_; }

    // Same type and same value (arrays element by element).
    bool operator==(const Variant& other) const;

private:
    VarType type_ = VarType::Empty;
    double number_ = 0;  // every numeric type, Boolean (-1 / 0), Date and colour
    std::string text_;
    std::vector<Variant> items_;
    std::int32_t lowerBound_ = 0;
};

// Round half to even, as the Automation conversions to whole numbers do.
double roundHalfEven(double v);

}  // namespace qv::host
