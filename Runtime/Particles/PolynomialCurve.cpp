/*
 * Turns animation curves into cubic segments whose first and second integrals can be evaluated
 * directly at a time. One form holds two segments around a split time, the other a list with end
 * times and accumulated constants. Build stores plain coefficients; Integrate or DoubleIntegrate
 * then rewrites them in place, so call just one of them, once per build, and afterwards use the
 * evaluation and range methods that match. The rewritten coefficients leave out a factor of x, or
 * x squared, which the evaluators multiply back in.
 */
#include "Runtime/Particles/PolynomialCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kEndTolerance = 1e-4f;
// The double-integral searches sample 20 times at this step, starting at one step.
constexpr float kSampleStep = 0.05f;
constexpr int kSampleCount = 20;

CubicSegment SegmentOf(const AnimationCurve& curve, int index)
{
    float coefficients[4];
    curve.GetSegmentCubic(index, coefficients);
    return {coefficients[0], coefficients[1], coefficients[2], coefficients[3]};
}

CubicSegment ConstantSegment(float value)
{
    return {0.0f, 0.0f, 0.0f, value};
}

void Scale(CubicSegment& segment, float factor)
{
    segment.a *= factor;
    segment.b *= factor;
    segment.c *= factor;
    segment.d *= factor;
}

// The integral is x * (a/4 x^3 + b/3 x^2 + c/2 x + d), and the leading x is left to the evaluator.
// For 2x, c becomes 1, so x = 3 gives 3 * 3 = 9.
void IntegrateSegment(CubicSegment& segment)
{
    segment.a *= 0.25f;
    segment.b /= 3.0f;
    segment.c *= 0.5f;
}

// Integrating twice leaves x * x as the common factor. A constant 4 becomes d = 2, which at x = 3
// gives 9 * 2 = 18.
void DoubleIntegrateSegment(CubicSegment& segment)
{
    segment.a /= 20.0f;
    segment.b /= 12.0f;
    segment.c /= 6.0f;
    segment.d *= 0.5f;
}

// The integral of a plain segment from 0 to x.
float SegmentIntegral(const CubicSegment& s, float x)
{
    // Expects plain coefficients, so it must run before the segment is rewritten by either
    // integration.
    return x * (s.d + x * (s.c * 0.5f + x * (s.b / 3.0f + x * s.a * 0.25f)));
}

// Widens the range by the integrated form's values at the roots of its derivative (the plain
// cubic taken back from the integrated coefficients) inside [start, end), then at end.
template<class Form>
void ExpandByIntegratedSegment(const Form& form, const CubicSegment& integrated, float start, float end,
                               ValueRange& range)
{
    float roots[3];
    // The factors 4, 3, 2 and 1 undo IntegrateSegment. Inside a segment the integral can only turn
    // where the plain cubic is zero, and roots are relative to the segment's start.
    const int count = SolveCubic(4.0f * integrated.a, 3.0f * integrated.b, 2.0f * integrated.c, integrated.d, roots);
    for (int i = 0; i < count; ++i)
    {
        const float t = start + roots[i];
        if (start <= t && t < end)
            ExpandRange(range, form.EvaluateIntegrated(t));
    }
    ExpandRange(range, form.EvaluateIntegrated(end));
}

template<class Form>
ValueRange SampleDoubleIntegrated(const Form& form)
{
    // Starting at zero covers t = 0, where the double integral vanishes. The extremes come from
    // samples, not from solving for turning points.
    ValueRange range(0.0f, 0.0f);
    float t = kSampleStep;
    for (int i = 0; i < kSampleCount; ++i)
    {
        ExpandRange(range, form.EvaluateDoubleIntegrated(t));
        t += kSampleStep;
    }
    return range;
}
}

void ExpandRange(ValueRange& range, float value)
{
    // The two tests are independent and only widen the range, so the caller must seed it with a
    // value that belongs in it.
    if (value < range.first)
        range.first = value;
    if (range.second < value)
        range.second = value;
}

// Writes the real roots of ax^3 + bx^2 + cx + d and returns their number; later entries of roots
// stay unset. Roots come in no fixed order and a repeated root can appear twice.
int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    // A tiny leading coefficient would blow up the divisions below, so the equation drops to a
    // quadratic, then a linear one. A constant reports no roots, even when it is zero everywhere.
    if (std::fabs(a) < 1e-4f)
    {
        if (std::fabs(b) < 1e-5f)
        {
            if (std::fabs(c) <= 1e-5f)
                return 0;
            roots[0] = -d / c;
            return 1;
        }
        const float discriminant = c * c - 4.0f * b * d;
        if (discriminant < 0.0f)
            return 0;
        const float root = std::sqrt(discriminant);
        // For x^2 - 3x + 2 the discriminant is 1 and the roots are 0.5 * (1 + 3) = 2 and 0.5 * (-1
        // + 3) = 1.
        roots[0] = (0.5f / b) * (root - c);
        roots[1] = (0.5f / b) * (-root - c);
        return 2;
    }

    // Substituting x = y - f removes the square term and leaves y^3 + 3gy + 2q = 0. The sign of
    // g^3 + q^2 then selects the cube-root formula or, for three distinct real roots, the cosine
    // one.
    const double f = double(b) / (3.0 * a);
    const double g = double(c) / (3.0 * a) - f * f;
    const double h = g * g * g;
    const double q = double(d) / (2.0 * a) + f * f * f - (double(c) / a) * f / 2.0;
    const double discriminant = h + q * q;
    double first;
    if (discriminant >= 0.0)
    {
        const double l = std::cbrt(std::sqrt(discriminant) - q);
        // A zero cube root (x^3 = 0 after the shift) has the shifted root 0.
        first = l != 0.0 ? l - f - g / l : -f;
    }
    else
    {
        // The discriminant is negative here, so h is too and r is above zero. The clamp keeps
        // rounding from pushing the argument outside the domain of acos.
        const double r = std::sqrt(-h);
        const double theta = std::acos(std::clamp(-q / r, -1.0, 1.0));
        const double rootR = std::cbrt(r);
        first = (rootR - g / rootR) * std::cos(theta / 3.0) - f;
    }

    const float x1 = static_cast<float>(first);
    roots[0] = x1;
    // Dividing the cubic by (x - x1) leaves a quadratic for the other roots. For x^3 - 6x^2 + 11x
    // - 6 with x1 = 3, bb is -3 and cc is 2, giving 2 and 1.
    const float bb = x1 * a + b;
    const float cc = x1 * b + c + x1 * x1 * a;
    const float discriminant2 = bb * bb - 4.0f * a * cc;
    if (discriminant2 < 0.0f)
        return 1;
    const float root = std::sqrt(discriminant2);
    roots[1] = (0.5f / a) * (root - bb);
    roots[2] = (0.5f / a) * (-root - bb);
    return 3;
}

bool SplitCubicCurve::CanBuild(const AnimationCurve& curve)
{
    const size_t count = curve.GetKeyCount();
    if (count > 3)
        return false;
    if (count <= 1)
        return true;
    const auto& keys = curve.GetKeys();
    // Two or three keys must span 0 to 1, since this form has no segments for holding a value
    // before the first key or after the last.
    return std::fabs(keys[0].time) <= kEndTolerance && std::fabs(keys[count - 1].time - 1.0f) <= kEndTolerance;
}

bool SplitCubicCurve::Build(const AnimationCurve& curve, float scale)
{
    if (!CanBuild(curve))
        return false;
    segments[0] = segments[1] = ConstantSegment(0.0f);
    splitTime = 1.0f;
    integralAtSplit = 0.0f;
    const size_t count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0].d = segments[1].d = curve.GetKeys()[0].value * scale;
        return true;
    }
    segments[0] = SegmentOf(curve, 0);
    // With two keys splitTime stays 1, so for t up to 1 only the first segment counts.
    if (count == 3)
    {
        segments[1] = SegmentOf(curve, 1);
        splitTime = curve.GetKeys()[1].time;
    }
    else
        segments[1] = segments[0];
    Scale(segments[0], scale);
    Scale(segments[1], scale);
    return true;
}

float SplitCubicCurve::Evaluate(float t) const
{
    return splitTime < t ? segments[1].Evaluate(t - splitTime) : segments[0].Evaluate(t);
}

void SplitCubicCurve::Integrate()
{
    IntegrateSegment(segments[0]);
    IntegrateSegment(segments[1]);
}

void SplitCubicCurve::DoubleIntegrate()
{
    // Must be taken before the next two calls overwrite the plain coefficients.
    integralAtSplit = SegmentIntegral(segments[0], splitTime);
    DoubleIntegrateSegment(segments[0]);
    DoubleIntegrateSegment(segments[1]);
}

float SplitCubicCurve::EvaluateIntegrated(float t) const
{
    // Up to the split x is 0 and the second term vanishes; beyond it u stays at splitTime and
    // contributes the first segment's full integral.
    const float u = std::min(t, splitTime);
    const float x = std::max(t - splitTime, 0.0f);
    return u * segments[0].Evaluate(u) + x * segments[1].Evaluate(x);
}

float SplitCubicCurve::EvaluateDoubleIntegrated(float t) const
{
    const float u = std::min(splitTime, t);
    const float x = std::max(t - splitTime, 0.0f);
    // The integral reached at the split keeps adding linearly after it. For a constant 2 split at
    // 0.5, t = 1 gives 0.5 * 1 + 0.25 * 1 + 0.25 * 1 = 1.
    return x * integralAtSplit + u * u * segments[0].Evaluate(u) + x * x * segments[1].Evaluate(x);
}

ValueRange SplitCubicCurve::FindIntegratedRange() const
{
    ValueRange range(0.0f, 0.0f);
    ExpandByIntegratedSegment(*this, segments[0], 0.0f, splitTime, range);
    ExpandByIntegratedSegment(*this, segments[1], splitTime, 1.0f, range);
    return range;
}

ValueRange SplitCubicCurve::FindDoubleIntegratedRange() const
{
    return SampleDoubleIntegrated(*this);
}

bool PiecewiseCubicCurve::Fits(const AnimationCurve& curve)
{
    const size_t count = curve.GetKeyCount();
    if (count == 0)
        return true;
    const auto& keys = curve.GetKeys();
    // There are count - 1 segments between keys, plus a constant one at each side where the keys
    // do not reach 0 or 1. Keys at 0.2, 0.5 and 1 need 3.
    const size_t needed = count - (keys[0].time == 0.0f ? 1 : 0) + (keys[count - 1].time != 1.0f ? 1 : 0);
    return needed <= kMaxSegments;
}

bool PiecewiseCubicCurve::Build(const AnimationCurve& curve, float scale)
{
    KS_ASSERT(Fits(curve));
    *this = PiecewiseCubicCurve();
    segmentCount = 1;
    endTimes[0] = kLastEndTime;
    const size_t count = curve.GetKeyCount();
    if (count == 0)
        return true;
    const auto& keys = curve.GetKeys();
    if (count == 1)
    {
        segments[0].d = keys[0].value * scale;
        return true;
    }
    int next = 0;
    if (keys[0].time != 0.0f)
    {
        segments[next] = ConstantSegment(keys[0].value);
        endTimes[next++] = keys[0].time;
    }
    for (size_t k = 0; k + 1 < count; ++k)
    {
        segments[next] = SegmentOf(curve, static_cast<int>(k));
        endTimes[next++] = keys[k + 1].time;
    }
    if (keys[count - 1].time != 1.0f)
    {
        segments[next] = ConstantSegment(keys[count - 1].value);
        endTimes[next++] = kLastEndTime;
    }
    segmentCount = next;
    // The last segment ends at kLastEndTime even when its key sits at 1.
    endTimes[next - 1] = kLastEndTime;
    for (int i = 0; i < segmentCount; ++i)
        Scale(segments[i], scale);
    return true;
}

void PiecewiseCubicCurve::ComputeIntegralConstants()
{
    integralConstants[0] = 0.0f;
    // Each constant is the integral accumulated up to its segment's start, so this needs plain
    // coefficients and runs before they are rewritten.
    for (int i = 0; i + 1 < segmentCount; ++i)
        integralConstants[i + 1] = integralConstants[i] + SegmentIntegral(segments[i], endTimes[i] - StartTime(i));
}

void PiecewiseCubicCurve::Integrate()
{
    ComputeIntegralConstants();
    for (int i = 0; i < segmentCount; ++i)
        IntegrateSegment(segments[i]);
}

void PiecewiseCubicCurve::DoubleIntegrate()
{
    ComputeIntegralConstants();
    float sum = 0.0f;
    for (int i = 0; i < segmentCount; ++i)
    {
        // The segment is rewritten first because the sum below evaluates it in its
        // double-integrated form.
        DoubleIntegrateSegment(segments[i]);
        doubleIntegralConstants[i] = sum;
        const float length = std::max(endTimes[i] - StartTime(i), 0.0f);
        sum += length * integralConstants[i] + length * length * segments[i].Evaluate(length);
    }
}

int PiecewiseCubicCurve::FindSegment(float t) const
{
    // A time equal to an end time belongs to the earlier segment, and -1 means t lies past the
    // last end.
    for (int i = 0; i < segmentCount; ++i)
        if (endTimes[i] >= t)
            return i;
    return -1;
}

float PiecewiseCubicCurve::EvaluateIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - StartTime(i);
    return integralConstants[i] + x * segments[i].Evaluate(x);
}

float PiecewiseCubicCurve::EvaluateDoubleIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - StartTime(i);
    // The terms are the double integral at the segment's start, the first integral there carried
    // over x, and the segment's own part.
    return doubleIntegralConstants[i] + x * integralConstants[i] + x * x * segments[i].Evaluate(x);
}

ValueRange PiecewiseCubicCurve::FindIntegratedRange() const
{
    ValueRange range(0.0f, 0.0f);
    for (int i = 0; i < segmentCount; ++i)
        ExpandByIntegratedSegment(*this, segments[i], StartTime(i), endTimes[i], range);
    return range;
}

ValueRange PiecewiseCubicCurve::FindDoubleIntegratedRange() const
{
    return SampleDoubleIntegrated(*this);
}

void SetConstantCurve(AnimationCurve& curve, SplitCubicCurve& form, float value)
{
    auto& keys = curve.GetKeys();
    // Resizing leaves the keys uninitialized, so both are assigned at once. Keys at 0 and 1
    // satisfy CanBuild, and the cache is reset before Build reads the edited curve.
    keys.resize_uninitialized(2);
    keys[0] = Keyframe(0.0f, value);
    keys[1] = Keyframe(1.0f, value);
    curve.ResetCache();
    form.Build(curve, 1.0f);
}
