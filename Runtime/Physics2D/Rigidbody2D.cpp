/*
 * Binds a component's settings to a Box2D body through its life: created on awake, kept in step by
 * the setters, destroyed on deactivation or deletion. The members hold the settings and outlive
 * the body, so setters store first and then push the value if a body exists, and CreateBody reads
 * them all back. Box2D recomputes mass data by its own rule after several of these changes, so the
 * code follows them with ResetMassData2D. Creating, destroying, retyping and resetting the body
 * are refused while the world is locked. Between steps, m_StepState holds the poses and any
 * velocity a scheduled move has set aside, and the getters and setters respect it.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/RootMotionData.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

using Kestrum::GameObject;

namespace
{
constexpr float kMinimumMass = 1e-4f;
constexpr float kMaximumMass = 1e6f;
constexpr float kMaximumDrag = 1e6f;
constexpr float kMaximumGravityScale = 1e6f;
constexpr float kDefaultAngularDrag = 0.05f;
// A gravity scale this close to the body's own is not pushed, so setting the same value again does
// not wake a sleeping body.
constexpr float kGravityScaleTolerance = 1e-6f;
constexpr float kRadiansToDegrees = 57.29578f;

// Infinities end up on a bound, but NaN passes through because comparisons with it are false. That
// is why CheckConsistency, SetMass and SetGravityScale test for finite values before they clamp.
float Clamp(float value, float minimum, float maximum)
{
    return std::min(std::max(value, minimum), maximum);
}

void HandleTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(static_cast<int32_t>(data->value.integerValue));
}

// Only wakes the body; the fixtures are not filtered again here.
void HandleLayersChanged(Object* receiver, int32_t, MessageData*)
{
    if (b2Body* body = static_cast<Rigidbody2D*>(receiver)->GetBody(); body != nullptr && !body->IsAwake())
        body->SetAwake(true);
}

// The motion is handed on by reference, so ApplyRootMotion works on the sender's own data. A
// message without data is ignored.
void HandleAnimatorMove(Object* receiver, int32_t, MessageData* data)
{
    if (data->value.pointerValue != nullptr)
        static_cast<Rigidbody2D*>(receiver)->ApplyRootMotion(*static_cast<RootMotionData*>(data->value.pointerValue));
}

// False, with a warning naming the setting, for a value that is not finite.
bool IsFiniteSetting(float value, const char* setting, int32_t instanceID)
{
    if (std::isfinite(value))
        return true;
    WarningStringF(instanceID, "Rigidbody2D: the %s must be a finite number; the value is ignored.", setting);
    return false;
}
}

// The copies of previous work because members are initialized in declaration order and previous is
// declared ahead of lastWritten and current.
Rigidbody2DStepState::Rigidbody2DStepState(Rigidbody2D* owner)
    : interpolationNode(owner),
      previous{Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::Identity()},
      lastWritten(previous),
      current(previous),
      pendingLinearVelocity(0.0f, 0.0f),
      pendingAngularVelocity(0.0f),
      physicsWritingTransform(false),
      interpolationValid(false),
      pendingLinearMark(false),
      pendingAngularMark(false)
{
}

// Holds the same defaults as Reset. No body is made here; that waits for AwakeFromLoad, when the
// game object is known.
Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Mass(1.0f),
      m_LinearDrag(0.0f),
      m_AngularDrag(kDefaultAngularDrag),
      m_GravityScale(1.0f),
      m_IsKinematic(false),
      m_UseAutoMass(false),
      m_Constraints(0),
      m_Interpolate(kRigidbody2DNoInterpolation),
      m_SleepingMode(kRigidbody2DStartAwake),
      m_CollisionDetection(kRigidbody2DDiscrete),
      m_Body(nullptr),
      m_FreezeXJoint(nullptr),
      m_FreezeYJoint(nullptr),
      m_DepthListNode(this),
      m_StepState(this)
{
}

// Does not free the Box2D body. Deactivate or CleanupBeforeDelete has to run first, or the body's
// user data would point at a dead object.
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kIntegerMessageParameter);
    RegisterMessageHandler(kClassID, kOnLayersChanged, &HandleLayersChanged, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &HandleAnimatorMove, kAnimatorMoveBuiltinMessageParameter);
}

// Reads back the pointer CreateBody stored. The const_cast only serves to reach the user data;
// nothing is written through it.
Rigidbody2D* Rigidbody2D::FromBody(const b2Body& body)
{
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

int32_t Rigidbody2D::GetDynamicClassID() const
{
    return kClassID;
}

// Touches the settings only. An existing body keeps its old values until a later awake or setter
// pushes the new ones.
void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = kDefaultAngularDrag;
    m_GravityScale = 1.0f;
    m_IsKinematic = false;
    m_UseAutoMass = false;
    m_Constraints = 0;
    m_Interpolate = kRigidbody2DNoInterpolation;
    m_SleepingMode = kRigidbody2DStartAwake;
    m_CollisionDetection = kRigidbody2DDiscrete;
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Box2D stops the process on a body definition that is not finite.
    if (!std::isfinite(m_Mass) || !std::isfinite(m_LinearDrag) || !std::isfinite(m_AngularDrag) ||
        !std::isfinite(m_GravityScale))
    {
        WarningStringF(GetInstanceID(), "Rigidbody2D: values that are not finite were replaced by their defaults.");
        m_Mass = std::isfinite(m_Mass) ? m_Mass : 1.0f;
        m_LinearDrag = std::isfinite(m_LinearDrag) ? m_LinearDrag : 0.0f;
        m_AngularDrag = std::isfinite(m_AngularDrag) ? m_AngularDrag : kDefaultAngularDrag;
        m_GravityScale = std::isfinite(m_GravityScale) ? m_GravityScale : 1.0f;
    }
    // Runs after the non-finite values are replaced, so each clamp gets a real number: a loaded
    // mass of 0 becomes 1e-4, and a drag of -3 becomes 0.
    m_Mass = Clamp(m_Mass, kMinimumMass, kMaximumMass);
    m_LinearDrag = Clamp(m_LinearDrag, 0.0f, kMaximumDrag);
    m_AngularDrag = Clamp(m_AngularDrag, 0.0f, kMaximumDrag);
    m_GravityScale = Clamp(m_GravityScale, -kMaximumGravityScale, kMaximumGravityScale);
    // The three modes are unsigned bytes, so checking the upper end is enough.
    if (m_Interpolate > kRigidbody2DExtrapolate)
        m_Interpolate = kRigidbody2DNoInterpolation;
    if (m_SleepingMode > kRigidbody2DStartAsleep)
        m_SleepingMode = kRigidbody2DStartAwake;
    if (m_CollisionDetection > kRigidbody2DContinuous)
        m_CollisionDetection = kRigidbody2DDiscrete;
}

// The body comes first so that the setters below have something to push into. Mode 0 pushes the
// settings and refilters; 4 rebuilds the child colliders and refilters; 16 pushes and refilters; 1
// alone does neither, beyond creating a missing body.
void Rigidbody2D::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && m_Body == nullptr)
        CreateBody();
    constexpr int32_t kThreadedStepRan = 1;
    constexpr int32_t kCreatedFromCode = 4;
    constexpr int32_t kInstantiated = 16;
    if ((mode & (kThreadedStepRan | kCreatedFromCode)) == 0)
    {
        // Under auto mass SetMass would refuse with a warning, so the mass is recomputed from the
        // colliders directly.
        if (m_UseAutoMass)
        {
            if (m_Body != nullptr)
                ResetMassData2D(*m_Body);
        }
        else
        {
            SetMass(m_Mass);
        }
        m_LinearDrag = Clamp(m_LinearDrag, 0.0f, kMaximumDrag);
        m_AngularDrag = Clamp(m_AngularDrag, 0.0f, kMaximumDrag);
        // While a move is pending the body's damping belongs to that move; ending the move brings
        // the drag back.
        if (m_Body != nullptr && !m_StepState.pendingLinearMark)
            m_Body->SetLinearDamping(m_LinearDrag);
        if (m_Body != nullptr && !m_StepState.pendingAngularMark)
            m_Body->SetAngularDamping(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        // Rebuilds the attached fixtures even when the body type stays the same.
        SetIsKinematic(m_IsKinematic);
        ForgetInterpolation();
        if (m_Body != nullptr)
            m_Body->SetBullet(m_CollisionDetection == kRigidbody2DContinuous);
        SetSleepMode(m_SleepingMode);
    }
    // The colliders below may already have fixtures on another body, such as the ground body, from
    // before this component was added. Rebuilding lets them attach to this one.
    if ((mode & kCreatedFromCode) != 0)
        RecreateCollidersInChildren();
    if (mode == 0 || (mode & (kCreatedFromCode | kInstantiated)) != 0)
        RefilterColliders();
}

// With all three poses equal, blending between them gives the last written pose at any fraction.
void Rigidbody2D::ForgetInterpolation()
{
    m_StepState.interpolationValid = false;
    m_StepState.current = m_StepState.lastWritten;
    m_StepState.previous = m_StepState.lastWritten;
}

void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    KS_ERROR_RETURN_IF(world->IsLocked(), , "A 2D rigid body cannot be created while the 2D world steps");
    b2BodyDef definition;
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.allowSleep = m_SleepingMode != kRigidbody2DNeverSleep;
    definition.awake = m_SleepingMode != kRigidbody2DStartAsleep;
    definition.fixedRotation = (m_Constraints & kRigidbody2DFreezeRotation) != 0;
    definition.bullet = m_CollisionDetection == kRigidbody2DContinuous;
    definition.enabled = true;
    // Set before the body exists because ResetMassData2D finds its rigid body through this
    // pointer.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.gravityScale = m_GravityScale;
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        Pose2D pose;
        gameObject->GetTransform()->GetPositionAndRotation(pose.position, pose.rotation);
        // The body takes only the turn about z; the z position and any tilt live on in
        // lastWritten.
        const float angle = ZAngleOfRotation(pose.rotation);
        // A pose that is not finite starts at the origin, as the step would put it there anyway.
        if (std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(angle))
        {
            definition.position.Set(pose.position.x, pose.position.y);
            definition.angle = angle;
        }
        m_StepState.lastWritten = pose;
    }
    m_Body = world->CreateBody(&definition);
    // There are no fixtures yet, so the mass rule gives a dynamic body m_Mass, or 1 under auto
    // mass, with its centre at the origin and, unless rotation is frozen, an inertia of 1 about
    // it. It also builds the position constraints.
    ResetMassData2D(*m_Body);
    // Needs lastWritten from above, which it copies into the other two poses.
    ForgetInterpolation();
    if (Physics2DManager* manager = GetPhysics2DWorldManager())
        manager->AddRigidbody(*this);
}

void Rigidbody2D::Deactivate(int32_t reason)
{
    Super::Deactivate(reason);
    const GameObject* gameObject = GetGameObjectPtr();
    // An active game object means only this component is going away, so its colliders must live on
    // under another body.
    if (m_Body != nullptr)
        DestroyBody(gameObject != nullptr && gameObject->IsActive());
}

void Rigidbody2D::CleanupBeforeDelete()
{
    if (m_Body != nullptr)
        DestroyBody(false);
    Super::CleanupBeforeDelete();
}

// The order matters: fixtures leave while the body still exists, then contacts and joints go, then
// the body, and the manager's entry last.
void Rigidbody2D::DestroyBody(bool moveColliders)
{
    b2World* world = m_Body->GetWorld();
    KS_ERROR_RETURN_IF(world->IsLocked(), , "A 2D rigid body cannot be destroyed while the 2D world steps");
    if (m_Body->GetFixtureList() != nullptr)
    {
        // The colliders are gathered first because rebuilding or destroying fixtures changes the
        // very list being walked.
        dynamic_array<Collider2D*> colliders(MemoryLabel::TempAlloc);
        GetAttachedColliders(colliders);
        for (Collider2D* collider : colliders)
        {
            // Naming this body makes the collider look past it; otherwise it could attach again to
            // the body about to be destroyed.
            if (moveColliders)
                collider->RecreateFixtures(false, this);
            else
                collider->DestroyFixtures(false);
        }
    }
    Physics2DManager* manager = GetPhysics2DWorldManager();
    if (manager != nullptr)
        manager->RemoveRigidbodyContacts(*this);
    // Box2D destroys a body's joints along with it, which would leave the two freeze joint
    // pointers dangling. Removing them here also clears the pointers.
    UpdateConstraints(true);
    world->DestroyBody(m_Body);
    m_Body = nullptr;
    if (manager != nullptr)
        manager->RemoveRigidbody(*this);
}

void Rigidbody2D::SetMass(float mass)
{
    if (m_UseAutoMass)
    {
        WarningString("Mass cannot be set on the rigid-body when it is using auto-mass.", GetInstanceID());
        return;
    }
    if (!IsFiniteSetting(mass, "mass", GetInstanceID()))
        return;
    m_Mass = Clamp(mass, kMinimumMass, kMaximumMass);
    // More than the mass changes: the inertia is scaled with it. If the densities add up to 2 and
    // the mass is set to 6, the collider inertia about the centre is tripled.
    if (m_Body != nullptr)
        ResetMassData2D(*m_Body);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    if (!IsFiniteSetting(scale, "gravity scale", GetInstanceID()))
        return;
    m_GravityScale = Clamp(scale, -kMaximumGravityScale, kMaximumGravityScale);
    // The member is already stored at this point; a step from 1 to 1.0000005 changes it but leaves
    // the body alone.
    if (m_Body == nullptr || std::fabs(m_Body->GetGravityScale() - m_GravityScale) <= kGravityScaleTolerance)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // With a scale of 0 gravity no longer pulls, so a sleeping body may stay asleep.
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    KS_ERROR_RETURN_IF(IsPhysics2DWorldLocked(), , "A 2D rigid body cannot change its type while the 2D world steps");
    dynamic_array<Collider2D*> colliders(MemoryLabel::TempAlloc);
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        collider->RecreateFixtures(true, nullptr);
    const b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
    // Box2D recomputes the mass data when the type changes, which drops m_Mass; a body turned
    // dynamic gets it back through the mass rule.
    if (m_Body->GetType() != type)
    {
        m_Body->SetType(type);
        ResetMassData2D(*m_Body);
    }
    if (!kinematic)
        return;
    // During a pending move the body's velocity carries that move. The stored velocity is cleared
    // instead: if (3, 0) was set aside, the move still finishes and (0, 0) comes back after it.
    if (m_StepState.pendingLinearMark || m_StepState.pendingAngularMark)
    {
        m_StepState.pendingLinearVelocity = Vector2f(0.0f, 0.0f);
        m_StepState.pendingAngularVelocity = 0.0f;
        return;
    }
    m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(0.0f);
}

// Start-asleep merely permits sleep here; its effect on the initial state comes from CreateBody.
void Rigidbody2D::SetSleepMode(uint8_t mode)
{
    m_SleepingMode = mode;
    // Allowing sleep does not put the body to sleep; forbidding it wakes the body.
    if (m_Body != nullptr)
        m_Body->SetSleepingAllowed(mode != kRigidbody2DNeverSleep);
}

// Box2D zeroes the velocities and forces of a body put to sleep, so waking it later does not
// resume its motion.
void Rigidbody2D::SetSleeping(bool sleep)
{
    if (m_Body != nullptr)
        m_Body->SetAwake(!sleep);
}

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

bool Rigidbody2D::IsSimulated() const
{
    return m_Body != nullptr && m_Body->IsEnabled();
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    // The body's own velocity is the artificial one that performs the move, so callers are shown
    // the one set aside.
    if (m_StepState.pendingLinearMark)
        return m_StepState.pendingLinearVelocity;
    const b2Vec2& velocity = m_Body->GetLinearVelocity();
    return Vector2f(velocity.x, velocity.y);
}

float Rigidbody2D::GetAngularVelocityDegrees() const
{
    if (m_Body == nullptr)
        return 0.0f;
    const float radians =
        m_StepState.pendingAngularMark ? m_StepState.pendingAngularVelocity : m_Body->GetAngularVelocity();
    // Both sources are in radians per second; 1.5 becomes about 85.9 degrees per second.
    return radians * kRadiansToDegrees;
}

// Also wakes a sleeping body. Without a body the force is dropped, not kept for later.
void Rigidbody2D::AddForce(const Vector2f& force)
{
    if (m_Body != nullptr && m_Body->GetType() == b2_dynamicBody)
        m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

// Moves the Box2D body only; the transform and the stored poses are left as they are.
void Rigidbody2D::ResetToOrigin()
{
    if (m_Body == nullptr)
        return;
    KS_ERROR_RETURN_IF(IsPhysics2DWorldLocked(), , "A 2D rigid body cannot move while the 2D world steps");
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(0.0f);
}

size_t Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const
{
    if (m_Body == nullptr || m_Body->GetFixtureList() == nullptr)
        return 0;
    // Entries the caller already had stay untouched, since sorting and removing duplicates start
    // here. With 2 entries present and fixtures of A, B and A, the tail shrinks to A and B, the
    // size becomes 4 and 2 is returned.
    const size_t first = colliders.size();
    for (const b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (Collider2D* collider = Collider2D::FromFixture(*fixture))
            colliders.push_back(collider);
    }
    // A collider with several fixtures is listed once.
    std::sort(colliders.begin() + first, colliders.end());
    colliders.resize_uninitialized(
        static_cast<size_t>(std::unique(colliders.begin() + first, colliders.end()) - colliders.begin()));
    return colliders.size() - first;
}

void Rigidbody2D::RecreateCollidersInChildren()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    dynamic_array<Kestrum::Component*> colliders(MemoryLabel::TempAlloc);
    GetComponentsInChildren(*gameObject, false, Collider2D::kClassID, colliders);
    for (Kestrum::Component* component : colliders)
    {
        Collider2D* collider = static_cast<Collider2D*>(component);
        // A null second argument excludes no body, so the collider can pick this one.
        if (collider->GetEnabled())
            collider->RecreateFixtures(false, nullptr);
    }
}

void Rigidbody2D::RefilterColliders()
{
    dynamic_array<Collider2D*> colliders(MemoryLabel::TempAlloc);
    // Also covers a missing body, which makes the use of m_Body at the end valid.
    if (GetAttachedColliders(colliders) == 0)
        return;
    for (Collider2D* collider : colliders)
    {
        if (collider->GetEnabled() && collider->GetFixtureCount() != 0 && !collider->IsUsedByEffector())
            collider->RefilterFixtures();
    }
    // Happens even if the loop skipped every collider.
    m_Body->SetAwake(true);
}

// Both poses are equal after this, until the step stores a new current one.
void Rigidbody2D::AdvanceInterpolation()
{
    m_StepState.previous = m_StepState.current;
    m_StepState.interpolationValid = true;
}

void Rigidbody2D::WritePoseToTransform(Transform& transform, const Pose2D& pose)
{
    // The write can come back as a transform message. The flag marks it as the step's own, so that
    // it is not taken for an outside move and pushed into the body.
    m_StepState.physicsWritingTransform = true;
    transform.SetPositionAndRotation(pose.position, pose.rotation);
    m_StepState.physicsWritingTransform = false;
    m_StepState.lastWritten = pose;
}

// The order of these calls is the stored layout, so moving, adding or removing one changes the
// format.
template<class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_UseAutoMass, "m_UseAutoMass", kMetaHideInEditor);
    // A single flag byte precedes the floats, which would otherwise start misaligned.
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass", kMetaHideInEditor);
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", kMetaBitMask | kMetaHideInEditor);
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // Older data kept only a freeze-rotation flag.
        if (transfer.IsStoredVersionAtMost(1))
        {
            // Stays false if the field is absent, which leaves rotation free.
            bool fixedAngle = false;
            transfer.Transfer(fixedAngle, "m_FixedAngle");
            // Only the rotation bit is replaced: with both positions frozen (3), a set flag gives
            // 7 and a clear one leaves 3.
            m_Constraints = fixedAngle ? (m_Constraints | kRigidbody2DFreezeRotation)
                                       : (m_Constraints & ~kRigidbody2DFreezeRotation);
        }
    }
}

IMPLEMENT_OBJECT_TRANSFER(Rigidbody2D)
