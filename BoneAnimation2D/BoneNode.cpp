/*
 * Sets up the run-time side of a bone: its quad's triangle indices, its node and its link to a
 * collider relay. The relay is a component on the bone's object, added the first time a box or
 * sphere collider is asked for, and later collider calls are passed on to it. New leaves
 * boneObject and player unset, so boneObject has to be assigned before a collider is added or a
 * layer set.
 */
#include "BoneAnimation2D/BoneNode.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneColliderRelay.h"
#include "BoneAnimation2D/BoneData.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

BoneQuadTriangles* BoneQuadTriangles::New(int32_t quadIndex)
{
    auto* made = static_cast<BoneQuadTriangles*>(corvane::NewObject(corvane::ClassOf<BoneQuadTriangles>()));
    made->quadIndex = quadIndex;
    made->indices = corvane::Array<int32_t>::New(kIndexCount);
    // Each quad owns four consecutive vertices, so quad 2 starts at 8 and gets the indices 8, 11,
    // 9 and 11, 10, 9. With vertices in the corner order of BoneFrameKey, these are top left, top
    // right, bottom left and top right, bottom right, bottom left: both triangles wind the same
    // way and share a diagonal.
    const int32_t first = 4 * quadIndex;
    const int32_t order[kIndexCount] = {0, 3, 1, 3, 2, 1};
    for (int32_t i = 0; i < kIndexCount; ++i)
        (*made->indices)[i] = first + order[i];
    return made;
}

BoneNode* BoneNode::New(int32_t runtimeIndex, int32_t dataBoneIndex, corvane::String* name)
{
    auto* made = static_cast<BoneNode*>(corvane::NewObject(corvane::ClassOf<BoneNode>()));
    made->runtimeIndex = runtimeIndex;
    made->dataBoneIndex = dataBoneIndex;
    made->name = name;
    // The run-time index is also the quad index, so a bone's vertices must sit at four times
    // runtimeIndex in the mesh.
    made->triangles = BoneQuadTriangles::New(runtimeIndex);
    return made;
}

void BoneNode::EnsureColliderRelay()
{
    // One relay serves both shapes, so adding a box and then a sphere leaves a single component on
    // the bone's object.
    if (colliderRelay != nullptr)
        return;
    colliderRelay = boneObject->AddComponent<BoneColliderRelay>();
    // Binds whatever player the node has now; BindColliderRelay changes it afterwards.
    colliderRelay->Bind(player, this);
}

void BoneNode::AddBoxCollider()
{
    EnsureColliderRelay();
    colliderRelay->EnsureBox();
}

void BoneNode::AddSphereCollider()
{
    EnsureColliderRelay();
    colliderRelay->EnsureSphere();
}

void BoneNode::BindColliderRelay(BoneAnimationPlayer* owner)
{
    // Stored even when there is no relay yet, so that one added later is bound to this player.
    player = owner;
    if (colliderRelay != nullptr)
        colliderRelay->Bind(owner, this);
}

// Enabling does not create a relay: until AddBoxCollider or AddSphereCollider has run, this and
// the other forwarding calls below do nothing.
void BoneNode::EnableBox(corvane::String* tag, KestrumEngine::Vector3 center, KestrumEngine::Vector3 size)
{
    if (colliderRelay != nullptr)
        colliderRelay->EnableBox(tag, center, size);
}

void BoneNode::DisableBox()
{
    if (colliderRelay != nullptr)
        colliderRelay->DisableBox();
}

void BoneNode::EnableSphere(corvane::String* tag, KestrumEngine::Vector3 center, float radius)
{
    if (colliderRelay != nullptr)
        colliderRelay->EnableSphere(tag, center, radius);
}

void BoneNode::DisableSphere()
{
    if (colliderRelay != nullptr)
        colliderRelay->DisableSphere();
}

void BoneNode::SetTrigger(bool isTrigger)
{
    if (colliderRelay != nullptr)
        colliderRelay->SetTrigger(isTrigger);
}

// Acts on the bone's object and not through the relay, so it also works for a bone without
// colliders.
void BoneNode::SetLayer(int32_t layer)
{
    boneObject->set_layer(layer);
}

BoneKeyOwner* BoneKeyOwner::New(int32_t boneIndex)
{
    auto* made = static_cast<BoneKeyOwner*>(corvane::NewObject(corvane::ClassOf<BoneKeyOwner>()));
    made->boneIndex = boneIndex;
    // Gives the name a string object from the start, so readers do not meet null before a clip is
    // recorded.
    made->clipName = corvane::String::New("");
    return made;
}

// BoneKeyOwner, the last of the three, is registered without the serializable flag that the other
// two carry.
CORVANE_DEFINE_CLASS(BoneQuadTriangles, BoneAnimation2DAssembly, "", "BoneQuadTriangles",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(quadIndex, corvane::kFieldPublic), CORVANE_FIELD(indices, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    BoneNode, BoneAnimation2DAssembly, "", "BoneNode", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(runtimeIndex, corvane::kFieldPublic), CORVANE_FIELD(dataBoneIndex, corvane::kFieldPublic),
    CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(triangles, corvane::kFieldPublic),
    CORVANE_FIELD(boneObject, corvane::kFieldPublic), CORVANE_FIELD(boneTransform, corvane::kFieldPublic),
    CORVANE_FIELD(spriteTransform, corvane::kFieldPublic), CORVANE_FIELD(player, corvane::kFieldPublic),
    CORVANE_FIELD(colliderRelay, corvane::kFieldPublic), CORVANE_FIELD(defaultColor, corvane::kFieldPublic),
    CORVANE_FIELD(visible, corvane::kFieldPublic), CORVANE_FIELD(keyVisible, corvane::kFieldPublic),
    CORVANE_FIELD(materialIndex, corvane::kFieldPublic), CORVANE_FIELD(depth, corvane::kFieldPublic),
    CORVANE_METHOD(EnsureColliderRelay), CORVANE_METHOD(AddBoxCollider), CORVANE_METHOD(AddSphereCollider),
    CORVANE_METHOD(BindColliderRelay), CORVANE_METHOD(EnableBox), CORVANE_METHOD(DisableBox),
    CORVANE_METHOD(EnableSphere), CORVANE_METHOD(DisableSphere), CORVANE_METHOD(SetTrigger), CORVANE_METHOD(SetLayer))
CORVANE_DEFINE_CLASS(BoneKeyOwner, BoneAnimation2DAssembly, "", "BoneKeyOwner", corvane::kClassPublic,
                     CORVANE_FIELD(boneIndex, corvane::kFieldPublic), CORVANE_FIELD(clipName, corvane::kFieldPublic),
                     CORVANE_FIELD(layer, corvane::kFieldPublic))
