#pragma once

#include "BoneAnimation2D/BoneData.h"

// A keyframe picked in the editor: its bone, the hierarchy entry it was picked through, its frame
// and the frame it is to go to.
class KeyframeRef : public corvane::Object
{
    CORVANE_CLASS(KeyframeRef, corvane::Object)

public:
    using Hierarchy = System::Collections::Generic::List<BoneHierarchyEntry*>;

    static KeyframeRef* New(int32_t boneIndex, int32_t hierarchyIndex, int32_t frame, int32_t targetFrame);
    static KeyframeRef* New(KeyframeRef* other);
    // The bone is the hierarchy entry's; a hierarchy index the list lacks gives bone -1 and an
    // error. targetFrame starts at frame.
    static KeyframeRef* FromSelection(Hierarchy* hierarchy, int32_t hierarchyIndex, int32_t frame);

    // The target frame stays.
    void Set(int32_t bone, int32_t hierarchy, int32_t atFrame);
    void CopyFrom(KeyframeRef* other);

    int32_t boneIndex = -1;
    int32_t hierarchyIndex = -1;
    int32_t frame = 0;
    int32_t targetFrame = 0;
};
