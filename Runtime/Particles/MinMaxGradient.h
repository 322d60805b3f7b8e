#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Gradient.h"

#include <cstdint>

// A particle colour setting: a colour, a gradient over normalized time, or a random pick per
// particle between two colours or two gradients.
class MinMaxGradient
{
public:
    // Both gradients opaque white, both colours opaque white, the colour state.
    MinMaxGradient();

    // At normalized time t with the random byte r8 (the second value is never reached exactly).
    ColorRGBA32 Evaluate(float t, uint8_t r8) const;
    // The merged form of the max gradient, and in state 3 of the min gradient.
    void BuildMergedGradients(GradientEvaluationTable& max, GradientEvaluationTable& min) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    static constexpr bool kMightContainReferences = false;
    // "maxGradient", "minGradient" ("GradientNEW"), "minColor", "maxColor" ("ColorRGBA"),
    // "minMaxState" ("SInt16"), aligned.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor;
    ColorRGBA32 maxColor;
    int16_t minMaxState;
};

// 0 below t = 0, 65535 above t = 1, else t 65535 rounded.
uint32_t GradientTime16(float t);
// The gradient's colour at t from its keys, colour and alpha keys apart.
ColorRGBA32 EvaluateGradientKeys(const Gradient& gradient, float t);
// The merged form's colour at t; opaque white with fewer than two entries.
ColorRGBA32 EvaluateMergedGradient(const GradientEvaluationTable& merged, float t);
ColorRGBA32 LerpGradients(const Gradient& min, const Gradient& max, uint8_t r8, float t);
ColorRGBA32 LerpMergedGradients(const GradientEvaluationTable& min, const GradientEvaluationTable& max, uint8_t r8,
                                float t);

// (scale, offset) that map min to 0 and max to 1.
struct ScaleOffset
{
    float scale;
    float offset;
};
ScaleOffset RangeToScaleOffset(float min, float max);
