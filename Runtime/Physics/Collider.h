#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"

class Rigidbody;
class Transform;

namespace kit3d
{
class RigidActor;
class Shape;
struct Geometry;
}

// The base of the 3D colliders: a game object's collision shape in the physics scene. While the
// game object is active and the collider enabled it owns one kit shape, on the actor of the
// nearest rigidbody on its game object or an ancestor, else on a static actor of its own. The
// kinds only build their geometry and frame; placement, flags, filter words, poses and the
// reactions to the game object's changes live here.
class Collider : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 56;
    static constexpr char kClassName[] = "Collider";

    // Supported-message bits of a game object that ask for contact reports.
    static constexpr uint32_t kCollisionStayMessageBit = 0x1;
    static constexpr uint32_t kCollisionEnterExitMessageBit = 0x2;
    static constexpr uint32_t kTriggerStayMessageBit = 0x200;
    // Transform change bits colliders read.
    static constexpr int32_t kScaleChanged = 0x8;
    static constexpr int32_t kParentChanged = 0x20;
    // The collider's own frame moved (centre, direction), with position and rotation.
    static constexpr int32_t kOwnGeometryMoved = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kCentreChanged = kOwnGeometryMoved | 0x3;

    static void InitializeClass();

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    // A collider deleted without being deactivated first still takes its shape with it.
    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int32_t reason) override;
    DECLARE_OBJECT_TRANSFER()

    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsIsTrigger() const { return true; }
    virtual void SetIsTrigger(bool isTrigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger; }
    // The rigidbody whose actor holds the shape; null without a shape or on the own static actor.
    virtual Rigidbody* GetRigidbody() const;
    // World bounds; the transform's position with zero extents without a shape.
    virtual AABB GetBounds();
    // Drops any shape and builds the kind's geometry through CreateWithGeometry.
    virtual void Create(const Rigidbody* ignoreRigidbody) = 0;
    // Re-applies the kind's geometry under the current world scale.
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    virtual void CreateIfNeeded();
    // The collider's frame in world space, without scale: the transform's position and rotation;
    // the kinds move it to their centre (and the capsule turns it onto its axis).
    virtual void CalculateWorldFrame(const Transform& transform, Vector3f& position, Quaternionf& rotation) const;
    virtual void TransformChanged(int32_t mask);

    Matrix4x4f CalculateWorldPose(const Transform& transform) const;
    // Moves the own static actor to the collider's frame.
    void UpdateStaticPose();

    bool GetEnabled() const { return m_Enabled; }
    int32_t GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }
    void SetMaterial(int32_t materialInstanceID);
    // The closest point of the world bounds and its squared distance (0 inside).
    Vector3f ClosestPointOnBounds(const Vector3f& point, float& squaredDistance);
    Rigidbody* FindAttachedRigidbody(const Rigidbody* ignoreRigidbody) const;
    // The collider's frame relative to the body's transform (no scale); false, with an error
    // logged, when it is not finite.
    bool CalculateRelativePose(const Transform& bodyTransform, Matrix4x4f& relativePose);
    void UpdateRigidbodyMass();
    void CreateIfEnabled(const Rigidbody* ignoreRigidbody);
    kit3d::Shape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }

    // Makes the two colliders never collide with each other (both lists, kept sorted).
    static void IgnoreCollision(Collider& first, Collider& second);
    bool IsIgnoring(const Collider* other) const;
    // The game object's layer changed: rewrites the layer bits of both filter words in place.
    void LayerChanged();

    // The notification bits of a shape's filter word0 for a game object's supported messages.
    static uint32_t NotificationBitsForMessages(uint32_t supportedMessages);

protected:
    // Places the kind's geometry on the body's actor or a new static actor of its own.
    void CreateWithGeometry(const kit3d::Geometry& geometry, const Rigidbody* ignoreRigidbody);
    // The part of TransformChanged the kinds share: scale, pose on the body or static actor, mass.
    void ApplyTransformChange(int32_t mask, int32_t massMask);
    Transform& GetTransformRef() const;

private:
    // Ends the collider's touching trigger pairs without exit messages.
    void ForgetTriggerPairs();
    kit3d::Shape* CreateShape(kit3d::RigidActor& actor, const kit3d::Geometry& geometry, int32_t collisionDetection,
                              bool collisionsDisabled);
    void UpdateShapeFlags();
    void LeaveIgnorePairs();

    PPtr<Object> m_Material;
    kit3d::Shape* m_Shape;
    bool m_IsTrigger;
    bool m_Enabled;
    // Sorted by address, without duplicates; a pair is listed on both sides.
    dynamic_array<Collider*> m_IgnoredColliders;
    float m_ContactOffset;
};

template<>
inline constexpr bool kIsAbstractClass<Collider> = true;
