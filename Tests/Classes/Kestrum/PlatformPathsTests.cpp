/*
 * Checks where the bundle and library folders are looked for, that the cached getters keep their
 * first answer, and how the backup exclusion mark is stored on a file. The Find functions follow
 * the environment at each call, so one test can try several settings, while the cached library
 * path needs a process of its own.
 */
#include "Classes/Kestrum/PlatformFolders.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

TEST(PlatformPaths, FoldersFromTheEnvironment)
{
    ScopedEnvironment identifier("KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper");
    {
        ScopedEnvironment bundle("KESTRUM_BUNDLE_PATH", "/opt/tapper.app");
        EXPECT_EQ(FindBundlePath(), "/opt/tapper.app");
    }
    {
        // Without a configured path, the folder of the running program.
        ScopedEnvironment bundle("KESTRUM_BUNDLE_PATH", "relative/ignored");
        char program[4096] = {};
        // readlink adds no terminator; the zeroed buffer and the byte held back provide it.
        ASSERT_GT(readlink("/proc/self/exe", program, sizeof(program) - 1), 0);
        const std::string expected(program);
        EXPECT_EQ(FindBundlePath(), expected.substr(0, expected.rfind('/')));
    }
    {
        ScopedEnvironment state("XDG_STATE_HOME", "/state");
        EXPECT_EQ(FindLibraryFolderPath(), "/state/com.example.tapper");
        // XDG_STATE_HOME wins while it is set. Once it is unset the path is built from HOME, and
        // without HOME the result is an empty string.
        ScopedEnvironment unset("XDG_STATE_HOME", nullptr);
        ScopedEnvironment home("HOME", "/home/player");
        EXPECT_EQ(FindLibraryFolderPath(), "/home/player/.local/state/com.example.tapper");
        ScopedEnvironment noHome("HOME", nullptr);
        EXPECT_EQ(FindLibraryFolderPath(), "");
    }
    // Comparing addresses shows that repeated calls refer to one stored object, and that both
    // caches getters share theirs.
    EXPECT_EQ(&GetBundlePath(), &GetBundlePath());
    EXPECT_EQ(&GetCachesFolderPath(), &GetCachesFolder());
}

TEST(PlatformPathsDeathTest, TheLibraryFolderIsTheStateFolderOfTheEnvironmentAtTheFirstAsk)
{
    // A fresh process, in which nothing has asked yet: the first answer comes from the environment
    // and stays for the run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper", 1);
            setenv("XDG_STATE_HOME", "/state", 1);
            const char* first = GetLibraryFolderPath();
            const bool fromEnvironment = first != nullptr && std::string(first) == "/state/com.example.tapper";
            setenv("XDG_STATE_HOME", "/elsewhere", 1);
            const char* again = GetLibraryFolderPath();
            std::exit(fromEnvironment && again == first ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlatformPaths, BackupExclusionFollowsTheFlagBits)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/file";
    kestrum::test::WriteWholeFile(path, "x");
    // The rows run in order on one file, so each starts from the mark the row before left. For
    // example, {0xA, 0xA} sets it, and {0x8, 0x2} then clears it because the value lacks bit 0x8.
    const struct
    {
        uint32_t mask;
        uint32_t value;
        bool excludedAfter;
    } rows[] = {
        {0x0, 0x9, false},                   // neither mask bit: nothing happens
        {0x3, 0x3, true},  {0x1, 0x0, true}, // bit 0x1 alone with a clear value leaves it in place
        {0x2, 0x8, true},  {0x8, 0x0, false}, {0xA, 0xA, true}, {0x8, 0x2, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.mask << " " << row.value);
        EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), row.mask, row.value));
        EXPECT_EQ(IsExcludedFromBackup(path.c_str()), row.excludedAfter);
    }

    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), true));
    // Where the file system keeps user attributes, the mark is a single byte 1.
    char value = 1;
    getxattr(path.c_str(), "user.kestrum.excluded-from-backup", &value, 1);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), false));
    // Clearing a mark that is already gone still counts as success.
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), false));
    EXPECT_FALSE(IsExcludedFromBackup(path.c_str()));

    const std::string missing = folder.Path() + "/missing";
    EXPECT_FALSE(SetExcludedFromBackup(missing.c_str(), true));
    EXPECT_FALSE(SetPlatformFileFlags(missing.c_str(), 0x8, 0x8));
    // A missing file fails only when the mark has to change; this mask and value ask for no
    // change, so the call succeeds.
    EXPECT_TRUE(SetPlatformFileFlags(missing.c_str(), 0x1, 0x0));
}
}
