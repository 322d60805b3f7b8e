/*
 * Clears pointers to scene objects out of two kinds of binding records when those objects are
 * destroyed. The Watch overloads register a callback on each non-null target with the record's
 * address as user data; the callback then searches that record for the sender and resets the
 * matches. The Unwatch overloads take the same pairs off again, which has to happen before the
 * record is freed or moved, since the callback dereferences that address.
 */
#include "Runtime/Animation/Bindings/HierarchyBindingSteps.h"

#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/Object.h"

namespace
{
template<class Record>
void Watch(Object* target, ObjectEventCallback callback, Record& record)
{
    // Several bound values can share one target, say three floats on one component; the HasEvent
    // test leaves it with one registration per record instead of three.
    if (target != nullptr && !target->HasEvent(callback, &record))
        target->AddEvent(callback, &record);
}

template<class Record>
void Unwatch(Object* target, ObjectEventCallback callback, Record& record)
{
    if (target != nullptr)
        target->RemoveEvent(callback, &record);
}

// fn(target) for the target of every bound value.
template<class Fn>
void ForEachBoundValue(HierarchyBindings& bindings, Fn&& fn)
{
    const struct
    {
        uint64_t count;
        BoundCurve* values;
    } arrays[] = {{bindings.m_TransformCount, bindings.m_TransformBindings},
                  {bindings.m_FloatCount, bindings.m_FloatBindings},
                  {bindings.m_ObjectReferenceCount, bindings.m_ObjectReferenceBindings}};
    for (const auto& array : arrays)
        for (uint64_t i = 0; i < array.count; ++i)
            fn(array.values[i]);
}

void HierarchyTargetDestroyed(void* userData, Object* sender, int32_t eventKind)
{
    if (eventKind != kDidDeleteObjectEvent)
        return;
    // The search runs through all three arrays without stopping at a match, as one object can be
    // the target of several values. A match loses its whole entry, not just the pointer.
    ForEachBoundValue(*static_cast<HierarchyBindings*>(userData), [sender](BoundCurve& bound) {
        if (bound.targetObject == sender)
            bound = BoundCurve{};
    });
}

void SkeletonTransformDestroyed(void* userData, Object* sender, int32_t eventKind)
{
    if (eventKind != kDidDeleteObjectEvent)
        return;
    SkeletonTransformBindings& bindings = *static_cast<SkeletonTransformBindings*>(userData);
    for (uint32_t i = 0; i < bindings.m_NodeCount; ++i)
        if (bindings.m_NodeTransforms[i] == sender)
            bindings.m_NodeTransforms[i] = nullptr;
    // The same transform can be listed here as well as among the nodes, so a match above does not
    // end the search.
    for (uint64_t i = 0; i < bindings.m_ExposedCount; ++i)
        if (bindings.m_ExposedTransforms[i].transform == sender)
            bindings.m_ExposedTransforms[i].transform = nullptr;
}
}

void WatchBoundTargets(HierarchyBindings& bindings)
{
    ForEachBoundValue(bindings,
                      [&](BoundCurve& bound) { Watch(bound.targetObject, HierarchyTargetDestroyed, bindings); });
}

void UnwatchBoundTargets(HierarchyBindings& bindings)
{
    ForEachBoundValue(bindings,
                      [&](BoundCurve& bound) { Unwatch(bound.targetObject, HierarchyTargetDestroyed, bindings); });
}

void WatchBoundTargets(SkeletonTransformBindings& bindings)
{
    for (uint32_t i = 0; i < bindings.m_NodeCount; ++i)
        Watch(bindings.m_NodeTransforms[i], SkeletonTransformDestroyed, bindings);
    for (uint64_t i = 0; i < bindings.m_ExposedCount; ++i)
        Watch(bindings.m_ExposedTransforms[i].transform, SkeletonTransformDestroyed, bindings);
}

void UnwatchBoundTargets(SkeletonTransformBindings& bindings)
{
    for (uint32_t i = 0; i < bindings.m_NodeCount; ++i)
        Unwatch(bindings.m_NodeTransforms[i], SkeletonTransformDestroyed, bindings);
    for (uint64_t i = 0; i < bindings.m_ExposedCount; ++i)
        Unwatch(bindings.m_ExposedTransforms[i].transform, SkeletonTransformDestroyed, bindings);
}
