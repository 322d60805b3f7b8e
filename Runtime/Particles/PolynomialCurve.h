#pragma once

#include "Runtime/CoreServices/Math/AnimationCurve.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// A value range being widened: (+inf, -inf) is empty.
typedef std::pair<float, float> ValueRange;

// min becomes value when value < min, max when max < value.
void ExpandRange(ValueRange& range, float value);

// The real roots of a x^3 + b x^2 + c x + d: count of them in roots[0 .. count - 1].
int SolveCubic(float a, float b, float c, float d, float roots[3]);

// One cubic d + x (c + x (b + x a)), x measured from the segment's start.
struct CubicSegment
{
    float a, b, c, d;

    float Evaluate(float x) const { return d + x * (c + x * (b + x * a)); }
};

// The fast form of a curve of at most three keys that starts at 0 and ends at 1: two cubic
// segments and the time where the second begins. Plain, integrated or double-integrated; the
// evaluation of each state is used only on that state.
struct SplitCubicCurve
{
    CubicSegment segments[2];
    float splitTime;
    // The first segment's integral up to the split; set by DoubleIntegrate.
    float integralAtSplit;

    static bool CanBuild(const AnimationCurve& curve);
    // The curve times the scale; false (the form untouched) when CanBuild fails.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    // Over [0, 1], always including 0.
    ValueRange FindIntegratedRange() const;
    ValueRange FindDoubleIntegratedRange() const;
};

static_assert(sizeof(SplitCubicCurve) == 40 && std::is_trivially_copyable_v<SplitCubicCurve>);

// The general form: up to eight cubic segments with leading and trailing constants, for integrals
// and ranges of curves that the split form cannot take.
struct PiecewiseCubicCurve
{
    static constexpr int kMaxSegments = 8;
    // The last segment ends a little past 1 so that every time up to 1 finds one.
    static constexpr float kLastEndTime = 1.01f;

    CubicSegment segments[kMaxSegments];
    float integralConstants[kMaxSegments];
    float doubleIntegralConstants[kMaxSegments];
    float endTimes[kMaxSegments];
    int32_t segmentCount;

    static bool Fits(const AnimationCurve& curve);
    // The curve times the scale; callers test Fits first.
    bool Build(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    // 1.0 beyond the last segment.
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    ValueRange FindIntegratedRange() const;
    ValueRange FindDoubleIntegratedRange() const;

private:
    void ComputeIntegralConstants();
    float StartTime(int i) const { return i == 0 ? 0.0f : endTimes[i - 1]; }
    // The segment holding t, or -1.
    int FindSegment(float t) const;
};

static_assert(std::is_trivially_copyable_v<PiecewiseCubicCurve>);

// The curve becomes the constant value (keys at 0 and 1, flat) and the form its split form.
void SetConstantCurve(AnimationCurve& curve, SplitCubicCurve& form, float value);
