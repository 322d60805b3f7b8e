#pragma once

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitGeometry.h"

#include <cstdint>

// Actors: a static or dynamic rigid frame that carries shapes in a scene.
namespace kit3d
{
class Material;
class Scene;
class Shape;

enum class ConcreteType : int32_t
{
    eRIGID_DYNAMIC = 5,
    eRIGID_STATIC = 6,
    eCLOTH = 7,
};

// Which actors a scene call counts or lists.
enum ActorTypeSelection : uint32_t
{
    eSELECT_RIGID_STATIC = 1,
    eSELECT_RIGID_DYNAMIC = 2,
    eSELECT_CLOTH = 32,
};

enum ActorFlag : uint8_t
{
    eACTOR_VISUALIZATION = 1,
    eDISABLE_GRAVITY = 2,
    eSEND_SLEEP_NOTIFIES = 4,
    eDISABLE_SIMULATION = 8,
};

enum RigidBodyFlag : uint8_t
{
    eKINEMATIC = 1,
    eUSE_KINEMATIC_TARGET_FOR_SCENE_QUERIES = 2,
    eENABLE_CCD = 4,
};

enum class ForceMode : int32_t
{
    eFORCE = 0,
    eIMPULSE = 1,
    eVELOCITY_CHANGE = 2,
    eACCELERATION = 3,
};

class Actor
{
public:
    virtual ~Actor() = default;
    ConcreteType getConcreteType() const { return m_Type; }
    Scene* getScene() const { return m_Scene; }
    void setActorFlag(ActorFlag flag, bool value);
    uint8_t getActorFlags() const { return m_ActorFlags; }
    // Leaves the scene, releases the shapes and frees the actor.
    void release();

    void* userData = nullptr;

    // The scene's own bookkeeping.
    void setSceneInternal(Scene* scene) { m_Scene = scene; }

protected:
    explicit Actor(ConcreteType type) : m_Type(type) {}

private:
    ConcreteType m_Type;
    Scene* m_Scene = nullptr;
    uint8_t m_ActorFlags = 0;
};

class RigidActor : public Actor
{
public:
    ~RigidActor() override;

    const Transform& getGlobalPose() const { return m_GlobalPose; }
    // Teleports the actor; a dynamic actor is woken when asked.
    void setGlobalPose(const Transform& pose, bool autowake = true);

    // A new shape owned by this actor; null for a bad geometry or material.
    Shape* createShape(const Geometry& geometry, Material* const* materials, uint16_t materialCount,
                       uint8_t shapeFlags);
    // Removes and frees the shape; touching actors are woken when asked.
    void detachShape(Shape& shape, bool wakeOnLostTouch = true);
    uint32_t getNbShapes() const { return static_cast<uint32_t>(m_Shapes.size()); }
    uint32_t getShapes(Shape** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

protected:
    explicit RigidActor(ConcreteType type, const Transform& pose) : Actor(type), m_GlobalPose(pose) {}
    void setGlobalPoseInternal(const Transform& pose) { m_GlobalPose = pose; }

private:
    Transform m_GlobalPose;
    KitArray<Shape*> m_Shapes;
};

class RigidStatic : public RigidActor
{
public:
    explicit RigidStatic(const Transform& pose) : RigidActor(ConcreteType::eRIGID_STATIC, pose) {}
};

// The simulation state the scene keeps on a dynamic actor between steps.
struct BodySimulationState
{
    Vec3 force;
    Vec3 torque;
    float wakeCounter = 0.4f;
    bool sleeping = false;
    bool hasKinematicTarget = false;
    Transform kinematicTarget;
    // Set by the step when the actor fell asleep or woke up, for the scene's notifications.
    bool wokeUp = false;
    bool fellAsleep = false;
    // The body's place among the bodies a step moves; -1 when the step leaves it alone.
    int32_t solverIndex = -1;
};

class RigidDynamic : public RigidActor
{
public:
    explicit RigidDynamic(const Transform& pose) : RigidActor(ConcreteType::eRIGID_DYNAMIC, pose) {}

    void setMass(float mass);
    float getMass() const { return m_Mass; }
    float getInvMass() const { return m_Mass > 0.0f ? 1.0f / m_Mass : 0.0f; }
    // Principal moments in the mass frame; a zero moment locks rotation about that axis.
    void setMassSpaceInertiaTensor(const Vec3& inertia);
    const Vec3& getMassSpaceInertiaTensor() const { return m_Inertia; }
    void setCMassLocalPose(const Transform& pose);
    const Transform& getCMassLocalPose() const { return m_CMassLocalPose; }

    void setLinearVelocity(const Vec3& velocity, bool autowake = true);
    const Vec3& getLinearVelocity() const { return m_LinearVelocity; }
    void setAngularVelocity(const Vec3& velocity, bool autowake = true);
    const Vec3& getAngularVelocity() const { return m_AngularVelocity; }
    // Applied at the centre of mass; forces and accelerations act over the next step.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::eFORCE, bool autowake = true);

    void setRigidBodyFlag(RigidBodyFlag flag, bool value);
    uint8_t getRigidBodyFlags() const { return m_BodyFlags; }

    void setLinearDamping(float damping);
    float getLinearDamping() const { return m_LinearDamping; }
    void setAngularDamping(float damping);
    float getAngularDamping() const { return m_AngularDamping; }
    // Mass-normalised kinetic energy below which the body may fall asleep.
    void setSleepThreshold(float threshold);
    float getSleepThreshold() const { return m_SleepThreshold; }
    void setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations = 1);
    void getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const;

    // Only for a kinematic actor in a scene: it moves there over the next step.
    void setKinematicTarget(const Transform& target);
    bool getKinematicTarget(Transform& target) const;

    void wakeUp();
    void putToSleep();
    bool isSleeping() const { return m_Simulation.sleeping; }
    void setWakeCounter(float seconds);
    float getWakeCounter() const { return m_Simulation.wakeCounter; }

    // The scene's stepping state.
    BodySimulationState& simulationState() { return m_Simulation; }
    void setPoseFromSimulation(const Transform& pose) { setGlobalPoseInternal(pose); }
    void setVelocitiesFromSimulation(const Vec3& linear, const Vec3& angular)
    {
        m_LinearVelocity = linear;
        m_AngularVelocity = angular;
    }

private:
    bool isKinematic() const { return (m_BodyFlags & eKINEMATIC) != 0; }

    float m_Mass = 1.0f;
    Vec3 m_Inertia = Vec3(1.0f, 1.0f, 1.0f);
    Transform m_CMassLocalPose;
    Vec3 m_LinearVelocity;
    Vec3 m_AngularVelocity;
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.05f;
    float m_SleepThreshold = 0.005f;
    uint32_t m_PositionIterations = 4;
    uint32_t m_VelocityIterations = 1;
    uint8_t m_BodyFlags = 0;
    BodySimulationState m_Simulation;
};

// The wake counter a woken body starts from.
constexpr float kWakeCounterResetValue = 0.4f;
}
