#include "Platform/PhysX/KitActor.h"

#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"

#include <algorithm>

namespace kit3d
{
void Actor::setActorFlag(ActorFlag flag, bool value)
{
    m_ActorFlags = value ? static_cast<uint8_t>(m_ActorFlags | flag) : static_cast<uint8_t>(m_ActorFlags & ~flag);
}

void Actor::release()
{
    RecordCall("Actor::release");
    if (m_Scene != nullptr)
        m_Scene->removeActor(*this, true);
    KitDelete(this);
}

RigidActor::~RigidActor()
{
    for (Shape* shape : m_Shapes)
        KitDelete(shape);
}

void RigidActor::setGlobalPose(const Transform& pose, bool autowake)
{
    if (!pose.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidActor::setGlobalPose: pose is not valid");
        return;
    }
    m_GlobalPose = pose.getNormalized();
    if (autowake && getConcreteType() == ConcreteType::eRIGID_DYNAMIC)
    {
        RigidDynamic& body = static_cast<RigidDynamic&>(*this);
        if (getScene() != nullptr && (body.getRigidBodyFlags() & eKINEMATIC) == 0)
            body.wakeUp();
    }
}

Shape* RigidActor::createShape(const Geometry& geometry, Material* const* materials, uint16_t materialCount,
                               uint8_t shapeFlags)
{
    GeometryHolder holder;
    if (!holder.storeAny(geometry))
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidActor::createShape: invalid geometry");
        return nullptr;
    }
    if (materials == nullptr || materialCount != 1 || materials[0] == nullptr)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidActor::createShape: one material is needed");
        return nullptr;
    }
    if ((shapeFlags & eSIMULATION_SHAPE) != 0 && (shapeFlags & eTRIGGER_SHAPE) != 0)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidActor::createShape: a trigger shape cannot also be a simulation shape");
        return nullptr;
    }
    if (GetKitTestSwitches().failCreateShape)
    {
        KIT_REPORT(eOUT_OF_MEMORY, "RigidActor::createShape: out of memory");
        return nullptr;
    }
    Shape* shape = KitNew<Shape>(*this, holder, materials[0], shapeFlags);
    if (shape != nullptr)
        m_Shapes.push_back(shape);
    return shape;
}

void RigidActor::detachShape(Shape& shape, bool)
{
    const auto found = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (found == m_Shapes.end())
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidActor::detachShape: the shape is not on this actor");
        return;
    }
    if (getScene() != nullptr)
    {
        if (getScene()->isSimulatingInternal())
        {
            KIT_REPORT(eINVALID_OPERATION, "RigidActor::detachShape: not allowed while the scene is simulating");
            return;
        }
        getScene()->forgetShapeInternal(shape);
    }
    m_Shapes.erase(found);
    if (getScene() != nullptr)
        getScene()->releaseShapeAfterFetchInternal(shape);
    else
        KitDelete(&shape);
    if (getConcreteType() == ConcreteType::eRIGID_DYNAMIC && getScene() != nullptr)
    {
        RigidDynamic& body = static_cast<RigidDynamic&>(*this);
        if ((body.getRigidBodyFlags() & eKINEMATIC) == 0)
            body.wakeUp();
    }
}

uint32_t RigidActor::getShapes(Shape** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t written = 0;
    for (size_t index = startIndex; index < m_Shapes.size() && written < bufferSize; ++index)
        buffer[written++] = m_Shapes[index];
    return written;
}

void RigidDynamic::setMass(float mass)
{
    if (!IsFinite(mass) || mass < 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setMass: invalid mass");
        return;
    }
    m_Mass = mass;
}

void RigidDynamic::setMassSpaceInertiaTensor(const Vec3& inertia)
{
    if (!inertia.isFinite() || inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setMassSpaceInertiaTensor: invalid inertia");
        return;
    }
    m_Inertia = inertia;
}

void RigidDynamic::setCMassLocalPose(const Transform& pose)
{
    if (!pose.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setCMassLocalPose: pose is not valid");
        return;
    }
    m_CMassLocalPose = pose.getNormalized();
}

void RigidDynamic::setLinearVelocity(const Vec3& velocity, bool autowake)
{
    if (!velocity.isFinite())
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setLinearVelocity: velocity is not valid");
        return;
    }
    m_LinearVelocity = velocity;
    if (autowake && velocity.magnitudeSquared() > 0.0f && getScene() != nullptr && !isKinematic())
        wakeUp();
}

void RigidDynamic::setAngularVelocity(const Vec3& velocity, bool autowake)
{
    if (!velocity.isFinite())
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setAngularVelocity: velocity is not valid");
        return;
    }
    m_AngularVelocity = velocity;
    if (autowake && velocity.magnitudeSquared() > 0.0f && getScene() != nullptr && !isKinematic())
        wakeUp();
}

void RigidDynamic::addForce(const Vec3& force, ForceMode mode, bool autowake)
{
    if (!force.isFinite())
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::addForce: force is not valid");
        return;
    }
    if (getScene() == nullptr || isKinematic())
    {
        KIT_REPORT(eINVALID_OPERATION, "RigidDynamic::addForce: the body must be a dynamic body in a scene");
        return;
    }
    switch (mode)
    {
    case ForceMode::eFORCE: m_Simulation.force += force; break;
    case ForceMode::eACCELERATION: m_Simulation.force += force * m_Mass; break;
    case ForceMode::eIMPULSE: m_LinearVelocity += force * getInvMass(); break;
    case ForceMode::eVELOCITY_CHANGE: m_LinearVelocity += force; break;
    default: KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::addForce: invalid mode %d", static_cast<int>(mode)); return;
    }
    if (autowake)
        wakeUp();
}

void RigidDynamic::setRigidBodyFlag(RigidBodyFlag flag, bool value)
{
    const bool wasKinematic = isKinematic();
    m_BodyFlags = value ? static_cast<uint8_t>(m_BodyFlags | flag) : static_cast<uint8_t>(m_BodyFlags & ~flag);
    if (wasKinematic && !isKinematic())
        m_Simulation.hasKinematicTarget = false;
    if (!wasKinematic && isKinematic())
    {
        m_LinearVelocity = m_AngularVelocity = Vec3::Zero();
        m_Simulation.force = m_Simulation.torque = Vec3::Zero();
    }
}

void RigidDynamic::setLinearDamping(float damping)
{
    if (!IsFinite(damping) || damping < 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setLinearDamping: invalid damping");
        return;
    }
    m_LinearDamping = damping;
}

void RigidDynamic::setAngularDamping(float damping)
{
    if (!IsFinite(damping) || damping < 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setAngularDamping: invalid damping");
        return;
    }
    m_AngularDamping = damping;
}

void RigidDynamic::setSleepThreshold(float threshold)
{
    if (!IsFinite(threshold) || threshold < 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setSleepThreshold: invalid threshold");
        return;
    }
    m_SleepThreshold = threshold;
}

void RigidDynamic::setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations)
{
    if (positionIterations < 1 || positionIterations > 255 || velocityIterations < 1 || velocityIterations > 255)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setSolverIterationCounts: counts must lie in 1..255");
        return;
    }
    m_PositionIterations = positionIterations;
    m_VelocityIterations = velocityIterations;
}

void RigidDynamic::getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const
{
    positionIterations = m_PositionIterations;
    velocityIterations = m_VelocityIterations;
}

void RigidDynamic::setKinematicTarget(const Transform& target)
{
    if (!target.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setKinematicTarget: pose is not valid");
        return;
    }
    if (!isKinematic() || getScene() == nullptr)
    {
        KIT_REPORT(eINVALID_OPERATION, "RigidDynamic::setKinematicTarget: the body must be kinematic and in a scene");
        return;
    }
    m_Simulation.kinematicTarget = target.getNormalized();
    m_Simulation.hasKinematicTarget = true;
    m_Simulation.sleeping = false;
    m_Simulation.wakeCounter = kWakeCounterResetValue;
}

bool RigidDynamic::getKinematicTarget(Transform& target) const
{
    if (!isKinematic() || !m_Simulation.hasKinematicTarget)
        return false;
    target = m_Simulation.kinematicTarget;
    return true;
}

void RigidDynamic::wakeUp()
{
    if (getScene() == nullptr)
    {
        KIT_REPORT(eINVALID_OPERATION, "RigidDynamic::wakeUp: the body is not in a scene");
        return;
    }
    if (m_Simulation.sleeping)
        m_Simulation.wokeUp = true;
    m_Simulation.sleeping = false;
    m_Simulation.wakeCounter = getScene()->getDescription().wakeCounterResetValue;
}

void RigidDynamic::putToSleep()
{
    if (getScene() == nullptr)
    {
        KIT_REPORT(eINVALID_OPERATION, "RigidDynamic::putToSleep: the body is not in a scene");
        return;
    }
    m_LinearVelocity = m_AngularVelocity = Vec3::Zero();
    m_Simulation.force = m_Simulation.torque = Vec3::Zero();
    m_Simulation.wakeCounter = 0.0f;
    m_Simulation.sleeping = true;
}

void RigidDynamic::setWakeCounter(float seconds)
{
    if (!IsFinite(seconds) || seconds < 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidDynamic::setWakeCounter: invalid time");
        return;
    }
    m_Simulation.wakeCounter = seconds;
    if (seconds > 0.0f)
        m_Simulation.sleeping = false;
}
}
