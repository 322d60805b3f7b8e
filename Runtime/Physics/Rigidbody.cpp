/*
 * Keeps a rigidbody component and its kit actor in step. The component's fields hold the wanted
 * settings; the actor is built from them on load, in the scene while the body is active and
 * outside it otherwise, and is replaced whenever that changes. Setters store the value and pass it
 * to the actor if there is one, while poses and velocities live only in the actor. Mass, centre of
 * mass, inertia and frozen axes depend on each other and meet in one recalculation. Transform
 * changes and animator root motion arrive as messages, and the manager's interpolation and depth
 * lists link to entries the body must remove itself.
 */
#include "Runtime/Physics/Rigidbody.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitRigidBodyExt.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>
#include <cmath>

namespace
{
// SetMass clamps to this range; the lower end keeps a mass of 0 from reaching the kit.
constexpr float kMinimumMass = 1e-7f;
constexpr float kMaximumMass = 1e9f;
constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr int32_t kAwakeModeSkipSettings = 1;
constexpr int32_t kAwakeModeRecreateColliders = 8;
constexpr int32_t kTransformPosition = 0x1;
constexpr int32_t kTransformRotation = 0x2;
constexpr int32_t kTransformScale = 0x8;
constexpr int32_t kTransformFromAnimation = 0x10;
// What a constraint bit freezes: the axis of position bits 2/4/8 and rotation bits 16/32/64.
constexpr int32_t kPositionBits[3] = {Rigidbody::kFreezePositionX, Rigidbody::kFreezePositionY,
                                      Rigidbody::kFreezePositionZ};
constexpr int32_t kRotationBits[3] = {Rigidbody::kFreezeRotationX, Rigidbody::kFreezeRotationY,
                                      Rigidbody::kFreezeRotationZ};

// The root-motion record of an animator.
struct RootMotion
{
    // ApplyRootMotion casts the message's raw pointer to this struct, so the order and types of
    // the fields must match what the sender fills in.
    Vector3f deltaPosition;
    Quaternionf rotation;
    // 1 keeps the body's own vertical velocity, 0 takes the animation's; values between blend the
    // two.
    float gravityWeight;
    // Set by the first body that uses the record, so the same motion is not applied twice.
    bool applied;
};

// The handler is registered for this class with an integer parameter, which is what makes the
// unchecked cast and the read of integerValue valid.
void HandleTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(static_cast<int32_t>(data->value.integerValue));
}

void HandleRootMotion(Object* receiver, int32_t, MessageData* data)
{
    static_cast<Rigidbody*>(receiver)->ApplyRootMotion(data->value.pointerValue);
}

// The kit accepts a wake-up only for a dynamic actor that is in a scene, so kinematic, sceneless
// and null actors are passed over here and callers need not check.
void WakeUpActor(kit3d::RigidDynamic* actor)
{
    if (actor != nullptr && (actor->getRigidBodyFlags() & kit3d::eKINEMATIC) == 0 && actor->getScene() != nullptr)
        actor->wakeUp();
}

// Copies the shape list out of the actor, so callers can loop over it while the actor's own list
// changes.
void GetShapes(const kit3d::RigidDynamic& actor, dynamic_array<kit3d::Shape*>& shapes)
{
    shapes.resize_uninitialized(actor.getNbShapes());
    actor.getShapes(shapes.data(), static_cast<uint32_t>(shapes.size()));
}

void SetComponent(Vector3f& v, int axis, float value)
{
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
}
}

void Rigidbody::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kIntegerMessageParameter);
    RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &HandleRootMotion, kAnimatorMoveBuiltinMessageParameter);
}

// Makes no actor; that waits for AwakeFromLoad, when the serialized settings are in place. The
// m_Applied... fields record what the existing shapes were built with, as opposed to what is
// wanted.
Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_DepthNode(this),
      m_Actor(nullptr),
      m_Mass(1.0f),
      m_Drag(0.0f),
      m_AngularDrag(0.05f),
      m_ActorInScene(false),
      m_ImplicitInertiaTensor(true),
      m_ImplicitCenterOfMass(true),
      m_UseGravity(true),
      m_IsKinematic(false),
      m_Constraints(0),
      m_CollisionDetection(0),
      m_AppliedCollisionDetection(0),
      m_DetectCollisions(true),
      m_AppliedDetectCollisions(true),
      m_Interpolate(kNoInterpolation),
      m_Status(0),
      m_InterpolationEntry(nullptr)
{
}

Rigidbody::~Rigidbody()
{
    // The actor went in CleanupBeforeDelete; only the manager's lists may still link the body.
    m_DepthNode.RemoveFromList();
    // The body owns the entry while the manager's list only links its node, so it must be unlinked
    // before it is deleted.
    if (m_InterpolationEntry != nullptr)
    {
        m_InterpolationEntry->node.RemoveFromList();
        delete m_InterpolationEntry;
    }
}

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    if constexpr (TransferFunction::kIsRemapper)
        return;
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", kMetaDebugProperty);
    transfer.Transfer(m_Drag, "m_Drag", kMetaDebugProperty);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kMetaDebugProperty);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kMetaDebugProperty);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.TransferWithTypeString(m_Interpolate, "m_Interpolate", "UInt8");
    // Pads the stream after the one-byte value, before the wider constraints field.
    transfer.Align();
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // Version 1 stored a single flag instead of the constraint bits: true becomes all of
        // kFreezeRotation, false becomes no constraint.
        if (transfer.IsStoredVersion(1))
        {
            bool freezeRotation = false;
            transfer.Transfer(freezeRotation, "m_FreezeRotation");
            m_Constraints = freezeRotation ? kFreezeRotation : 0;
        }
        else
            transfer.Transfer(m_Constraints, "m_Constraints", kMetaBitMask | kMetaHideInEditor);
    }
    else
        transfer.Transfer(m_Constraints, "m_Constraints", kMetaBitMask | kMetaHideInEditor);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

IMPLEMENT_OBJECT_TRANSFER(Rigidbody)

Transform& Rigidbody::GetTransformRef() const
{
    // Dereferences without a check, so the body must be attached to a game object that has a
    // transform.
    return *GetGameObjectPtr()->QueryTransform();
}

// Accepts a length within 0.01 of 1: (0, 0, 0, 1.005) passes and (0, 0, 0, 1.02) does not. NaN and
// infinite components are refused first.
bool Rigidbody::IsUnitQuaternion(const Quaternionf& q)
{
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return false;
    return std::fabs(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) - 1.0f) < 0.01f;
}

// Ensures an actor that is in the scene or outside it, as asked. An actor already in the right
// state is kept; otherwise a new one is made and takes over the old one's mass properties,
// velocities and solver settings. The pose is not carried over: the new actor starts at the
// origin, and AwakeFromLoad takes the pose from the transform when the body is active.
void Rigidbody::CreateActor(bool inScene)
{
    if (m_Actor != nullptr && m_ActorInScene == inScene)
        return;
    kit3d::Physics* physics = GetPhysicsSDK();
    kit3d::Scene* scene = GetPhysicsScene();
    const PhysicsManager* manager = GetPhysicsManagerIfAny();
    if (physics == nullptr || scene == nullptr)
        return;
    kit3d::RigidDynamic* actor = physics->createRigidDynamic(kit3d::Transform(kit3d::Vec3::Zero()));
    if (actor == nullptr)
        return;
    // 6 position iterations and the sleep threshold 0.005 stand in when there is no manager to
    // ask.
    actor->setSolverIterationCounts(static_cast<uint32_t>(manager != nullptr ? manager->GetSolverIterationCount() : 6),
                                    1);
    actor->setSleepThreshold(manager != nullptr ? manager->GetSleepThreshold() : 0.005f);
    // The link back from the kit, by which a ray query's filter finds the body behind an actor.
    actor->userData = this;

    if (kit3d::RigidDynamic* old = m_Actor)
    {
        // The old actor's state moves over to the new one.
        const kit3d::Transform centre = old->getCMassLocalPose();
        const kit3d::Vec3 inertia = old->getMassSpaceInertiaTensor();
        const Vector3f velocity = FromKit(old->getLinearVelocity());
        const Vector3f angularVelocity = FromKit(old->getAngularVelocity());
        uint32_t positionIterations, velocityIterations;
        old->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = old->getSleepThreshold();
        // Everything needed from the old actor must be read before this line, since the call
        // releases it. It also resets m_Actor and m_ActorInScene, so the new values are assigned
        // after it.
        ReleaseActor(true);
        m_ActorInScene = inScene;
        m_Actor = actor;
        // Only an explicitly set tensor or centre is copied. An implicit tensor is worked out
        // again by SetMass below.
        if (!m_ImplicitInertiaTensor)
        {
            SetInertiaTensorRotation(FromKit(centre.q));
            SetInertiaTensor(FromKit(inertia));
        }
        if (!m_ImplicitCenterOfMass)
            SetCenterOfMass(FromKit(centre.p));
        // Velocities are set while the new actor is still dynamic; SetIsKinematic comes later
        // because the kit does not take velocities for a kinematic actor.
        SetVelocity(velocity);
        SetAngularVelocity(angularVelocity);
        // The old actor's own values replace the manager's defaults set above, so a change made to
        // a single body survives the swap.
        actor->setSolverIterationCounts(positionIterations, 1);
        actor->setSleepThreshold(sleepThreshold);
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
    }
    else
    {
        m_ActorInScene = inScene;
        m_Actor = actor;
        // A first actor has no shapes yet, so it gets the unit tensor that UpdateMassDistribution
        // also uses for a body without solid shapes.
        actor->setMassSpaceInertiaTensor(kit3d::Vec3(1.0f, 1.0f, 1.0f));
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(kit3d::eDISABLE_GRAVITY, !m_UseGravity);
        actor->setRigidBodyFlag(kit3d::eKINEMATIC, m_IsKinematic);
    }
    if (inScene)
    {
        // Added once its settings are in place, so the scene does not receive a half-configured
        // actor.
        scene->addActor(*actor);
        // Writes the notification bits for the game object's messages into the shapes now on the
        // actor.
        SupportedMessagesDidChange(GetGameObjectPtr()->GetSupportedMessages());
    }
    // ReleaseActor deleted any earlier entry, and whether a new one is due depends on
    // m_ActorInScene, which is final by now.
    UpdateInterpolationEntry();
}

// Takes the colliders off the actor, removes it from the scene and releases it. With
// reattachColliders the same colliders are then created again for this body; clean-up before
// deletion passes false, as nothing is to be rebuilt.
void Rigidbody::ReleaseActor(bool reattachColliders)
{
    if (kit3d::RigidDynamic* actor = m_Actor)
    {
        // The colliders are noted before any of them is cleaned up, because afterwards the actor's
        // shapes could no longer name them.
        dynamic_array<kit3d::Shape*> shapes(MemoryLabel::TempAlloc);
        GetShapes(*actor, shapes);
        dynamic_array<Collider*> colliders(MemoryLabel::TempAlloc);
        for (kit3d::Shape* shape : shapes)
            colliders.push_back(static_cast<Collider*>(shape->userData));
        for (Collider* collider : colliders)
        {
            if (collider != nullptr)
                collider->Cleanup();
        }
        // The second argument wakes the bodies that were touching this one, so that a stack
        // resting on it does not stay asleep in mid-air.
        if (kit3d::Scene* scene = actor->getScene())
            scene->removeActor(*actor, true);
        actor->release();
        m_Actor = nullptr;
        m_ActorInScene = false;
        if (reattachColliders)
        {
            for (Collider* collider : colliders)
            {
                if (collider != nullptr)
                    collider->CreateIfEnabled(this);
            }
        }
        if (m_InterpolationEntry != nullptr)
        {
            m_InterpolationEntry->node.RemoveFromList();
            delete m_InterpolationEntry;
            m_InterpolationEntry = nullptr;
        }
        // With the old shapes gone, the wanted modes count as applied; a later setter call with
        // the same value then rebuilds nothing.
        m_AppliedCollisionDetection = m_CollisionDetection;
        m_AppliedDetectCollisions = m_DetectCollisions;
    }
    // Outside the block, so the depth entry goes even when there was no actor.
    m_DepthNode.RemoveFromList();
}

void Rigidbody::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // An inactive body gets an actor too, but outside the scene, so that settings have somewhere
    // to go.
    CreateActor(GetGameObjectPtr() != nullptr && IsActive());
    if (m_Actor == nullptr)
        return;
    // Loading writes the fields directly and bypasses the setters, so an actor that already
    // existed would keep its old settings without these calls.
    if ((awakeMode & kAwakeModeSkipSettings) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
    }
    // CreateActor returns early when the actor can stay, and the loaded interpolation mode may
    // differ, so the entry is checked again.
    UpdateInterpolationEntry();
    if (IsActive())
        SyncPoseFromTransform();
    // SyncPoseFromTransform sets this bit for kinematic bodies only; a body that is now dynamic
    // must not keep one from earlier.
    if (!m_IsKinematic)
        m_Status &= ~kPoseFromTransform;
    if ((awakeMode & kAwakeModeRecreateColliders) != 0)
        BroadcastForceRecreateCollider();
    // Comes after CreateActor, which may have released an actor and taken the body off the depth
    // list.
    UpdateDepthEntry();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated comparison also catches NaN: 0, -5 and NaN all become 1e-7. The upper limit is
    // applied in SetMass.
    if (!(m_Mass > kMinimumMass))
        m_Mass = kMinimumMass;
}

void Rigidbody::Reset()
{
    Super::Reset();
    // Without an actor the defaults go straight into the fields, and the applied modes are set
    // with them so that the two agree. With one, most go through the setters so the actor follows.
    if (m_Actor == nullptr)
    {
        m_Mass = 1.0f;
        m_Drag = 0.0f;
        m_AngularDrag = 0.05f;
        m_UseGravity = true;
        m_IsKinematic = false;
        m_Constraints = 0;
        m_CollisionDetection = m_AppliedCollisionDetection = 0;
        m_DetectCollisions = m_AppliedDetectCollisions = true;
    }
    else
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        // Wakes the body before gravity returns, as a sleeping one would stay where it is.
        WakeUpActor(m_Actor);
        m_Actor->setActorFlag(kit3d::eDISABLE_GRAVITY, false);
        m_UseGravity = true;
        SetCollisionDetectionMode(0);
    }
    m_Interpolate = kNoInterpolation;
}

void Rigidbody::CleanupBeforeDelete()
{
    ReleaseActor(false);
    Super::CleanupBeforeDelete();
}

void Rigidbody::Deactivate(int32_t reason)
{
    // The manager drops its trigger pairs for this body while the actor and its shapes still
    // exist.
    if (PhysicsManager* manager = GetPhysicsManagerIfAny())
        manager->ForgetRigidbodyTriggerPairs(*this);
    if (m_Actor != nullptr)
    {
        // Replaces the actor by one outside the scene, which keeps velocities and mass for
        // reactivation. When the game object is about to be destroyed that work would be wasted,
        // so the actor is left for CleanupBeforeDelete.
        if (reason != kWillDestroyGameObjectDeactivate)
            CreateActor(false);
        m_DepthNode.RemoveFromList();
    }
    Super::Deactivate(reason);
}

void Rigidbody::SupportedMessagesDidChange(uint32_t mask)
{
    Super::SupportedMessagesDidChange(mask);
    if (m_Actor == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerIfAny();
    if (manager != nullptr && (mask & Collider::kTriggerStayMessageBit) != 0)
        manager->PromoteRigidbodyTriggerPairs(*this);
    dynamic_array<kit3d::Shape*> shapes(MemoryLabel::TempAlloc);
    GetShapes(*m_Actor, shapes);
    for (kit3d::Shape* shape : shapes)
    {
        kit3d::FilterData data = shape->getSimulationFilterData();
        // Keeps the low byte and rebuilds the upper bits from the message mask: a word0 of 0x305
        // with new bits 0x400 becomes 0x405.
        data.word0 = (data.word0 & 0xFF) | Collider::NotificationBitsForMessages(mask);
        shape->setSimulationFilterData(data);
    }
}

void Rigidbody::SetMass(float mass)
{
    // Clamped at both ends: 0 becomes 1e-7 and 5e9 becomes 1e9.
    m_Mass = std::min(std::max(mass, kMinimumMass), kMaximumMass);
    if (m_Actor == nullptr)
        return;
    // An implicit tensor scales with the mass and must be worked out again; an explicit one stays
    // as given and only the mass changes.
    if (m_ImplicitInertiaTensor)
        UpdateMassDistribution();
    else
        m_Actor->setMass(m_Mass);
}

float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (m_Actor != nullptr)
    {
        // Changing the flag does not wake an actor, so without this a sleeping body would hang in
        // place after gravity is turned on. Turning gravity off needs no wake-up.
        if (useGravity)
            WakeUpActor(m_Actor);
        m_Actor->setActorFlag(kit3d::eDISABLE_GRAVITY, !useGravity);
    }
    m_UseGravity = useGravity;
}

// Tells SetIsKinematic whether a switch must rebuild shapes. Shapes without a collider are passed
// over, and one mesh collider that is not convex is enough.
bool Rigidbody::HasConcaveMeshCollider() const
{
    if (m_Actor == nullptr)
        return false;
    dynamic_array<kit3d::Shape*> shapes(MemoryLabel::TempAlloc);
    GetShapes(*m_Actor, shapes);
    for (const kit3d::Shape* shape : shapes)
    {
        const auto* collider = static_cast<const Collider*>(shape->userData);
        if (collider != nullptr &&
            ClassRegistry::IsDerivedFrom(collider->GetDynamicClassID(), MeshCollider::kClassID) &&
            !static_cast<const MeshCollider*>(collider)->GetConvex())
            return true;
    }
    return false;
}

void Rigidbody::SetIsKinematic(bool isKinematic)
{
    m_IsKinematic = isKinematic;
    if (m_Actor == nullptr)
        return;
    // Compared with the kit's flag and not the field, because loading may already have changed the
    // field.
    const bool kitKinematic = (m_Actor->getRigidBodyFlags() & kit3d::eKINEMATIC) != 0;
    if (kitKinematic == isKinematic)
        return;
    // The kit simulates a concave triangle mesh only on a kinematic actor. Colliders are therefore
    // rebuilt while the actor is kinematic: before the flag is cleared, or after it is set.
    const bool rebuildShapes = HasConcaveMeshCollider() && m_ActorInScene;
    if (rebuildShapes && !isKinematic)
        BroadcastForceRecreateCollider();
    m_Actor->setRigidBodyFlag(kit3d::eKINEMATIC, isKinematic);
    if (rebuildShapes && isKinematic)
        BroadcastForceRecreateCollider();
    UpdateInterpolationEntry();
    // A kinematic body gets only its mass; one turned dynamic needs its centre and inertia brought
    // up to date.
    UpdateMassDistribution();
    // Read back from the kit, so the field tells the truth even if the kit did not accept the
    // change.
    m_IsKinematic = (m_Actor->getRigidBodyFlags() & kit3d::eKINEMATIC) != 0;
    m_Status &= ~kPoseFromTransform;
    if (!m_IsKinematic)
        WakeUpActor(m_Actor);
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    if (constraints == m_Constraints)
        return;
    // True when a frozen axis is released, so a sleeping body can move along it: from 6 (x and y)
    // to 2 (x), 6 & ~2 leaves 4 and wakes it. Adding constraints does not.
    if ((m_Constraints & ~constraints) != 0)
        WakeUpActor(m_Actor);
    m_Constraints = constraints;
    // An implicit tensor is built afresh, which gives released rotation axes their inertia back
    // before the remaining constraints are applied.
    UpdateMassDistribution();
}

void Rigidbody::RecreateShapesOnActor()
{
    if (m_Actor == nullptr)
        return;
    dynamic_array<kit3d::Shape*> shapes(MemoryLabel::TempAlloc);
    GetShapes(*m_Actor, shapes);
    // Gathered first, because ReCreate may change the actor's shapes during the loop.
    dynamic_array<Collider*> colliders(MemoryLabel::TempAlloc);
    for (kit3d::Shape* shape : shapes)
        colliders.push_back(static_cast<Collider*>(shape->userData));
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    // Checked against the applied mode: after a load the wanted field can already hold the new
    // value while the shapes still have the old one.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    RecreateShapesOnActor();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    // Compared with the applied value for the same reason as the collision detection mode.
    if (detect == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = m_AppliedDetectCollisions = detect;
    RecreateShapesOnActor();
}

void Rigidbody::SetInterpolation(uint8_t interpolation)
{
    m_Interpolate = interpolation;
    UpdateInterpolationEntry();
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // Frozen axes are zeroed in a copy: (1, 2, 3) with y frozen becomes (1, 0, 3). Without an
    // actor the velocity is dropped, since no field stores it.
    Vector3f v = velocity;
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_Constraints & kPositionBits[axis]) != 0)
            SetComponent(v, axis, 0.0f);
    }
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(ToKit(v), true);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    Vector3f w = velocity;
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_Constraints & kRotationBits[axis]) != 0)
            SetComponent(w, axis, 0.0f);
    }
    // The last argument wakes a sleeping actor, as for the linear velocity.
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(ToKit(w), true);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    // From here on recalculations keep this centre and no longer derive one from the shapes.
    m_ImplicitCenterOfMass = false;
    if (m_Actor == nullptr)
        return;
    kit3d::Transform pose = m_Actor->getCMassLocalPose();
    pose.p = ToKit(center);
    m_Actor->setCMassLocalPose(pose);
    // An implicit tensor depends on the centre it is taken about, so it must follow the move.
    UpdateMassDistribution();
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getCMassLocalPose().p) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_ImplicitInertiaTensor = false;
    // Written as a negation so that a NaN component is refused along with zero and negative ones.
    if (!(tensor.x > kFloatEpsilon && tensor.y > kFloatEpsilon && tensor.z > kFloatEpsilon))
    {
        ErrorString("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToKit(tensor));
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_ImplicitInertiaTensor = false;
    if (m_Actor == nullptr)
        return;
    // Only the rotation of the mass frame is replaced; the centre of mass in the same pose must
    // survive.
    kit3d::Transform pose = m_Actor->getCMassLocalPose();
    pose.q = ToKit(rotation);
    m_Actor->setCMassLocalPose(pose);
}

// Brings the actor's mass, centre of mass and inertia in line with its shapes, leaving explicitly
// set values alone, then applies the constraints again. Changes of mass, centre, constraints and
// the kinematic state pass through here.
void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    // With both values given explicitly, nothing is left to derive from the shapes.
    if (!m_ImplicitInertiaTensor && !m_ImplicitCenterOfMass)
        return;
    dynamic_array<kit3d::Shape*> shapes(MemoryLabel::TempAlloc);
    GetShapes(*m_Actor, shapes);
    // Trigger shapes carry no mass, so a body with triggers alone is treated like one without
    // shapes.
    const bool hasSolidShape = std::any_of(shapes.begin(), shapes.end(), [](const kit3d::Shape* shape) {
        return (shape->getFlags() & kit3d::eTRIGGER_SHAPE) == 0;
    });
    if (hasSolidShape)
    {
        // The kit call below overwrites the mass frame and the tensor, so both are saved for the
        // case that they were set explicitly.
        const kit3d::Transform savedPose = m_Actor->getCMassLocalPose();
        const kit3d::Vec3 savedTensor = m_Actor->getMassSpaceInertiaTensor();
        kit3d::RigidBodyExt::setMassAndUpdateInertia(*m_Actor, m_Mass, m_ImplicitCenterOfMass ? nullptr : &savedPose.p);
        if (!m_ImplicitInertiaTensor)
        {
            // Puts back the explicit tensor and its rotation but keeps the centre the kit has just
            // set; restoring the whole saved pose would undo an implicit centre.
            kit3d::Transform pose = m_Actor->getCMassLocalPose();
            pose.q = savedPose.q;
            m_Actor->setCMassLocalPose(pose);
            m_Actor->setMassSpaceInertiaTensor(savedTensor);
        }
    }
    else
    {
        // There is no volume to derive anything from: the centre goes to the actor's origin and
        // the tensor becomes 1 on each axis.
        if (m_ImplicitCenterOfMass)
        {
            kit3d::Transform pose = m_Actor->getCMassLocalPose();
            pose.p = kit3d::Vec3::Zero();
            m_Actor->setCMassLocalPose(pose);
        }
        if (m_ImplicitInertiaTensor)
        {
            m_Actor->setMass(m_Mass);
            m_Actor->setMassSpaceInertiaTensor(kit3d::Vec3(1.0f, 1.0f, 1.0f));
        }
    }
    // Must come last, since the recalculation above overwrote the zeros that hold frozen rotation
    // axes.
    if (m_Constraints != 0)
        ApplyConstraints();
}

void Rigidbody::UpdateInertiaFromShapes()
{
    // Takes centre and tensor from the shapes without consulting the two implicit flags, and uses
    // the actor's current mass.
    if (m_Actor != nullptr)
        kit3d::RigidBodyExt::setMassAndUpdateInertia(*m_Actor, GetMass());
}

void Rigidbody::SetKinematicTarget(const Vector3f* position, const Quaternionf* rotation)
{
    // The kit takes a kinematic target only for an actor in a scene; the flag also implies that
    // m_Actor is not null.
    if (!m_ActorInScene)
        return;
    kit3d::Transform target;
    // Starts from a target already pending, so SetPosition followed by SetRotation in one step
    // keeps both. Starting from the current pose would make the second call undo the first.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    if (position != nullptr)
        target.p = ToKit(*position);
    if (rotation != nullptr)
        target.q = ToKit(*rotation);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    kit3d::Transform pose = m_Actor->getGlobalPose();
    pose.p = ToKit(position);
    // A kinematic body gets a target as well as the pose, so that an older target does not pull it
    // back in the next step. The cleared bit records that the pose no longer comes from the
    // transform.
    if (m_IsKinematic)
    {
        SetKinematicTarget(&position, nullptr);
        m_Status &= ~kPoseFromTransform;
    }
    else if (m_InterpolationEntry != nullptr)
        m_InterpolationEntry->skip = 1;
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    // Refused before anything is touched, so a bad quaternion leaves both actor and target as they
    // were.
    if (!IsUnitQuaternion(rotation))
    {
        ErrorString("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
        return;
    kit3d::Transform pose = m_Actor->getGlobalPose();
    pose.q = ToKit(rotation);
    if (m_IsKinematic)
    {
        SetKinematicTarget(nullptr, &rotation);
        m_Status &= ~kPoseFromTransform;
    }
    else if (m_InterpolationEntry != nullptr)
        m_InterpolationEntry->skip = 1;
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (!IsUnitQuaternion(rotation))
    {
        ErrorString("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
        return;
    // Unlike SetRotation, a kinematic body gets only the target and turns during the next step. A
    // dynamic one is turned at once, but its interpolation entry is not told to skip.
    if (m_IsKinematic)
    {
        SetKinematicTarget(nullptr, &rotation);
        m_Status &= ~kPoseFromTransform;
        return;
    }
    kit3d::Transform pose = m_Actor->getGlobalPose();
    pose.q = ToKit(rotation);
    m_Actor->setGlobalPose(pose, true);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().p) : Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().q) : Quaternionf::Identity();
}

bool Rigidbody::IsSleeping() const
{
    // A body without an actor counts as asleep.
    return m_Actor == nullptr || m_Actor->isSleeping();
}

void Rigidbody::AddForce(const Vector3f& force, int32_t mode)
{
    // A zero force stops here because addForce would wake the body for nothing. Kinematic actors
    // and those outside the scene cannot take forces.
    if (m_Actor == nullptr || !m_ActorInScene || (force.x == 0.0f && force.y == 0.0f && force.z == 0.0f) ||
        (m_Actor->getRigidBodyFlags() & kit3d::eKINEMATIC) != 0)
        return;
    // Engine modes 1..5 map to kit modes {impulse, velocity change, force, force, acceleration}.
    static constexpr kit3d::ForceMode kKitModes[5] = {kit3d::ForceMode::eIMPULSE, kit3d::ForceMode::eVELOCITY_CHANGE,
                                                      kit3d::ForceMode::eFORCE, kit3d::ForceMode::eFORCE,
                                                      kit3d::ForceMode::eACCELERATION};
    // The table starts at mode 1, so mode 2 reads entry 1, the velocity change. Values outside 1
    // to 5 count as a plain force.
    kit3d::ForceMode kitMode = mode >= 1 && mode <= 5 ? kKitModes[mode - 1] : kit3d::ForceMode::eFORCE;
    kit3d::Vec3 kitForce = ToKit(force);
    // Mass-scaled modes go to the kit as forces and impulses of the stored mass.
    if (kitMode == kit3d::ForceMode::eACCELERATION)
    {
        kitMode = kit3d::ForceMode::eFORCE;
        // An acceleration of 10 on a mass of 2 becomes a force of 20.
        kitForce *= m_Mass;
    }
    else if (kitMode == kit3d::ForceMode::eVELOCITY_CHANGE)
    {
        kitMode = kit3d::ForceMode::eIMPULSE;
        // A velocity change of 3 on a mass of 2 becomes an impulse of 6.
        kitForce *= m_Mass;
    }
    m_Actor->addForce(kitForce, kitMode, true);
}

// Holds frozen axes in two ways. Position axes are put back to where the transform has them and
// lose their velocity; rotation axes get an inertia of 0, which the kit treats as infinite, so no
// torque can turn them.
void Rigidbody::ApplyConstraints()
{
    if (m_Actor == nullptr)
        return;
    const kit3d::Transform centre = m_Actor->getCMassLocalPose();
    Vector3f transformPosition;
    Quaternionf transformRotation;
    GetTransformRef().GetPositionAndRotation(transformPosition, transformRotation);
    const kit3d::Transform global = m_Actor->getGlobalPose();
    kit3d::Vec3 velocity = m_Actor->getLinearVelocity();
    // Positions are compared at the centre of mass, because that is the point the body turns
    // about; its origin may move while it rotates.
    const kit3d::Vec3 fromTransform = ToKit(transformPosition) + ToKit(transformRotation).rotate(centre.p);
    kit3d::Vec3 centreOfMass = global.p + global.q.rotate(centre.p);
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_Constraints & kPositionBits[axis]) == 0)
            continue;
        // With y frozen, the transform at 2 and the centre 0.5 above it, the centre returns to 2.5
        // even if the actor has drifted to 2.6.
        centreOfMass[axis] = fromTransform[axis];
        velocity[axis] = 0.0f;
    }
    const bool kinematic = (m_Actor->getRigidBodyFlags() & kit3d::eKINEMATIC) != 0;
    if (!kinematic)
        m_Actor->setLinearVelocity(velocity, false);
    if ((m_Constraints & kFreezeRotation) != 0)
    {
        // The tensor is diagonal in the mass frame, so the angular velocity is turned into that
        // frame, zeroed per axis and turned back.
        const kit3d::Quat massFrame = global.q * centre.q;
        kit3d::Vec3 angular = massFrame.rotateInv(m_Actor->getAngularVelocity());
        kit3d::Vec3 inertia = m_Actor->getMassSpaceInertiaTensor();
        bool changed = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            // An axis whose inertia is already 0 is left alone, so a repeated call changes nothing
            // and does not wake the body.
            if ((m_Constraints & kRotationBits[axis]) != 0 && inertia[axis] > 0.0f)
            {
                inertia[axis] = 0.0f;
                angular[axis] = 0.0f;
                changed = true;
            }
        }
        if (changed)
        {
            m_Actor->setMassSpaceInertiaTensor(inertia);
            if (!kinematic)
                m_Actor->setAngularVelocity(massFrame.rotate(angular), true);
        }
    }
    // Steps back from the centre of mass to the actor's origin, 2.5 to 2 in the example above. The
    // false keeps a sleeping body asleep.
    m_Actor->setGlobalPose(kit3d::Transform(centreOfMass - global.q.rotate(centre.p), global.q), false);
}

// Needs an actor: AwakeFromLoad calls it only after checking for one. A kinematic body in the
// scene also gets the pose as its target, which replaces any earlier one.
void Rigidbody::SyncPoseFromTransform()
{
    Vector3f position;
    Quaternionf rotation;
    GetTransformRef().GetPositionAndRotation(position, rotation);
    const kit3d::Transform pose = ToKit(position, rotation);
    if (m_IsKinematic)
    {
        if (m_ActorInScene)
            m_Actor->setKinematicTarget(pose);
        m_Status |= kPoseFromTransform;
    }
    m_Actor->setGlobalPose(pose, true);
}

// Moves the actor after its transform was changed, for instance by a script or an animation. The
// mask says which parts changed, and the parts not named keep the actor's values.
void Rigidbody::TransformChanged(int32_t mask)
{
    if (m_Actor == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManagerIfAny();
    const bool kinematic = (m_Actor->getRigidBodyFlags() & kit3d::eKINEMATIC) != 0;
    // The manager's own pose writes and interpolation are not teleports.
    if (manager != nullptr && !manager->AreRigidbodyTransformMessagesEnabled())
        return;
    // A dynamic body that is awake ignores the change while collider messages are off; sleeping
    // and kinematic ones still follow it.
    if (manager != nullptr && !kinematic && !m_Actor->isSleeping() && !manager->AreColliderTransformMessagesEnabled())
        return;
    const bool positionChanged = (mask & kTransformPosition) != 0;
    const bool rotationChanged = (mask & kTransformRotation) != 0;
    // A scale change reads both parts again: mask 0x8 is full, 0x1 changes the position alone, and
    // 0x10 by itself does nothing.
    const bool full = (positionChanged && rotationChanged) || (mask & kTransformScale) != 0;
    if (!full && !positionChanged && !rotationChanged)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetTransformRef().GetPositionAndRotation(position, rotation);
    kit3d::Transform pose = m_Actor->getGlobalPose();
    if (full || positionChanged)
        pose.p = ToKit(position);
    if (full || rotationChanged)
        pose.q = ToKit(rotation);
    if (kinematic)
    {
        // A move made by animation sets only the target, so the kit carries the body there over
        // the step and pushes what is in the way. Other moves are teleports and set the pose at
        // once.
        if ((mask & kTransformFromAnimation) == 0)
            m_Actor->setGlobalPose(pose, true);
        SetKinematicTarget(full || positionChanged ? &position : nullptr,
                           full || rotationChanged ? &rotation : nullptr);
        m_Status |= kPoseFromTransform;
        return;
    }
    m_Actor->setGlobalPose(pose, true);
    // Marks the jump, so that interpolation does not treat it as ordinary motion.
    if (m_InterpolationEntry != nullptr)
        m_InterpolationEntry->skip = 1;
}

void Rigidbody::ApplyRootMotion(void* record)
{
    RootMotion* motion = static_cast<RootMotion*>(record);
    if (m_Actor == nullptr || motion == nullptr || motion->applied)
        return;
    // Kinematic bodies are placed directly; dynamic ones are steered by velocity so that
    // collisions still stop them.
    if (m_IsKinematic)
    {
        SetPosition(FromKit(m_Actor->getGlobalPose().p) + motion->deltaPosition);
        SetRotation(motion->rotation);
    }
    else
    {
        const kit3d::Quat q = m_Actor->getGlobalPose().q;
        // Worked out in the body's own frame, so that y below means the body's up axis and not the
        // world's.
        const kit3d::Vec3 localVelocity = q.rotateInv(m_Actor->getLinearVelocity());
        const TimeManager* time = GetTimeManagerIfAny();
        // Turns the frame's movement into a velocity: 0.1 units at an inverse delta of 50 gives 5
        // units per second. Without a time manager the root velocity is 0.
        const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const kit3d::Vec3 localRoot = q.rotateInv(ToKit(motion->deltaPosition * inverseDelta));
        const float g = motion->gravityWeight;
        // Sideways motion comes wholly from the animation, the vertical part is blended: weight
        // 0.25 with an own velocity of -4 and a root velocity of 2 gives -1 + 1.5 = 0.5.
        const kit3d::Vec3 newLocal(localRoot.x, g * localVelocity.y + (1.0f - g) * localRoot.y, localRoot.z);
        const PhysicsManager* manager = GetPhysicsManagerIfAny();
        // Pushes against gravity by the share the animation takes over; a weight of 1 makes the
        // force zero, which AddForce drops.
        if ((m_Actor->getActorFlags() & kit3d::eDISABLE_GRAVITY) == 0 && manager != nullptr)
            AddForce(manager->GetGravity() * -(1.0f - g), kForce);
        // Goes through the setter, so frozen axes stay at 0 under root motion too.
        SetVelocity(FromKit(q.rotate(newLocal)));
        MoveRotation(motion->rotation);
    }
    motion->applied = true;
}

// Keeps one rule: an entry exists exactly while interpolation is on and the actor is in the scene.
// Repeated calls change nothing, so every method that alters either condition can simply call it.
void Rigidbody::UpdateInterpolationEntry()
{
    if (m_Interpolate != kNoInterpolation && m_ActorInScene)
    {
        if (m_InterpolationEntry == nullptr)
        {
            m_InterpolationEntry = new RigidbodyInterpolationEntry(this);
            if (PhysicsManager* manager = GetPhysicsManagerIfAny())
                manager->AddInterpolationEntry(*m_InterpolationEntry);
        }
        return;
    }
    if (m_InterpolationEntry != nullptr)
    {
        // Unlinked before deletion, or the manager's list would keep a pointer to freed memory.
        m_InterpolationEntry->node.RemoveFromList();
        delete m_InterpolationEntry;
        m_InterpolationEntry = nullptr;
    }
}

void Rigidbody::UpdateDepthEntry()
{
    // Taken out first and linked again at the transform's present depth; a body outside the scene
    // stays unlinked.
    m_DepthNode.RemoveFromList();
    if (!m_ActorInScene)
        return;
    if (PhysicsManager* manager = GetPhysicsManagerIfAny())
        manager->SetRigidbodyDepth(GetTransformRef().GetDepth(), m_DepthNode);
}

void Rigidbody::BroadcastForceRecreateCollider()
{
    MessageData data;
    // Sent down the hierarchy because the body's colliders may sit on child objects.
    GetTransformRef().SendMessageToHierarchy(kForceRecreateCollider, data);
}
