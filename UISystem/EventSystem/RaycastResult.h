#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class GameObject;
}
class RaycasterBase;

// One hit of a raycaster: what was hit, by whom, and where. A value, copied into every pointer
// record that keeps it; it holds object references, so it never crosses to native code by value.
struct RaycastResult
{
    CORVANE_VALUE_TYPE(RaycastResult)
    KestrumEngine::GameObject* m_GameObject;
    // The raycaster that produced the hit.
    RaycasterBase* module;
    // From the raycaster's camera.
    float distance;
    // Position of the hit in the result list when it was appended.
    float index;
    // Graphic depth; 0 for physics hits.
    int32_t depth;
    int32_t sortingLayer;
    int32_t sortingOrder;
    KestrumEngine::Vector3 worldPosition;
    KestrumEngine::Vector3 worldNormal;
    // The pointer's screen position.
    KestrumEngine::Vector2 screenPosition;

    KestrumEngine::GameObject* get_gameObject() const { return m_GameObject; }
    void set_gameObject(KestrumEngine::GameObject* value) { m_GameObject = value; }
    // A live raycaster and a hit object.
    bool get_isValid() const;
    // Back to no hit: references null, numbers 0, the normal pointing up.
    void Clear();
    // Empty for an invalid result; otherwise one line per field and per ordering priority.
    corvane::String* ToString() const;
};
