#pragma once

#include <cstdint>
#include <string>

// What the file systems ask of the platform layer: the application's folders and the file flags
// only the platform knows (exclusion from device backups). The platform layer installs its
// implementation when the process starts; until then there are no such folders and no such flags
// (see GetFileSystemPlatform).
class IFileSystemPlatform
{
public:
    virtual ~IFileSystemPlatform() = default;

    // The application bundle's folder.
    virtual std::string GetBundlePath() = 0;
    // The user's documents and caches folders for this application; empty when there is none.
    virtual std::string GetDocumentsFolder() = 0;
    virtual std::string GetCachesFolder() = 0;
    // The application's Library folder; empty when there is none.
    virtual std::string GetLibraryFolder() = 0;
    // Applies the platform's part of a file-flags change to the path; false when it failed.
    virtual bool SetFileFlags(const char* path, uint32_t mask, uint32_t value) = 0;
};

// Null puts back the platform without services.
void SetFileSystemPlatform(IFileSystemPlatform* platform);
// The installed platform, else one whose folders are all empty and whose file flags cannot be set.
IFileSystemPlatform& GetFileSystemPlatform();
