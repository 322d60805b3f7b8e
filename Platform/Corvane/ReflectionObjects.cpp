/*
 * Keeps one object per pair of member address and kind, made under a lock on the first request and
 * found again by that pair afterwards.
 */
#include "Platform/Corvane/ReflectionObjects.h"

#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Metadata.h"

#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace corvane
{
namespace
{
struct ReflectionObjects
{
    std::mutex mutex;
    // The values point into uncollectable memory, which the collector never frees.
    std::map<std::pair<const void*, int>, Object*> objects;
};

ReflectionObjects& GetReflectionObjects()
{
    // Never destroyed: reflection objects live as long as the process.
    static ReflectionObjects& objects = *new ReflectionObjects;
    return objects;
}
}

Object* GetReflectionObject(const void* member, int kind, const Class& objectClass,
                            void (*initialize)(Object* created, const void* member))
{
    ReflectionObjects& objects = GetReflectionObjects();
    std::lock_guard<std::mutex> lock(objects.mutex);
    // Indexing adds a null entry for a new pair; if creation throws, the null stays and the next
    // call tries again.
    Object*& object = objects.objects[std::make_pair(member, kind)];
    if (object == nullptr)
    {
        void* memory = GC_MALLOC_UNCOLLECTABLE(objectClass.GetInstanceSize());
        if (memory == nullptr)
            throw std::bad_alloc();
        Object* created = objectClass.GetConstructor()(memory);
        // Has to follow the constructor, which starts the object with a null class pointer.
        created->InitializeClass(objectClass);
        // Runs with the mutex held, so it must not call GetReflectionObject.
        initialize(created, member);
        object = created;
    }
    return object;
}
}
