#pragma once

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMath.h"

#include <cstdint>

// Cloth: particles held together by the distance constraints of a fabric, stepped by position-based
// dynamics in the cloth's own frame. Each particle may be bound to a motion sphere (it stays
// inside) and a separation sphere (it stays outside); collision spheres and capsules between them
// push particles out; tethers to fixed particles keep the cloth from stretching away.
namespace kit3d
{
class Cloth;
class Physics;

// A position and its inverse mass (0 fixes the particle); 16 bytes, as meshes hand them over.
struct ClothParticle
{
    Vec3 pos;
    float invWeight = 0.0f;
    constexpr ClothParticle() = default;
    constexpr ClothParticle(const Vec3& position, float inverseWeight) : pos(position), invWeight(inverseWeight) {}
};
static_assert(sizeof(ClothParticle) == 16, "a particle is four floats");

// A sphere a particle keeps inside (motion) or outside (separation), and a collision sphere.
struct ClothParticleMotionConstraint
{
    Vec3 pos;
    float radius = 0.0f;
};
struct ClothParticleSeparationConstraint
{
    Vec3 pos;
    float radius = 0.0f;
};
struct ClothCollisionSphere
{
    Vec3 pos;
    float radius = 0.0f;
};

enum class ClothFabricPhaseType : int32_t
{
    eINVALID = 0,
    eVERTICAL = 1,
    eHORIZONTAL = 2,
    eBENDING = 3,
    eSHEARING = 4,
    eCOUNT = 5,
};

// How hard one phase's constraints pull back, as a fraction of their error per iteration.
struct ClothStretchConfig
{
    float stiffness = 1.0f;
    float stiffnessMultiplier = 1.0f;
    float compressionLimit = 1.0f;
    float stretchLimit = 1.0f;
};

// A tether pulls a particle back towards its anchor once it is further than its length times the
// stretch limit; stiffness 0 turns tethers off.
struct ClothTetherConfig
{
    float stiffness = 1.0f;
    float stretchLimit = 1.0f;
};

enum ClothFlag : uint32_t
{
    eCLOTH_SWEPT_CONTACT = 4,
};

// A strided view of an array the caller owns.
struct ClothStridedData
{
    const void* data = nullptr;
    uint32_t stride = 0;
    uint32_t count = 0;
};

// A triangle mesh as cloth particles: positions, inverse masses and triangles (three 16-bit indices
// each).
struct ClothMeshDesc
{
    ClothStridedData points;
    ClothStridedData invMasses;
    ClothStridedData triangles;
};

struct ClothDistanceConstraint
{
    uint32_t first;
    uint32_t second;
    float restLength;
};

struct ClothFabricPhase
{
    ClothFabricPhaseType type;
    KitArray<ClothDistanceConstraint> constraints;
};

// The rest shape of a mesh: edges sorted into vertical and horizontal phases by the gravity
// direction, bending constraints across each shared edge, and one tether per free particle to its
// nearest fixed particle.
class ClothFabric
{
public:
    ClothFabric(uint32_t particleCount, KitArray<ClothFabricPhase>&& phases, KitArray<uint32_t>&& tetherAnchors,
                KitArray<float>&& tetherLengths);
    uint32_t getNbParticles() const { return m_ParticleCount; }
    uint32_t getNbPhases() const { return static_cast<uint32_t>(m_Phases.size()); }
    const ClothFabricPhase& getPhase(uint32_t index) const { return m_Phases[index]; }
    // Per particle: the anchor's index (the particle itself without a tether) and the length.
    const KitArray<uint32_t>& getTetherAnchors() const { return m_TetherAnchors; }
    const KitArray<float>& getTetherLengths() const { return m_TetherLengths; }
    void release();

private:
    uint32_t m_ParticleCount;
    KitArray<ClothFabricPhase> m_Phases;
    KitArray<uint32_t> m_TetherAnchors;
    KitArray<float> m_TetherLengths;
};

// Null (reported) for a description without particles or triangles, or with an index out of range.
// Geodesic tethers measure along the mesh's edges, others straight.
ClothFabric* clothFabricCreate(Physics& physics, const ClothMeshDesc& description, const Vec3& gravityDirection,
                               bool useGeodesicTether = true);

// The particles while locked: readable and writable until unlock; a cloth does not step meanwhile.
class ClothParticleData
{
public:
    ClothParticle* particles = nullptr;
    ClothParticle* previousParticles = nullptr;
    void unlock();

private:
    friend class Cloth;
    Cloth* m_Cloth = nullptr;
};

class Cloth : public Actor
{
public:
    Cloth(const Transform& pose, ClothFabric& fabric, const ClothParticle* particles, uint32_t flags);

    ClothFabric* getFabric() const { return m_Fabric; }
    uint32_t getNbParticles() const { return static_cast<uint32_t>(m_Particles.size()); }
    // Null (reported) while already locked or while the scene steps.
    ClothParticleData* lockParticleData();
    bool isParticleDataLocked() const { return m_Locked; }
    // Either may be null to keep that set; both are in the cloth's frame.
    void setParticles(const ClothParticle* current, const ClothParticle* previous);

    const Transform& getGlobalPose() const { return m_Pose; }
    // Moves the frame at once: the particles move with it.
    void setGlobalPose(const Transform& pose);
    // The frame moves there over the next step; the particles keep the inertia scale of that motion.
    void setTargetPose(const Transform& pose);

    // One per particle, or null to remove them.
    void setMotionConstraints(const ClothParticleMotionConstraint* constraints);
    uint32_t getNbMotionConstraints() const { return static_cast<uint32_t>(m_Motion.size()); }
    const ClothParticleMotionConstraint* getMotionConstraintsInternal() const { return m_Motion.data(); }
    void setSeparationConstraints(const ClothParticleSeparationConstraint* constraints);
    uint32_t getNbSeparationConstraints() const { return static_cast<uint32_t>(m_Separation.size()); }

    // Replaces the spheres; capsules keep their sphere indices.
    void setCollisionSpheres(const ClothCollisionSphere* spheres, uint32_t count);
    uint32_t getNbCollisionSpheres() const { return static_cast<uint32_t>(m_Spheres.size()); }
    // A capsule swept between two spheres, each end with its sphere's radius.
    void addCollisionCapsule(uint32_t first, uint32_t second);
    uint32_t getNbCollisionCapsules() const { return static_cast<uint32_t>(m_Capsules.size() / 2); }

    // Solver iterations per second of simulated time.
    void setSolverFrequency(float frequency);
    float getSolverFrequency() const { return m_SolverFrequency; }
    void setStretchConfig(ClothFabricPhaseType type, const ClothStretchConfig& config);
    ClothStretchConfig getStretchConfig(ClothFabricPhaseType type) const;
    void setTetherConfig(const ClothTetherConfig& config) { m_Tethers = config; }
    const ClothTetherConfig& getTetherConfig() const { return m_Tethers; }
    // The share of velocity lost per iteration along each axis of the cloth's frame, 0 to 1.
    void setDampingCoefficient(const Vec3& damping);
    const Vec3& getDampingCoefficient() const { return m_Damping; }
    // How much of the frame's motion the particles resist: 1 keeps them where they are in the
    // world, 0 carries them along with the frame.
    void setInertiaScale(float scale) { m_InertiaScale = scale; }
    float getInertiaScale() const { return m_InertiaScale; }
    // The share of the sliding motion a touching particle loses, 0 to 1.
    void setFrictionCoefficient(float friction);
    float getFrictionCoefficient() const { return m_Friction; }
    // Colliding particles weigh this much more against each other's constraints.
    void setCollisionMassScale(float scale);
    float getCollisionMassScale() const { return m_CollisionMassScale; }
    // Swept contact tests the whole of each particle's move against the shapes, not only its end.
    void setClothFlag(ClothFlag flag, bool value);
    uint32_t getClothFlags() const { return m_Flags; }
    // Points inside triangles that collide too: per virtual particle three particle indices and a
    // weight index, the weights as barycentric triples.
    void setVirtualParticles(uint32_t count, const uint32_t* indices, uint32_t weightCount, const Vec3* weights);
    uint32_t getNbVirtualParticles() const { return static_cast<uint32_t>(m_VirtualIndices.size() / 4); }
    // Below this speed of its fastest particle a cloth falls asleep until it is moved or woken.
    void setSleepLinearVelocity(float threshold) { m_SleepVelocity = threshold; }
    float getSleepLinearVelocity() const { return m_SleepVelocity; }
    bool isSleeping() const { return m_Sleeping; }
    void wakeUp() { m_Sleeping = false; }

    // The particles' box in the world, its extents scaled by the inflation.
    Bounds3 getWorldBounds(float inflation = 1.01f) const;

    // The scene's step.
    void simulateInternal(float elapsedTime, const Vec3& gravity);
    void unlockInternal() { m_Locked = false; }

private:
    void moveFrame(const Transform& pose, float inertia);
    void substep(float step, const Vec3& localGravity);
    void solveDistances();
    void solveTethers();
    void solveSpheres();
    bool collide(ClothParticle& particle, ClothParticle& previous);
    void collideVirtualParticles();
    // Pushes the point out of every sphere and capsule; false when it touched none.
    bool pushOut(Vec3& point) const;
    float phaseStiffness(ClothFabricPhaseType type) const;

    ClothFabric* m_Fabric;
    Transform m_Pose;
    Transform m_TargetPose;
    bool m_HasTarget = false;
    KitArray<ClothParticle> m_Particles;
    KitArray<ClothParticle> m_Previous;
    // Per particle: 1 while it touched a collision shape in the last iteration.
    KitArray<uint8_t> m_Touching;
    KitArray<ClothParticleMotionConstraint> m_Motion;
    KitArray<ClothParticleSeparationConstraint> m_Separation;
    KitArray<ClothCollisionSphere> m_Spheres;
    KitArray<uint32_t> m_Capsules;
    KitArray<uint32_t> m_VirtualIndices;
    KitArray<Vec3> m_VirtualWeights;
    ClothStretchConfig m_Stretch[static_cast<int>(ClothFabricPhaseType::eCOUNT)];
    ClothTetherConfig m_Tethers;
    Vec3 m_Damping;
    float m_SolverFrequency = 60.0f;
    float m_InertiaScale = 1.0f;
    float m_Friction = 0.0f;
    float m_CollisionMassScale = 0.0f;
    float m_SleepVelocity = 0.0f;
    uint32_t m_Flags;
    bool m_Locked = false;
    bool m_Sleeping = false;
    ClothParticleData m_LockedData;
};
}
