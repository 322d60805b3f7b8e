#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class Collider;

// One hit of a physics ray query, filled in by the engine; script code only reads it.
struct RaycastHit
{
    CORVANE_VALUE_TYPE(RaycastHit)
    Vector3 m_Point;
    Vector3 m_Normal;
    // The triangle index of a mesh hit, -1 for the other shapes.
    int32_t m_FaceID;
    float m_Distance;
    Vector2 m_UV;
    // Null before a hit.
    Collider* m_Collider;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    Collider* get_collider() const { return m_Collider; }
};
}
