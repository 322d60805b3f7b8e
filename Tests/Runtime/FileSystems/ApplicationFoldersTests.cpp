/*
 * Checks how folders are created on disk and which paths the application reports for its data and
 * cache. Tests built on the fixture work below a private folder, with paths made by PathIn, and
 * have a file system in place. The last test leaves the fixture out to see what similar calls do
 * when there is none. Console messages are counted exactly, so an extra message fails a test as
 * well.
 */
#include "Classes/Kestrum/PlatformFolders.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Runtime/FileSystems/ApplicationFolders.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::PathExists;

class ApplicationFoldersTest : public kestrum::test::FileSystemTestBase
{
};

TEST_F(ApplicationFoldersTest, RecursiveCreationMakesEveryMissingLevel)
{
    EXPECT_TRUE(CreateDirectoryRecursive(PathIn("one/two/three")));
    EXPECT_TRUE(PathExists(PathIn("one/two")));
    EXPECT_TRUE(PathExists(PathIn("one/two/three")));
    // A folder that already exists counts as success, also when the path ends in a slash, and an
    // empty path has nothing to create.
    EXPECT_TRUE(CreateDirectoryRecursive(PathIn("one/two/three/")));
    EXPECT_TRUE(CreateDirectoryRecursive(""));

    kestrum::test::WriteWholeFile(PathIn("file"), "x");
    // A plain file in the way is a failure, both as the target itself and as a parent.
    EXPECT_FALSE(CreateDirectoryRecursive(PathIn("file")));
    EXPECT_FALSE(CreateDirectoryRecursive(PathIn("file/below")));
}

TEST_F(ApplicationFoldersTest, APathWithoutAParentIsCreatedInTheCurrentDirectory)
{
    // The current directory belongs to the whole process, so it is put back at the end. The checks
    // in between use EXPECT because a failed ASSERT would return before that happens.
    const std::string previous = FileSystem::SetCurrentDirectory(m_Folder.Path().c_str());
    EXPECT_TRUE(CreateDirectoryRecursive("single"));
    EXPECT_TRUE(PathExists(PathIn("single")));
    EXPECT_TRUE(CreateDirectoryRecursive("nested/level"));
    EXPECT_TRUE(PathExists(PathIn("nested/level")));
    kestrum::test::WriteWholeFile(PathIn("plain"), "x");
    EXPECT_FALSE(CreateDirectoryRecursive("plain"));
    FileSystem::SetCurrentDirectory(previous.c_str());
}

// Gives the same id on each call, so a second folder made from it in the same base must collide
// with the first.
KestrumGUID FixedGUID()
{
    KestrumGUID guid;
    guid.data[0] = 0x04030201;
    guid.data[3] = 0xF0E0D0C0;
    return guid;
}

TEST_F(ApplicationFoldersTest, UniqueTemporaryFolders)
{
    // The id is appended directly to the base, so the base has to bring its own slash.
    const std::string base = PathIn("Temp/");
    kestrum::test::MakeFolder(PathIn("Temp"));
    ConsoleCapture console;

    const std::string created = CreateUniqueTemporaryFolder(base, 3, &FixedGUID);
    EXPECT_EQ(created, base + FormatGUID(FixedGUID()));
    EXPECT_TRUE(PathExists(created));
    EXPECT_EQ(console.Text(), "");

    // Every attempt collides with the folder made above.
    EXPECT_EQ(CreateUniqueTemporaryFolder(base, 3, &FixedGUID), "");
    EXPECT_EQ(console.Count("Temporary cache directory '" + created + "' exists"), 3);
    EXPECT_EQ(console.Entries().size(), 3u);
    console.Clear();

    // Nothing can be created below a file.
    kestrum::test::WriteWholeFile(PathIn("blocked"), "x");
    EXPECT_EQ(CreateUniqueTemporaryFolder(PathIn("blocked/"), 3), "");
    // The ids are not known here, so only the start of the message, up to the base path, can be
    // matched.
    EXPECT_EQ(console.Count("Failed to create temporary cache directory '" + PathIn("blocked/")), 3);
    EXPECT_EQ(console.Entries().size(), 3u);

    const std::string random = CreateUniqueTemporaryFolder(base, 1);
    // The id is four 32-bit words written as 8 hex digits each, 4 * 8 = 32 characters with no
    // separators.
    EXPECT_EQ(random.size(), base.size() + 32);
    EXPECT_TRUE(PathExists(random));
    EXPECT_EQ(CreateUniqueTemporaryFolder(base, 0), "");
}

TEST_F(ApplicationFoldersTest, FoldersOfTheApplication)
{
    EXPECT_EQ(GetDataPath(), GetBundlePath() + "/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), GetBundlePath() + "/Data/Raw");

    // The platform folders are looked up once per process; this is the only test that asks.
    kestrum::test::ScopedEnvironment data("XDG_DATA_HOME", PathIn("data").c_str());
    // Both variables must be set before the first lookup below, because its result is kept.
    kestrum::test::ScopedEnvironment cache("XDG_CACHE_HOME", PathIn("cache").c_str());
    const std::string persistent = GetPersistentDataPath();
    EXPECT_EQ(persistent, GetDocumentsFolder());
    // rfind from position 0 is a prefix test. If something in the process looked the folders up
    // earlier, the variables come too late and the path lies elsewhere; the disk checks are then
    // skipped.
    if (persistent.rfind(m_Folder.Path(), 0) == 0)
    {
        EXPECT_TRUE(PathExists(persistent));
        EXPECT_TRUE(PathExists(GetTemporaryCachePath()));
    }
}

TEST(ApplicationFoldersWithoutFileSystemTest, NothingIsCreatedWithoutAFileSystem)
{
    // The checks below mean nothing if a file system is still installed, so the test stops here in
    // that case.
    ASSERT_EQ(GetFileSystem(), nullptr);
    EXPECT_EQ(GetDataPath(), "");
    EXPECT_FALSE(CreateDirectoryRecursive("/tmp/kestrum-never-created/child"));
    EXPECT_FALSE(PathExists("/tmp/kestrum-never-created"));
}
}
