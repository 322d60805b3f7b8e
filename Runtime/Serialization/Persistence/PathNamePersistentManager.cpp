/*
 * Gives each path a file index, the position of its first spelling in the path list, and finds it
 * again through a map keyed by the lower-cased path. The base class keeps its stream records under
 * the same indices, and both lists grow together under the main lock.
 */
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Serialization/Files/SerializedFile.h"

namespace
{
constexpr uint32_t kPlayerCacheBlockCount = 2;

CoreString ToLowerASCII(const char* path)
{
    CoreString lower(path);
    for (char& character : lower)
    {
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return lower;
}
}

PathNamePersistentManager::PathNamePersistentManager(uint32_t cacheBlockCount) : PersistentManager(cacheBlockCount) {}

PathNamePersistentManager* PathNamePersistentManager::Create()
{
    return KS_NEW(PathNamePersistentManager, MemoryLabel::Manager)(kPlayerCacheBlockCount);
}

int32_t PathNamePersistentManager::InsertFileIdentifier(const FileIdentifier& file, bool create)
{
    return InsertPathName(file.pathName.c_str(), create);
}

int32_t PathNamePersistentManager::InsertPathName(const char* path, bool create)
{
    ScopedRankedLock lock(GetMainLock());
    CoreString key = ToLowerASCII(path);
    // The lower bound is either the match or the place where the new key belongs, so the insertion
    // below reuses it as its hint.
    const auto found = m_IndexByLowerCasePath.lower_bound(key);
    int32_t fileIndex = -1;
    if (found != m_IndexByLowerCasePath.end() && found->first == key)
        fileIndex = found->second;
    else if (create)
    {
        // The index is taken before the path is added: with three paths known, the new one gets 3,
        // and AddStreamRecord must follow so that record 3 exists too.
        fileIndex = static_cast<int32_t>(m_Paths.size());
        m_Paths.emplace_back(path);
        AddStreamRecord();
        m_IndexByLowerCasePath.emplace_hint(found, std::move(key), fileIndex);
    }
    return fileIndex;
}

CoreString PathNamePersistentManager::PathIDToPathName(int32_t fileIndex)
{
    ScopedRankedLock lock(GetMainLock());
    return fileIndex >= 0 && static_cast<size_t>(fileIndex) < m_Paths.size() ? m_Paths[fileIndex] : CoreString();
}

FileIdentifier PathNamePersistentManager::PathIDToFileIdentifier(int32_t fileIndex)
{
    FileIdentifier file;
    file.pathName = PathIDToPathName(fileIndex);
    return file;
}
