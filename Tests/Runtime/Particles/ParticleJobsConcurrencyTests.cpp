// Particle work across threads: a render job on a worker that outlives its system, and a frame of
// many systems updated by several workers.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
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
    ParticleRenderData data;
    std::atomic<bool> systemGone{false};
    size_t countSeen = 0;

    static void Run(void* userData)
    {
        auto& job = *static_cast<FakeRenderJob*>(userData);
        while (!job.systemGone.load(std::memory_order_acquire))
            std::this_thread::yield();
        job.countSeen = job.data.buffer->GetParticleCount();
        ReleaseParticleRenderData(job.data);
    }
};

TEST_F(ParticleFrameUpdateTest, ARenderJobOnAWorkerFreesTheSharedPartsWhenItEndsAfterTheSystem)
{
    ParticleSystem& system = NewSystem();
    system.Emit(4);
    FakeRenderJob job;
    job.data = system.RetainRenderData();
    JobFence fence;
    ScheduleJob(fence, &FakeRenderJob::Run, &job, kJobReleaseImmediately);
    Kestrum::GameObject* host = system.GetGameObjectPtr();
    m_Roots.clear();
    kestrum::test::DestroyHierarchy(host);
    job.systemGone.store(true, std::memory_order_release);
    SyncFence(fence);
    EXPECT_EQ(job.countSeen, 4u);
    EXPECT_EQ(job.data.buffer, nullptr) << "the job's release freed the buffer and the eight modules";
}

TEST_F(ParticleFrameUpdateTest, EveryListedSystemIsSteppedOnceByTheWorkersOfAFrame)
{
    for (int i = 0; i < 40; ++i)
    {
        ParticleSystem& system = NewSystem();
        system.Emit(1 + i % 5);
        if (i % 4 == 0)
            system.GetCollisionModule().SetEnabled(true);
    }
    Advance(0.1);
    const float step = m_Time->GetDeltaTime();
    RunFrame();
    for (size_t i = 0; i < ParticleSystem::GetActiveSystemCount(); ++i)
    {
        const ParticleBuffer& buffer = ParticleSystem::GetActiveSystem(i)->GetMainBuffer();
        for (size_t p = 0; p < buffer.GetParticleCount(); ++p)
            ASSERT_FLOAT_EQ(buffer.agePercent[p], step * buffer.invStartLifetime[p] * 100.0f) << i;
    }
}

// Every channel a frame writes, byte for byte.
std::vector<uint8_t> ParticleBytes(const ParticleBuffer& buffer)
{
    std::vector<uint8_t> bytes;
    const auto append = [&bytes](const auto& channel) {
        const uint8_t* data = reinterpret_cast<const uint8_t*>(channel.data());
        bytes.insert(bytes.end(), data, data + channel.size() * sizeof(channel[0]));
    };
    append(buffer.position);
    append(buffer.velocity);
    append(buffer.rotation);
    append(buffer.size);
    append(buffer.color);
    append(buffer.randomSeed);
    append(buffer.agePercent);
    append(buffer.invStartLifetime);
    return bytes;
}

TEST_F(ParticleFrameUpdateTest, FramesGiveTheSameParticlesByteForByteWithZeroOneThreeAndSevenWorkers)
{
    std::vector<std::vector<uint8_t>> reference;
    for (const int processors : {1, 2, 4, 8})
    {
        SCOPED_TRACE(processors - 1);
        m_Jobs.reset();
        m_Jobs.emplace(processors);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 12; ++i)
        {
            ParticleSystem& system = NewSystem();
            system.GetReadOnlyState().randomSeed = 100 + i;
            system.GetReadOnlyState().moveWithTransform = i % 2;
            system.GetShapeModule().type = i % 13;
            system.GetInitialModule().gravityModifier = 0.5f;
            system.GetEmissionModule().rate.SetScalar(50.0f + 10.0f * i);
            system.GetEmissionModule().rate.BuildSplitCubics();
            system.GetEmissionModule().ResetSeed(system.GetReadOnlyState());
            system.GetInitialModule().ResetSeed(system.GetReadOnlyState());
            system.GetShapeModule().ResetSeed(system.GetReadOnlyState());
            system.Play();
            systems.push_back(&system);
        }
        kestrum::test::LogRecorder quiet;
        for (const double frame : {0.1, 0.03, 0.031, 0.1, 0.05})
        {
            Advance(frame);
            RunFrame();
        }
        for (size_t i = 0; i < systems.size(); ++i)
        {
            const std::vector<uint8_t> bytes = ParticleBytes(systems[i]->GetMainBuffer());
            ASSERT_FALSE(bytes.empty());
            if (reference.size() <= i)
                reference.push_back(bytes);
            else
                EXPECT_EQ(bytes, reference[i]) << "system " << i;
        }
        for (ParticleSystem* system : systems)
            kestrum::test::DestroyHierarchy(system->GetGameObjectPtr());
        m_Roots.clear();
    }
}
}
