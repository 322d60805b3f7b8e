/*
 * Builds the application's folder paths and creates folders, missing parents first. The data and
 * streaming paths are only joined strings, while the persistent and cache paths pass through
 * EnsureFolder, which creates the folder on demand with CreateDirectoryRecursive.
 */
#include "Runtime/FileSystems/ApplicationFolders.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/FileSystemPlatform.h"

namespace
{
// The folder when it exists or can be created, else "".
std::string EnsureFolder(const std::string& folder)
{
    if (folder.empty() || DirectoryExists(folder.c_str()))
        return folder;
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}
}

std::string GetDataPath()
{
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
        return std::string();
    return AppendPathName(fileSystem->GetApplicationContentsPath(), "Data");
}

std::string GetStreamingAssetsPath()
{
    return AppendPathName(GetDataPath(), "Raw");
}

std::string GetPersistentDataPath()
{
    return EnsureFolder(GetFileSystemPlatform().GetDocumentsFolder());
}

std::string GetTemporaryCachePath()
{
    return EnsureFolder(GetFileSystemPlatform().GetCachesFolder());
}

bool CreateDirectoryRecursive(const std::string& path)
{
    if (path.empty() || DirectoryExists(path.c_str()))
        return true;
    // For "a/b/c" with only "a" present, the first call recurses for "a/b", whose parent exists,
    // so "a/b" is made and then "a/b/c". Parents already made stay when a later step fails.
    const std::string parent = GetParentFolder(path);
    // An empty parent is the current directory, which exists.
    if (!parent.empty() && !DirectoryExists(parent.c_str()) && !CreateDirectoryRecursive(parent))
        return false;
    if (FileExists(path.c_str()))
        return false;
    return CreateDirectory(path.c_str());
}

std::string CreateUniqueTemporaryFolder(const std::string& base, int attempts, GUIDSource createGUID)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        // No separator is added: "tmp/" puts the folder inside tmp, while "tmp" makes a sibling
        // whose name starts with tmp.
        const std::string path = base + FormatGUID(createGUID());
        FileEntry entry(path.c_str());
        // An existing path is never returned, so the caller does not share a folder already in
        // use. Each retry draws a new GUID.
        if (entry.Exists())
        {
            WarningStringF("Temporary cache directory '%s' exists", path.c_str());
            continue;
        }
        if (!entry.CreateDirectory())
        {
            WarningStringF("Failed to create temporary cache directory '%s'", path.c_str());
            continue;
        }
        return path;
    }
    return std::string();
}
