// Sub-emitters: the slots by kind, birth triggering within the sub-system's window, deaths and
// collisions firing once each, the queue of a parent on a job, its delivery and catch-up.

#include "Runtime/Particles/ParticleSubEmitters.h"
#include "Tests/Runtime/Particles/ParticleFrameFixture.h"
#include "Tests/Runtime/Particles/QuietParticleSystems.h"

#include <cfloat>
#include <cstdint>

namespace particle_sub_emitter_tests
{
using quiet_particle_systems::QuietParticleSystemTest;

// The tests wire quiet systems together through the slots of a parent's sub module. Births made
// directly during the parent's update are read from the sub-system's pending buffer, while births
// delivered from the queue are read from its main buffer.
class ParticleSubEmitterTest : public QuietParticleSystemTest
{
protected:
    // A system that emits nothing over time and burstCount particles at time 0 of each trigger.
    ParticleSystem& NewSubSystem(uint16_t burst)
    {
        ParticleSystem& sub = NewQuietSystem();
        EmissionModule& emission = sub.GetEmissionModule();
        // A burst of 0 leaves burstCount at 0, so entry 0 is written below but not counted; a test
        // that passes 0 sets a rate or emits by hand instead.
        emission.burstCount = burst > 0 ? 1 : 0;
        emission.bursts[0] = ParticleSystemEmissionBurst{0.0f, burst, burst};
        // Stopped and emptied, so that the particles counted later come from the parent's triggers
        // and not from the sub-system's own start.
        sub.Stop();
        sub.Clear(true, false);
        return sub;
    }

    static void SetSlot(ParticleSystem& parent, int slot, ParticleSystem& sub)
    {
        parent.GetSubModule().SetEnabled(true);
        // The slot index decides the kind: these tests use 0 and 1 for birth, 3 for collision, 4
        // and 5 for death. The link is an instance ID, not a pointer.
        parent.GetSubModule().slots[slot].SetInstanceID(sub.GetInstanceID());
    }
};

TEST_F(ParticleSubEmitterTest, SlotsAreListedByKindInIndexOrderSkippingEmptyOnes)
{
    ParticleSystem& parent = NewQuietSystem();
    ParticleSystem& a = NewSubSystem(1);
    ParticleSystem& b = NewSubSystem(1);
    SetSlot(parent, 1, a); // the second birth slot only
    SetSlot(parent, 4, b);
    // The same system sits in a birth slot and a death slot. It counts once for each, which is why
    // the total below is 3 and not 2.
    SetSlot(parent, 5, a);
    const SubModule& sub = parent.GetSubModule();
    // The array is reused by the calls below. Each call writes from index 0, so the entries have
    // to be checked before the next call overwrites them.
    ParticleSystem* found[SubModule::kSlotCount] = {};
    ASSERT_EQ(sub.GetBirthEmitters(found), 1);
    EXPECT_EQ(found[0], &a) << "the only birth sub-emitter is record 0";
    EXPECT_EQ(sub.GetCollisionEmitters(found), 0);
    ASSERT_EQ(sub.GetDeathEmitters(found), 2);
    EXPECT_EQ(found[0], &b);
    EXPECT_EQ(found[1], &a);
    ASSERT_EQ(sub.GetSubEmitters(found), 3);
    EXPECT_EQ(found[0], &a);
    const struct
    {
        // The kind is a plain integer so that the rows 3 and -1 can pass values outside the three
        // kinds; both must count 0.
        int32_t kind;
        int32_t count;
    } counts[] = {{0, 1}, {1, 0}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& row : counts)
        EXPECT_EQ(sub.CountEmitters(static_cast<SubModule::Kind>(row.kind)), row.count) << row.kind;

    ASSERT_EQ(parent.BuildSubEmitterRecords(), 3);
    EXPECT_EQ(parent.GetMainBuffer().emitAccumulatorCount, 1) << "one carry per birth sub-emitter";
    EXPECT_TRUE(a.GetState().isSubEmitter && a.GetState().stopEmitting && a.GetState().externallyModified);
    parent.ReleaseSubEmitterRecords();
}

TEST_F(ParticleSubEmitterTest, ABirthSubEmitterEmitsWhileTheAgeLessItsDelayLiesWithinItsDuration)
{
    // Duration 1 s, a delay of 0.5 s, 100 a second: a particle of 0.5 s has t = 0, whose window
    // of the step is still empty, and one of 1.5 s has t = the duration, which is outside.
    const struct
    {
        // The emission time is t = age - 0.5. Age 0.3 gives -0.2, before the window; 1.0 gives
        // 0.5, inside it; 2.5 gives 2.0, past the duration of 1 unless the sub-system loops.
        float age;
        bool looping;
        bool emits;
    } cases[] = {{0.3f, false, false}, {0.5f, false, false}, {1.0f, false, true},
                 {1.5f, false, false}, {2.5f, false, false}, {2.5f, true, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.age);
        ParticleSystem& parent = NewQuietSystem();
        ParticleSystem& sub = NewSubSystem(0);
        sub.GetReadOnlyState().lengthInSec = 1.0f;
        sub.GetReadOnlyState().looping = row.looping;
        SetConstant(sub.GetReadOnlyState().startDelay, 0.5f);
        SetConstant(sub.GetEmissionModule().rate, 100.0f);
        SetSlot(parent, 0, sub);
        Place(parent, {Particle(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, 0.0f), row.age)});
        ASSERT_EQ(parent.BuildSubEmitterRecords(), 1);
        const SubEmitterInfo& record = parent.GetSubEmitterFrame().records[SubModule::kBirth][0];
        // A looping sub-system has a window without an end, which the record holds as a duration
        // of FLT_MAX. That is what lets age 2.5 emit in the last row.
        EXPECT_EQ(record.duration, row.looping ? FLT_MAX : 1.0f);
        EXPECT_FLOAT_EQ(record.startDelay, 0.5f);
        // UpdateBirth is called directly on particle 0 rather than through a whole step, so the
        // age is exactly the one in the row. It needs the records, hence its place between the
        // build and the release.
        SubModule::UpdateBirth(parent, parent.GetMainBuffer(), 0, 1, 0.1f);
        parent.ReleaseSubEmitterRecords();
        const size_t made = sub.GetPendingBuffer().GetParticleCount();
        EXPECT_EQ(made > 0, row.emits) << made;
        if (made > 0)
        {
            EXPECT_NEAR(sub.GetPendingBuffer().position[0].x, 1.0f, 1e-3f) << "born at the parent's particle";
        }
    }
}

TEST_F(ParticleSubEmitterTest, ADeathSubEmitterFiresOncePerKilledParticle)
{
    ParticleSystem& parent = NewQuietSystem();
    ParticleSystem& sub = NewSubSystem(3);
    SetSlot(parent, 4, sub);
    // With a lifetime of 5 s the step of 0.02 s takes the first particle to 5.01 and the third to
    // 5.015, so both die; the middle one reaches 1.02 and survives.
    Place(parent, {Particle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 4.99f),
                   Particle(Vector3f(7.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 1.0f),
                   Particle(Vector3f(9.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 4.995f)});
    Step(parent, 0.02f);
    EXPECT_EQ(parent.GetParticleCount(), 1u);
    const ParticleBuffer& births = sub.GetPendingBuffer();
    ASSERT_EQ(births.GetParticleCount(), 6u) << "three at each of the two deaths";
    // The births lie in the order of the deaths, three apiece: indices 0 to 2 belong to the first
    // death, 3 to 5 to the second.
    EXPECT_NEAR(births.position[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(births.position[3].x, 9.0f, 1e-3f) << "the dead particle's place, not the one moved into its slot";
    EXPECT_TRUE(sub.IsPlaying()) << "a birth into an idle sub-system makes it play";
    // Playing and stopEmitting hold together: the sub-system runs for the particles it was given
    // while its own emission stays off.
    EXPECT_TRUE(sub.GetState().stopEmitting);
}

TEST_F(ParticleSubEmitterTest, ACollisionSubEmitterFiresAtEachContact)
{
    ParticleSystem& parent = NewQuietSystem();
    ParticleSystem& sub = NewSubSystem(2);
    SetSlot(parent, 3, sub);
    CollisionModule& collision = parent.GetCollisionModule();
    collision.SetEnabled(true);
    collision.planes[0].SetInstanceID(NewPlane(Vector3f(0.0f, 0.0f, 0.0f)).GetInstanceID());
    // At -10 units a second a step of 0.02 s moves a particle 0.2 down. The first goes from 0.1 to
    // below the plane at y = 0; the second falls from 5 to 4.8 and touches nothing.
    Place(parent, {Particle(Vector3f(0.0f, 0.1f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f)),
                   Particle(Vector3f(4.0f, 5.0f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f))});
    Step(parent, 0.02f);
    ASSERT_EQ(sub.GetPendingBuffer().GetParticleCount(), 2u) << "two at the one contact";
    EXPECT_NEAR(sub.GetPendingBuffer().position[0].x, 0.0f, 1e-3f);
}

TEST(SubEmitterQueueCapacity, IsRecordsTimesTheEstimateInSixtyFourBitsAtMost1024)
{
    // 3 x 400 = 1200 is cut to 1024, and 2 x 512 meets the limit exactly. The INT32_MAX row would
    // overflow a 32-bit product, and the negative estimate must give 0 rather than wrap to a huge
    // size.
    const struct
    {
        size_t records;
        int32_t estimate;
        size_t capacity;
    } cases[] = {{3, 400, 1024}, {1, 5, 5}, {0, 400, 0}, {3, -1, 0}, {6, INT32_MAX, 1024}, {2, 512, 1024}};
    for (const auto& row : cases)
        EXPECT_EQ(SubEmitterFrame::QueueCapacity(row.records, row.estimate), row.capacity) << row.records;
}

TEST_F(ParticleSubEmitterTest, AParentOnAJobQueuesItsBirthsAndDropsThosePastTheCapacity)
{
    ParticleSystem& parent = NewQuietSystem();
    ParticleSystem& sub = NewSubSystem(1);
    SetSlot(parent, 4, sub);
    Place(parent, {Particle(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f))});
    ASSERT_EQ(parent.BuildSubEmitterRecords(), 1);
    SubEmitterFrame& frame = parent.GetSubEmitterFrame();
    frame.queueCapacity = SubEmitterFrame::QueueCapacity(3, 400);
    // This flag is what makes TriggerSubEmission queue a birth instead of emitting it. It is set
    // by hand here, with no job running.
    parent.GetState().updateScheduled = 1;
    // One trigger more than the capacity of 1024, so exactly the last one is dropped.
    for (int i = 0; i < 1025; ++i)
    {
        float accumulator[2] = {0.0f, 0.0f};
        parent.TriggerSubEmission(accumulator, frame.records[SubModule::kDeath][0], parent.GetMainBuffer(),
                                  SubModule::kDeath, 0, 0, kSubEmitterEventTime, kSubEmitterEventTime, 1.0f);
    }
    parent.GetState().updateScheduled = 0;
    EXPECT_EQ(frame.queue.size(), 1024u);
    EXPECT_EQ(sub.GetParticleCount() + sub.GetPendingBuffer().GetParticleCount(), 0u) << "nothing made on the job";
    parent.DeliverQueuedSubEmissions();
    // A second limit applies at delivery: 1024 births were queued, but the sub-system holds at
    // most 1000 particles, so 24 more are lost.
    EXPECT_EQ(sub.GetParticleCount(), 1000u) << "delivered into the main buffer, up to its maximum";
    EXPECT_TRUE(frame.queue.empty());
    parent.ReleaseSubEmitterRecords();
}

TEST_F(ParticleSubEmitterTest, AQueuedBirthCatchesUpInWholeFixedSteps)
{
    ParticleSystem& sub = NewSubSystem(0);
    const float fixed = ParticleSystem::StepLength(true, 0.0f);
    SubEmission emission{};
    emission.count = 1;
    emission.step = kSubEmitterEventTime;
    emission.time = kSubEmitterEventTime;
    // Two and a half steps of age: the half step must not be simulated. The expected value below
    // is two steps as a percentage of the 5 s lifetime.
    emission.age = 2.5f * fixed;
    sub.EmitSubEmission(emission, false);
    ASSERT_EQ(sub.GetParticleCount(), 1u);
    EXPECT_NEAR(sub.GetMainBuffer().agePercent[0], 2.0f * fixed * 100.0f / 5.0f, 1e-4f) << "two fixed steps";
}
}

namespace particle_frame_update_tests
{
// Parents and sub-systems in one frame list: sub-systems 0, 3, 6, 9, each shared by the two
// systems after it as birth and death sub-emitter. The parents count on their own copies of the
// sub-system's generator, handed back in list order, so no worker count changes a particle.
TEST_F(ParticleFrameUpdateTest, SubEmittersGiveTheSameParticlesOnEveryWorkerCount)
{
    // The setup relies on being called in index order: system 0 sets s_Sub before systems 1 and 2
    // read it, system 3 replaces it for 4 and 5, and so on.
    ExpectSameFramesOnEveryWorkerCount([](ParticleSystem& system, int i) {
        static ParticleSystem* s_Sub = nullptr;
        if (i % 3 == 0)
        {
            s_Sub = &system;
            system.GetEmissionModule().burstCount = 1;
            // The count varies from 1 to 3, so the particles depend on the order in which the
            // generator is used. A difference between worker counts would show up here.
            system.GetEmissionModule().bursts[0] = ParticleSystemEmissionBurst{0.0f, 1, 3};
            return;
        }
        system.GetInitialModule().startLifetime.SetScalar(0.05f + 0.02f * i);
        system.GetInitialModule().startLifetime.BuildSplitCubics();
        SubModule& sub = system.GetSubModule();
        sub.SetEnabled(true);
        sub.slots[0].SetInstanceID(s_Sub->GetInstanceID());
        sub.slots[4].SetInstanceID(s_Sub->GetInstanceID());
    });
}

TEST_F(ParticleFrameUpdateTest, AJobsQueuedBirthsReachTheSubSystemInTheFinish)
{
    ParticleSystem& parent = NewSystem();
    ParticleSystem& sub = NewSystem();
    sub.GetEmissionModule().burstCount = 1;
    sub.GetEmissionModule().bursts[0] = ParticleSystemEmissionBurst{0.0f, 2, 2};
    // The lifetime of 0.01 s is far below the 0.05 s that the frame advances, so the three emitted
    // particles die within the one RunFrame.
    parent.GetInitialModule().startLifetime.SetScalar(0.01f);
    parent.GetInitialModule().startLifetime.BuildSplitCubics();
    parent.GetSubModule().SetEnabled(true);
    parent.GetSubModule().slots[5].SetInstanceID(sub.GetInstanceID());
    parent.Emit(3);
    Advance(0.05);
    RunFrame();
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_EQ(sub.GetParticleCount(), 6u) << "two at each of the three deaths, in the main buffer";
    EXPECT_TRUE(sub.IsPlaying() && sub.GetState().isSubEmitter && sub.GetState().stopEmitting);
    EXPECT_GE(sub.GetActiveIndex(), 0) << "listed for the frames to come";
    // An empty queue after the finish means that the next frame cannot deliver these six births a
    // second time.
    EXPECT_TRUE(parent.GetSubEmitterFrame().queue.empty());
}
}
