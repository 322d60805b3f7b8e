#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class BoneAnimationPlayer;
class UserTriggerEvent;

// What a keyed user trigger of a clip reports: the player, the clip and the trigger's tag. One
// record per player is reused, so listeners copy what they keep.
class UserTriggerEvent : public corvane::Object
{
    CORVANE_CLASS(UserTriggerEvent, corvane::Object)

public:
    static UserTriggerEvent* New();

    BoneAnimationPlayer* player = nullptr;
    corvane::String* clipName = nullptr;
    int32_t clipIndex = -1;
    // Null for a trigger without a tag.
    corvane::String* tag = nullptr;
};

// Takes the trigger record.
class UserTriggerHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(UserTriggerHandler, System::MulticastDelegate)
    void Invoke(UserTriggerEvent* trigger);
};
