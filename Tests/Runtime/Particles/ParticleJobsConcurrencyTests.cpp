// Particle work across threads: a render job on a worker that outlives its system, and a frame of
// many systems updated by several workers.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Tests/Runtime/Particles/ParticleFrameFixture.h"

#include <atomic>
#include <thread>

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
}
