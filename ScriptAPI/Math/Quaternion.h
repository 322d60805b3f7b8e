#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>

namespace KestrumEngine
{
// A rotation value: x, y, z and the scalar w. Nothing keeps it normalised.
struct Quaternion
{
    CORVANE_VALUE_TYPE(Quaternion)
    float x;
    float y;
    float z;
    float w;

    Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    // Degrees, each in [0, 360) apart from values just below 0.
    Vector3 get_eulerDegrees() const;
    Vector3 get_eulerAngles() const { return get_eulerDegrees(); }

    static Quaternion get_identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
    static Quaternion LookRotation(Vector3 forward) { return LookRotation(forward, Vector3(0.0f, 1.0f, 0.0f)); }
    // t is clamped to [0, 1] by the engine.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns at most maxDegrees from from towards to; a negative limit turns away.
    static Quaternion TurnTowards(Quaternion from, Quaternion to, float maxDegrees);
    // Degrees between two rotations; q and -q are 0 apart.
    static float Angle(Quaternion a, Quaternion b);
    // The conjugate, not divided by the squared length.
    static Quaternion Inverse(Quaternion q);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees);
    static Vector3 Internal_ToEulerRad(Quaternion q);
    static Quaternion Internal_FromEulerRad(Vector3 radians);

    int32_t GetHashCode() const;
    // True only for a boxed Quaternion with equal fields (NaN equals NaN); no tolerance.
    bool Equals(corvane::Object* other) const;
    corvane::String* ToString() const;
};

// The Hamilton product.
Quaternion operator*(Quaternion a, Quaternion b);
// v rotated by q, q used as it is (not normalised first).
Vector3 operator*(Quaternion q, Vector3 v);
// Rotations differ when their dot product is not above 0.999999 (so q != -q).
bool operator!=(Quaternion a, Quaternion b);
}
