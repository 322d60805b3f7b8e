/*
 * Implements float and 8-bit colours, the conversions between them and their text forms. Color
 * hashes and compares with == by converting itself to Vector4, while Equals checks the channels
 * one by one. Hexadecimal text first goes through Color32, so it shows the clamped and truncated
 * bytes rather than the float channels. The end of the file wraps operators and conversions in
 * plain functions and registers the types for script code.
 */
#include "ScriptAPI/Math/Color.h"

#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/ValueHashing.h"
#include "ScriptAPI/Math/ValueText.h"
#include "ScriptAPI/Math/Vector4.h"

#include <cstdio>

namespace KestrumEngine
{
namespace
{
uint8_t ChannelByte(float channel)
{
    // Saturating first keeps the product between 0 and 255, so the mask drops no bits. A channel
    // of 0.5 gives 127.5 and then 127; 2.0 gives 255. NaN also gives 255, because Saturate returns
    // 1 when both its comparisons fail.
    return static_cast<uint8_t>(corvane::ConvertToInt32(Mathf::Saturate(channel) * 255.0f) & 0xFF);
}
}

Color::operator Vector4() const
{
    // The hash and == both depend on this conversion, so a change to it changes them too.
    return {r, g, b, a};
}

Color Color::get_linearColor() const
{
    // The curve applies to r, g and b only; alpha is passed on as it is.
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::get_gammaColor() const
{
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

float Color::get_maxChannel() const
{
    // Alpha takes no part, and the result can exceed 1 because stored channels are not clamped.
    return Mathf::Max(Mathf::Max(r, g), b);
}

Color Color::Lerp(Color from, Color to, float t)
{
    // Limiting t once keeps all four channels between the two colours: t = 3 acts like 1. With t =
    // 0.25, red going from 0.2 to 0.6 gives 0.3.
    t = Mathf::Saturate(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

int32_t Color::GetHashCode() const
{
    return static_cast<Vector4>(*this).GetHashCode();
}

bool Color::Equals(corvane::Object* other) const
{
    // Null or a boxed value of another type, Color32 included, is unequal rather than an error;
    // the cast below relies on this check.
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Color>())
        return false;
    const Color& c = *static_cast<const Color*>(corvane::Unbox(other));
    return FloatEquals(r, c.r) && FloatEquals(g, c.g) && FloatEquals(b, c.b) && FloatEquals(a, c.a);
}

corvane::String* Color::ToString() const
{
    return FormatFloats("RGBA(%, %, %, %)", 3, {r, g, b, a});
}

bool operator==(Color c1, Color c2)
{
    // The casts select Vector4's operator; comparing the Colors directly would make this function
    // call itself.
    return static_cast<Vector4>(c1) == static_cast<Vector4>(c2);
}

bool operator!=(Color c1, Color c2)
{
    return !(c1 == c2);
}

Color32::Color32(Color c) : r(ChannelByte(c.r)), g(ChannelByte(c.g)), b(ChannelByte(c.b)), a(ChannelByte(c.a)) {}

Color32::operator Color() const
{
    // Dividing by a float matters: integer division would turn each byte below 255 into 0.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

corvane::String* Color32::ToString() const
{
    return FormatIntegers("RGBA(%, %, %, %)", {r, g, b, a});
}

corvane::String* ColorConversion::ToRGBText(Color color)
{
    const Color32 bytes(color);
    // Six digits and the terminator take 7 bytes. A byte never needs more than two digits, and
    // %02X pads small ones, so the length is fixed. Color(1, 0.5, 0) gives "FF7F00".
    char text[8];
    snprintf(text, sizeof(text), "%02X%02X%02X", bytes.r, bytes.g, bytes.b);
    return corvane::String::New(text);
}

corvane::String* ColorConversion::ToHtmlStringRGBA(Color color)
{
    const Color32 bytes(color);
    // Eight digits and the terminator take 9 bytes. An alpha of 0.25 becomes 63 and adds "3F" at
    // the end.
    char text[10];
    snprintf(text, sizeof(text), "%02X%02X%02X%02X", bytes.r, bytes.g, bytes.b, bytes.a);
    return corvane::String::New(text);
}
}

using corvane::kClassAbstract;
using corvane::kClassPublic;
using corvane::kClassSealed;
using corvane::kClassSerializable;
using corvane::kFieldPublic;
using KestrumEngine::Color;
using KestrumEngine::Color32;
using KestrumEngine::Vector4;

namespace
{
// These wrappers give each operator or conversion a function with a single signature, whose
// address can be registered; the overloaded operators alone would be ambiguous.
Color MultiplyColors(Color c1, Color c2)
{
    return c1 * c2;
}
Color MultiplyByScalar(Color c, float d)
{
    return c * d;
}
bool ColorsEqual(Color c1, Color c2)
{
    return c1 == c2;
}
bool ColorsDiffer(Color c1, Color c2)
{
    return c1 != c2;
}
Vector4 ColorToVector4(Color c)
{
    return c;
}
Color32 Color32FromColor(Color c)
{
    return Color32(c);
}
Color Color32ToColor(Color32 c)
{
    return c;
}
}

// The sizes, 16 and 4, are those of four floats and four bytes. Operators sharing a name, such as
// the two op_Multiply entries, differ only in their parameter types.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Color, 16, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Color",
    kClassPublic | kClassSerializable, CORVANE_FIELD(r, kFieldPublic), CORVANE_FIELD(g, kFieldPublic),
    CORVANE_FIELD(b, kFieldPublic), CORVANE_FIELD(a, kFieldPublic), CORVANE_METHOD(get_grayValue),
    CORVANE_METHOD(get_linearColor), CORVANE_METHOD(get_gammaColor), CORVANE_METHOD(get_maxChannel),
    CORVANE_METHOD(Lerp), CORVANE_METHOD(get_red), CORVANE_METHOD(get_green), CORVANE_METHOD(get_blue),
    CORVANE_METHOD(get_white), CORVANE_METHOD(get_black), CORVANE_METHOD(get_gray), CORVANE_METHOD(get_clear),
    CORVANE_METHOD(GetHashCode), CORVANE_METHOD(Equals), CORVANE_METHOD(ToString),
    CORVANE_METHOD_NAMED("op_Multiply", &MultiplyColors), CORVANE_METHOD_NAMED("op_Multiply", &MultiplyByScalar),
    CORVANE_METHOD_NAMED("op_Equality", &ColorsEqual), CORVANE_METHOD_NAMED("op_Inequality", &ColorsDiffer),
    CORVANE_METHOD_NAMED("op_Implicit", &ColorToVector4))
CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::Color32, 4, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Color32",
                          kClassPublic | kClassSerializable, CORVANE_FIELD(r, kFieldPublic),
                          CORVANE_FIELD(g, kFieldPublic), CORVANE_FIELD(b, kFieldPublic),
                          CORVANE_FIELD(a, kFieldPublic), CORVANE_METHOD(ToString),
                          CORVANE_METHOD_NAMED("op_Implicit", &Color32FromColor),
                          CORVANE_METHOD_NAMED("op_Implicit", &Color32ToColor))
CORVANE_DEFINE_CLASS(KestrumEngine::ColorConversion, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "ColorConversion", kClassPublic | kClassAbstract | kClassSealed, CORVANE_METHOD(ToRGBText),
                     CORVANE_METHOD(ToHtmlStringRGBA))
