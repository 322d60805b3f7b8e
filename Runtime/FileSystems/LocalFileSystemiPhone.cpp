#include "Runtime/FileSystems/LocalFileSystemiPhone.h"

#include "Classes/Kestrum/PlatformPaths.h"

std::string LocalFileSystemiPhone::GetApplicationPath()
{
    return GetBundlePath();
}

std::string LocalFileSystemiPhone::GetApplicationContentsPath()
{
    return GetApplicationPath();
}

std::string LocalFileSystemiPhone::GetCachesPath()
{
    return GetCachesFolderPath();
}

bool LocalFileSystemiPhone::SetFileFlags(FileEntry& entry, uint32_t mask, uint32_t value)
{
    LocalFileSystemPosix::SetFileFlags(entry, mask, value);
    return SetPlatformFileFlags(entry.GetPath(), mask, value);
}
