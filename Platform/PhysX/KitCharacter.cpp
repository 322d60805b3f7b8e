/*
 * Creates and frees upright capsule controllers, each tied to a kinematic actor in the manager's
 * scene. Creation validates the description, makes the actor and its shape, and only then touches
 * the scene and the manager's list, so a failure leaves neither changed. Release starts at the
 * controller, which takes itself off the list before it frees its actor and itself; the manager's
 * own release repeats that until the list is empty.
 */
#include "Platform/PhysX/KitCharacter.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitGeometry.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"

#include <algorithm>
#include <cmath>

namespace kit3d
{
namespace
{
// The capsule geometry lies along X; an upright controller turns it onto Y.
Transform UprightPose(const ExtendedVec3& position)
{
    // The root of 0.5 is both sine and cosine of 45 degrees, so the quaternion turns 90 degrees
    // about Z and carries +X onto +Y.
    const float half = std::sqrt(0.5f);
    return Transform(
        Vec3(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z)),
        Quat(0.0f, 0.0f, half, half));
}
}

bool CapsuleControllerDesc::isValid() const
{
    return IsFinite(radius) && radius > 0.0f && IsFinite(height) && height > 0.0f && std::isfinite(position.x) &&
           std::isfinite(position.y) && std::isfinite(position.z);
}

Controller::Controller(ControllerManager& manager, RigidDynamic& actor, const CapsuleControllerDesc& description)
    : m_Manager(manager),
      m_Actor(&actor),
      m_Position(description.position),
      m_Report(description.reportCallback),
      m_UserData(description.userData)
{
}

void Controller::release()
{
    m_Manager.forgetControllerInternal(*this);
    if (m_Actor != nullptr)
        m_Actor->release();
    KitDelete(this);
}

Controller* ControllerManager::getController(uint32_t index) const
{
    return index < m_Controllers.size() ? m_Controllers[index] : nullptr;
}

Controller* ControllerManager::createController(Physics& physics, const CapsuleControllerDesc& description)
{
    if (!description.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "ControllerManager::createController: the description is not valid");
        return nullptr;
    }
    RigidDynamic* actor = physics.createRigidDynamic(UprightPose(description.position));
    if (actor == nullptr)
        return nullptr;
    actor->setRigidBodyFlag(eKINEMATIC, true);
    // The geometry takes half the straight part: height 1 and radius 0.5 give half height 0.5 and
    // 2 units from end to end.
    const CapsuleGeometry capsule(description.radius, description.height * 0.5f);
    Material* material = description.material;
    if (material == nullptr && physics.getNbMaterials() != 0)
        physics.getMaterials(&material, 1, 0);
    if (actor->createShape(capsule, &material, material != nullptr ? 1 : 0, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE) ==
        nullptr)
    {
        // The actor is not in the scene yet, so releasing it undoes everything done so far.
        actor->release();
        return nullptr;
    }
    m_Scene.addActor(*actor);
    Controller* controller = KitNew<Controller>(*this, *actor, description);
    m_Controllers.push_back(controller);
    return controller;
}

void ControllerManager::forgetControllerInternal(Controller& controller)
{
    m_Controllers.erase(std::remove(m_Controllers.begin(), m_Controllers.end(), &controller), m_Controllers.end());
}

void ControllerManager::release()
{
    RecordCall("ControllerManager::release");
    // Each release erases its controller from this list, so the loop takes the last one afresh
    // instead of iterating.
    while (!m_Controllers.empty())
        m_Controllers.back()->release();
    KitDelete(this);
}

ControllerManager* createControllerManager(Scene& scene)
{
    RecordCall("createControllerManager");
    return KitNew<ControllerManager>(scene);
}
}
