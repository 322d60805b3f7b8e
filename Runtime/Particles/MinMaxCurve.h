#pragma once

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/Particles/PolynomialCurve.h"

#include <cstdint>

// How a MinMaxCurve's value is chosen.
enum MinMaxCurveState : int16_t
{
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxRandomBetweenTwoCurves = 2,
    kMinMaxRandomBetweenTwoConstants = 3,
};

// A particle setting: a constant, a curve over normalized time, or a random pick per particle
// between two curves or two constants, all times one scalar. The two split forms are its fast form,
// rebuilt by BuildSplitCubics after every change and read.
class MinMaxCurve
{
public:
    // Scalar 1, constant state; max curve the constant 1, min curve the constant 0.
    MinMaxCurve();

    // At normalized time t with the random factor r in [0, 1].
    float Evaluate(float t, float r = 1.0f) const;
    // Both split forms from the curves and the scalar; the result becomes the fast-form flag.
    bool BuildSplitCubics();
    void BuildPiecewiseCubics(PiecewiseCubicCurve& max, PiecewiseCubicCurve& min) const;
    bool FitsPiecewise() const;
    ValueRange FindValueRange() const;
    // Of the integral (double integral) from 0 to t over t in [0, 1]; both include 0.
    ValueRange FindIntegratedRange() const;
    ValueRange FindDoubleIntegratedRange() const;

    float GetScalar() const { return scalar; }
    void SetScalar(float value) { scalar = value; }
    int16_t GetState() const { return minMaxState; }
    void SetState(int16_t state) { minMaxState = state; }
    bool HasFastForm() const { return fastForm; }
    // The fast forms, valid while HasFastForm; the min form is the max one unless the state
    // picks between two.
    const SplitCubicCurve& GetMaxForm() const { return maxForm; }
    const SplitCubicCurve& GetMinForm() const { return minForm; }
    AnimationCurve& GetMaxCurve() { return maxCurve; }
    AnimationCurve& GetMinCurve() { return minCurve; }
    const AnimationCurve& GetMaxCurve() const { return maxCurve; }
    const AnimationCurve& GetMinCurve() const { return minCurve; }

    static const char* GetTypeString() { return "MinMaxCurve"; }
    static constexpr bool kMightContainReferences = false;
    // "scalar", "maxCurve", "minCurve", "minMaxState" ("SInt16"), aligned; every reader rebuilds the
    // fast form afterwards.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    bool UsesMinCurve() const
    {
        return minMaxState == kMinMaxRandomBetweenTwoCurves || minMaxState == kMinMaxRandomBetweenTwoConstants;
    }
    const AnimationCurve& SecondCurve() const { return UsesMinCurve() ? minCurve : maxCurve; }
    template<class Step, class Search>
    ValueRange FindRangeOfForms(Step step, Search search) const;

    SplitCubicCurve maxForm;
    SplitCubicCurve minForm;
    float scalar;
    int16_t minMaxState;
    bool fastForm;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

// All three in the constant state: one value for every particle.
inline bool AllCurvesConstant(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    return x.GetState() == kMinMaxScalar && y.GetState() == kMinMaxScalar && z.GetState() == kMinMaxScalar;
}

// Widens the range by every value the curve takes between its first and last key.
void FindCurveValueRange(const AnimationCurve& curve, ValueRange& range);
