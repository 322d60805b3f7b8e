#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// A 3D vector value: x, y, z.
struct Vector3
{
    CORVANE_VALUE_TYPE(Vector3)
    float x;
    float y;
    float z;

    Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vector3(float x, float y) : x(x), y(y), z(0.0f) {}

    // Indices 0 to 2 are x, y, z; others raise an index-out-of-range exception.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    // Multiplies the value itself componentwise.
    void Scale(Vector3 scale);
    Vector3 get_normalized() const { return Normalize(*this); }
    float get_magnitude() const { return Magnitude(*this); }
    float get_squaredMagnitude() const { return SquaredMagnitude(*this); }
    float get_sqrMagnitude() const { return get_squaredMagnitude(); }

    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // Exactly target once it is within maxDistance; else maxDistance closer to it.
    static Vector3 StepTowards(Vector3 current, Vector3 target, float maxDistance);
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Cross(Vector3 a, Vector3 b);
    // The zero vector when not longer than 1e-5 (or NaN).
    static Vector3 Normalize(Vector3 v);
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOntoPlane(Vector3 v, Vector3 planeNormal);
    static float Distance(Vector3 a, Vector3 b);
    static float Magnitude(Vector3 v);
    static float SquaredMagnitude(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector3 Max(Vector3 a, Vector3 b);
    static Vector3 get_zero() { return {0.0f, 0.0f, 0.0f}; }
    static Vector3 get_one() { return {1.0f, 1.0f, 1.0f}; }
    static Vector3 get_up() { return {0.0f, 1.0f, 0.0f}; }
    static Vector3 get_down() { return {0.0f, -1.0f, 0.0f}; }
    static Vector3 get_left() { return {-1.0f, 0.0f, 0.0f}; }
    static Vector3 get_right() { return {1.0f, 0.0f, 0.0f}; }
    static Vector3 get_forward() { return {0.0f, 0.0f, 1.0f}; }
    static Vector3 get_back() { return {0.0f, 0.0f, -1.0f}; }

    int32_t GetHashCode() const;
    // True only for a boxed Vector3 with equal fields (NaN equals NaN); no tolerance.
    bool Equals(corvane::Object* other) const;
    corvane::String* ToString() const;
};

inline Vector3 operator+(Vector3 a, Vector3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(Vector3 v)
{
    return {-v.x, -v.y, -v.z};
}
inline Vector3 operator*(Vector3 v, float d)
{
    return {v.x * d, v.y * d, v.z * d};
}
inline Vector3 operator*(float d, Vector3 v)
{
    return {v.x * d, v.y * d, v.z * d};
}
inline Vector3 operator/(Vector3 v, float d)
{
    return {v.x / d, v.y / d, v.z / d};
}
// Within a squared distance of 9.99999944e-11. With a NaN component neither == nor != holds.
bool operator==(Vector3 a, Vector3 b);
bool operator!=(Vector3 a, Vector3 b);
}
