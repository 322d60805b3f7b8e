/*
 * Runs the fixed step and smooths what is shown between steps. FixedUpdate saves the poses before
 * the step, steps the scene, writes the results into transforms and only then delivers the
 * recorded reports. Update moves transforms to poses between or ahead of the steps, and
 * ResetInterpolatedPoses puts the bodies' own poses back. The transform message flags mark the
 * manager's own writes, so that they are not taken for moves made by others.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitScene.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitGlue.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

// The per-step work of the physics manager: the fixed step with its write-back, and the
// interpolation of bodies between steps.
namespace
{
// Supported-message bit of a game object with a script handling "OnDidVelocityChange".
constexpr uint32_t kVelocityChangeMessageBit = 0x20;

}

void PhysicsManager::FixedUpdate()
{
    const TimeManager* time = GetTimeManagerIfAny();
    if (time == nullptr)
        return;
    const float dt = time->GetFixedTimestep();
    LogDeferredColliderMessages();
    kit3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    // Saved before the scene steps, since InterpolatePoses blends from the pose before the step to
    // the one after it.
    for (auto& node : m_InterpolatedBodies)
    {
        RigidbodyInterpolationEntry& entry = *node.GetData();
        entry.skip = 0;
        if (entry.body->GetInterpolation() == Rigidbody::kInterpolate)
        {
            entry.previousPosition = entry.body->GetPosition();
            entry.previousRotation = entry.body->GetRotation();
        }
    }
    UpdateVehicles(dt);
    // When the step does not run, nothing is written back and nothing is delivered.
    if (!StepKitScene(*scene, GetMainSceneCompletionTask(), dt))
        return;
    SetTransformMessagesEnabled(false);
    WriteBackPoses();
    SetTransformMessagesEnabled(true);
    // After the write-back, so that handlers see transforms that match the step, and with the flag
    // back on, so that transforms they move are noticed.
    ProcessRecordedReports();
    EraseFinishedTriggerPairs();
}

void PhysicsManager::WriteBackPoses()
{
    // By depth, so that a parent body's pose is written before its children's.
    for (List<Rigidbody>& list : m_DepthLists)
    {
        for (auto& node : list)
        {
            Rigidbody& body = *node.GetData();
            kit3d::RigidDynamic* actor = body.GetActor();
            if (actor == nullptr || actor->isSleeping())
                continue;
            // Applied before the pose is read, so the transform gets what the constraints leave on
            // the actor.
            if (body.GetConstraints() != 0)
                body.ApplyConstraints();
            if (body.IsPoseFromTransform())
                continue;
            const kit3d::Transform& pose = actor->getGlobalPose();
            body.GetTransformRef().SetPositionAndRotation(FromKit(pose.p), FromKit(pose.q));
            Kestrum::GameObject* gameObject = body.GetGameObjectPtr();
            if ((gameObject->GetSupportedMessages() & kVelocityChangeMessageBit) != 0)
            {
                Vector3f velocity = FromKit(actor->getLinearVelocity());
                MessageData data;
                data.parameterType = kVelocityChangeMessageParameter;
                data.value.pointerValue = &velocity;
                gameObject->SendMessage(kOnDidVelocityChange, data);
            }
        }
    }
}

void PhysicsManager::Update()
{
    if (!m_RigidbodyRegistered)
        return;
    m_ColliderTransformMessages = false;
    m_RigidbodyTransformMessages = false;
    InterpolatePoses();
    m_ColliderTransformMessages = true;
    m_RigidbodyTransformMessages = true;
}

void PhysicsManager::InterpolatePoses()
{
    const TimeManager* time = GetTimeManagerIfAny();
    if (time == nullptr)
        return;
    // Both times are taken as floats before the subtraction.
    const float t = static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedTime());
    const float dt = time->GetFixedTimestep();
    // Example: 0.005 s after a step of 0.02 s gives 0.25, so a body that went from x = 1 to x = 3
    // is shown at 1.5. A time step of 0 gives 1, the current pose.
    const float fraction = dt > 0.0f ? std::clamp(t / dt, 0.0f, 1.0f) : 1.0f;
    for (auto& node : m_InterpolatedBodies)
    {
        RigidbodyInterpolationEntry& entry = *node.GetData();
        Rigidbody& body = *entry.body;
        if (entry.skip != 0 || body.IsSleeping())
            continue;
        const Vector3f position = body.GetPosition();
        const Quaternionf rotation = body.GetRotation();
        switch (body.GetInterpolation())
        {
        case Rigidbody::kExtrapolate:
        {
            const Vector3f w = body.GetAngularVelocity();
            const float speed = Magnitude(w);
            Quaternionf increment = Quaternionf::Identity();
            // Near zero speed the division below would blow up, so no turn is added.
            if (speed > 1e-5f)
            {
                // Turns by speed times t about the axis of w. A quaternion holds half the angle:
                // at 2 rad/s and t = 0.01 the half angle is 0.01. Dividing the sine by speed
                // normalises w in the same go.
                const float half = t * speed * 0.5f;
                const float s = std::sin(half) / speed;
                const Quaternionf raw(w.x * s, w.y * s, w.z * s, std::cos(half));
                if (Magnitude(raw) >= 1e-5f)
                    increment = Normalize(raw);
            }
            body.GetTransformRef().SetPositionAndRotation(position + body.GetVelocity() * t, increment * rotation);
            break;
        }
        case Rigidbody::kInterpolate:
            body.GetTransformRef().SetPositionAndRotation(position * fraction +
                                                              entry.previousPosition * (1.0f - fraction),
                                                          Slerp(entry.previousRotation, rotation, fraction));
            break;
        default: break;
        }
    }
}

void PhysicsManager::ResetInterpolatedPoses()
{
    for (auto& node : m_InterpolatedBodies)
    {
        Rigidbody& body = *node.GetData()->body;
        if (body.IsSleeping())
            continue;
        // Takes back the shown pose without a notification, since the body already has this one.
        body.GetTransformRef().SetPositionAndRotationNoNotify(body.GetPosition(), body.GetRotation());
    }
}
