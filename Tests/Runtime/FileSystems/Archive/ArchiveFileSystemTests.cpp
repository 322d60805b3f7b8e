/*
 * Checks that packed archives can be read through the same handler interface as files on the
 * device. Tests build small archives in a private folder, mount them or add their readers, and
 * then open, list or try to change the items by path. They cover a single open item, the handler
 * on its own with its path prefix, and finally the handler installed in the global FileSystem in
 * front of the device. Archive files are opened on demand, so several tests close, cut or delete
 * the file on disk and watch what the handler reports.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveFileSystem.h"
#include "Runtime/FileSystems/Archive/ArchiveReadFile.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileEntryInfo.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/LocalFileSystemHandler.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/CountingArchiveReader.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace kestrum::test;

class ArchiveFileSystemTest : public FileSystemTestBase
{
protected:
    // A container of the files in LZ4 blocks of 4 KiB, written to a file of the private folder.
    std::string WriteArchive(const std::vector<TestArchiveFile>& files, const std::string& name = "archive")
    {
        // All archives of a test go into one folder, so a test that writes two has to give them
        // different names.
        const std::string path = PathIn(name);
        WriteWholeFile(path, BuildFSArchive(LayoutOfFiles(files, 2, 4096)));
        return path;
    }

    // Ties the entry to the given handler directly instead of letting FileSystem choose one, so a
    // refusal seen in a test comes from that handler and not from another in the chain.
    static FileEntry Entry(FileSystemHandler& handler, const std::string& path)
    {
        FileEntry entry;
        entry.SetPathOnly(path.c_str());
        handler.InitEntry(entry);
        return entry;
    }

    // The item's bytes read through the handler; "<missing>" when it does not open.
    static std::string Contents(FileSystemHandler& handler, const std::string& path)
    {
        FileEntry entry = Entry(handler, path);
        if (!handler.Open(entry, kReadPermission, 0))
            return "<missing>";
        std::string contents(handler.GetSize(entry), '\0');
        uint64_t bytesRead = 0;
        // An empty item is skipped because reading at the end of an item reports failure, which
        // would fail the check although nothing is wrong.
        if (!contents.empty())
        {
            EXPECT_TRUE(handler.Read(entry, contents.size(), &contents[0], bytesRead));
        }
        handler.Close(entry);
        // The string was sized from GetSize; cutting it to bytesRead makes a short read show up as
        // a difference in the caller's comparison.
        return contents.substr(0, bytesRead);
    }
};

TEST_F(ArchiveFileSystemTest, AnOpenItemReadsAndSeeksWithinItsNode)
{
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(WriteArchive({{"before", "xx"}, {"digits", "0123456789"}, {"empty", ""}})),
              ArchiveReadResult::kSuccess);
    // Index 1 is "digits", as the directory keeps the order of the list. The two bytes of "before"
    // come first, so a read that ignored the item's own offset would return the wrong text.
    ArchiveReadFile file(*reader, reader->GetDirectory()[1]);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 10u);

    // Only a byte of the node can be sought; its end cannot.
    const struct
    {
        FileOrigin origin;
        uint64_t offset;
        bool succeeds;
        // Position expected after the call; a refused seek leaves it where it was.
        uint64_t position;
    } seeks[] = {
        {kFileOriginBegin, 9, true, 9},    {kFileOriginBegin, 10, false, 9}, {kFileOriginEnd, 1, true, 9},
        {kFileOriginEnd, 0, false, 9},     {kFileOriginBegin, 2, true, 2},   {kFileOriginCurrent, 3, true, 5},
        {kFileOriginCurrent, 5, false, 5}, {kFileOriginEnd, 10, true, 0},
    };
    // The rows share one open file, so their order matters: each starts where the last one ended.
    // From 2, moving on by 3 gives 5; another 5 would give 10, the end, and is refused.
    // kFileOriginEnd counts backwards, so 1 gives 10 - 1 = 9 and 10 gives 0.
    for (const auto& seek : seeks)
    {
        SCOPED_TRACE(testing::Message() << seek.origin << " " << seek.offset);
        EXPECT_EQ(file.Seek(seek.offset, seek.origin), seek.succeeds);
        EXPECT_EQ(file.GetPosition(), seek.position);
    }

    char buffer[16];
    uint64_t bytesRead = 0;
    // Asking for 16 bytes at 7 succeeds with the 3 that are left. A read may leave the position at
    // 10, where Seek cannot go, and only the next read, which finds no byte at all, returns false.
    EXPECT_TRUE(file.ReadAt(7, sizeof(buffer), buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, bytesRead), "789");
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_FALSE(file.Read(sizeof(buffer), buffer, bytesRead));
    EXPECT_EQ(bytesRead, 0u);
    EXPECT_FALSE(file.ReadAt(11, 1, buffer, bytesRead));
    // Starts at 5 to show that the refused write sets the count to 0 and does not just leave it
    // alone.
    uint64_t written = 5;
    EXPECT_FALSE(file.WriteAt(0, 2, "ab", written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(file.SetSize(3));

    // An item of no bytes still opens, and stays open until Close, but a read from it fails like a
    // read at the end.
    ArchiveReadFile empty(*reader, reader->GetDirectory()[2]);
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_EQ(empty.GetSize(), 0u);
    EXPECT_FALSE(empty.Read(sizeof(buffer), buffer, bytesRead));
    EXPECT_TRUE(empty.Close());
    EXPECT_FALSE(empty.IsOpen());
    reader->CloseFile();
}

TEST_F(ArchiveFileSystemTest, BytesMissingFromAMountedArchiveAreAnError)
{
    // The header and block info are whole; the second half of the node's stored bytes is not.
    FSArchiveLayout layout = LayoutOfFiles({{"CAB-cut", NoiseBytes(4000, 2)}}, 0, 1000);
    const std::string bytes = BuildFSArchive(layout);
    const std::string path = PathIn("cut");
    WriteWholeFile(path, bytes.substr(0, bytes.size() - 2000));
    ArchiveFileSystem archive("/cut");
    // Mounting needs only the header and block info, so the missing data goes unnoticed until it
    // is read.
    ASSERT_TRUE(archive.MountArchive(path.c_str(), nullptr));

    ConsoleCapture console;
    FileEntry entry = Entry(archive, "/cut/CAB-cut");
    ASSERT_TRUE(archive.Open(entry, kReadPermission, 0));
    std::string buffer(4000, '\0');
    uint64_t bytesRead = 0;
    // Of 4000 bytes, 0 to 1999 survive the cut, in blocks of 1000. This read needs just the first
    // block and succeeds.
    EXPECT_TRUE(archive.ReadAt(entry, 0, 1000, &buffer[0], bytesRead));
    // This read wants 1000 to 3999 and finds only the 1000 bytes before the cut. The message names
    // those 1000, but the caller gets false and a count of 0, not a partial result.
    EXPECT_FALSE(archive.ReadAt(entry, 1000, 3000, &buffer[0], bytesRead));
    EXPECT_EQ(bytesRead, 0u);
    EXPECT_EQ(console.Count("Archive file is truncated: read 1000 of 3000 bytes of 'CAB-cut' at 1000 in " + path), 1)
        << console.Text();
    archive.Close(entry);
}

TEST_F(ArchiveFileSystemTest, MountingNeedsAReadableArchiveOnce)
{
    const std::string path = WriteArchive({{"CAB-one", "one"}});
    const std::string notArchive = PathIn("not-archive");
    WriteWholeFile(notArchive, "plain text");
    ArchiveFileSystem archive("/mounted");
    ConsoleCapture console;
    EXPECT_FALSE(archive.MountArchive(PathIn("missing").c_str(), nullptr));
    EXPECT_EQ(console.Count("Unable to open archive file: " + PathIn("missing")), 1);
    EXPECT_FALSE(archive.MountArchive(notArchive.c_str(), nullptr));
    EXPECT_EQ(console.Count("Unable to read header from archive file: " + notArchive), 1);
    // Neither failed mount may leave a reader behind.
    EXPECT_FALSE(archive.HasReaders());

    ASSERT_TRUE(archive.MountArchive(path.c_str(), "first/"));
    // The same archive file is refused a second time even under another prefix, and the first
    // mount keeps working.
    EXPECT_FALSE(archive.MountArchive(path.c_str(), "second/"));
    EXPECT_EQ(Contents(archive, "/mounted/first/CAB-one"), "one");
    EXPECT_EQ(Contents(archive, "/mounted/second/CAB-one"), "<missing>");

    // An item whose archive file has gone cannot be opened.
    unlink(path.c_str());
    // Contents closed its item above, so this Open has to open the archive file again. With a
    // descriptor still held, unlink would not stop reads on a POSIX system.
    FileEntry entry = Entry(archive, "/mounted/first/CAB-one");
    // Exists is answered from the mounted items without touching the archive file, so it can be
    // true for an item that Open then refuses.
    EXPECT_TRUE(archive.Exists(entry));
    EXPECT_FALSE(archive.Open(entry, kReadPermission, 0));
    EXPECT_EQ(entry.GetLastError(), kFileErrorFailed);
    EXPECT_EQ(entry.GetData(), nullptr);
}

TEST_F(ArchiveFileSystemTest, ListingsWalkTheFolderInByteOrder)
{
    // Look-alike siblings of "data" sort on both sides of its items.
    const std::string path = WriteArchive({{"data", "", true},
                                           {"data/b", "", true},
                                           {"data/a", "A"},
                                           {"data/b/c", "C"},
                                           {"data-1", "1"},
                                           {"data.txt", "T"},
                                           {"datab", "B"},
                                           {"top", "top"}});
    // In byte order '-' and '.' come before '/', and 'b' after it. Thus "data-1" and "data.txt"
    // sort between "data" and "data/a", and "datab" follows the last "data/" item. A listing of
    // "data" has to step over the first two and stop before the third.
    ArchiveFileSystem archive("/bundle/");
    ASSERT_TRUE(archive.MountArchive(path.c_str(), nullptr));
    typedef std::vector<std::string> Paths;
    const struct
    {
        // The folder may be given with or without its closing slash. Results are spelled like the
        // request: an absolute folder lists absolute paths, a relative one relative paths, and ""
        // stands for the root.
        const char* folder;
        Recursion recursion;
        // False when the folder is missing, is a file, or lies outside the prefix; the list then
        // stays empty.
        bool listed;
        Paths paths;
    } cases[] = {
        {"/bundle",
         Recursion::kNonRecursive,
         true,
         {"/bundle/data", "/bundle/data-1", "/bundle/data.txt", "/bundle/datab", "/bundle/top"}},
        {"/bundle/",
         Recursion::kNonRecursive,
         true,
         {"/bundle/data", "/bundle/data-1", "/bundle/data.txt", "/bundle/datab", "/bundle/top"}},
        {"", Recursion::kNonRecursive, true, {"data", "data-1", "data.txt", "datab", "top"}},
        {"/bundle/data", Recursion::kNonRecursive, true, {"/bundle/data/a", "/bundle/data/b"}},
        {"data/", Recursion::kNonRecursive, true, {"data/a", "data/b"}},
        {"/bundle/data", Recursion::kRecursive, true, {"/bundle/data/a", "/bundle/data/b", "/bundle/data/b/c"}},
        {"/bundle/data/b", Recursion::kRecursive, true, {"/bundle/data/b/c"}},
        {"/bundle/missing", Recursion::kNonRecursive, false, {}},
        {"/bundle/top", Recursion::kNonRecursive, false, {}},
        {"/bundlex/data", Recursion::kNonRecursive, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << c.folder << "'"
                                        << (c.recursion == Recursion::kRecursive ? " recursive" : ""));
        FileEntry folder = Entry(archive, c.folder);
        FileEntryInfoList items;
        EXPECT_EQ(archive.Enumerate(folder, items, c.recursion, 0), c.listed);
        Paths paths;
        for (const FileEntryInfo& item : items)
        {
            paths.push_back(item.entry.GetPath());
            FileEntry listed = Entry(archive, item.entry.GetPath());
            EXPECT_EQ(item.isDirectory, archive.IsDirectory(listed)) << item.entry.GetPath();
            EXPECT_FALSE(item.isHidden);
        }
        EXPECT_EQ(paths, c.paths);
    }
    FileEntry root = Entry(archive, "/bundle");
    FileEntryInfoList files;
    EXPECT_TRUE(archive.Enumerate(root, files, Recursion::kRecursive, kEnumSkipDirectories | kEnumSkipTemporaryFiles));
    // The archive has 8 items, 2 of them folders, which leaves 6 files.
    EXPECT_EQ(files.size(), 6u);
}

TEST_F(ArchiveFileSystemTest, PathsAreClaimedOnlyWhereThePrefixBeginsThem)
{
    // The item "base" is a trap: cutting "/app/Data" off "/app/Database" leaves exactly that name.
    // A prefix may match only where a path component ends.
    const std::string path = WriteArchive({{"level0", "packed"}, {"base", "not this"}});
    ArchiveFileSystem archive("/app/Data/");
    ASSERT_TRUE(archive.MountArchive(path.c_str(), nullptr));
    const struct
    {
        const char* path;
        // Claimed depends on the path alone, while exists also needs an item. The mount folder
        // "/app/Data" is claimed, yet no item stands for it.
        bool claimed;
        bool exists;
    } cases[] = {
        {"/app/Data", true, false},
        {"/app/Data/level0", true, true},
        {"level0", false, true}, // a relative path names the item itself
        {"/app/Database", false, false},
        {"/app/Data-old/level0", false, false},
        {"/x/app/Data/level0", false, false},
        {"mem:/app/Data/level0", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(archive.OwnsPath(c.path), c.claimed);
        EXPECT_EQ(archive.IsAbsolute(c.path), c.claimed);
        FileEntry entry = Entry(archive, c.path);
        EXPECT_EQ(archive.Exists(entry), c.exists);
    }
    EXPECT_EQ(archive.ToAbsolute("level0"), "/app/Data/level0");
    EXPECT_EQ(archive.ToAbsolute("/app/Data/level0"), "/app/Data/level0");
    std::string parent;
    // The parent is filled in even though the call returns false. Here it is the mount folder,
    // which is not an item; the same call for "/ro/folder/file" further down returns true, its
    // parent being one.
    EXPECT_FALSE(archive.GetParentDirectory("/app/Data/level0", parent));
    EXPECT_EQ(parent, "/app/Data");

    // An empty prefix claims these paths too, even one with a scheme such as "mem:".
    ArchiveFileSystem everything("");
    EXPECT_TRUE(everything.OwnsPath("/any/path"));
    EXPECT_TRUE(everything.OwnsPath("mem:/x"));
}

TEST_F(ArchiveFileSystemTest, ALaterReaderShadowsAnItemAndTakesItAlongWhenRemoved)
{
    ScopedArchiveReader first;
    ASSERT_EQ(first.Initialize(WriteArchive({{"shared", "first"}, {"only-first", "1"}}, "first")),
              ArchiveReadResult::kSuccess);
    ScopedArchiveReader second;
    ASSERT_EQ(second.Initialize(WriteArchive({{"shared", "second"}}, "second")), ArchiveReadResult::kSuccess);
    // With both files closed, the handler must reopen them itself when an item is opened.
    first->CloseFile();
    second->CloseFile();

    ArchiveFileSystem archive("archive:/");
    EXPECT_TRUE(archive.AddReader(first.Get()));
    // The order of the two AddReader calls decides which "shared" is seen: the later one replaces
    // the earlier.
    EXPECT_TRUE(archive.AddReader(second.Get()));
    EXPECT_EQ(Contents(archive, "archive:/shared"), "second");

    // An item held open keeps its archive readable after the archive is removed.
    FileEntry open = Entry(archive, "archive:/shared");
    ASSERT_TRUE(archive.Open(open, kReadPermission, 0));
    // Replacing an item does not keep the old one in reserve. Once the second reader goes,
    // "shared" is gone altogether, while the first reader's other item remains.
    EXPECT_TRUE(archive.RemoveReader(second.Get()));
    FileEntry shared = Entry(archive, "archive:/shared");
    EXPECT_FALSE(archive.Exists(shared)) << "the earlier reader's item does not come back";
    EXPECT_EQ(Contents(archive, "archive:/only-first"), "1");
    EXPECT_TRUE(archive.HasReaders());
    char buffer[8];
    uint64_t bytesRead = 0;
    EXPECT_TRUE(archive.Read(open, sizeof(buffer), buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, bytesRead), "second");
    EXPECT_TRUE(archive.Close(open));

    EXPECT_TRUE(archive.RemoveReader(first.Get()));
    EXPECT_FALSE(archive.HasReaders());
    // Removing a reader that is no longer there still counts as success.
    EXPECT_TRUE(archive.RemoveReader(first.Get()));
}

TEST_F(ArchiveFileSystemTest, NothingInAnArchiveChanges)
{
    const std::string path = WriteArchive({{"folder", "", true}, {"folder/file", "kept"}});
    ArchiveFileSystem archive("/ro");
    ASSERT_TRUE(archive.MountArchive(path.c_str(), nullptr));
    FileEntry file = Entry(archive, "/ro/folder/file");
    FileEntry folder = Entry(archive, "/ro/folder");
    FileEntry other = Entry(archive, "/ro/other");
    // Refusing without an error is what lets a chain of handlers try the next one. An error set
    // here would look like a final failure.
    for (FilePermission permission : {kWritePermission, kReadWritePermission, kAppendPermission})
    {
        EXPECT_FALSE(archive.Open(file, permission, 0));
        EXPECT_EQ(file.GetLastError(), kFileErrorNone) << "a chain goes on to the device";
    }
    EXPECT_FALSE(archive.CreateDirectory(other));
    EXPECT_FALSE(archive.CreateAsFile(other));
    EXPECT_FALSE(archive.Delete(folder, Recursion::kRecursive));
    EXPECT_FALSE(archive.ForceDelete(folder));
    EXPECT_FALSE(archive.Copy(file, other));
    EXPECT_FALSE(archive.Lock(file, kFileLockExclusive));
    EXPECT_FALSE(archive.IsLocked(file));
    // The error state of the file entry is still clear after the refused Copy and Lock. Move is
    // the exception and sets kFileErrorNotSupported.
    EXPECT_EQ(file.GetLastError(), kFileErrorNone);
    EXPECT_FALSE(archive.Move(file, other));
    EXPECT_EQ(file.GetLastError(), kFileErrorNotSupported);
    EXPECT_EQ(Contents(archive, "/ro/folder/file"), "kept");
    EXPECT_FALSE(archive.Exists(other));
    EXPECT_STREQ(archive.GetLastPathComponent("/ro/folder/file"), "file");
    std::string parent;
    EXPECT_TRUE(archive.GetParentDirectory("/ro/folder/file", parent));
}

TEST_F(ArchiveFileSystemTest, ThePlayerDataArchiveShowsPackedFilesInTheDataFolder)
{
    const std::string data = PathIn("Data");
    MakeFolder(data);
    const std::string archivePath = data + "/data.kestrum3d";
    // 20000 bytes in blocks of 4096 take 5 blocks, so reading the first item whole has to cross
    // block borders.
    WriteWholeFile(archivePath, BuildFSArchive(LayoutOfFiles(
                                    {{"enginemanagers", PatternBytes(20000)}, {"level0", "packed level"}}, 2, 4096)));
    // "level0" is in the archive and on the device with different text, so the contents show which
    // of the two was read.
    WriteWholeFile(data + "/level0", "device level");
    WriteWholeFile(data + "/device.txt", "device only");

    ASSERT_TRUE(GetFileSystem()->MountPlayerDataArchive(data.c_str(), archivePath.c_str()));
    FileSystemHandler* archive = GetFileSystem()->GetPlayerDataArchive();
    EXPECT_STREQ(archive->GetName(), "Archive");
    const struct
    {
        std::string path;
        std::string contents;
        FileSystemHandler* handler;
    } cases[] = {
        {data + "/enginemanagers", PatternBytes(20000), archive},
        {data + "/level0", "packed level", archive},
        {data + "/device.txt", "device only", GetFileSystem()->GetLocalFileSystem()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        FileAccessor file;
        ASSERT_TRUE(file.Open(c.path.c_str(), kReadPermission, 0));
        // Checking the handler as well as the bytes shows that the device file was reached through
        // the local file system, and the others through the archive.
        EXPECT_EQ(file.GetEntry().GetHandler(), c.handler);
        std::string contents(file.GetSize(), '\0');
        uint64_t bytesRead = 0;
        EXPECT_TRUE(file.Read(contents.size(), &contents[0], bytesRead));
        EXPECT_TRUE(SameBytes(contents, c.contents));
    }
    // Written files go to the device.
    FileAccessor written;
    // The name exists only in the archive, which turns down opening for append without an error,
    // so the open passes on to the local file system.
    ASSERT_TRUE(written.Open((data + "/enginemanagers").c_str(), kAppendPermission, 0));
    EXPECT_EQ(written.GetEntry().GetHandler(), GetFileSystem()->GetLocalFileSystem());
}

TEST_F(ArchiveFileSystemTest, AnUnreadablePlayerDataArchiveIsNotInstalled)
{
    const std::string data = PathIn("Data");
    MakeFolder(data);
    const std::string archivePath = data + "/data.kestrum3d";
    WriteWholeFile(archivePath, "not an archive");
    ConsoleCapture console;
    // Two messages are expected, one for the unreadable header and one for the failed
    // installation. The handler must not stay behind half set up, so GetPlayerDataArchive has to
    // return null afterwards.
    EXPECT_FALSE(GetFileSystem()->MountPlayerDataArchive(data.c_str(), archivePath.c_str()));
    EXPECT_EQ(console.Count("Unable to read header from archive file: " + archivePath), 1);
    EXPECT_EQ(console.Count("Failed to install Player data archive: " + archivePath + "!"), 1);
    EXPECT_EQ(GetFileSystem()->GetPlayerDataArchive(), nullptr);
}
}
