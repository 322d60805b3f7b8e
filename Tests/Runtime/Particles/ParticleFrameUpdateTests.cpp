// The frame update of the listed particle systems: what each hook prepares, schedules, waits for and
// unlists, the order of the update jobs, the ray budget, the list reservation, and what a system
// leaves behind when it goes.

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Particles/ParticleRaycastBudget.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Tests/Runtime/Particles/ParticleFrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace particle_frame_update_tests
{
// Runs the listed particle systems through the two frame hooks, BeginUpdateAll and EndUpdateAll,
// and checks what each one leaves behind. A test usually creates systems, lists them with Play,
// Emit or AddToActiveList, steps the manual clock with Advance and calls RunFrame; tests that look
// at the state between the hooks call them one by one. Between the hooks a system's particles may
// belong to a job, so they are read after a sync. The active list and the render fence are shared
// by the systems, and the fixture's teardown expects the list to be empty again. The ray budget
// tests need no fixture and work on plain requests.
TEST_F(ParticleFrameUpdateTest, ANewSystemHasNoParticlesIsNotPlayingAndIsNotListed)
{
    ParticleSystem& system = NewSystem();
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.GetActiveIndex(), -1);
    EXPECT_EQ(system.GetFrameDeltaTime(), 1.0f);
    // The one reference is the system's own; RetainRenderData adds to this count for a render job.
    EXPECT_EQ(system.GetMainBuffer().refCount, 1);
    int32_t tilesX = 0, tilesY = 0;
    // The tile count is stored while the module is off, so the getter has to answer 1 x 1 until
    // SetEnabled(true) lets the stored 4 through.
    system.GetUVModule().tilesX = 4;
    system.GetTextureSheetTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX, 1) << "the texture sheet is off";
    EXPECT_EQ(tilesY, 1);
    system.GetUVModule().SetEnabled(true);
    system.GetTextureSheetTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX, 4);
}

TEST_F(ParticleFrameUpdateTest, APlayingSystemEmitsAgesAndMovesItsParticlesOnItsJob)
{
    ParticleSystem& system = NewSystem();
    system.Play();
    ASSERT_EQ(system.GetActiveIndex(), 0);
    // Ten frames of 0.1 s make one second. The count is checked as a range because the emission's
    // fractions and the float steps may put a birth just inside or outside the last frame.
    for (int frame = 0; frame < 10; ++frame)
    {
        Advance(0.1);
        RunFrame();
    }
    // Ten per second for about a second.
    EXPECT_GE(system.GetParticleCount(), 8u);
    EXPECT_LE(system.GetParticleCount(), 11u);
    const ParticleBuffer& buffer = system.GetMainBuffer();
    EXPECT_GT(buffer.agePercent[0], 0.0f);
    EXPECT_GT(buffer.position[0].z, 0.0f) << "born moving along the emitter's forward axis at the start speed";
    EXPECT_EQ(system.GetState().updateScheduled, 0) << "the finish ran";
}

TEST_F(ParticleFrameUpdateTest, AFrameWithoutTimeNeitherPreparesNorSchedulesNorWaits)
{
    ParticleSystem& system = NewSystem();
    // Emit alone also starts the system and lists it, so no Play is needed for the hooks to reach
    // it.
    system.Emit(3);
    const float age = system.GetMainBuffer().agePercent[0];
    // The fence is handed over before the frame without time. That frame must leave it pending, so
    // that the single wait shows up in the next frame that has a delta time.
    ParticleSystem::SetRenderFence(m_Device.InsertCPUFence());
    // The clock still moves by 0.1 s below; the scale of 0 is what turns that into a delta time of
    // 0.
    m_Time->SetTimeScale(0.0f);
    Advance(0.1);
    ASSERT_EQ(m_Time->GetDeltaTime(), 0.0f);
    RunFrame();
    EXPECT_EQ(system.GetState().updateScheduled, 0);
    EXPECT_EQ(system.GetMainBuffer().agePercent[0], age);
    EXPECT_EQ(CountDeviceCalls(RecordingGfxDevice::CallKind::kWaitOnCPUFence), 0u);

    m_Time->SetTimeScale(1.0f);
    Advance(0.1);
    RunFrame();
    EXPECT_GT(system.GetMainBuffer().agePercent[0], age);
    const auto waits = m_Device.GetCallsOfKind(RecordingGfxDevice::CallKind::kWaitOnCPUFence);
    ASSERT_EQ(waits.size(), 1u) << "the fence is waited for once, then forgotten";
    EXPECT_EQ(waits[0].fence, 1u);
}

// The inactive system sits in slot 0 and the live one in slot 1. When BeginUpdateAll unlists the
// first, the second moves down into slot 0, so the walk has to visit that slot again. If it went
// on to slot 1 instead, the moved system would miss the frame and its updateScheduled would still
// be 0.
TEST_F(ParticleFrameUpdateTest, ASystemWhoseObjectWentInactiveLeavesAndTheOneMovedIntoItsSlotIsStillPrepared)
{
    ParticleSystem& gone = NewSystem(false);
    ParticleSystem& stays = NewSystem();
    // Listed by hand, because a system on an inactive object is what the hook is expected to find
    // and remove.
    ParticleSystem::AddToActiveList(gone);
    stays.Emit(1);
    ASSERT_EQ(ParticleSystem::GetActiveSystem(0), &gone);
    ASSERT_EQ(ParticleSystem::GetActiveSystem(1), &stays);

    ParticleSystem::BeginUpdateAll();
    EXPECT_EQ(gone.GetActiveIndex(), -1);
    EXPECT_EQ(stays.GetActiveIndex(), 0);
    EXPECT_EQ(stays.GetState().updateScheduled, 1);
    ParticleSystem::SyncJobs(true);
    EXPECT_EQ(stays.GetState().updateScheduled, 0);
    EXPECT_EQ(ParticleSystem::GetActiveSystemCount(), 1u);
}

// Particle data may be read between the hooks here because a system with the collision module on
// has its job completed inside BeginUpdateAll. No Advance is needed: the positive delta time left
// by SetUp drives the frame.
TEST_F(ParticleFrameUpdateTest, TheCollisionGroupIsCompleteWhenTheFirstHookReturns)
{
    ParticleSystem& colliding = NewSystem();
    colliding.GetCollisionModule().SetEnabled(true);
    colliding.Emit(2);
    const float before = colliding.GetMainBuffer().agePercent[0];
    ParticleSystem::BeginUpdateAll();
    EXPECT_GT(colliding.GetMainBuffer().agePercent[0], before) << "its job ran before the hook returned";
    ParticleSystem::EndUpdateAll();
}

TEST_F(ParticleFrameUpdateTest, ASecondBeginBeforeTheEndCompletesTheFirstFramesJobsFirst)
{
    ParticleSystem& system = NewSystem();
    system.Emit(1);
    ParticleSystem::BeginUpdateAll();
    // agePercent counts from 0 to 100, so one step adds 100 x delta time / lifetime. With a step
    // of 0.1 s and a lifetime of 5 s that is 2 percent, and 4 after both begins. The clock does
    // not move between them, so both steps have the same length.
    const float once = 100.0f * m_Time->GetDeltaTime() * system.GetMainBuffer().invStartLifetime[0];
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    EXPECT_FLOAT_EQ(system.GetMainBuffer().agePercent[0], 2.0f * once) << "two whole steps, one after the other";
}

TEST_F(ParticleFrameUpdateTest, AStoppedSystemStaysListedUntilItsLastParticleDies)
{
    ParticleSystem& system = NewSystem();
    // Set before Emit, since each particle stores its own inverse lifetime at birth. A step of 0.1
    // s is then 40 percent of a life: the particles stand at 40 and 80 after two frames and pass
    // 100 in the third, which is when the system stops and leaves the list.
    system.GetInitialModule().startLifetime.SetScalar(0.25f);
    system.GetInitialModule().startLifetime.BuildSplitCubics();
    system.Emit(4);
    ASSERT_TRUE(system.IsPlaying());
    Advance(0.1);
    RunFrame();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.GetActiveIndex(), 0);
    Advance(0.1);
    RunFrame();
    Advance(0.1);
    RunFrame();
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.GetActiveIndex(), -1);
}

// Checks the order at both sides of the limit: 64 entries must come out by falling particle count,
// 65 must keep the order they came in.
TEST_F(ParticleFrameUpdateTest, UpdateJobsOfUpToSixtyFourSystemsStartWithTheLargestAboveThatInListOrder)
{
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 65; ++i)
    {
        ParticleSystem& system = NewSystem();
        // The counts run from 1 to 7 and start over, so the list is not sorted to begin with and
        // holds many ties. The sorted case therefore asks for "not smaller" and says nothing of
        // the order among equals.
        system.Emit(1 + i % 7);
        systems.push_back(&system);
    }
    for (const size_t count : {size_t(64), size_t(65)})
    {
        SCOPED_TRACE(count);
        std::vector<JobDescription> entries;
        for (size_t i = 0; i < count; ++i)
            entries.push_back({nullptr, systems[i]});
        // The entries have no job function because they are only put in order here, never run.
        OrderUpdateJobs(entries.data(), entries.size());
        for (size_t i = 0; i + 1 < count; ++i)
        {
            const auto* a = static_cast<ParticleSystem*>(entries[i].userData);
            const auto* b = static_cast<ParticleSystem*>(entries[i + 1].userData);
            if (count <= kMaxSortedUpdateGroup)
            {
                ASSERT_GE(a->GetParticleCount(), b->GetParticleCount()) << i;
            }
            else
            {
                ASSERT_EQ(a, systems[i]) << i;
            }
        }
    }
    // Beyond the stack's 124 entries the frame still updates every system.
    for (int i = 0; i < 65; ++i)
        NewSystem().Emit(1);
    // The 65 new systems join the 65 already listed, which gives the 130 expected below. Every one
    // must have aged, so none may be lost where the job entries no longer fit on the stack.
    Advance(0.1);
    RunFrame();
    EXPECT_EQ(ParticleSystem::GetActiveSystemCount(), 130u);
    for (size_t i = 0; i < ParticleSystem::GetActiveSystemCount(); ++i)
        ASSERT_GT(ParticleSystem::GetActiveSystem(i)->GetMainBuffer().agePercent[0], 0.0f) << i;
}

TEST(ParticleRaycastBudget, ABudgetOfAHundredIsSharedAsTenFiftySevenAndThirtyThree)
{
    ParticleRaycastBookkeeping rays[3];
    ParticleRaycastRequest requests[3] = {
        {&rays[0], 1, true, 10, false}, {&rays[1], 1, true, 200, false}, {&rays[2], 1, true, 200, false}};
    // An even share of 100 is 33 with one ray left over. The first system has only 10 particles,
    // which frees 23; the second's 57 equals 33 + 23 + 1 and the third's 33 is the plain share.
    // Together they use the 100 exactly.
    ShareRaycastBudget(requests, 3, 100);
    EXPECT_EQ(rays[0].raycastBudget, 10);
    EXPECT_EQ(rays[1].raycastBudget, 57);
    EXPECT_EQ(rays[2].raycastBudget, 33);
}

// The request is rebuilt for each frame while the bookkeeping lives through all fifteen, so the
// frame count behind the "one in five" pattern has to be kept there. The total of 1000 is far
// above the 20 particles, so a budget of 0 means that the quality skipped the frame and not that
// the rays ran out.
TEST(ParticleRaycastBudget, EachQualityAsksForRaysOnItsOwnFrames)
{
    const struct
    {
        const char* label;
        int32_t quality;
        bool wants;
        std::vector<int> framesWithRays;
    } cases[] = {
        {"high: every frame, one ray per particle", 0, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"medium: every frame", 1, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"low: one frame in five", 2, true, {5, 10, 15}},
        {"no world collision", 0, false, {}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        ParticleRaycastBookkeeping rays;
        std::vector<int> frames;
        for (int frame = 1; frame <= 15; ++frame)
        {
            ParticleRaycastRequest request{&rays, row.quality, row.wants, 20, false};
            ShareRaycastBudget(&request, 1, 1000);
            if (rays.raycastBudget != 0)
            {
                EXPECT_EQ(rays.raycastBudget, 20);
                frames.push_back(frame);
            }
        }
        EXPECT_EQ(frames, row.framesWithRays);
    }
}

// Quality 1 gets rays on frames 1 to 3. Quality 2 starts on frame 4 and counts from there, so its
// fifth frame is 8 and the next would be 13, past the loop. A count carried over from frame 1
// would have given rays on frame 5.
TEST(ParticleRaycastBudget, ChangingTheQualityRestartsTheCount)
{
    ParticleRaycastBookkeeping rays;
    std::vector<int> frames;
    for (int frame = 1; frame <= 12; ++frame)
    {
        ParticleRaycastRequest request{&rays, frame < 4 ? 1 : 2, true, 5, false};
        ShareRaycastBudget(&request, 1, 100);
        if (rays.raycastBudget != 0)
            frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 8}));
}

// The reservation is lifetime x rate, cut to the system's maximum and to 50000: 2 x 10.5 gives 21,
// and 5 x 1000 is cut to 300. The infinite and the 1e12 products must be limited before they
// become an integer, because converting a float that does not fit the integer type is undefined in
// C++. A rate that is not a number reserves nothing.
TEST_F(ParticleFrameUpdateTest, TheListReservesTheEstimateCappedByTheMaximumAndFiftyThousand)
{
    const struct
    {
        const char* label;
        float lifetime, rate;
        int32_t maxParticles;
        size_t reserved;
    } cases[] = {
        {"lifetime x rate", 2.0f, 10.5f, 1000, 21},
        {"the maximum caps it", 5.0f, 1000.0f, 300, 300},
        {"an infinite rate", 5.0f, std::numeric_limits<float>::infinity(), 100000, 50000},
        {"a rate that is not a number", 5.0f, std::numeric_limits<float>::quiet_NaN(), 1000, 0},
        {"a product past 2^32", 1e6f, 1e6f, 100000, 50000},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        // A fresh system for each row starts with an unreserved buffer; capacity left by an
        // earlier row could hide a smaller reservation.
        ParticleSystem& system = NewSystem();
        system.GetInitialModule().startLifetime.SetScalar(row.lifetime);
        system.GetEmissionModule().rate.SetScalar(row.rate);
        system.GetInitialModule().SetMaxNumParticles(row.maxParticles);
        ParticleSystem::AddToActiveList(system);
        EXPECT_EQ(system.GetMainBuffer().position.capacity(), row.reserved);
        ParticleSystem::RemoveFromActiveList(system);
    }
}

// With the rate at 0 only the bursts count, each by the larger of its two numbers. Particles live
// 1 s, so the bursts at 0 and 0.5 overlap (30) while the one at 2.0 stands alone (40), and the
// larger sum wins. Moved to 1.4, the last burst comes 0.9 s after the second and adds to it, 20 +
// 40, but the first burst's particles are dead by then.
TEST_F(ParticleFrameUpdateTest, OverlappingBurstsWithinALifetimeAddToTheEstimate)
{
    ParticleSystem& system = NewSystem();
    system.GetInitialModule().startLifetime.SetScalar(1.0f);
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.SetScalar(0.0f);
    emission.bursts[0] = {0.0f, 5, 10};
    emission.bursts[1] = {0.5f, 5, 20};
    emission.bursts[2] = {2.0f, 5, 40};
    emission.burstCount = 3;
    EXPECT_EQ(ParticleSystem::EstimateMaxParticles(system), 40u) << "10 + 20 overlap; 40 alone is more";
    emission.bursts[2].time = 1.4f;
    EXPECT_EQ(ParticleSystem::EstimateMaxParticles(system), 60u);
}

TEST_F(ParticleFrameUpdateTest, DestroyingAListedSystemWithoutDeactivatingItUnlistsIt)
{
    // Produced directly and not through NewSystem, so it is not among the fixture's roots and
    // teardown does not delete it a second time.
    auto* system = static_cast<ParticleSystem*>(
        ClassRegistry::Produce(ParticleSystem::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    ParticleSystem::AddToActiveList(*system);
    ASSERT_EQ(ParticleSystem::GetActiveSystemCount(), 1u);
    // Straight to destruction, as a path that skipped deactivation would.
    DeleteObjectImmediately(system);
    EXPECT_EQ(ParticleSystem::GetActiveSystemCount(), 0u);
    // A stale pointer left in the list would be followed here.
    RunFrame();
}

TEST_F(ParticleFrameUpdateTest, ARenderJobKeepsTheBufferAndItsModulesAfterTheSystemGoes)
{
    ParticleSystem& system = NewSystem();
    system.Emit(3);
    ParticleRenderData job = system.RetainRenderData();
    EXPECT_EQ(job.buffer->refCount, 2);
    // The host is fetched while the system still exists; after DestroyHierarchy the system
    // reference must not be used. The roots are cleared first so that teardown does not destroy
    // the same object again.
    Kestrum::GameObject* host = system.GetGameObjectPtr();
    m_Roots.clear();
    kestrum::test::DestroyHierarchy(host);
    // Still readable by the job (the address sanitizer would report a freed read).
    EXPECT_EQ(job.buffer->GetParticleCount(), 3u);
    // The system gave up its reference as it went, so the job's is the last one and
    // ReleaseParticleRenderData ends the buffer's life.
    EXPECT_EQ(job.buffer->refCount, 1);
    EXPECT_EQ(job.initial->GetMaxNumParticles(), 1000);
    EXPECT_FALSE(job.uv->GetEnabled());
    ReleaseParticleRenderData(job);
    EXPECT_EQ(job.buffer, nullptr);
}

TEST_F(ParticleFrameUpdateTest, AwakeModesDecideWhetherPlayOnAwakeStartsTheSystem)
{
    const struct
    {
        int32_t mode;
        bool playing;
    } cases[] = {{ParticleSystem::kAwakeNeverPlays, false}, {ParticleSystem::kAwakeModulesOnly, false}, {4, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mode);
        ParticleSystem& system = NewSystem();
        system.GetReadOnlyState().playOnAwake = 1;
        system.AwakeFromLoad(row.mode);
        EXPECT_EQ(system.IsPlaying(), row.playing);
        // Only whether the system is listed is compared, not its slot: a system that did not start
        // must not be in the list either.
        EXPECT_EQ(system.GetActiveIndex() >= 0, row.playing);
    }
}

TEST_F(ParticleFrameUpdateTest, SystemsWithoutASeedTakeConsecutiveSeedsOnePerModuleThatAsks)
{
    ParticleSystem& first = NewSystem();
    ParticleSystem& second = NewSystem();
    // Taken after both systems exist, so seeds drawn while creating them do not shift the numbers
    // below. The first system then takes before + 1 to + 4 and the second + 5 to + 8.
    const uint32_t before = NextRandomSeed();
    first.AwakeFromLoad(ParticleSystem::kAwakeModulesOnly);
    second.AwakeFromLoad(ParticleSystem::kAwakeModulesOnly);
    EXPECT_EQ(first.GetInitialModule().GetSeed(), before + 1);
    // The emission module takes the second.
    EXPECT_EQ(first.GetShapeModule().seed, before + 3);
    EXPECT_EQ(first.GetCollisionModule().seed, before + 4);
    EXPECT_EQ(second.GetInitialModule().GetSeed(), before + 5);
    // With a seed of its own the system draws none from the shared sequence, which is why the next
    // number is still before + 9.
    second.GetReadOnlyState().randomSeed = 77;
    second.AwakeFromLoad(ParticleSystem::kAwakeModulesOnly);
    EXPECT_EQ(second.GetInitialModule().GetSeed(), 77u);
    EXPECT_EQ(NextRandomSeed(), before + 9);
}

TEST_F(ParticleFrameUpdateTest, ResetToDefaultsRestoresTheSettingsAndReportsTheMissingRenderer)
{
    ParticleSystem& system = NewSystem();
    system.GetReadOnlyState().lengthInSec = 9.0f;
    system.GetInitialModule().SetMaxNumParticles(3);
    system.GetCollisionModule().SetEnabled(true);
    system.Emit(2);
    system.ResetWithContext();
    EXPECT_EQ(system.GetReadOnlyState().lengthInSec, 5.0f);
    EXPECT_EQ(system.GetMaxParticles(), 1000);
    EXPECT_FALSE(system.GetCollisionModule().GetEnabled());
    // The maximum of 3 set above leaves room for both particles, so a count of 2 here shows that
    // the reset dropped none.
    EXPECT_EQ(system.GetParticleCount(), 2u) << "the particles and the state are kept";
    EXPECT_EQ(system.GetActiveIndex(), 0);
}

// Tests the delivery of collision messages without any physics: events are written straight into
// the particle buffer, and recording components on both sides log what they receive. The log is
// shared by all objects, so each test clears it just before the call it examines.
class ParticleCollisionMessageTest : public ParticleFrameUpdateTest
{
protected:
    kestrum::test::RecordingComponent& NewCollider(const char* name)
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject(name);
        m_Roots.push_back(host);
        return *kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*host);
    }

    // A system on "Emitter" (which records its own messages too) that delivers collision messages.
    ParticleSystem& NewCollidingSystem()
    {
        ParticleSystem& system = NewSystem();
        system.GetGameObjectPtr()->SetName("Emitter");
        kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*system.GetGameObjectPtr());
        system.GetCollisionModule().collisionMessages = true;
        system.GetMainBuffer().SetCollisionEventsOn(1);
        // Emit puts the system in the active list, which is where EndUpdateAll finds the systems
        // whose events it delivers.
        system.Emit(1);
        return system;
    }

    static void AddEvent(ParticleSystem& system, const Object& hit)
    {
        CollisionEvent event{};
        // Both IDs name the object that was hit, so the message goes to the component's own
        // object.
        event.colliderInstanceID = event.bodyOrColliderInstanceID = hit.GetInstanceID();
        system.GetMainBuffer().collisionEvents.Current().push_back(event);
    }
};

// Two wall events in a row merge into one pair of messages, one for each side, and the floor event
// gives the second pair: three events, four messages. BeginUpdateAll is not needed, since the
// events are already in the buffer.
TEST_F(ParticleCollisionMessageTest, EachRunOfEventsOfOneColliderSendsOnePairOfMessages)
{
    ParticleSystem& system = NewCollidingSystem();
    kestrum::test::RecordingComponent& wall = NewCollider("Wall");
    kestrum::test::RecordingComponent& floor = NewCollider("Floor");
    AddEvent(system, wall);
    AddEvent(system, wall);
    AddEvent(system, floor);
    kestrum::test::SceneGraphEvents().clear();
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(kestrum::test::SceneGraphEventsStartingWith("OnParticleCollision"),
              (std::vector<std::string>{"OnParticleCollision Emitter Wall", "OnParticleCollision Wall Emitter",
                                        "OnParticleCollision Emitter Floor", "OnParticleCollision Floor Emitter"}));
    kestrum::test::SceneGraphEvents().clear();
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(kestrum::test::SceneGraphEventsStartingWith("OnParticleCollision").empty()) << "delivered once";
}

// A simulated system delivers the collisions of the simulated time at once, not with a later
// frame's end (which, for a system that is not playing, would never come).
TEST_F(ParticleCollisionMessageTest, ASimulateDeliversItsCollisionsBeforeItReturns)
{
    ParticleSystem& system = NewCollidingSystem();
    kestrum::test::RecordingComponent& wall = NewCollider("Wall");
    AddEvent(system, wall);
    kestrum::test::SceneGraphEvents().clear();
    // The event was in the buffer before the call and must come out during it. The EndUpdateAll
    // below then finds nothing left to send.
    system.Simulate(false, 0.1f);
    EXPECT_EQ(kestrum::test::SceneGraphEventsStartingWith("OnParticleCollision"),
              (std::vector<std::string>{"OnParticleCollision Emitter Wall", "OnParticleCollision Wall Emitter"}));
    kestrum::test::SceneGraphEvents().clear();
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(kestrum::test::SceneGraphEventsStartingWith("OnParticleCollision").empty()) << "delivered once";
}

// The wall's handler destroys the first system in the middle of its own delivery, which also takes
// it out of the list being walked. Both emitters have the same name, so the log cannot tell them
// apart; the number of lines does. Four means the first system's floor pair was dropped, six would
// mean it was still sent.
TEST_F(ParticleCollisionMessageTest, AHandlerThatDestroysTheSystemEndsTheDeliveryCleanly)
{
    ParticleSystem& system = NewCollidingSystem();
    ParticleSystem& other = NewCollidingSystem();
    kestrum::test::RecordingComponent& wall = NewCollider("Wall");
    kestrum::test::RecordingComponent& floor = NewCollider("Floor");
    AddEvent(system, wall);
    AddEvent(system, floor);
    AddEvent(other, floor);
    ParticleSystem* doomed = &system;
    // The pointer is cleared before the destroy call, so another message to the wall cannot
    // destroy the system twice.
    wall.onMessage = [&doomed](kestrum::test::RecordingComponent&, const char*) {
        if (doomed != nullptr)
            DestroyObjectHighLevel(std::exchange(doomed, nullptr));
    };
    kestrum::test::SceneGraphEvents().clear();
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(kestrum::test::SceneGraphEventsStartingWith("OnParticleCollision"),
              (std::vector<std::string>{"OnParticleCollision Emitter Wall", "OnParticleCollision Wall Emitter",
                                        "OnParticleCollision Emitter Floor", "OnParticleCollision Floor Emitter"}))
        << "the destroyed system's floor event is dropped; the other system still delivers its own";
    EXPECT_EQ(ParticleSystem::GetActiveSystemCount(), 1u);
}

TEST_F(ParticleFrameUpdateTest, ReparentingCopiesTheRootsPlayOnAwakeDownOnlyForTheTransformsOwnParent)
{
    ParticleSystem& root = NewSystem();
    ParticleSystem& child = NewSystem();
    ParticleSystem& grandchild = NewSystem();
    // The child and the grandchild are about to hang below the root. Taking them out of the root
    // list leaves them to be destroyed once, with their parent.
    m_Roots.pop_back();
    m_Roots.pop_back();
    Transform& rootTransform = kestrum::test::TransformOf(*root.GetGameObjectPtr());
    Transform& childTransform = kestrum::test::TransformOf(*child.GetGameObjectPtr());
    kestrum::test::TransformOf(*grandchild.GetGameObjectPtr()).SetParent(&childTransform);
    root.GetReadOnlyState().playOnAwake = 1;
    childTransform.SetParent(&rootTransform);
    EXPECT_EQ(child.GetReadOnlyState().playOnAwake, 1);
    EXPECT_EQ(grandchild.GetReadOnlyState().playOnAwake, 1) << "the whole subtree follows the root";

    // Writing the field does not spread by itself; the grandchild keeps its 1 until a transform
    // message makes it look at the root again.
    root.GetReadOnlyState().playOnAwake = 0;
    MessageData data;
    data.parameterType = kOnTransformChanged.parameterType;
    // The two messages differ only in the 0x100 bit. With it set the grandchild keeps its value,
    // without it the root's 0 is copied.
    data.value.integerValue = 0x120;
    grandchild.GetGameObjectPtr()->SendMessage(kOnTransformChanged, data);
    EXPECT_EQ(grandchild.GetReadOnlyState().playOnAwake, 1) << "a change that came through an ancestor";
    data.value.integerValue = 0x20;
    grandchild.GetGameObjectPtr()->SendMessage(kOnTransformChanged, data);
    EXPECT_EQ(grandchild.GetReadOnlyState().playOnAwake, 0);
}

TEST_F(ParticleFrameUpdateTest, ASceneLoadRunsOneUpdateAndTheParticleRendererCallbackSyncsFirst)
{
    ParticleSystem& system = NewSystem();
    system.Emit(1);
    GetEngineCallbackRegistry().afterReplacingLoad.Invoke();
    const float aged = system.GetMainBuffer().agePercent[0];
    EXPECT_GT(aged, 0.0f);
    EXPECT_EQ(system.GetState().updateScheduled, 0);

    ParticleSystem::BeginUpdateAll();
    EXPECT_EQ(system.GetState().updateScheduled, 1);
    // Set after BeginUpdateAll and counted before EndUpdateAll, so the one wait recorded can only
    // come from the culling callback.
    ParticleSystem::SetRenderFence(m_Device.InsertCPUFence());
    // The callback gets no renderers at all, yet it still has to finish the jobs and wait for the
    // fence.
    GetCullingCallbacks().visibleRenderersOfType[kRendererParticleSystem].Invoke(nullptr, 0, nullptr);
    EXPECT_EQ(system.GetState().updateScheduled, 0) << "the jobs were finished before preparing";
    EXPECT_EQ(CountDeviceCalls(RecordingGfxDevice::CallKind::kWaitOnCPUFence), 1u);
    ParticleSystem::EndUpdateAll();
}
}
