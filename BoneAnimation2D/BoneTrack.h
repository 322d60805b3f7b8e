#pragma once

#include "BoneAnimation2D/KeyedValues.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"

namespace KestrumEngine
{
class AnimationCurve;
}
class BoneColliderShape;
class BoneKeyframe;
class CurveKeyList;
class TextureAtlas;

// A colour in effect at a frame: the colour, its blend weight and the in and out tangents of
// red, green, blue, alpha and the weight, in that order.
struct KeyedColorValue
{
    KestrumEngine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float blendWeight = 0.0f;
    float tangents[10] = {};
};

// A colour evaluated for a preview; found is false when the track has no curves.
struct EvaluatedBoneColor
{
    KestrumEngine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    float weight = 0.0f;
    bool found = false;
};

// One bone's keyframes in one clip, sorted by frame. The value of a property at a frame is the
// one of the last keyframe at or before it that keys the property (the queries below), or the
// property's neutral default before any does.
class BoneTrack : public corvane::Object
{
    CORVANE_CLASS(BoneTrack, corvane::Object)

public:
    using KeyframeList = System::Collections::Generic::List<BoneKeyframe*>;
    // How a new keyframe is filled: with its kind's defaults, from the track's first keyframe,
    // or from the keyframe in effect before it.
    static constexpr int32_t kCopyNothing = 0;
    static constexpr int32_t kCopyFirst = 1;
    static constexpr int32_t kCopyPrevious = 2;
    // How FindKeyframe looks: at or after the frame (else before), or at or before it.
    static constexpr int32_t kFindAtOrAfter = 0;
    static constexpr int32_t kFindAtOrBefore = 1;
    // Red, green, blue, alpha and blend weight.
    static constexpr int32_t kColorCurveCount = 5;

    // Holds one keyframe at frame 0 that keys everything.
    static BoneTrack* New(int32_t boneIndex);

    BoneKeyframe* AddKeyframe(int32_t boneIndex, int32_t frame, int32_t copyMode, int32_t kind);
    // The first keyframe at exactly the frame, or null.
    BoneKeyframe* GetKeyframeAt(int32_t frame);
    bool HasKeyframeAt(int32_t frame) { return GetKeyframeAt(frame) != nullptr; }
    BoneKeyframe* FindKeyframe(int32_t frame, int32_t mode);
    // The frame-0 keyframe always stays.
    void RemoveKeyframeAt(int32_t frame);
    // The highest frame of a keyframe that keys anything; -1 when none does.
    int32_t GetLastKeyedFrame();

    int32_t GetKeyTypeAt(int32_t frame);
    TextureAtlas* GetAtlasAt(int32_t frame);
    corvane::String* GetTextureGuidAt(int32_t frame);
    KestrumEngine::Vector2 GetPivotOffsetAt(int32_t frame);
    bool GetUseDefaultPivotAt(int32_t frame);
    int32_t GetDepthAt(int32_t frame);
    BoneColliderShape* GetColliderAt(int32_t frame);
    // Axis 0, 1 or 2 (x, y, z).
    KeyedChannel GetPositionAt(int32_t frame, int32_t axis);
    KeyedChannel GetRotationAt(int32_t frame);
    KeyedChannel GetScaleAt(int32_t frame, int32_t axis);
    KeyedChannel GetScale2DAt(int32_t frame, int32_t axis);
    KeyedColorValue GetColorAt(int32_t frame);

    // The five preview curves at the frame, each clamped to 0..1.
    EvaluatedBoneColor EvaluateColor(int32_t frame);

    void RemoveEmptyKeyframes();
    // Back to one frame-0 keyframe that keys everything.
    void Reset();
    void ClearKeyframes();
    void SetBoneIndex(int32_t index);
    // Moves every keyframe at or after the frame by count.
    void InsertFrames(int32_t frame, int32_t count);
    // Moves every keyframe after the deleted range back by count; those inside it stay.
    void DeleteFrames(int32_t frame, int32_t count);
    void RemoveNegativeFrames();
    void ConvertLegacyPositions();
    void ResetColorKeys();
    void ResetScaleKeys();
    void ClearColliderTags();
    void ResetColorCurves();
    void Enable() { enabled = true; }
    // The five built colour curves, made empty when missing.
    corvane::Array<CurveKeyList*>* GetColorCurves();

    bool hasColorCurves = false;
    corvane::Array<KestrumEngine::AnimationCurve*>* colorPreviewCurves = nullptr;
    int32_t boneIndex = -1;
    KeyframeList* keyframes = nullptr;
    bool mix = false;
    bool enabled = true;
    corvane::Array<CurveKeyList*>* colorCurves = nullptr;

private:
    KeyframeList* Keyframes();
    // Keeps keyframes sharing a frame in their order, and warns of them.
    void SortKeyframesStably();
};
