/*
 * Builds "PPtr<...>" type names and turns instance IDs into class-checked objects for the
 * reference templates. Names for class IDs are cached in a process-wide table, filled under a
 * mutex and read without it once published. Both resolve functions compare the found object's
 * class before returning it, because the templates static_cast the result with no check of their
 * own.
 */
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"

#include <atomic>
#include <cstdio>

// Unless the string is common, the text points into this object's own buffer and lasts only as
// long as the object.
PPtrTypeName::PPtrTypeName(const char* className)
{
    snprintf(m_Buffer, sizeof(m_Buffer), "PPtr<%s>", className != nullptr ? className : "");
    const char* common = FindCommonString(m_Buffer);
    m_Text = common != nullptr ? common : m_Buffer;
}

namespace
{
// One name per class ID, made the first time it is asked for once the class is registered.
struct PPtrTypeNameTable
{
    Mutex mutex;
    std::atomic<const char*> names[ClassRegistry::kClassCount] = {};
    char buffers[ClassRegistry::kClassCount][72] = {};
};

PPtrTypeNameTable& GetPPtrTypeNameTable()
{
    static PPtrTypeNameTable table;
    return table;
}
}

const char* GetPPtrTypeString(int32_t classID)
{
    if (classID < 0 || classID >= ClassRegistry::kClassCount)
        return "PPtr<>";
    PPtrTypeNameTable& table = GetPPtrTypeNameTable();
    // Pairs with the release store below: a thread that sees the pointer also sees the finished
    // characters.
    if (const char* known = table.names[classID].load(std::memory_order_acquire))
        return known;

    const char* className = ClassRegistry::ClassIDToName(classID);
    ScopedMutexLock lock(table.mutex);
    // Another thread may have published the name during the wait; its buffer may already be in use
    // without the lock.
    if (const char* known = table.names[classID].load(std::memory_order_acquire))
        return known;
    char* buffer = table.buffers[classID];
    // The 72 bytes leave 65 characters for the class name; a longer one is cut and loses the
    // closing bracket.
    snprintf(buffer, sizeof(table.buffers[classID]), "PPtr<%s>", className);
    const char* common = FindCommonString(buffer);
    const char* name = common != nullptr ? common : buffer;
    // An unregistered class is asked again next time.
    if (className[0] != '\0')
        table.names[classID].store(name, std::memory_order_release);
    return name;
}

Object* ResolvePPtrInstanceID(int32_t instanceID, int32_t classID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetClassID(), classID))
        return nullptr;
    return object;
}

Object* ResolveReferenceForRead(int32_t instanceID, int32_t classID, bool withLoad)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = withLoad ? InstanceIDToObjectOnThread(instanceID, LookupThread::kLoadingThread)
                              : InstanceIDToObject(instanceID);
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetClassID(), classID))
        return nullptr;
    return object;
}

int32_t GetInstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}
