#pragma once

#include "Runtime/Animation/Core/MuscleClip.h"
#include "Tests/Support/Animation/ClipBuilder.h"

#include <memory>
#include <vector>

// A muscle clip for tests: streamed curves compiled by the clip writer, a channel table naming them,
// and start and stop values taken from the curves themselves.
class MuscleClipFixture
{
public:
    // curves[i] drives channel channels[i].
    MuscleClipFixture(const std::vector<std::vector<HermiteKey>>& curves, const std::vector<int>& channels,
                      float startTime, float stopTime);
    MuscleClipFixture(const MuscleClipFixture&) = delete;
    MuscleClipFixture& operator=(const MuscleClipFixture&) = delete;
    ~MuscleClipFixture();

    halvorn::ClipMuscleConstant& Constant() { return *m_Constant; }
    halvorn::ClipMemory& Memory() { return *m_Memory; }
    const halvorn::Clip& Clip() const { return m_Clip.Get(); }
    // Every curve's value at a clip time, in curve order (what EvaluateClip hands the evaluation).
    std::vector<float> ValuesAt(float time);
    uint32_t CurveCount() const { return static_cast<uint32_t>(m_Curves.size()); }
    // Recomputes the stored start and stop values after the test changed the start or stop time.
    void UpdateStartStopValues();
    // The humanoid start values from the curves: m_StartX and the feet at the start time, and
    // m_DeltaPose as the start pose relative to the stop pose.
    void DeriveHumanStartAndDelta();
    // Adds a reference pose (one value per curve).
    void SetReferencePose(std::vector<float> values);

private:
    std::vector<std::vector<HermiteKey>> m_Curves;
    AnimationBlob<halvorn::Clip> m_Clip;
    std::unique_ptr<halvorn::ClipMuscleConstant> m_Constant;
    std::vector<halvorn::ValueDelta> m_Deltas;
    std::vector<float> m_ReferencePose;
    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    halvorn::ClipMemory* m_Memory = nullptr;
};

// Keys of a straight line value(t) = a + b t between t0 and t1 (two keys, slopes b: exact cubic).
std::vector<HermiteKey> LineKeys(float a, float b, float t0, float t1);
// Keys of f (with derivative df) every step seconds over [t0, t1]: Hermite keys exact in value and
// slope, so the sampled curve follows f closely.
template<class F, class DF>
std::vector<HermiteKey> FunctionKeys(F f, DF df, float t0, float t1, float step)
{
    std::vector<HermiteKey> keys;
    const int count = static_cast<int>((t1 - t0) / step + 0.5f);
    for (int i = 0; i <= count; ++i)
    {
        const float t = t0 + step * float(i);
        keys.push_back({t, f(t), df(t), df(t)});
    }
    return keys;
}
