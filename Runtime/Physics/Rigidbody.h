/*
 * Keeps a body's simulation settings as plain members beside a pointer to its kit actor, so the
 * inline getters answer from the component without asking the simulation. Setters and engine
 * callbacks such as loading, deactivation and transform changes are the routes by which that state
 * changes. Two list nodes let other code walk bodies: one sits inside the body, the other in a
 * separate interpolation entry that points back to it. The kit actor class is only
 * forward-declared, so including this header does not pull in the kit's own headers.
 */
#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"

class Rigidbody;
class Transform;

namespace kit3d
{
class RigidDynamic;
}

// A body's entry in the physics manager's interpolation list.
struct RigidbodyInterpolationEntry
{
    // The node is given this entry's own address so that a list walk can get from node to entry.
    // The entry must therefore stay at one address while linked. The body pointer is borrowed;
    // destroying the entry leaves the body alone.
    explicit RigidbodyInterpolationEntry(Rigidbody* owner) : node(this), body(owner) {}

    ListNode<RigidbodyInterpolationEntry> node;
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf previousRotation = Quaternionf::Identity();
    Rigidbody* body;
    // Set when the body was teleported; the next fixed step clears it.
    int32_t skip = 1;
};

// Makes a game object's colliders (and its descendants') move under the simulation: owns one
// dynamic kit actor that carries their shapes, keeps the body's settings and pushes them to it.
class Rigidbody : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 54;
    static constexpr char kClassName[] = "Rigidbody";

    // Single-axis values are separate bits, so they combine with OR: 2 | 4 | 8 gives
    // kFreezePosition (14), 16 | 32 | 64 gives kFreezeRotation (112), and freezing everything
    // gives 126.
    enum Constraints : int32_t
    {
        kFreezePositionX = 2,
        kFreezePositionY = 4,
        kFreezePositionZ = 8,
        kFreezeRotationX = 16,
        kFreezeRotationY = 32,
        kFreezeRotationZ = 64,
        kFreezePosition = 14,
        kFreezeRotation = 112,
    };
    enum Interpolation : uint8_t
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };
    // Engine force modes: 0 force, 1 impulse, 2 velocity change, 5 acceleration; 3 and 4 act as forces.
    enum ForceMode : int32_t
    {
        kForce = 0,
        kImpulse = 1,
        kVelocityChange = 2,
        kAcceleration = 5,
    };

    static void InitializeClass();

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // A subclass that does not override this again reports 54 as well.
    int32_t GetDynamicClassID() const override { return kClassID; }
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int32_t reason) override;
    DECLARE_OBJECT_TRANSFER()

    void CreateActor(bool inScene);
    void ReleaseActor(bool reattachColliders);
    kit3d::RigidDynamic* GetActor() const { return m_Actor; }
    bool IsActorInScene() const { return m_ActorInScene; }

    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetIsKinematic(bool isKinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetConstraints(int32_t constraints);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetCollisionDetectionMode(int32_t mode);
    // Returns the requested mode, not m_AppliedCollisionDetection, so the two may differ.
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetInterpolation(uint8_t interpolation);
    uint8_t GetInterpolation() const { return m_Interpolate; }

    void SetVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetCenterOfMass() const;
    void SetInertiaTensor(const Vector3f& tensor);
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    bool HasImplicitInertiaTensor() const { return m_ImplicitInertiaTensor; }

    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MoveRotation(const Quaternionf& rotation);
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    bool IsSleeping() const;
    // The mode is a plain integer rather than ForceMode, so values without an enumerator, such as
    // 3 and 4, can arrive here.
    void AddForce(const Vector3f& force, int32_t mode);

    void UpdateMassDistribution();
    // A collider added a simulating shape: the kit recomputes the inertia at the current mass.
    void UpdateInertiaFromShapes();
    void ApplyConstraints();
    void TransformChanged(int32_t mask);
    // Applies an animator's root motion record; marks it consumed.
    void ApplyRootMotion(void* rootMotion);

    Transform& GetTransformRef() const;
    // Tests one bit and ignores the rest: a status of 5 gives true, 4 gives false.
    bool IsPoseFromTransform() const { return (m_Status & kPoseFromTransform) != 0; }
    // Returned by mutable reference so that outside code can link and unlink the body itself.
    ListNode<Rigidbody>& GetDepthNode() { return m_DepthNode; }
    RigidbodyInterpolationEntry* GetInterpolationEntry() const { return m_InterpolationEntry; }

    // True for finite quaternions of length 1 within 0.01.
    static bool IsUnitQuaternion(const Quaternionf& q);

private:
    static constexpr uint32_t kPoseFromTransform = 1;

    void UpdateInterpolationEntry();
    void UpdateDepthEntry();
    void SyncPoseFromTransform();
    void SetKinematicTarget(const Vector3f* position, const Quaternionf* rotation);
    void RecreateShapesOnActor();
    void BroadcastForceRecreateCollider();
    bool HasConcaveMeshCollider() const;

    // Stored by value, so linking needs no allocation, but the node lives and dies with the body
    // and must not stay linked after it.
    ListNode<Rigidbody> m_DepthNode;
    // From here down no member has a default initialiser, so the constructor must set each one; a
    // field added without that starts with an indeterminate value.
    kit3d::RigidDynamic* m_Actor;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_ActorInScene;
    bool m_ImplicitInertiaTensor;
    bool m_ImplicitCenterOfMass;
    bool m_UseGravity;
    bool m_IsKinematic;
    // Holds an OR of Constraints bits, hence an integer rather than the enum type.
    int32_t m_Constraints;
    int32_t m_CollisionDetection;
    int32_t m_AppliedCollisionDetection;
    bool m_DetectCollisions;
    bool m_AppliedDetectCollisions;
    uint8_t m_Interpolate;
    uint32_t m_Status;
    // The entry's body field points back here, so an entry must not outlive its body or that
    // pointer dangles.
    RigidbodyInterpolationEntry* m_InterpolationEntry;
};
