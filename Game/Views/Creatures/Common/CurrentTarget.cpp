/*
 * Keeps one shared pointer to the component enabled last and draws random points from its box.
 * OnEnable claims the pointer, OnDisable gives it up, and the static GetRandomPoint reads it
 * without an instance.
 */
#include "Game/Views/Creatures/Common/CurrentTarget.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Services/Random.h"

using KestrumEngine::Object;
using KestrumEngine::Vector3;

void CurrentTarget::OnEnable()
{
    if (!Object::op_Implicit(box))
        box = get_gameObject()->GetComponent<KestrumEngine::BoxCollider2D>();
    s_Current = this;
}

void CurrentTarget::OnDisable()
{
    // Another target may have been enabled since; clearing without this check would drop it while
    // it is still enabled.
    if (s_Current == this)
        s_Current = nullptr;
}

Vector3 CurrentTarget::GetRandomPoint()
{
    if (!Object::op_Implicit(s_Current))
        return Vector3(0.0f, 0.0f, 0.0f);
    Vector3 point = s_Current->get_transform()->get_position();
    if (!Object::op_Implicit(s_Current->box))
        return point;
    const KestrumEngine::Vector2 offset = s_Current->box->get_offset();
    const KestrumEngine::Vector2 size = s_Current->box->get_size();
    const float u = KestrumEngine::Random::Range(-0.5f, 0.5f);
    const float v = KestrumEngine::Random::Range(-0.5f, 0.5f);
    // Position (2, 1), offset (0, 1), size (4, 2), u 0.25 and v -0.5 give (3, 1); z stays the
    // target's own.
    return Vector3(point.x + offset.x + size.x * u, point.y + offset.y + size.y * v, point.z);
}

CORVANE_DEFINE_CLASS(CurrentTarget, GameAssembly, "", "CurrentTarget", corvane::kClassPublic,
                     CORVANE_FIELD(box, corvane::kFieldPublic), CORVANE_STATIC_FIELD(s_Current, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable))
