/*
 * Integrates a min/max curve once or twice when constructed, so that evaluating it later costs
 * only polynomial lookups. The constructor picks the fast or the piecewise form and integrates it
 * in place; Evaluate then has to read it with the evaluator of the same order, which is why the
 * order is stored.
 */
#include "Runtime/Particles/ParticleCurveIntegrals.h"

namespace
{
template<class Form>
void IntegrateForm(Form& form, CurveIntegral::Order order)
{
    if (order == CurveIntegral::kOnce)
        form.Integrate();
    else
        form.DoubleIntegrate();
}
}

CurveIntegral::CurveIntegral(const MinMaxCurve& curve, Order order)
    : m_Order(order),
      m_Fast(curve.HasFastForm()),
      m_Valid(true)
{
    if (m_Fast)
    {
        m_SplitMax = curve.GetMaxForm();
        m_SplitMin = curve.GetMinForm();
        IntegrateForm(m_SplitMax, order);
        IntegrateForm(m_SplitMin, order);
        return;
    }
    m_Valid = curve.FitsPiecewise();
    if (!m_Valid)
        return;
    curve.BuildPiecewiseCubics(m_PiecewiseMax, m_PiecewiseMin);
    IntegrateForm(m_PiecewiseMax, order);
    IntegrateForm(m_PiecewiseMin, order);
}

float CurveIntegral::EvaluateForm(bool max, float t) const
{
    if (m_Fast)
    {
        const SplitCubicCurve& form = max ? m_SplitMax : m_SplitMin;
        return m_Order == kOnce ? form.EvaluateIntegrated(t) : form.EvaluateDoubleIntegrated(t);
    }
    const PiecewiseCubicCurve& form = max ? m_PiecewiseMax : m_PiecewiseMin;
    return m_Order == kOnce ? form.EvaluateIntegrated(t) : form.EvaluateDoubleIntegrated(t);
}

float CurveIntegral::Evaluate(float t, float r) const
{
    if (!m_Valid)
        return 0.0f;
    // A blend of the two integrals: r = 0.25 with 4 from the max form and 2 from the min form
    // gives 2.5.
    return r * EvaluateForm(true, t) + (1.0f - r) * EvaluateForm(false, t);
}
