/*
 * Creates and copies the record handed to listeners of a user trigger, and calls those listeners.
 * The copying New gives a listener a record of its own to keep, since the one it receives is
 * reused. Invoke passes the record on to the base delegate as an array of untyped arguments.
 */
#include "BoneAnimation2D/UserTriggerEvent.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Transform.h"

UserTriggerEvent* UserTriggerEvent::New()
{
    auto* made = static_cast<UserTriggerEvent*>(corvane::NewObject(corvane::ClassOf<UserTriggerEvent>()));
    // The clip and bone names start as string objects, not null; the tag stays null until it is
    // set.
    made->clipName = corvane::String::New("");
    made->boneName = corvane::String::New("");
    return made;
}

UserTriggerEvent* UserTriggerEvent::New(UserTriggerEvent* other)
{
    // Copies field by field, so a field added to the class must be added here too, or the copy
    // keeps its default. The player, strings and transforms are copied as pointers and shared with
    // the source.
    auto* made = static_cast<UserTriggerEvent*>(corvane::NewObject(corvane::ClassOf<UserTriggerEvent>()));
    made->player = other->player;
    made->clipName = other->clipName;
    made->clipIndex = other->clipIndex;
    made->tag = other->tag;
    made->boneName = other->boneName;
    made->frame = other->frame;
    made->time = other->time;
    made->normalizedTime = other->normalizedTime;
    made->boneIndex = other->boneIndex;
    made->boneTransform = other->boneTransform;
    made->spriteTransform = other->spriteTransform;
    return made;
}

void UserTriggerHandler::Invoke(UserTriggerEvent* trigger)
{
    // The element is the record's pointer itself, not its address. The array lives on the stack
    // and is valid only during the call.
    void* arguments[] = {trigger};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(UserTriggerEvent, BoneAnimation2DAssembly, "", "UserTriggerEvent", corvane::kClassPublic,
                     CORVANE_FIELD(player, corvane::kFieldPublic), CORVANE_FIELD(clipName, corvane::kFieldPublic),
                     CORVANE_FIELD(clipIndex, corvane::kFieldPublic), CORVANE_FIELD(tag, corvane::kFieldPublic),
                     CORVANE_FIELD(boneName, corvane::kFieldPublic), CORVANE_FIELD(frame, corvane::kFieldPublic),
                     CORVANE_FIELD(time, corvane::kFieldPublic), CORVANE_FIELD(normalizedTime, corvane::kFieldPublic),
                     CORVANE_FIELD(boneIndex, corvane::kFieldPublic),
                     CORVANE_FIELD(boneTransform, corvane::kFieldPublic),
                     CORVANE_FIELD(spriteTransform, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(UserTriggerHandler, BoneAnimation2DAssembly, "", "UserTriggerHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(UserTriggerEvent*)>("Invoke"))
