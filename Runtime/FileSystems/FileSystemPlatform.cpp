/*
 * Holds the pointer to the installed platform services and hands out a stand-by object while there
 * is none, so callers get a reference and need no null check.
 */
#include "Runtime/FileSystems/FileSystemPlatform.h"

#include <atomic>

namespace
{
class AbsentFileSystemPlatform final : public IFileSystemPlatform
{
public:
    std::string GetBundlePath() override { return std::string(); }
    std::string GetDocumentsFolder() override { return std::string(); }
    std::string GetCachesFolder() override { return std::string(); }
    std::string GetLibraryFolder() override { return std::string(); }
    bool SetFileFlags(const char*, uint32_t, uint32_t) override { return false; }
};

// Initialised at compile time, so it can be used even during static initialisation of other files.
constinit AbsentFileSystemPlatform s_AbsentPlatform;
std::atomic<IFileSystemPlatform*> s_Platform{nullptr};
}

void SetFileSystemPlatform(IFileSystemPlatform* platform)
{
    // Stores the pointer without taking ownership; the platform must outlive its last use.
    s_Platform.store(platform, std::memory_order_release);
}

IFileSystemPlatform& GetFileSystemPlatform()
{
    IFileSystemPlatform* platform = s_Platform.load(std::memory_order_acquire);
    return platform != nullptr ? *platform : s_AbsentPlatform;
}
