/*
 * Builds and copies the record of a keyframe picked in the editor. The copying New and
 * FromSelection both end in the four-number New, which allocates the object and fills it;
 * FromSelection first looks the bone up in the hierarchy list. Set and CopyFrom overwrite an
 * existing record in place instead of allocating one.
 */
#include "BoneAnimation2D/KeyframeRef.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneDataErrors.h"

KeyframeRef* KeyframeRef::New(int32_t boneIndex, int32_t hierarchyIndex, int32_t frame, int32_t targetFrame)
{
    auto* ref = static_cast<KeyframeRef*>(corvane::NewObject(corvane::ClassOf<KeyframeRef>()));
    ref->boneIndex = boneIndex;
    ref->hierarchyIndex = hierarchyIndex;
    ref->frame = frame;
    ref->targetFrame = targetFrame;
    return ref;
}

KeyframeRef* KeyframeRef::New(KeyframeRef* other)
{
    return New(other->boneIndex, other->hierarchyIndex, other->frame, other->targetFrame);
}

KeyframeRef* KeyframeRef::FromSelection(Hierarchy* hierarchy, int32_t hierarchyIndex, int32_t frame)
{
    // Stays -1 when the index check fails; the record is still made and carries the rejected
    // index.
    int32_t boneIndex = -1;
    if (IsIndexOf(hierarchy, hierarchyIndex, "hierarchy entry"))
        boneIndex = hierarchy->get_Item(hierarchyIndex)->boneIndex;
    return New(boneIndex, hierarchyIndex, frame, frame);
}

void KeyframeRef::Set(int32_t bone, int32_t hierarchy, int32_t atFrame)
{
    boneIndex = bone;
    hierarchyIndex = hierarchy;
    frame = atFrame;
}

void KeyframeRef::CopyFrom(KeyframeRef* other)
{
    Set(other->boneIndex, other->hierarchyIndex, other->frame);
    // Set leaves targetFrame alone, so a full copy needs this extra line.
    targetFrame = other->targetFrame;
}

CORVANE_DEFINE_CLASS(KeyframeRef, BoneAnimation2DAssembly, "", "KeyframeRef",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(boneIndex, corvane::kFieldPublic),
                     CORVANE_FIELD(hierarchyIndex, corvane::kFieldPublic), CORVANE_FIELD(frame, corvane::kFieldPublic),
                     CORVANE_FIELD(targetFrame, corvane::kFieldPublic), CORVANE_METHOD(Set), CORVANE_METHOD(CopyFrom))
