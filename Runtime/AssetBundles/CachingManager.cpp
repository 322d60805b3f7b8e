#include "Runtime/AssetBundles/CachingManager.h"

#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CacheFiles.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/FileOperations.h"

#include <cstdint>
#include <set>

CachingManager::CachingManager() : m_Cache(nullptr), m_CompressionEnabled(true) {}

CachingManager::~CachingManager()
{
    KS_DELETE(m_Cache, MemoryLabel::File);
}

void CachingManager::Initialize()
{
    KS_DELETE(m_Cache, MemoryLabel::File);
    m_Cache = KS_NEW(Cache, MemoryLabel::File)();
    // The only cache ever opened is the shared one.
    const char* sharedName = GetSharedFolderName();
    const std::string shared = GetCachingFolderPath(sharedName, false);
    if (!shared.empty() && DirectoryExists(shared.c_str()))
        m_Cache->RenewIndex(sharedName);
    m_Cache->SetMaximumAvailableDiskSpace(INT64_MAX);
    m_Cache->Open(sharedName);
    CleanTemporaryFolders();
}

void CachingManager::CleanTemporaryFolders()
{
    const std::string temp = GetCachingFolderPath("Temp", false);
    if (temp.empty() || !DirectoryExists(temp.c_str()))
        return;
    std::set<std::string> items;
    GetFolderContentsAtPath(temp.c_str(), 0, items);
    for (const std::string& item : items)
    {
        // A write in progress, in this process or another, holds its folder's "__lock".
        if (!FileExists(AppendPathName(item, "__lock").c_str()) || !IsFileLocked(item.c_str()))
            DeleteFileOrDirectory(item.c_str());
    }
}

void CachingManager::MarkNoLongerUsed(const std::string& path)
{
    m_Cache->MarkNoLongerUsed(path);
}

CachingManager& GetCachingManager()
{
    static CachingManager* manager = [] {
        CachingManager* made = KS_NEW(CachingManager, MemoryLabel::File)();
        made->Initialize();
        return made;
    }();
    return *manager;
}
