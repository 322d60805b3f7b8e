/*
 * Holds the local position, rotation and scale of objects in a tree and spreads their changes to
 * the subtree. The immediate setters store a value and call SendTransformChanged at once; the
 * deferred and pending ones only collect bits in m_PendingChangeMask, which DispatchPendingChanges
 * later turns into messages. A link is stored twice, as m_Father and as an entry in the father's
 * m_Children: SetParent and MergeFrom update both sides, and CheckConsistency repairs them where
 * they disagree. Walks need a father chain without loops, which SetParent refuses to create and
 * CheckConsistency breaks up.
 */
#include "Runtime/ObjectModel/GameObjects/Transform.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/HierarchyWalk.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"

#include <cmath>
#include <cstring>

using Kestrum::GameObject;

namespace
{
// Tolerance for one scale factor: 1.00005 still counts as 1, 1.001 does not.
constexpr float kScaleEpsilon = 1e-4f;
// A distance that the deferred setters compare in squared form, so the actual threshold is 1e-10.
constexpr float kDeferredEpsilon = 1e-5f;
constexpr float kRotationEpsilon = 1e-5f;
constexpr int32_t kDefaultAwakeFromLoad = 0;
// Each path component takes one nested call, so the 2001st call of a chain gives up and returns
// null.
constexpr int32_t kMaxPathLookupDepth = 2000;

// Nested FindDescendantByPath calls of the process (main thread only).
int32_t s_PathLookupDepth = 0;

// Tests the exponent bits instead of comparing values: all ones mean infinity or NaN. 1.0f is
// 0x3F800000, which the mask leaves different from 0x7F800000, so it is finite. The bit test also
// holds where floating-point optimizations assume that NaN does not occur.
bool IsFinite(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) != 0x7F800000u;
}

float FiniteOrZero(float value)
{
    return IsFinite(value) ? value : 0.0f;
}

// Keeps the order of the remaining siblings and does nothing when the transform is not listed.
// Returning right after the erase matters, because the iterator is no longer valid then.
void EraseFirst(Transform::TransformList& list, const Transform* transform)
{
    for (Transform::TransformList::iterator it = list.begin(); it != list.end(); ++it)
    {
        if (*it == transform)
        {
            list.erase(it);
            return;
        }
    }
}

bool Contains(const Transform::TransformList& list, const Transform* transform)
{
    for (const Transform* entry : list)
    {
        if (entry == transform)
            return true;
    }
    return false;
}

void SendToGameObject(Transform& transform, const MessageIdentifier& message)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
        gameObject->SendMessage(message);
}

// The component of a path that starts at text and ends at the first "/" or the end.
size_t PathComponentLength(const char* text)
{
    const char* slash = strchr(text, '/');
    return slash != nullptr ? static_cast<size_t>(slash - text) : strlen(text);
}

// The component is not null-terminated, so the lengths are compared first: "Arm" does not match
// the component "Arms", and memcmp stays inside both strings.
bool NameMatches(const char* name, const char* component, size_t length)
{
    return strlen(name) == length && memcmp(name, component, length) == 0;
}

// Compares the class ID exactly, so the cast happens only for an object that reports itself as a
// RectTransform; others give null.
UI::RectTransform* AsRectTransform(Transform& transform)
{
    return transform.GetDynamicClassID() == UI::RectTransform::kClassID ? static_cast<UI::RectTransform*>(&transform)
                                                                        : nullptr;
}

// Counts one nested lookup for as long as it lives, so every return of FindDescendantByPath gives
// its level back. A copy would decrement twice for one increment and is therefore ruled out.
struct PathLookupScope
{
    PathLookupScope() { ++s_PathLookupDepth; }
    ~PathLookupScope() { --s_PathLookupDepth; }
    PathLookupScope(const PathLookupScope&) = delete;
    PathLookupScope& operator=(const PathLookupScope&) = delete;
};
}

// Starts as a root with the identity pose; kNoScaleTransform matches the unit scale. All three
// pending bits are set, so the first DispatchPendingChanges announces the new transform even if no
// setter ran.
Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_LocalRotation(Quaternionf::Identity()),
      m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(1.0f, 1.0f, 1.0f),
      m_SendsTransformChanged(false),
      m_CachedLocalToWorld(),
      m_CachedTransformType(0),
      m_CacheValid(false),
      m_HasChanged(true),
      m_PendingChangeMask(kPositionChanged | kRotationChanged | kScaleChanged),
      m_ScaleClass(kNoScaleTransform),
      m_Children(label),
      m_Father(nullptr),
      m_SceneRootNode(this),
      m_Scene(nullptr)
{
    m_CachedLocalToWorld.SetIdentity();
}

Transform::~Transform() = default;

// Divides by the length, so (0, 0, 0, 2) becomes (0, 0, 0, 1). A quaternion shorter than
// kRotationEpsilon has no usable direction and becomes the identity, which also avoids a division
// by zero.
Quaternionf Transform::NormalizeRotationSafe(const Quaternionf& rotation)
{
    const float length = std::sqrt(Dot(rotation, rotation));
    if (length < kRotationEpsilon)
        return Quaternionf::Identity();
    return rotation / length;
}

int32_t Transform::GetDynamicClassID() const
{
    return kClassID;
}

void Transform::CleanupBeforeDelete()
{
    Component::CleanupBeforeDelete();
    // Only a transform without a father can stand in a scene's root list, and it has to leave the
    // list before its memory goes.
    if (m_Father == nullptr)
        RemoveRootTransform(*this);
}

// The bit 8 stands for "OnTransformChanged" and is the one SupportedMessagesDidChange tests.
// Without a game object there is no receiver and the mask is 0.
uint32_t Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? 8u : 0u;
}

// Asks about the joining component alone; the answer does not include what the game object's other
// components handle.
uint32_t Transform::GetSupportedMessagesWith(Component& joining)
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->ComponentWillHandleMessage(joining, kOnTransformChanged) ? 8u : 0u;
}

// Caches whether anyone listens, so that SendTransformChanged need not ask the game object for
// each transform it visits.
void Transform::SupportedMessagesDidChange(uint32_t mask)
{
    m_SendsTransformChanged = (mask & 8u) != 0;
}

void Transform::Reset()
{
    Component::Reset();
    m_LocalRotation = Quaternionf::Identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateScaleType();
    // Set by hand because SendTransformChanged, which would do the same, is skipped without a game
    // object.
    m_CacheValid = false;
    m_HasChanged = true;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kPositionRotationAndScaleChanged);
}

// The default mode treats all local values as newly loaded: caches and scale class are rebuilt
// before the message goes out, so handlers see consistent state. Registration as a scene root
// follows in every mode.
void Transform::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    if (awakeMode == kDefaultAwakeFromLoad)
    {
        InvalidateCachesRecursive();
        RecalculateScaleType();
        SendTransformChanged(kPositionRotationAndScaleChanged | kLoadOrLayoutChange);
    }
    // Already a registered root; adding it again would list it twice.
    if (m_SceneRootNode.IsInList())
        return;
    // Takes the scene added last, unlike SetParent, which puts a detached transform into the
    // active scene. Persistent objects join neither.
    SceneRootProvider* provider = GetSceneRootProvider();
    Scene* scene = provider != nullptr ? provider->GetMostRecentlyAddedScene() : nullptr;
    if (m_Father == nullptr && scene != nullptr && !IsPersistent())
        scene->AddRootTransform(*this);
}

// Sorts the scale into a class: (1, 1, 1) is no scale, (2, 2, 2) uniform, (1, 2, 3) non-uniform.
// It must run after each write to m_LocalScale, or m_ScaleClass describes the former scale.
void Transform::RecalculateScaleType()
{
    const float x = m_LocalScale.x;
    const float y = m_LocalScale.y;
    const float z = m_LocalScale.z;
    const bool equalFactors = std::fabs(x - y) <= kScaleEpsilon && std::fabs(y - z) <= kScaleEpsilon;
    if (equalFactors)
    {
        // Equal factors need only x examined. A negative one, such as (-1, -1, -1), mirrors the
        // object and is classed as non-uniform with the odd-negative bit, not as uniform.
        if (std::fabs(x - 1.0f) <= kScaleEpsilon)
            m_ScaleClass = kNoScaleTransform;
        else
            m_ScaleClass =
                x >= 0.0f ? kUniformScaleTransform : (kNonUniformScaleTransform | kOddNegativeScaleTransform);
    }
    else
    {
        // The sign of the product tells whether an odd number of axes is mirrored: (1, 2, -3)
        // gives -6 and sets the bit, (-1, -2, 3) gives 6 and does not.
        m_ScaleClass =
            x * y * z < 0.0f ? (kNonUniformScaleTransform | kOddNegativeScaleTransform) : kNonUniformScaleTransform;
    }
}

// An equal value returns early, so handlers that write the same position back do not start another
// round of messages.
void Transform::SetLocalPosition(const Vector3f& position)
{
    if (position == m_LocalPosition)
        return;
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

// Stores the quaternion as given; SetLocalRotationSafe is the variant that normalizes first.
void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeRotationSafe(rotation));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale == m_LocalScale)
        return;
    m_LocalScale = scale;
    // Comes before the messages so that handlers find a scale class that fits the new scale.
    RecalculateScaleType();
    SendTransformChanged(kPositionRotationAndScaleChanged);
}

// Changes all three values with a single message. The rotation is normalized before the
// comparison, so passing (0, 0, 0, 2) to an unrotated transform counts as no change.
void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    const Quaternionf normalized = NormalizeRotationSafe(rotation);
    if (normalized == m_LocalRotation && position == m_LocalPosition && scale == m_LocalScale)
        return;
    m_LocalRotation = normalized;
    m_LocalPosition = position;
    // With the scale unchanged, the scale bit stays out of the mask and receivers can skip work
    // that depends on scale.
    if (scale == m_LocalScale)
    {
        RecalculateScaleType();
        SendTransformChanged(kPositionChanged | kRotationChanged);
        return;
    }
    m_LocalScale = scale;
    RecalculateScaleType();
    SendTransformChanged(kPositionRotationAndScaleChanged);
}

// Sends nothing and leaves m_CacheValid alone until the change is dispatched. A step of 5e-6 is
// dropped (2.5e-11 against 1e-10), but the distance is measured from the stored value, so a slow
// drift is stored once its total passes 1e-5.
void Transform::SetLocalPositionDeferred(const Vector3f& position)
{
    if (SqrMagnitude(position - m_LocalPosition) <= kDeferredEpsilon * kDeferredEpsilon)
        return;
    m_LocalPosition = position;
    m_PendingChangeMask |= kPositionChanged;
}

void Transform::SetLocalRotationDeferred(const Quaternionf& rotation)
{
    // q and -q are the same rotation: both distances must exceed the tolerance.
    const Quaternionf difference = rotation - m_LocalRotation;
    // Near zero when the new rotation is the negated old one, for example (0, 0, 0, -1) against
    // (0, 0, 0, 1), where the difference alone would have length 2.
    const Quaternionf sum = rotation + m_LocalRotation;
    const float threshold = kDeferredEpsilon * kDeferredEpsilon;
    if (Dot(difference, difference) <= threshold || Dot(sum, sum) <= threshold)
        return;
    m_LocalRotation = rotation;
    m_PendingChangeMask |= kRotationChanged;
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) <= kDeferredEpsilon * kDeferredEpsilon)
        return;
    m_LocalScale = scale;
    // Not deferred with the message: the class must match m_LocalScale as soon as it is stored.
    RecalculateScaleType();
    m_PendingChangeMask |= kScaleChanged;
}

// Unlike the deferred variant it compares nothing: the bit is set, and the change later announced,
// even for an identical value.
void Transform::SetLocalPositionPending(const Vector3f& position)
{
    m_LocalPosition = position;
    m_PendingChangeMask |= kPositionChanged;
}

void Transform::SetLocalRotationPending(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    m_PendingChangeMask |= kRotationChanged;
}

// Marks the scale as changed without a comparison; the class is still refreshed immediately.
void Transform::SetLocalScalePending(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecalculateScaleType();
    m_PendingChangeMask |= kScaleChanged;
}

// Looks for the topmost transforms with pending bits, starting here, and lets each announce its
// changes downwards.
void Transform::DispatchPendingChanges()
{
    // A transform with pending changes announces them to its whole subtree in one go.
    WalkHierarchy<NoWalkState>(*this, [](Transform& transform, const NoWalkState*, NoWalkState&) {
        if (transform.m_PendingChangeMask == 0)
            return true;
        // Returning false afterwards keeps the walk out of the children, which
        // SendTransformChanged has just visited and whose own pending bits it has merged and
        // cleared.
        transform.SendTransformChanged(transform.m_PendingChangeMask);
        return false;
    });
}

// A plain copy without messages, pending bits or cache invalidation, so the change still has to be
// announced separately. Copying m_ScaleClass replaces the recalculation, as it belongs to the
// copied scale.
void Transform::CopyLocalValues(const Transform& source)
{
    m_LocalRotation = source.m_LocalRotation;
    m_LocalPosition = source.m_LocalPosition;
    m_LocalScale = source.m_LocalScale;
    m_ScaleClass = source.m_ScaleClass;
}

// Visits the whole subtree, fathers first. After a rotation of the father, the father reports
// kRotationChanged and a child without changes of its own reports kRotationChanged,
// kPositionChanged and kInheritedChange.
void Transform::SendTransformChanged(int32_t mask)
{
    // Each transform hands its children its own changes, marked as inherited.
    WalkHierarchy<int32_t>(*this, [mask](Transform& transform, const int32_t* fatherMask, int32_t& childMask) {
        // The start of the walk has no father mask and uses the argument; pending bits are merged
        // in, so they need no message of their own.
        int32_t combined = transform.m_PendingChangeMask | (fatherMask != nullptr ? *fatherMask : mask);
        // Whatever changes in the father moves the child in the world, so the position bit is
        // added. The mask is fixed before any handler runs.
        childMask = combined | kInheritedChange | kPositionChanged;
        // Changes of its own make the transform's report no longer inherited.
        if (transform.m_PendingChangeMask != 0)
            combined &= ~kInheritedChange;
        // Cleared before the messages, so bits that a handler sets on this transform stay for the
        // next dispatch.
        transform.m_PendingChangeMask = 0;
        transform.m_CacheValid = false;
        transform.m_HasChanged = true;

        GameObject* gameObject = transform.GetGameObjectPtr();
        // A parenting change gets through even without listeners, because activation has to be
        // refreshed below. The bit travels down in childMask and so reaches the whole subtree.
        if (gameObject != nullptr && (transform.m_SendsTransformChanged || (combined & kParentingChanged) != 0))
        {
            if (transform.m_SendsTransformChanged)
                gameObject->SendMessage(kOnTransformChanged, combined);
            if ((combined & (kParentingChanged | kSiblingOrderChanged)) != 0)
            {
                // The active state can depend on the ancestors; it is updated before handlers of
                // the parent message look at it.
                gameObject->RefreshActivation();
                gameObject->SendMessage(kOnTransformParentChanged);
            }
        }
        return true;
    });
}

// World values build on all ancestors, so a change here makes the caches of the entire subtree
// stale. Nothing is sent.
void Transform::InvalidateCachesRecursive()
{
    WalkHierarchy<NoWalkState>(*this, [](Transform& transform, const NoWalkState*, NoWalkState&) {
        transform.m_CacheValid = false;
        transform.m_HasChanged = true;
        return true;
    });
}

// A transform without a game object is skipped, but its children still receive the message.
void Transform::SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    WalkHierarchy<NoWalkState>(*this, [&](Transform& transform, const NoWalkState*, NoWalkState&) {
        if (GameObject* gameObject = transform.GetGameObjectPtr())
            gameObject->SendMessage(message, data);
        return true;
    });
}

void Transform::SendBeforeTransformParentChanged()
{
    WalkHierarchy<NoWalkState>(*this, [](Transform& transform, const NoWalkState*, NoWalkState&) {
        SendToGameObject(transform, kOnBeforeTransformParentChanged);
        return true;
    });
}

// Returns true when the father is already the requested one, and false when the move is refused;
// the refusals come before the first message, so nothing has changed then. A null father makes the
// transform a root.
bool Transform::SetParent(Transform* newFather, bool keepWorldPose)
{
    if (newFather == m_Father)
        return true;

    GameObject* gameObject = GetGameObjectPtr();
    GameObject* newFatherObject = newFather != nullptr ? newFather->GetGameObjectPtr() : nullptr;
    GameObject* oldFatherObject = m_Father != nullptr ? m_Father->GetGameObjectPtr() : nullptr;
    if ((gameObject != nullptr && gameObject->IsDestroying()) ||
        (newFatherObject != nullptr && newFatherObject->IsDestroying()))
        return false;
    // Activation is working through the father's hierarchy at this point, and altering the child
    // list under it would disturb that pass.
    if ((oldFatherObject != nullptr && oldFatherObject->IsActivating()) ||
        (newFatherObject != nullptr && newFatherObject->IsActivating()))
    {
        ErrorString("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    // IsChildOf is also true for the transform itself, so this rejects both itself and its
    // descendants as father, either of which would close a loop.
    if (newFather != nullptr && newFather->IsChildOf(this))
        return false;

    // Sent while the old links still stand, so handlers can look at the former father.
    SendBeforeTransformParentChanged();

    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    if (keepWorldPose)
    {
        // Must be read before m_Father changes: world values are derived through the current
        // father chain.
        GetPositionAndRotation(worldPosition, worldRotation);
        worldRotationAndScale = GetWorldRotationAndScale();
    }
    UI::RectTransform* rectTransform = AsRectTransform(*this);
    UI::RectTransform::ReparentRecord rectRecord{};
    // Records the rectangle under the old father, since its size depends on the father's
    // rectangle.
    if (rectTransform != nullptr)
        rectRecord = rectTransform->RecordBeforeReparent();

    Transform* oldFather = m_Father;
    if (oldFather != nullptr)
        EraseFirst(oldFather->m_Children, this);
    if (newFather != nullptr)
        newFather->m_Children.push_back(this);
    m_Father = newFather;

    int32_t mask = kParentingChanged | kPositionRotationAndScaleChanged;
    if (keepWorldPose)
    {
        // Computes new local values against the father just set, without a message; the single
        // SendTransformChanged below reports the whole move.
        SetPositionAndRotationNoNotify(worldPosition, worldRotation);
        ApplyWorldRotationAndScale(worldRotationAndScale);
        if (rectTransform != nullptr)
            rectTransform->RestoreAfterReparent(rectRecord);
        // The world pose was kept, so only the parenting change is reported, although the local
        // values may differ.
        mask = kParentingChanged;
    }
    SendTransformChanged(mask);

    // The fathers are told last, when both child lists and the moved subtree are up to date.
    if (oldFather != nullptr)
        SendToGameObject(*oldFather, kOnTransformChildrenChanged);
    if (newFather != nullptr)
        SendToGameObject(*newFather, kOnTransformChildrenChanged);

    // The early return above excludes two null fathers, so a former root has a father now and
    // leaves the root list. A move between two fathers touches no root list.
    if (oldFather == nullptr)
    {
        RemoveRootTransform(*this);
    }
    else if (newFather == nullptr)
    {
        SceneRootProvider* provider = GetSceneRootProvider();
        Scene* scene = provider != nullptr ? provider->GetActiveScene() : nullptr;
        if (scene != nullptr && !IsPersistent())
            scene->AddRootTransform(*this);
    }

    // Handlers ran since the caches were last cleared, so they are cleared once more at the end.
    InvalidateCachesRecursive();
    return true;
}

// A root answers 0, and -1 means the father does not list this transform.
int32_t Transform::GetSiblingIndex() const
{
    if (m_Father == nullptr)
        return 0;
    for (size_t i = 0; i < m_Father->m_Children.size(); ++i)
    {
        if (m_Father->m_Children[i] == this)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Moves the transform so that it ends up at the index: A in A, B, C, D with index 2 gives B, C, A,
// D. Roots are left alone, and an unchanged place sends nothing.
void Transform::SetSiblingIndex(int32_t index, HierarchyMessages messages)
{
    if (m_Father == nullptr)
        return;
    TransformList& siblings = m_Father->m_Children;
    const size_t count = siblings.size();
    if (count == 0)
        return;
    // A negative index taken as unsigned is beyond every position.
    const size_t position = static_cast<size_t>(static_cast<int64_t>(index));
    if (position < count && siblings[position] == this)
        return;
    // Too large and negative indices both mean the last place. With four siblings, -1 gives 3,
    // which is the end of the list once this transform has been taken out.
    const size_t target = position <= count - 1 ? position : count - 1;
    EraseFirst(siblings, this);
    *siblings.insert_uninitialized(target, 1) = this;
    if (messages == HierarchyMessages::kSend)
        SendTransformChanged(kSiblingOrderChanged);
}

void Transform::RemoveFromParent(HierarchyMessages messages)
{
    if (m_Father == nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    const bool notify = messages == HierarchyMessages::kSend && gameObject != nullptr;
    // Goes out before the erase, so handlers still find the transform among its siblings.
    if (notify)
        SendBeforeTransformParentChanged();
    EraseFirst(m_Father->m_Children, this);
    if (notify)
    {
        SendTransformChanged(kParentingChanged);
        SendToGameObject(*m_Father, kOnTransformChildrenChanged);
    }
}

// Returns end() when absent. MergeFrom writes through the iterator to replace an entry in place,
// so the list must not change in between.
Transform::TransformList::iterator Transform::FindChild(const Transform* child)
{
    for (TransformList::iterator it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (*it == child)
            return it;
    }
    return m_Children.end();
}

// Changes only the list; the child's m_Father is not touched.
void Transform::RemoveChild(Transform* child)
{
    EraseFirst(m_Children, child);
}

int32_t Transform::GetDepth() const
{
    int32_t depth = 0;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father)
        ++depth;
    return depth;
}

// True for the parent itself as well as for its descendants, and false for null.
bool Transform::IsChildOf(const Transform* parent) const
{
    if (parent == nullptr)
        return false;
    // Up from this transform and down through the parent's subtree, a step of each in turn: the
    // answer costs the shorter of the two walks, so that attaching a leaf under a deep chain, or a
    // deep chain under a new leaf, is checked at once.
    const Transform* up = this;
    // Queue of transforms that have children still to be examined; leaves are not added, which
    // keeps it short.
    dynamic_array<const Transform*> down(MemoryLabel::TempAlloc);
    size_t nextDown = 0;
    const Transform* current = parent;
    size_t nextChild = 0;
    while (true)
    {
        if (up == nullptr)
            return false;
        if (up == parent)
            return true;
        up = up->m_Father;

        // One step of a breadth-first walk of the parent's subtree.
        while (current != nullptr && nextChild >= current->m_Children.size())
        {
            current = nextDown < down.size() ? down[nextDown++] : nullptr;
            nextChild = 0;
        }
        // The parent's subtree is exhausted without meeting this transform, so the rest of the way
        // up need not be walked.
        if (current == nullptr)
            return false;
        const Transform* child = current->m_Children[nextChild++];
        if (child == this)
            return true;
        if (!child->m_Children.empty())
            down.push_back(child);
    }
}

// Joins the names from below the ancestor down to here: for Root/Arm/Hand and the ancestor Root
// the result is "Arm/Hand". An ancestor that is null or not on the chain gives the path from the
// root.
CoreString Transform::GetPathFromAncestor(const Transform* ancestor) const
{
    CoreString path;
    if (this == ancestor)
        return path;
    auto nameOf = [](const Transform* transform) {
        const GameObject* gameObject = transform->GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->GetName() : "";
    };
    path = nameOf(this);
    for (const Transform* transform = m_Father; transform != nullptr && transform != ancestor;
         transform = transform->m_Father)
    {
        // While the lower names are empty no slash is added, so an unnamed transform under Arm
        // yields "Arm" and not "Arm/".
        if (path.empty())
        {
            path = nameOf(transform);
            continue;
        }
        CoreString prefix(nameOf(transform));
        prefix += '/';
        prefix += path;
        path = prefix;
    }
    return path;
}

// Resolves one component and recurses for the rest. The empty path is the transform itself, so
// "Arm/" finds the same as "Arm". A leading ".." goes to the father and a leading "/" starts a
// global search.
Transform* Transform::FindDescendantByPath(const char* path, PathLookupChildren children)
{
    if (s_PathLookupDepth >= kMaxPathLookupDepth)
        return nullptr;
    PathLookupScope scope;
    if (path == nullptr)
        return nullptr;
    if (path[0] == '\0')
        return this;
    if (path[0] == '.' && path[1] == '.')
    {
        if (path[2] == '\0')
            return m_Father;
        // Skips the three characters of "../". A name such as "..x" passes both tests and is
        // looked up as an ordinary child.
        if (path[2] == '/')
            return m_Father != nullptr ? m_Father->FindDescendantByPath(path + 3, PathLookupChildren::kAny) : nullptr;
    }
    if (path[0] == '/')
        return FindTransformByPath(path);

    const size_t length = PathComponentLength(path);
    const char* rest = path[length] == '/' ? path + length + 1 : nullptr;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i];
        const GameObject* gameObject = child->GetGameObjectPtr();
        // Filters this level only; the recursion below passes kAny, so deeper components may match
        // inactive objects.
        if (children == PathLookupChildren::kActiveOnly && (gameObject == nullptr || !gameObject->IsActive()))
            continue;
        if (!NameMatches(gameObject != nullptr ? gameObject->GetName() : "", path, length))
            continue;
        if (rest == nullptr)
            return child;
        // A failed branch does not end the search: with two children named "Arm", the second is
        // tried when the first has no match for the rest.
        if (Transform* found = child->FindDescendantByPath(rest, PathLookupChildren::kAny))
            return found;
    }
    return nullptr;
}

// Searches active game objects by the first component and follows the rest from there. "/Root/Arm"
// accepts only a root named Root, "Root/Arm" a Root at any depth; "" and "/" give null.
Transform* FindTransformByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const bool rootsOnly = path[0] == '/';
    if (rootsOnly)
        ++path;
    if (path[0] == '\0')
        return nullptr;
    const size_t length = PathComponentLength(path);
    const char* rest = path[length] == '/' ? path + length + 1 : nullptr;

    // Tagged objects come first, so they win over untagged ones when both match the whole path.
    Kestrum::GameObjectList* lists[] = {Kestrum::GetActiveTaggedGameObjects(), Kestrum::GetActiveUntaggedGameObjects()};
    for (Kestrum::GameObjectList* list : lists)
    {
        if (list == nullptr)
            continue;
        for (Kestrum::GameObjectList::iterator it = list->begin(); it != list->end(); ++it)
        {
            GameObject* gameObject = it->GetData();
            if (!NameMatches(gameObject->GetName(), path, length))
                continue;
            Transform* transform = gameObject->QueryTransform();
            if (transform == nullptr || (rootsOnly && transform->GetParent() != nullptr))
                continue;
            if (rest == nullptr)
                return transform;
            if (Transform* found = transform->FindDescendantByPath(rest, PathLookupChildren::kActiveOnly))
                return found;
        }
    }
    return nullptr;
}

// Takes over the source's place in the tree, its children and, on request, its local values. No
// message is sent; with kTakeSource the changes wait in m_PendingChangeMask.
void Transform::MergeFrom(Transform& source, MergedLocalValues localValues)
{
    if (Transform* father = source.m_Father)
    {
        source.m_Father = nullptr;
        TransformList::iterator place = father->FindChild(&source);
        if (place != father->m_Children.end())
        {
            // The source may be listed under this transform (corrupted data): it is only dropped.
            if (m_Father != nullptr || father == this)
            {
                // A transform that already has a father keeps it, and the source's entry merely
                // disappears from the other list.
                father->m_Children.erase(place);
            }
            else
            {
                // With a father it may no longer count as a scene root. Overwriting the entry
                // below, rather than erasing and appending, keeps the source's sibling index.
                RemoveRootTransform(*this);
                *place = this;
                m_Father = father;
            }
        }
    }

    for (size_t i = 0; i < source.m_Children.size(); ++i)
    {
        Transform* child = source.m_Children[i];
        // This transform may itself be listed under the source (corrupted data): it never becomes
        // its own child.
        if (child == nullptr || child == this || Contains(m_Children, child))
            continue;
        // Both sides of the link change together; skipping children already listed above prevents
        // a double entry.
        child->m_Father = this;
        m_Children.push_back(child);
    }
    // Emptied so that the source no longer lists children that now name another father; the new
    // list keeps the memory label.
    source.m_Children = TransformList(source.m_Children.get_memory_label());
    if (m_Father == &source)
        m_Father = nullptr;

    if (localValues == MergedLocalValues::kTakeSource)
    {
        m_LocalPosition = source.m_LocalPosition;
        m_PendingChangeMask |= kPositionChanged;
        // A rect transform derives its local position from the anchored one, so without this the
        // next recalculation would discard the merged position.
        if (UI::RectTransform* rectTransform = AsRectTransform(*this))
            rectTransform->SetAnchoredPositionWithoutNotification(
                Vector2f(source.m_LocalPosition.x, source.m_LocalPosition.y));
        m_LocalRotation = source.m_LocalRotation;
        m_LocalScale = source.m_LocalScale;
        m_PendingChangeMask |= kRotationChanged | kScaleChanged;
    }
    // The scale class always describes this transform's own scale, merged values or not.
    RecalculateScaleType();
}

// Finds a loop without extra memory and cuts one link of it. For this -> A -> B -> A the pointers
// meet at B, and the second walk stops at A, which becomes the root with B still below it.
void Transform::BreakFatherCycle()
{
    // Floyd's walk: the fast pointer meets the slow one only when the chain loops.
    Transform* slow = this;
    Transform* fast = this;
    do
    {
        // The chain ends at a root, so there is no loop; this also guards the double step below.
        if (fast == nullptr || fast->m_Father == nullptr)
            return;
        slow = slow->m_Father;
        fast = fast->m_Father->m_Father;
    } while (slow != fast);

    // The first transform of the loop on the way up from here: this one, or an ancestor whose own
    // chain is the loop.
    Transform* entry = this;
    while (entry != slow)
    {
        // From the start and from the meeting point it is equally far to the loop's first
        // transform, counted in whole rounds, so equal steps bring both there.
        entry = entry->m_Father;
        slow = slow->m_Father;
    }
    ErrorString("CheckConsistency: Transform parent chain loops back on itself; the transform was made a root.",
                entry->GetInstanceID());
    // The father's list has to be cleaned first, while m_Father still leads to it.
    EraseFirst(entry->m_Father->m_Children, entry);
    entry->m_Father = nullptr;
}

// Repairs loaded data: values first, then the father chain, then the child list. Where the two
// sides of a link disagree, the child's m_Father decides.
void Transform::CheckConsistency()
{
    Component::CheckConsistency();

    // Has to precede the normalization, because a single NaN would make the length NaN and spread
    // to all components. If everything is zeroed, the normalization yields the identity.
    m_LocalRotation = Quaternionf(FiniteOrZero(m_LocalRotation.x), FiniteOrZero(m_LocalRotation.y),
                                  FiniteOrZero(m_LocalRotation.z), FiniteOrZero(m_LocalRotation.w));
    m_LocalPosition =
        Vector3f(FiniteOrZero(m_LocalPosition.x), FiniteOrZero(m_LocalPosition.y), FiniteOrZero(m_LocalPosition.z));
    m_LocalScale = Vector3f(FiniteOrZero(m_LocalScale.x), FiniteOrZero(m_LocalScale.y), FiniteOrZero(m_LocalScale.z));
    m_LocalRotation = NormalizeRotationSafe(m_LocalRotation);

    // A father chain that loops (a corrupted file) would never end any walk up or down the tree.
    BreakFatherCycle();

    // The father is right but does not list this transform, so the missing entry is appended at
    // the end.
    if (m_Father != nullptr && !Contains(m_Father->m_Children, this))
        m_Father->m_Children.push_back(this);

    // The index advances only past a kept child; after an erase the next entry has moved to the
    // same index.
    for (int32_t i = 0; i < static_cast<int32_t>(m_Children.size());)
    {
        Transform* child = m_Children[static_cast<size_t>(i)];
        if (child == nullptr)
        {
            ErrorString("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->m_Father != this)
        {
            m_Children.erase(m_Children.begin() + i);
            ErrorString("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        bool removedDuplicates = false;
        // Looks only behind the kept entry: A, B, A becomes A, B, and the first position is
        // preserved. Several duplicates of one child give one error.
        for (size_t j = static_cast<size_t>(i) + 1; j < m_Children.size();)
        {
            if (m_Children[j] == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removedDuplicates = true;
                continue;
            }
            ++j;
        }
        if (removedDuplicates)
            ErrorString(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links "
                "from parent",
                child->GetInstanceID());
        ++i;
    }
}
