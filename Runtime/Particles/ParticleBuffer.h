#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One contact of a particle with a collider, recorded by the collision step for the script's
// "OnParticleCollision". The last field names the rigid body or collider that was hit.
struct CollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
    int32_t bodyOrColliderInstanceID;
};

static_assert(sizeof(CollisionEvent) == 44 && std::is_trivially_copyable_v<CollisionEvent>);

// The collision events of two frames: the jobs append to the current half while the frame's end
// delivers the other one.
struct CollisionEventBuffer
{
    dynamic_array<CollisionEvent> halves[2];
    int32_t current = 0;

    dynamic_array<CollisionEvent>& Current() { return halves[current]; }
    dynamic_array<CollisionEvent>& Delivered() { return halves[current ^ 1]; }
    // The current half becomes the other one; the new current half is emptied and its memory freed.
    void Flip();
    // Frees both halves.
    void Release();
};

// The particle as scripts read and write it (112 bytes, the layout script code relies on).
struct ScriptParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f emitterVelocityAtBirth;
    Vector3f axisOfRotation;
    float rotationX;
    float rotationY;
    float rotation;
    float rotationalSpeedX;
    float rotationalSpeedY;
    float rotationalSpeed;
    float size;
    ColorRGBA32 color;
    uint32_t randomSeed;
    float remainingLifetime;
    float startLifetime;
    float emitAccumulator0;
    float emitAccumulator1;
};

static_assert(sizeof(ScriptParticle) == 112 && std::is_standard_layout_v<ScriptParticle>);

// The live particles of one system as one flat array per quantity, all of the particle count.
// Optional channels exist only while a setting needs them and are left empty otherwise. The
// system's main buffer is shared with render jobs through refCount; whoever drops it to 0 frees it.
class ParticleBuffer
{
public:
    static constexpr int kMaxEmitAccumulators = 2;

    ParticleBuffer();
    ParticleBuffer(const ParticleBuffer&) = delete;
    ParticleBuffer& operator=(const ParticleBuffer&) = delete;

    size_t GetParticleCount() const { return position.size(); }
    void Reserve(size_t count);
    // Every present channel gets count elements; new elements are left for the emitter to write.
    void Resize(size_t count);

    void EnableAxisOfRotation();
    void EnableRotationalSpeed();
    void Enable3DRotation();
    void EnableEmitterVelocityAtBirth();
    void SetCollisionEventsOn(uint8_t value);
    uint8_t GetCollisionEventsOn() const { return collisionEventsOn; }
    // The first count accumulator channels exist afterwards; the new ones are zero.
    void EnsureEmitAccumulators(int32_t count);

    void SwapParticles(size_t i, size_t j);
    // Particle b is copied over particle a.
    void CopyParticle(size_t a, size_t b);
    // Every particle of the source lands at at, at + 1, ...; this buffer is large enough already.
    void CopyRange(const ParticleBuffer& source, size_t at, bool withAxis, bool withAccumulators);
    // The last particle moves into slot i and the count drops by one.
    void KillParticle(size_t i);

    // The caller enabled the axis of rotation and two accumulators before setting.
    void SetFromScript(const ScriptParticle* records, size_t count);
    void GetForScript(ScriptParticle* records, size_t count) const;

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> emitterVelocityAtBirth;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotationX;
    dynamic_array<float> rotationY;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeedX;
    dynamic_array<float> rotationalSpeedY;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> agePercent;
    dynamic_array<float> invStartLifetime;
    dynamic_array<float> emitAccumulators[kMaxEmitAccumulators];
    CollisionEventBuffer collisionEvents;
    uint8_t hasAxisOfRotation = 0;
    uint8_t hasRotationalSpeed = 0;
    uint8_t has3DRotation = 0;
    uint8_t hasEmitterVelocityAtBirth = 0;
    uint8_t collisionEventsOn = 0;
    int32_t emitAccumulatorCount = 0;
    int32_t refCount = 1;

    // Atomic, with a full barrier; AddRef before a job reads the buffer, Release when it ends.
    void AddRef();
    // True when this call dropped the count to 0: the caller then frees what the count guards.
    bool Release();

private:
    // Calls f(channel) for every present channel of each element type.
    template<class Visitor>
    void ForEachPresentChannel(Visitor&& visit);
};

static_assert(offsetof(ScriptParticle, size) == 84 && offsetof(ScriptParticle, remainingLifetime) == 96);
