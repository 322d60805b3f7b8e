#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <cstddef>
#include <cstdint>

class b2Body;
class b2Joint;
class Collider2D;
class Transform;
struct RootMotionData;

// How the 2D step shows a body between two fixed steps.
enum Rigidbody2DInterpolate : uint8_t
{
    kRigidbody2DNoInterpolation = 0,
    kRigidbody2DInterpolate = 1,
    kRigidbody2DExtrapolate = 2,
};

enum Rigidbody2DSleepMode : uint8_t
{
    kRigidbody2DNeverSleep = 0,
    kRigidbody2DStartAwake = 1,
    kRigidbody2DStartAsleep = 2,
};

enum Rigidbody2DCollisionDetection : uint8_t
{
    kRigidbody2DDiscrete = 0,
    // The body is a Box2D bullet.
    kRigidbody2DContinuous = 1,
};

// Bits of m_Constraints.
enum Rigidbody2DConstraints : int32_t
{
    kRigidbody2DFreezePositionX = 1,
    kRigidbody2DFreezePositionY = 2,
    kRigidbody2DFreezeRotation = 4,
};

// A world position and rotation.
struct Pose2D
{
    Vector3f position;
    Quaternionf rotation;
};

// What the 2D step keeps of a body from step to step: the poses it interpolates between and last
// wrote, and the velocities a scheduled move replaced until the step that performs it is over.
struct Rigidbody2DStepState
{
    explicit Rigidbody2DStepState(class Rigidbody2D* owner);

    ListNode<class Rigidbody2D> interpolationNode;
    Pose2D previous;
    Pose2D lastWritten;
    Pose2D current;
    Vector2f pendingLinearVelocity;
    // Radians per second.
    float pendingAngularVelocity;
    // Set while the step writes the body's pose into its transform.
    bool physicsWritingTransform;
    bool interpolationValid;
    bool pendingLinearMark;
    bool pendingAngularMark;
};

// Puts its game object under 2D physics: while the game object is active it owns a Box2D body
// (kinematic or dynamic, never static) on which the colliders of the game object and its
// descendants hang their fixtures. The body's mass is always m_Mass; the colliders' densities set
// the centre of mass and the inertia, and with auto mass m_Mass itself. Transform changes that do
// not come from the step move the body. Serialized (version 2) after the component part:
// "m_UseAutoMass", alignment, "m_Mass", "m_LinearDrag", "m_AngularDrag", "m_GravityScale",
// "m_IsKinematic", "m_Interpolate", "m_SleepingMode", "m_CollisionDetection", alignment,
// "m_Constraints"; data of version 1 or older kept freeze-rotation as "m_FixedAngle".
class Rigidbody2D : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 50;
    static constexpr char kClassName[] = "Rigidbody2D";

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    // Registers the transform, layer and root-motion messages.
    static void InitializeClass();
    // The rigid body of a Box2D body (its user data); null for the ground body.
    static Rigidbody2D* FromBody(const b2Body& body);

    // A body that is still there (an object deleted without deactivation) leaves the world.
    void CleanupBeforeDelete() override;
    // Creates the body on an active game object and pushes the settings into it.
    void AwakeFromLoad(int32_t mode) override;
    // Loaded values into their ranges; a value that is not finite takes its default.
    void CheckConsistency() override;
    void Reset() override;
    // Moves the colliders to the next rigid body up (or the ground body) while the game object
    // stays active, else removes their fixtures; then destroys the body.
    void Deactivate(int32_t reason) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Setters of the script API. A value that is not finite is ignored with a warning.
    // Refused with a warning under auto mass; else clamped to [1e-4, 1e6].
    void SetMass(float mass);
    // Clamped to [-1e6, 1e6]; a new non-zero scale wakes the body.
    void SetGravityScale(float scale);
    // Rebuilds the attached colliders, changes the body type and stops a body made kinematic.
    void SetIsKinematic(bool kinematic);
    void SetSleepMode(uint8_t mode);
    void SetSleeping(bool sleep);
    // Forces accumulate on dynamic bodies only.
    void AddForce(const Vector2f& force);
    // Stored for the next awake.
    void SetUseAutoMass(bool useAutoMass) { m_UseAutoMass = useAutoMass; }
    void SetConstraints(int32_t constraints) { m_Constraints = constraints; }
    void SetInterpolate(uint8_t interpolate) { m_Interpolate = interpolate; }
    void SetCollisionDetection(uint8_t detection) { m_CollisionDetection = detection; }
    void SetLinearDrag(float drag) { m_LinearDrag = drag; }
    void SetAngularDrag(float drag) { m_AngularDrag = drag; }

    bool IsSleeping() const;
    bool IsSimulated() const;
    // The velocity a scheduled move will give back while one is pending, else the body's.
    Vector2f GetVelocity() const;
    float GetAngularVelocityDegrees() const;
    float GetMass() const { return m_Mass; }
    float GetLinearDrag() const { return m_LinearDrag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    float GetGravityScale() const { return m_GravityScale; }
    bool GetIsKinematic() const { return m_IsKinematic; }
    bool GetUseAutoMass() const { return m_UseAutoMass; }
    int32_t GetConstraints() const { return m_Constraints; }
    uint8_t GetInterpolate() const { return m_Interpolate; }
    uint8_t GetSleepMode() const { return m_SleepingMode; }
    uint8_t GetCollisionDetection() const { return m_CollisionDetection; }
    b2Body* GetBody() const { return m_Body; }

    // A move the next fixed step performs through the body's velocity (animation and root motion).
    void MovePosition(const Vector2f& target);
    void MoveRotation(float angle);
    // End a scheduled move: the replaced velocity and drag come back.
    void ApplyPendingVelocity();
    void ApplyPendingAngularVelocity();
    // Back to the origin at rest (a pose that became non-finite).
    void ResetToOrigin();
    // Appends each collider with a fixture on the body once; returns how many were appended.
    size_t GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const;

    // The mass data of a dynamic body: mass m_Mass, centre and inertia from the colliders'
    // densities (sensors add nothing), inertia 0 with frozen rotation, then the constraints.
    void ApplyMassRule();
    // Fixed rotation from the constraints, then the position constraints rebuilt at the current
    // centre of mass (only removed when destroyOnly).
    void UpdateConstraints(bool destroyOnly);
    // The colliders of the game object and its active descendants rebuilt onto this body.
    void RecreateCollidersInChildren();
    // Box2D filters the attached colliders' pairs again; the body is woken.
    void RefilterColliders();

    // Message handlers.
    void TransformChanged(int32_t changes);
    void ApplyRootMotion(RootMotionData& motion);

    // The 2D step's bookkeeping.
    Rigidbody2DStepState& GetStepState() { return m_StepState; }
    ListNode<Rigidbody2D>& GetDepthListNode() { return m_DepthListNode; }
    void InvalidateInterpolation() { m_StepState.interpolationValid = false; }
    void AdvanceInterpolation();
    // Writes the pose into the transform as the step's own change and keeps it as the last
    // written pose.
    void WritePoseToTransform(Transform& transform, const Pose2D& pose);

private:
    void CreateBody();
    // Moves or removes the colliders' fixtures, forgets the contacts, destroys the constraint
    // joints and the body and leaves the manager.
    void DestroyBody(bool moveColliders);
    void ForgetInterpolation();
    b2Joint* CreateFreezeJoint(float axisX, float axisY);

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_IsKinematic;
    bool m_UseAutoMass;
    int32_t m_Constraints;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;

    b2Body* m_Body;
    b2Joint* m_FreezeXJoint;
    b2Joint* m_FreezeYJoint;
    ListNode<Rigidbody2D> m_DepthListNode;
    Rigidbody2DStepState m_StepState;
};

// Box2D's mass data of the body, then, for a dynamic body of a rigid body, the rigid body's mass
// rule. Called after every change that makes Box2D recompute the mass data.
void ResetMassData2D(b2Body& body);
