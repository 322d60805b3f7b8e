#include "Platform/Corvane/System/ObjectText.h"

#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace corvane
{
namespace
{
void AppendAscii(std::u16string& out, std::string_view text)
{
    out.append(text.begin(), text.end());
}

template<class Integer>
void AppendInteger(std::u16string& out, const void* data)
{
    Integer value;
    memcpy(&value, data, sizeof value);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendAscii(out, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

// A real as its shortest text at the type's default precision (15 digits for a double, 7 for a
// single), with the exponent written "E+300" when there is one. Invariant: never the process
// locale.
template<class Real>
void AppendReal(std::u16string& out, const void* data, int precision)
{
    Real value;
    memcpy(&value, data, sizeof value);
    if (std::isnan(value))
        return AppendAscii(out, "NaN");
    if (std::isinf(value))
        return AppendAscii(out, value > 0 ? "Infinity" : "-Infinity");
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, precision);
    std::string text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t exponent = text.find('e');
    if (exponent != std::string::npos)
        text[exponent] = 'E';
    if (text == "-0")
        text = "0";
    AppendAscii(out, text);
}

// Numbers of the built-in types; false for anything else.
bool AppendNumber(std::u16string& out, TypeKind kind, const void* data)
{
    switch (kind)
    {
    case TypeKind::kI1: AppendInteger<int8_t>(out, data); return true;
    case TypeKind::kU1: AppendInteger<uint8_t>(out, data); return true;
    case TypeKind::kI2: AppendInteger<int16_t>(out, data); return true;
    case TypeKind::kU2: AppendInteger<uint16_t>(out, data); return true;
    case TypeKind::kI4: AppendInteger<int32_t>(out, data); return true;
    case TypeKind::kU4: AppendInteger<uint32_t>(out, data); return true;
    case TypeKind::kI8: AppendInteger<int64_t>(out, data); return true;
    case TypeKind::kU8: AppendInteger<uint64_t>(out, data); return true;
    case TypeKind::kR4: AppendReal<float>(out, data, 7); return true;
    case TypeKind::kR8: AppendReal<double>(out, data, 15); return true;
    default: return false;
    }
}

bool AppendEnumName(std::u16string& out, const Class& enumClass, const void* data)
{
    const size_t size = enumClass.GetElementClass()->GetArrayElementSize();
    uint64_t bits = 0;
    memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    for (const Field& field : enumClass.GetFields())
    {
        uint64_t literal = 0;
        memcpy(&literal, &field.literalBits, size < sizeof literal ? size : sizeof literal);
        if ((field.flags & kFieldLiteral) != 0 && literal == bits)
        {
            AppendAscii(out, field.name);
            return true;
        }
    }
    return AppendNumber(out, enumClass.GetElementClass()->GetKind(), data);
}
}

bool AppendValueText(std::u16string& out, const Class& klass, const void* data, std::u16string_view /*format*/)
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
    return klass.IsValueType() && AppendNumber(out, klass.GetKind(), data);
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
    if (klass.IsValueType() && AppendValueText(out, klass, Unbox(value), format))
        return;
    if (const Method* toString = klass.FindMethodInHierarchy("ToString", 0))
    {
        Object* text = InvokeMethodBoxed(*toString, value, nullptr);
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
