/*
 * Compiles Hermite curves into a clip and wraps it in a muscle clip constant whose channel table,
 * start and stop values match those curves. The constant points into members of the fixture, so it
 * is valid only as long as the fixture. After a change of the start or stop time, the derived
 * values stay old until their update methods are called.
 */
#include "Tests/Support/Animation/MuscleClipBuilder.h"

#include "Runtime/Animation/Core/HumanPose.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"

using namespace halvorn;

MuscleClipFixture::MuscleClipFixture(const std::vector<std::vector<HermiteKey>>& curves,
                                     const std::vector<int>& channels, float startTime, float stopTime)
    : m_Curves(curves),
      m_Constant(std::make_unique<ClipMuscleConstant>())
{
    ClipSource source;
    source.streamed = curves;
    m_Clip = FlattenClip(LayOutClip(source));
    ClipMuscleConstant& c = *m_Constant;
    InitHumanPose(c.m_DeltaPose);
    c.m_StartX = c.m_LeftFootStartX = c.m_RightFootStartX = kIdentityXform;
    c.m_Clip = &m_Clip.Get();
    c.m_StartTime = startTime;
    c.m_StopTime = stopTime;
    // -1 means no curve drives the channel. With channels {7, 3}, entry 7 becomes 0 and entry 3
    // becomes 1; if a channel is listed twice, the later curve wins.
    for (int32_t& index : c.m_IndexArray)
        index = -1;
    for (size_t i = 0; i < channels.size(); ++i)
        c.m_IndexArray[channels[i]] = static_cast<int32_t>(i);
    UpdateStartStopValues();
    m_Memory = CreateClipMemory(m_Clip.Get(), static_cast<int32_t>(curves.size()), m_Allocator);
}

MuscleClipFixture::~MuscleClipFixture()
{
    DestroyClipMemory(m_Memory, m_Allocator);
}

std::vector<float> MuscleClipFixture::ValuesAt(float time)
{
    std::vector<float> values;
    for (uint32_t i = 0; i < CurveCount(); ++i)
        values.push_back(EvaluateClipCurve(m_Clip.Get(), time, *m_Memory, i));
    return values;
}

// Evaluates the source keys, not the compiled clip. The pointer is set again at the end because
// refilling m_Deltas may move its storage.
void MuscleClipFixture::UpdateStartStopValues()
{
    m_Deltas.clear();
    for (const auto& keys : m_Curves)
        m_Deltas.push_back(
            {EvaluateHermite(keys, m_Constant->m_StartTime), EvaluateHermite(keys, m_Constant->m_StopTime)});
    m_Constant->m_ValueArrayDeltaCount = static_cast<uint32_t>(m_Deltas.size());
    m_Constant->m_ValueArrayDelta = m_Deltas.empty() ? nullptr : m_Deltas.data();
}

// Reads both poses through the channel table at the current start and stop times. Until this is
// called, the start transforms are the identity.
void MuscleClipFixture::DeriveHumanStartAndDelta()
{
    ClipMuscleConstant& c = *m_Constant;
    HumanPose start, stop;
    InitHumanPose(start);
    InitHumanPose(stop);
    const std::vector<float> startValues = ValuesAt(c.m_StartTime);
    const std::vector<float> stopValues = ValuesAt(c.m_StopTime);
    ReadHumanPoseFromValues(c, startValues.data(), CurveCount(), start);
    ReadHumanPoseFromValues(c, stopValues.data(), CurveCount(), stop);
    c.m_StartX = start.m_RootX;
    c.m_LeftFootStartX = start.m_GoalArray[0].m_X;
    c.m_RightFootStartX = start.m_GoalArray[1].m_X;
    SubHumanPose(c.m_DeltaPose, start, stop);
}

void MuscleClipFixture::SetReferencePose(std::vector<float> values)
{
    m_ReferencePose = std::move(values);
    m_Constant->m_ValueArrayReferencePoseCount = static_cast<uint32_t>(m_ReferencePose.size());
    m_Constant->m_ValueArrayReferencePose = m_ReferencePose.empty() ? nullptr : m_ReferencePose.data();
}

// For a = 1, b = 2 over 0 to 3, the keys are value 1 at 0 and value 7 at 3, with slope 2 on both
// sides.
std::vector<HermiteKey> LineKeys(float a, float b, float t0, float t1)
{
    return {{t0, a + b * t0, b, b}, {t1, a + b * t1, b, b}};
}
