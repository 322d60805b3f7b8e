#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
struct Vector2;

// A 4D vector value: x, y, z, w.
struct Vector4
{
    CORVANE_VALUE_TYPE(Vector4)
    float x;
    float y;
    float z;
    float w;

    Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // (x, y, 0, 0).
    Vector4(const Vector2& v);

    // Indices 0 to 3 are x, y, z, w; others raise an index-out-of-range exception.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    float get_magnitude() const;
    float get_squaredMagnitude() const { return SquaredMagnitude(*this); }

    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float SquaredMagnitude(Vector4 v) { return v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w; }
    static Vector4 get_zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    int32_t GetHashCode() const;
    // True only for a boxed Vector4 with equal fields (NaN equals NaN); no tolerance.
    bool Equals(corvane::Object* other) const;
    corvane::String* ToString() const;
};

inline Vector4 operator-(Vector4 a, Vector4 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator*(Vector4 v, float d)
{
    return {v.x * d, v.y * d, v.z * d, v.w * d};
}
inline Vector4 operator/(Vector4 v, float d)
{
    return {v.x / d, v.y / d, v.z / d, v.w / d};
}
// Within a squared distance of 9.99999944e-11. With a NaN component neither == nor != holds.
bool operator==(Vector4 a, Vector4 b);
bool operator!=(Vector4 a, Vector4 b);

// The text pattern Vector4 and Quaternion share.
corvane::String* FormatFourFloats(float x, float y, float z, float w);
}
