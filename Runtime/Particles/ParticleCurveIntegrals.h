#pragma once

#include "Runtime/Particles/MinMaxCurve.h"

// A curve's integral (or double integral) over normalized time from 0, for the closed forms of
// procedural systems: the fast forms when the curve has them, else its piecewise forms. Curves
// that fit neither integrate to 0 (procedural systems never hold them).
class CurveIntegral
{
public:
    enum Order
    {
        kOnce = 1,
        kTwice = 2,
    };

    CurveIntegral(const MinMaxCurve& curve, Order order);

    // r of the max form's integral at t and 1 - r of the min form's.
    float Evaluate(float t, float r) const;

private:
    float EvaluateForm(bool max, float t) const;

    Order m_Order;
    bool m_Fast;
    bool m_Valid;
    SplitCubicCurve m_SplitMax{}, m_SplitMin{};
    PiecewiseCubicCurve m_PiecewiseMax{}, m_PiecewiseMin{};
};
