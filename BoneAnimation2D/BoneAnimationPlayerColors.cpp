/*
 * Works out the colour of each bone's quad from a requested colour, a running flash and the colour
 * keyed in the dominant clip. Requests, flashes and last written colours are held per data bone,
 * while quads lie in runtime order, so runtimeIndexOfDataBone is consulted before a quad is
 * written. Every change passes through ApplyBoneColor, which stores the request, blends it and
 * uploads the mesh colours only on a difference. UpdateColors repeats this for all bones,
 * advancing flashes by the frame's delta time. FindDominantClip must run before the short
 * ApplyBoneColor for its clip and frame to be current.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneColorFlash.h"
#include "BoneAnimation2D/BoneColorUpdater.h"
#include "BoneAnimation2D/BoneData.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/PlayerClip.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Color;

// One requested colour, one flash and one written colour per data bone; a bone starts as its
// default colour, and the quads as the rig's vertex colours.
void BoneAnimationPlayer::SetUpColors()
{
    const int32_t boneCount = bones->get_Length();
    boneColors = corvane::Array<BoneColor*>::New(boneCount);
    appliedColors = ColorArray::New(boneCount);
    colorFlashes = corvane::Array<BoneColorFlash*>::New(boneCount);
    for (int32_t i = 0; i < boneCount; ++i)
    {
        BoneNode* bone = (*bones)[(*runtimeIndexOfDataBone)[i]];
        // A bone without a default gets white at weight 0, which leaves blendBaseColor unchanged.
        // The request is a new object, so ApplyBoneColor's writes to it do not reach the default.
        if (bone->defaultColor == nullptr)
            bone->defaultColor = BoneColor::New(0.0f, Color{1.0f, 1.0f, 1.0f, 1.0f});
        (*boneColors)[i] = BoneColor::New(bone->defaultColor);
        (*appliedColors)[i] = (*colors)[4 * bone->runtimeIndex];
        (*colorFlashes)[i] = BoneColorFlash::New();
    }
}

// Before SetUp has finished there are no colour tables to update, so registration is left to
// SetUp.
void BoneAnimationPlayer::OnEnable()
{
    if (rigReady)
        BoneColorUpdater::Register(this);
}

void BoneAnimationPlayer::OnDisable()
{
    BoneColorUpdater::Unregister(this);
}

// Uses the clip and frame found by the last FindDominantClip call; it does not search again.
void BoneAnimationPlayer::ApplyBoneColor(int32_t dataBone, Color color, float weight)
{
    ApplyBoneColor(dominantClip, dataBone, dominantFrame, color, weight);
}

// The request is stored before the comparison with the written colour, so it takes effect in later
// updates even when nothing is drawn now.
void BoneAnimationPlayer::ApplyBoneColor(int32_t clipIndex, int32_t dataBone, float frame, Color color, float weight)
{
    if (!rigReady || dataBone < 0 || dataBone >= boneColors->get_Length())
        return;
    const int32_t quad = (*runtimeIndexOfDataBone)[dataBone];
    weight = KestrumEngine::Mathf::Saturate(weight);
    (*boneColors)[dataBone]->weight = weight;
    (*boneColors)[dataBone]->color = color;
    // Two blends in sequence, the clip's key last. For one channel: base 1.0 towards 0.0 at weight
    // 0.25 gives 0.75, then a keyed 0.25 at weight 0.5 gives 0.5.
    Color result = Color::Lerp(blendBaseColor, color, weight);
    // With no clip playing dominantClip is -1, so the key blend is left out and the requested
    // colour stands alone.
    if (clips != nullptr && clipIndex >= 0 && clipIndex < clips->get_Length() && (*clips)[clipIndex] != nullptr)
    {
        const KeyedBoneColor keyed = (*clips)[clipIndex]->GetBoneColor(dataBone, frame);
        if (keyed.found)
            result = Color::Lerp(result, keyed.color, keyed.weight);
    }
    // UpdateColors comes through here for each bone, so this keeps bones with a steady colour from
    // uploading the mesh colours again.
    if (result == (*appliedColors)[dataBone])
        return;
    SetQuadColor(4 * quad, result);
    mesh->set_colors(colors);
    (*appliedColors)[dataBone] = result;
}

// The colour lasts because UpdateColors applies the stored request again; on a bone with a running
// flash, the next update replaces it with the flash's colour.
void BoneAnimationPlayer::SetBoneColor(corvane::String* boneName, Color color, float weight)
{
    const int32_t dataBone = GetDataBoneIndex(boneName);
    if (dataBone == -1 || !rigReady)
        return;
    FindDominantClip();
    ApplyBoneColor(dataBone, color, weight);
}

// A flash over a running one saves what the bone showed before the first.
void BoneAnimationPlayer::FlashBoneColor(corvane::String* boneName, Color from, float fromWeight, Color to,
                                         float toWeight, float duration, int32_t repeatCount, bool restoreWhenDone)
{
    const int32_t dataBone = GetDataBoneIndex(boneName);
    if (dataBone == -1 || !rigReady)
        return;
    BoneColorFlash* flash = (*colorFlashes)[dataBone];
    BoneColor* saved = (*bones)[(*runtimeIndexOfDataBone)[dataBone]]->defaultColor;
    if (flash->IsActive())
    {
        saved->color = flash->savedColor;
        saved->weight = flash->savedWeight;
    }
    flash->Start(repeatCount, restoreWhenDone, from, fromWeight, to, toWeight, duration, saved->color, saved->weight);
    // Shows the first colour at once instead of waiting for the next update; a flash that Start
    // left inactive changes nothing.
    if (flash->IsActive())
        SetBoneColor(boneName, from, fromWeight);
}

void BoneAnimationPlayer::StopFlashOf(int32_t dataBone)
{
    BoneColorFlash* flash = (*colorFlashes)[dataBone];
    // The colour applied after stopping also becomes the bone's stored request, so later updates
    // keep it.
    flash->Stop();
    if (flash->restoreWhenDone)
        ApplyBoneColor(dataBone, flash->savedColor, flash->savedWeight);
    else
        ApplyBoneColor(dataBone, flash->currentColor, flash->currentWeight);
}

void BoneAnimationPlayer::StopColorFlash(corvane::String* boneName)
{
    const int32_t dataBone = GetDataBoneIndex(boneName);
    if (dataBone != -1 && rigReady)
        StopFlashOf(dataBone);
}

void BoneAnimationPlayer::StopAllColorFlashes()
{
    if (!rigReady)
        return;
    // Bones without a running flash are passed over and keep the colour they have.
    for (int32_t i = 0; i < colorFlashes->get_Length(); ++i)
        if ((*colorFlashes)[i]->IsActive())
            StopFlashOf(i);
}

// The flash is stopped first, since a running one would cover the default colour at the next
// update.
void BoneAnimationPlayer::ResetBoneColor(corvane::String* boneName)
{
    const int32_t dataBone = GetDataBoneIndex(boneName);
    if (dataBone == -1 || !rigReady)
        return;
    (*colorFlashes)[dataBone]->Stop();
    BoneColor* fallback = (*bones)[(*runtimeIndexOfDataBone)[dataBone]]->defaultColor;
    ApplyBoneColor(dataBone, fallback->color, fallback->weight);
}

void BoneAnimationPlayer::ResetAllBoneColors()
{
    if (!rigReady)
        return;
    for (int32_t i = 0; i < colorFlashes->get_Length(); ++i)
        ResetBoneColor((*bones)[(*runtimeIndexOfDataBone)[i]]->name);
}

void BoneAnimationPlayer::UpdateColors()
{
    if (!colorUpdatesEnabled || !rigReady)
        return;
    // One search serves all bones of this update, so they share the same clip and frame.
    FindDominantClip();
    const float step = KestrumEngine::Time::get_deltaTime();
    for (int32_t i = 0; i < colorFlashes->get_Length(); ++i)
    {
        BoneColorFlash* flash = (*colorFlashes)[i];
        // Idle bones are applied again too, because the keyed colour can change with the clip's
        // frame while the request stays the same.
        if (!flash->IsActive())
        {
            ApplyBoneColor(i, (*boneColors)[i]->color, (*boneColors)[i]->weight);
            continue;
        }
        // The saved colour is used only when Update returns false and the flash is to restore; a
        // flash that does not restore stays on its current colour.
        if (flash->Update(step) || !flash->restoreWhenDone)
            ApplyBoneColor(i, flash->currentColor, flash->currentWeight);
        else
            ApplyBoneColor(i, flash->savedColor, flash->savedWeight);
    }
}
