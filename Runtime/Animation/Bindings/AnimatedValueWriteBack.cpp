#include "Runtime/Animation/Bindings/AnimatedValueWriteBack.h"

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Bindings/HierarchyBindingSteps.h"
#include "Runtime/Animation/Bindings/HierarchyBindings.h"
#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/Xform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"

#include <algorithm>

namespace
{
// The awake mode of a component whose fields the bindings wrote.
constexpr int32_t kAwakeFromAnimationWrite = 16;

// Wakes each component once per run of consecutive changed values instead of once per value: the
// bindings are sorted by class and path, so the values of one component are consecutive.
class ChangedTargetRuns
{
public:
    ChangedTargetRuns() = default;
    ChangedTargetRuns(const ChangedTargetRuns&) = delete;
    ChangedTargetRuns& operator=(const ChangedTargetRuns&) = delete;
    ~ChangedTargetRuns()
    {
        if (m_Last != nullptr)
            m_Last->AwakeFromLoad(kAwakeFromAnimationWrite);
    }

    void Changed(Object* target)
    {
        if (target == m_Last)
            return;
        if (m_Last != nullptr)
            m_Last->AwakeFromLoad(kAwakeFromAnimationWrite);
        m_Last = target;
    }

private:
    Object* m_Last = nullptr;
};

Vector3f ToVector3(const halvorn::float4& value)
{
    return Vector3f(value.x, value.y, value.z);
}

Quaternionf ToRotation(const halvorn::float4& value)
{
    const halvorn::float4 q = halvorn::NormalizeQuaternion(value);
    return Quaternionf(q.x, q.y, q.z, q.w);
}

// The two write modes: through the change-testing setters, or stored with the change marked.
void WritePosition(Transform& transform, const halvorn::float4& value, bool compare)
{
    if (compare)
        transform.SetLocalPositionDeferred(ToVector3(value));
    else
        transform.SetLocalPositionPending(ToVector3(value));
}

void WriteRotation(Transform& transform, const halvorn::float4& value, bool compare)
{
    if (compare)
        transform.SetLocalRotationDeferred(ToRotation(value));
    else
        transform.SetLocalRotationPending(ToRotation(value));
}

void WriteScale(Transform& transform, const halvorn::float4& value, bool compare)
{
    if (compare)
        transform.SetLocalScaleDeferred(ToVector3(value));
    else
        transform.SetLocalScalePending(ToVector3(value));
}

}

void WriteFloatBindings(const HierarchyBindings& bindings, const halvorn::ValueArray& values)
{
    ChangedTargetRuns runs;
    const uint64_t count = std::min<uint64_t>(bindings.m_FloatCount, values.m_FloatCount);
    for (uint64_t i = 0; i < count; ++i)
    {
        const BoundCurve& bound = bindings.m_FloatBindings[i];
        if (bound.kind == 0 || !SetBoundFloat(bound, values.m_FloatValues[i]))
            continue;
        if (bound.targetObject != nullptr && IsRectTransform(*bound.targetObject))
            static_cast<Transform*>(bound.targetObject)->AddPendingChanges(kPositionChanged);
        runs.Changed(bound.targetObject);
    }
}

void WriteObjectReferenceBindings(const HierarchyBindings& bindings, const halvorn::ValueArray& values)
{
    ChangedTargetRuns runs;
    const uint64_t count = std::min<uint64_t>(bindings.m_ObjectReferenceCount, values.m_IntCount);
    for (uint64_t i = 0; i < count; ++i)
    {
        const BoundCurve& bound = bindings.m_ObjectReferenceBindings[i];
        if (bound.kind == 0 || !SetBoundObjectReference(bound, values.m_IntValues[i]))
            continue;
        runs.Changed(bound.targetObject);
    }
}

void WriteTransformBindings(const HierarchyBindings& bindings, const halvorn::ValueArray& values,
                            const Transform* skipped)
{
    uint32_t position = 0, rotation = 0, scale = 0;
    for (uint64_t i = 0; i < bindings.m_TransformCount; ++i)
    {
        const BoundCurve& bound = bindings.m_TransformBindings[i];
        const uint32_t kind = uint32_t(bound.kind);
        // The running indices count every transform channel, written or not.
        uint32_t* index = kind == kPositionChannel                            ? &position
                          : kind == kRotationChannel || kind == kEulerChannel ? &rotation
                          : kind == kScaleChannel                             ? &scale
                                                                              : nullptr;
        if (index == nullptr)
            continue;
        const uint32_t at = (*index)++;
        Transform* target = static_cast<Transform*>(bound.targetObject);
        if (target == nullptr || target == skipped)
            continue;
        if (index == &position && at < values.m_PositionCount)
            WritePosition(*target, values.m_PositionValues[at], bindings.m_CompareBeforeWrite);
        else if (index == &rotation && at < values.m_QuaternionCount)
            WriteRotation(*target, values.m_QuaternionValues[at], bindings.m_CompareBeforeWrite);
        else if (index == &scale && at < values.m_ScaleCount)
            WriteScale(*target, values.m_ScaleValues[at], bindings.m_CompareBeforeWrite);
    }
}

bool RootHasWritableChannels(const HierarchyBindings& bindings, bool applyingRootMotion)
{
    if (applyingRootMotion || (bindings.m_RootPositionIndex == -1 && bindings.m_RootRotationIndex == -1))
        return bindings.m_RootScaleIndex != -1;
    return true;
}

void WriteRootTransform(const HierarchyBindings& bindings, const halvorn::ValueArray& values, Transform& root,
                        bool applyingRootMotion)
{
    const bool compare = bindings.m_CompareBeforeWrite;
    const auto inside = [](int32_t index, uint32_t count) { return index >= 0 && uint32_t(index) < count; };
    if (!applyingRootMotion)
    {
        if (inside(bindings.m_RootPositionIndex, values.m_PositionCount))
            WritePosition(root, values.m_PositionValues[bindings.m_RootPositionIndex], compare);
        if (inside(bindings.m_RootRotationIndex, values.m_QuaternionCount))
            WriteRotation(root, values.m_QuaternionValues[bindings.m_RootRotationIndex], compare);
    }
    if (inside(bindings.m_RootScaleIndex, values.m_ScaleCount))
        WriteScale(root, values.m_ScaleValues[bindings.m_RootScaleIndex], compare);
    root.DispatchPendingChanges();
}

void WriteSkeletonPose(const SkeletonTransformBindings& bindings, const halvorn::SkeletonPose& pose, uint32_t firstNode)
{
    const uint32_t count = std::min(bindings.m_NodeCount, pose.m_Count);
    for (uint32_t node = firstNode; node < count; ++node)
    {
        Transform* transform = bindings.m_NodeTransforms[node];
        if (transform == nullptr)
            continue;
        const halvorn::xform& x = pose.m_X[node];
        transform->SetLocalPositionPending(ToVector3(x.t));
        transform->SetLocalRotationPending(ToRotation(x.q));
    }
}

void DispatchTransformChanges(Transform& transform)
{
    transform.DispatchPendingChanges();
}
