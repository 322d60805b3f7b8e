// Fast-forwarding and suspending a system: simulate leaves it paused where play continues, the
// prewarm window and its sub-emitter chains, the precision guard, culling with its catch-up, and
// the script's writes to the particle array.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Runtime/Particles/ParticleFrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace particle_playback_tests
{
using particle_frame_update_tests::ParticleFrameUpdateTest;

// Runs whole systems through Play, Stop, Simulate, Cull, OnBecameVisible and SetParticles, then
// reads the outcome from the runtime state and the main buffer. NewEmitter fixes rate and
// lifetime, so an expected count is the rate times the emitting time or the lifetime, whichever is
// shorter. Most counts carry a tolerance of one, since a birth may fall on either side of the last
// step. Where time has to pass between calls, AdvanceInFrames moves the shared clock; Simulate
// gets its seconds as an argument.
class ParticlePlaybackTest : public ParticleFrameUpdateTest
{
protected:
    // The clock in frames of 0.1 s: a single long frame would be cut to the longest allowed.
    void AdvanceInFrames(double seconds)
    {
        // The product is rounded, not truncated, so a value a hair below a whole number loses no
        // frame: 3.0 s gives 30 frames.
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 10.0)); ++frame)
            Advance(0.1);
    }

    // The value is set before the split cubics are built, so the build works from the new value.
    static void SetConstant(MinMaxCurve& curve, float value)
    {
        curve.SetScalar(value);
        curve.BuildSplitCubics();
    }

    ParticleSystem& NewEmitter(float rate, float lifetime)
    {
        ParticleSystem& system = NewSystem();
        SetConstant(system.GetEmissionModule().rate, rate);
        SetConstant(system.GetInitialModule().startLifetime, lifetime);
        return system;
    }
};

TEST_F(ParticlePlaybackTest, SimulateLeavesThePlayingSystemPausedAndPlayContinuesThere)
{
    ParticleSystem& system = NewEmitter(10.0f, 5.0f);
    system.GetReadOnlyState().randomSeed = 3;
    system.Play();
    // With false the system goes on from its present state. The clock has not moved since Play, so
    // the loop time ends near 2.5, and as no particle reaches its lifetime of 5 s, all 25 births
    // are still there.
    system.Simulate(false, 2.5f);
    // The reference stays bound to the live state, so the checks after the second Play read what
    // that Play changed.
    const ParticleSystemRuntimeState& state = system.GetState();
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(state.stopped);
    EXPECT_EQ(system.GetActiveIndex(), -1);
    EXPECT_NEAR(state.loopTime, 2.5f, 0.021f) << "fixed steps of the time manager";
    EXPECT_NEAR(static_cast<double>(system.GetParticleCount()), 25.0, 1.0);

    // Copied by value: compared through the reference, the loop time would only be compared with
    // itself.
    const float loopTime = state.loopTime;
    system.Play();
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.loopTime, loopTime) << "no new cycle";
    EXPECT_GE(system.GetActiveIndex(), 0);
}

TEST_F(ParticlePlaybackTest, ARestartingSimulateKeepsTheLastLifetimeOfParticlesAndRepeatsWithAFixedSeed)
{
    // Stepped (world space) and rebuilt in closed form from the recorded batches (local space).
    for (const uint8_t local : {0, 1})
    {
        SCOPED_TRACE(local ? "closed form" : "stepped");
        ParticleSystem& system = NewEmitter(10.0f, 1.0f);
        system.GetReadOnlyState().randomSeed = 77;
        system.GetReadOnlyState().moveWithTransform = local;
        // Three seconds at ten per second are 30 births, but with a lifetime of 1 s only the last
        // 10 are alive at the end.
        system.Simulate(true, 3.0f);
        const size_t count = system.GetParticleCount();
        EXPECT_NEAR(static_cast<double>(count), 10.0, 1.0);
        ASSERT_GT(count, 0u);
        // Recorded batches tell the two paths apart: they exist after the closed form run and are
        // empty after the stepped one.
        EXPECT_EQ(system.GetState().emissionBatches.empty(), local == 0);
        // A copy, because the second Simulate refills the buffer it comes from.
        const Vector3f first = system.GetMainBuffer().position[0];
        EXPECT_GT(first.z, 0.0f) << "carried along the cone";
        system.Simulate(true, 3.0f);
        ASSERT_EQ(system.GetParticleCount(), count);
        // Exact equality is meant: the same seed has to replay the same births bit for bit.
        EXPECT_EQ(system.GetMainBuffer().position[0], first);
    }
}

TEST_F(ParticlePlaybackTest, ARestartingSimulateWaitsOutTheStartDelayOnce)
{
    // Three seconds after a start delay of two: one second of emission at ten per second.
    ParticleSystem& system = NewEmitter(10.0f, 10.0f);
    system.GetReadOnlyState().moveWithTransform = 0;
    SetConstant(system.GetReadOnlyState().startDelay, 2.0f);
    // A delay that was ignored would give 30 particles, and one waited out twice would give none,
    // as 4 s exceed the 3 s simulated.
    system.Simulate(true, 3.0f);
    EXPECT_NEAR(static_cast<double>(system.GetParticleCount()), 10.0, 1.0);
}

TEST_F(ParticlePlaybackTest, ThePrewarmWindowCoversTheLongestLifetimeAndItsSubEmitterChain)
{
    ParticleSystem& system = NewEmitter(10.0f, 5.0f);
    ParticleSystem& child = NewEmitter(10.0f, 3.0f);
    system.GetReadOnlyState().prewarm = 1;
    system.GetSubModule().SetEnabled(true);
    // The child can be born as late as its parent's death at 5 s and then live 3 s more, so the
    // window must reach back 8 s.
    system.GetSubModule().slots[0] = PPtr<ParticleSystem>(child.GetInstanceID());
    float span = 0.0f;
    ASSERT_TRUE(system.ComputePrewarmWindow(span, 0.0f));
    EXPECT_FLOAT_EQ(span, 8.0f) << "max(5, 5 + 3)";

    // A chain back to the first system ends instead of walking for ever.
    child.GetSubModule().slots[4] = PPtr<ParticleSystem>(system.GetInstanceID());
    // Together with the slot above this sets up loops of two systems and of one. The result must
    // still be 5 + 3, with no lifetime added a second time.
    child.GetSubModule().slots[5] = PPtr<ParticleSystem>(child.GetInstanceID());
    EXPECT_FLOAT_EQ(system.LongestSubEmitterLifetime(5.0f), 8.0f);
}

TEST_F(ParticlePlaybackTest, ThePrewarmStartIsRaisedIntoTheCycleInOneStep)
{
    ParticleSystem& system = NewEmitter(10.0f, 7.3f);
    system.GetReadOnlyState().prewarm = 1;
    system.GetReadOnlyState().lengthInSec = 2.0f;
    float span = 0.0f;
    // Besides filling span, the call writes the start time to the state. Three cycles of 2 s would
    // leave -1.3, so the fourth is needed to reach 0.7.
    ASSERT_TRUE(system.ComputePrewarmWindow(span, 0.0f));
    EXPECT_NEAR(system.GetState().loopTime, 0.7f, 1e-5f) << "-7.3 raised by four cycles";

    // A lifetime of 100000 s against a 0.1 s cycle: a million cycles, raised at once.
    SetConstant(system.GetInitialModule().startLifetime, 100000.0f);
    system.GetReadOnlyState().lengthInSec = 0.1f;
    system.SetEmissionEnabled(false);
    ASSERT_TRUE(system.ComputePrewarmWindow(span, 0.0f));
    // Only the range is checked: floats near 100000 lie about 0.008 apart, too coarse to predict
    // the exact remainder of a 0.1 s cycle.
    EXPECT_GE(system.GetState().loopTime, 0.0f);
    EXPECT_LT(system.GetState().loopTime, 0.1f);
}

TEST_F(ParticlePlaybackTest, APrewarmWhoseStepVanishesReportsItAndLeavesTheSystemStoppedAndEmpty)
{
    kestrum::test::LogRecorder log;
    ParticleSystem& system = NewEmitter(10.0f, 1.0f);
    // Floats near 5e6 are half a second apart, so adding a step shorter than a quarter of a second
    // gives the same time again and a prewarm loop would make no progress.
    system.GetInitialModule().startLifetime.SetScalar(5e6f); // beyond what loading allows
    system.GetInitialModule().startLifetime.BuildSplitCubics();
    system.GetReadOnlyState().prewarm = 1;
    system.Play();
    EXPECT_EQ(log.Count("Precision issue while prewarming particle system"), 1);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_TRUE(system.GetState().stopEmitting);
}

TEST_F(ParticlePlaybackTest, ANonLoopingSystemIsNotPrewarmed)
{
    ParticleSystem& system = NewEmitter(10.0f, 5.0f);
    system.GetReadOnlyState().prewarm = 1;
    system.GetReadOnlyState().looping = 0;
    system.Play();
    // A prewarm would have left about 50 particles here, 5 s of life at ten per second.
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetState().loopTime, 0.0f);
}

TEST_F(ParticlePlaybackTest, ACulledSystemCatchesUpWhenSeenOrIsClearedWhenItDiedMeanwhile)
{
    const struct
    {
        const char* label;
        float lifetime;
        bool stopBeforeCull;
        double stopAfterCull; // < 0: no stop while culled
        // Counted from the cull, so it includes stopAfterCull; the third row runs 2 s, stops, then
        // runs the remaining 1 s.
        double seenAfter;
        const char* expected;
    } cases[] = {
        {"stopped 10 s ago with a lifetime of 2 s", 2.0f, true, -1.0, 10.0, "idle stopEmitting 0"},
        {"emitting for 3 s while unseen", 5.0f, false, -1.0, 3.0, "playing 30"},
        {"stopped after 2 s of 3 unseen", 5.0f, false, 2.0, 3.0, "playing stopEmitting 20"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        ParticleSystem& system = NewEmitter(10.0f, row.lifetime);
        system.GetReadOnlyState().randomSeed = 11;
        system.Play();
        if (row.stopBeforeCull)
            system.Stop();
        system.Cull();
        EXPECT_TRUE(system.GetState().culled);
        EXPECT_EQ(system.GetActiveIndex(), -1);
        if (row.stopAfterCull >= 0.0)
        {
            AdvanceInFrames(row.stopAfterCull);
            system.Stop();
            AdvanceInFrames(row.seenAfter - row.stopAfterCull);
        }
        else
            AdvanceInFrames(row.seenAfter);
        system.OnBecameVisible();
        const ParticleSystemRuntimeState& state = system.GetState();
        const size_t count = system.GetParticleCount();
        // Rounds to the nearest ten so that one birth more or less does not matter: 25 to 34 all
        // read as 30.
        const size_t rounded = (count + 5) / 10 * 10;
        // Play state, stop flag and count are joined in one string, so a failure shows all three
        // at once. The third row is still playing after its stop because its 20 particles have not
        // reached 5 s.
        EXPECT_EQ(std::string(state.playing ? "playing " : "idle ") + (state.stopEmitting ? "stopEmitting " : "") +
                      std::to_string(rounded),
                  row.expected)
            << count;
        EXPECT_FALSE(state.culled);
    }
}

TEST_F(ParticlePlaybackTest, SetParticlesClampsRemainingLifetimesInTheCallersArrayAndKillsExpiredOnes)
{
    ParticleSystem& system = NewSystem();
    ScriptParticle records[3] = {};
    // One value above the start lifetime of 2, one within it and one already expired.
    const float remaining[] = {5.0f, 1.0f, -1.0f};
    for (int i = 0; i < 3; ++i)
    {
        records[i].startLifetime = 2.0f;
        records[i].remainingLifetime = remaining[i];
        records[i].size = 0.5f + float(i);
        records[i].position = Vector3f(float(i), 0, 0);
    }
    system.SetParticles(records, 3);
    EXPECT_EQ(records[0].remainingLifetime, 2.0f) << "clamped in the caller's record";
    EXPECT_EQ(records[1].remainingLifetime, 1.0f);
    ASSERT_EQ(system.GetParticleCount(), 2u) << "the third one is past its life";
    // The largest size, 2.5, belongs to the record that was dropped, so the maximum covers every
    // record passed in, not just the survivors.
    EXPECT_EQ(system.GetState().maxScriptSize, 2.5f);
    EXPECT_TRUE(system.GetState().externallyModified);

    // One array longer than the particle count: the return value tells how many records were
    // filled.
    ScriptParticle back[4] = {};
    EXPECT_EQ(system.GetParticles(back, 4), 2u);
    // The buffer keeps age as a percentage, so the remaining time is converted there and back and
    // may differ by rounding.
    EXPECT_NEAR(back[1].remainingLifetime, 1.0f, 1e-5f);
}
}
