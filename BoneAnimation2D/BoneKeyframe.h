#pragma once

#include "BoneAnimation2D/KeyedValues.h"
#include "ScriptAPI/Math/Vector2.h"

class BoneColliderShape;
class TextureAtlas;

// One keyframe of a bone's track. Every property has a keyed flag (vectors one per channel): the
// value in effect at a frame is the one of the last keyframe at or before it that keys the
// property. A keyframe at frame 0 counts as keying everything, so a copy of it keys everything.
class BoneKeyframe : public corvane::Object
{
    CORVANE_CLASS(BoneKeyframe, corvane::Object)

public:
    // Which keyed flags a new keyframe starts with.
    static constexpr int32_t kKeyNothing = 0;
    static constexpr int32_t kKeyEverything = 1;
    static constexpr int32_t kKeyPositionAndRotation = 2;
    static constexpr int32_t kKeyTexture = 3;
    static constexpr int32_t kMinDepth = 0;
    static constexpr int32_t kMaxDepth = 128;

    // At frame 0, without a trigger, keyType 0, with the kind's keyed flags.
    static BoneKeyframe* New(int32_t boneIndex, int32_t kind);
    // Fresh key records with their defaults, the kind's keyed flags, no atlas, texture, pivot
    // or depth, a default collider and no resolved texture.
    void Init(int32_t kind);
    // Everything but the legacy position; the keyed flags follow the frame-0 rule of the
    // source's frame; the trigger flag is copied as it is.
    void CopyFrom(BoneKeyframe* source);
    bool HasAnyKey();

    int32_t get_depth() { return depth; }
    // Held in 0..128.
    void set_depth(int32_t value);

    int32_t boneIndex = -1;
    int32_t frame = 0;
    bool userTriggerKeyed = false;
    corvane::String* userTriggerTag = nullptr;
    bool keyTypeKeyed = false;
    int32_t keyType = 0;
    // Stored by old data only; read by the upgrade.
    Vector2Key* legacyPosition = nullptr;
    Vector3Key* position = nullptr;
    FloatKey* rotation = nullptr;
    Vector3Key* scale = nullptr;
    Vector2Key* scale2D = nullptr;
    ColorKey* color = nullptr;
    bool atlasKeyed = false;
    TextureAtlas* atlas = nullptr;
    bool textureKeyed = false;
    corvane::String* textureGuid = nullptr;
    // Also the flag of useDefaultPivot.
    bool pivotKeyed = false;
    KestrumEngine::Vector2 pivotOffset{0.0f, 0.0f};
    bool useDefaultPivot = true;
    bool depthKeyed = false;
    // Written through set_depth.
    int32_t depth = 0;
    bool colliderKeyed = false;
    BoneColliderShape* collider = nullptr;
    // The GUID's position in the atlas once resolved, -1 before.
    int32_t textureIndex = -1;
};
