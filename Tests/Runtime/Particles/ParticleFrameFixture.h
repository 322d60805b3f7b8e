#pragma once

// The fixture of the frame-update tests: a time manager on a manual clock that has stepped past its
// first frames, a job queue of three processors and a recording graphics device.

#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Tests/Runtime/Particles/IdleParticleSystems.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace particle_frame_update_tests
{
struct ManualClock
{
    static inline double now = 0.0;
    static double Read() { return now; }
};

class ParticleFrameUpdateTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        InitializeManagerSlotTable();
        ClearManagerTable();
        ManualClock::now = 50.0;
        m_Time = kestrum::test::ProduceManager<TimeManager>();
        m_Time->Reset();
        m_Time->SetClock(&ManualClock::Read);
        m_Time->ResetTime();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        // The first frames after a reset do not step normally.
        Advance(0.02);
        Advance(0.02);
        Advance(0.1);
        ASSERT_GT(m_Time->GetDeltaTime(), 0.0f);
        SetGfxDevice(&m_Device);
    }

    void TearDown() override
    {
        ParticleSystem::SyncJobs(false);
        SceneGraphTest::TearDown();
        ASSERT_EQ(ParticleSystem::GetActiveSystemCount(), 0u) << "every system left the list when it went";
        SetGfxDevice(nullptr);
        ClearManagerTable();
        DeleteObjectImmediately(m_Time);
    }

    void Advance(double seconds)
    {
        ManualClock::now += seconds;
        m_Time->Update();
    }

    ParticleSystem& NewSystem(bool active = true) { return kestrum::test::NewIdleParticleSystem(m_Roots, active); }

    void RunFrame()
    {
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }

    size_t CountDeviceCalls(RecordingGfxDevice::CallKind kind) const { return m_Device.CountCalls(kind); }

    // Twelve playing systems run five frames with 0, 1, 3 and 7 workers (ParticleJobsConcurrencyTests).
    void ExpectSameFramesOnEveryWorkerCount(void (*configure)(ParticleSystem&, int));

    // Three processors; a test may replace the queue to run on another number of workers.
    std::optional<kestrum::test::ScopedJobQueue> m_Jobs{std::in_place, 3};
    RecordingGfxDevice m_Device;
    TimeManager* m_Time = nullptr;
};
}
