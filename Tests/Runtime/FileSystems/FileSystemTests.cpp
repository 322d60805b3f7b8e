/*
 * Exercises the global file system: which handler a path is given, how entries store paths, and
 * how the player data archive joins the root handler. Building a FileEntry from text selects its
 * handler at that moment, so mounting or unmounting shows up in entries built afterwards. The
 * fakes that live on a test's stack are mounted by address and are unmounted before the test
 * returns. The current directory and the archive factory are static state, which the tests put
 * back or reset.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileEntryInfo.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/FileSystemHandler.h"
#include "Runtime/FileSystems/LocalFileSystemHandler.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::FakeFileSystemHandler;

class FileSystemTest : public kestrum::test::FileSystemTestBase
{
protected:
    FileSystem& Files() { return *GetFileSystem(); }
    FileSystemHandler* Local() { return Files().GetLocalFileSystem(); }
};

TEST_F(FileSystemTest, TheNewestMountedHandlerThatClaimsAPathServesIt)
{
    // Two handlers share a prefix, so that mount order alone decides between them; the third shows
    // that an unrelated mount does not get in the way.
    FakeFileSystemHandler older("fake:/", "Older");
    FakeFileSystemHandler newer("fake:/", "Newer");
    FakeFileSystemHandler other("other:/", "Other");

    // With nothing mounted the local handler takes any text, even a path with a prefix it does not
    // know.
    EXPECT_EQ(FileEntry("fake:/a").GetHandler(), Local());
    EXPECT_EQ(FileEntry("/tmp/a").GetHandler(), Local());
    EXPECT_STREQ(Local()->GetName(), "Local");

    Files().Mount(&older);
    Files().Mount(&other);
    Files().Mount(&newer);
    // Mounting null is accepted and must leave the lookups below unchanged.
    Files().Mount(nullptr);
    EXPECT_EQ(FileEntry("fake:/a").GetHandler(), &newer);
    EXPECT_EQ(FileEntry("fake:/a").GetAccessorHandler(), &newer);
    EXPECT_EQ(FileEntry("other:/a").GetHandler(), &other);
    EXPECT_EQ(FileEntry("/tmp/a").GetHandler(), Local());

    // Removing the newest handler uncovers the older one with the same prefix.
    Files().Unmount(&newer);
    EXPECT_EQ(FileEntry("fake:/a").GetHandler(), &older);

    // Mounted twice, unmounted once: both occurrences go.
    Files().Mount(&newer);
    Files().Mount(&newer);
    Files().Unmount(&newer);
    EXPECT_EQ(FileEntry("fake:/a").GetHandler(), &older);
    Files().Unmount(&older);
    Files().Unmount(&other);
    EXPECT_EQ(FileEntry("fake:/a").GetHandler(), Local());
}

TEST_F(FileSystemTest, BackslashesAreStoredAsSlashesWhileTheHandlerSeesTheTextAsPassed)
{
    // The prefix ends in a backslash, so it can match only the text as passed. If the handler were
    // chosen from the stored path, C:/Data/level0, the entry would fall to the local handler.
    FakeFileSystemHandler handler("C:\\", "Drive");
    Files().Mount(&handler);
    FileEntry entry("C:\\Data\\level0");
    EXPECT_STREQ(entry.GetPath(), "C:/Data/level0");
    EXPECT_EQ(entry.GetHandler(), &handler);
    EXPECT_STREQ(entry.GetLastPathComponent(), "level0");
    // The same path written with slashes is not claimed.
    EXPECT_EQ(FileEntry("C:/Data/level0").GetHandler(), Local());
    Files().Unmount(&handler);
}

TEST_F(FileSystemTest, CopiesAndClearedEntries)
{
    FileEntry entry((m_Folder.Path() + "/file").c_str());
    // An error is set on the source so that the copy's empty error state shows that errors do not
    // travel with a copy.
    entry.SetLastError(kFileErrorNotFound);
    FileEntry copy(entry);
    EXPECT_STREQ(copy.GetPath(), entry.GetPath());
    EXPECT_EQ(copy.GetHandler(), Local());
    EXPECT_EQ(copy.GetLastError(), kFileErrorNone);
    EXPECT_EQ(copy.GetData(), nullptr);

    // Clearing drops the handler along with the path, so the calls below have nobody to ask and
    // must answer false or zero by themselves.
    copy.Clear();
    EXPECT_STREQ(copy.GetPath(), "");
    EXPECT_EQ(copy.GetHandler(), nullptr);
    EXPECT_FALSE(copy.Exists());
    EXPECT_FALSE(copy.CreateDirectory());
    EXPECT_EQ(copy.GetSize(), 0u);
}

// Builds a path of exactly the given length below the folder, creating the folders on the way.
std::string PathOfLength(const std::string& folder, size_t length)
{
    std::string path = folder;
    // Folder names of 200 characters are added until the rest fits in one last name of at most
    // 200. With a folder of 20 characters and a length of 1039, five rounds give 1025, the slash
    // 1026, and 13 letters fill it up. The folder must be shorter than the length, because the
    // subtraction below is unsigned.
    while (path.size() + 1 + 200 < length)
    {
        path += "/" + std::string(200, 'd');
        kestrum::test::MakeFolder(path);
    }
    path += "/";
    path += std::string(length - path.size(), 'f');
    return path;
}

TEST_F(FileSystemTest, PathsTooLongForAnEntryAreRefusedNotCut)
{
    // A file whose path is exactly the longest an entry holds.
    const std::string longest = PathOfLength(m_Folder.Path(), FileEntry::kPathBufferSize - 1);
    // The buffer holds 1040 bytes, one of them for the terminator.
    ASSERT_EQ(longest.size(), 1039u);
    kestrum::test::WriteWholeFile(longest, "keep");
    EXPECT_TRUE(FileEntry(longest.c_str()).Exists());

    const std::string longer = longest + "x";
    ConsoleCapture console;
    FileEntry entry(longer.c_str());
    EXPECT_STREQ(entry.GetPath(), "");
    EXPECT_EQ(entry.GetHandler(), nullptr);
    EXPECT_EQ(entry.GetLastError(), kFileErrorFailed);
    EXPECT_EQ(console.Count("too long for a file operation"), 1);

    // Cut to 1039 bytes the path would name the existing file: nothing may reach it.
    EXPECT_FALSE(entry.Exists());
    EXPECT_FALSE(entry.Delete(Recursion::kNonRecursive));
    // These calls take plain text instead of an entry, so the refusal has to hold for them as
    // well.
    EXPECT_FALSE(DeleteFileOrDirectory(longer.c_str()));
    EXPECT_FALSE(WriteBytesToFile("gone", 4, longer.c_str()));
    FileAccessor accessor;
    EXPECT_FALSE(accessor.Open(longer.c_str(), kWritePermission, 0));
    // The refused write was also four bytes long, so the content is compared and not just the
    // size.
    EXPECT_EQ(kestrum::test::ReadWholeFile(longest), "keep");
}

TEST_F(FileSystemTest, AbsolutePathsAskTheMountedHandlersThenTheLocalOne)
{
    FakeFileSystemHandler handler("res:", "Catalog");
    Files().Mount(&handler);
    // The call returns the directory it replaces, which is kept so that it can be put back at the
    // end.
    const std::string previous = FileSystem::SetCurrentDirectory("/data/app");
    // The local handler treats only paths with a leading slash as absolute, so this answer has to
    // come from the mounted one.
    EXPECT_EQ(Files().ToAbsolute("res:icon.png"), "res:icon.png");
    EXPECT_TRUE(Files().IsAbsolute("res:icon.png"));
    // No mounted prefix matches here, so the local handler joins the name to the current
    // directory.
    EXPECT_EQ(Files().ToAbsolute("level0"), "/data/app/level0");
    EXPECT_FALSE(Files().IsAbsolute("level0"));
    EXPECT_TRUE(Files().IsAbsolute("/x"));
    EXPECT_EQ(PathToAbsolutePath("level0"), "/data/app/level0");
    EXPECT_TRUE(IsAbsolutePath("/x"));
    FileSystem::SetCurrentDirectory(previous.c_str());
    Files().Unmount(&handler);
}

TEST_F(FileSystemTest, CurrentDirectoryIsKeptWhole)
{
    // At 3001 characters this is far beyond what a file entry can hold; the current directory is
    // not bound by that limit.
    const std::string longPath = "/" + std::string(3000, 'c');
    const std::string previous = FileSystem::SetCurrentDirectory(longPath.c_str());
    EXPECT_EQ(FileSystem::SetCurrentDirectory("/other"), longPath);
    EXPECT_EQ(FileSystem::GetCurrentDirectory(), "/other");
    FileSystem::SetCurrentDirectory(previous.c_str());
}

TEST_F(FileSystemTest, EnumerationAndDeletionGoToTheOwningHandler)
{
    FakeFileSystemHandler handler("fake:/");
    handler.AddFolder("fake:/folder");
    handler.AddFile("fake:/folder/a", "1");
    Files().Mount(&handler);

    FileEntryInfoList items;
    EXPECT_TRUE(Files().Enumerate(FileEntry("fake:/folder"), items, Recursion::kNonRecursive, 0));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items[0].entry.GetPath(), "fake:/folder/a");
    // Listed entries carry a path but are not yet bound to a handler.
    EXPECT_EQ(items[0].entry.GetHandler(), nullptr);

    EXPECT_TRUE(Files().Delete("fake:/folder", Recursion::kRecursive));
    EXPECT_FALSE(handler.HasFolder("fake:/folder"));
    Files().Unmount(&handler);
}

// The archive half of the player data archive: a factory that installs a fake handler whose prefix
// is the data folder.
std::string s_FactoryDataFolder;
// Cleared by a test to make the factory return null, as a failed installation would.
bool s_FactorySucceeds = true;

// The prefix is the data folder plus a slash, so /x/Data gives a handler that claims
// /x/Data/enginemanagers. The handler is read-only, which lets writes pass on to the device. It is
// created on the heap because it has to outlive this call.
FileSystemHandler* InstallFakeArchive(const char* dataFolder, const char*)
{
    if (!s_FactorySucceeds)
        return nullptr;
    s_FactoryDataFolder = dataFolder;
    auto* archive = KS_NEW(FakeFileSystemHandler, MemoryLabel::File)(std::string(dataFolder) + "/", "Archive");
    archive->GetFaults().readOnly = true;
    archive->AddFile(std::string(dataFolder) + "/enginemanagers", "packed");
    return archive;
}

TEST_F(FileSystemTest, PlayerDataArchiveBecomesPartOfTheRootChain)
{
    const std::string data = m_Folder.Path() + "/Data";
    kestrum::test::MakeFolder(data);
    const std::string archivePath = data + "/data.kestrum3d";
    ConsoleCapture console;

    // No archive file: nothing changes and nothing is printed.
    FileSystem::SetPlayerDataArchiveFactory(&InstallFakeArchive);
    EXPECT_FALSE(Files().MountPlayerDataArchive(data.c_str(), archivePath.c_str()));
    EXPECT_EQ(Files().GetRootHandler(), Local());
    EXPECT_EQ(console.Text(), "");

    kestrum::test::WriteWholeFile(archivePath, "archive");
    // The archive file exists from here on, so the failure comes from the factory and is reported.
    s_FactorySucceeds = false;
    EXPECT_FALSE(Files().MountPlayerDataArchive(data.c_str(), archivePath.c_str()));
    EXPECT_EQ(console.Text(), "Failed to install Player data archive: " + archivePath + "!");
    EXPECT_EQ(Files().GetRootHandler(), Local());
    console.Clear();

    s_FactorySucceeds = true;
    ASSERT_TRUE(Files().MountPlayerDataArchive(data.c_str(), archivePath.c_str()));
    EXPECT_EQ(s_FactoryDataFolder, data);
    FileSystemHandler* root = Files().GetRootHandler();
    // A successful mount replaces the local handler as root with a chain.
    EXPECT_STREQ(root->GetName(), "Chain");
    EXPECT_STREQ(Files().GetPlayerDataArchive()->GetName(), "Archive");

    // A packed file opens from the archive, a device file from the device.
    FileAccessor packed;
    ASSERT_TRUE(packed.Open((data + "/enginemanagers").c_str(), kReadPermission, 0));
    EXPECT_EQ(packed.GetEntry().GetHandler(), Files().GetPlayerDataArchive());
    FileAccessor device;
    // The archive file lies under the archive's own prefix too, but the fake does not hold it, so
    // the open moves on to the device.
    ASSERT_TRUE(device.Open(archivePath.c_str(), kReadPermission, 0));
    EXPECT_EQ(device.GetEntry().GetHandler(), Local());
    // Opening narrows an entry to the handler that has the file; an entry that was merely built
    // still names the root.
    EXPECT_EQ(FileEntry(archivePath.c_str()).GetHandler(), root);

    EXPECT_FALSE(Files().MountPlayerDataArchive(data.c_str(), archivePath.c_str()));
    // The console was last cleared before the successful mount, so an exact match also shows that
    // success prints nothing.
    EXPECT_EQ(console.Text(), "Player data archive is already mounted!");
    FileSystem::SetPlayerDataArchiveFactory(nullptr);
}

TEST_F(FileSystemTest, LocalServicesAreForwardedToTheLocalHandler)
{
    uint64_t bytes = 0;
    EXPECT_TRUE(Files().GetAvailableDiskSpace(m_Folder.Path().c_str(), bytes));
    EXPECT_GT(bytes, 0u);
    EXPECT_EQ(Files().GetLastErrorString(), "");
    EXPECT_EQ(Files().GetApplicationContentsPath(), Files().GetLocalFileSystem()->GetApplicationContentsPath());
}
}
