/*
 * Builds planes from a normal and a point, a normal and a distance, or three points, and
 * intersects rays with them using the stored normal and distance.
 */
#include "ScriptAPI/Math/Plane.h"

#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Mathf.h"

namespace KestrumEngine
{
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
{
    SetFromNormalAndPoint(inNormal, inPoint);
}

Plane::Plane(Vector3 inNormal, float d) : m_Normal(Vector3::Normalize(inNormal)), m_Distance(d) {}

// m_Distance reads m_Normal, which works because m_Normal is declared first and so initialised
// first.
Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : m_Normal(Vector3::Normalize(Vector3::Cross(b - a, c - a))),
      m_Distance(-Vector3::Dot(m_Normal, a))
{
}

void Plane::SetFromNormalAndPoint(Vector3 inNormal, Vector3 inPoint)
{
    m_Normal = Vector3::Normalize(inNormal);
    m_Distance = -Vector3::Dot(inNormal, inPoint);
}

bool Plane::Raycast(Ray ray, float& enter) const
{
    const float vdot = Vector3::Dot(ray.get_direction(), m_Normal);
    // Solves Dot(normal, origin + t * direction) + distance = 0 for t. With normal (0, 1, 0),
    // distance -2, origin (0, 5, 0) and direction (0, -1, 0), ndot is -3, vdot is -1 and enter is
    // 3.
    const float ndot = -Vector3::Dot(ray.get_origin(), m_Normal) - m_Distance;
    // A ray nearly parallel to the plane would divide by a value close to zero.
    if (Mathf::Approximately(vdot, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0.0f;
}

CORVANE_DEFINE_VALUE_TYPE(Plane, 16, KestrumEngineAssembly, "KestrumEngine", "Plane",
                          corvane::kClassPublic | corvane::kClassSealed,
                          CORVANE_FIELD(m_Normal, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Distance, corvane::kFieldPrivate), CORVANE_METHOD(get_normal),
                          CORVANE_METHOD(set_normal), CORVANE_METHOD(get_distance), CORVANE_METHOD(set_distance),
                          CORVANE_METHOD(SetFromNormalAndPoint), CORVANE_METHOD(Raycast))
}
