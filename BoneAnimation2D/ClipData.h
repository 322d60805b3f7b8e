#pragma once

#include "BoneAnimation2D/BoneTrack.h"

class KeyframeRef;

// One animation clip: a track per bone (track i animates bone i) and the settings of the
// animation state it is played as. Every edit of keyframes ends by recomputing lastKeyedFrame.
class ClipData : public corvane::Object
{
    CORVANE_CLASS(ClipData, corvane::Object)

public:
    using TrackList = System::Collections::Generic::List<BoneTrack*>;
    using RefList = System::Collections::Generic::List<KeyframeRef*>;

    static constexpr float kDefaultFramesPerSecond = 5.0f;
    // How CopyFrom takes the source's keyframes: all of them, the first, or the values in effect
    // at each track's last keyframe folded into frame 0.
    static constexpr int32_t kCopyAllKeyframes = 0;
    static constexpr int32_t kCopyFirstKeyframe = 1;
    static constexpr int32_t kCopyFinalPose = 2;

    // The parameterless constructor: only the cache is marked not computed.
    static ClipData* New();
    // No tracks, 5 frames per second, weight 1.
    static ClipData* New(corvane::String* name);

    void AddTrack(int32_t boneIndex);
    void RemoveTrack(int32_t position);
    // Track i gets bone index i.
    void RenumberTracks();
    void ClearTracks();
    // Every track back to one frame-0 keyframe that keys everything.
    void ResetTracks();
    bool IsValidTrackIndex(int32_t position);
    BoneTrack* GetTrack(int32_t position);
    bool HasKeyframe(int32_t position, int32_t frame);
    BoneKeyframe* GetKeyframe(int32_t position, int32_t frame);
    BoneKeyframe* FindKeyframe(int32_t position, int32_t frame, int32_t mode);
    BoneKeyframe* AddKeyframe(int32_t position, int32_t frame, int32_t copyMode, int32_t kind);
    // At each reference's frame on its bone's track; a reference to a bone the clip lacks is
    // an error and skipped.
    void AddKeyframe(RefList* refs, int32_t copyMode, int32_t kind);
    void RemoveKeyframe(int32_t position, int32_t frame);
    void RemoveKeyframe(RefList* refs);
    void InsertFrames(int32_t position, int32_t frame, int32_t count);
    void InsertFrames(int32_t frame, int32_t count);
    void DeleteFrames(int32_t position, int32_t frame, int32_t count);
    void DeleteFrames(int32_t frame, int32_t count);
    void RemoveEmptyKeyframes();
    void ConvertLegacyPositions();
    void ResetColorKeys();
    void ResetScaleKeys();
    void ClearColliderTags();
    void EnableAllTracks();
    // Below or at 0 stores 0.
    void SetFramesPerSecond(float value);
    // Nothing when the clip mixes transforms and the track takes no part.
    EvaluatedBoneColor GetBoneColor(int32_t position, int32_t frame);
    void RecalculateLastKeyedFrame();
    void CopyFrom(ClipData* source, int32_t copyMode);

    corvane::String* name = nullptr;
    TrackList* tracks = nullptr;
    float framesPerSecond = kDefaultFramesPerSecond;
    int32_t lastKeyedFrame = -1;
    int32_t clipSetting = 1;
    bool mixingTransforms = false;
    int32_t blendMode = 0;
    int32_t layer = 0;
    float weight = 1.0f;

private:
    TrackList* Tracks();
    // The track at the position, or null with an error for a position the clip lacks.
    BoneTrack* CheckedTrack(int32_t position);
};
