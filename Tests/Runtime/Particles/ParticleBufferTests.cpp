// The particle buffer's channels: which exist, how they grow, move and convert for scripts.

#include "Runtime/Particles/ParticleBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace particle_buffer_tests
{
// Particle i gets position (i, 0, 0), size i and seed 100 + i in every channel it has.
void Fill(ParticleBuffer& buffer, size_t count)
{
    // The optional channels must be enabled before this call: the writes below index them whenever
    // their flag is set, so Resize has to have given them `count` elements first.
    buffer.Resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const float f = static_cast<float>(i);
        buffer.position[i] = Vector3f(f, 0.0f, 0.0f);
        buffer.velocity[i] = Vector3f(0.0f, f, 0.0f);
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, f);
        buffer.rotation[i] = f;
        buffer.size[i] = f;
        buffer.color[i] = ColorRGBA32(uint8_t(i), 0, 0, 255);
        // The offset of 100 lets a seed name the particle's first slot after moves: seed 100 began
        // in slot 0, 102 in slot 2.
        buffer.randomSeed[i] = 100 + static_cast<uint32_t>(i);
        buffer.agePercent[i] = f;
        buffer.invStartLifetime[i] = 1.0f;
        // The optional channels are written only behind their flags, because an absent channel has
        // size 0 and indexing it would run past its end. The x and y rotational speeds are left at
        // whatever enabling them stored.
        if (buffer.has3DRotation)
            buffer.rotationX[i] = buffer.rotationY[i] = f;
        if (buffer.hasRotationalSpeed)
            buffer.rotationalSpeed[i] = f;
        if (buffer.hasAxisOfRotation)
            buffer.axisOfRotation[i] = Vector3f(0.0f, 1.0f, 0.0f);
        for (int32_t k = 0; k < buffer.emitAccumulatorCount; ++k)
            buffer.emitAccumulators[k][i] = f;
    }
}

// Flags and accumulator count describe which channels exist, not how many particles there are, so
// they must outlive a Resize(0); otherwise a system that runs empty would lose its channels.
TEST(ParticleBuffer, ANewBufferIsEmptyWithOneOwnerAndEmptyingItKeepsItsFlags)
{
    ParticleBuffer buffer;
    EXPECT_EQ(buffer.GetParticleCount(), 0u);
    // The creator already counts as an owner, so it needs no AddRef of its own.
    EXPECT_EQ(buffer.refCount, 1);
    EXPECT_EQ(buffer.emitAccumulatorCount, 0);
    EXPECT_EQ(buffer.collisionEvents.current, 0);
    buffer.Enable3DRotation();
    buffer.EnsureEmitAccumulators(2);
    Fill(buffer, 3);
    buffer.Resize(0);
    EXPECT_EQ(buffer.GetParticleCount(), 0u);
    EXPECT_EQ(buffer.has3DRotation, 1);
    EXPECT_EQ(buffer.emitAccumulatorCount, 2);
}

TEST(ParticleBuffer, ResizingGrowsOnlyThePresentChannels)
{
    ParticleBuffer buffer;
    buffer.EnableRotationalSpeed();
    buffer.Resize(5);
    EXPECT_EQ(buffer.rotationalSpeed.size(), 5u);
    EXPECT_EQ(buffer.rotationalSpeedX.size(), 0u) << "x/y speeds need 3D rotation";
    EXPECT_EQ(buffer.rotationX.size(), 0u);
    EXPECT_EQ(buffer.axisOfRotation.size(), 0u);
    // The accumulator arrays can be indexed even while the count is 0; a slot at or past the count
    // just stays empty.
    EXPECT_EQ(buffer.emitAccumulators[0].size(), 0u);
    // Reserve has to follow the same presence rule as Resize: 40 is asked for, yet the absent
    // rotationX gets no memory.
    buffer.Reserve(40);
    EXPECT_GE(buffer.rotationalSpeed.capacity(), 40u);
    EXPECT_EQ(buffer.rotationX.capacity(), 0u);
}

TEST(ParticleBuffer, Enabling3DRotationWithRotationalSpeedAddsTheXAndYSpeedsAllZero)
{
    ParticleBuffer buffer;
    buffer.EnableRotationalSpeed();
    // Filling before Enable3DRotation leaves speeds 0, 1, 2, 3 in the z channel, which makes the
    // zero checks below meaningful.
    Fill(buffer, 4);
    buffer.Enable3DRotation();
    ASSERT_EQ(buffer.rotationalSpeedX.size(), 4u);
    ASSERT_EQ(buffer.rotationalSpeedY.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(buffer.rotationalSpeedX[i], 0.0f);
        EXPECT_EQ(buffer.rotationalSpeedY[i], 0.0f);
        // The z speed was i after Fill, so a 0 here means that enabling 3D rotation also resets
        // the speed channel that already existed.
        EXPECT_EQ(buffer.rotationalSpeed[i], 0.0f);
        EXPECT_EQ(buffer.rotationX[i], 0.0f);
    }
}

TEST(ParticleBuffer, EnablingTheAxisAndTheBirthVelocityFillsTheirDefaults)
{
    ParticleBuffer buffer;
    // Two particles exist before the channels do, so enabling has to size each new channel to the
    // current count and write a default for both: the y axis for the rotation, zero for the
    // velocity.
    Fill(buffer, 2);
    buffer.EnableAxisOfRotation();
    buffer.EnableEmitterVelocityAtBirth();
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(buffer.axisOfRotation[i].y, 1.0f);
        EXPECT_EQ(buffer.axisOfRotation[i].x, 0.0f);
        EXPECT_EQ(buffer.emitterVelocityAtBirth[i].x, 0.0f);
    }
}

TEST(ParticleBuffer, SwapCopyAndKillMoveEveryPresentChannelAndNoOther)
{
    ParticleBuffer buffer;
    buffer.Enable3DRotation();
    buffer.EnsureEmitAccumulators(1);
    Fill(buffer, 3);
    // After the swap the slots hold the particles filled as 2, 1, 0. One mandatory channel, one
    // optional channel and one accumulator are checked, as each could be forgotten separately when
    // a channel is added.
    buffer.SwapParticles(0, 2);
    EXPECT_EQ(buffer.position[0].x, 2.0f);
    EXPECT_EQ(buffer.rotationX[0], 2.0f);
    EXPECT_EQ(buffer.emitAccumulators[0][0], 2.0f);
    EXPECT_EQ(buffer.randomSeed[2], 100u);
    EXPECT_TRUE(buffer.rotationalSpeed.empty());

    // The destination comes first: slot 1 receives slot 0, which holds particle 2 since the swap.
    // The slots now hold 2, 2, 0.
    buffer.CopyParticle(1, 0);
    EXPECT_EQ(buffer.size[1], 2.0f);
    EXPECT_EQ(buffer.color[1].r, 2);
    EXPECT_EQ(buffer.rotationY[1], 2.0f);

    // The last slot holds the particle with seed 100, so that seed must turn up in slot 0. Every
    // present channel shrinks with the count, or later indices would no longer match across
    // channels.
    buffer.KillParticle(0);
    EXPECT_EQ(buffer.GetParticleCount(), 2u);
    EXPECT_EQ(buffer.randomSeed[0], 100u) << "the last particle fills the hole";
    EXPECT_EQ(buffer.rotationX.size(), 2u);
    EXPECT_EQ(buffer.emitAccumulators[0].size(), 2u);
}

// Here the killed slot is also the last one, so the move into the hole is a move onto itself and
// only the shrinking matters.
TEST(ParticleBuffer, KillingTheOnlyParticleLeavesAnEmptyBuffer)
{
    ParticleBuffer buffer;
    Fill(buffer, 1);
    buffer.KillParticle(0);
    EXPECT_EQ(buffer.GetParticleCount(), 0u);
    EXPECT_EQ(buffer.size.size(), 0u);
}

TEST(ParticleBuffer, ARangeCopyLandsAtItsIndexAndTakesTheAxisAndAccumulatorsOnlyWhenAsked)
{
    ParticleBuffer source;
    source.EnableAxisOfRotation();
    source.EnsureEmitAccumulators(2);
    Fill(source, 2);
    // Fill gives both buffers the axis (0, 1, 0). Turning one source axis to x makes a copied axis
    // distinguishable from the target's own.
    source.axisOfRotation[1] = Vector3f(1.0f, 0.0f, 0.0f);

    for (const bool withExtras : {false, true})
    {
        SCOPED_TRACE(withExtras);
        ParticleBuffer target;
        target.EnableAxisOfRotation();
        target.EnsureEmitAccumulators(2);
        Fill(target, 4);
        // The two source particles land in slots 2 and 3 of the four; slots 0 and 1 keep their
        // values.
        target.CopyRange(source, 2, withExtras, withExtras);
        EXPECT_EQ(target.position[1].x, 1.0f) << "before the range: untouched";
        EXPECT_EQ(target.position[3].x, 1.0f);
        EXPECT_EQ(target.randomSeed[2], 100u);
        EXPECT_EQ(target.axisOfRotation[3].x, withExtras ? 1.0f : 0.0f);
        // Slot 2 takes source particle 0, whose accumulators are 0; without the flag the target's
        // own 2 from Fill stays.
        EXPECT_EQ(target.emitAccumulators[1][2], withExtras ? 0.0f : 2.0f);
    }
}

TEST(ParticleBuffer, CollisionEventsOffFreesBothHalvesAndTheSameValueChangesNothing)
{
    ParticleBuffer buffer;
    buffer.SetCollisionEventsOn(1);
    for (int i = 0; i < 5; ++i)
        buffer.collisionEvents.Current().push_back(CollisionEvent{});
    buffer.collisionEvents.Flip();
    // With an event in the second half too, both halves own memory, so switching the events off
    // has something to free in each.
    buffer.collisionEvents.Current().push_back(CollisionEvent{});
    EXPECT_EQ(buffer.collisionEvents.Delivered().size(), 5u);

    buffer.SetCollisionEventsOn(1);
    EXPECT_EQ(buffer.collisionEvents.Delivered().size(), 5u) << "the same value keeps the events";
    buffer.SetCollisionEventsOn(0);
    EXPECT_EQ(buffer.GetCollisionEventsOn(), 0);
    // Capacity is checked rather than size, since a mere clear would empty the halves and still
    // hold their memory.
    EXPECT_EQ(buffer.collisionEvents.halves[0].capacity(), 0u);
    EXPECT_EQ(buffer.collisionEvents.halves[1].capacity(), 0u);
}

TEST(ParticleBuffer, FlippingTheEventsEmptiesTheNewCurrentHalfAndKeepsTheOther)
{
    CollisionEventBuffer events;
    events.Current().push_back(CollisionEvent{});
    events.Flip();
    EXPECT_EQ(events.current, 1);
    EXPECT_EQ(events.Delivered().size(), 1u);
    events.Current().push_back(CollisionEvent{});
    // Half 0 becomes current again and still holds the event of two flips ago. Flip must clear it,
    // or old events would be delivered a second time along with new ones.
    events.Flip();
    EXPECT_EQ(events.current, 0);
    EXPECT_TRUE(events.Current().empty());
    EXPECT_EQ(events.Delivered().size(), 1u);
}

TEST(ParticleBuffer, AScriptStartLifetimeOfZeroNegativeOrNaNGivesAgeZeroAndReadsBackAsZero)
{
    const struct
    {
        float remaining, start;
        float agePercent, readRemaining, readStart;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {3.0f, 4.0f, 25.0f, 3.0f, 4.0f},
        {4.0f, 4.0f, 0.0f, 4.0f, 4.0f},
        // Lifetimes that would never end count as 0.
        {1.0f, -2.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.start);
        ParticleBuffer buffer;
        buffer.EnableAxisOfRotation();
        buffer.EnsureEmitAccumulators(2);
        buffer.Resize(1);
        ScriptParticle record{};
        record.remainingLifetime = row.remaining;
        record.startLifetime = row.start;
        // The buffer has no 3D rotation, so this 7 has nowhere to go and must be dropped instead
        // of written into an empty channel.
        record.rotationX = 7.0f;
        record.axisOfRotation = Vector3f(0.0f, 0.0f, 1.0f);
        record.emitAccumulator1 = 0.5f;
        buffer.SetFromScript(&record, 1);
        EXPECT_FLOAT_EQ(buffer.agePercent[0], row.agePercent);
        // The negated comparison also takes in the NaN row, as `NaN > 0` is false; `start <= 0`
        // would miss it.
        if (!(row.start > 0.0f))
        {
            // A lifetime counted as 0 is stored as an infinite inverse, and 1 / infinity gives the
            // 0 that is read back.
            EXPECT_TRUE(std::isinf(buffer.invStartLifetime[0]));
        }
        ScriptParticle back{};
        buffer.GetForScript(&back, 1);
        EXPECT_FLOAT_EQ(back.remainingLifetime, row.readRemaining);
        EXPECT_FLOAT_EQ(back.startLifetime, row.readStart);
        EXPECT_EQ(back.rotationX, 0.0f) << "no 3D rotation channel: read as 0";
        EXPECT_EQ(back.axisOfRotation.z, 1.0f);
        EXPECT_EQ(back.emitAccumulator1, 0.5f);
    }
}

TEST(ParticleBuffer, TheLastReleaseReportsThatTheBufferMayGo)
{
    ParticleBuffer buffer;
    buffer.AddRef();
    // The count goes from 1 to 2 with AddRef, then to 1, where an owner is left, and to 0, where
    // Release answers true. The buffer lives on the stack here, so Release may only report and
    // must not delete.
    EXPECT_FALSE(buffer.Release());
    EXPECT_TRUE(buffer.Release());
}
}
