/*
 * Evaluates a setting made of curves times a scalar, and finds the ranges of its values and
 * integrals. In the curve states Evaluate reads a pair of split cubics while fastForm is set, else
 * the key curves; the integral ranges make the same choice, with piecewise cubics as the fallback.
 * The scalar is multiplied into the split forms when they are built, so after a change to a curve,
 * the scalar or the state they are out of date until BuildSplitCubics runs.
 */
#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The value of a curve's first key, 0 for a curve without keys.
float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() != 0 ? curve.GetKeys()[0].value : 0.0f;
}

ValueRange Union(const ValueRange& a, const ValueRange& b)
{
    return ValueRange(std::min(a.first, b.first), std::max(a.second, b.second));
}
}

MinMaxCurve::MinMaxCurve() : scalar(1.0f), minMaxState(kMinMaxScalar), fastForm(false)
{
    // Both forms are filled but fastForm stays false; in the constant state Evaluate returns the
    // scalar before it looks at them.
    SetConstantCurve(maxCurve, maxForm, 1.0f);
    SetConstantCurve(minCurve, minForm, 0.0f);
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    if (minMaxState == kMinMaxRandomBetweenTwoConstants)
        return (1.0f - r) * (scalar * FirstKeyValue(minCurve)) + r * (scalar * FirstKeyValue(maxCurve));
    if (minMaxState == kMinMaxScalar)
        return scalar;
    // With a single curve both forms come from maxCurve, so the blend gives that curve whatever r
    // is. With two curves at 2 and 6, r = 0.25 gives 0.75 * 2 + 0.25 * 6 = 3. The scalar is
    // already inside the forms and must not be applied again.
    if (fastForm)
        return (1.0f - r) * minForm.Evaluate(t) + r * maxForm.Evaluate(t);
    const float value = scalar * maxCurve.Evaluate(t);
    if (minMaxState == kMinMaxRandomBetweenTwoCurves)
        return r * value + (1.0f - r) * scalar * minCurve.Evaluate(t);
    return value;
}

bool MinMaxCurve::BuildSplitCubics()
{
    // If the max form fails, && skips the min form, which keeps its old contents, so neither may
    // be read while the flag is false.
    fastForm = maxForm.Build(maxCurve, scalar) && minForm.Build(SecondCurve(), scalar);
    return fastForm;
}

void MinMaxCurve::BuildPiecewiseCubics(PiecewiseCubicCurve& max, PiecewiseCubicCurve& min) const
{
    max.Build(maxCurve, scalar);
    min.Build(SecondCurve(), scalar);
}

bool MinMaxCurve::FitsPiecewise() const
{
    return PiecewiseCubicCurve::Fits(maxCurve) && (!UsesMinCurve() || PiecewiseCubicCurve::Fits(minCurve));
}

ValueRange MinMaxCurve::FindValueRange() const
{
    // Starts inverted, so the first value found sets both ends.
    ValueRange range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    FindCurveValueRange(maxCurve, range);
    if (UsesMinCurve())
        FindCurveValueRange(minCurve, range);
    return ValueRange(scalar * range.first, scalar * range.second);
}

// Both forms of the curve pair, integrated once or twice by the step, searched by the search; the
// fast forms when they are valid, else the piecewise ones.
template<class Step, class Search>
ValueRange MinMaxCurve::FindRangeOfForms(Step step, Search search) const
{
    if (fastForm)
    {
        // Copies, because the step integrates in place and Evaluate still needs the members as
        // plain values.
        SplitCubicCurve max = maxForm;
        SplitCubicCurve min = minForm;
        step(max), step(min);
        return Union(search(min), search(max));
    }
    PiecewiseCubicCurve max, min;
    BuildPiecewiseCubics(max, min);
    step(max), step(min);
    return Union(search(min), search(max));
}

ValueRange MinMaxCurve::FindIntegratedRange() const
{
    return FindRangeOfForms([](auto& form) { form.Integrate(); },
                            [](const auto& form) { return form.FindIntegratedRange(); });
}

ValueRange MinMaxCurve::FindDoubleIntegratedRange() const
{
    return FindRangeOfForms([](auto& form) { form.DoubleIntegrate(); },
                            [](const auto& form) { return form.FindDoubleIntegratedRange(); });
}

void FindCurveValueRange(const AnimationCurve& curve, ValueRange& range)
{
    const size_t count = curve.GetKeyCount();
    if (count == 0)
        return;
    const auto& keys = curve.GetKeys();
    // Later keys are covered as segment ends, so a lone key gives just its own value.
    ExpandRange(range, keys[0].value);
    for (size_t k = 0; k + 1 < count; ++k)
    {
        float coefficients[4];
        curve.GetSegmentCubic(static_cast<int>(k), coefficients);
        const CubicSegment cubic{coefficients[0], coefficients[1], coefficients[2], coefficients[3]};
        const float length = keys[k + 1].time - keys[k].time;
        // Where the derivative 3a x^2 + 2b x + c is 0.
        float roots[2];
        int rootCount = 0;
        const float a3 = 3.0f * cubic.a;
        const float b2 = 2.0f * cubic.b;
        // Dividing by a tiny a3 would blow up, so the derivative is then solved as a line. For
        // -4x^2 + 4x over length 1, b2 = -8 and c = 4 give the root 0.5, whose value 1 lies above
        // both ends at 0.
        if (std::fabs(a3) < 1e-5f)
        {
            if (std::fabs(b2) > 1e-5f)
                roots[rootCount++] = -cubic.c / b2;
        }
        else
        {
            const float discriminant = b2 * b2 - 4.0f * a3 * cubic.c;
            if (discriminant >= 0.0f)
            {
                roots[rootCount++] = (0.5f / a3) * (std::sqrt(discriminant) - b2);
                roots[rootCount++] = (0.5f / a3) * (-std::sqrt(discriminant) - b2);
            }
        }
        for (int i = 0; i < rootCount; ++i)
            if (roots[i] >= 0.0f && keys[k].time + roots[i] < keys[k + 1].time)
                ExpandRange(range, cubic.Evaluate(roots[i]));
        ExpandRange(range, cubic.Evaluate(length));
    }
}
