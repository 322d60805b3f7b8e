/*
 * Flies pooled items to the pool's own rectangle, one after another. Awake fills the pool with
 * inactive copies of the prefab; Spawn starts a coroutine that calls LaunchNext at a fixed
 * interval, and Update moves a launched item until it arrives and is switched off. The object's
 * active state is what tells the pool whether an item is in use, so switching one on or off
 * elsewhere changes which slots count as free.
 */
#include "Game/Views/Screens/FlyingItem.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/CurveEasing.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/RectTransform.h"

using KestrumEngine::Object;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

void FlyingItem::Launch(KestrumEngine::Transform* start, KestrumEngine::RectTransform* to, System::Action* callback)
{
    ownRect = GetComponent<KestrumEngine::RectTransform>();
    target = to;
    elapsed = 0.0f;
    arrived = callback;
    easing = EasingCurveOf(motion);
    // Returning here leaves an inactive item inactive, so no Update runs that would need the
    // target.
    if (!Object::op_Implicit(target))
        return;
    const Vector3 from = corvane::Required(start).get_position();
    const Vector3 goal = target->get_position();
    const Vector2 anchored = target->get_anchoredPosition();
    // Turns the world offset between start and target into an anchored position, one unit for one
    // unit: anchored (100, 50), goal (10, 5) and from (4, 1) give (94, 46).
    startPosition = Vector2(anchored.x + from.x - goal.x, anchored.y + from.y - goal.y);
    ownRect->set_anchoredPosition(startPosition);
    get_gameObject()->SetActive(true);
}

void FlyingItem::Update()
{
    elapsed += KestrumEngine::Time::get_deltaTime();
    float t = KestrumEngine::Mathf::Saturate(elapsed / duration);
    KestrumEngine::RectTransform& to = corvane::Required(target);
    if (t >= 1.0f)
    {
        // Lands exactly on the target, whatever the easing would give at 1.
        ownRect->set_anchoredPosition(to.get_anchoredPosition());
        // The callback stays set: it runs at every arrival.
        if (arrived != nullptr)
            arrived->Invoke();
        // The callback may already have switched the object off.
        if (get_gameObject()->get_activeSelf())
            get_gameObject()->SetActive(false);
        return;
    }
    // The target's position is read each frame, so a target that moves is still met.
    ownRect->set_anchoredPosition(Vector2::Lerp(startPosition, to.get_anchoredPosition(), Ease(easing, t)));
}

bool FlyingItem::get_Busy()
{
    return get_gameObject()->get_activeSelf();
}

void FlyingItemPool::Awake()
{
    ownRect = GetComponent<KestrumEngine::RectTransform>();
    items = corvane::Array<FlyingItem*>::New(kPoolSize);
    for (int32_t i = 0; i < kPoolSize; ++i)
    {
        auto* copy = static_cast<KestrumEngine::GameObject*>(
            Object::Instantiate(corvane::Required(itemPrefab).get_gameObject()));
        FlyingItem* clone = copy->GetComponent<FlyingItem>();
        clone->get_transform()->SetParent(get_transform(), false);
        clone->get_gameObject()->SetActive(false);
        (*items)[static_cast<size_t>(i)] = clone;
    }
}

void FlyingItemPool::Spawn(int32_t count, KestrumEngine::Transform* start)
{
    StartCoroutine(SpawnRoutine(count, start));
}

corvane::Enumerator FlyingItemPool::SpawnRoutine(int32_t count, KestrumEngine::Transform* start)
{
    for (int32_t launched = 0; launched < count; ++launched)
    {
        // The wait comes before each launch, the first too: a count of 3 launches after one, two
        // and three intervals. The start transform is read at each launch, so it must live until
        // the last.
        co_yield KestrumEngine::WaitForSeconds::New(kLaunchInterval);
        LaunchNext(start);
    }
}

void FlyingItemPool::LaunchNext(KestrumEngine::Transform* start)
{
    FlyingItem* item = (*items)[static_cast<size_t>(nextIndex)];
    // A busy slot drops this launch instead of delaying it, and nextIndex stays, so the next call
    // tries the same slot.
    if (item->get_Busy())
        return;
    item->Launch(start, ownRect);
    nextIndex = (nextIndex + 1) % kPoolSize;
}

CORVANE_DEFINE_CLASS(FlyingItem, GameAssembly, "", "FlyingItem", corvane::kClassPublic,
                     CORVANE_FIELD(startPosition, corvane::kFieldPrivate),
                     CORVANE_FIELD(ownRect, corvane::kFieldPrivate), CORVANE_FIELD(target, corvane::kFieldPrivate),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_FIELD(arrived, corvane::kFieldPrivate),
                     CORVANE_FIELD(duration, corvane::kFieldPublic), CORVANE_FIELD(motion, corvane::kFieldPublic),
                     CORVANE_FIELD(easing, corvane::kFieldPrivate), CORVANE_METHOD(Update), CORVANE_METHOD(get_Busy))
CORVANE_DEFINE_CLASS(FlyingItemPool, GameAssembly, "", "FlyingItemPool", corvane::kClassPublic,
                     CORVANE_FIELD(itemPrefab, corvane::kFieldPublic), CORVANE_FIELD(items, corvane::kFieldPrivate),
                     CORVANE_FIELD(ownRect, corvane::kFieldPrivate), CORVANE_FIELD(nextIndex, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Spawn),
                     CORVANE_METHOD(LaunchNext))
