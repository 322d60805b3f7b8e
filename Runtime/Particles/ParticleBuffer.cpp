/*
 * Stores particles as parallel arrays, where one index means the same particle in each present
 * channel. Flags and the accumulator count say which optional channels exist, and
 * ForEachPresentChannel applies resizing, swapping and copying to exactly those, which keeps them
 * equally long. The Enable methods set a flag and fill the channel for the particles already
 * there, so they must run before its first use. Around this sit the conversion to and from script
 * records, a two-half collision event store and a thread-safe reference count.
 */
#include "Runtime/Particles/ParticleBuffer.h"

#include <atomic>
#include <utility>

namespace
{
// Overwrites old elements as well as new ones, so enabling a channel a second time resets it.
template<class T>
void ResizeFilled(dynamic_array<T>& channel, size_t count, const T& value)
{
    channel.resize_uninitialized(count);
    for (T& element : channel)
        element = value;
}

// Assigns a new empty array with the same memory label instead of resizing to 0.
template<class T>
void FreeChannel(dynamic_array<T>& channel)
{
    channel = dynamic_array<T>(channel.get_memory_label());
}

template<class T>
void SwapElements(dynamic_array<T>& channel, size_t i, size_t j)
{
    std::swap(channel[i], channel[j]);
}

template<class T>
void CopyInto(dynamic_array<T>& target, const dynamic_array<T>& source, size_t at)
{
    KS_ASSERT(at + source.size() <= target.size());
    // An empty array may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!source.empty())
        memcpy(target.data() + at, source.data(), source.size() * sizeof(T));
}

Vector3f ZeroVector()
{
    return Vector3f(0.0f, 0.0f, 0.0f);
}
}

void CollisionEventBuffer::Flip()
{
    // Going from half 0 to half 1 empties half 1 for new events, while half 0 keeps the previous
    // ones until the next Flip.
    current = (current + 1) % 2;
    FreeChannel(halves[current]);
}

void CollisionEventBuffer::Release()
{
    FreeChannel(halves[0]);
    FreeChannel(halves[1]);
}

ParticleBuffer::ParticleBuffer() = default;

// A new channel has to be added here, or it falls out of step at the next Resize or KillParticle.
// CopyRange and the two script methods list the channels themselves and need it too. The X and Y
// speeds exist only when both rotation flags are set.
template<class Visitor>
void ParticleBuffer::ForEachPresentChannel(Visitor&& visit)
{
    visit(position);
    visit(velocity);
    visit(animatedVelocity);
    if (hasEmitterVelocityAtBirth)
        visit(emitterVelocityAtBirth);
    if (hasAxisOfRotation)
        visit(axisOfRotation);
    if (has3DRotation)
    {
        visit(rotationX);
        visit(rotationY);
    }
    visit(rotation);
    if (hasRotationalSpeed)
    {
        if (has3DRotation)
        {
            visit(rotationalSpeedX);
            visit(rotationalSpeedY);
        }
        visit(rotationalSpeed);
    }
    visit(size);
    visit(color);
    visit(randomSeed);
    visit(agePercent);
    visit(invStartLifetime);
    for (int32_t k = 0; k < emitAccumulatorCount; ++k)
        visit(emitAccumulators[k]);
}

void ParticleBuffer::Reserve(size_t count)
{
    ForEachPresentChannel([count](auto& channel) { channel.reserve(count); });
}

// Slots gained by growing are uninitialized in each channel; the caller has to fill them before
// anything reads them.
void ParticleBuffer::Resize(size_t count)
{
    ForEachPresentChannel([count](auto& channel) { channel.resize_uninitialized(count); });
}

void ParticleBuffer::EnableAxisOfRotation()
{
    hasAxisOfRotation = 1;
    ResizeFilled(axisOfRotation, GetParticleCount(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleBuffer::EnableRotationalSpeed()
{
    hasRotationalSpeed = 1;
    const size_t count = GetParticleCount();
    ResizeFilled(rotationalSpeed, count, 0.0f);
    if (has3DRotation)
    {
        ResizeFilled(rotationalSpeedX, count, 0.0f);
        ResizeFilled(rotationalSpeedY, count, 0.0f);
    }
}

void ParticleBuffer::Enable3DRotation()
{
    has3DRotation = 1;
    const size_t count = GetParticleCount();
    ResizeFilled(rotationX, count, 0.0f);
    ResizeFilled(rotationY, count, 0.0f);
    // Adds the X and Y speed channels, which now have to exist. It also sets rotationalSpeed back
    // to 0 for the particles present.
    if (hasRotationalSpeed)
        EnableRotationalSpeed();
}

void ParticleBuffer::EnableEmitterVelocityAtBirth()
{
    hasEmitterVelocityAtBirth = 1;
    ResizeFilled(emitterVelocityAtBirth, GetParticleCount(), ZeroVector());
}

void ParticleBuffer::SetCollisionEventsOn(uint8_t value)
{
    if (value == collisionEventsOn)
        return;
    collisionEventsOn = value;
    // Only bit 0 decides whether events are kept: going from 1 to 3 leaves both halves alone,
    // going from 3 to 2 releases them.
    if ((value & 1) == 0)
        collisionEvents.Release();
}

void ParticleBuffer::EnsureEmitAccumulators(int32_t count)
{
    KS_ASSERT(count >= 0 && count <= kMaxEmitAccumulators);
    // Channels already counted keep their values. A lower count only takes the upper channels out
    // of use, and raising it again refills them with 0.
    for (int32_t k = emitAccumulatorCount; k < count; ++k)
        ResizeFilled(emitAccumulators[k], GetParticleCount(), 0.0f);
    emitAccumulatorCount = count;
}

void ParticleBuffer::SwapParticles(size_t i, size_t j)
{
    ForEachPresentChannel([i, j](auto& channel) { SwapElements(channel, i, j); });
}

// Slot a takes the values of slot b; b is unchanged.
void ParticleBuffer::CopyParticle(size_t a, size_t b)
{
    ForEachPresentChannel([a, b](auto& channel) { channel[a] = channel[b]; });
}

// Fills the gap with the last particle: killing 1 of five moves particle 4 to slot 1 and leaves
// four. Order is not kept, and a loop must visit i again. The buffer must not be empty, since the
// unsigned count - 1 would wrap.
void ParticleBuffer::KillParticle(size_t i)
{
    const size_t last = GetParticleCount() - 1;
    KS_ASSERT(i <= last);
    if (i != last)
        CopyParticle(i, last);
    Resize(last);
}

// Writes all of source from slot at onwards, so this buffer must be resized first. Its own flags
// choose the channels, and source needs the same ones, because an empty source channel copies
// nothing. The axis and the accumulators follow the caller's arguments instead.
void ParticleBuffer::CopyRange(const ParticleBuffer& source, size_t at, bool withAxis, bool withAccumulators)
{
    CopyInto(position, source.position, at);
    CopyInto(velocity, source.velocity, at);
    CopyInto(animatedVelocity, source.animatedVelocity, at);
    if (hasEmitterVelocityAtBirth)
        CopyInto(emitterVelocityAtBirth, source.emitterVelocityAtBirth, at);
    if (withAxis)
        CopyInto(axisOfRotation, source.axisOfRotation, at);
    if (has3DRotation)
    {
        CopyInto(rotationX, source.rotationX, at);
        CopyInto(rotationY, source.rotationY, at);
    }
    CopyInto(rotation, source.rotation, at);
    if (hasRotationalSpeed)
    {
        if (has3DRotation)
        {
            CopyInto(rotationalSpeedX, source.rotationalSpeedX, at);
            CopyInto(rotationalSpeedY, source.rotationalSpeedY, at);
        }
        CopyInto(rotationalSpeed, source.rotationalSpeed, at);
    }
    CopyInto(size, source.size, at);
    CopyInto(color, source.color, at);
    CopyInto(randomSeed, source.randomSeed, at);
    CopyInto(agePercent, source.agePercent, at);
    CopyInto(invStartLifetime, source.invStartLifetime, at);
    if (withAccumulators)
        for (int32_t k = 0; k < emitAccumulatorCount; ++k)
            CopyInto(emitAccumulators[k], source.emitAccumulators[k], at);
}

void ParticleBuffer::SetFromScript(const ScriptParticle* records, size_t count)
{
    // axisOfRotation and both accumulators are written without a test in the loop, so they must be
    // enabled and sized beforehand.
    KS_ASSERT(count <= GetParticleCount() && emitAccumulatorCount == kMaxEmitAccumulators);
    for (size_t i = 0; i < count; ++i)
    {
        const ScriptParticle& record = records[i];
        position[i] = record.position;
        velocity[i] = record.velocity;
        animatedVelocity[i] = record.animatedVelocity;
        if (hasEmitterVelocityAtBirth)
            emitterVelocityAtBirth[i] = record.emitterVelocityAtBirth;
        axisOfRotation[i] = record.axisOfRotation;
        if (has3DRotation)
        {
            rotationX[i] = record.rotationX;
            rotationY[i] = record.rotationY;
        }
        rotation[i] = record.rotation;
        if (hasRotationalSpeed)
        {
            if (has3DRotation)
            {
                rotationalSpeedX[i] = record.rotationalSpeedX;
                rotationalSpeedY[i] = record.rotationalSpeedY;
            }
            rotationalSpeed[i] = record.rotationalSpeed;
        }
        size[i] = record.size;
        color[i] = record.color;
        randomSeed[i] = record.randomSeed;
        // A negative or NaN start lifetime counts as 0, so the particle dies in its next step.
        const float start = record.startLifetime > 0.0f ? record.startLifetime : 0.0f;
        // A start lifetime of 4 with 3 remaining gives an age of 25 percent.
        agePercent[i] = start != 0.0f ? (start - record.remainingLifetime) / start * 100.0f : 0.0f;
        invStartLifetime[i] = 1.0f / start;
        emitAccumulators[0][i] = record.emitAccumulator0;
        emitAccumulators[1][i] = record.emitAccumulator1;
    }
}

void ParticleBuffer::GetForScript(ScriptParticle* records, size_t count) const
{
    KS_ASSERT(count <= GetParticleCount());
    for (size_t i = 0; i < count; ++i)
    {
        ScriptParticle& record = records[i];
        record.position = position[i];
        record.velocity = velocity[i];
        record.animatedVelocity = animatedVelocity[i];
        record.emitterVelocityAtBirth = hasEmitterVelocityAtBirth ? emitterVelocityAtBirth[i] : ZeroVector();
        // The record has a field for each channel, so an absent one reads as 0; for the axis this
        // differs from the (0, 1, 0) that enabling fills in.
        record.axisOfRotation = hasAxisOfRotation ? axisOfRotation[i] : ZeroVector();
        record.rotationX = has3DRotation ? rotationX[i] : 0.0f;
        record.rotationY = has3DRotation ? rotationY[i] : 0.0f;
        record.rotation = rotation[i];
        const bool speed3D = hasRotationalSpeed && has3DRotation;
        record.rotationalSpeedX = speed3D ? rotationalSpeedX[i] : 0.0f;
        record.rotationalSpeedY = speed3D ? rotationalSpeedY[i] : 0.0f;
        record.rotationalSpeed = hasRotationalSpeed ? rotationalSpeed[i] : 0.0f;
        record.size = size[i];
        record.color = color[i];
        record.randomSeed = randomSeed[i];
        // A start lifetime of 0 (an infinite inverse) reads back as 0 for both lifetimes.
        const float inverse = invStartLifetime[i];
        // The reverse of SetFromScript: an age of 25 percent and an inverse of 0.25 give 0.75 /
        // 0.25 = 3 remaining of 4.
        record.remainingLifetime = (1.0f - agePercent[i] * 0.01f) / inverse;
        record.startLifetime = 1.0f / inverse;
        record.emitAccumulator0 = emitAccumulatorCount > 0 ? emitAccumulators[0][i] : 0.0f;
        record.emitAccumulator1 = emitAccumulatorCount > 1 ? emitAccumulators[1][i] : 0.0f;
    }
}

void ParticleBuffer::AddRef()
{
    // refCount is a plain integer, so while threads share the buffer each access has to go through
    // atomic_ref.
    std::atomic_ref<int32_t>(refCount).fetch_add(1, std::memory_order_acq_rel);
}

bool ParticleBuffer::Release()
{
    // True for the one caller that dropped the last reference; freeing the buffer is left to that
    // caller. The acquire-release order lets it see what the other holders wrote before they let
    // go.
    return std::atomic_ref<int32_t>(refCount).fetch_sub(1, std::memory_order_acq_rel) == 1;
}
