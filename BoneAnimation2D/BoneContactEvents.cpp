/*
 * Carries bone contacts to listeners, with one event class and one delegate class each for
 * triggers and for collisions. An event is built with New and its fields are filled in, then a
 * handler's Invoke passes it to the subscribers. The copying overloads give a listener an event
 * object of its own, separate from the one it was handed.
 */
#include "BoneAnimation2D/BoneContactEvents.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collision.h"

// The name and tag get string objects here, so a listener reading an event that was not fully
// filled in does not meet a null string.
BoneTriggerEvent* BoneTriggerEvent::New()
{
    auto* made = static_cast<BoneTriggerEvent*>(corvane::NewObject(corvane::ClassOf<BoneTriggerEvent>()));
    made->boneName = corvane::String::New("");
    made->tag = corvane::String::New("");
    return made;
}

// The copy is shallow: the player, the collider and both strings are the same objects as in the
// source, which must not be null. Later changes to the source's fields do not reach the copy. A
// field added to the class needs a line here.
BoneTriggerEvent* BoneTriggerEvent::New(BoneTriggerEvent* other)
{
    auto* made = New();
    made->eventType = other->eventType;
    made->player = other->player;
    made->boneIndex = other->boneIndex;
    made->boneName = other->boneName;
    made->otherCollider = other->otherCollider;
    made->contactPoint = other->contactPoint;
    made->tag = other->tag;
    return made;
}

BoneCollisionEvent* BoneCollisionEvent::New()
{
    auto* made = static_cast<BoneCollisionEvent*>(corvane::NewObject(corvane::ClassOf<BoneCollisionEvent>()));
    made->boneName = corvane::String::New("");
    made->tag = corvane::String::New("");
    return made;
}

// Shares the collision object with the source, so the copy is only as independent as that object.
// There is no separate contact point to copy, unlike in the trigger event.
BoneCollisionEvent* BoneCollisionEvent::New(BoneCollisionEvent* other)
{
    auto* made = New();
    made->eventType = other->eventType;
    made->player = other->player;
    made->boneIndex = other->boneIndex;
    made->boneName = other->boneName;
    made->collision = other->collision;
    made->tag = other->tag;
    return made;
}

// The base call takes an array of untyped arguments, and the event pointer itself is the single
// element. The base name has to be spelled out because this Invoke hides it, so a plain call would
// look for an overload taking an event.
void BoneTriggerHandler::Invoke(BoneTriggerEvent* contact)
{
    void* arguments[] = {contact};
    MulticastDelegate::Invoke(arguments);
}

// Packs its argument as the trigger handler does. The array lives on the stack and lasts only for
// this call.
void BoneCollisionHandler::Invoke(BoneCollisionEvent* contact)
{
    void* arguments[] = {contact};
    MulticastDelegate::Invoke(arguments);
}

// The two handler classes register Invoke by its signature alone, without a method pointer, so
// those signatures have to be kept in step with the typed Invoke methods by hand.
CORVANE_DEFINE_CLASS(BoneTriggerEvent, BoneAnimation2DAssembly, "", "BoneTriggerEvent", corvane::kClassPublic,
                     CORVANE_FIELD(eventType, corvane::kFieldPublic), CORVANE_FIELD(player, corvane::kFieldPublic),
                     CORVANE_FIELD(boneIndex, corvane::kFieldPublic), CORVANE_FIELD(boneName, corvane::kFieldPublic),
                     CORVANE_FIELD(otherCollider, corvane::kFieldPublic),
                     CORVANE_FIELD(contactPoint, corvane::kFieldPublic), CORVANE_FIELD(tag, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BoneCollisionEvent, BoneAnimation2DAssembly, "", "BoneCollisionEvent", corvane::kClassPublic,
                     CORVANE_FIELD(eventType, corvane::kFieldPublic), CORVANE_FIELD(player, corvane::kFieldPublic),
                     CORVANE_FIELD(boneIndex, corvane::kFieldPublic), CORVANE_FIELD(boneName, corvane::kFieldPublic),
                     CORVANE_FIELD(collision, corvane::kFieldPublic), CORVANE_FIELD(tag, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BoneTriggerHandler, BoneAnimation2DAssembly, "", "BoneTriggerHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(BoneTriggerEvent*)>("Invoke"))
CORVANE_DEFINE_CLASS(BoneCollisionHandler, BoneAnimation2DAssembly, "", "BoneCollisionHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(BoneCollisionEvent*)>("Invoke"))
