#pragma once

// The settings of the modules that shape particles over their lives: colour, size, rotation,
// velocity, forces, the velocity limit and the sub-emitter slots. Each by-speed module stores its
// over-lifetime counterpart's settings, then the speed range. What they do to particles each
// step joins the simulation's module pass; here are their records, defaults and consistency rules.

#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Particles/ParticleSystemModules.h"

#include <cstddef>

class ParticleBuffer;
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;

// Colour over the particle's life, multiplied into its start colour.
class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}

    // Multiplies colors[i] of the particles [from, to) by the gradient at each one's age.
    void Process(const ParticleBuffer& particles, ColorRGBA32* colors, size_t from, size_t to) const;

    static const char* GetTypeString() { return "ColorModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxGradient gradient;
};

// Colour by the particle's speed, mapped from range (min, max) to gradient time 0..1.
class ColorBySpeedModule : public ColorModule
{
public:
    ColorBySpeedModule() : range(0.0f, 1.0f) {}

    // The same by each particle's speed within range.
    void Process(const ParticleBuffer& particles, ColorRGBA32* colors, size_t from, size_t to) const;

    // The minimum speed stays at least 0.001 below the maximum, so the mapping stays finite.
    void CheckConsistency();

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Vector2f range;
};

// Size over the particle's life, multiplied into its start size.
class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}

    // Multiplies sizes[i] of the particles [from, to) by the curve at each one's age, never
    // below 0.
    void Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const;

    static const char* GetTypeString() { return "SizeModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve curve;
};

// Size by the particle's speed, mapped from range (min, max) to curve time 0..1.
class SizeBySpeedModule : public SizeModule
{
public:
    SizeBySpeedModule() : range(0.0f, 1.0f) {}

    // The same by each particle's speed within range.
    void Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const;

    // The minimum speed stays at least 0.001 below the maximum.
    void CheckConsistency();

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Vector2f range;
};

// Angular velocity over the particle's life: curve about z, and about every axis unless
// separateAxes gives x and y their own.
class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false), separateAxes(false) {}

    // Adds this step's angular velocity at each particle's age to the rotational speeds of
    // [from, to), turned by the particle's direction sign.
    void Update(ParticleBuffer& particles, size_t from, size_t to, float randomizeRotationDirection) const;
    // Procedural systems: the rotation gathered from birth to the current age of every particle.
    void Integrate(ParticleBuffer& particles, float randomizeRotationDirection) const;

    static const char* GetTypeString() { return "RotationModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes;
};

// Angular velocity by the particle's speed, mapped from range (min, max) to curve time 0..1.
class RotationBySpeedModule : public RotationModule
{
public:
    RotationBySpeedModule() : range(0.0f, 1.0f) {}

    // The same by each particle's speed within range.
    void Update(ParticleBuffer& particles, size_t from, size_t to, float randomizeRotationDirection) const;

    // The maximum speed stays at least 0.001 above the minimum.
    void CheckConsistency();

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Vector2f range;
};

// Velocity added over the particle's life, per axis, along world or emitter axes.
class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false), inWorldSpace(false) {}

    // This step's curve velocity into the animated velocities of [from, to).
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleBuffer& particles, size_t from, size_t to) const;
    // Procedural systems: every particle's displacement since birth into its position and the
    // current curve velocity into its animated velocity.
    void UpdateClosedForm(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                          ParticleBuffer& particles) const;
    // The box of displacements within lifetime seconds; world-space values are placed by the
    // world-to-local matrix.
    void GetDisplacementBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& worldToLocal, float lifetime) const;

    static const char* GetTypeString() { return "VelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace;
};

// Acceleration over the particle's life, per axis; randomizePerFrame draws new factors each step
// from the module's own generator (seeded with 0, never reseeded).
class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false), inWorldSpace(false), randomizePerFrame(false) {}

    // The force at each particle's age over dt into the velocities of [from, to).
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleBuffer& particles, size_t from, size_t to, float dt);
    // Procedural systems: the velocity and displacement gathered since birth, every particle.
    void ApplyClosedForm(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                         ParticleBuffer& particles) const;
    // The box of displacements within lifetime seconds; world-space forces are placed by the
    // world-to-local matrix.
    void CalculateBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& worldToLocal, float lifetime) const;

    static const char* GetTypeString() { return "ForceModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace;
    bool randomizePerFrame;
    ParticleRandom random;
};

// The scene's wind sources acting on the particles, scaled by multiplier.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), multiplier(1.0f) {}

    // The frame's records of the scene's wind zones, taken on the main thread before the update.
    static void PrepareWindSources(const ParticleSystemReadOnlyState& readOnly, ParticleSystemRuntimeState& state);
    static void UpdateWindSources(const ParticleSystemReadOnlyState& readOnly, ParticleSystemRuntimeState& state);
    static void ReleaseWindSources(ParticleSystemRuntimeState& state);
    // Each wind source's push over dt into the velocities of [from, to).
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleBuffer& particles, size_t from, size_t to, float dt) const;

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float multiplier;
};

// A speed limit over the particle's life: the speed (magnitude) or each axis (separateAxis),
// removing dampen of the excess per 1/30 s.
class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false), inWorldSpace(false), separateAxis(false), dampen(1.0f) {}

    // Brings the speeds of [from, to) above their limits down by dampen's share per 1/30 s.
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleBuffer& particles, size_t from, size_t to, float dt) const;

    // Dampen within [0, 1]; each limit's scalar at least 0.
    void CheckConsistency();

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool inWorldSpace;
    bool separateAxis;
    float dampen;
};

// The systems that emit where this system's particles are born, collide and die: two slots of
// each kind, in the order birth, birth, collision, collision, death, death.
class SubModule : public ParticleSystemModule
{
public:
    static constexpr int kSlotCount = 6;
    enum Kind : int32_t
    {
        kBirth = 0,
        kCollision = 1,
        kDeath = 2,
    };

    SubModule() : ParticleSystemModule(false) {}

    // The systems of one kind's slots that are set and exist, in index order (none for a kind
    // outside birth, collision and death); the count.
    int32_t GetEmitters(Kind kind, ParticleSystem* out[2]) const;
    int32_t GetBirthEmitters(ParticleSystem* out[2]) const { return GetEmitters(kBirth, out); }
    int32_t GetCollisionEmitters(ParticleSystem* out[2]) const { return GetEmitters(kCollision, out); }
    int32_t GetDeathEmitters(ParticleSystem* out[2]) const { return GetEmitters(kDeath, out); }
    // The systems of all six slots that are set and exist, in slot order; the count.
    int32_t GetSubEmitters(ParticleSystem* out[kSlotCount]) const;
    int32_t CountEmitters(Kind kind) const;
    // Each birth record emits at the particles [from, to) whose age, less its start delay, lies
    // within its duration, carrying the rate per particle in the record's accumulator channel.
    static void UpdateBirth(ParticleSystem& system, ParticleBuffer& particles, size_t from, size_t to, float dt);

    static const char* GetTypeString() { return "SubModule"; }
    static constexpr bool kMightContainReferences = true;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<ParticleSystem> slots[kSlotCount];
};
