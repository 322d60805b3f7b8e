/*
 * Converts boxed values between primitive types, enums and strings, and raises managed exceptions
 * for casts that are not allowed, values out of range and malformed text. ChangeType is the
 * centre: ReadScalar unpacks the box into a Scalar, then the target class decides whether
 * ScalarText, ToInteger, ToReal or one of ChangeType's own branches produces the result. The typed
 * overloads taking an object or a double go through ChangeType, while those taking text go
 * straight to a parser. Null input gives these overloads zero, false or the empty string, where
 * ChangeType itself returns null or raises.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace System
{
namespace
{
using corvane::Class;
using corvane::TypeKind;

// A converted value on its way from one type to another.
struct Scalar
{
    // The kind tells which field holds the value: signedValue for kSigned, realValue for kReal,
    // text for kText, and unsignedValue for kUnsigned, kBoolean and kChar. ReadScalar leaves the
    // other fields at zero, and the boolean branch of ChangeType relies on that.
    enum class Kind
    {
        kSigned,
        kUnsigned,
        kReal,
        kBoolean,
        kChar,
        kText,
    };
    Kind kind = Kind::kSigned;
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    double realValue = 0;
    corvane::String* text = nullptr;
};

// Does not return, so switch cases and branches that end in this call need no break or return.
// Converting a double to a character, for example, names the source class first and the target
// second.
[[noreturn]] void RaiseInvalidCast(const Class& from, const Class& to)
{
    const std::string message = std::string("Invalid cast from '") + from.GetName() + "' to '" + to.GetName() + "'.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", message.c_str());
}

[[noreturn]] void RaiseOverflow(const Class& to)
{
    const std::string message = std::string("Value was either too large or too small for ") + to.GetName() + ".";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "OverflowException", message.c_str());
}

// Booleans and characters belong to neither integer group, because the conversions treat them by
// rules of their own.
bool IsSignedKind(TypeKind kind)
{
    return kind == TypeKind::kI1 || kind == TypeKind::kI2 || kind == TypeKind::kI4 || kind == TypeKind::kI8;
}

bool IsUnsignedKind(TypeKind kind)
{
    return kind == TypeKind::kU1 || kind == TypeKind::kU2 || kind == TypeKind::kU4 || kind == TypeKind::kU8;
}

// The default covers the 64-bit kinds but also catches any kind not listed, so callers check the
// kind before they trust the size.
int ByteSize(TypeKind kind)
{
    switch (kind)
    {
    case TypeKind::kI1:
    case TypeKind::kU1:
    case TypeKind::kBoolean: return 1;
    case TypeKind::kI2:
    case TypeKind::kU2:
    case TypeKind::kChar: return 2;
    case TypeKind::kI4:
    case TypeKind::kU4:
    case TypeKind::kR4: return 4;
    default: return 8;
    }
}

// The target is used only to word the exception when the value's class is neither a string nor one
// of the kinds handled below.
Scalar ReadScalar(corvane::Object* value, const Class& target)
{
    const Class& klass = value->GetClass();
    Scalar scalar;
    if (&klass == &corvane::ClassOf<corvane::String>())
    {
        scalar.kind = Scalar::Kind::kText;
        scalar.text = static_cast<corvane::String*>(value);
        return scalar;
    }
    // An enum converts as its underlying integer.
    const TypeKind kind = klass.IsEnum() ? klass.GetElementClass()->GetKind() : klass.GetKind();
    const void* data = corvane::Unbox(value);
    // Starts at zero because the copy fills only the low bytes of a narrow value; what lies above
    // them must read as zero.
    uint64_t bits = 0;
    if (IsSignedKind(kind) || IsUnsignedKind(kind) || kind == TypeKind::kBoolean || kind == TypeKind::kChar)
        std::memcpy(&bits, data, static_cast<size_t>(ByteSize(kind)));
    if (IsSignedKind(kind))
    {
        // Sign extension. An 8-bit -2 arrives as 0xFE: its top bit is set, so all bits from 8
        // upwards are filled with ones and the 64-bit value is -2 again. A 64-bit value needs no
        // filling, and shifting by 64 would be undefined.
        const int width = ByteSize(kind) * 8;
        if (width < 64 && (bits >> (width - 1)) != 0)
            bits |= ~uint64_t{0} << width;
        scalar.kind = Scalar::Kind::kSigned;
        scalar.signedValue = static_cast<int64_t>(bits);
    }
    else if (IsUnsignedKind(kind))
    {
        scalar.kind = Scalar::Kind::kUnsigned;
        scalar.unsignedValue = bits;
    }
    else if (kind == TypeKind::kBoolean)
    {
        scalar.kind = Scalar::Kind::kBoolean;
        // Any nonzero byte becomes exactly 1, so a boolean converts to the number 1 whatever its
        // stored bits.
        scalar.unsignedValue = bits != 0 ? 1 : 0;
    }
    else if (kind == TypeKind::kChar)
    {
        scalar.kind = Scalar::Kind::kChar;
        scalar.unsignedValue = bits;
    }
    else if (kind == TypeKind::kR4)
    {
        float real = 0;
        std::memcpy(&real, data, sizeof(real));
        scalar.kind = Scalar::Kind::kReal;
        scalar.realValue = real;
    }
    else if (kind == TypeKind::kR8)
    {
        std::memcpy(&scalar.realValue, data, sizeof(double));
        scalar.kind = Scalar::Kind::kReal;
    }
    else
        RaiseInvalidCast(klass, target);
    return scalar;
}

// The return value tells whether the text was a boolean at all; result alone cannot, since it is
// false both for "false" and for unrecognized text. Case is ignored, and so are spaces, tabs and
// line breaks at either end.
bool ParseBoolean(corvane::String* text, bool& result)
{
    std::string value = text->ToUtf8();
    const size_t begin = value.find_first_not_of(" \t\r\n");
    const size_t end = value.find_last_not_of(" \t\r\n");
    // Text with nothing but white space has no first character to keep, and substr would throw on
    // npos. For " True " begin is 1 and end is 4, so four characters are kept.
    value = begin == std::string::npos ? std::string() : value.substr(begin, end - begin + 1);
    for (char& character : value)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    result = value == "true";
    return result || value == "false";
}

// An integer of the target kind from the scalar, range-checked; a real rounds half to even.
corvane::Object* ToInteger(const Scalar& scalar, const Class& target, TypeKind kind)
{
    // Width is in bits. The switch below brings the scalar into both 64-bit forms, and the checks
    // after it narrow the one that matches the target's signedness.
    const int width = ByteSize(kind) * 8;
    const bool isSigned = IsSignedKind(kind);
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    bool negative = false;
    switch (scalar.kind)
    {
    case Scalar::Kind::kSigned:
        negative = scalar.signedValue < 0;
        signedValue = scalar.signedValue;
        unsignedValue = static_cast<uint64_t>(scalar.signedValue);
        break;
    case Scalar::Kind::kUnsigned:
    case Scalar::Kind::kBoolean:
    case Scalar::Kind::kChar:
        unsignedValue = scalar.unsignedValue;
        signedValue = static_cast<int64_t>(scalar.unsignedValue);
        // Above the int64 maximum the cast to signedValue turns negative, so a signed target has
        // to be refused here, before the range check reads that value.
        if (scalar.unsignedValue > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) && isSigned)
            RaiseOverflow(target);
        break;
    case Scalar::Kind::kReal:
    {
        // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range is tested after
        // rounding, so 255.4 still fits a byte while 255.5 becomes 256 and overflows.
        const double rounded = std::nearbyint(scalar.realValue);
        // 2^63 and 2^64 are exact doubles: anything at or beyond them does not fit.
        if (std::isnan(rounded) || rounded < -9223372036854775808.0 ||
            rounded >= (isSigned ? 9223372036854775808.0 : 18446744073709551616.0))
            RaiseOverflow(target);
        // A value such as -0.4 rounds to negative zero, which is not below zero, so it converts to
        // 0 even for an unsigned target.
        negative = rounded < 0;
        // Casting a double to an integer type that cannot hold it is undefined. A positive value
        // for an unsigned target may reach 2^63 or more and must not pass through int64, while a
        // negative one must not be cast straight to uint64.
        if (negative || isSigned)
            signedValue = static_cast<int64_t>(rounded);
        else
            signedValue = 0;
        unsignedValue = negative ? static_cast<uint64_t>(signedValue) : static_cast<uint64_t>(rounded);
        break;
    }
    case Scalar::Kind::kText:
    {
        int64_t parsed = 0;
        const std::u16string_view units(scalar.text->GetChars(), static_cast<size_t>(scalar.text->GetLength()));
        // The parser is given the target's size in bytes and its signedness and reports overflow
        // itself, so text skips the range checks below.
        switch (corvane::ParseIntegerText(units, Globalization::Integer, width / 8, isSigned, parsed))
        {
        case corvane::NumberParseResult::kParsed: break;
        case corvane::NumberParseResult::kOverflow: RaiseOverflow(target);
        case corvane::NumberParseResult::kBadFormat:
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                    "Input string was not in a correct format.");
        }
        return corvane::Box(target, &parsed); // little endian: the low bytes are the value
    }
    }
    if (isSigned)
    {
        // For 8 bits the limits come out as -128 and 127. At 64 bits the shifted one would not fit
        // in int64, hence the separate limits.
        const int64_t minimum = width == 64 ? std::numeric_limits<int64_t>::min() : -(int64_t{1} << (width - 1));
        const int64_t maximum = width == 64 ? std::numeric_limits<int64_t>::max() : (int64_t{1} << (width - 1)) - 1;
        if ((scalar.kind == Scalar::Kind::kUnsigned && unsignedValue > static_cast<uint64_t>(maximum)) ||
            signedValue < minimum || signedValue > maximum)
            RaiseOverflow(target);
        return corvane::Box(target, &signedValue);
    }
    // Negative sources never fit an unsigned target. For 8 bits the largest value is 2^8 - 1 =
    // 255; at 64 bits every non-negative value fits, and the shift must not be evaluated.
    if (negative || (width < 64 && unsignedValue > (uint64_t{1} << width) - 1))
        RaiseOverflow(target);
    return corvane::Box(target, &unsignedValue);
}

corvane::Object* ToReal(const Scalar& scalar, const Class& target, TypeKind kind)
{
    double value = 0;
    switch (scalar.kind)
    {
    case Scalar::Kind::kSigned: value = static_cast<double>(scalar.signedValue); break;
    case Scalar::Kind::kUnsigned:
    case Scalar::Kind::kBoolean: value = static_cast<double>(scalar.unsignedValue); break;
    case Scalar::Kind::kReal: value = scalar.realValue; break;
    // Characters convert to integers but not to floating point.
    case Scalar::Kind::kChar: RaiseInvalidCast(corvane::ClassOf<char16_t>(), target);
    case Scalar::Kind::kText:
        // Text for a float is parsed as a float; widening it to double and narrowing it again
        // below gives back the same value.
        value = kind == TypeKind::kR4 ? NumberMembers<float>::Parse(scalar.text) : Double::Parse(scalar.text);
        break;
    }
    if (kind == TypeKind::kR4)
    {
        const float single = static_cast<float>(value);
        return corvane::Box(target, &single);
    }
    return corvane::Box(target, &value);
}

// Expects the object the scalar was read from: enum names and number formatting need its class,
// which the scalar does not keep.
corvane::String* ScalarText(const Scalar& scalar, corvane::Object* value)
{
    switch (scalar.kind)
    {
    case Scalar::Kind::kText: return scalar.text;
    case Scalar::Kind::kBoolean: return corvane::String::New(scalar.unsignedValue != 0 ? "True" : "False");
    case Scalar::Kind::kChar:
    {
        const char16_t unit = static_cast<char16_t>(scalar.unsignedValue);
        return corvane::String::NewUtf16(&unit, 1);
    }
    default: break;
    }
    if (value->GetClass().IsEnum())
        return EnumServices::ToString(value->GetClass(), scalar.kind == Scalar::Kind::kSigned
                                                             ? scalar.signedValue
                                                             : static_cast<int64_t>(scalar.unsignedValue));
    // Numbers are read again from the box, because realValue no longer tells a float from a
    // double.
    corvane::NumberValue number;
    corvane::NumberValueFromBoxed(value, number);
    return corvane::FormatNumberText(number, nullptr);
}
}

corvane::Object* Convert::ChangeType(corvane::Object* value, const corvane::Class& conversionType)
{
    if (value == nullptr)
    {
        if (conversionType.IsValueType())
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                    "Null object cannot be converted to a value type.");
        return nullptr;
    }
    // No conversion is needed here, and the caller gets the same object back, not a copy.
    if (&value->GetClass() == &conversionType || &conversionType == &corvane::ClassOf<corvane::Object>())
        return value;
    const Scalar scalar = ReadScalar(value, conversionType);
    if (&conversionType == &corvane::ClassOf<corvane::String>())
        return ScalarText(scalar, value);
    if (conversionType.IsEnum())
    {
        // An enum takes its names as text, or an integer of its underlying type.
        if (scalar.kind == Scalar::Kind::kText)
        {
            // The parsed value is 64 bits wide whatever the enum's underlying type; boxing takes
            // the low bytes the enum needs.
            const int64_t parsed = EnumServices::Parse(conversionType, scalar.text);
            return corvane::Box(conversionType, &parsed);
        }
        // Converting to the underlying integer first applies its rounding and range check: 300
        // overflows for an enum over a byte. The checked bits are then boxed again under the
        // enum's class. A value that no enum member names is accepted.
        corvane::Object* integer = ChangeType(value, *conversionType.GetElementClass());
        return corvane::Box(conversionType, corvane::Unbox(integer));
    }
    const TypeKind kind = conversionType.GetKind();
    if (IsSignedKind(kind) || IsUnsignedKind(kind))
        return ToInteger(scalar, conversionType, kind);
    if (kind == TypeKind::kR4 || kind == TypeKind::kR8)
        return ToReal(scalar, conversionType, kind);
    if (kind == TypeKind::kBoolean)
    {
        bool result = false;
        if (scalar.kind == Scalar::Kind::kText)
        {
            if (!ParseBoolean(scalar.text, result))
                corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                        "String was not recognized as a valid Boolean.");
        }
        else if (scalar.kind == Scalar::Kind::kChar)
            RaiseInvalidCast(value->GetClass(), conversionType);
        else
            result = scalar.kind == Scalar::Kind::kReal ? scalar.realValue != 0
                                                        : (scalar.signedValue | scalar.unsignedValue) != 0;
        return corvane::Box(conversionType, &result);
    }
    if (kind == TypeKind::kChar)
    {
        if (scalar.kind == Scalar::Kind::kText)
        {
            if (scalar.text->GetLength() != 1)
                corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                        "String must be exactly one character long.");
            return corvane::Box(conversionType, scalar.text->GetChars());
        }
        if (scalar.kind == Scalar::Kind::kReal || scalar.kind == Scalar::Kind::kBoolean)
            RaiseInvalidCast(value->GetClass(), conversionType);
        // A character has the range of an unsigned 16-bit integer, so that conversion does the
        // checking: 65 gives 'A', while -1 and 65536 overflow. The result is boxed again as a
        // character.
        corvane::Object* unit = ToInteger(scalar, corvane::ClassOf<uint16_t>(), TypeKind::kU2);
        return corvane::Box(conversionType, corvane::Unbox(unit));
    }
    RaiseInvalidCast(value->GetClass(), conversionType);
}

namespace
{
// Copies the bytes without checking the class, so T must match the class that ChangeType was asked
// for.
template<class T>
T Unboxed(corvane::Object* boxed)
{
    T value{};
    std::memcpy(&value, corvane::Unbox(boxed), sizeof(T));
    return value;
}
}

// Boxing the double lets it share ChangeType's rounding and range check, so 2.5 gives 2 and NaN
// overflows.
int32_t Convert::ToInt32(double value)
{
    return Unboxed<int32_t>(ChangeType(corvane::Box(corvane::ClassOf<double>(), &value), corvane::ClassOf<int32_t>()));
}

int32_t Convert::ToInt32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        RaiseOverflow(corvane::ClassOf<int32_t>());
    return static_cast<int32_t>(value);
}

// Only null gives 0; empty text still goes to the parser.
int32_t Convert::ToInt32(corvane::String* text)
{
    return text == nullptr ? 0 : Int32::Parse(text);
}

// Null must be caught here, since ChangeType raises for null when the target is a value type.
int32_t Convert::ToInt32(corvane::Object* value)
{
    return value == nullptr ? 0 : Unboxed<int32_t>(ChangeType(value, corvane::ClassOf<int32_t>()));
}

// The int64 maximum has no exact double: written as one it becomes 2^63, which overflows.
int64_t Convert::ToInt64(double value)
{
    return Unboxed<int64_t>(ChangeType(corvane::Box(corvane::ClassOf<double>(), &value), corvane::ClassOf<int64_t>()));
}

int64_t Convert::ToInt64(corvane::String* text)
{
    return text == nullptr ? 0 : Int64::Parse(text);
}

int64_t Convert::ToInt64(corvane::Object* value)
{
    return value == nullptr ? 0 : Unboxed<int64_t>(ChangeType(value, corvane::ClassOf<int64_t>()));
}

double Convert::ToDouble(corvane::String* text)
{
    return text == nullptr ? 0.0 : Double::Parse(text);
}

double Convert::ToDouble(corvane::Object* value)
{
    return value == nullptr ? 0.0 : Unboxed<double>(ChangeType(value, corvane::ClassOf<double>()));
}

// Null counts as false, but text that is neither "true" nor "false" raises.
bool Convert::ToBoolean(corvane::String* text)
{
    if (text == nullptr)
        return false;
    bool result = false;
    if (!ParseBoolean(text, result))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                "String was not recognized as a valid Boolean.");
    return result;
}

bool Convert::ToBoolean(corvane::Object* value)
{
    return value != nullptr && Unboxed<bool>(ChangeType(value, corvane::ClassOf<bool>()));
}

// Null becomes the empty string here, whereas ChangeType to string would return null.
corvane::String* Convert::ToString(corvane::Object* value)
{
    return value == nullptr ? corvane::String::Empty()
                            : static_cast<corvane::String*>(ChangeType(value, corvane::ClassOf<corvane::String>()));
}
}
