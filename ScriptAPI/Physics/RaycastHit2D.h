#pragma once

#include "ScriptAPI/Math/Vector2.h"

namespace KestrumEngine
{
class Collider2D;
class Rigidbody2D;
class Transform;

// One hit of a 2D query, filled in by the engine; script code only reads it. A record of no hit
// is all zero, its collider null.
struct RaycastHit2D
{
    CORVANE_VALUE_TYPE(RaycastHit2D)
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    Collider2D* m_Collider;

    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    float get_fraction() const { return m_Fraction; }
    Collider2D* get_collider() const { return m_Collider; }
    // Null while the collider is null or destroyed; else the collider's attached rigid body.
    Rigidbody2D* get_rigidbody() const;
    // The rigid body's transform when it is alive, else the collider's when it is, else null.
    Transform* get_transform() const;
};
}
