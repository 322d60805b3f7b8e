/*
 * Pins the memory layout of a 3D ray hit and registers the type with its fields and getters, so
 * that the engine and script code agree on where the values lie.
 */
#include "ScriptAPI/Physics/RaycastHit.h"

#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Physics/Collider.h"

#include <cstddef>

namespace KestrumEngine
{
// Two 12-byte vectors put m_FaceID at 24; two 4-byte values and the 8-byte m_UV then bring
// m_Collider to 40. Moving one of these fields stops the build.
static_assert(offsetof(RaycastHit, m_FaceID) == 24 && offsetof(RaycastHit, m_Distance) == 28 &&
                  offsetof(RaycastHit, m_UV) == 32 && offsetof(RaycastHit, m_Collider) == 40,
              "the engine fills hits in this layout");

// The size of 48 is the 40 bytes before m_Collider plus an 8-byte pointer.
CORVANE_DEFINE_VALUE_TYPE(RaycastHit, 48, KestrumEngineAssembly, "KestrumEngine", "RaycastHit", corvane::kClassPublic,
                          CORVANE_FIELD(m_Point, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Normal, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_FaceID, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Distance, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_UV, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Collider, corvane::kFieldPrivate), CORVANE_METHOD(get_point),
                          CORVANE_METHOD(get_normal), CORVANE_METHOD(get_distance), CORVANE_METHOD(get_collider))
}
