/*
 * Carries a dropped item along an arc, lets it lie until it is tapped or its wait runs out, and
 * then collects it. Launch sets the state for one run, so the same object can be launched again.
 * Update plays the flight and then counts the idle time. Collect picks one of three endings: an
 * effect, a flight to the target, or an immediate finish. MarkCollected announces the collection,
 * while Finish reports through onDone that the ending is over.
 */
#include "Game/Views/Scenes/Views/LootDrop.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/MoveTween.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

using KestrumEngine::Object;
using KestrumEngine::Vector3;

void LootDropTappedAt::Invoke(Vector3 position)
{
    // The position is a value, so its address is passed; it stays valid because the parameter
    // lives until the call returns. An object payload is passed as the pointer itself.
    void* arguments[] = {&position};
    MulticastDelegate::Invoke(arguments);
}

void LootDropCollectedCallback::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

void LootDropEvent::Invoke(corvane::Object* payload)
{
    void* arguments[] = {payload};
    MulticastDelegate::Invoke(arguments);
}

void LootDrop::Launch(KestrumEngine::Sprite* sprite, AttachToAnchor* effect, corvane::Object* payloadObject,
                      KestrumEngine::Transform* targetTransform, KestrumEngine::Camera* camera,
                      LootDropTappedAt* tapped, System::Action* done, Vector3 from, Vector3 to, float flightSeconds,
                      float arc, float autoCollectSeconds)
{
    // A pooled drop may still be on its way to an earlier target.
    MoveTween::Stop(get_gameObject());
    KestrumEngine::Vector2 spriteSize{0.0f, 0.0f};
    auto* look = GetComponent<KestrumEngine::SpriteRenderer>();
    if (Object::op_Implicit(look))
    {
        look->set_sprite(sprite);
        look->set_enabled(true);
    }
    if (Object::op_Implicit(sprite) && sprite->get_pixelsPerUnit() > 0.0f)
    {
        const KestrumEngine::Rect rect = sprite->get_rect();
        // Converts pixels to world units: 64 by 32 pixels at 100 per unit give 0.64 by 0.32. With
        // a size of 1 the scale below becomes 1 / 0.64 = 1.5625, which makes the longer side
        // exactly 1. Without a usable sprite the scale and the collider stay as they were.
        spriteSize = {rect.width / sprite->get_pixelsPerUnit(), rect.height / sprite->get_pixelsPerUnit()};
    }
    const float larger = std::max(spriteSize.x, spriteSize.y);
    if (larger > 0.0f)
        get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f} * (size / larger));
    get_transform()->set_position(from);
    auto* box = GetComponent<KestrumEngine::BoxCollider2D>();
    // The collider takes the unscaled sprite size because the scale of the transform applies to it
    // as well.
    if (Object::op_Implicit(box) && larger > 0.0f)
        box->set_size(spriteSize * colliderScale);

    effectPrefab = effect;
    payload = payloadObject;
    target = targetTransform;
    targetCamera = camera;
    onCollected = tapped;
    onDone = done;
    // Cleared so that a callback from an earlier run cannot fire for this one.
    collectedCallback = nullptr;
    start = from;
    end = to;
    duration = flightSeconds;
    arcHeight = arc;
    autoCollectDelay = autoCollectSeconds;
    elapsed = 0.0f;
    flying = true;
    collected = false;
    idleTime = 0.0f;
    // Raised last, so a listener finds the drop fully set up.
    if (payload != nullptr && Spawned != nullptr)
        Spawned->Invoke(payload);
}

void LootDrop::Update()
{
    const float delta = KestrumEngine::Time::get_deltaTime();
    if (flying)
    {
        elapsed += delta;
        if (elapsed >= duration)
        {
            // Held at the duration so that the last step puts the drop exactly on its end point.
            // Listeners of Landed are called before that last position is set.
            elapsed = duration;
            flying = false;
            if (payload != nullptr && Landed != nullptr)
                Landed->Invoke(payload);
        }
        // A flight of no duration goes straight to its end instead of dividing by zero.
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        // The factor 4t(1 - t) is 0 at both ends and 1 halfway. An arc height of 2 lifts the drop
        // by 2 * 4 * 0.25 * 0.75 = 1.5 at a quarter of the way.
        get_transform()->set_position(Vector3::Lerp(start, end, t) +
                                      Vector3{0.0f, arcHeight * 4.0f * t * (1.0f - t), 0.0f});
        return;
    }
    // A negative delay turns automatic collection off, so the drop waits for a tap. The idle time
    // starts in the frame after landing, since the flight branch returns.
    if (collected || autoCollectDelay < 0.0f)
        return;
    idleTime += delta;
    if (idleTime > autoCollectDelay)
        Collect(false);
}

void LootDrop::Collect(bool tapped)
{
    // A tap during the flight has no effect, and a drop is collected only once per launch.
    if (flying || collected)
        return;
    if (Object::op_Implicit(effectPrefab))
    {
        const Vector3 here = get_transform()->get_position();
        auto* effect = static_cast<AttachToAnchor*>(
            Object::Instantiate(effectPrefab, here, KestrumEngine::Quaternion::get_identity()));
        effect->get_transform()->SetParent(get_transform(), true);
        effect->Refresh(OptionalInt{0, false});
        // Only the sprite is hidden. The object has to stay active, as it carries the effect and
        // runs the coroutine that finishes the drop.
        auto* look = GetComponent<KestrumEngine::SpriteRenderer>();
        if (Object::op_Implicit(look))
            look->set_enabled(false);
        StartCoroutine(FinishAfter(effect->delay));
    }
    else if (!Object::op_Implicit(target))
    {
        // Nowhere to go: finished where it lies, once its collection is announced.
        MarkCollected(tapped);
        Finish();
        return;
    }
    else
    {
        FlyToTarget();
    }
    MarkCollected(tapped);
}

void LootDrop::FlyToTarget()
{
    // Finish is looked up by name and the result is used unchecked, so the method must stay
    // registered in the class definition under this name.
    auto* finish = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<LootDrop>().FindMethod("Finish", 0)));
    if (!Object::op_Implicit(targetCamera))
    {
        MoveTween::To(get_gameObject(), target, finish);
        return;
    }
    // The target may be seen by another camera than the drop. Its place on that camera's view is
    // carried over to the main camera's, so the drop flies to the same spot on the screen. This
    // point is fixed at the moment of collection, whereas the branch above hands over the target
    // itself.
    const Vector3 viewport = targetCamera->WorldToViewportPoint(target->get_position());
    KestrumEngine::Camera* main = KestrumEngine::Camera::get_main();
    const Vector3 point = Object::op_Implicit(main) ? main->ViewportToWorldPoint(viewport) : target->get_position();
    MoveTween::To(get_gameObject(), point, finish);
}

void LootDrop::MarkCollected(bool tapped)
{
    // Set before the callbacks, so a listener that calls Collect or Settle in turn gets nothing
    // done twice.
    collected = true;
    if (tapped && onCollected != nullptr)
        onCollected->Invoke(get_transform()->get_position());
    if (collectedCallback != nullptr)
        collectedCallback->Invoke();
    // Raised even when the payload is null, unlike Spawned and Landed.
    if (Collected != nullptr)
        Collected->Invoke(payload, tapped);
}

void LootDrop::Finish()
{
    // Taken out and cleared before the call. A second Finish then does nothing, and an action that
    // launches this drop again does not lose its new onDone.
    System::Action* done = onDone;
    onDone = nullptr;
    if (done != nullptr)
        done->Invoke();
}

void LootDrop::Reset()
{
    // Ends the run silently: the pending action is dropped, and the collected mark makes later
    // calls of Collect and Settle return at once.
    onDone = nullptr;
    collected = true;
}

void LootDrop::Settle()
{
    if (collected)
        return;
    // Cuts the flight short and announces the collection as not tapped. No effect is made, and
    // onDone is not called from here.
    flying = false;
    MarkCollected(false);
}

corvane::Enumerator LootDrop::FinishAfter(float seconds)
{
    // The wait lasts as long as the effect's own delay, so onDone comes after the effect has had
    // its time.
    co_yield KestrumEngine::WaitForSeconds::New(seconds);
    Finish();
}

CORVANE_DEFINE_CLASS(LootDropTappedAt, GameAssembly, "", "LootDropTappedAt",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(Vector3)>("Invoke"))
CORVANE_DEFINE_CLASS(LootDropCollectedCallback, GameAssembly, "", "LootDropCollectedCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(LootDropEvent, GameAssembly, "", "LootDropEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Object*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    LootDrop, GameAssembly, "", "LootDrop", corvane::kClassPublic, CORVANE_FIELD(size, corvane::kFieldPublic),
    CORVANE_FIELD(colliderScale, corvane::kFieldPublic), CORVANE_FIELD(effectPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(start, corvane::kFieldPrivate), CORVANE_FIELD(end, corvane::kFieldPrivate),
    CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_FIELD(flying, corvane::kFieldPrivate),
    CORVANE_FIELD(collected, corvane::kFieldPrivate), CORVANE_FIELD(duration, corvane::kFieldPrivate),
    CORVANE_FIELD(arcHeight, corvane::kFieldPrivate), CORVANE_FIELD(payload, corvane::kFieldPrivate),
    CORVANE_FIELD(target, corvane::kFieldPrivate), CORVANE_FIELD(targetCamera, corvane::kFieldPrivate),
    CORVANE_FIELD(onDone, corvane::kFieldPrivate), CORVANE_FIELD(onCollected, corvane::kFieldPrivate),
    CORVANE_FIELD(idleTime, corvane::kFieldPrivate), CORVANE_FIELD(autoCollectDelay, corvane::kFieldPrivate),
    CORVANE_FIELD(collectedCallback, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Collected, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Spawned, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Landed, corvane::kFieldPublic),
    CORVANE_METHOD(Launch), CORVANE_METHOD(Update), CORVANE_METHOD(OnTapped), CORVANE_METHOD(Collect),
    CORVANE_METHOD(Finish), CORVANE_METHOD(Reset), CORVANE_METHOD(Settle))
