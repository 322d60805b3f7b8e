/*
 * Moves a Box2D body in two ways: at once with SetTransform, or through the next step by setting
 * the velocity that covers the distance. Transform changes normally take the first way and
 * animated ones the second, while root motion teleports kinematic bodies and drives the others by
 * velocity. A move by velocity saves the body's own velocity, sets damping to zero and raises a
 * mark in m_StepState; the matching ApplyPending method puts velocity and damping back and lowers
 * the mark. Linear and angular moves keep separate marks, so one can be pending without the other.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/RootMotionData.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>

namespace
{
// Within this of the last written pose an interpolated body's transform counts as not moved: the
// change is the interpolation's own write.
constexpr float kInterpolatedWriteTolerance = 1e-4f;

float FixedTimestep()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetFixedTimestep() : TimeManager::kDefaultFixedTimestep;
}
}

void Rigidbody2D::TransformChanged(int32_t changes)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DWorldManager();
    const bool messagesEnabled = manager == nullptr || manager->AreTransformMessagesEnabled();
    // While the step writes poses back, a body follows only a change that an ancestor's write-back
    // made, and only when it does not move on its own (kinematic, or asleep).
    if (!messagesEnabled &&
        (m_StepState.physicsWritingTransform || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;
    // Comes before the pose check, so a change of parent that leaves the pose alone still reaches
    // the manager.
    if ((changes & kParentingChanged) != 0 && manager != nullptr)
        manager->AddRigidbody(*this);
    if ((changes & (kPositionChanged | kRotationChanged)) == 0)
        return;
    Pose2D pose;
    GetGameObjectPtr()->GetTransform()->GetPositionAndRotation(pose.position, pose.rotation);
    bool positionMoved = (changes & kPositionChanged) != 0;
    // With a last written x of 2.0 and y unchanged, a new x of 2.00005 counts as not moved, while
    // 2.001 is a real move.
    if (positionMoved && m_StepState.interpolationValid && m_Interpolate == kRigidbody2DInterpolate &&
        std::fabs(pose.position.x - m_StepState.lastWritten.position.x) <= kInterpolatedWriteTolerance &&
        std::fabs(pose.position.y - m_StepState.lastWritten.position.y) <= kInterpolatedWriteTolerance)
        positionMoved = false;
    m_StepState.lastWritten = pose;
    // A part of the pose that is not flagged keeps the body's own value, so a pure rotation does
    // not drag the body to an interpolated transform position.
    b2Vec2 target = m_Body->GetPosition();
    if ((changes & kPositionChanged) != 0)
        target.Set(pose.position.x, pose.position.y);
    const float angle = (changes & kRotationChanged) != 0 ? ZAngleOfRotation(pose.rotation) : m_Body->GetAngle();
    if ((changes & kRotationChanged) != 0 || positionMoved)
    {
        // Animation in its physics-driven mode moves the body through the next step instead.
        if ((changes & kAnimatedChange) != 0)
        {
            MovePosition(Vector2f(target.x, target.y));
            MoveRotation(angle);
            return;
        }
        KS_ERROR_RETURN_IF(m_Body->GetWorld()->IsLocked(), , "A 2D rigid body cannot move while the 2D world steps");
        m_Body->SetTransform(target, angle);
        RefilterColliders();
        UpdateConstraints(false);
    }
    // A body that only followed its ancestor during the write-back keeps its interpolation and any
    // pending velocity.
    if (!messagesEnabled)
        return;
    if (positionMoved)
        ForgetInterpolation();
    // A position set directly ends an unfinished MovePosition, whose velocity would otherwise
    // carry the body on from there.
    if ((changes & kPositionChanged) != 0)
        ApplyPendingVelocity();
    if ((changes & kRotationChanged) != 0)
        ApplyPendingAngularVelocity();
}

void Rigidbody2D::MovePosition(const Vector2f& target)
{
    if (m_Body == nullptr)
        return;
    // Saved only by the first call before a restore; a second call would otherwise store the first
    // move's velocity as the body's own.
    if (!m_StepState.pendingLinearMark)
    {
        const b2Vec2& velocity = m_Body->GetLinearVelocity();
        m_StepState.pendingLinearVelocity = Vector2f(velocity.x, velocity.y);
    }
    // The velocity that reaches the target in one step; Box2D wakes the body for a non-zero one.
    const float timestep = FixedTimestep();
    const b2Vec2& position = m_Body->GetPosition();
    // From x 1.0 to a target of 1.5 with a timestep of 0.02 the velocity is 25.
    m_Body->SetLinearVelocity(b2Vec2((target.x - position.x) / timestep, (target.y - position.y) / timestep));
    // Damping would slow the body within the step and leave it short of the target.
    m_Body->SetLinearDamping(0.0f);
    m_StepState.pendingLinearMark = true;
}

void Rigidbody2D::MoveRotation(float angle)
{
    if (m_Body == nullptr)
        return;
    const float difference = angle - m_Body->GetAngle();
    // Wraps the difference into -pi to pi, so the body turns the short way: from 3.0 to -3.0
    // radians the difference is -6.0, and the turn is about +0.28.
    const float shortestTurn = std::atan2(std::sin(difference), std::cos(difference));
    if (!m_StepState.pendingAngularMark)
        m_StepState.pendingAngularVelocity = m_Body->GetAngularVelocity();
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(shortestTurn / FixedTimestep());
    m_Body->SetAngularDamping(0.0f);
    m_StepState.pendingAngularMark = true;
}

void Rigidbody2D::ApplyPendingVelocity()
{
    if (!m_StepState.pendingLinearMark)
        return;
    // Lowered before the body check, so a mark left from a body that is gone does not act on a
    // later one.
    m_StepState.pendingLinearMark = false;
    if (m_Body == nullptr)
        return;
    const Vector2f& velocity = m_StepState.pendingLinearVelocity;
    m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::ApplyPendingAngularVelocity()
{
    if (!m_StepState.pendingAngularMark)
        return;
    m_StepState.pendingAngularMark = false;
    if (m_Body == nullptr)
        return;
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(m_StepState.pendingAngularVelocity);
    m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::ApplyRootMotion(RootMotionData& motion)
{
    if (m_Body == nullptr || motion.didApply)
        return;
    const float targetAngle = ZAngleOfRotation(motion.targetRotation);
    if (m_Body->GetType() == b2_kinematicBody)
    {
        // Returning here leaves didApply false, so the motion still counts as not applied.
        KS_ERROR_RETURN_IF(m_Body->GetWorld()->IsLocked(), , "A 2D rigid body cannot move while the 2D world steps");
        const b2Vec2& position = m_Body->GetPosition();
        m_Body->SetTransform(b2Vec2(position.x + motion.deltaPosition.x, position.y + motion.deltaPosition.y),
                             targetAngle);
    }
    else
    {
        const Quaternionf rotation = GetGameObjectPtr()->GetTransform()->GetRotation();
        const Vector2f velocity = GetVelocity();
        const TimeManager* time = GetTimeManagerIfAny();
        const float inverseDeltaTime = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const float weight = motion.gravityWeight;
        if (m_GravityScale > 0.0f)
        {
            // Only the share `weight` of the body's own gravity stays.
            const Physics2DSettings* settings = GetPhysics2DSettingsIfAny();
            const Vector2f gravity = settings != nullptr ? settings->GetGravity() : kDefaultGravity2D;
            // With weight 0.25, gravity y -10, scale 1 and mass 2 the force is +15 against a pull
            // of -20, which leaves -5, a quarter.
            AddForce(gravity * (-(1.0f - weight) * m_GravityScale * m_Mass));
        }
        // Along the transform's up axis the body blends its own velocity with the animation's.
        const Quaternionf inverse = Conjugate(rotation);
        Vector3f animated = RotateByQuaternion(inverse, motion.deltaPosition * inverseDeltaTime);
        const Vector3f own = RotateByQuaternion(inverse, Vector3f(velocity.x, velocity.y, 0.0f));
        // Weight 1 keeps the body's own up speed and 0 takes the animation's: with 0.25, own -4
        // and animated 2 give 0.5.
        animated.y = weight * own.y + (1.0f - weight) * animated.y;
        const Vector3f result = RotateByQuaternion(rotation, animated);
        m_Body->SetLinearVelocity(b2Vec2(result.x, result.y));
        MoveRotation(targetAngle);
    }
    // SetTransform and zero velocities leave a sleeping body asleep, so it is woken explicitly.
    m_Body->SetAwake(true);
    motion.didApply = true;
}
