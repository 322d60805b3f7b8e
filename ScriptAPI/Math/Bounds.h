#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>

namespace KestrumEngine
{
// An axis-aligned box: centre and extents (half the size).
struct Bounds
{
    CORVANE_VALUE_TYPE(Bounds)
    Vector3 m_Center;
    Vector3 m_Extents;

    Bounds() = default;
    Bounds(Vector3 center, Vector3 size) : m_Center(center), m_Extents(size * 0.5f) {}

    Vector3 get_center() const { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    Vector3 get_extents() const { return m_Extents; }
    void set_extents(Vector3 value) { m_Extents = value; }
    Vector3 get_size() const { return m_Extents * 2.0f; }
    void set_size(Vector3 value) { m_Extents = value * 0.5f; }
    Vector3 get_min() const { return m_Center - m_Extents; }
    Vector3 get_max() const { return m_Center + m_Extents; }
    void set_min(Vector3 value) { SetCorners(value, get_max()); }
    void set_max(Vector3 value) { SetCorners(get_min(), value); }
    // Extents first, then the centre from the minimum corner.
    void SetCorners(Vector3 min, Vector3 max);
    void GrowToInclude(Vector3 point);
    void GrowToInclude(Bounds box);
    void Encapsulate(Vector3 point) { GrowToInclude(point); }
    void Encapsulate(Bounds box) { GrowToInclude(box); }
    // Touching boxes intersect.
    bool Intersects(Bounds box) const;

    int32_t GetHashCode() const;
    // True only for a boxed Bounds whose centre and extents are Equals-equal; no tolerance.
    bool Equals(corvane::Object* other) const;
    corvane::String* ToString() const;
};

// Centres and extents compared with the Vector3 tolerance.
bool operator==(Bounds a, Bounds b);
bool operator!=(Bounds a, Bounds b);

// A ray: an origin and a normalised direction.
struct Ray
{
    CORVANE_VALUE_TYPE(Ray)
    Vector3 m_Origin;
    Vector3 m_Direction;

    Ray() = default;
    // A direction not longer than 1e-5 becomes the zero vector.
    Ray(Vector3 origin, Vector3 direction) : m_Origin(origin), m_Direction(direction.get_normalized()) {}

    Vector3 get_origin() const { return m_Origin; }
    Vector3 get_direction() const { return m_Direction; }
    Vector3 PointAt(float distance) const { return m_Origin + m_Direction * distance; }
    Vector3 GetPoint(float distance) const { return PointAt(distance); }
    corvane::String* ToString() const;
};
}
