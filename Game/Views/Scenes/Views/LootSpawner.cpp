/*
 * Lends pooled drops to the scene and takes them back when they are done. Spawn takes a drop from
 * the pool, picks its landing point and launches it with a done action; that action leads through
 * LootDropRecycling to Recycle, which runs the caller's action and releases the drop. The bulk
 * operations walk the pool's issued drops through EachActiveDrop. Awake has to build the pool
 * before Spawn can be used, while disabling, destroying and the game going away settle the drops
 * still out.
 */
#include "Game/Views/Scenes/Views/LootSpawner.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/ComponentPool.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Services/Random.h"

using KestrumEngine::Object;
using KestrumEngine::Vector3;

namespace
{
// A drop's done action: the caller's finished action, then the drop back to its spawner's pool.
class LootDropRecycling : public corvane::Object
{
    CORVANE_CLASS(LootDropRecycling, corvane::Object)

public:
    void Run() { spawner->Recycle(drop, onFinished); }

    LootSpawner* spawner = nullptr;
    LootDrop* drop = nullptr;
    System::Action* onFinished = nullptr;
};

// Walks a copy, so that a drop's callbacks may spawn or recycle meanwhile.
template<class Step>
void EachActiveDrop(ComponentPool<LootDrop>* pool, Step step)
{
    // The pool stays null until Awake has run, and for good without a prefab; the walks then do
    // nothing.
    if (pool == nullptr)
        return;
    for (LootDrop* drop : *pool->issued->ToArray())
    {
        // A drop may have been destroyed, with its scene or by an earlier step of this walk, while
        // the copy still lists it.
        if (Object::op_Implicit(drop))
            step(drop);
    }
}
}

// Run has to stay listed under this name, because Spawn looks it up by name and dereferences the
// result.
CORVANE_DEFINE_CLASS(LootDropRecycling, GameAssembly, "", "LootDropRecycling", corvane::kClassPublic,
                     CORVANE_FIELD(spawner, corvane::kFieldPublic), CORVANE_FIELD(drop, corvane::kFieldPublic),
                     CORVANE_FIELD(onFinished, corvane::kFieldPublic), CORVANE_METHOD(Run))

void LootSpawner::Awake()
{
    auto* box = GetComponent<KestrumEngine::BoxCollider2D>();
    if (Object::op_Implicit(box))
    {
        areaSize = box->get_size();
        areaOffset = box->get_offset();
    }
    else
    {
        areaSize = {0.0f, 0.0f};
        areaOffset = {0.0f, 0.0f};
    }
    if (!Object::op_Implicit(dropPrefab))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("A loot spawner without a drop prefab throws nothing"),
                                       this);
        return;
    }
    pool = ComponentPool<LootDrop>::New(kPoolSize, get_transform(), dropPrefab);
}

void LootSpawner::OnEnable()
{
    // Built once and kept, so that OnDisable disconnects the very delegate that was connected
    // here.
    if (goingAwayHandler == nullptr)
        goingAwayHandler = System::MulticastDelegate::New(
            corvane::ClassOf<GoingAwayHandler>(), this, *corvane::ClassOf<LootSpawner>().FindMethod("OnGoingAway", 1));
    EventSubscription::Connect(SessionClock::GoingAway, goingAwayHandler);
}

void LootSpawner::OnDisable()
{
    EventSubscription::Disconnect(SessionClock::GoingAway, goingAwayHandler);
    // The scene may be closing: its drops are still alive now, not once it is destroyed.
    SettleAll(false);
}

void LootSpawner::OnDestroy()
{
    SettleAll(false);
}

void LootSpawner::OnGoingAway(bool)
{
    // The flag is ignored: drops are settled and finished whatever its value.
    SettleAll(true);
}

void LootSpawner::SettleAll(bool finish)
{
    EachActiveDrop(pool, [finish](LootDrop* drop) {
        // Settling comes first because finishing runs the done action, which gives the drop back
        // to the pool.
        drop->Settle();
        if (finish)
            drop->Finish();
    });
}

LootDrop* LootSpawner::Spawn(KestrumEngine::Sprite* sprite, AttachToAnchor* effect, corvane::Object* payload,
                             KestrumEngine::Transform* target, KestrumEngine::Camera* targetCamera,
                             LootDropTappedAt* onCollected, System::Action* onFinished, float x, float y, float z)
{
    LootDrop* drop = corvane::Required(pool).Take();
    const Vector3 centre = get_transform()->get_position();
    const float r1 = KestrumEngine::Random::get_value();
    const float r2 = KestrumEngine::Random::get_value();
    // Each random value is shifted by a half to centre the area on the offset: with a width of 200
    // and no offset, r1 = 0.75 lands 50 to the right of the centre. A zero area leaves just the
    // spawner's position.
    Vector3 end{centre.x + areaSize.x * (r1 - 0.5f) + areaOffset.x, centre.y + areaSize.y * (r2 - 0.5f) + areaOffset.y,
                centre.z};
    // Overlapping drops must not fight in depth.
    const float jitter = 0.01f * KestrumEngine::Random::get_value();
    // Start and end get the same jitter, so the drop keeps its own depth shift from the throw to
    // the landing.
    const Vector3 start{x, y, z + jitter};
    end.z += jitter;

    // The done action takes no arguments, so this object carries the spawner, the drop and the
    // caller's action for one throw.
    auto* recycling = static_cast<LootDropRecycling*>(corvane::NewObject(corvane::ClassOf<LootDropRecycling>()));
    recycling->spawner = this;
    recycling->drop = drop;
    recycling->onFinished = onFinished;
    auto* done = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), recycling, *corvane::ClassOf<LootDropRecycling>().FindMethod("Run", 0)));
    // With the defaults the delay falls between 3.9 and 4.1 seconds, so drops thrown together are
    // not all collected at one moment. A collectDelay of -1 gives -1.1 to -0.9, still negative,
    // and the drop waits for a tap.
    const float delay = collectDelay + KestrumEngine::Random::Range(-collectDelayJitter, collectDelayJitter);
    drop->Launch(Object::op_Implicit(sprite) ? sprite : defaultSprite, effect, payload, target, targetCamera,
                 onCollected, done, start, end, flightDuration, arcHeight, delay);
    return drop;
}

void LootSpawner::CollectAll()
{
    // A drop still in flight ignores Collect; SettleAll is the walk that takes flying drops too.
    EachActiveDrop(pool, [](LootDrop* drop) { drop->Collect(false); });
}

void LootSpawner::FinishAll()
{
    EachActiveDrop(pool, [](LootDrop* drop) { drop->Finish(); });
}

void LootSpawner::ReleaseAll()
{
    EachActiveDrop(pool, [this](LootDrop* drop) {
        drop->Reset();
        // Releases straight to the pool instead of through Recycle, which would run the caller's
        // finished action.
        pool->Release(drop);
    });
}

void LootSpawner::Recycle(LootDrop* drop, System::Action* onFinished)
{
    // The caller's action is optional and runs while the drop is still out of the pool, so it can
    // still look at the drop.
    if (onFinished != nullptr)
        onFinished->Invoke();
    if (pool != nullptr)
        pool->Release(drop);
}

CORVANE_DEFINE_CLASS(
    LootSpawner, GameAssembly, "", "LootSpawner", corvane::kClassPublic,
    CORVANE_FIELD(defaultSprite, corvane::kFieldPublic), CORVANE_FIELD(dropPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(arcHeight, corvane::kFieldPublic), CORVANE_FIELD(collectDelay, corvane::kFieldPublic),
    CORVANE_FIELD(collectDelayJitter, corvane::kFieldPublic), CORVANE_FIELD(flightDuration, corvane::kFieldPublic),
    CORVANE_FIELD(areaSize, corvane::kFieldPrivate), CORVANE_FIELD(areaOffset, corvane::kFieldPrivate),
    CORVANE_FIELD(pool, corvane::kFieldPrivate), CORVANE_FIELD(goingAwayHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
    CORVANE_METHOD(OnGoingAway), CORVANE_METHOD(SettleAll), CORVANE_METHOD(Spawn), CORVANE_METHOD(CollectAll),
    CORVANE_METHOD(FinishAll), CORVANE_METHOD(ReleaseAll), CORVANE_METHOD(Recycle))
