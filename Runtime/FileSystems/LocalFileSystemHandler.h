#pragma once

#include "Runtime/FileSystems/FileSystemHandler.h"

#include <cstdint>
#include <string>

// The device's own file system: adds the well-known folders and the free space.
class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual std::string GetApplicationPath() = 0;
    // The folder of the application's packaged data.
    virtual std::string GetApplicationContentsPath() = 0;
    virtual std::string GetManagedPath() = 0;
    virtual std::string GetDataPath() = 0;
    virtual std::string GetCachesPath() = 0;
    virtual std::string GetUserDataPath() = 0;
    virtual std::string GetUserConfigPath() = 0;
    virtual std::string GetLastErrorString() = 0;
    // Bytes available to unprivileged users on the volume of the path.
    virtual bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) = 0;
};
