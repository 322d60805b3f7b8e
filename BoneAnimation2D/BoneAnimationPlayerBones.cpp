/*
 * Checks a character's rig, builds the per-bone tables the player works with, then serves name
 * lookups, attachments, hiding and frame keys. SetUp must succeed first: rigReady is set only once
 * the tables exist, and ApplyBoneKey refuses keys until then. Two numberings are in play: the
 * runtime index is a bone's place in bones and in the four-entry vertex blocks, and the data index
 * leads back to it through runtimeIndexOfDataBone. Frame keys write to the shared vertex arrays
 * and the bone nodes, and their result tells the caller whether the submeshes need rebuilding.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneColorUpdater.h"
#include "BoneAnimation2D/BoneContactEvents.h"
#include "BoneAnimation2D/BoneDataErrors.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/PlayerClip.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/SkinnedMeshRenderer.h"

#include <string>
#include <vector>

namespace
{
// Bone i owns entries 4 * i to 4 * i + 3, so three bones need exactly 12 entries; a null array
// fails like one of the wrong length.
template<class T>
bool HoldsFourPerBone(corvane::Array<T>* values, int32_t boneCount)
{
    return values != nullptr && values->get_Length() == 4 * boneCount;
}
}

// The data is the authoring tool's; every index the steps follow later is checked here once.
bool BoneAnimationPlayer::IsRigConsistent()
{
    if (bones == nullptr || materials == nullptr || skinnedRenderer == nullptr)
    {
        LogBonePlayerError("the rig has no bones, materials or skinned renderer; the character is not drawn");
        return false;
    }
    const int32_t boneCount = bones->get_Length();
    if (!HoldsFourPerBone(vertices, boneCount) || !HoldsFourPerBone(uvs, boneCount) ||
        !HoldsFourPerBone(colors, boneCount))
    {
        LogBonePlayerError("the vertex, UV and colour arrays must hold four entries for each of the " +
                           std::to_string(boneCount) + " bones; the character is not drawn");
        return false;
    }
    // With as many bones as data indices, in-range and unrepeated indices must form a permutation.
    // That is why SetUp can fill the whole reverse table without leaving a gap.
    std::vector<bool> dataBoneTaken(static_cast<size_t>(boneCount), false);
    for (int32_t i = 0; i < boneCount; ++i)
    {
        BoneNode* bone = (*bones)[i];
        const bool complete = bone != nullptr && bone->boneObject != nullptr && bone->boneTransform != nullptr &&
                              bone->spriteTransform != nullptr;
        // A material index of -1 passes here, although a frame key may only name 0 or higher. The
        // range tests on dataBoneIndex must stay ahead of the dataBoneTaken lookup, which does no
        // bounds check of its own.
        if (!complete || bone->materialIndex < -1 || bone->materialIndex >= materials->get_Length() ||
            bone->dataBoneIndex < 0 || bone->dataBoneIndex >= boneCount || dataBoneTaken[bone->dataBoneIndex])
        {
            LogBonePlayerError("bone " + std::to_string(i) +
                               " is missing or incomplete, or names a material or data bone the rig does not have or "
                               "another bone has; the character is not drawn");
            return false;
        }
        dataBoneTaken[bone->dataBoneIndex] = true;
    }
    return true;
}

// An inconsistent rig ends this before any table is made and before rigReady is set, so the
// methods that test rigReady do nothing for such a player.
void BoneAnimationPlayer::SetUp()
{
    ownTransform = get_transform();
    if (!IsRigConsistent())
        return;
    const int32_t boneCount = bones->get_Length();
    // The loop below fills this as the inverse of dataBoneIndex: bones with data indices 2, 0, 1
    // give the table 1, 2, 0.
    runtimeIndexOfDataBone = corvane::Array<int32_t>::New(boneCount);
    appliedKeys = corvane::Array<BoneFrameKey*>::New(boneCount);
    boneChanged = corvane::Array<bool>::New(boneCount);
    keyOwners = corvane::Array<BoneKeyOwner*>::New(boneCount);
    for (int32_t i = 0; i < boneCount; ++i)
    {
        (*runtimeIndexOfDataBone)[(*bones)[i]->dataBoneIndex] = i;
        (*keyOwners)[i] = BoneKeyOwner::New(i);
        (*bones)[i]->BindColliderRelay(this);
    }
    // A separate array, so replacing an entry of materials later leaves the initial set as it was.
    initialMaterials = MaterialArray::New(materials->get_Length());
    for (int32_t i = 0; i < materials->get_Length(); ++i)
        (*initialMaterials)[i] = (*materials)[i];
    if (userTriggerEvent == nullptr)
        userTriggerEvent = UserTriggerEvent::New();
    boneTriggerEvent = BoneTriggerEvent::New();
    boneCollisionEvent = BoneCollisionEvent::New();
    SetUpClipStates();
    rigReady = true;
    // Reads runtimeIndexOfDataBone, so it has to follow the loop that fills that table.
    SetUpColors();
    EnsureDrawLists();
    BuildMesh();
    // OnEnable registers only when rigReady is set; a player that was enabled before this point
    // gets its registration here instead.
    if (get_isActiveAndEnabled())
        BoneColorUpdater::Register(this);
}

void BoneAnimationPlayer::LogBoneError(const char* action, corvane::String* name)
{
    LogBonePlayerError(std::string(action) + ": no bone is named \"" + (name != nullptr ? name->ToUtf8() : "") + "\"");
}

// A null action makes the lookup silent, which the plain getters use; otherwise a miss logs one
// line starting with that text. Callers must handle the null result in both cases.
BoneNode* BoneAnimationPlayer::FindBone(corvane::String* name, const char* action)
{
    const int32_t index = GetBoneIndex(name);
    if (index != -1)
        return (*bones)[index];
    if (action != nullptr)
        LogBoneError(action, name);
    return nullptr;
}

// Linear search in runtime order, so the first of several bones with the same name wins. Works
// without SetUp, as it needs only bones and skips null entries.
int32_t BoneAnimationPlayer::GetBoneIndex(corvane::String* name)
{
    if (bones == nullptr || name == nullptr)
        return -1;
    for (int32_t i = 0; i < bones->get_Length(); ++i)
        if ((*bones)[i] != nullptr && corvane::String::op_Equality((*bones)[i]->name, name))
            return i;
    return -1;
}

// The result is in data numbering, which suits the colour tables; bones, appliedKeys and the
// vertex arrays need the index from GetBoneIndex.
int32_t BoneAnimationPlayer::GetDataBoneIndex(corvane::String* name)
{
    BoneNode* bone = FindBone(name, nullptr);
    return bone != nullptr ? bone->dataBoneIndex : -1;
}

KestrumEngine::Transform* BoneAnimationPlayer::GetBoneTransform(corvane::String* name)
{
    BoneNode* bone = FindBone(name, nullptr);
    return bone != nullptr ? bone->boneTransform : nullptr;
}

KestrumEngine::Transform* BoneAnimationPlayer::GetSpriteTransform(corvane::String* name)
{
    BoneNode* bone = FindBone(name, nullptr);
    return bone != nullptr ? bone->spriteTransform : nullptr;
}

void BoneAnimationPlayer::AttachToBone(KestrumEngine::Transform* child, corvane::String* boneName,
                                       KestrumEngine::Vector3 localPosition, KestrumEngine::Quaternion localRotation,
                                       KestrumEngine::Vector3 localScale)
{
    if (child == nullptr)
    {
        LogBoneError("nothing to attach", boneName);
        return;
    }
    BoneNode* bone = FindBone(boneName, "cannot attach");
    if (bone == nullptr)
        return;
    // The parent comes first because the three local values below are meant relative to the bone.
    child->set_parent(bone->boneTransform);
    child->set_localPosition(localPosition);
    child->set_localRotation(localRotation);
    child->set_localScale(localScale);
}

void BoneAnimationPlayer::AttachToBone(KestrumEngine::Transform* child, corvane::String* boneName)
{
    AttachToBone(child, boneName, KestrumEngine::Vector3{0.0f, 0.0f, 0.0f}, KestrumEngine::Quaternion::get_identity(),
                 KestrumEngine::Vector3{1.0f, 1.0f, 1.0f});
}

void BoneAnimationPlayer::SetBoneHidden(corvane::String* boneName, bool hidden)
{
    BoneNode* bone = FindBone(boneName, "cannot hide");
    if (bone == nullptr)
        return;
    // Kept apart from keyVisible, which frame keys write, so a later key that shows the bone does
    // not undo a hide requested here.
    bone->visible = !hidden;
    RebuildSubmeshes();
}

// Reports only what SetBoneHidden set: a bone hidden by a frame key still gives false, and so does
// an unknown name, after an error line.
bool BoneAnimationPlayer::IsBoneHidden(corvane::String* boneName)
{
    BoneNode* bone = FindBone(boneName, "cannot tell whether hidden");
    return bone != nullptr && !bone->visible;
}

// The key's indices come from data: a bad bone, material or corner list applies nothing.
bool BoneAnimationPlayer::ApplyBoneKey(BoneFrameKey* key)
{
    if (key == nullptr || !rigReady)
        return false;
    if (key->boneIndex < 0 || key->boneIndex >= bones->get_Length())
    {
        LogBonePlayerError("a frame key names bone " + std::to_string(key->boneIndex) + " of " +
                           std::to_string(bones->get_Length()) + "; not applied");
        return false;
    }
    BoneNode* bone = (*bones)[key->boneIndex];
    // A hide key ends here, so material, texture or corner kinds in the same key are ignored. The
    // result is true only if the bone was shown until now, which spares a rebuild when hide keys
    // repeat.
    if (key->HasKind(BoneFrameKey::kHide))
    {
        const bool wasShown = bone->keyVisible;
        bone->keyVisible = false;
        return wasShown;
    }
    const bool setsMaterial = key->HasKind(BoneFrameKey::kMaterial);
    const bool setsTexture = key->HasKind(BoneFrameKey::kTexture);
    // A texture key also moves the corners, so it must bring a corner list even without the corner
    // kind.
    const bool setsCorners = setsTexture || key->HasKind(BoneFrameKey::kCorners);
    // Both checks run before the first write, so a refused key leaves the bone's visibility,
    // material and quad untouched.
    if (setsMaterial && (key->materialIndex < 0 || key->materialIndex >= materials->get_Length()))
    {
        LogBonePlayerError("a frame key of bone " + bone->name->ToUtf8() + " names material " +
                           std::to_string(key->materialIndex) + " of " + std::to_string(materials->get_Length()) +
                           "; not applied");
        return false;
    }
    if (setsCorners && (key->corners == nullptr || key->corners->get_Length() != BoneFrameKey::kCornerCount))
    {
        LogBonePlayerError("a frame key of bone " + bone->name->ToUtf8() + " has no four corners; not applied");
        return false;
    }
    bool changed = false;
    if (!bone->keyVisible)
    {
        bone->keyVisible = true;
        changed = true;
    }
    if (setsMaterial)
    {
        bone->materialIndex = key->materialIndex;
        changed = true;
    }
    if (setsCorners)
    {
        auto& corners = *key->corners;
        // Takes the bone index, whereas SetQuadUVs below takes the first vertex: for bone 3 that
        // is 3 here and 12 there.
        SetQuadCorners(key->boneIndex, corners[0], corners[1], corners[2], corners[3]);
        mesh->set_vertices(vertices);
    }
    if (setsTexture)
    {
        SetQuadUVs(4 * key->boneIndex, key->uvRect);
        mesh->set_uv(uvs);
    }
    // Remembered for ReapplyBoneKey. Texture keys are covered by setsCorners; hide keys and keys
    // that only show the bone do not replace the remembered one.
    if (setsMaterial || setsCorners)
        (*appliedKeys)[key->boneIndex] = key;
    // Corner and UV changes have already gone to the mesh, so they do not count; only a bone shown
    // again or a material key asks for new submeshes.
    return changed;
}

// Since hide keys are not remembered, reapplying also shows a bone that a key has hidden since.
// The submeshes are not rebuilt here; the result passes that need on to the caller.
bool BoneAnimationPlayer::ReapplyBoneKey(corvane::String* boneName)
{
    const int32_t index = GetBoneIndex(boneName);
    if (index == -1 || appliedKeys == nullptr || (*appliedKeys)[index] == nullptr)
        return false;
    return ApplyBoneKey((*appliedKeys)[index]);
}
