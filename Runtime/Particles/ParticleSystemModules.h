#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Particles/CollisionPlaneCache.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Serialization/Transfer/BitField.h"

#include <cstddef>
#include <cstdint>

class Mesh;
class MeshRenderer;
class ParticleBuffer;
class ParticleMeshShape;
class ParticleSystem;
class SkinnedMeshRenderer;
class Transform;
struct EmissionBatch;
struct Matrix4x4f;
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;

// What every module of a particle system has: its "enabled" flag.
class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    static constexpr bool kMightContainReferences = false;
    // "enabled", one byte, then aligned; every module's node starts with it.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    bool enabled;
};

// The settings a particle is born with, and the system's particle limit.
class InitialModule : public ParticleSystemModule
{
public:
    static constexpr int32_t kDefaultMaxNumParticles = 1000;

    InitialModule();

    // Seeds the module's own generator from "randomSeed", or from NextRandomSeed when that is 0.
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly);
    ParticleRandom& GetRandom() { return random; }
    int32_t GetMaxNumParticles() const { return maxNumParticles; }
    void SetMaxNumParticles(int32_t value) { maxNumParticles = value < 0 ? 0 : value; }
    uint32_t GetSeed() const { return seed; }
    // The world's gravity times the modifier: nothing asked for a modifier of 0, and without a
    // physics module (0, -9.81, 0) with a warning once per run. Main thread only (it may log).
    Vector3f GetGravity() const;
    // Start values for every particle from fromIndex to the buffer's end, born at the cycle's time
    // seconds at the emission matrix's origin, heading along its forward axis. Five draws of the
    // generator per particle: colour, size, lifetime, rotation, then the particle's seed.
    void Start(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
               ParticleBuffer& particles, const Matrix4x4f& emission, size_t fromIndex, float time);
    // Appends the particles of one fast-forwarded batch that are still alive, aged by the time since
    // their birth; a dropped particle costs four draws, a kept one five.
    void StartBatch(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                    ParticleBuffer& particles, const EmissionBatch& batch);
    // Gravity over dt into the velocities of [from, to), the animated velocity cleared, and the
    // rotational speeds cleared for the rotation modules to rebuild when clearRotationalSpeed.
    void Update(const ParticleSystemRuntimeState& state, ParticleBuffer& particles, size_t from, size_t to,
                bool clearRotationalSpeed, float dt) const;
    // +1 or -1: the share randomizeRotationDirection of particles turns the other way.
    static float RotationDirectionSign(uint32_t particleSeed, float randomizeRotationDirection);
    // Lifetime scalar within [0.05, 100000], size scalar and the particle limit at least 0, the
    // share of reversed rotations within [0, 1].
    void CheckConsistency();

    static const char* GetTypeString() { return "InitialModule"; }
    // Version 2; version 1 also held "inheritVelocity", which the system's loader turns into its
    // inherit velocity module.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxCurve startSize;
    MinMaxGradient startColor;
    MinMaxCurve startRotationX;
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;
    float randomizeRotationDirection;
    float gravityModifier;
    // Only read from version 1 data.
    float inheritVelocity;
    bool rotation3D;

private:
    void WriteStartValues(const ParticleSystemRuntimeState& state, ParticleBuffer& particles, size_t i, float t,
                          const Vector3f& origin, const Vector3f& heading);

    int32_t maxNumParticles;
    uint32_t seed;
    ParticleRandom random;
};

// One burst of the emission module: at time seconds into the cycle, between min and max particles.
struct ParticleSystemEmissionBurst
{
    float time;
    uint16_t minParticles;
    uint16_t maxParticles;
};

// The emission rate over the cycle and the bursts.
class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    static constexpr int32_t kOverTime = 0;
    static constexpr int32_t kOverDistance = 1;

    EmissionModule();

    // Rate scalar at least 0; burst count within [0, 4]; used bursts at time 0 or later with a
    // maximum no smaller than the minimum.
    void CheckConsistency();
    // Seeds the generator from "randomSeed", or from NextRandomSeed when that is 0.
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly);
    ParticleRandom& GetRandom() { return random; }

    // The particles of one step from loop time t0 to t1 seconds (t1 < t0 when the loop wrapped),
    // dt the step after the system speed, length the cycle. The rate's share is carried from step
    // to step in carry (the reciprocal of the last amount, then the remainder); bursts add to the
    // total only and never fire over distance.
    void CalculateEmission(float carry[2], uint32_t& total, uint32_t& continuous, ParticleRandom& generator,
                           float emitterSpeed, float t0, float t1, float dt, float length) const;
    // The particles of the bursts whose time lies in [from, to); a burst whose counts differ draws
    // one value, and never reaches the larger count.
    uint32_t CountBursts(float from, float to, ParticleRandom& generator) const;

    static const char* GetTypeString() { return "EmissionModule"; }
    // Version 2; version 1 held the minimum counts only, which then stand for the maxima too.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type;
    MinMaxCurve rate;
    ParticleSystemEmissionBurst bursts[kMaxBursts];
    int32_t burstCount;

private:
    float RateAt(float loopTime, float length, float randomFactor) const;

    ParticleRandom random;
};

// Whether and how particles collide: against planes (type 0) or the world (type 1), with the ray
// quality (0 high, 1 medium, 2 low) and whether contacts are delivered to scripts.
class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;

    static constexpr int32_t kPlanes = 0;
    static constexpr int32_t kWorld = 1;

    CollisionModule();

    void Awake(const ParticleSystemReadOnlyState& readOnly);
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly) { Awake(readOnly); }

    // The frame's planes from the slots that name a transform (main thread, planes type only),
    // then moved into the emitter's space when the particles live there; freed after the jobs.
    static void BuildPlaneList(const CollisionModule& module, const ParticleSystemReadOnlyState& readOnly,
                               ParticleSystemRuntimeState& state);
    static void MovePlanesToLocalSpace(const CollisionModule& module, const ParticleSystemReadOnlyState& readOnly,
                                       ParticleSystemRuntimeState& state);
    static void FreePlaneList(ParticleSystemRuntimeState& state);
    // Collides the particles [from, count) of the step just integrated (ParticleCollision.cpp):
    // contacts with the planes or from the physics scene's ray queries, then the response, the
    // collision sub-emitters, kills and the recorded events.
    void Update(ParticleSystem& system, ParticleBuffer& particles, size_t from, float dt);
    // Dampen and energy loss within [0, 1], bounce within [0, 2], the radius scale at least 0.01.
    void CheckConsistency();

    static const char* GetTypeString() { return "CollisionModule"; }
    static constexpr bool kMightContainReferences = true;
    // Version 2; version 1 held dampen, bounce and energy loss as plain numbers.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type;
    // World collisions against 3D (0) or 2D (1) physics.
    int32_t collisionMode;
    PPtr<Transform> planes[kMaxPlanes];
    MinMaxCurve dampen;
    MinMaxCurve bounce;
    MinMaxCurve energyLossOnCollision;
    float minKillSpeed;
    float radiusScale;
    BitField collidesWith;
    int32_t maxCollisionShapes;
    int32_t quality;
    float voxelSize;
    bool collisionMessages;
    bool collidesWithDynamic;
    bool interiorCollisions;
    uint32_t seed;
    // The bounce, energy loss and dampen of each contact are drawn from here.
    ParticleRandom random;
    // Planes earlier rays found, for the particles of lower quality that cast none this step.
    CollisionPlaneCache planeCache;
};

// Texture sheet animation: each particle runs through the tiles of a tilesX x tilesY sheet in row
// order (animationType 0) or along one row (1), "cycles" times over its life. The position it
// reports lies in [0, 1) over the whole sheet.
class UVModule : public ParticleSystemModule
{
public:
    // Tile counts are kept where a 15-bit row count and their product stay exact.
    static constexpr int32_t kMaxTiles = 32767;

    UVModule();

    // The sheet position of every particle in [from, to).
    void Update(const ParticleBuffer& particles, float* sheetPositions, size_t from, size_t to) const;
    // Clamps the read values into their ranges and rebuilds the curve's fast form.
    void CheckConsistency();

    static const char* GetTypeString() { return "UVModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve frameOverTime;
    int32_t tilesX;
    int32_t tilesY;
    int32_t animationType;
    int32_t rowIndex;
    float cycles;
    bool randomRow;
};

// The shape particles are born in, and the direction they leave it in.
class ShapeModule : public ParticleSystemModule
{
public:
    enum Type : int32_t
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
        kCircle = 10,
        kCircleEdge = 11,
        kSingleSidedEdge = 12,
        kMeshRenderer = 13,
        kSkinnedMeshRenderer = 14,
    };

    ShapeModule();

    void Awake(const ParticleSystemReadOnlyState& readOnly);
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly);
    ParticleRandom& GetRandom() { return random; }
    // Places every particle from fromIndex to the buffer's end in the shape and turns its velocity
    // into the shape's direction, keeping its speed. Mesh shapes leave particles as they are while
    // no mesh is resolved.
    void Start(const ParticleSystemRuntimeState& state, ParticleBuffer& particles, const Matrix4x4f& emission,
               size_t fromIndex, bool computeAxis);
    // Replaces the box with the one the shape and a travel of (shortest, longest) along its
    // directions can reach, scaled by shapeScale.
    void GetBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& shapeScale, float shortest,
                   float longest) const;
    // Type within [0, 14], radius at least 0.01, angle within [0, 90], arc within [0, 360], the
    // lengths at least 0, placement within [0, 2].
    void CheckConsistency();

    static const char* GetTypeString() { return "ShapeModule"; }
    static constexpr bool kMightContainReferences = true;
    // Version 2; version 1 cones always left in a random direction.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type;
    float radius;
    // Degrees: the cone's half angle and the circle's arc.
    float angle;
    float length;
    float boxX;
    float boxY;
    float boxZ;
    float arc;
    int32_t placementMode;
    PPtr<Mesh> mesh;
    PPtr<MeshRenderer> meshRenderer;
    PPtr<SkinnedMeshRenderer> skinnedMeshRenderer;
    int32_t meshMaterialIndex;
    float meshNormalOffset;
    bool useMeshMaterialIndex;
    bool useMeshColors;
    bool randomDirection;
    uint32_t seed;
    // What the mesh shapes emit from, kept by the system (null: nothing to emit from).
    const ParticleMeshShape* meshSource = nullptr;

private:
    // The shape's own offset and direction of one particle, before the random direction.
    void DrawPlacement(Vector3f& offset, Vector3f& direction);

    ParticleRandom random;
};

// Hands the emitter's velocity to its particles: the velocity at each particle's birth (mode 0) or
// the emitter's current one (mode 1), times the curve.
class InheritVelocityModule : public ParticleSystemModule
{
public:
    InheritVelocityModule() : ParticleSystemModule(false), mode(0) {}

    // The emitter's velocity times the curve into the animated velocities of [from, to); nothing
    // while particles move with the emitter, or in mode 0 with a constant curve (applied at birth).
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleBuffer& particles, size_t from, size_t to) const;

    static const char* GetTypeString() { return "InheritVelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t mode;
    MinMaxCurve curve;
};

// A seed for a module whose "randomSeed" is 0: a process-wide counter that starts at 4919 and
// hands out the next value on every call (the first call gives 4920).
uint32_t NextRandomSeed();

#include "Runtime/Particles/ParticleLifetimeModules.h"
