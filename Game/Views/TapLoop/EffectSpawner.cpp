/*
 * Places effects and flies them with a position tween, drawing both from pools kept per prefab.
 * The static Spawn and SpawnFlying forward to the enabled Instance and return false without one.
 * Launch readies a pooled tween and ties its finish to an EffectFlight, whose Arrive starts the
 * return coroutine and then runs the caller's callback. Awake has to make both pool tables before
 * OnEnable publishes the instance, since the spawn methods use them unchecked.
 */
#include "Game/Views/TapLoop/EffectSpawner.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector2.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

// Runs when the tween finishes. The callback does not wait for a delayed return: with a
// returnDelay of 1.5 it runs now and the instance goes back 1.5 seconds later.
void EffectFlight::Arrive()
{
    // The return coroutine runs its first step at once, so with no delay the instance is back in
    // its pool before the callback runs.
    owner->StartCoroutine(owner->ReturnLater(pool, instance, returnDelay));
    if (onArrived != nullptr)
        onArrived->Invoke();
}

void EffectSpawner::Awake()
{
    flyingPools = FlyingPools::New();
    placedPools = PlacedPools::New();
}

void EffectSpawner::OnEnable()
{
    Instance = this;
}

void EffectSpawner::OnDisable()
{
    StopAllCoroutines();
    if (Instance == this)
        Instance = nullptr;
}

bool EffectSpawner::Spawn(GameObject* prefab, Vector3 position)
{
    return Instance != nullptr && Instance->SpawnAt(prefab, position);
}

bool EffectSpawner::SpawnFlying(GameObject* prefab, System::Action* onArrived, float a, float b, Vector3 start,
                                Vector3 end)
{
    return Instance != nullptr && Instance->Fly(prefab, onArrived, a, b, start, end);
}

bool EffectSpawner::SpawnAt(GameObject* prefab, Vector3 position)
{
    if (!Object::op_Implicit(prefab))
        return false;
    Transform* home = get_transform();
    ComponentPool<Transform>* pool = nullptr;
    if (!placedPools->TryGetValue(prefab, &pool))
    {
        pool = ComponentPool<Transform>::New(1, home, prefab->get_transform());
        placedPools->Add(prefab, pool);
    }
    Transform* effect = pool->Take();
    effect->SetParent(home, false);
    // Subtraction turns a world point into a local one as long as home is neither rotated nor
    // scaled: with home at (2, 1, 0), the point (5, 1, 0) becomes (3, 0, 0).
    effect->set_localPosition(position - home->get_position());
    return true;
}

bool EffectSpawner::Fly(GameObject* prefab, System::Action* onArrived, float a, float b, Vector3 start, Vector3 end)
{
    return Launch(prefab, onArrived, a, b, start, end) != nullptr;
}

KitTweenPosition* EffectSpawner::Launch(GameObject* prefab, System::Action* onArrived, float a, float b, Vector3 start,
                                        Vector3 end)
{
    // The flight object holds what Arrive needs later, since the finish delegate takes no
    // arguments.
    auto* flight = static_cast<EffectFlight*>(corvane::NewObject(corvane::ClassOf<EffectFlight>()));
    flight->onArrived = onArrived;
    flight->owner = this;
    if (!Object::op_Implicit(prefab))
        return nullptr;
    Transform* home = get_transform();
    const Vector3 origin = home->get_position();
    ComponentPool<KitTweenPosition>* pool = nullptr;
    if (!flyingPools->TryGetValue(prefab, &pool))
    {
        auto* tween = prefab->GetComponent<KitTweenPosition>();
        // No pool is stored for such a prefab, so each launch of it looks again and logs again.
        if (!Object::op_Implicit(tween))
        {
            GameLog::Error(corvane::String::Concat(corvane::String::New("A flying effect needs a position tween: "),
                                                   prefab->get_name()));
            return nullptr;
        }
        pool = ComponentPool<KitTweenPosition>::New(1, home, tween);
        flyingPools->Add(prefab, pool);
    }
    KitTweenPosition* instance = pool->Take();
    flight->pool = pool;
    flight->instance = instance;
    Transform* moved = instance->get_transform();
    moved->SetParent(home, false);
    moved->set_localPosition(start - origin);
    const Vector3 travel = end - start;
    const float angle =
        KestrumEngine::Vector2::Angle(KestrumEngine::Vector2{0.0f, 1.0f}, KestrumEngine::Vector2{travel.x, travel.y});
    moved->set_localRotation(KestrumEngine::Quaternion::Euler(0.0f, 0.0f, angle));
    // The tween gets both ends relative to home, like the local position set above.
    instance->startValue = start - origin;
    instance->endValue = end - origin;
    instance->startDelay = 0.0f;
    // A reused instance may stand at the end of its last flight, so it is rewound after the new
    // values are set and before it plays.
    instance->ResetToBeginning();
    instance->PlayForward();
    // Here a and b only set how long the instance stays after arriving: 0.5 and 2 give 1.5
    // seconds, and b below a gives 0. The tween's duration is left as it is.
    flight->returnDelay = std::max(0.0f, b - a);
    // A pooled instance still carries the Arrive of its last flight; if kept, it would run that
    // flight's callback and return a second time.
    instance->finishedCallbacks->Clear();
    EventDelegate::Add(instance->finishedCallbacks, static_cast<System::Action*>(System::MulticastDelegate::New(
                                                        corvane::ClassOf<System::Action>(), flight,
                                                        *corvane::ClassOf<EffectFlight>().FindMethod("Arrive", 0))));
    return instance;
}

corvane::Enumerator EffectSpawner::ReturnLater(ComponentPool<KitTweenPosition>* pool, KitTweenPosition* instance,
                                               float delay)
{
    if (delay > 0.0f)
        co_yield KestrumEngine::WaitForSeconds::New(delay);
    // The instance can be destroyed during the wait, and a destroyed one must not go back into the
    // pool.
    if (pool != nullptr && Object::op_Implicit(instance) && Object::op_Implicit(instance->get_gameObject()))
        pool->Release(instance);
}

// Launch looks Arrive up by name, so the method, its entry here and that string must be renamed
// together.
CORVANE_DEFINE_CLASS(EffectFlight, GameAssembly, "", "EffectFlight", corvane::kClassSealed,
                     CORVANE_FIELD(pool, corvane::kFieldPublic), CORVANE_FIELD(instance, corvane::kFieldPublic),
                     CORVANE_FIELD(returnDelay, corvane::kFieldPublic), CORVANE_FIELD(onArrived, corvane::kFieldPublic),
                     CORVANE_FIELD(owner, corvane::kFieldPublic), CORVANE_METHOD(Arrive))
CORVANE_DEFINE_CLASS(EffectSpawner, GameAssembly, "", "EffectSpawner", corvane::kClassPublic,
                     CORVANE_FIELD(flyingPools, corvane::kFieldPrivate),
                     CORVANE_FIELD(placedPools, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Instance, corvane::kFieldPublic), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable))
