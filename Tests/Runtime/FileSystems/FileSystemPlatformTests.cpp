/*
 * Checks what the application folder queries and the iPhone handler answer with no platform
 * installed, and that the process begins with one. The platform is process-wide, so a scope object
 * swaps it out. Tests declare that object after their set-up.
 */
#include "Runtime/FileSystems/ApplicationFolders.h"
#include "Runtime/FileSystems/FileSystemPlatform.h"
#include "Runtime/FileSystems/LocalFileSystemiPhone.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
// Takes the installed platform away for one test and puts it back.
class WithoutFileSystemPlatform
{
public:
    // The reference is bound in the initializer list, before null is installed, so it still names
    // the old platform.
    WithoutFileSystemPlatform() : m_Installed(GetFileSystemPlatform()) { SetFileSystemPlatform(nullptr); }
    ~WithoutFileSystemPlatform() { SetFileSystemPlatform(&m_Installed); }
    WithoutFileSystemPlatform(const WithoutFileSystemPlatform&) = delete;
    WithoutFileSystemPlatform& operator=(const WithoutFileSystemPlatform&) = delete;

private:
    IFileSystemPlatform& m_Installed;
};

TEST(FileSystemPlatform, WithoutAPlatformThereAreNoApplicationFoldersAndNoPlatformFlags)
{
    kestrum::test::EnsureMemoryManagerStarted();
    kestrum::test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/file";
    kestrum::test::WriteWholeFile(path, "x");
    // Being declared after the folder, this is destroyed first, so the platform is back when the
    // folder goes.
    WithoutFileSystemPlatform absent;

    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetTemporaryCachePath(), "");
    LocalFileSystemiPhone local;
    EXPECT_EQ(local.GetApplicationPath(), "");
    EXPECT_EQ(local.GetCachesPath(), "");
    FileEntry entry(path.c_str());
    EXPECT_FALSE(local.SetFileFlags(entry, 0x8, 0x8));
}

TEST(FileSystemPlatform, TheProcessStartsWithTheHostPlatformInstalled)
{
    EXPECT_FALSE(GetFileSystemPlatform().GetBundlePath().empty());
}
}
