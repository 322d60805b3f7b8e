#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"

#include <cstdint>

class Scene;

// Bits of the change mask handed to "OnTransformChanged" and to SendTransformChanged.
enum TransformChangeMask : int32_t
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    // Added by the animation system to the changes it announces.
    kAnimatedChange = 0x10,
    kParentingChanged = 0x20,
    // The change comes from loading or from a rect transform's own layout.
    kLoadOrLayoutChange = 0x40,
    kSiblingOrderChanged = 0x80,
    // Inherited from an ancestor; the transform itself did not change.
    kInheritedChange = 0x100,
    kPositionRotationAndScaleChanged = kPositionChanged | kRotationChanged | kScaleChanged,
};

// Scale classes of a local scale (bit sets): uniform, non-uniform and mirrored (an odd number of
// negative factors). Transform-type bits of world matrices use the same three bits.
enum TransformScaleClass : uint8_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4,
};

// Whether a hierarchy change is announced to the components ("OnTransformChanged" and the
// parenting messages) or made silently (teardown, load-time repair).
enum class HierarchyMessages
{
    kSend,
    kSuppress,
};

// Which children a path lookup may step into.
enum class PathLookupChildren
{
    kAny,
    // Children whose game object is active.
    kActiveOnly,
};

// Whether a merged transform keeps its own local values or takes the source's.
enum class MergedLocalValues
{
    kKeepOwn,
    kTakeSource,
};

// Places a game object in space and in the scene hierarchy: rotation, position and scale relative to
// the father, a raw pointer to the father and the children in sibling order. A root is linked into its
// scene's list of root transforms. Every change is announced to the game object's components and
// propagated to the whole subtree; the local-to-world matrix is cached per transform.
// Invariant: T is in F.m_Children exactly once if and only if T.m_Father is F.
class Transform : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 4;
    static constexpr char kClassName[] = "Transform";
    typedef dynamic_array<Transform*> TransformList;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    // A root leaves its scene's list.
    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    // Load-time repair of values and hierarchy links (see Transform.cpp).
    void CheckConsistency() override;
    // Identity rotation, zero position, unit scale; announced when attached.
    void Reset() override;
    int32_t GetDynamicClassID() const override;
    // 8 when a component of the game object handles "OnTransformChanged".
    uint32_t GetSupportedMessages() override;
    // 8 when the component, joining the game object, handles "OnTransformChanged".
    uint32_t GetSupportedMessagesWith(Component& joining);
    void SupportedMessagesDidChange(uint32_t mask) override;

    // Serialized: the component part, "m_LocalRotation", "m_LocalPosition", "m_LocalScale", then the
    // hierarchy links "m_Children" and "m_Father", which copies of serialized state leave out.
    DECLARE_OBJECT_TRANSFER()

    // Local values. Setters compare exactly and do nothing when the value is unchanged.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    // Normalises first; a near-zero quaternion becomes the identity.
    void SetLocalRotationSafe(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // Animation writes: stored when they differ by more than 1e-5, collected as pending changes and
    // announced by DispatchPendingChanges.
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    // Animation writes that store without comparing; the change is pending like a deferred one.
    void SetLocalPositionPending(const Vector3f& position);
    void SetLocalRotationPending(const Quaternionf& rotation);
    // Re-classifies the scale as well.
    void SetLocalScalePending(const Vector3f& scale);
    // Marks changes made elsewhere (animated layout values of a rect transform) for the next dispatch.
    void AddPendingChanges(uint8_t mask) { m_PendingChangeMask |= mask; }
    // Announces this transform's pending changes (covering its subtree), or else its children's.
    void DispatchPendingChanges();
    // Takes rotation, position, scale and scale class without any notification (cloning).
    void CopyLocalValues(const Transform& source);
    void RecalculateScaleType();
    uint8_t GetScaleClass() const { return m_ScaleClass; }

    // Hierarchy.
    Transform* GetParent() const { return m_Father; }
    size_t GetChildrenCount() const { return m_Children.size(); }
    Transform* GetChild(size_t index) const
    {
        KS_ASSERT(index < m_Children.size());
        return m_Children[index];
    }
    const TransformList& GetChildren() const { return m_Children; }
    // The raw links, for readers and cloning that fill them before the load-time repair runs; they
    // keep no invariant.
    TransformList& GetChildrenInternal() { return m_Children; }
    void SetFatherInternal(Transform* father) { m_Father = father; }
    // False for a cycle, during destruction, or (with an error) during an activation pass.
    bool SetParent(Transform* newFather, bool keepWorldPose = true);
    // A negative index or one past the end means the last place.
    void SetSiblingIndex(int32_t index, HierarchyMessages messages = HierarchyMessages::kSend);
    int32_t GetSiblingIndex() const;
    // Detaches the transform before its game object is destroyed; the father pointer is kept.
    void RemoveFromParent(HierarchyMessages messages);
    // The position of the child pointer, or the end of the children.
    TransformList::iterator FindChild(const Transform* child);
    // Erases the first occurrence, keeping the order; nothing when absent.
    void RemoveChild(Transform* child);
    int32_t GetDepth() const;
    // True for the transform itself and its ancestors; false for null.
    bool IsChildOf(const Transform* parent) const;
    // Names from just below the ancestor down to this transform, joined by "/".
    CoreString GetPathFromAncestor(const Transform* ancestor) const;
    // Sends to the own game object, then to each child's subtree, depth first.
    void SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data);
    void SendBeforeTransformParentChanged();
    // Announces a change to the own components and propagates it to the subtree.
    void SendTransformChanged(int32_t mask);
    // Marks the subtree's caches invalid and changed, sending nothing.
    void InvalidateCachesRecursive();
    // Looks a descendant up by a path of names ("a/b", "..", "/root/child"); null when none.
    Transform* FindDescendantByPath(const char* path, PathLookupChildren children);

    bool GetHasChanged() const { return m_HasChanged; }
    void SetHasChanged(bool changed) { m_HasChanged = changed; }
    bool IsCacheValid() const { return m_CacheValid; }
    uint8_t GetPendingChangeMask() const { return m_PendingChangeMask; }
    bool GetSendsTransformChanged() const { return m_SendsTransformChanged; }

    // Scene root list membership (Scene.h).
    Scene* GetScene() const { return m_Scene; }
    void SetScene(Scene* scene) { m_Scene = scene; }
    ListNode<Transform>& GetSceneRootNode() { return m_SceneRootNode; }

    // Load-time merge of a duplicate transform of the same game object into this one: takes over the
    // source's place under its father and its children, and its local values when asked. Sends
    // nothing.
    void MergeFrom(Transform& source, MergedLocalValues localValues);

    // World space (TransformWorldSpace.cpp). Queries walk the father chain and do not normalise.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    // Returns the transform-type bits of the chain.
    uint32_t GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale() const;
    Vector3f GetWorldScaleLossy() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    // The local matrix (scale left out for scale class 0); returns the scale class.
    uint32_t GetLocalMatrix(Matrix4x4f& matrix) const;
    // Cached; returns the transform-type bits.
    uint32_t GetLocalToWorldMatrix(Matrix4x4f& matrix);
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    Matrix4x4f GetWorldScaleMatrix();
    void SetPosition(const Vector3f& position);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetRotation(const Quaternionf& rotation);
    // Stores both and always announces position and rotation.
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    // Store local values computed from world values without notification or cache invalidation.
    void SetPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionNoNotify(const Vector3f& position);
    void SetRotationNoNotify(const Quaternionf& rotation);
    // Sets the local scale that gives the world rotation-and-scale matrix with the current rotation.
    void ApplyWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);

    // The longest chain GetLocalToWorldMatrix computes in one go: the transform and 30 ancestors.
    static constexpr int kMaxCachedChain = 31;

protected:
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    bool m_SendsTransformChanged;
    Matrix4x4f m_CachedLocalToWorld;
    uint8_t m_CachedTransformType;
    bool m_CacheValid;
    bool m_HasChanged;
    uint8_t m_PendingChangeMask;
    uint8_t m_ScaleClass;
    TransformList m_Children;
    Transform* m_Father;
    ListNode<Transform> m_SceneRootNode;
    Scene* m_Scene;

private:
    template<class TransferFunction>
    void TransferHierarchy(TransferFunction& transfer);
    // The rotation divided by its length; a near-zero quaternion becomes the identity.
    static Quaternionf NormalizeRotationSafe(const Quaternionf& rotation);
    // Breaks a father cycle read from a corrupted file by making this transform a root.
    void BreakFatherCycle();
    static uint32_t ComputeDeepWorldMatrix(Transform& transform, Matrix4x4f& matrix);
    static uint32_t FinalizeTransformType(uint32_t bits, const Transform& transform);

public:
    // Where animation writes the local values in place; it announces them afterwards with
    // SendTransformChanged.
    Vector3f* GetAnimatedLocalPosition() { return &m_LocalPosition; }
    Quaternionf* GetAnimatedLocalRotation() { return &m_LocalRotation; }
    Vector3f* GetAnimatedLocalScale() { return &m_LocalScale; }
};

// Looks a transform up by a path of game-object names starting at an active game object (a leading
// "/" asks for a root); null when none.
Transform* FindTransformByPath(const char* path);
