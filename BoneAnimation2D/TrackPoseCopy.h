#pragma once

#include <cstdint>

class BoneKeyframe;
class BoneTrack;

// Writes into the target keyframe every value in effect in the track at the frame, with each
// channel's tangents; the target's frame and keyed flags stay.
void CopyPoseInEffect(BoneTrack* track, int32_t frame, BoneKeyframe* target);
