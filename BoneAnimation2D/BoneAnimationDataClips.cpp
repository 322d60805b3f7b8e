/*
 * Manages the clips and passes keyframe and frame edits on to the clip concerned. Each call first
 * turns the clip index into a clip: edits go through CheckedClip, which logs a bad index, while
 * queries use the silent ClipAt. Calls that take a hierarchy index translate it to a bone index,
 * since clips know their tracks by bone. DuplicateClip is the one change that looks up its source
 * silently.
 */
#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneDataErrors.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/KeyframeRef.h"
#include "Platform/Corvane/String.h"

bool BoneAnimationData::IsValidClipIndex(int32_t clipIndex)
{
    return clipIndex >= 0 && clipIndex < GetClipCount();
}

ClipData* BoneAnimationData::ClipAt(int32_t clipIndex)
{
    return IsValidClipIndex(clipIndex) ? clips->get_Item(clipIndex) : nullptr;
}

ClipData* BoneAnimationData::CheckedClip(int32_t clipIndex)
{
    return IsIndexOf(Clips(), clipIndex, "clip") ? clips->get_Item(clipIndex) : nullptr;
}

void BoneAnimationData::AddClip(corvane::String* name)
{
    ClipData* clip = ClipData::New(name);
    // Tracks are added in bone order, which makes track i belong to bone i from the start.
    for (int32_t bone = 0; bone < GetBoneCount(); ++bone)
        clip->AddTrack(bone);
    Clips()->Add(clip);
}

void BoneAnimationData::DuplicateClip(int32_t sourceClipIndex, int32_t copyMode, corvane::String* name)
{
    ClipData* copy = ClipData::New(name);
    // Without a valid source the new clip is appended with no tracks, even when the asset has
    // bones.
    if (ClipData* source = ClipAt(sourceClipIndex))
        copy->CopyFrom(source, copyMode);
    Clips()->Add(copy);
}

void BoneAnimationData::DeleteClip(int32_t clipIndex)
{
    ClipData* clip = CheckedClip(clipIndex);
    if (clip == nullptr)
        return;
    // Emptied before removal, so code that still holds the clip finds no tracks in it. ClearClips
    // drops its clips without this step.
    clip->ClearTracks();
    clips->RemoveAt(clipIndex);
}

void BoneAnimationData::ClearClips()
{
    Clips()->Clear();
}

int32_t BoneAnimationData::FindClipIndex(corvane::String* name, bool ignoreCase)
{
    for (int32_t i = 0; i < GetClipCount(); ++i)
    {
        ClipData* clip = clips->get_Item(i);
        if (clip != nullptr && NamesMatch(clip->name, name, ignoreCase))
            return i;
    }
    return -1;
}

// Ignores case: with a clip "Walk" stored, "walk" counts as present.
bool BoneAnimationData::HasClip(corvane::String* name)
{
    return FindClipIndex(name, true) != -1;
}

int32_t BoneAnimationData::IndexOfClip(ClipData* clip)
{
    return clip != nullptr ? Clips()->IndexOf(clip) : -1;
}

void BoneAnimationData::ResetClip(int32_t clipIndex)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->ResetTracks();
}

void BoneAnimationData::RemoveEmptyKeyframes(int32_t clipIndex)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->RemoveEmptyKeyframes();
}

BoneKeyframe* BoneAnimationData::AddKeyframe(int32_t clipIndex, int32_t hierarchyIndex, int32_t frame, int32_t copyMode,
                                             int32_t kind)
{
    ClipData* clip = CheckedClip(clipIndex);
    // A bad hierarchy index is not caught here; it reaches the clip as bone index -1.
    return clip != nullptr ? clip->AddKeyframe(GetBoneIndex(hierarchyIndex), frame, copyMode, kind) : nullptr;
}

void BoneAnimationData::RemoveKeyframe(int32_t clipIndex, int32_t hierarchyIndex, int32_t frame)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->RemoveKeyframe(GetBoneIndex(hierarchyIndex), frame);
}

void BoneAnimationData::AddKeyframes(int32_t clipIndex, RefList* refs, int32_t copyMode, int32_t kind)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->AddKeyframe(ResolveKeyframeRefs(refs), copyMode, kind);
}

void BoneAnimationData::RemoveKeyframes(int32_t clipIndex, RefList* refs)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->RemoveKeyframe(ResolveKeyframeRefs(refs));
}

bool BoneAnimationData::HasKeyframe(int32_t clipIndex, int32_t hierarchyIndex, int32_t frame)
{
    ClipData* clip = ClipAt(clipIndex);
    return clip != nullptr && clip->HasKeyframe(GetBoneIndex(hierarchyIndex), frame);
}

BoneKeyframe* BoneAnimationData::GetKeyframe(int32_t clipIndex, int32_t hierarchyIndex, int32_t frame,
                                             int32_t& boneIndex)
{
    // Set before the clip is looked up, so the caller gets the bone index even when the result is
    // null.
    boneIndex = GetBoneIndex(hierarchyIndex);
    return GetKeyframeOfBone(clipIndex, boneIndex, frame);
}

BoneKeyframe* BoneAnimationData::GetKeyframeOfBone(int32_t clipIndex, int32_t boneIndex, int32_t frame)
{
    ClipData* clip = ClipAt(clipIndex);
    return clip != nullptr ? clip->GetKeyframe(boneIndex, frame) : nullptr;
}

// The frame comes before the bone here, but ClipData takes the bone first; both are int32_t, so
// the compiler would not notice a swap.
BoneKeyframe* BoneAnimationData::FindKeyframe(int32_t clipIndex, int32_t frame, int32_t boneIndex, int32_t mode)
{
    ClipData* clip = ClipAt(clipIndex);
    return clip != nullptr ? clip->FindKeyframe(boneIndex, frame, mode) : nullptr;
}

BoneTrack* BoneAnimationData::GetTrack(int32_t clipIndex, int32_t boneIndex)
{
    ClipData* clip = ClipAt(clipIndex);
    return clip != nullptr ? clip->GetTrack(boneIndex) : nullptr;
}

// Takes a bone index, not a hierarchy index. ClipData overloads InsertFrames and DeleteFrames by
// argument count: three arguments address one bone's track, two the whole clip.
void BoneAnimationData::InsertFrames(int32_t clipIndex, int32_t boneIndex, int32_t fromFrame, int32_t count)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->InsertFrames(boneIndex, fromFrame, count);
}

void BoneAnimationData::InsertFramesAll(int32_t clipIndex, int32_t fromFrame, int32_t count)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->InsertFrames(fromFrame, count);
}

void BoneAnimationData::DeleteFrames(int32_t clipIndex, int32_t boneIndex, int32_t fromFrame, int32_t count)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->DeleteFrames(boneIndex, fromFrame, count);
}

void BoneAnimationData::DeleteFramesAll(int32_t clipIndex, int32_t fromFrame, int32_t count)
{
    if (ClipData* clip = CheckedClip(clipIndex))
        clip->DeleteFrames(fromFrame, count);
}

// Builds new references and leaves the given ones untouched. If hierarchy entry 4 holds bone 2, a
// reference to entry 4 at frame 12 becomes bone 2, entry 4, with 12 for both frames. Null
// references are dropped, but one with a bad hierarchy index stays, with bone index -1.
BoneAnimationData::RefList* BoneAnimationData::ResolveKeyframeRefs(RefList* refs)
{
    RefList* resolved = RefList::New();
    if (refs == nullptr)
        return resolved;
    for (KeyframeRef* ref : *refs)
    {
        if (ref != nullptr)
            resolved->Add(
                KeyframeRef::New(GetBoneIndex(ref->hierarchyIndex), ref->hierarchyIndex, ref->frame, ref->frame));
    }
    return resolved;
}
