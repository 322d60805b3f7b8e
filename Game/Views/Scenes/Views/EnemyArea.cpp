/*
 * Picks uniform random points in a box and lets callers ask for one without knowing the area.
 * OnEnable fills in the box and registers the area in a static field, which RandomPoint reads and
 * OnDisable clears.
 */
#include "Game/Views/Scenes/Views/EnemyArea.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Services/Random.h"

using KestrumEngine::Object;
using KestrumEngine::Vector3;

void EnemyArea::OnEnable()
{
    if (!Object::op_Implicit(box))
        box = GetComponent<KestrumEngine::BoxCollider2D>();
    registered = this;
}

void EnemyArea::OnDisable()
{
    // If B was enabled after A, disabling A must leave B registered, hence the comparison.
    if (registered == this)
        registered = nullptr;
}

Vector3 EnemyArea::RandomPoint()
{
    return Object::op_Implicit(registered) ? registered->GetRandomPoint() : Vector3{0.0f, 0.0f, 0.0f};
}

Vector3 EnemyArea::GetRandomPoint()
{
    KestrumEngine::BoxCollider2D& area = corvane::Required(box);
    const KestrumEngine::Vector2 offset = area.get_offset();
    const KestrumEngine::Vector2 size = area.get_size();
    const float u = KestrumEngine::Random::get_value();
    const float v = KestrumEngine::Random::get_value();
    // Subtracting 0.5 centres the range on the offset: with offset 1, width 4 and u 0.75, x lies 1
    // + 4 * 0.25 = 2 from the object's position. The z offset is 0, so the point keeps the
    // object's depth.
    return get_transform()->get_position() +
           Vector3{offset.x + size.x * (u - 0.5f), offset.y + size.y * (v - 0.5f), 0.0f};
}

CORVANE_DEFINE_CLASS(EnemyArea, GameAssembly, "", "EnemyArea", corvane::kClassPublic,
                     CORVANE_FIELD(box, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(registered, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(RandomPoint), CORVANE_METHOD(GetRandomPoint))
