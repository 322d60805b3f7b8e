// The realtime reflection-probe queue over frames: time slicing, the quality switch, every-frame
// refresh, whole updates per bounce, and the pooled work textures.

#include "Runtime/Rendering/Lighting/RealtimeReflectionProbes.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
// Probes of a type that renders nothing: the queue runs without drawing.
constexpr int32_t kQueueOnlyProbeType = 7;

// Each test gets its own manager and its own quality settings, which sit in the global slot while
// the test runs. The fixture owns the probes and the manager is handed raw pointers to them. One
// call of UpdateReflectionProbes counts as one frame.
class RealtimeReflectionProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Quality = std::make_unique<Produced<QualitySettings>>();
        (*m_Quality)->Reset();
        // Overrides what Reset left, so the queue may run whatever the default levels say.
        SetRealtimeProbes(true);
        SetManagerInSlot(kQualitySettingsSlot, m_Quality->object);
    }
    void TearDown() override
    {
        // The probes' own results belong to their probes.
        for (const auto& probe : m_Probes)
            if (Object* texture = InstanceIDToObject(probe->realtimeTexture))
                DestroyObjectHighLevel(texture);
        // The manager goes while the probes still exist: they are members and die after TearDown,
        // so its raw pointers do not outlive them.
        m_Manager.reset();
        // The slot is emptied before the settings object is destroyed, otherwise the global lookup
        // would return a dead object.
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        m_Quality.reset();
    }
    // Sets the switch on all levels, so the result does not depend on which level is current.
    void SetRealtimeProbes(bool on)
    {
        for (QualitySetting& level : (*m_Quality)->m_QualitySettings)
            level.realtimeReflectionProbes = on;
    }
    ReflectionProbeInfo& AddProbe(int32_t timeSlicing, int32_t resolution = 16)
    {
        // Each probe has its own heap allocation, so the returned reference and the manager's
        // pointer stay valid when the vector grows.
        auto probe = std::make_unique<ReflectionProbeInfo>();
        probe->type = kQueueOnlyProbeType;
        probe->mode = 1;
        probe->timeSlicing = timeSlicing;
        probe->resolution = resolution;
        m_Manager->AddProbe(probe.get());
        m_Probes.push_back(std::move(probe));
        return *m_Probes.back();
    }
    // Updates until the probe finishes (at most the limit); the number of updates it took.
    int FramesUntilFinished(ReflectionProbeInfo& probe, int limit = 20)
    {
        // Updates first and checks afterwards, so the smallest result is 1. A probe that is still
        // pending counts as unfinished even when it is not in progress, and -1 matches no expected
        // count.
        for (int frame = 1; frame <= limit; ++frame)
        {
            UpdateReflectionProbes(*m_Manager);
            if (!probe.inProgress && !probe.pending)
                return frame;
        }
        return -1;
    }

    std::unique_ptr<Produced<QualitySettings>> m_Quality;
    std::unique_ptr<ReflectionProbeManager> m_Manager = std::make_unique<ReflectionProbeManager>();
    std::vector<std::unique_ptr<ReflectionProbeInfo>> m_Probes;
};

TEST_F(RealtimeReflectionProbeTest, TimeSlicingSpreadsAnUpdateOverFrames)
{
    struct Case
    {
        int32_t timeSlicing;
        int frames;
        size_t queued;
        size_t immediate;
    };
    // With time slicing 0 or 1 the queue length equals the frame count (3 and 3, 8 and 8), so one
    // queued request is spent per update. Time slicing 2 bypasses the queue: one immediate
    // request, done in the first update.
    const Case cases[] = {{0, 3, 3, 0}, {1, 8, 8, 0}, {2, 1, 0, 1}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.timeSlicing);
        ReflectionProbeInfo& probe = AddProbe(test.timeSlicing);
        RequestProbeRender(*m_Manager, probe, test.timeSlicing, 0, false);
        EXPECT_EQ(m_Manager->queuedRequests.size(), test.queued);
        EXPECT_EQ(m_Manager->immediateRequests.size(), test.immediate);
        EXPECT_TRUE(probe.inProgress);
        EXPECT_EQ(FramesUntilFinished(probe), test.frames);
        EXPECT_TRUE(probe.realtimeTextureValid);
        // Leaves the manager without probes for the next case. The probe itself stays in m_Probes,
        // so TearDown can still find its texture.
        m_Manager->RemoveProbe(&probe);
    }
}

TEST_F(RealtimeReflectionProbeTest, AnUnforcedRequestWhileInProgressQueuesNothingMore)
{
    ReflectionProbeInfo& probe = AddProbe(0);
    RequestProbeRender(*m_Manager, probe, 0, 0, false);
    RequestProbeRender(*m_Manager, probe, 0, 0, false);
    EXPECT_EQ(m_Manager->queuedRequests.size(), 3u);
    // The last argument forces the request: the second, unforced call left the count at 3, while
    // this one adds another full set of three.
    RequestProbeRender(*m_Manager, probe, 0, 0, true);
    EXPECT_EQ(m_Manager->queuedRequests.size(), 6u);
}

TEST_F(RealtimeReflectionProbeTest, NothingRunsWhileRealtimeProbesAreOff)
{
    ReflectionProbeInfo& probe = AddProbe(0);
    RequestProbeRender(*m_Manager, probe, 0, 0, false);
    // Switched off after the request, so there is queued work to hold back.
    SetRealtimeProbes(false);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(ProcessProbeUpdateRequests(*m_Manager));
    EXPECT_EQ(m_Manager->queuedRequests.size(), 3u);
    EXPECT_EQ(m_Manager->realtimeFlagCache, 0);
    SetRealtimeProbes(true);
    // Still the full three frames: none of the five calls above used up a request.
    EXPECT_EQ(FramesUntilFinished(probe), 3);
    EXPECT_EQ(m_Manager->realtimeFlagCache, 1);
}

TEST_F(RealtimeReflectionProbeTest, AnEveryFrameProbeWithOneFacePerStepRefreshesEveryEightFrames)
{
    ReflectionProbeInfo& probe = AddProbe(1);
    probe.refreshMode = 1;
    int finishes = 0;
    // No request is made here; refreshMode 1 makes the manager start each round itself. 24 updates
    // at 8 per round give 3 finishes, whereas one idle frame between rounds would make it 9 per
    // round and give 2.
    for (int frame = 0; frame < 24; ++frame)
        finishes += UpdateReflectionProbes(*m_Manager) ? 1 : 0;
    EXPECT_EQ(finishes, 3);
}

TEST_F(RealtimeReflectionProbeTest, RequestsOfProbesOutsideTheListAreDropped)
{
    ReflectionProbeInfo outside;
    outside.mode = 1;
    // Time slicing 0 tries the queue and 2 the immediate list, so both paths are covered for a
    // probe that was not added.
    RequestProbeRender(*m_Manager, outside, 0, 0, false);
    RequestProbeRender(*m_Manager, outside, 2, 0, false);
    EXPECT_TRUE(m_Manager->queuedRequests.empty());
    EXPECT_TRUE(m_Manager->immediateRequests.empty());
    // The flag is set although the request was dropped, so pending alone does not mean that either
    // list holds a request.
    EXPECT_TRUE(outside.pending);

    // A probe removed with requests queued leaves none behind.
    ReflectionProbeInfo& probe = AddProbe(0);
    RequestProbeRender(*m_Manager, probe, 0, 0, false);
    m_Manager->RemoveProbe(&probe);
    EXPECT_TRUE(m_Manager->queuedRequests.empty());
}

TEST_F(RealtimeReflectionProbeTest, WorkTexturesArePooledBySetUp)
{
    ReflectionProbeInfo& first = AddProbe(0, 16);
    ReflectionProbeInfo& same = AddProbe(0, 16);
    ReflectionProbeInfo& larger = AddProbe(0, 32);
    ProbeRenderState* a = AcquireProbeRenderState(*m_Manager, first);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->textureA, nullptr);
    EXPECT_EQ(a->ownsTextures, 1);
    // In use: a second probe of the same set-up gets a new state.
    ProbeRenderState* b = AcquireProbeRenderState(*m_Manager, same);
    EXPECT_NE(a, b);
    // Marking the state free by hand makes it available again, and the pool hands back the same
    // object instead of creating a third.
    a->free = 1;
    EXPECT_EQ(AcquireProbeRenderState(*m_Manager, same), a);
    // With b free, a new state for the larger probe must come from its different resolution, not
    // from a lack of free states.
    b->free = 1;
    ProbeRenderState* c = AcquireProbeRenderState(*m_Manager, larger);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(m_Manager->renderStates.size(), 3u);

    // A hash is two 64-bit words. Set-ups match when both words agree, so one differing word is
    // enough to tell them apart.
    uint64_t hashA[2], hashB[2], hashC[2];
    ComputeProbeRenderStateHash(first, hashA);
    ComputeProbeRenderStateHash(same, hashB);
    ComputeProbeRenderStateHash(larger, hashC);
    EXPECT_TRUE(hashA[0] == hashB[0] && hashA[1] == hashB[1]);
    EXPECT_FALSE(hashA[0] == hashC[0] && hashA[1] == hashC[1]);
    // hashA was taken from this same probe before the flip, so the hdr flag alone accounts for the
    // difference.
    first.hdr = !first.hdr;
    ComputeProbeRenderStateHash(first, hashC);
    EXPECT_FALSE(hashA[0] == hashC[0] && hashA[1] == hashC[1]);

    // c has not been marked free by the test, yet passing true is expected to empty the pool.
    ReleaseProbeRenderStates(*m_Manager, true);
    EXPECT_TRUE(m_Manager->renderStates.empty());
}

TEST_F(RealtimeReflectionProbeTest, MipLevelsFollowTheShaderLevel)
{
    GraphicsCapabilities& caps = GetGraphicsCaps();
    // The capabilities are shared by the whole process, so the level is saved here and put back at
    // the end. The EXPECT checks carry on after a failure, so the restoring line is still reached.
    const int32_t level = caps.shaderCaps;
    caps.shaderCaps = 30;
    EXPECT_TRUE(ProbeTexturesUseMipmaps());
    caps.shaderCaps = 20;
    EXPECT_FALSE(ProbeTexturesUseMipmaps());
    caps.shaderCaps = level;
}
}
