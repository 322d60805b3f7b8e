// Particle work across threads: a render job on a worker that outlives its system, and a frame of
// many systems updated by several workers.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/Rendering/TreeWind/WindZone.h"
#include "Tests/Runtime/Particles/ParticleFrameFixture.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace particle_frame_update_tests
{
// What a render job on a worker holds: its own reference, and a gate the test opens once the
// system is gone.
struct FakeRenderJob
{
    // The release in Run clears data.buffer, and the test reads that null afterwards as the sign
    // that the reference was given up.
    ParticleRenderData data;
    // Opened with a release store and polled with acquire loads, so whatever the test did before
    // opening it is visible to the job once it sees true.
    std::atomic<bool> systemGone{false};
    size_t countSeen = 0;

    static void Run(void* userData)
    {
        auto& job = *static_cast<FakeRenderJob*>(userData);
        // The job occupies its thread until the gate opens, so nobody may wait on its fence before
        // then.
        while (!job.systemGone.load(std::memory_order_acquire))
            std::this_thread::yield();
        // The count has to be read before the release, which leaves data.buffer null.
        job.countSeen = job.data.buffer->GetParticleCount();
        ReleaseParticleRenderData(job.data);
    }
};

TEST_F(ParticleFrameUpdateTest, ARenderJobOnAWorkerFreesTheSharedPartsWhenItEndsAfterTheSystem)
{
    ParticleSystem& system = NewSystem();
    system.Emit(4);
    FakeRenderJob job;
    // Retained before the system is destroyed, so from here the job's own reference keeps the
    // buffer alive.
    job.data = system.RetainRenderData();
    JobFence fence;
    ScheduleJob(fence, &FakeRenderJob::Run, &job, kJobReleaseImmediately);
    Kestrum::GameObject* host = system.GetGameObjectPtr();
    m_Roots.clear();
    kestrum::test::DestroyHierarchy(host);
    // Opened only after DestroyHierarchy has returned, so the count of 4 can only come from a
    // buffer that outlived its system.
    job.systemGone.store(true, std::memory_order_release);
    // The job works on a local variable of this test, so the wait must come before the results are
    // read and before the function returns.
    SyncFence(fence);
    EXPECT_EQ(job.countSeen, 4u);
    EXPECT_EQ(job.data.buffer, nullptr) << "the job's release freed the buffer and the eight modules";
}

TEST_F(ParticleFrameUpdateTest, EveryListedSystemIsSteppedOnceByTheWorkersOfAFrame)
{
    // The load is uneven on purpose of coverage: systems hold 1 to 5 particles (i = 7 emits 1 + 7
    // % 5 = 3) and every fourth one also has its collision module on.
    for (int i = 0; i < 40; ++i)
    {
        ParticleSystem& system = NewSystem();
        system.Emit(1 + i % 5);
        if (i % 4 == 0)
            system.GetCollisionModule().SetEnabled(true);
    }
    Advance(0.1);
    // Read after Advance, so it is the very step that RunFrame applies.
    const float step = m_Time->GetDeltaTime();
    RunFrame();
    for (size_t i = 0; i < ParticleSystem::GetActiveSystemCount(); ++i)
    {
        // The age shows how often a system was stepped. With a step of 0.1 s and a life of 5 s,
        // one step gives 0.1 x 0.2 x 100 = 2 percent; a skipped system would show 0 and one
        // stepped twice 4.
        const ParticleBuffer& buffer = ParticleSystem::GetActiveSystem(i)->GetMainBuffer();
        for (size_t p = 0; p < buffer.GetParticleCount(); ++p)
            ASSERT_FLOAT_EQ(buffer.agePercent[p], step * buffer.invStartLifetime[p] * 100.0f) << i;
    }
}

// Every channel a frame writes, byte for byte.
std::vector<uint8_t> ParticleBytes(const ParticleBuffer& buffer)
{
    std::vector<uint8_t> bytes;
    // Raw bytes are stricter than comparing floats: 0.0 and -0.0 differ, while identical NaN
    // patterns match. The channel's elements must be contiguous.
    const auto append = [&bytes](const auto& channel) {
        const uint8_t* data = reinterpret_cast<const uint8_t*>(channel.data());
        bytes.insert(bytes.end(), data, data + channel.size() * sizeof(channel[0]));
    };
    append(buffer.position);
    append(buffer.velocity);
    append(buffer.animatedVelocity);
    append(buffer.rotation);
    append(buffer.rotationalSpeed);
    append(buffer.size);
    append(buffer.color);
    append(buffer.randomSeed);
    append(buffer.agePercent);
    append(buffer.invStartLifetime);
    return bytes;
}

// Twelve playing systems, set up by configure (after the common settings), run five frames with
// 0, 1, 3 and 7 workers: every system's buffer is the same each time.
void ParticleFrameUpdateTest::ExpectSameFramesOnEveryWorkerCount(void (*configure)(ParticleSystem&, int))
{
    // Filled by the first pass, the one without workers, and indexed by the order in which the
    // systems were made.
    std::vector<std::vector<uint8_t>> reference;
    for (const int processors : {1, 2, 4, 8})
    {
        SCOPED_TRACE(processors - 1);
        m_Jobs.reset();
        m_Jobs.emplace(processors);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 12; ++i)
        {
            // The systems differ so that mixed-up work would show: seeds run from 100 to 111,
            // every second one moves with its transform, and rates go from 50 to 160. As i stays
            // below 12, the shape types are 0 to 11.
            ParticleSystem& system = NewSystem();
            system.GetReadOnlyState().randomSeed = 100 + i;
            system.GetReadOnlyState().moveWithTransform = i % 2;
            system.GetShapeModule().type = i % 13;
            system.GetInitialModule().gravityModifier = 0.5f;
            system.GetEmissionModule().rate.SetScalar(50.0f + 10.0f * i);
            system.GetEmissionModule().rate.BuildSplitCubics();
            // Runs after the common settings, so it may override them, and before the seeds are
            // reset and the system plays.
            configure(system, i);
            // The modules take their seed from the read-only state, so this must follow the
            // assignment of randomSeed.
            system.GetEmissionModule().ResetSeed(system.GetReadOnlyState());
            system.GetInitialModule().ResetSeed(system.GetReadOnlyState());
            system.GetShapeModule().ResetSeed(system.GetReadOnlyState());
            system.Play();
            systems.push_back(&system);
        }
        kestrum::test::LogRecorder quiet;
        // Uneven frames adding up to 0.311 s; at the lowest rate of 50 that is time for about 15
        // particles.
        for (const double frame : {0.1, 0.03, 0.031, 0.1, 0.05})
        {
            Advance(frame);
            RunFrame();
        }
        for (size_t i = 0; i < systems.size(); ++i)
        {
            const std::vector<uint8_t> bytes = ParticleBytes(systems[i]->GetMainBuffer());
            // Without this, systems that emitted nothing would compare equal and prove nothing.
            ASSERT_FALSE(bytes.empty());
            // True only in the first pass, where each system appends its own entry; later passes
            // find all twelve and compare.
            if (reference.size() <= i)
                reference.push_back(bytes);
            else
                EXPECT_EQ(bytes, reference[i]) << "system " << i;
        }
        // Each pass removes its systems, so the next one does not step them along with its own
        // twelve.
        for (ParticleSystem* system : systems)
            kestrum::test::DestroyHierarchy(system->GetGameObjectPtr());
        m_Roots.clear();
    }
}

TEST_F(ParticleFrameUpdateTest, FramesGiveTheSameParticlesByteForByteWithZeroOneThreeAndSevenWorkers)
{
    ExpectSameFramesOnEveryWorkerCount([](ParticleSystem&, int) {});
}

void SetRandomBetween(MinMaxCurve& curve, float low, float high)
{
    // Only the first key of each curve is written, and the split cubics are built last, once both
    // keys hold their new values.
    curve.SetState(kMinMaxRandomBetweenTwoConstants);
    curve.GetMinCurve().GetKeys()[0].value = low;
    curve.GetMaxCurve().GetKeys()[0].value = high;
    curve.BuildSplitCubics();
}

TEST_F(ParticleFrameUpdateTest, TheLifetimeModulesGiveTheSameParticlesOnEveryWorkerCount)
{
    // Per-frame random forces draw from each system's own generator, and the wind zone's records
    // are taken before the jobs run: neither may depend on which worker steps which system.
    Kestrum::GameObject* windHost = kestrum::test::NewGameObject("ConcurrencyWind", true);
    m_Roots.push_back(windHost);
    // Lives until the end of the test, so the passes for all four worker counts run under the same
    // zone.
    WindZone wind(*windHost, WindZone::kSpherical, 50.0f, 3.0f);
    ExpectSameFramesOnEveryWorkerCount([](ParticleSystem& system, int i) {
        ForceModule& force = system.GetForceModule();
        force.SetEnabled(true);
        // The modulo choices spread the options unevenly: per-frame forces on systems 0, 3, 6 and
        // 9, clamping on the even ones, separate axes on 1, 5 and 9, rotation by speed on the odd
        // ones.
        force.randomizePerFrame = i % 3 == 0;
        SetRandomBetween(force.x, -4.0f, 4.0f), SetRandomBetween(force.y, 0.0f, 2.0f);
        SetRandomBetween(force.z, -1.0f, 1.0f);
        system.GetVelocityModule().SetEnabled(true);
        SetRandomBetween(system.GetVelocityModule().z, 0.0f, 3.0f);
        system.GetClampVelocityModule().SetEnabled(i % 2 == 0);
        system.GetClampVelocityModule().dampen = 0.3f;
        SetRandomBetween(system.GetClampVelocityModule().magnitude, 2.0f, 5.0f);
        system.GetInheritVelocityModule().SetEnabled(true);
        system.GetInheritVelocityModule().mode = 1;
        system.GetExternalForcesModule().SetEnabled(true);
        system.GetRotationModule().SetEnabled(true);
        system.GetRotationModule().separateAxes = i % 4 == 1;
        SetRandomBetween(system.GetRotationModule().curve, -2.0f, 2.0f);
        system.GetRotationBySpeedModule().SetEnabled(i % 2 == 1);
    });
}
}
