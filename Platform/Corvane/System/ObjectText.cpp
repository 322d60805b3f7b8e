/*
 * Appends the text of runtime values to a UTF-16 buffer owned by the caller. AppendObjectText
 * takes an object and dispatches on its class: strings are copied, boxed value types go unboxed to
 * AppendValueText, and the rest go through ToString or, failing that, show their class name.
 * AppendValueText separates enums, Boolean and Char from numbers, which the number formatter turns
 * into text.
 */
#include "Platform/Corvane/System/ObjectText.h"

#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <cstring>

namespace corvane
{
namespace
{
// Widens each char to one UTF-16 unit without decoding, so it suits ASCII text only.
void AppendAscii(std::u16string& out, std::string_view text)
{
    out.append(text.begin(), text.end());
}

template<class Number>
NumberValue ReadNumber(const void* data)
{
    Number value;
    // Copied rather than read through a cast pointer, so the data needs no particular alignment.
    memcpy(&value, data, sizeof value);
    return NumberValue::Of(value);
}

// Numbers of the built-in types, in the item's format under the invariant culture; false for
// anything else.
bool AppendNumber(std::u16string& out, TypeKind kind, const void* data, std::u16string_view format)
{
    NumberValue value;
    switch (kind)
    {
    case TypeKind::kI1: value = ReadNumber<int8_t>(data); break;
    case TypeKind::kU1: value = ReadNumber<uint8_t>(data); break;
    case TypeKind::kI2: value = ReadNumber<int16_t>(data); break;
    case TypeKind::kU2: value = ReadNumber<uint16_t>(data); break;
    case TypeKind::kI4: value = ReadNumber<int32_t>(data); break;
    case TypeKind::kU4: value = ReadNumber<uint32_t>(data); break;
    case TypeKind::kI8: value = ReadNumber<int64_t>(data); break;
    case TypeKind::kU8: value = ReadNumber<uint64_t>(data); break;
    case TypeKind::kR4: value = ReadNumber<float>(data); break;
    case TypeKind::kR8: value = ReadNumber<double>(data); break;
    // Nothing has been appended yet, so the caller can still try another way to show the value.
    default: return false;
    }
    // Format strings are ASCII; anything else cannot name a format and is kept as it is, for the
    // formatter to refuse.
    std::string formatText;
    for (char16_t unit : format)
        formatText.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    AppendAscii(out, FormatNumber(value, formatText));
    return true;
}

// Takes the first literal field with the same value. A value without a field of its own is shown
// as a number: with literals 1 and 2, the value 3 gives "3".
bool AppendEnumName(std::u16string& out, const Class& enumClass, const void* data)
{
    const size_t size = enumClass.GetElementClass()->GetArrayElementSize();
    uint64_t bits = 0;
    memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    for (const Field& field : enumClass.GetFields())
    {
        uint64_t literal = 0;
        // Both sides take just the enum's own size into a zeroed integer, so a one-byte -1
        // compares as a single 0xFF byte whatever the rest of literalBits holds.
        memcpy(&literal, &field.literalBits, size < sizeof literal ? size : sizeof literal);
        if ((field.flags & kFieldLiteral) != 0 && literal == bits)
        {
            AppendAscii(out, field.name);
            return true;
        }
    }
    return AppendNumber(out, enumClass.GetElementClass()->GetKind(), data, {});
}
}

bool AppendValueText(std::u16string& out, const Class& klass, const void* data, std::u16string_view format)
{
    if (klass.IsEnum())
        return AppendEnumName(out, klass, data);
    if (klass.GetKind() == TypeKind::kBoolean)
    {
        AppendAscii(out, *static_cast<const bool*>(data) ? "True" : "False");
        return true;
    }
    if (klass.GetKind() == TypeKind::kChar)
    {
        out.push_back(*static_cast<const char16_t*>(data));
        return true;
    }
    // The format reaches numbers only; enums, Boolean and Char ignore it.
    return klass.IsValueType() && AppendNumber(out, klass.GetKind(), data, format);
}

void AppendObjectText(std::u16string& out, Object* value, std::u16string_view format)
{
    if (value == nullptr)
        return;
    const Class& klass = value->GetClass();
    if (&klass == &ClassOf<String>())
    {
        auto* text = static_cast<String*>(value);
        out.append(text->GetChars(), static_cast<size_t>(text->GetLength()));
        return;
    }
    // A struct that is no built-in number gets false here and goes on to its ToString.
    if (klass.IsValueType() && AppendValueText(out, klass, Unbox(value), format))
        return;
    if (const Method* toString = klass.FindMethodInHierarchy("ToString", 0))
    {
        Object* text = InvokeMethodBoxed(*toString, value, nullptr);
        // A ToString that returns null falls through to the class name.
        if (text != nullptr && &text->GetClass() == &ClassOf<String>())
        {
            auto* string = static_cast<String*>(text);
            out.append(string->GetChars(), static_cast<size_t>(string->GetLength()));
            return;
        }
    }
    AppendAscii(out, klass.GetFullName());
}
}
