#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class GameObject;
class Transform;
}

class BoneAnimationPlayer;
class BoneColliderRelay;
class BoneColor;

// The six vertex indices of one bone's quad: two triangles over its corners 0 top-left,
// 1 bottom-left, 2 bottom-right and 3 top-right.
class BoneQuadTriangles : public corvane::Object
{
    CORVANE_CLASS(BoneQuadTriangles, corvane::Object)

public:
    static constexpr int32_t kIndexCount = 6;

    static BoneQuadTriangles* New(int32_t quadIndex);

    int32_t quadIndex = 0;
    corvane::Array<int32_t>* indices = nullptr;
};

// One bone of a built rig. Its index in the player's bone array is also its quad index; the quad
// follows the sprite transform, a child of the bone transform.
class BoneNode : public corvane::Object
{
    CORVANE_CLASS(BoneNode, corvane::Object)

public:
    // Shown, keyed hidden until a key shows it, no material, depth 0.
    static BoneNode* New(int32_t runtimeIndex, int32_t dataBoneIndex, corvane::String* name);

    // Drawn only when both the game and the keys show it.
    bool IsDrawn() const { return visible && keyVisible; }

    // Collider operations go to the relay; a bone without one ignores them.
    void EnsureColliderRelay();
    void AddBoxCollider();
    void AddSphereCollider();
    void BindColliderRelay(BoneAnimationPlayer* owner);
    void EnableBox(corvane::String* tag, KestrumEngine::Vector3 center, KestrumEngine::Vector3 size);
    void DisableBox();
    void EnableSphere(corvane::String* tag, KestrumEngine::Vector3 center, float radius);
    void DisableSphere();
    void SetTrigger(bool isTrigger);
    void SetLayer(int32_t layer);

    int32_t runtimeIndex = 0;
    int32_t dataBoneIndex = 0;
    corvane::String* name = nullptr;
    BoneQuadTriangles* triangles = nullptr;
    KestrumEngine::GameObject* boneObject = nullptr;
    KestrumEngine::Transform* boneTransform = nullptr;
    KestrumEngine::Transform* spriteTransform = nullptr;
    BoneAnimationPlayer* player = nullptr;
    BoneColliderRelay* colliderRelay = nullptr;
    BoneColor* defaultColor = nullptr;
    // Cleared by the game.
    bool visible = true;
    // Cleared and set by the clips' visibility keys.
    bool keyVisible = false;
    int32_t materialIndex = -1;
    int32_t depth = 0;
};

// The clip, and its layer, whose frame key last changed a bone: a lower layer's keys wait until
// that clip stops.
class BoneKeyOwner : public corvane::Object
{
    CORVANE_CLASS(BoneKeyOwner, corvane::Object)

public:
    static BoneKeyOwner* New(int32_t boneIndex);

    int32_t boneIndex = 0;
    corvane::String* clipName = nullptr;
    int32_t layer = -1;
};
