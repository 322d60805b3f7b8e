/*
 * Answers folder queries from the platform layer, with the bundle folder serving as both
 * application and contents path, and hands file flags to the Posix base first and the platform
 * second.
 */
#include "Runtime/FileSystems/LocalFileSystemiPhone.h"

#include "Runtime/FileSystems/FileSystemPlatform.h"

std::string LocalFileSystemiPhone::GetApplicationPath()
{
    return GetFileSystemPlatform().GetBundlePath();
}

std::string LocalFileSystemiPhone::GetApplicationContentsPath()
{
    return GetApplicationPath();
}

std::string LocalFileSystemiPhone::GetCachesPath()
{
    return GetFileSystemPlatform().GetCachesFolder();
}

bool LocalFileSystemiPhone::SetFileFlags(FileEntry& entry, uint32_t mask, uint32_t value)
{
    LocalFileSystemPosix::SetFileFlags(entry, mask, value);
    // The result is the platform layer's answer alone.
    return GetFileSystemPlatform().SetFileFlags(entry.GetPath(), mask, value);
}
