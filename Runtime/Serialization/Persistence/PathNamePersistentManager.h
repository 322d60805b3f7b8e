#pragma once

#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include <map>

// The persistent manager that keys files by path name: paths that differ only in ASCII letter case
// name one file, which keeps the spelling it was first given.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(uint32_t cacheBlockCount);

    // The process-wide manager of the player (memory label Manager, two cache blocks per file).
    static PathNamePersistentManager* Create();

    int32_t InsertFileIdentifier(const FileIdentifier& file, bool create) override;
    int32_t InsertPathName(const char* path, bool create) override;
    // "" for an index that names no file.
    CoreString PathIDToPathName(int32_t fileIndex) override;
    // The path, type 0 and an all-zero GUID.
    FileIdentifier PathIDToFileIdentifier(int32_t fileIndex) override;

private:
    typedef std::map<CoreString, int32_t, std::less<CoreString>,
                     stl_allocator<std::pair<const CoreString, int32_t>, MemoryLabel::Serialization>>
        IndexByPath;
    typedef std::vector<CoreString, stl_allocator<CoreString, MemoryLabel::Serialization>> Paths;

    IndexByPath m_IndexByLowerCasePath;
    Paths m_Paths;
};
