#pragma once

#include "ScriptAPI/Math/Vector3.h"

// The collider a bone carries at a keyframe: none, a sphere or a box, on the player's layer or a
// layer of its own, with a tag handed to trigger and collision listeners.
class BoneColliderShape : public corvane::Object
{
    CORVANE_CLASS(BoneColliderShape, corvane::Object)

public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kSphere = 1;
    static constexpr int32_t kBox = 2;

    static BoneColliderShape* New();
    // A new shape with every field of the other.
    static BoneColliderShape* New(BoneColliderShape* other);
    void CopyFrom(BoneColliderShape* other);
    // Back to the defaults of a new shape.
    void Reset();

    // Other values than the three kinds are ignored by the player.
    int32_t shape = kNone;
    KestrumEngine::Vector3 center{0.0f, 0.0f, 0.0f};
    // Box edge lengths.
    KestrumEngine::Vector3 size{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    bool usePlayerLayer = true;
    int32_t layer = 0;
    bool isTrigger = true;
    corvane::String* tag = nullptr;
};
