#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/BoneTextureSwap.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Material.h"

#include <string>
#include <tuple>

using KestrumEngine::Vector2;

namespace
{
void LogSwapError(const std::string& message)
{
    KestrumEngine::Debug::LogError(corvane::String::New(("Bone animation player: " + message).c_str()));
}

std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

std::string AtlasName(TextureAtlas* atlas)
{
    return atlas != nullptr ? TextOf(atlas->get_name()) : std::string("no atlas");
}

bool SameRect(KestrumEngine::Rect a, KestrumEngine::Rect b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The texture's index in its atlas, or -1 (logged) when the atlas lacks it or its rectangle.
int32_t IndexOfTexture(TextureAtlas* atlas, corvane::String* guid)
{
    const int32_t index = atlas != nullptr ? atlas->IndexOfGuid(guid) : -1;
    const int32_t rects = atlas != nullptr && atlas->uvRects != nullptr ? atlas->uvRects->get_Count() : 0;
    if (index >= 0 && index < rects)
        return index;
    LogSwapError("texture " + TextOf(guid) + " is not in atlas " + AtlasName(atlas) + "; nothing swapped");
    return -1;
}
}

TextureAtlas* BoneAnimationPlayer::GetAtlas(corvane::String* assetName)
{
    if (atlases == nullptr)
        return nullptr;
    for (int32_t i = 0; i < atlases->get_Length(); ++i)
        if ((*atlases)[i] != nullptr && corvane::String::op_Equality((*atlases)[i]->get_name(), assetName))
            return (*atlases)[i];
    return nullptr;
}

bool BoneAnimationPlayer::TextureGuidsFromNames(TextureAtlas* fromAtlas, corvane::String* fromName,
                                                TextureAtlas* toAtlas, corvane::String* toName,
                                                corvane::String*& fromGuid, corvane::String*& toGuid)
{
    fromGuid = fromAtlas->GetGuidOfName(fromName);
    toGuid = toAtlas->GetGuidOfName(toName);
    for (auto [guid, name, atlas] : {std::tuple{fromGuid, fromName, fromAtlas}, std::tuple{toGuid, toName, toAtlas}})
        if (TextOf(guid).empty())
        {
            LogSwapError("no texture " + TextOf(name) + " in atlas " + AtlasName(atlas));
            return false;
        }
    return true;
}

// The material a swapped key draws with: one of the set-up materials, or the to atlas's, added
// once to the materials.
int32_t BoneAnimationPlayer::MaterialForSwap(TextureAtlas* toAtlas)
{
    KestrumEngine::Material* wanted = toAtlas != nullptr ? toAtlas->material : nullptr;
    const int32_t initial = GetMaterialIndex(wanted);
    if (initial != -1)
        return initial;
    for (int32_t i = 0; i < materials->get_Length(); ++i)
        if ((*materials)[i] == wanted)
            return i;
    auto* longer = MaterialArray::New(materials->get_Length() + 1);
    for (int32_t i = 0; i < materials->get_Length(); ++i)
        (*longer)[i] = (*materials)[i];
    (*longer)[materials->get_Length()] = wanted;
    materials = longer;
    return materials->get_Length() - 1;
}

// Keys are recognised by their authored texture, so a second swap still finds them; keys between
// two texture keys carry the texture keyed before them.
bool BoneAnimationPlayer::SwapKeyedTexture(int32_t clipIndex, corvane::String* boneName, TextureAtlas* fromAtlas,
                                           corvane::String* fromGuid, TextureAtlas* toAtlas, corvane::String* toGuid,
                                           bool useAtlasPivot, Vector2 pivot)
{
    const int32_t bone = GetBoneIndex(boneName);
    if (bone == -1 || !rigReady)
    {
        LogBoneError("cannot swap a texture", boneName);
        return false;
    }
    if (clipIndex != -1 && !IsClipIndexValid(clipIndex))
        return false;
    const int32_t fromMaterial = fromAtlas != nullptr ? GetMaterialIndex(fromAtlas->material) : -1;
    if (fromMaterial == -1)
    {
        LogSwapError("atlas " + AtlasName(fromAtlas) + " is not drawn by this character; nothing swapped");
        return false;
    }
    const int32_t fromIndex = IndexOfTexture(fromAtlas, fromGuid);
    if (fromIndex == -1 || IndexOfTexture(toAtlas, toGuid) == -1)
        return false;
    const int32_t toMaterial = MaterialForSwap(toAtlas);
    const KestrumEngine::Rect fromRect = fromAtlas->uvRects->get_Item(fromIndex);
    if (useAtlasPivot)
        pivot = toAtlas->GetDefaultPivotOfGuid(toGuid);
    int32_t trackedMaterial = -1;
    KestrumEngine::Rect trackedRect = defaultTextureRect;
    Vector2 trackedPivot{0.0f, 0.0f};
    bool matched = false;
    for (int32_t e = 0; frameKeyEvents != nullptr && e < frameKeyEvents->get_Length(); ++e)
    {
        FrameKeyEvent* event = (*frameKeyEvents)[e];
        if (event == nullptr || (clipIndex != -1 && event->clipIndex != clipIndex))
            continue;
        BoneFrameKey* key = event->FindBoneKey(bone);
        if (key == nullptr)
            continue;
        if (key->HasKind(BoneFrameKey::kMaterial))
            trackedMaterial = key->authoredMaterialIndex;
        if (key->HasKind(BoneFrameKey::kTexture))
            trackedRect = key->authoredUvRect;
        if (key->HasKind(BoneFrameKey::kCorners))
            trackedPivot = key->authoredPivot;
        if (trackedMaterial != fromMaterial || !SameRect(trackedRect, fromRect))
            continue;
        if (fromMaterial != toMaterial && key->HasKind(BoneFrameKey::kMaterial))
        {
            event->SetKeyMaterial(bone, toMaterial);
            event->SetKeyTexture(bone, toAtlas, toGuid, toMaterial, pivot);
            event->SetKeyPivot(bone, toAtlas, toGuid, pivot);
        }
        else if (key->HasKind(BoneFrameKey::kTexture) && !corvane::String::op_Equality(fromGuid, toGuid))
        {
            event->SetKeyTexture(bone, toAtlas, toGuid, key->materialIndex, pivot);
            event->SetKeyPivot(bone, toAtlas, toGuid, pivot);
        }
        else if (key->HasKind(BoneFrameKey::kCorners) && !(pivot == trackedPivot))
            event->SetKeyPivot(bone, toAtlas, toGuid, pivot);
        matched = true;
    }
    return matched;
}

bool BoneAnimationPlayer::RestoreKeyedTexture(int32_t clipIndex, corvane::String* boneName)
{
    const int32_t bone = GetBoneIndex(boneName);
    if (bone == -1)
    {
        LogBoneError("cannot restore a texture", boneName);
        return false;
    }
    if (!IsClipIndexValid(clipIndex))
        return false;
    bool restored = false;
    for (int32_t e = 0; frameKeyEvents != nullptr && e < frameKeyEvents->get_Length(); ++e)
    {
        FrameKeyEvent* event = (*frameKeyEvents)[e];
        if (event == nullptr || event->clipIndex != clipIndex || event->FindBoneKey(bone) == nullptr)
            continue;
        event->RestoreKeyTexture(bone);
        restored = true;
    }
    return restored;
}

// Shows the bone's last applied key as it is now.
bool BoneAnimationPlayer::RefreshBone(corvane::String* boneName)
{
    const bool rebuild = ReapplyBoneKey(boneName);
    if (rebuild)
        RebuildSubmeshes();
    return rebuild;
}

// All clips (-1) show at once; one clip only when it plays.
bool BoneAnimationPlayer::ShowsSwapsOf(int32_t clipIndex)
{
    return clipIndex == -1 || IsPlaying(GetClipName(clipIndex));
}

void BoneAnimationPlayer::ReplaceBoneTexture(int32_t clipIndex, corvane::String* boneName, TextureAtlas* fromAtlas,
                                             corvane::String* fromGuid, TextureAtlas* toAtlas, corvane::String* toGuid)
{
    if (SwapKeyedTexture(clipIndex, boneName, fromAtlas, fromGuid, toAtlas, toGuid, true, Vector2{0.0f, 0.0f}))
        RefreshBone(boneName);
}

void BoneAnimationPlayer::ReplaceBoneTexture(int32_t clipIndex, corvane::String* boneName, BoneTextureSwap* swap)
{
    if (swap != nullptr && SwapKeyedTexture(clipIndex, boneName, swap->fromAtlas, swap->fromGuid, swap->toAtlas,
                                            swap->toGuid, swap->useAtlasPivot, swap->pivot))
        RefreshBone(boneName);
}

bool BoneAnimationPlayer::FindAtlasPair(corvane::String* fromAtlasName, corvane::String* toAtlasName,
                                        TextureAtlas*& fromAtlas, TextureAtlas*& toAtlas)
{
    fromAtlas = GetAtlas(fromAtlasName);
    toAtlas = GetAtlas(toAtlasName);
    if (fromAtlas != nullptr && toAtlas != nullptr)
        return true;
    LogSwapError("no atlas named " + TextOf(fromAtlas == nullptr ? fromAtlasName : toAtlasName) + "; nothing swapped");
    return false;
}

void BoneAnimationPlayer::ReplaceBoneTexture(int32_t clipIndex, corvane::String* boneName,
                                             corvane::String* fromAtlasName, corvane::String* fromTexture,
                                             corvane::String* toAtlasName, corvane::String* toTexture)
{
    TextureAtlas* fromAtlas = nullptr;
    TextureAtlas* toAtlas = nullptr;
    if (!FindAtlasPair(fromAtlasName, toAtlasName, fromAtlas, toAtlas))
        return;
    corvane::String* fromGuid = nullptr;
    corvane::String* toGuid = nullptr;
    TextureGuidsFromNames(fromAtlas, fromTexture, toAtlas, toTexture, fromGuid, toGuid);
    if (SwapKeyedTexture(clipIndex, boneName, fromAtlas, fromGuid, toAtlas, toGuid, true, Vector2{0.0f, 0.0f}) &&
        ShowsSwapsOf(clipIndex))
        RefreshBone(boneName);
}

void BoneAnimationPlayer::ReplaceAllBoneTextures(int32_t clipIndex, corvane::String* fromAtlasName,
                                                 corvane::String* fromTexture, corvane::String* toAtlasName,
                                                 corvane::String* toTexture)
{
    TextureAtlas* fromAtlas = nullptr;
    TextureAtlas* toAtlas = nullptr;
    if (!rigReady || !FindAtlasPair(fromAtlasName, toAtlasName, fromAtlas, toAtlas))
        return;
    corvane::String* fromGuid = nullptr;
    corvane::String* toGuid = nullptr;
    TextureGuidsFromNames(fromAtlas, fromTexture, toAtlas, toTexture, fromGuid, toGuid);
    for (int32_t i = 0; i < bones->get_Length(); ++i)
        (*boneChanged)[i] =
            SwapKeyedTexture(clipIndex, (*bones)[i]->name, fromAtlas, fromGuid, toAtlas, toGuid, true, Vector2{});
    if (ShowsSwapsOf(clipIndex))
        RefreshChangedBones();
}

void BoneAnimationPlayer::RefreshChangedBones()
{
    bool rebuild = false;
    for (int32_t i = 0; i < bones->get_Length(); ++i)
        if ((*boneChanged)[i] && ReapplyBoneKey((*bones)[i]->name))
            rebuild = true;
    if (rebuild)
        RebuildSubmeshes();
}

void BoneAnimationPlayer::RestoreBoneTexture(int32_t clipIndex, corvane::String* boneName)
{
    if (clipIndex != -1)
    {
        if (RestoreKeyedTexture(clipIndex, boneName) && ShowsSwapsOf(clipIndex))
            RefreshBone(boneName);
        return;
    }
    bool restored = false;
    for (int32_t clip = 0; clip < GetClipCount(); ++clip)
        restored = RestoreKeyedTexture(clip, boneName) || restored;
    if (restored)
        RefreshBone(boneName);
}

void BoneAnimationPlayer::RestoreAllBoneTextures(int32_t clipIndex)
{
    if (!rigReady)
        return;
    for (int32_t i = 0; i < bones->get_Length(); ++i)
    {
        (*boneChanged)[i] = false;
        for (int32_t clip = clipIndex == -1 ? 0 : clipIndex; clip < (clipIndex == -1 ? GetClipCount() : clipIndex + 1);
             ++clip)
            (*boneChanged)[i] = RestoreKeyedTexture(clip, (*bones)[i]->name) || (*boneChanged)[i];
    }
    if (ShowsSwapsOf(clipIndex))
        RefreshChangedBones();
}

bool BoneAnimationPlayer::FindClipForSwap(corvane::String* clipName, int32_t& clipIndex)
{
    clipIndex = GetClipIndex(clipName);
    if (clipIndex != -1)
        return true;
    LogSwapError("no clip named " + TextOf(clipName) + "; no texture swapped or restored");
    return false;
}

void BoneAnimationPlayer::ReplaceBoneTexture(corvane::String* clipName, corvane::String* boneName,
                                             corvane::String* fromAtlasName, corvane::String* fromTexture,
                                             corvane::String* toAtlasName, corvane::String* toTexture)
{
    int32_t clipIndex = -1;
    if (FindClipForSwap(clipName, clipIndex))
        ReplaceBoneTexture(clipIndex, boneName, fromAtlasName, fromTexture, toAtlasName, toTexture);
}

void BoneAnimationPlayer::ReplaceAllBoneTextures(corvane::String* clipName, corvane::String* fromAtlasName,
                                                 corvane::String* fromTexture, corvane::String* toAtlasName,
                                                 corvane::String* toTexture)
{
    int32_t clipIndex = -1;
    if (FindClipForSwap(clipName, clipIndex))
        ReplaceAllBoneTextures(clipIndex, fromAtlasName, fromTexture, toAtlasName, toTexture);
}

void BoneAnimationPlayer::RestoreBoneTexture(corvane::String* clipName, corvane::String* boneName)
{
    int32_t clipIndex = -1;
    if (FindClipForSwap(clipName, clipIndex))
        RestoreBoneTexture(clipIndex, boneName);
}

void BoneAnimationPlayer::RestoreAllBoneTextures(corvane::String* clipName)
{
    int32_t clipIndex = -1;
    if (FindClipForSwap(clipName, clipIndex))
        RestoreAllBoneTextures(clipIndex);
}
