#pragma once

#include "Runtime/FileSystems/LocalFileSystemPosix.h"

// The local handler of the player: the application's folders come from the platform layer, and
// file flags carry the exclusion from device backups.
class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    // The application bundle's folder.
    std::string GetApplicationPath() override;
    // The bundle folder itself holds the packaged data.
    std::string GetApplicationContentsPath() override;
    // The user's caches folder.
    std::string GetCachesPath() override;
    // Bits 0x1 and 0x8 of the mask and value decide the backup exclusion of the path.
    bool SetFileFlags(FileEntry& entry, uint32_t mask, uint32_t value) override;
};
