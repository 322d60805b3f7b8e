/*
 * Writes the values a track has at a frame into a keyframe. Each value is asked of the track
 * separately, and small helpers spread each channel's answer over the value and tangent fields of
 * the target's records. Tangent modes are not written, so the target keeps its own. The target
 * must already have its position, scale, rotation, 2D scale and colour records, because they are
 * written through without a null test.
 */
#include "BoneAnimation2D/TrackPoseCopy.h"

#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/BoneTrack.h"

namespace
{
void TakeChannel(float& value, float& in, float& out, KeyedChannel channel)
{
    value = channel.value;
    in = channel.inTangent;
    out = channel.outTangent;
}

// The member pointer lets position and scale share this code; the query's second argument is the
// axis, 0 for x up to 2 for z.
void TakeVector3(Vector3Key& key, BoneTrack* track, int32_t frame, KeyedChannel (BoneTrack::*query)(int32_t, int32_t))
{
    TakeChannel(key.x, key.xIn, key.xOut, (track->*query)(frame, 0));
    TakeChannel(key.y, key.yIn, key.yOut, (track->*query)(frame, 1));
    TakeChannel(key.z, key.zIn, key.zOut, (track->*query)(frame, 2));
}
}

void CopyPoseInEffect(BoneTrack* track, int32_t frame, BoneKeyframe* target)
{
    target->keyType = track->GetKeyTypeAt(frame);
    target->atlas = track->GetAtlasAt(frame);
    target->textureGuid = track->GetTextureGuidAt(frame);
    target->pivotOffset = track->GetPivotOffsetAt(frame);
    target->useDefaultPivot = track->GetUseDefaultPivotAt(frame);
    target->set_depth(track->GetDepthAt(frame));
    // With no collider in effect, the target keeps the collider data it had.
    if (BoneColliderShape* collider = track->GetColliderAt(frame))
        target->collider->CopyFrom(collider);

    TakeVector3(*target->position, track, frame, &BoneTrack::GetPositionAt);
    TakeVector3(*target->scale, track, frame, &BoneTrack::GetScaleAt);
    FloatKey& rotation = *target->rotation;
    TakeChannel(rotation.value, rotation.in, rotation.out, track->GetRotationAt(frame));
    Vector2Key& scale2D = *target->scale2D;
    TakeChannel(scale2D.x, scale2D.xIn, scale2D.xOut, track->GetScale2DAt(frame, 0));
    TakeChannel(scale2D.y, scale2D.yIn, scale2D.yOut, track->GetScale2DAt(frame, 1));

    const KeyedColorValue color = track->GetColorAt(frame);
    ColorKey& key = *target->color;
    key.r = color.color.r;
    key.g = color.color.g;
    key.b = color.color.b;
    key.a = color.color.a;
    key.blendWeight = color.blendWeight;
    // The order here decides which entry of color.tangents lands where, in before out for each
    // channel: entry 5 goes to bOut.
    float* tangents[10] = {&key.rIn,  &key.rOut, &key.gIn,  &key.gOut,          &key.bIn,
                           &key.bOut, &key.aIn,  &key.aOut, &key.blendWeightIn, &key.blendWeightOut};
    for (int32_t i = 0; i < 10; ++i)
        *tangents[i] = color.tangents[i];
}
