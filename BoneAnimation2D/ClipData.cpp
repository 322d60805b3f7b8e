/*
 * Creates, edits and copies a clip, which is a list of bone tracks plus playback settings. Methods
 * that edit one track go through CheckedTrack, which reports a bad position, while plain lookups
 * answer null or false without a report. The track does the keyframe work, and the clip then
 * refreshes lastKeyedFrame, the cached highest keyed frame of its tracks. The track list is
 * created on first use, so methods call Tracks() before they touch the field directly.
 */
#include "BoneAnimation2D/ClipData.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneDataErrors.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/KeyframeRef.h"
#include "BoneAnimation2D/TrackPoseCopy.h"
#include "Platform/Corvane/String.h"

ClipData* ClipData::New()
{
    return static_cast<ClipData*>(corvane::NewObject(corvane::ClassOf<ClipData>()));
}

ClipData* ClipData::New(corvane::String* name)
{
    ClipData* clip = New();
    clip->name = name;
    clip->tracks = TrackList::New();
    return clip;
}

ClipData::TrackList* ClipData::Tracks()
{
    if (tracks == nullptr)
        tracks = TrackList::New();
    return tracks;
}

BoneTrack* ClipData::CheckedTrack(int32_t position)
{
    // The call to Tracks() runs first and creates the list when needed, so the direct use of the
    // field after it finds a list.
    return IsIndexOf(Tracks(), position, "track") ? tracks->get_Item(position) : nullptr;
}

// The track goes to the end of the list, so to keep track i on bone i the caller passes the
// current count: 3 when tracks 0 to 2 exist.
void ClipData::AddTrack(int32_t boneIndex)
{
    Tracks()->Add(BoneTrack::New(boneIndex));
}

void ClipData::RemoveTrack(int32_t position)
{
    BoneTrack* track = CheckedTrack(position);
    if (track == nullptr)
        return;
    track->ClearKeyframes();
    tracks->RemoveAt(position);
    // The tracks behind the removed one have moved down a place. Removing position 1 of four puts
    // the old tracks 2 and 3 at 1 and 2, and they take those bone indices.
    RenumberTracks();
    RecalculateLastKeyedFrame();
}

void ClipData::RenumberTracks()
{
    for (int32_t i = 0; i < Tracks()->get_Count(); ++i)
        tracks->get_Item(i)->SetBoneIndex(i);
}

void ClipData::ClearTracks()
{
    for (BoneTrack* track : *Tracks())
        track->ClearKeyframes();
    tracks->Clear();
    // The value RecalculateLastKeyedFrame gives for an empty list, set without the scan.
    lastKeyedFrame = -1;
}

void ClipData::ResetTracks()
{
    for (BoneTrack* track : *Tracks())
        track->Reset();
    lastKeyedFrame = 0;
}

bool ClipData::IsValidTrackIndex(int32_t position)
{
    return position >= 0 && position < Tracks()->get_Count();
}

// Unlike CheckedTrack this reports no error, so it suits a caller that merely probes for a track.
BoneTrack* ClipData::GetTrack(int32_t position)
{
    return IsValidTrackIndex(position) ? tracks->get_Item(position) : nullptr;
}

bool ClipData::HasKeyframe(int32_t position, int32_t frame)
{
    return IsValidTrackIndex(position) && tracks->get_Item(position)->HasKeyframeAt(frame);
}

BoneKeyframe* ClipData::GetKeyframe(int32_t position, int32_t frame)
{
    return IsValidTrackIndex(position) ? tracks->get_Item(position)->GetKeyframeAt(frame) : nullptr;
}

BoneKeyframe* ClipData::FindKeyframe(int32_t position, int32_t frame, int32_t mode)
{
    return IsValidTrackIndex(position) ? tracks->get_Item(position)->FindKeyframe(frame, mode) : nullptr;
}

BoneKeyframe* ClipData::AddKeyframe(int32_t position, int32_t frame, int32_t copyMode, int32_t kind)
{
    BoneTrack* track = CheckedTrack(position);
    if (track == nullptr)
        return nullptr;
    BoneKeyframe* keyframe = track->AddKeyframe(position, frame, copyMode, kind);
    RecalculateLastKeyedFrame();
    return keyframe;
}

void ClipData::AddKeyframe(RefList* refs, int32_t copyMode, int32_t kind)
{
    if (refs == nullptr)
        return;
    for (KeyframeRef* ref : *refs)
    {
        // The reference's bone index serves as the list position, which works while track i
        // animates bone i; RenumberTracks restores that after a removal.
        if (BoneTrack* track = CheckedTrack(ref->boneIndex))
            track->AddKeyframe(ref->boneIndex, ref->frame, copyMode, kind);
    }
    // One scan after the loop covers the whole batch; inside it, each reference would walk all the
    // tracks again.
    RecalculateLastKeyedFrame();
}

void ClipData::RemoveKeyframe(int32_t position, int32_t frame)
{
    if (BoneTrack* track = CheckedTrack(position))
        track->RemoveKeyframeAt(frame);
    RecalculateLastKeyedFrame();
}

void ClipData::RemoveKeyframe(RefList* refs)
{
    if (refs == nullptr)
        return;
    for (KeyframeRef* ref : *refs)
    {
        if (BoneTrack* track = CheckedTrack(ref->boneIndex))
            track->RemoveKeyframeAt(ref->frame);
    }
    RecalculateLastKeyedFrame();
}

void ClipData::InsertFrames(int32_t position, int32_t frame, int32_t count)
{
    if (BoneTrack* track = CheckedTrack(position))
        track->InsertFrames(frame, count);
    RecalculateLastKeyedFrame();
}

void ClipData::InsertFrames(int32_t frame, int32_t count)
{
    for (BoneTrack* track : *Tracks())
        track->InsertFrames(frame, count);
    RecalculateLastKeyedFrame();
}

void ClipData::DeleteFrames(int32_t position, int32_t frame, int32_t count)
{
    if (BoneTrack* track = CheckedTrack(position))
        track->DeleteFrames(frame, count);
    RecalculateLastKeyedFrame();
}

void ClipData::DeleteFrames(int32_t frame, int32_t count)
{
    for (BoneTrack* track : *Tracks())
        track->DeleteFrames(frame, count);
    RecalculateLastKeyedFrame();
}

void ClipData::RemoveEmptyKeyframes()
{
    for (BoneTrack* track : *Tracks())
        track->RemoveEmptyKeyframes();
    RecalculateLastKeyedFrame();
}

void ClipData::ConvertLegacyPositions()
{
    for (BoneTrack* track : *Tracks())
        track->ConvertLegacyPositions();
    RecalculateLastKeyedFrame();
}

void ClipData::ResetColorKeys()
{
    for (BoneTrack* track : *Tracks())
        track->ResetColorKeys();
    RecalculateLastKeyedFrame();
}

void ClipData::ResetScaleKeys()
{
    for (BoneTrack* track : *Tracks())
        track->ResetScaleKeys();
    RecalculateLastKeyedFrame();
}

// Leaves lastKeyedFrame as it is, unlike the keyframe edits above.
void ClipData::ClearColliderTags()
{
    for (BoneTrack* track : *Tracks())
        track->ClearColliderTags();
}

void ClipData::EnableAllTracks()
{
    for (BoneTrack* track : *Tracks())
        track->Enable();
}

void ClipData::SetFramesPerSecond(float value)
{
    // A NaN also fails this test and stores 0; -3 gives 0 and 12.5 stays 12.5.
    framesPerSecond = value > 0.0f ? value : 0.0f;
}

EvaluatedBoneColor ClipData::GetBoneColor(int32_t position, int32_t frame)
{
    BoneTrack* track = CheckedTrack(position);
    // The track's mix flag counts only while the clip mixes transforms; otherwise a track with mix
    // false is still evaluated.
    if (track == nullptr || (mixingTransforms && !track->mix))
        return EvaluatedBoneColor{};
    return track->EvaluateColor(frame);
}

void ClipData::RecalculateLastKeyedFrame()
{
    // Starting below frame 0 lets a clip without tracks end as -1. Tracks ending at 4, 12 and 7
    // give 12.
    int32_t last = -1;
    for (BoneTrack* track : *Tracks())
    {
        const int32_t trackLast = track->GetLastKeyedFrame();
        if (trackLast > last)
            last = trackLast;
    }
    lastKeyedFrame = last;
}

// Overwrites this clip with the source, apart from the name, which stays. Tracks and keyframes are
// created anew rather than shared with the source.
void ClipData::CopyFrom(ClipData* source, int32_t copyMode)
{
    // Has to come first: it empties the old tracks and makes sure the list exists, which the
    // direct tracks->Add below relies on.
    ClearTracks();
    framesPerSecond = source->framesPerSecond;
    clipSetting = source->clipSetting;
    mixingTransforms = source->mixingTransforms;
    blendMode = source->blendMode;
    layer = source->layer;
    weight = source->weight;
    for (BoneTrack* sourceTrack : *source->Tracks())
    {
        BoneTrack* track = BoneTrack::New(sourceTrack->boneIndex);
        tracks->Add(track);
        track->mix = sourceTrack->mix;
        BoneTrack::KeyframeList* sourceKeyframes = sourceTrack->keyframes;
        const int32_t sourceCount = sourceKeyframes != nullptr ? sourceKeyframes->get_Count() : 0;
        // Number of leading keyframes to clone. With 5 in the source it is 5 for
        // kCopyAllKeyframes, 1 for kCopyFirstKeyframe and 0 for other modes; kCopyFinalPose is
        // handled after the loop.
        const int32_t copied = copyMode == kCopyAllKeyframes    ? sourceCount
                               : copyMode == kCopyFirstKeyframe ? (sourceCount > 0 ? 1 : 0)
                                                                : 0;
        for (int32_t i = 0; i < copied; ++i)
        {
            BoneKeyframe* sourceKeyframe = sourceKeyframes->get_Item(i);
            track
                ->AddKeyframe(sourceKeyframe->boneIndex, sourceKeyframe->frame, BoneTrack::kCopyNothing,
                              BoneKeyframe::kKeyEverything)
                ->CopyFrom(sourceKeyframe);
        }
        // The pose is read at the frame of the source's last keyframe, so a source track ending at
        // 20 supplies its pose at frame 20. A source track without keyframes skips this.
        if (copyMode == kCopyFinalPose && sourceCount > 0)
            CopyPoseInEffect(sourceTrack, sourceKeyframes->get_Item(sourceCount - 1)->frame, track->GetKeyframeAt(0));
        // Runs once per track, so a source without tracks keeps the -1 set by ClearTracks.
        RecalculateLastKeyedFrame();
    }
}

// Every data field of the class is registered, the lastKeyedFrame cache among them, so a field
// added in the header should get an entry here too.
CORVANE_DEFINE_CLASS(ClipData, BoneAnimation2DAssembly, "", "ClipData",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(tracks, corvane::kFieldPublic),
                     CORVANE_FIELD(framesPerSecond, corvane::kFieldPublic),
                     CORVANE_FIELD(lastKeyedFrame, corvane::kFieldPublic),
                     CORVANE_FIELD(clipSetting, corvane::kFieldPublic),
                     CORVANE_FIELD(mixingTransforms, corvane::kFieldPublic),
                     CORVANE_FIELD(blendMode, corvane::kFieldPublic), CORVANE_FIELD(layer, corvane::kFieldPublic),
                     CORVANE_FIELD(weight, corvane::kFieldPublic), CORVANE_METHOD(AddTrack),
                     CORVANE_METHOD(RemoveTrack), CORVANE_METHOD(RenumberTracks), CORVANE_METHOD(ClearTracks),
                     CORVANE_METHOD(ResetTracks), CORVANE_METHOD(IsValidTrackIndex), CORVANE_METHOD(GetTrack),
                     CORVANE_METHOD(HasKeyframe), CORVANE_METHOD(GetKeyframe), CORVANE_METHOD(SetFramesPerSecond),
                     CORVANE_METHOD(RecalculateLastKeyedFrame), CORVANE_METHOD(CopyFrom))
