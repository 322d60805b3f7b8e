/*
 * Drives the 2D world and carries its results to the transforms. FixedUpdate prepares
 * interpolation, steps the world, writes poses back through WriteBack and then lets the listener
 * report contacts; Update later blends or extrapolates from the poses that WriteBack stored. The
 * two share the interpolation list, which is rebuilt during a write-back after a body was added or
 * removed. Collider transform messages are off while poses are written, so the physics does not
 * answer its own changes.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kDefaultVelocityIterations = 8;
constexpr int32_t kDefaultPositionIterations = 3;
// Below this angular speed (radians per second) extrapolation keeps the rotation.
constexpr float kMinimumExtrapolatedAngularSpeed = 1e-5f;

void SetMessageSupported(int32_t classID, const MessageIdentifier& message, bool supported)
{
    if (MessageHandler* handler = MessageHandler::Get())
        handler->SetMessageSupported(classID, message.messageID, supported);
}

Transform* TransformOf(Rigidbody2D& body)
{
    Kestrum::GameObject* gameObject = body.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Walks a list in order; the walk survives the removal of the body it stands on.
template<class Function>
void ForEachBody(Physics2DManager::RigidbodyList& list, Function function)
{
    for (auto node = list.begin(); node != list.end();)
    {
        Rigidbody2D& body = *node->GetData();
        // The walk moves on before the call, so the function may unlink the body it is given but
        // must leave the next one linked.
        ++node;
        function(body);
    }
}
}

Physics2DManager::Physics2DManager()
    : m_ColliderClassIDs(MemoryLabel::Physics2D),
      m_TransformMessagesEnabled(true),
      m_InterpolationListDirty(true)
{
    // The search adds derived classes, so the base is put in by hand. The ids are gathered at
    // construction; a class registered later is missed by this search.
    m_ColliderClassIDs.push_back(Collider2D::kClassID);
    ClassRegistry::FindAllDerivedClasses(Collider2D::kClassID, m_ColliderClassIDs, DerivedClasses::kConcreteOnly);
}

Physics2DManager::~Physics2DManager() = default;

Physics2DManager::RigidbodyList& Physics2DManager::GetDepthList(int32_t depth)
{
    // Out-of-range depths share the end lists: 70 goes to list 63 and -1 to list 0.
    return m_DepthLists[std::clamp(depth, 0, kDepthListCount - 1)];
}

// A body without a transform counts as depth 0. The returned depth is not clamped, so a body at
// depth 70 sits in list 63 while the caller gets 70.
int32_t Physics2DManager::AddRigidbody(Rigidbody2D& body)
{
    const Transform* transform = TransformOf(body);
    const int32_t depth = transform != nullptr ? transform->GetDepth() : 0;
    GetDepthList(depth).push_back(body.GetDepthListNode());
    // The body does not join the interpolation list here; the next write-back does that if the
    // body asks for interpolation.
    m_InterpolationListDirty = true;
    return depth;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    // Both links live inside the body, so they must be cut before the body's memory goes, or a
    // list would walk into freed memory.
    body.GetDepthListNode().RemoveFromList();
    body.GetStepState().interpolationNode.RemoveFromList();
    m_InterpolationListDirty = true;
}

void Physics2DManager::MarkColliderContacts(Collider2D& collider, Contact2DState state)
{
    if (Physics2DWorldState* world = GetPhysics2DWorldState())
        world->listener->MarkColliderPairs(collider, state);
}

void Physics2DManager::RemoveColliderContacts(Collider2D& collider)
{
    if (Physics2DWorldState* world = GetPhysics2DWorldState())
        world->listener->RemoveColliderPairs(collider);
}

void Physics2DManager::RemoveRigidbodyContacts(Rigidbody2D& body)
{
    if (Physics2DWorldState* world = GetPhysics2DWorldState())
        world->listener->RemoveRigidbodyPairs(body);
}

void Physics2DManager::SetTransformMessagesEnabled(bool enabled)
{
    for (const int32_t classID : m_ColliderClassIDs)
        SetMessageSupported(classID, kOnTransformChanged, enabled);
    m_TransformMessagesEnabled = enabled;
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = GetPhysics2DWorld();
    const TimeManager* time = GetTimeManagerIfAny();
    if (world == nullptr || time == nullptr)
        return;
    // This has to run before the step, because WriteBack overwrites the current pose afterwards. A
    // body that has switched interpolation off can still be in the list, which is rebuilt only
    // when dirty; its stored state is invalidated instead.
    ForEachBody(m_InterpolationList, [](Rigidbody2D& body) {
        if (!body.IsSimulated())
            return;
        if (body.GetInterpolate() != kRigidbody2DNoInterpolation)
            body.AdvanceInterpolation();
        else
            body.InvalidateInterpolation();
    });

    const Physics2DSettings* settings = GetPhysics2DSettingsIfAny();
    world->Step(time->GetFixedTimestep(),
                settings != nullptr ? settings->GetVelocityIterations() : kDefaultVelocityIterations,
                settings != nullptr ? settings->GetPositionIterations() : kDefaultPositionIterations);

    SetTransformMessagesEnabled(false);
    // The list is emptied once, ahead of the walk, and WriteBack refills it body by body. It
    // therefore ends up in depth order too, and interpolation also writes parents before children.
    const bool rebuildInterpolationList = m_InterpolationListDirty;
    if (rebuildInterpolationList)
        m_InterpolationList.clear();
    // Depth by depth, so that a parent's transform is written before its children's.
    for (RigidbodyList& list : m_DepthLists)
    {
        ForEachBody(list, [this, rebuildInterpolationList](Rigidbody2D& body) {
            if (body.IsSimulated())
                WriteBack(body, rebuildInterpolationList);
        });
    }
    m_InterpolationListDirty = false;
    SetTransformMessagesEnabled(true);

    // Objects that callbacks destroy are destroyed after the report.
    const bool destroyWasDisallowed = IsImmediateDestroyDisallowed();
    SetDisallowImmediateDestroy(true);
    GetPhysics2DWorldState()->listener->ReportCollisions();
    // The earlier setting is restored rather than plain false, so a ban set by an outer caller
    // stays in force.
    SetDisallowImmediateDestroy(destroyWasDisallowed);
}

void Physics2DManager::WriteBack(Rigidbody2D& body, bool rebuildInterpolationList)
{
    // Everything before the awake test also runs for sleeping bodies. A sleeping body must still
    // join the interpolation list, since it may wake before the list is next rebuilt. The caller
    // has checked that the body is simulated.
    body.ApplyPendingVelocity();
    body.ApplyPendingAngularVelocity();
    if (rebuildInterpolationList && body.GetInterpolate() != kRigidbody2DNoInterpolation)
        m_InterpolationList.push_back(body.GetStepState().interpolationNode);
    b2Body& box2DBody = *body.GetBody();
    Transform* transform = TransformOf(body);
    if (!box2DBody.IsAwake() || transform == nullptr)
        return;
    if (!std::isfinite(box2DBody.GetPosition().x) || !std::isfinite(box2DBody.GetPosition().y) ||
        !std::isfinite(box2DBody.GetAngle()))
        body.ResetToOrigin();
    // Read again after a possible reset, so the transform gets the reset pose and not the
    // non-finite one.
    const b2Vec2 position = box2DBody.GetPosition();
    const float angle = box2DBody.GetAngle();

    // The body's angle replaces the transform's twist about Z; a tilt about X and Y stays.
    Pose2D pose;
    transform->GetPositionAndRotation(pose.position, pose.rotation);
    pose.position.x = position.x;
    pose.position.y = position.y;
    // Only the difference in angle is applied, from the left: with a twist of 30 degrees and a
    // body at 90, the transform turns by 60 more. The depth read into the pose stays as it was.
    pose.rotation = RotationAboutZ(angle - ZAngleOfRotation(pose.rotation)) * pose.rotation;
    body.WritePoseToTransform(*transform, pose);
    body.GetStepState().current = pose;
}

void Physics2DManager::Update()
{
    const TimeManager* time = GetTimeManagerIfAny();
    if (time == nullptr)
        return;
    // With a frame time of 1.03, a fixed time of 1.02 and a step of 0.02, elapsed is 0.01 and the
    // ratio 0.5.
    InterpolateBodies(static_cast<float>(time->GetFrameTime()) - static_cast<float>(time->GetFixedTime()),
                      time->GetFixedTimestep());
}

void Physics2DManager::InterpolateBodies(float elapsed, float timestep)
{
    if (m_InterpolationList.empty())
        return;
    // The writes are the step's own: neither colliders nor rigid bodies react to them.
    SetTransformMessagesEnabled(false);
    // The collider class list does not hold the rigid body class, so that class needs its own
    // switch, both here and after the walk.
    SetMessageSupported(Rigidbody2D::kClassID, kOnTransformChanged, false);
    const float ratio = elapsed / timestep;
    ForEachBody(m_InterpolationList, [elapsed, ratio](Rigidbody2D& body) {
        if (body.IsSimulated() && body.GetInterpolate() != kRigidbody2DNoInterpolation &&
            body.GetStepState().interpolationValid && !body.IsSleeping())
            Interpolate(body, elapsed, ratio);
    });
    SetMessageSupported(Rigidbody2D::kClassID, kOnTransformChanged, true);
    SetTransformMessagesEnabled(true);
}

void Physics2DManager::Interpolate(Rigidbody2D& body, float elapsed, float ratio)
{
    Transform* transform = TransformOf(body);
    if (transform == nullptr)
        return;
    const Rigidbody2DStepState& state = body.GetStepState();
    Pose2D pose;
    if (body.GetInterpolate() == kRigidbody2DExtrapolate)
    {
        const Vector2f velocity = body.GetVelocity();
        pose.position = state.current.position;
        pose.position.x += velocity.x * elapsed;
        pose.position.y += velocity.y * elapsed;
        const b2Body& box2DBody = *body.GetBody();
        // A pending angular velocity has not reached the Box2D body yet, so it takes precedence
        // while its mark is set.
        const float angularVelocity =
            state.pendingAngularMark ? state.pendingAngularVelocity : box2DBody.GetAngularVelocity();
        pose.rotation = state.current.rotation;
        if (std::fabs(angularVelocity) > kMinimumExtrapolatedAngularSpeed)
            pose.rotation = RotationAboutZ(angularVelocity * elapsed) * pose.rotation;
    }
    else
    {
        // A frame before the last step shows its start, one past the next its end.
        const float t = std::fmin(std::fmax(ratio, 0.0f), 1.0f);
        // With previous x at 1, current x at 2 and t at 0.25, the body shows at 1.25.
        pose.position = state.current.position * t + state.previous.position * (1.0f - t);
        pose.rotation = Slerp(state.previous.rotation, state.current.rotation, t);
    }
    // Depth comes from the live transform, so a change of z made between steps is not undone.
    pose.position.z = transform->GetPosition().z;
    body.WritePoseToTransform(*transform, pose);
}
