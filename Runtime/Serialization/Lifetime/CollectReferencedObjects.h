#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"

#include <cstdint>
#include <functional>
#include <set>

typedef std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, MemoryLabel::Serialization>> InstanceIDSet;

class Object;

// Gathers the objects reachable through strong references (meta flag kMetaStrongReference):
// each newly met object is added to the set and its own references are walked at once. A
// reference is never changed.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(InstanceIDSet& set) : m_Set(set) {}

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    InstanceIDSet& m_Set;
};

// Adds the object's instance ID and that of every existing object strongly reachable from it to
// the set (which is not cleared first). Objects already in the set are not walked again, which
// also ends cycles.
void CollectReferencedObjects(Object& object, InstanceIDSet& set);
