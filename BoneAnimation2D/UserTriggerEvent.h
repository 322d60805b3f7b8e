#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

namespace KestrumEngine
{
class Transform;
}

class BoneAnimationPlayer;
class UserTriggerEvent;

// What a keyed user trigger of a clip reports: the player, the bone, the clip, the frame and the
// trigger's tag. One record per player is reused, so listeners copy what they keep.
class UserTriggerEvent : public corvane::Object
{
    CORVANE_CLASS(UserTriggerEvent, corvane::Object)

public:
    static UserTriggerEvent* New();
    static UserTriggerEvent* New(UserTriggerEvent* other);

    BoneAnimationPlayer* player = nullptr;
    corvane::String* clipName = nullptr;
    int32_t clipIndex = -1;
    // Null for a trigger without a tag.
    corvane::String* tag = nullptr;
    corvane::String* boneName = nullptr;
    int32_t frame = -1;
    // Seconds at the clip's current speed, and the frame over the clip's length.
    float time = -1.0f;
    float normalizedTime = -1.0f;
    int32_t boneIndex = -1;
    KestrumEngine::Transform* boneTransform = nullptr;
    KestrumEngine::Transform* spriteTransform = nullptr;
};

// Takes the trigger record.
class UserTriggerHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(UserTriggerHandler, System::MulticastDelegate)
    void Invoke(UserTriggerEvent* trigger);
};
