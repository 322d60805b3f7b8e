#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>
#include <vector>

class Object;

// The engine's own assets in the built-in resource file, by class and name: the table maps each
// (name, class) to the object's local identifier in the file and the instance ID the persistent
// manager gives it; the object loads on first dereference. Until the table is registered at
// graphics start-up only a few names may be asked for. Main thread.
class BuiltinResourceManager
{
public:
    static constexpr const char* kResourceFilePath = "Library/kestrum default resources";

    struct Resource
    {
        const char* name;
        int32_t classID;
        int64_t localIdentifier;
        int32_t instanceID;
    };

    // Maps every row of the table to its instance ID (nothing is loaded) and allows every name.
    void InitializeDefaultResources();
    // The instance ID of the exact (class, name) row; 0 when there is none.
    int32_t GetResourceInstanceID(int32_t classID, const char* name) const;
    // The object of the row, loaded when needed. Null without a message for a name not allowed yet;
    // null with an error when the row, the object or its class does not fit.
    Object* GetResource(int32_t classID, const char* name) const;
    // Deletes the loaded built-in objects and empties the table; only the early names pass again.
    void UnloadBuiltinResources();

    const CoreString& GetResourcePath() const { return m_ResourcePath; }
    bool AreAllNamesAllowed() const { return m_AllNamesAllowed; }

private:
    std::vector<Resource, stl_allocator<Resource, MemoryLabel::Resource>> m_Resources;
    CoreString m_ResourcePath;
    bool m_AllNamesAllowed = false;
};

// The local identifier of the (class, name) row in the built-in resource file; 0 when the table has
// no such row. Needs no registered table (data builders place objects by it).
int64_t GetBuiltinResourceLocalIdentifier(int32_t classID, const char* name);

// The process-wide manager, created empty at the runtime initialisation.
BuiltinResourceManager& GetBuiltinResourceManager();
// The process-wide manager's InitializeDefaultResources (graphics start-up) and
// UnloadBuiltinResources (graphics shutdown).
void InitializeDefaultResources();
void UnloadBuiltinResources();
