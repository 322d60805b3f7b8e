#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
struct Vector4;

// A float colour: r, g, b, a, nominally 0 to 1 and never clamped on storage.
struct Color
{
    CORVANE_VALUE_TYPE(Color)
    float r;
    float g;
    float b;
    float a;

    Color() = default;
    constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    constexpr Color(float r, float g, float b) : r(r), g(g), b(b), a(1.0f) {}
    operator Vector4() const;

    // Luminance weights; alpha is ignored.
    float get_grayValue() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    Color get_linearColor() const;
    Color get_gammaColor() const;
    float get_maxChannel() const;

    static Color Lerp(Color a, Color b, float t);
    static Color get_red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color get_green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static Color get_blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static Color get_white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color get_black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color get_gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static Color get_clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    int32_t GetHashCode() const;
    // True only for a boxed Color with equal channels (NaN equals NaN); no tolerance.
    bool Equals(corvane::Object* other) const;
    corvane::String* ToString() const;
};

inline Color operator*(Color c1, Color c2)
{
    return {c1.r * c2.r, c1.g * c2.g, c1.b * c2.b, c1.a * c2.a};
}
inline Color operator*(Color c, float d)
{
    return {c.r * d, c.g * d, c.b * d, c.a * d};
}
// Compared as Vector4 values; != is the negation of ==, so a NaN channel makes colours unequal.
bool operator==(Color c1, Color c2);
bool operator!=(Color c1, Color c2);

// An 8-bit colour: r, g, b, a; as one 32-bit word r is the lowest byte.
struct Color32
{
    CORVANE_VALUE_TYPE(Color32)
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Each channel saturated to [0, 1], times 255, truncated: 1.0 gives 255, 0.999 gives 254.
    Color32(Color c);
    // Each byte / 255.
    operator Color() const;

    corvane::String* ToString() const;
};

class ColorConversion : public corvane::Object
{
    CORVANE_CLASS(ColorConversion, corvane::Object)
    // The colour's 8-bit r, g, b as six hexadecimal digits ("FF8000"); alpha is left out.
    static corvane::String* ToRGBText(Color color);
    // The 8-bit r, g, b and a as eight hexadecimal digits ("FF800040").
    static corvane::String* ToHtmlStringRGBA(Color color);
};
}
