/*
 * Runs the file helpers, the File class and the copy and move operations against two places: a
 * folder on the device, reached through PathIn, and an in-memory handler mounted at "fake:/".
 * Paths in the first are checked with plain system calls, while the fake also records its calls
 * and can be told to fail. A test puts files in place, sets a fault on the fake if it needs one,
 * runs the operation, and then checks the result, both ends of the transfer and often the console.
 * A transfer between the two places crosses handlers and so cannot be a single rename. The folder
 * listings at the end of several tests show that no helper file stays behind.
 */
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/FileSystemHandler.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::FakeFileSystemHandler;
using kestrum::test::MakeFolder;
using kestrum::test::PathExists;
using kestrum::test::ReadWholeFile;
using kestrum::test::WriteWholeFile;

// The tests count these texts in the captured console, so they have to follow the wording that the
// move operation logs.
const char kRollbackMessage[] = "Error while rolling data back after failed file move operation";
const char kBackupDeleteMessage[] = "Unable to delete backup after file move operation";
const char kCleanupMessage[] = "Unable to cleanup copied data after failed file move operation";

// GoogleTest builds a new fixture for each test, so files and faults in the fake do not carry
// over. The file system is handed the address of m_Fake: the member exists before the constructor
// body mounts it, and the destructor body unmounts it before the member is destroyed.
class FileOperationsTest : public kestrum::test::FileSystemTestBase
{
protected:
    FileOperationsTest() { GetFileSystem()->Mount(&m_Fake); }
    ~FileOperationsTest() override { GetFileSystem()->Unmount(&m_Fake); }

    // Paths the fake holds besides its root.
    std::vector<std::string> FakePaths() const
    {
        // The first path is taken to be the root and dropped, so a fake holding only its root
        // gives an empty list. Paths() must return at least one item, because erasing begin() of
        // an empty vector is undefined.
        std::vector<std::string> paths = m_Fake.Paths();
        paths.erase(paths.begin());
        return paths;
    }

    FakeFileSystemHandler m_Fake{"fake:/"};
};

TEST_F(FileOperationsTest, AccessorsCloseOnlyWhatTheyOpened)
{
    FileAccessor never;
    EXPECT_TRUE(never.Close());
    // An Open that fails on a missing file leaves nothing to close, so Close still reports
    // success, as it does for an accessor that was never opened.
    FileAccessor failed;
    EXPECT_FALSE(failed.Open(PathIn("missing").c_str(), kReadPermission, 0));
    EXPECT_TRUE(failed.Close());
    // A default-constructed entry is a different case from a missing file: here Close reports
    // failure too.
    FileAccessor unbound;
    EXPECT_FALSE(unbound.Open(FileEntry(), kReadPermission, 0));
    EXPECT_FALSE(unbound.Close());
    // The count starts at 5 so that the zero below proves the failed Read wrote to it.
    uint64_t count = 5;
    EXPECT_FALSE(unbound.Read(1, nullptr, count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(unbound.GetSize(), 0u);
}

TEST_F(FileOperationsTest, WholeFileReadsAndWrites)
{
    // The text starts non-empty for two reasons: a failed read must leave it alone, and reading
    // the empty file further down must replace it with "".
    std::string text = "untouched";
    EXPECT_FALSE(ReadTextFile(text, PathIn("missing").c_str()));
    EXPECT_EQ(text, "untouched");

    ASSERT_TRUE(WriteBytesToFile("", 0, PathIn("empty").c_str()));
    EXPECT_TRUE(ReadTextFile(text, PathIn("empty").c_str()));
    EXPECT_EQ(text, "");

    // The length argument decides how much is written, not the zero byte in the middle. The 2-byte
    // write that follows must cut the file down from 11 bytes, or "hi" would be read back with the
    // old tail.
    ASSERT_TRUE(WriteBytesToFile("hello\0world", 11, PathIn("text").c_str()));
    ASSERT_TRUE(WriteBytesToFile("hi", 2, PathIn("text").c_str()));
    EXPECT_TRUE(ReadTextFile(text, PathIn("text").c_str()));
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(GetFileLength(PathIn("text").c_str()), 2u);

    char buffer[4] = {};
    // Reading starts one byte into "hi", so the single byte fetched is 'i', and it lands at the
    // start of the buffer.
    EXPECT_TRUE(ReadFromFile(PathIn("text").c_str(), buffer, 1, 1));
    EXPECT_EQ(buffer[0], 'i');
    EXPECT_FALSE(ReadFromFile(PathIn("missing").c_str(), buffer, 0, 1));

    // A write that stores fewer bytes than asked is no success.
    m_Fake.GetFaults().writeChunkLimit = 3;
    EXPECT_FALSE(WriteBytesToFile("abcdef", 6, "fake:/short"));
    // This path is on the device, where the fake's write limit plays no part. It fails because the
    // parent folder does not exist and is not created on the way.
    EXPECT_FALSE(WriteBytesToFile("x", 1, PathIn("no-folder/file").c_str()));
}

TEST_F(FileOperationsTest, FoldersAndExistence)
{
    ConsoleCapture console;
    WriteWholeFile(PathIn("file"), "x");
    // A file in the way is a failure and an existing folder is a success, yet neither logs
    // anything. The console is checked after both calls.
    EXPECT_FALSE(CreateDirectory(PathIn("file").c_str()));
    EXPECT_TRUE(CreateDirectory(m_Folder.Path().c_str()));
    EXPECT_EQ(console.Text(), "");
    EXPECT_TRUE(CreateDirectory(PathIn("made").c_str()));
    EXPECT_TRUE(DirectoryExists(PathIn("made").c_str()));
    EXPECT_FALSE(FileExists(PathIn("made").c_str()));
    EXPECT_TRUE(FileExists(PathIn("file").c_str()));
    EXPECT_FALSE(FileExists(PathIn("missing").c_str()));
    EXPECT_FALSE(DirectoryExists(PathIn("file").c_str()));

    // Missing parents are not created: "a" does not exist, so "a/b" fails. Comparing the whole
    // console text also shows that this is the first and only message so far.
    EXPECT_FALSE(CreateDirectory(PathIn("a/b").c_str()));
    EXPECT_EQ(console.Text(), "CreateDirectory '" + PathIn("a/b") + "' failed: \n");

    EXPECT_TRUE(DeleteFileOrDirectory(PathIn("made").c_str()));
    EXPECT_FALSE(PathExists(PathIn("made")));
}

TEST_F(FileOperationsTest, FolderContentsReportWhetherTheFolderCouldBeListed)
{
    WriteWholeFile(PathIn("b"), "");
    WriteWholeFile(PathIn("a"), "");
    WriteWholeFile(PathIn(".dot"), "");
    std::set<std::string> items;
    EXPECT_TRUE(GetFolderContentsAtPath(m_Folder.Path().c_str(), kEnumSkipHiddenFiles, items));
    EXPECT_EQ(items, (std::set<std::string>{PathIn("a"), PathIn("b")}));

    std::set<std::string> none;
    // The return value tells a folder that cannot be listed from one that is empty, since the set
    // is empty in both cases. A path that names a file cannot be listed either.
    EXPECT_FALSE(GetFolderContentsAtPath(PathIn("missing").c_str(), 0, none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(GetFolderContentsAtPath(PathIn("a").c_str(), 0, none));
}

TEST_F(FileOperationsTest, FileOpenRetriesWithTheOption)
{
    m_Fake.AddFile("fake:/late", "ready");
    // Three opens fail and the fourth succeeds, which gives the count of 4. OpenAttempts keeps
    // adding up over the whole test.
    m_Fake.GetFaults().failingOpens = 3;
    File file;
    ASSERT_TRUE(file.Open("fake:/late", kReadPermission, File::kOpenRetry));
    EXPECT_EQ(m_Fake.OpenAttempts(), 4);
    EXPECT_TRUE(file.IsOpen());
    char buffer[8];
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(file.GetPosition(), 3u);
    // ReadAt moves the position as well: from offset 1 only 4 of the 8 bytes asked for exist in
    // "ready", and the position ends at 1 + 4 = 5, not at the earlier 3.
    EXPECT_EQ(file.ReadAt(1, buffer, 8), 4u);
    EXPECT_EQ(file.GetPosition(), 5u);
    EXPECT_EQ(file.GetFileLength(), 5u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());

    // Without the retry option one failure is final, so the count goes from 4 to just 5.
    m_Fake.GetFaults().failingOpens = 1;
    EXPECT_FALSE(file.Open("fake:/late", kReadPermission, 0x1));
    EXPECT_EQ(m_Fake.OpenAttempts(), 5);
    EXPECT_FALSE(file.IsOpen());

    // Six failures outlast the retries: the count goes from 5 to 10, so a retrying open gives up
    // after five attempts.
    m_Fake.GetFaults().failingOpens = 6;
    EXPECT_FALSE(file.Open("fake:/late", kReadPermission, File::kOpenRetry));
    EXPECT_EQ(m_Fake.OpenAttempts(), 10);
}

TEST_F(FileOperationsTest, AShortWriteFailsButAdvancesThePosition)
{
    m_Fake.GetFaults().writeChunkLimit = 8;
    File file;
    ASSERT_TRUE(file.Open("fake:/out", kWritePermission, 0));
    // Of the 10 bytes 8 are stored, so the call fails with the position at 8. The next write
    // continues there: "89" is lost and "ab" follows "01234567".
    EXPECT_FALSE(file.Write("0123456789", 10));
    EXPECT_EQ(file.GetPosition(), 8u);
    EXPECT_TRUE(file.Write("ab", 2));
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(m_Fake.Contents("fake:/out"), "01234567ab");
}

TEST_F(FileOperationsTest, AMoveWithinTheDeviceIsOneRename)
{
    WriteWholeFile(PathIn("from"), "data");
    struct stat before;
    // A rename keeps the inode number. A copy made while the source still exists would get another
    // one, so comparing the numbers tells the two apart.
    ASSERT_EQ(stat(PathIn("from").c_str(), &before), 0);
    FileEntry from(PathIn("from").c_str());
    FileEntry to(PathIn("to").c_str());
    EXPECT_TRUE(MoveFileOrDirectory(from, to, 0));
    struct stat after;
    ASSERT_EQ(stat(PathIn("to").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(PathExists(PathIn("from")));

    // A rename that fails for another reason than the device is not retried as a copy.
    FileEntry missing(PathIn("missing").c_str());
    EXPECT_FALSE(MoveFileOrDirectory(missing, to, 0));
    // The error of a failed move is read from the source entry.
    EXPECT_EQ(missing.GetLastError(), kFileErrorNotFound);
    EXPECT_EQ(ReadWholeFile(PathIn("to")), "data");
}

TEST_F(FileOperationsTest, MovesAcrossHandlersCopyAndDelete)
{
    m_Fake.AddFile("fake:/file", "payload");
    FileEntry from("fake:/file");
    FileEntry to(PathIn("file").c_str());
    EXPECT_TRUE(MoveFileOrDirectory(from, to, 0));
    EXPECT_EQ(ReadWholeFile(PathIn("file")), "payload");
    EXPECT_TRUE(FakePaths().empty());

    // A folder tree: the source is moved aside to ".tmp" and deleted there; nothing is left over.
    m_Fake.AddFolder("fake:/tree");
    m_Fake.AddFile("fake:/tree/a", "A");
    m_Fake.AddFolder("fake:/tree/sub");
    m_Fake.AddFile("fake:/tree/sub/b", "B");
    FileEntry tree("fake:/tree");
    FileEntry copy(PathIn("tree").c_str());
    EXPECT_TRUE(MoveFileOrDirectory(tree, copy, kMoveOverwrite));
    EXPECT_EQ(ReadWholeFile(PathIn("tree/a")), "A");
    EXPECT_EQ(ReadWholeFile(PathIn("tree/sub/b")), "B");
    EXPECT_TRUE(FakePaths().empty());
    const std::vector<std::string> calls = m_Fake.Calls();
    // The recorded calls are the only trace of the detour through ".tmp", as the fake is empty
    // again by now. Their exact text matters to these searches.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Move fake:/tree fake:/tree.tmp"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Delete fake:/tree.tmp"), calls.end());

    // And back from the device into the fake.
    FileEntry device(PathIn("tree").c_str());
    FileEntry back("fake:/back");
    EXPECT_TRUE(MoveFileOrDirectory(device, back, 0));
    EXPECT_FALSE(PathExists(PathIn("tree")));
    EXPECT_FALSE(PathExists(PathIn("tree.tmp")));
    EXPECT_EQ(m_Fake.Contents("fake:/back/sub/b"), "B");
}

TEST_F(FileOperationsTest, AFailedMoveRestoresTheDestinationFromItsBackup)
{
    WriteWholeFile(PathIn("new"), "new content");
    m_Fake.AddFile("fake:/dest", "old");
    ConsoleCapture console;

    // The write fails after 3 bytes: the destination is restored, the source stays.
    m_Fake.GetFaults().writeBudget = 3;
    FileEntry from(PathIn("new").c_str());
    FileEntry to("fake:/dest");
    EXPECT_FALSE(MoveFileOrDirectory(from, to, kMoveKeepBackup));
    EXPECT_EQ(m_Fake.Contents("fake:/dest"), "old");
    EXPECT_FALSE(m_Fake.HasFile("fake:/dest.bak"));
    EXPECT_EQ(ReadWholeFile(PathIn("new")), "new content");
    EXPECT_EQ(console.Text(), "");

    // The restoring rename fails too: one message naming the backup, which keeps the old data.
    m_Fake.GetFaults().writeBudget = 3;
    // The one rename allowed is the one that sets the destination aside. The second, which would
    // bring it back, fails. The write budget is set again above because the first attempt used it
    // up.
    m_Fake.GetFaults().movesBeforeFailure = 1;
    EXPECT_FALSE(MoveFileOrDirectory(from, to, kMoveKeepBackup));
    EXPECT_EQ(console.Count(kRollbackMessage), 1);
    EXPECT_EQ(console.Count("Backup is located at 'fake:/dest.bak'"), 1);
    EXPECT_EQ(console.Count(kCleanupMessage), 0);
    EXPECT_EQ(m_Fake.Contents("fake:/dest.bak"), "old");
    console.Clear();

    // Success, but the backup cannot be deleted: one message, and the move counts as done.
    m_Fake.GetFaults() = FakeFileSystemHandler::Faults();
    // After the failed rollback the old data sits at the backup path, so the destination has to be
    // put in place again.
    m_Fake.AddFile("fake:/dest", "old");
    // Only deletes in the fake fail. The source is on the device and can still be removed, which
    // the last check of this test relies on.
    m_Fake.GetFaults().failDeletes = true;
    FileEntry destination("fake:/dest");
    EXPECT_TRUE(MoveFileOrDirectory(from, destination, kMoveKeepBackup));
    EXPECT_EQ(console.Count(kBackupDeleteMessage), 1);
    EXPECT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(m_Fake.Contents("fake:/dest"), "new content");
    EXPECT_FALSE(PathExists(PathIn("new")));
}

TEST_F(FileOperationsTest, AFailedOverwritingCopyLeavesTheDestinationAsItWas)
{
    WriteWholeFile(PathIn("new"), "new content");
    m_Fake.AddFile("fake:/dest", "old");
    FileEntry from(PathIn("new").c_str());
    FileEntry to("fake:/dest");

    // The budget is set anew before each attempt, so that every copy gets 3 of its 11 bytes
    // written before it fails. The path list then shows that the partial data is gone.
    m_Fake.GetFaults().writeBudget = 3;
    EXPECT_FALSE(CopyFileOrDirectory(from, to, kMoveOverwrite));
    EXPECT_EQ(m_Fake.Contents("fake:/dest"), "old");
    EXPECT_EQ(FakePaths(), std::vector<std::string>{"fake:/dest"});
    // A plain copy onto an existing file is no different.
    m_Fake.GetFaults().writeBudget = 3;
    EXPECT_FALSE(CopyFileOrDirectory(from, to, 0));
    EXPECT_EQ(m_Fake.Contents("fake:/dest"), "old");
    // Nor is a move without a backup: the copy fails, the old destination stays.
    m_Fake.GetFaults().writeBudget = 3;
    EXPECT_FALSE(MoveFileOrDirectory(from, to, kMoveOverwrite));
    EXPECT_EQ(m_Fake.Contents("fake:/dest"), "old");
    EXPECT_EQ(FakePaths(), std::vector<std::string>{"fake:/dest"});

    // A budget of -1 lifts the limit, so the same copy now goes through.
    m_Fake.GetFaults().writeBudget = -1;
    EXPECT_TRUE(CopyFileOrDirectory(from, to, kMoveOverwrite));
    EXPECT_EQ(m_Fake.Contents("fake:/dest"), "new content");
    EXPECT_EQ(FakePaths(), std::vector<std::string>{"fake:/dest"});
}

TEST_F(FileOperationsTest, AReplacedFileKeepsItsPermissionsAndOwner)
{
    WriteWholeFile(PathIn("new"), "new content");
    WriteWholeFile(PathIn("dest"), "old");
    ASSERT_EQ(chmod(PathIn("dest").c_str(), 0604), 0);
    // Only a privileged process can give the destination another owner to keep.
    const bool privileged = geteuid() == 0;
    if (privileged)
    {
        ASSERT_EQ(chown(PathIn("dest").c_str(), 4321, 4322), 0);
    }
    FileEntry from(PathIn("new").c_str());
    FileEntry to(PathIn("dest").c_str());

    EXPECT_TRUE(CopyFileOrDirectory(from, to, kMoveOverwrite));
    EXPECT_EQ(ReadWholeFile(PathIn("dest")), "new content");
    struct stat status;
    ASSERT_EQ(stat(PathIn("dest").c_str(), &status), 0);
    // The mask drops the file type bits from st_mode and keeps the permission bits, so the result
    // can be compared with 0604.
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    if (privileged)
    {
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4322u);
    }
}

TEST_F(FileOperationsTest, ALinkedDestinationIsWrittenThrough)
{
    WriteWholeFile(PathIn("new"), "new content");
    MakeFolder(PathIn("real"));
    WriteWholeFile(PathIn("real/target"), "old");
    // A chain of two links, the first one relative.
    ASSERT_EQ(symlink("real/target", PathIn("inner").c_str()), 0);
    ASSERT_EQ(symlink(PathIn("inner").c_str(), PathIn("outer").c_str()), 0);
    FileEntry from(PathIn("new").c_str());
    FileEntry to(PathIn("outer").c_str());

    EXPECT_TRUE(CopyFileOrDirectory(from, to, kMoveOverwrite));
    EXPECT_EQ(ReadWholeFile(PathIn("real/target")), "new content");
    struct stat status;
    // lstat describes the link itself, where stat would follow it. Both links must survive, and
    // only the file at the end of the chain changes.
    ASSERT_EQ(lstat(PathIn("outer").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(lstat(PathIn("inner").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    std::set<std::string> items;
    EXPECT_TRUE(GetFolderContentsAtPath(PathIn("real").c_str(), 0, items));
    EXPECT_EQ(items, std::set<std::string>{PathIn("real/target")});

    // A loop of links is refused and creates nothing.
    ASSERT_EQ(symlink(PathIn("loop").c_str(), PathIn("loop").c_str()), 0);
    FileEntry loop(PathIn("loop").c_str());
    ConsoleCapture console;
    EXPECT_FALSE(CopyFileOrDirectory(from, loop, kMoveOverwrite));
    std::set<std::string> top;
    EXPECT_TRUE(GetFolderContentsAtPath(m_Folder.Path().c_str(), 0, top));
    // The five items are "new", "real", "inner", "outer" and "loop".
    EXPECT_EQ(top.size(), 5u);
}

TEST_F(FileOperationsTest, DestinationsOfEveryAllowedLengthCanBeReplaced)
{
    WriteWholeFile(PathIn("new"), "new content");
    FileEntry from(PathIn("new").c_str());
    // Folders of 100-byte names bring the path close to the limit; the last name fills the rest.
    std::string folder = m_Folder.Path();
    // Each round adds 101 bytes, the slash included. A start of 20 bytes ends at 20 + 8 * 101 =
    // 828, and a start below 800 cannot end above 900.
    while (folder.size() < 800)
    {
        folder += "/" + std::string(100, 'f');
        MakeFolder(folder);
    }
    // One byte of the buffer is left for the terminating zero. At this length not even a suffix
    // such as ".bak" fits behind the path, yet the overwrite has to work.
    const size_t longest = FileEntry::kPathBufferSize - 1;
    for (const size_t length : {longest - 40, longest - 37, longest - 36, longest - 1, longest})
    {
        SCOPED_TRACE(length);
        // With a folder of 828 bytes the name gets length - 829 letters, which with the slash
        // makes exactly the wanted length. The subtraction is unsigned, so the folder must stay
        // shorter than the wanted path by at least two bytes.
        const std::string path = folder + "/" + std::string(length - folder.size() - 1, 'd');
        WriteWholeFile(path, "old");
        FileEntry to(path.c_str());
        EXPECT_TRUE(CopyFileOrDirectory(from, to, kMoveOverwrite));
        EXPECT_EQ(ReadWholeFile(path), "new content");
        std::set<std::string> items;
        EXPECT_TRUE(GetFolderContentsAtPath(folder.c_str(), 0, items));
        EXPECT_EQ(items, std::set<std::string>{path});
        // The file is removed so that the listing in the next round finds only that round's
        // destination.
        remove(path.c_str());
    }
}

TEST_F(FileOperationsTest, OverwritingAFolderReplacesItWhole)
{
    MakeFolder(PathIn("source"));
    WriteWholeFile(PathIn("source/kept"), "new");
    MakeFolder(PathIn("dest"));
    WriteWholeFile(PathIn("dest/kept"), "old");
    WriteWholeFile(PathIn("dest/stale"), "stale");
    FileEntry from(PathIn("source").c_str());
    FileEntry to(PathIn("dest").c_str());

    // Without the option the items are copied into the existing folder.
    EXPECT_TRUE(CopyFileOrDirectory(from, to, 0));
    EXPECT_EQ(ReadWholeFile(PathIn("dest/kept")), "new");
    EXPECT_TRUE(PathExists(PathIn("dest/stale")));

    WriteWholeFile(PathIn("source/added"), "added");
    // With the option the old folder's contents go: "stale" survived the merge above and is
    // missing from the listing now.
    EXPECT_TRUE(CopyFileOrDirectory(from, to, kMoveOverwrite));
    std::set<std::string> items;
    EXPECT_TRUE(GetFolderContentsAtPath(PathIn("dest").c_str(), 0, items));
    EXPECT_EQ(items, (std::set<std::string>{PathIn("dest/added"), PathIn("dest/kept")}));
    std::set<std::string> top;
    EXPECT_TRUE(GetFolderContentsAtPath(m_Folder.Path().c_str(), 0, top));
    EXPECT_EQ(top, (std::set<std::string>{PathIn("dest"), PathIn("source")}));

    // A file over a folder.
    WriteWholeFile(PathIn("single"), "one");
    FileEntry single(PathIn("single").c_str());
    EXPECT_TRUE(CopyFileOrDirectory(single, to, kMoveOverwrite));
    EXPECT_EQ(ReadWholeFile(PathIn("dest")), "one");
}

TEST_F(FileOperationsTest, CopiesThatCannotProgressFail)
{
    // A handler whose reads succeed with nothing: the copy ends instead of spinning.
    m_Fake.AddFile("fake:/source", "0123456789");
    m_Fake.GetFaults().emptyReads = true;
    FileEntry from("fake:/source");
    FileEntry to(PathIn("copy").c_str());
    ConsoleCapture console;
    EXPECT_FALSE(MoveFileOrDirectory(from, to, 0));
    EXPECT_TRUE(m_Fake.HasFile("fake:/source"));
    // The failed move must also clear away the destination it had begun, and the source must still
    // be there.
    EXPECT_FALSE(PathExists(PathIn("copy")));
    EXPECT_FALSE(CopyFileOrDirectory(from, to, 0));

    // A folder that cannot be listed is not copied, and so not moved away either.
    m_Fake.GetFaults() = FakeFileSystemHandler::Faults();
    m_Fake.AddFolder("fake:/folder");
    m_Fake.AddFile("fake:/folder/item", "x");
    m_Fake.GetFaults().failListings = true;
    FileEntry folder("fake:/folder");
    FileEntry target(PathIn("folder").c_str());
    EXPECT_FALSE(MoveFileOrDirectory(folder, target, 0));
    EXPECT_TRUE(m_Fake.HasFile("fake:/folder/item"));
    EXPECT_FALSE(PathExists(PathIn("folder")));
    // The capture began before the first move, so this covers all three failures: none of them
    // logs a message.
    EXPECT_EQ(console.Text(), "");

    // An entry that was never given a path is refused as a source and as a destination.
    FileEntry unbound;
    EXPECT_FALSE(CopyFileOrDirectory(unbound, target, 0));
    EXPECT_FALSE(MoveFileOrDirectory(folder, unbound, 0));
}
}
