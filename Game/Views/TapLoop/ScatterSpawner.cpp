/*
 * Sends pooled objects flying from a given point to random places in a box around this object.
 * Awake measures the box and fills the pool, so it must run before Spawn; Spawn takes a tween,
 * aims and plays it, and a ScatterReturn hands it back at the end.
 */
#include "Game/Views/TapLoop/ScatterSpawner.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Services/Random.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

void ScatterSpawner::Awake()
{
    // Without a box collider the size stays zero and every flight ends at this object's own
    // origin.
    areaSize = Vector2{0.0f, 0.0f};
    areaOffset = Vector2{0.0f, 0.0f};
    auto* box = GetComponent<KestrumEngine::BoxCollider2D>();
    if (KestrumEngine::Object::op_Inequality(box, nullptr))
    {
        areaSize = box->get_size();
        areaOffset = box->get_offset();
    }
    pool = ComponentPool<KitTweenPosition>::New(kPooledCount, get_transform(), prefab);
}

void ScatterSpawner::Spawn(float x, float y, float z)
{
    KitTweenPosition* tween = pool->Take();
    const float r1 = KestrumEngine::Random::get_value();
    const float r2 = KestrumEngine::Random::get_value();
    // The random values are centred on 0: with a width of 4, no offset and r1 = 0.75, x is 4 *
    // 0.25 = 1.
    const Vector3 goal(areaOffset.x + areaSize.x * (r1 - 0.5f), areaOffset.y + areaSize.y * (r2 - 0.5f), 0.0f);
    KestrumEngine::Transform* home = get_transform();
    tween->get_transform()->SetParent(home);
    tween->startValue = Vector3(x, y, z) - home->get_position();
    tween->endValue = goal;
    tween->startDelay = 0.0f;
    tween->ResetToBeginning();
    tween->PlayForward();
    auto* back = static_cast<ScatterReturn*>(corvane::NewObject(corvane::ClassOf<ScatterReturn>()));
    back->pool = pool;
    back->instance = tween;
    // A reused tween still carries the callback of its last flight, which would release it a
    // second time.
    tween->finishedCallbacks->Clear();
    EventDelegate::Add(tween->finishedCallbacks, static_cast<System::Action*>(System::MulticastDelegate::New(
                                                     corvane::ClassOf<System::Action>(), back,
                                                     *corvane::ClassOf<ScatterReturn>().FindMethod("Run", 0))));
}

void ScatterReturn::Run()
{
    // The instance may have been destroyed in flight; it then must not go back into the pool.
    if (pool != nullptr && KestrumEngine::Object::op_Implicit(instance))
        pool->Release(instance);
}

// Run must stay registered without arguments, as Spawn looks it up by that name.
CORVANE_DEFINE_CLASS(ScatterSpawner, GameAssembly, "", "ScatterSpawner", corvane::kClassPublic,
                     CORVANE_FIELD(prefab, corvane::kFieldPublic), CORVANE_FIELD(areaSize, corvane::kFieldPrivate),
                     CORVANE_FIELD(areaOffset, corvane::kFieldPrivate), CORVANE_FIELD(pool, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Spawn))
CORVANE_DEFINE_CLASS(ScatterReturn, GameAssembly, "", "ScatterReturn", corvane::kClassSealed,
                     CORVANE_FIELD(pool, corvane::kFieldPublic), CORVANE_FIELD(instance, corvane::kFieldPublic),
                     CORVANE_METHOD(Run))
