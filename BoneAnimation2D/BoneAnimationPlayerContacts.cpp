/*
 * Passes trigger and collision contacts of single bones on to registered listeners, and sets a
 * bone's collider from animation keys. Each kind of contact has its own listener list, made on
 * first use, and one event object that is refilled for every contact. ApplyColliderKey gives a
 * bone a box, a sphere or neither, then its layer.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneContactEvents.h"
#include "BoneAnimation2D/BoneListenerDispatch.h"
#include "BoneAnimation2D/BoneNode.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"

#include <string>

namespace
{
// Takes the pointer by reference, so a list made here is stored in the caller's own member.
template<class Handler>
System::Collections::Generic::List<Handler*>* ListenersOf(System::Collections::Generic::List<Handler*>*& list)
{
    if (list == nullptr)
        list = System::Collections::Generic::List<Handler*>::New();
    return list;
}

template<class Handler>
void AddOnce(System::Collections::Generic::List<Handler*>*& list, Handler* handler)
{
    // The ListenersOf call must come first: it guarantees that list is not null when Add runs. A
    // handler added twice is still held, and called, once.
    if (!ListenersOf(list)->Contains(handler))
        list->Add(handler);
}
}

void BoneAnimationPlayer::AddBoneTriggerListener(BoneTriggerHandler* handler)
{
    AddOnce(boneTriggerListeners, handler);
}

void BoneAnimationPlayer::RemoveBoneTriggerListener(BoneTriggerHandler* handler)
{
    ListenersOf(boneTriggerListeners)->Remove(handler);
}

void BoneAnimationPlayer::AddBoneCollisionListener(BoneCollisionHandler* handler)
{
    AddOnce(boneCollisionListeners, handler);
}

void BoneAnimationPlayer::RemoveBoneCollisionListener(BoneCollisionHandler* handler)
{
    ListenersOf(boneCollisionListeners)->Remove(handler);
}

// Listeners receive the same object each time; one that keeps the pointer will see the values of
// the next contact, so it must copy what it needs later.
void BoneAnimationPlayer::OnBoneTrigger(int32_t type, BoneNode* bone, KestrumEngine::Collider* other,
                                        corvane::String* tag)
{
    if (boneTriggerEvent == nullptr)
        boneTriggerEvent = BoneTriggerEvent::New();
    BoneTriggerEvent* contact = boneTriggerEvent;
    contact->eventType = type;
    contact->player = this;
    contact->boneIndex = bone->runtimeIndex;
    contact->boneName = bone->name;
    contact->otherCollider = other;
    const KestrumEngine::Vector3 bonePosition = bone->boneTransform->get_position();
    // The point on the other collider's bounds nearest to the bone; without a collider, the bone's
    // own position stands in.
    contact->contactPoint = other != nullptr ? other->ClosestPointOnBounds(bonePosition) : bonePosition;
    // Listeners can compare the tag without a null check, as a missing one arrives as an empty
    // string.
    contact->tag = tag != nullptr ? tag : corvane::String::New("");
    DispatchToListeners(boneTriggerListeners, contact);
}

// Refilled like the trigger event, but it hands over the engine's collision object instead of
// working out a contact point.
void BoneAnimationPlayer::OnBoneCollision(int32_t type, BoneNode* bone, KestrumEngine::Collision* collision,
                                          corvane::String* tag)
{
    if (boneCollisionEvent == nullptr)
        boneCollisionEvent = BoneCollisionEvent::New();
    BoneCollisionEvent* contact = boneCollisionEvent;
    contact->eventType = type;
    contact->player = this;
    contact->boneIndex = bone->runtimeIndex;
    contact->boneName = bone->name;
    contact->collision = collision;
    contact->tag = tag != nullptr ? tag : corvane::String::New("");
    DispatchToListeners(boneCollisionListeners, contact);
}

void BoneAnimationPlayer::ApplyColliderKey(int32_t boneIndex, BoneColliderShape* shape)
{
    if (!rigReady || boneIndex < 0 || boneIndex >= bones->get_Length())
    {
        KestrumEngine::Debug::LogError(corvane::String::New(
            ("Bone animation player: a collider key names bone " + std::to_string(boneIndex) + "; not applied")
                .c_str()));
        return;
    }
    BoneNode* bone = (*bones)[boneIndex];
    const int32_t playerLayer = get_gameObject()->get_layer();
    // No shape means no collider: both kinds are switched off and the bone returns to the player's
    // layer, undoing a layer set by an earlier key.
    if (shape == nullptr || shape->shape == BoneColliderShape::kNone)
    {
        bone->DisableBox();
        bone->DisableSphere();
        bone->SetLayer(playerLayer);
        return;
    }
    // Enabling one kind goes with disabling the other, so a bone that changes from box to sphere
    // does not keep both. Sizes and centres are scaled: a radius of 20 with a colliderScale of
    // 0.01 becomes 0.2. An unknown shape value leaves the bone as it is.
    if (shape->shape == BoneColliderShape::kSphere)
    {
        bone->DisableBox();
        bone->EnableSphere(shape->tag, shape->center * colliderScale, shape->radius * colliderScale);
    }
    else if (shape->shape == BoneColliderShape::kBox)
    {
        bone->EnableBox(shape->tag, shape->center * colliderScale, shape->size * colliderScale);
        bone->DisableSphere();
    }
    else
        return;
    bone->SetTrigger(shape->isTrigger);
    // The player's layer is read when the key is applied, so a later change of it reaches the bone
    // only with another collider key.
    bone->SetLayer(shape->usePlayerLayer ? playerLayer : shape->layer);
}
