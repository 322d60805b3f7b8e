#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector2.h"

class BoneColliderShape;
class BoneFrameKey;
class TextureAtlas;

// The step changes of one clip at one frame: a key per bone that changes, sorted by bone.
class FrameKeyEvent : public corvane::Object
{
    CORVANE_CLASS(FrameKeyEvent, corvane::Object)

public:
    using KeyList = System::Collections::Generic::List<BoneFrameKey*>;

    static FrameKeyEvent* New(int32_t clipIndex, int32_t frame);
    // A copy with a copy of each key.
    static FrameKeyEvent* New(FrameKeyEvent* other);

    // The last key of the bone, or a new one put in bone order.
    BoneFrameKey* GetOrAddKey(int32_t boneIndex);
    void AddUserTrigger(int32_t boneIndex, corvane::String* tag);
    void AddHide(int32_t boneIndex);
    void AddMaterial(int32_t boneIndex, int32_t materialIndex);
    void AddDepth(int32_t boneIndex, int32_t depth);
    void AddTextureKey(int32_t boneIndex, TextureAtlas* atlas, corvane::String* guid, int32_t materialIndex,
                       float pivotX, float pivotY);
    void AddCornerKey(int32_t boneIndex, TextureAtlas* atlas, corvane::String* guid, float pivotX, float pivotY);
    void AddCollider(int32_t boneIndex, BoneColliderShape* collider);

    // Run-time rewrites for texture swaps: they leave each key's authored values alone.
    // The first key of the bone, null when none.
    BoneFrameKey* FindBoneKey(int32_t boneIndex);
    void SetKeyMaterial(int32_t boneIndex, int32_t materialIndex);
    void SetKeyTexture(int32_t boneIndex, TextureAtlas* atlas, corvane::String* guid, int32_t materialIndex,
                       KestrumEngine::Vector2 pivot);
    void SetKeyPivot(int32_t boneIndex, TextureAtlas* atlas, corvane::String* guid, KestrumEngine::Vector2 pivot);
    // Back to the authored texture of the bone's key, when it has one.
    void RestoreKeyTexture(int32_t boneIndex);

    int32_t clipIndex = 0;
    int32_t frame = 0;
    KeyList* keys = nullptr;
};

// Orders keys by ascending bone index.
class BoneFrameKeyComparer : public corvane::Object
{
    CORVANE_CLASS(BoneFrameKeyComparer, corvane::Object)

public:
    static int32_t Compare(BoneFrameKey* first, BoneFrameKey* second);
};

// Orders events by ascending frame.
class FrameKeyEventComparer : public corvane::Object
{
    CORVANE_CLASS(FrameKeyEventComparer, corvane::Object)

public:
    static int32_t Compare(FrameKeyEvent* first, FrameKeyEvent* second);
};
