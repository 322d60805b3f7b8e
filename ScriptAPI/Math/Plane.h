#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
// A plane: its unit normal and its distance from the origin along it. A point p lies on it when
// Dot(normal, p) + distance = 0.
struct Plane
{
    CORVANE_VALUE_TYPE(Plane)
    Vector3 m_Normal;
    float m_Distance;

    Plane() = default;
    // The distance is taken with the normal as given, before it is normalised.
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Through three points, the normal Cross(b - a, c - a) normalised.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    Vector3 get_normal() const { return m_Normal; }
    void set_normal(Vector3 value) { m_Normal = value; }
    float get_distance() const { return m_Distance; }
    void set_distance(float value) { m_Distance = value; }
    void SetFromNormalAndPoint(Vector3 inNormal, Vector3 inPoint);
    // Whether the ray meets the plane ahead of its origin; enter is the distance along the ray
    // (0 for a ray parallel to the plane, negative for a plane behind the origin).
    bool Raycast(Ray ray, float& enter) const;
};
static_assert(sizeof(Plane) == 16);
}
