/*
 * Tests the chain that joins several handlers into one, here a read-only fake archive in front of
 * the device. A fresh entry names the chain; opening it rebinds the entry to the handler that took
 * the open, and reads, writes and closing then go through that handler. Queries take the answer of
 * the first handler that holds the path, while listings gather from both. The chain keeps
 * addresses of handlers, so these have to outlive it.
 */
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileEntryInfo.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/HandlerChain.h"
#include "Runtime/FileSystems/LocalFileSystemHandler.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::FakeFileSystemHandler;
using kestrum::test::PathExists;
using kestrum::test::ReadWholeFile;
using kestrum::test::WriteWholeFile;

// The device under a read-only packed archive whose prefix is the data folder, the archive asked
// first: the shape of the root handler once the player data archive is mounted.
class HandlerChainTest : public kestrum::test::FileSystemTestBase
{
protected:
    // The handler pushed last is asked first, so the device goes in before the archive.
    HandlerChainTest()
    {
        m_Archive.GetFaults().readOnly = true;
        m_Chain.Push(GetFileSystem()->GetLocalFileSystem());
        m_Chain.Push(&m_Archive);
    }

    FileSystemHandler* Local() { return GetFileSystem()->GetLocalFileSystem(); }
    // An entry for the path served by the chain.
    FileEntry ChainEntry(const std::string& path)
    {
        FileEntry entry;
        entry.SetPathOnly(path.c_str());
        // The chain is bound by hand, since building the entry from text would pick the file
        // system's own root handler.
        m_Chain.InitEntry(entry);
        return entry;
    }

    // The prefix needs the base class's folder, which exists before this member. Declared ahead of
    // the chain, the archive is also destroyed after the chain that points to it.
    FakeFileSystemHandler m_Archive{m_Folder.Path() + "/", "Archive"};
    HandlerChain m_Chain;
};

TEST_F(HandlerChainTest, WritesSkipTheReadOnlyHandlerAndReachTheDevice)
{
    FileEntry entry = ChainEntry(PathIn("save.dat"));
    EXPECT_EQ(entry.GetHandler(), &m_Chain);
    ASSERT_TRUE(m_Chain.Open(entry, kWritePermission, 0));
    // The archive's prefix covers this path as well, but being read-only it refuses, and the chain
    // tries the device.
    EXPECT_EQ(entry.GetHandler(), Local());
    EXPECT_EQ(entry.GetAccessorHandler(), Local());
    uint64_t written = 0;
    EXPECT_TRUE(entry.GetAccessorHandler()->Write(entry, 5, "saved", written));
    EXPECT_TRUE(entry.GetAccessorHandler()->Close(entry));
    EXPECT_EQ(ReadWholeFile(PathIn("save.dat")), "saved");
    EXPECT_FALSE(m_Archive.HasFile(PathIn("save.dat")));

    // Reads go to the archive first.
    m_Archive.AddFile(PathIn("packed"), "from archive");
    FileAccessor packed;
    ASSERT_TRUE(packed.Open(ChainEntry(PathIn("packed")), kReadPermission, 0));
    EXPECT_EQ(packed.GetEntry().GetHandler(), &m_Archive);

    FileEntry folder = ChainEntry(PathIn("folder"));
    EXPECT_TRUE(m_Chain.CreateDirectory(folder));
    EXPECT_TRUE(PathExists(PathIn("folder")));
    EXPECT_TRUE(m_Chain.IsDirectory(folder));
    // The folder exists only on the device, so the delete has to get past the archive.
    EXPECT_TRUE(m_Chain.Delete(folder, Recursion::kNonRecursive));
    EXPECT_FALSE(m_Chain.ForceDelete(folder));
}

TEST_F(HandlerChainTest, QueriesFollowTheHandlerThatHoldsTheEntry)
{
    WriteWholeFile(PathIn("device-only"), "0123456789");
    // The two versions differ in length, six bytes against eight, so the size tells which handler
    // answered.
    WriteWholeFile(PathIn("both"), "device");
    m_Archive.AddFile(PathIn("both"), "archive!");

    FileEntry deviceOnly = ChainEntry(PathIn("device-only"));
    EXPECT_EQ(m_Chain.GetSize(deviceOnly), 10u);
    EXPECT_TRUE(m_Chain.Exists(deviceOnly));
    EXPECT_GT(m_Chain.GetLastModificationTime(deviceOnly).lowSeconds, 0u);
    FileEntry both = ChainEntry(PathIn("both"));
    EXPECT_EQ(m_Chain.GetSize(both), 8u);
    // Held only in the archive, which keeps no times.
    EXPECT_EQ(m_Chain.GetLastModificationTime(both).lowSeconds, 0u);
    FileEntry missing = ChainEntry(PathIn("missing"));
    EXPECT_EQ(m_Chain.GetSize(missing), 0u);
    EXPECT_FALSE(m_Chain.IsDirectory(missing));
    EXPECT_FALSE(m_Chain.IsSymLink(missing));

    // A relative path becomes one under the archive's prefix, the first answer that differs.
    EXPECT_EQ(m_Chain.ToAbsolute("level0"), PathIn("level0"));
    EXPECT_EQ(m_Chain.ToAbsolute("/abs"), "/abs");
    EXPECT_TRUE(m_Chain.OwnsPath("anything"));
    EXPECT_STREQ(m_Chain.GetName(), "Chain");
    std::string parent;
    EXPECT_TRUE(m_Chain.GetParentDirectory("/a/b", parent));
    EXPECT_EQ(parent, "/a");
    EXPECT_STREQ(m_Chain.GetLastPathComponent("/a/b"), "b");
}

TEST_F(HandlerChainTest, ListingsCombineEveryHandlerNewestFirst)
{
    WriteWholeFile(PathIn("shared"), "device");
    WriteWholeFile(PathIn("device"), "device");
    m_Archive.AddFile(PathIn("shared"), "archive");
    m_Archive.AddFile(PathIn("packed"), "archive");

    FileEntry folder = ChainEntry(m_Folder.Path());
    FileEntryInfoList items;
    EXPECT_TRUE(m_Chain.Enumerate(folder, items, Recursion::kNonRecursive, 0));
    std::vector<std::string> paths;
    for (const FileEntryInfo& item : items)
        paths.push_back(item.entry.GetPath());
    ASSERT_EQ(paths.size(), 4u);
    // The archive's items come first; an item in both is listed twice.
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 2),
              (std::vector<std::string>{PathIn("packed"), PathIn("shared")}));
    // The device's two items are counted and not compared by position, because a directory has no
    // fixed listing order.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), PathIn("shared")), 2);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), PathIn("device")), 1);

    FileEntry missing = ChainEntry(PathIn("missing"));
    FileEntryInfoList none;
    // A listing fails when neither handler has the folder, as opposed to succeeding with no items.
    EXPECT_FALSE(m_Chain.Enumerate(missing, none, Recursion::kNonRecursive, 0));
}

TEST_F(HandlerChainTest, TheChainItselfServesNoOpenFile)
{
    // With just the local handler in it, nothing read-only can be the reason for the refusals
    // below.
    HandlerChain single;
    single.Push(Local());
    WriteWholeFile(PathIn("file"), "abc");
    FileEntry entry;
    entry.SetPathOnly(PathIn("file").c_str());
    single.InitEntry(entry);
    EXPECT_TRUE(single.Exists(entry));
    EXPECT_EQ(single.GetSize(entry), 3u);

    char buffer[4];
    uint64_t count = 0;
    // The entry still names the chain, which keeps no stream, so data calls fail and the position
    // is zero. Closing succeeds because there is nothing to close.
    EXPECT_FALSE(single.Read(entry, 3, buffer, count));
    EXPECT_FALSE(single.ReadAt(entry, 0, 3, buffer, count));
    EXPECT_FALSE(single.Write(entry, 1, "x", count));
    EXPECT_FALSE(single.WriteAt(entry, 0, 1, "x", count));
    EXPECT_FALSE(single.Seek(entry, 0, kFileOriginBegin));
    EXPECT_FALSE(single.SetSize(entry, 0));
    EXPECT_EQ(single.GetPosition(entry), 0u);
    EXPECT_TRUE(single.Close(entry));

    ASSERT_TRUE(single.Open(entry, kReadPermission, 0));
    EXPECT_EQ(entry.GetAccessorHandler(), Local());
    // After the open, the same entry reads through the device handler. No terminator is added to
    // the buffer, so the string is built from the count.
    EXPECT_TRUE(entry.GetAccessorHandler()->Read(entry, 3, buffer, count));
    EXPECT_EQ(std::string(buffer, count), "abc");
}
}
