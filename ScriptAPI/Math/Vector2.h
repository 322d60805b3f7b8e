#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
struct Vector3;

// A 2D vector value: x, y.
struct Vector2
{
    CORVANE_VALUE_TYPE(Vector2)
    float x;
    float y;

    Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    // Drops z.
    Vector2(const Vector3& v);
    operator Vector3() const;

    void Set(float newX, float newY);
    // Indices 0 and 1 are x and y; others raise an index-out-of-range exception.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    // Normalises the value itself: the zero vector when not longer than 1e-5.
    void Normalize();
    Vector2 get_normalized() const;
    float get_magnitude() const;
    float get_squaredMagnitude() const { return x * x + y * y; }

    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float SquaredMagnitude(Vector2 v) { return v.x * v.x + v.y * v.y; }
    static float Angle(Vector2 from, Vector2 to);
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 get_zero() { return {0.0f, 0.0f}; }
    static Vector2 get_one() { return {1.0f, 1.0f}; }
    static Vector2 get_up() { return {0.0f, 1.0f}; }
    static Vector2 get_right() { return {1.0f, 0.0f}; }

    int32_t GetHashCode() const;
    // True only for a boxed Vector2 with equal fields (NaN equals NaN); no tolerance.
    bool Equals(corvane::Object* other) const;
    corvane::String* ToString() const;
};

inline Vector2 operator+(Vector2 a, Vector2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(Vector2 v)
{
    return {-v.x, -v.y};
}
inline Vector2 operator*(Vector2 v, float d)
{
    return {v.x * d, v.y * d};
}
inline Vector2 operator*(float d, Vector2 v)
{
    return {v.x * d, v.y * d};
}
inline Vector2 operator/(Vector2 v, float d)
{
    return {v.x / d, v.y / d};
}
// Within a squared distance of 9.99999944e-11. With a NaN component neither == nor != holds.
bool operator==(Vector2 a, Vector2 b);
bool operator!=(Vector2 a, Vector2 b);
}
