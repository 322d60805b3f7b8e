#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class Collider;
class Collision;
}

class BoneAnimationPlayer;

// What a bone collider's contact reports. One record of each kind per player is reused, so
// listeners copy what they keep. Types: 1 enter, 2 stay, 3 exit.
class BoneTriggerEvent : public corvane::Object
{
    CORVANE_CLASS(BoneTriggerEvent, corvane::Object)

public:
    static constexpr int32_t kEnter = 1;
    static constexpr int32_t kStay = 2;
    static constexpr int32_t kExit = 3;

    static BoneTriggerEvent* New();
    static BoneTriggerEvent* New(BoneTriggerEvent* other);

    int32_t eventType = 0;
    BoneAnimationPlayer* player = nullptr;
    int32_t boneIndex = -1;
    corvane::String* boneName = nullptr;
    KestrumEngine::Collider* otherCollider = nullptr;
    // The point of the other collider's bounds closest to the bone.
    KestrumEngine::Vector3 contactPoint{0.0f, 0.0f, 0.0f};
    corvane::String* tag = nullptr;
};

class BoneCollisionEvent : public corvane::Object
{
    CORVANE_CLASS(BoneCollisionEvent, corvane::Object)

public:
    static BoneCollisionEvent* New();
    static BoneCollisionEvent* New(BoneCollisionEvent* other);

    int32_t eventType = 0;
    BoneAnimationPlayer* player = nullptr;
    int32_t boneIndex = -1;
    corvane::String* boneName = nullptr;
    KestrumEngine::Collision* collision = nullptr;
    corvane::String* tag = nullptr;
};

class BoneTriggerHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(BoneTriggerHandler, System::MulticastDelegate)
    void Invoke(BoneTriggerEvent* contact);
};

class BoneCollisionHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(BoneCollisionHandler, System::MulticastDelegate)
    void Invoke(BoneCollisionEvent* contact);
};
