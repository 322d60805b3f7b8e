#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"

namespace KestrumEngine
{
class AnimationCurve;
}

class BoneTrack;
class ClipData;
class CurveKeyList;

// A keyed bone colour at one frame: found or not, the colour and its blend weight.
struct KeyedBoneColor
{
    bool found = false;
    KestrumEngine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    float weight = 0.0f;
};

// One track of a clip as the player keeps it: the stored keys of its five colour curves (red,
// green, blue, alpha, blend weight; time in frames) and the curves built from them.
class PlayerClipBone : public corvane::Object
{
    CORVANE_CLASS(PlayerClipBone, corvane::Object)

public:
    static constexpr int32_t kCurveCount = 5;

    static PlayerClipBone* New(BoneTrack* track);

    // A weight curve of a single key of value 0 keys no colour.
    void BuildCurves();
    // Each curve at the frame, clamped to 0..1.
    KeyedBoneColor EvaluateColor(float frame);

    corvane::Array<KestrumEngine::AnimationCurve*>* curves = nullptr;
    int32_t dataBoneIndex = -1;
    bool mixing = false;
    bool hasColor = false;
    corvane::Array<CurveKeyList*>* keyLists = nullptr;
};

// One clip as the player keeps it, built from the clip's data.
class PlayerClip : public corvane::Object
{
    CORVANE_CLASS(PlayerClip, corvane::Object)

public:
    using BoneList = System::Collections::Generic::List<PlayerClipBone*>;

    static PlayerClip* New(ClipData* clip);

    void BuildCurves();
    // Nothing for a bone outside the mix of a mixing clip, or without a track.
    KeyedBoneColor GetBoneColor(int32_t dataBoneIndex, float frame);

    corvane::String* name = nullptr;
    float frameRate = 0.0f;
    int32_t clipSetting = 0;
    bool mixing = false;
    int32_t blendMode = 0;
    int32_t layer = 0;
    float weight = 1.0f;
    // One per track, so indexed by data bone.
    BoneList* bones = nullptr;
};
