#pragma once

#include "Runtime/Animation/Core/Clip.h"
#include "Tests/Support/Animation/AnimationBlob.h"

#include <vector>

// Compiles editable curves into the runtime's clip blob: the writer of clip data that the
// runtime only reads.
struct HermiteKey
{
    float time;
    float value;
    float inSlope;
    float outSlope;
};

struct ClipSource
{
    // Each streamed curve's keys in time order.
    std::vector<std::vector<HermiteKey>> streamed;
    // Dense curves: frame values of each curve, every curve with the same number of frames.
    std::vector<std::vector<float>> dense;
    float denseSampleRate = 30.0f;
    float denseBeginTime = 0.0f;
    std::vector<float> constants;
};

// The key stream of the curves: one frame per distinct key time, keys as cubic coefficients of the
// Hermite segment they start (the last key of a curve holds its value), then a sentinel frame at
// infinity.
std::vector<uint32_t> BuildKeyStream(const std::vector<std::vector<HermiteKey>>& curves);

// The value of the Hermite curve at time, held constant outside its keys; the reference the
// sampled values are checked against.
float EvaluateHermite(const std::vector<HermiteKey>& keys, float time);

struct ClipLayout
{
    std::vector<uint32_t> stream;
    uint32_t streamedCurveCount = 0;
    int32_t denseFrameCount = 0;
    uint32_t denseCurveCount = 0;
    float denseSampleRate = 30.0f;
    float denseBeginTime = 0.0f;
    std::vector<float> denseSamples;
    std::vector<float> constants;
};

ClipLayout LayOutClip(const ClipSource& source);
// The flattened Clip of the layout, exactly as laid out (also when the layout is inconsistent).
AnimationBlob<halvorn::Clip> FlattenClip(const ClipLayout& layout);
