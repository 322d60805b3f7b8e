/*
 * Brings stored assets up to the current layout, resolves texture indices and stamps changes. The
 * work runs through small visitors that pass over missing lists and null clips, tracks and bones,
 * so a partly filled asset can be walked. Upgrade runs the version steps first, then drops
 * negative frames, then upgrades the atlases the remaining keyframes name.
 */
#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"

namespace
{
constexpr const char* kChangeStampFormat = "yyyy-MM-dd HH:mm:ss";

template<class Visit>
void ForEachClip(BoneAnimationData::ClipList* clips, Visit visit)
{
    if (clips == nullptr)
        return;
    for (ClipData* clip : *clips)
    {
        if (clip != nullptr)
            visit(clip);
    }
}

template<class Visit>
void ForEachTrack(BoneAnimationData::ClipList* clips, Visit visit)
{
    ForEachClip(clips, [&](ClipData* clip) {
        if (clip->tracks == nullptr)
            return;
        for (BoneTrack* track : *clip->tracks)
        {
            if (track != nullptr)
                visit(track);
        }
    });
}

// Every keyframe of every track of every clip, in order.
template<class Visit>
void ForEachKeyframe(BoneAnimationData::ClipList* clips, Visit visit)
{
    ForEachTrack(clips, [&](BoneTrack* track) {
        if (track->keyframes == nullptr)
            return;
        for (BoneKeyframe* keyframe : *track->keyframes)
            visit(track, keyframe);
    });
}

template<class Visit>
void ForEachBone(BoneAnimationData::BoneList* bones, Visit visit)
{
    if (bones == nullptr)
        return;
    for (BoneData* bone : *bones)
    {
        if (bone != nullptr)
            visit(bone);
    }
}
}

void BoneAnimationData::ResolveTextureIndices()
{
    ForEachKeyframe(clips, [](BoneTrack* track, BoneKeyframe* keyframe) {
        // Atlas and GUID are asked of the track, not the keyframe, because what is in effect at a
        // frame may have been keyed earlier.
        TextureAtlas* atlas = track->GetAtlasAt(keyframe->frame);
        keyframe->textureIndex = atlas != nullptr ? atlas->IndexOfGuid(track->GetTextureGuidAt(keyframe->frame)) : -1;
    });
}

bool BoneAnimationData::UsesAtlas(TextureAtlas* atlas)
{
    bool found = false;
    ForEachKeyframe(clips, [&](BoneTrack* track, BoneKeyframe* keyframe) {
        // The walk cannot stop early, but once found is true the atlas lookup is skipped.
        found = found || track->GetAtlasAt(keyframe->frame) == atlas;
    });
    return found;
}

// The bone and clip edits do not call this, so a caller that wants the change recorded does. The
// stamp is local time on a 24-hour clock.
void BoneAnimationData::MarkModified()
{
    lastModified = System::DateTime::get_Now().ToString(corvane::String::New(kChangeStampFormat));
    modified = true;
}

// Each step brings the layout one version on and falls through to the next; version 1 was never
// written, and versions the chain does not know are left as they are.
void BoneAnimationData::RunUpgradeSteps()
{
    // A stored 5 runs cases 5, 6 and 7 and ends at 8. A new layout needs a further case, a
    // fallthrough from case 7 and a higher kCurrentVersion.
    switch (dataVersion)
    {
    case 0:
        ForEachClip(clips, [](ClipData* clip) { clip->ConvertLegacyPositions(); });
        dataVersion = 2;
        [[fallthrough]];
    case 2:
        ForEachBone(bones,
                    [](BoneData* bone) { bone->color = BoneColor::New(0.0f, KestrumEngine::Color::get_white()); });
        dataVersion = 3;
        [[fallthrough]];
    case 3:
        ForEachClip(clips, [](ClipData* clip) { clip->ResetColorKeys(); });
        // Up to version 3 a weight of 0 is taken as unset and becomes 1; from version 4 on a
        // stored 0 is kept.
        if (baseColorWeight == 0.0f)
            baseColorWeight = 1.0f;
        dataVersion = 4;
        [[fallthrough]];
    case 4:
        ForEachClip(clips, [](ClipData* clip) { clip->ResetScaleKeys(); });
        dataVersion = 5;
        [[fallthrough]];
    case 5:
        ForEachClip(clips, [](ClipData* clip) { clip->EnableAllTracks(); });
        dataVersion = 6;
        [[fallthrough]];
    case 6:
        ForEachBone(bones, [](BoneData* bone) { bone->active = true; });
        dataVersion = 7;
        [[fallthrough]];
    case 7:
        ForEachClip(clips, [](ClipData* clip) { clip->ClearColliderTags(); });
        dataVersion = 8;
        break;
    default: break;
    }
}

// Tracks are trimmed first because each clip's last keyed frame is worked out from what is left.
void BoneAnimationData::RemoveNegativeFrames()
{
    ForEachTrack(clips, [](BoneTrack* track) { track->RemoveNegativeFrames(); });
    ForEachClip(clips, [](ClipData* clip) { clip->RecalculateLastKeyedFrame(); });
}

void BoneAnimationData::UpgradeNamedAtlases()
{
    auto* named = System::Collections::Generic::List<TextureAtlas*>::New();
    ForEachKeyframe(clips, [named](BoneTrack*, BoneKeyframe* keyframe) {
        TextureAtlas* atlas = keyframe->atlas;
        // A keyframe at frame 0 counts even when its atlas is not marked as keyed. The Contains
        // test makes sure an atlas shared by many keyframes is upgraded once.
        if (atlas != nullptr && (keyframe->atlasKeyed || keyframe->frame == 0) && !named->Contains(atlas))
            named->Add(atlas);
    });
    for (TextureAtlas* atlas : *named)
        atlas->Upgrade();
}

bool BoneAnimationData::Upgrade()
{
    const int32_t storedVersion = dataVersion;
    RunUpgradeSteps();
    RemoveNegativeFrames();
    UpgradeNamedAtlases();
    // Compares versions only: when just negative frames were dropped or atlases upgraded, the
    // result is still false.
    return dataVersion != storedVersion;
}
