/*
 * Runs the POSIX and iPhone handlers on real files in a temporary folder, covering opening,
 * positions, path rules, links, listings, locks and application folders. An open or a lock keeps
 * its stream in the file entry, and later calls with that entry use it until it is closed or
 * unlocked. Failures come back as false, with the reason stored in the entry. Fake open errors, a
 * second process and a fake handler produce states that ordinary files cannot give reliably. Tests
 * that change the current directory set it back.
 */
#include "Classes/Kestrum/PlatformPaths.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileEntryInfo.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/LocalFileSystemPosix.h"
#include "Runtime/FileSystems/LocalFileSystemiPhone.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::PathExists;
using kestrum::test::ReadWholeFile;
using kestrum::test::ScopedEnvironment;
using kestrum::test::WriteWholeFile;

class LocalFileSystemTest : public kestrum::test::FileSystemTestBase
{
protected:
    LocalFileSystemHandler& Local() { return *GetFileSystem()->GetLocalFileSystem(); }
};

// Every fopen fails for the chosen mode with the chosen error.
class FailingOpenHandler : public LocalFileSystemiPhone
{
public:
    // The mode is kept as a pointer, so its text must outlive the handler; string literals do.
    FailingOpenHandler(const char* mode, int error) : m_Mode(mode), m_Error(error) {}

protected:
    // Overriding this one step reaches each mode that an open tries. Modes other than the chosen
    // one go to the real implementation, so a fallback with another mode can still succeed.
    FILE* OpenStream(const char* path, const char* mode) override
    {
        if (strcmp(mode, m_Mode) == 0)
        {
            // The open reads errno to decide what to do next: ENOENT allows the fallback, while
            // EIO ends the attempt. It therefore has to be set before returning null.
            errno = m_Error;
            return nullptr;
        }
        return LocalFileSystemPosix::OpenStream(path, mode);
    }

private:
    const char* m_Mode;
    int m_Error;
};

TEST_F(LocalFileSystemTest, ReadWriteOpenNeverTruncatesAnExistingFile)
{
    const std::string path = PathIn("keep");
    WriteWholeFile(path, "precious");

    // "r+b" failing for a reason other than a missing file: no fallback, the error is reported.
    FailingOpenHandler failing("r+b", EIO);
    FileEntry entry(path.c_str());
    EXPECT_FALSE(failing.Open(entry, kReadWritePermission, 0));
    EXPECT_EQ(entry.GetLastError(), kFileErrorFailed);
    // A fallback that truncated would have left the file empty.
    EXPECT_EQ(ReadWholeFile(path), "precious");

    // "r+b" reporting a missing file that exists by the time the fallback runs: it is opened as is.
    FailingOpenHandler racing("r+b", ENOENT);
    FileEntry raced(path.c_str());
    ASSERT_TRUE(racing.Open(raced, kReadWritePermission, 0));
    // The text is exactly eight bytes, which leaves no room for a terminator, so the count gives
    // the string its length.
    char buffer[8] = {};
    uint64_t read = 0;
    EXPECT_TRUE(racing.Read(raced, sizeof(buffer), buffer, read));
    EXPECT_EQ(std::string(buffer, read), "precious");
    EXPECT_TRUE(racing.Close(raced));
    EXPECT_EQ(ReadWholeFile(path), "precious");
}

TEST_F(LocalFileSystemTest, ReadsAtTheEndAndSeeks)
{
    const std::string path = PathIn("digits");
    WriteWholeFile(path, "0123456789");
    FileEntry entry(path.c_str());
    ASSERT_TRUE(Local().Open(entry, kReadPermission, 0));
    char buffer[16];
    // Starts at a value no read here returns, so that the zero below proves the count was written.
    uint64_t read = 99;

    EXPECT_TRUE(Local().Seek(entry, 0, kFileOriginEnd));
    // Reaching the end returns false without an error. A caller tells it from a real failure by
    // the entry's last error.
    EXPECT_FALSE(Local().Read(entry, 4, buffer, read));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(entry.GetLastError(), kFileErrorNone);
    // Reading at a given offset differs: 20 lies beyond the ten bytes, yet the call succeeds with
    // a count of zero.
    EXPECT_TRUE(Local().ReadAt(entry, 20, 4, buffer, read));
    EXPECT_EQ(read, 0u);

    // The rows run in order, each starting where the one before stopped. In a file of ten bytes, 3
    // from the start, then 2 onwards gives 5, and 4 back from the end gives 6. The raw origins 0
    // and 4 count from the start. The last row would land before the start, so the position stays
    // at 7.
    const struct
    {
        int64_t offset;
        int origin;
        uint64_t position;
    } seeks[] = {
        {3, kFileOriginBegin, 3},
        {2, kFileOriginCurrent, 5},
        {-4, kFileOriginEnd, 6},
        {1, 0, 1},
        {7, 4, 7},
        {-1, 99, 7},
    };
    for (const auto& seek : seeks)
    {
        SCOPED_TRACE(seek.origin);
        // The result is not checked, since the last row cannot succeed; the position afterwards is
        // what counts.
        Local().Seek(entry, seek.offset, static_cast<FileOrigin>(seek.origin));
        EXPECT_EQ(Local().GetPosition(entry), seek.position);
    }
    EXPECT_TRUE(Local().Read(entry, 2, buffer, read));
    EXPECT_EQ(std::string(buffer, read), "78");
    // Closing is repeatable: the second close succeeds, while a position query gives zero and a
    // read fails on the closed entry.
    EXPECT_TRUE(Local().Close(entry));
    EXPECT_EQ(Local().GetPosition(entry), 0u);
    EXPECT_FALSE(Local().Read(entry, 2, buffer, read));
    EXPECT_TRUE(Local().Close(entry));
}

TEST_F(LocalFileSystemTest, APositionThatCannotBeReachedFailsTheReadOrWrite)
{
    const std::string path = PathIn("file");
    WriteWholeFile(path, "0123456789");
    FileEntry entry(path.c_str());
    ASSERT_TRUE(Local().Open(entry, kReadWritePermission, 0));
    // Leaves the stream at 4, so a read that ignored its failed seek would return "45", and such a
    // write would damage those bytes.
    ASSERT_TRUE(Local().Seek(entry, 4, kFileOriginBegin));

    // This is above the largest signed 64-bit offset. Taken as a signed number it becomes
    // negative, so no seek can reach it.
    const uint64_t unreachable = (uint64_t(1) << 63) + 2;
    char buffer[4];
    uint64_t count = 99;
    EXPECT_FALSE(Local().ReadAt(entry, unreachable, 2, buffer, count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(entry.GetLastError(), kFileErrorFailed);
    EXPECT_FALSE(Local().WriteAt(entry, unreachable, 2, "XY", count));
    EXPECT_EQ(count, 0u);

    EXPECT_TRUE(Local().WriteAt(entry, 8, 2, "XY", count));
    EXPECT_TRUE(Local().ReadAt(entry, 1, 2, buffer, count));
    EXPECT_EQ(std::string(buffer, count), "12");
    // Growing the file from 10 to 12 bytes fills the new end with zeros.
    EXPECT_TRUE(Local().SetSize(entry, 12));
    EXPECT_EQ(Local().GetSize(entry), 12u);
    EXPECT_TRUE(Local().Close(entry));
    // The explicit length is needed because the expected text contains zero bytes. Digits 4 and 5
    // being intact shows that the refused write touched nothing.
    EXPECT_EQ(ReadWholeFile(path), std::string("01234567XY\0\0", 12));
}

TEST_F(LocalFileSystemTest, PathTable)
{
    // A fixed home and current directory make the absolute column predictable.
    ScopedEnvironment home("HOME", "/home/player");
    const std::string previous = FileSystem::SetCurrentDirectory("/work/game");
    // Both kinds of slash separate components, but the absolute form keeps backslashes as they
    // are. Trailing separators are skipped when looking for the parent, so "a/b//" has the parent
    // "a", while its last component is empty. A file directly under the root has a parent, and
    // that parent is the empty string.
    const struct
    {
        const char* path;
        bool hasParent;
        const char* parent;
        const char* lastComponent;
        const char* absolute;
    } rows[] = {
        {"a\\b\\", true, "a", "", "/work/game/a\\b\\"},
        {"abc", false, "-", "abc", "/work/game/abc"},
        {"/abc", true, "", "abc", "/abc"},
        {"/a/b/c.txt", true, "/a/b", "c.txt", "/a/b/c.txt"},
        {"a/b//", true, "a", "", "/work/game/a/b//"},
        {"a\\b", true, "a", "b", "/work/game/a\\b"},
        {"~/saves/slot1", true, "~/saves", "slot1", "/home/player/saves/slot1"},
        {"~", false, "-", "~", "/home/player"},
        {"", false, "-", "", "/work/game"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        // The rows without a parent expect this mark back, which shows that a failed call leaves
        // the output alone.
        std::string parent = "-";
        EXPECT_EQ(Local().GetParentDirectory(row.path, parent), row.hasParent);
        EXPECT_EQ(parent, row.parent);
        EXPECT_STREQ(Local().GetLastPathComponent(row.path), row.lastComponent);
        EXPECT_EQ(Local().ToAbsolute(row.path), row.absolute);
        // A leading tilde is expanded by ToAbsolute but does not make a path absolute. For the
        // empty row this compares the terminator.
        EXPECT_EQ(Local().IsAbsolute(row.path), row.path[0] == '/');
    }
    FileSystem::SetCurrentDirectory(previous.c_str());
}

TEST_F(LocalFileSystemTest, DeletingFoldersAndLinks)
{
    const std::string target = PathIn("target");
    kestrum::test::MakeFolder(target);
    WriteWholeFile(target + "/inside", "x");
    const std::string link = PathIn("link");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    FileEntry linkEntry(link.c_str());
    // The directory query follows the link, so a recursive delete has to test for a link first.
    // Otherwise it would empty the target, whose file is checked below.
    EXPECT_TRUE(linkEntry.IsDirectory());
    EXPECT_TRUE(Local().IsSymLink(linkEntry));
    EXPECT_TRUE(linkEntry.Delete(Recursion::kRecursive));
    EXPECT_FALSE(PathExists(link));
    EXPECT_EQ(ReadWholeFile(target + "/inside"), "x");

    kestrum::test::MakeFolder(target + "/sub");
    WriteWholeFile(target + "/sub/deeper", "y");
    FileEntry folder(target.c_str());
    // A folder with content is refused and its content is left alone.
    EXPECT_FALSE(folder.Delete(Recursion::kNonRecursive));
    EXPECT_TRUE(PathExists(target + "/inside"));
    EXPECT_TRUE(folder.Delete(Recursion::kRecursive));
    EXPECT_FALSE(PathExists(target));
    EXPECT_FALSE(folder.Delete(Recursion::kRecursive));
    // Deleting a folder that is already gone is an error here, whereas the forced delete below
    // accepts it.
    EXPECT_EQ(folder.GetLastError(), kFileErrorNotFound);
    EXPECT_TRUE(Local().ForceDelete(folder));
}

TEST_F(LocalFileSystemTest, ListingsAreDepthFirstAndFiltered)
{
    kestrum::test::MakeFolder(PathIn("a"));
    kestrum::test::MakeFolder(PathIn("a/b"));
    WriteWholeFile(PathIn("a/b/deep.txt"), "");
    WriteWholeFile(PathIn("a/file.txt"), "");
    WriteWholeFile(PathIn("top.tmp"), "");
    WriteWholeFile(PathIn(".hidden"), "");
    WriteWholeFile(PathIn("backup~"), "");
    kestrum::test::MakeFolder(PathIn("CVS"));
    kestrum::test::MakeFolder(PathIn(".git"));
    WriteWholeFile(PathIn(".git/config"), "");
    // The target does not exist, which gives the listing an item whose own target cannot be
    // queried.
    ASSERT_EQ(symlink("missing", PathIn("dangling").c_str()), 0);

    FileEntry folder(m_Folder.Path().c_str());
    FileEntryInfoList all;
    ASSERT_TRUE(Local().Enumerate(folder, all, Recursion::kRecursive, 0));
    // Every folder's records are directly followed by those of its sub-folders.
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (!all[i].isDirectory)
            continue;
        // The slash at the end keeps siblings apart: "a/" matches "a/b" but would not match "ab".
        const std::string prefix = std::string(all[i].entry.GetPath()) + "/";
        // Moves j past the unbroken run of records below folder i. Any record after it that still
        // has the prefix would mean the folder's contents were split.
        size_t j = i + 1;
        while (j < all.size() && strncmp(all[j].entry.GetPath(), prefix.c_str(), prefix.size()) == 0)
            ++j;
        for (size_t k = j; k < all.size(); ++k)
            EXPECT_NE(strncmp(all[k].entry.GetPath(), prefix.c_str(), prefix.size()), 0) << all[k].entry.GetPath();
    }
    // Returns a pointer into the list, or null for an unknown name, so the list must not change
    // while a result is in use.
    const auto find = [&](const std::string& name) -> const FileEntryInfo* {
        for (const FileEntryInfo& info : all)
        {
            if (PathIn(name) == info.entry.GetPath())
                return &info;
        }
        return nullptr;
    };
    ASSERT_NE(find("dangling"), nullptr);
    EXPECT_TRUE(find("dangling")->isSymLink);
    EXPECT_FALSE(find("dangling")->isDirectory);
    // With no target there is no time to report, and the field stays zero.
    EXPECT_EQ(find("dangling")->lastModified.lowSeconds, 0u);
    ASSERT_NE(find(".git"), nullptr);
    EXPECT_TRUE(find(".git")->isHidden);
    EXPECT_GT(find("a/file.txt")->lastModified.lowSeconds, 0u);
    // Seven items at the top, two in "a", one in "a/b" and one in ".git". The listed folder itself
    // is not among them.
    EXPECT_EQ(all.size(), 11u);

    // Strips the folder and its slash, then sorts, since the order of a directory is not fixed.
    // The check is an EXPECT because an ASSERT returns without a value, which a lambda with a
    // result cannot do.
    const auto names = [&](uint32_t flags, Recursion recursion) {
        FileEntryInfoList list;
        EXPECT_TRUE(Local().Enumerate(folder, list, recursion, flags));
        std::vector<std::string> result;
        for (const FileEntryInfo& info : list)
            result.push_back(info.entry.GetPath() + m_Folder.Path().size() + 1);
        std::sort(result.begin(), result.end());
        return result;
    };
    typedef std::vector<std::string> Names;
    // Skipping a hidden folder also skips what is in it, so ".git/config" is absent.
    EXPECT_EQ(names(kEnumSkipHiddenFiles | kEnumSkipHiddenDirectories, Recursion::kRecursive),
              (Names{"CVS", "a", "a/b", "a/b/deep.txt", "a/file.txt", "backup~", "dangling", "top.tmp"}));
    // The type flags drop only the hidden or only the visible of their kind.
    EXPECT_EQ(names(kEnumSkipFiles, Recursion::kNonRecursive), (Names{".git", ".hidden", "CVS", "a"}));
    // The visible folders are neither listed nor entered, which is why "a/file.txt" is missing.
    // The hidden ".git" is still listed and entered.
    EXPECT_EQ(names(kEnumSkipDirectories, Recursion::kRecursive),
              (Names{".git", ".git/config", ".hidden", "backup~", "dangling", "top.tmp"}));
    // The names dropped are ".git", ".hidden", "CVS" and "backup~"; "top.tmp" remains, as
    // temporary files have a flag of their own.
    EXPECT_EQ(names(kEnumSkipIgnoredNames, Recursion::kRecursive),
              (Names{"a", "a/b", "a/b/deep.txt", "a/file.txt", "dangling", "top.tmp"}));
    EXPECT_EQ(names(kEnumSkipTemporaryFiles | kEnumSkipDirectories, Recursion::kNonRecursive),
              (Names{".git", ".hidden", "backup~", "dangling"}));

    FileEntry missing(PathIn("missing").c_str());
    FileEntryInfoList none;
    EXPECT_FALSE(Local().Enumerate(missing, none, Recursion::kNonRecursive, 0));
    EXPECT_TRUE(none.empty());
}

TEST_F(LocalFileSystemTest, SymbolicLinksResolveAgainstTheirFolder)
{
    kestrum::test::MakeFolder(PathIn("links"));
    WriteWholeFile(PathIn("real"), "data");
    // A relative target is joined to the link's folder as plain text, so the ".." stays in the
    // result. The target need not exist, as "other" shows. A plain file resolves to itself and
    // counts as success.
    const struct
    {
        const char* link; // null: a plain file
        const char* target;
        std::string resolved;
    } rows[] = {
        {"links/relative", "../real", PathIn("links/../real")},
        {"links/absolute", "/etc/hostname", "/etc/hostname"},
        {"links/sibling", "other", PathIn("links/other")},
        {nullptr, nullptr, PathIn("real")},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.resolved);
        std::string path = PathIn("real");
        if (row.link != nullptr)
        {
            path = PathIn(row.link);
            ASSERT_EQ(symlink(row.target, path.c_str()), 0);
        }
        FileEntry entry(path.c_str());
        FileEntry target;
        EXPECT_TRUE(Local().ResolveSymLink(entry, target));
        EXPECT_EQ(target.GetPath(), row.resolved);
        EXPECT_EQ(target.GetHandler(), &Local());
    }
    // The relative target names the file itself, not a file beside the process's working folder.
    FileEntry link(PathIn("links/relative").c_str());
    FileEntry target;
    ASSERT_TRUE(Local().ResolveSymLink(link, target));
    // Existence is the real proof: the joined path, with its "..", has to lead to the file.
    EXPECT_TRUE(target.Exists());
}

// Links answer for what they point at; a dangling one is nothing.
TEST_F(LocalFileSystemTest, LinksExistAndAreFilesAsTheirTargets)
{
    WriteWholeFile(PathIn("real"), "data");
    kestrum::test::MakeFolder(PathIn("folder"));
    // The links are created as the loop runs, so "to-link" comes after the "to-file" link it
    // points to. It shows that a link to a link is followed to the end.
    const struct
    {
        const char* link;
        const char* target;
        bool exists;
        bool file;
    } rows[] = {
        {"to-file", "real", true, true},
        {"to-folder", "folder", true, false},
        {"dangling", "gone", false, false},
        {"to-link", "to-file", true, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.link);
        ASSERT_EQ(symlink(row.target, PathIn(row.link).c_str()), 0);
        FileEntry entry(PathIn(row.link).c_str());
        EXPECT_EQ(Local().Exists(entry), row.exists);
        EXPECT_EQ(Local().IsFile(entry), row.file);
        EXPECT_EQ(FileExists(PathIn(row.link).c_str()), row.file);
    }
}

// A child process holds an exclusive lock on the file until told to go.
class LockHolder
{
public:
    // Returns only after the child has reported its state, so the lock is in place once the object
    // exists. One pipe carries that report, the other keeps the child waiting. The checks are
    // EXPECTs because an ASSERT cannot be used in a constructor.
    explicit LockHolder(const std::string& path)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(m_Release), 0);
        m_Child = fork();
        if (m_Child == 0)
        {
            const int descriptor = open(path.c_str(), O_RDONLY);
            // The child sends a byte on failure too, so the parent's read ends and the check on
            // the letter fails instead of hanging.
            const char state = descriptor >= 0 && flock(descriptor, LOCK_EX) == 0 ? 'L' : 'F';
            if (write(ready[1], &state, 1) != 1)
                _exit(2);
            char ignored;
            // Blocks until the destructor writes its byte, and the lock is held for that long.
            if (read(m_Release[0], &ignored, 1) < 0)
                _exit(3);
            // The child must leave through _exit: returning would carry on the test in a second
            // process, and exit would run the handlers and flush the buffers inherited from the
            // parent.
            _exit(0);
        }
        char state = 0;
        EXPECT_EQ(read(ready[0], &state, 1), 1);
        EXPECT_EQ(state, 'L');
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHolder()
    {
        const char go = 'g';
        EXPECT_EQ(write(m_Release[1], &go, 1), 1);
        int status = 0;
        // Waiting for the child's end means its descriptor, and the lock with it, is gone when the
        // destructor returns. The check after the scope relies on this.
        waitpid(m_Child, &status, 0);
        close(m_Release[0]);
        close(m_Release[1]);
    }

private:
    // Kept as a member because the destructor needs it; the report pipe is finished with once the
    // constructor ends.
    int m_Release[2];
    pid_t m_Child;
};

TEST_F(LocalFileSystemTest, LocksHeldByOtherProcessesAndUnreadableFiles)
{
    kestrum::test::MakeFolder(PathIn("folder"));
    const std::string path = PathIn("folder/file");
    WriteWholeFile(path, "x");
    EXPECT_FALSE(IsFileLocked(path.c_str()));
    EXPECT_FALSE(IsFileLocked(PathIn("folder").c_str()));
    EXPECT_FALSE(IsFileLocked(PathIn("missing").c_str()));
    {
        LockHolder holder(path);
        EXPECT_TRUE(IsFileLocked(path.c_str()));
        // A folder counts as locked when a file below it is, also through a sub-folder, as the
        // next line shows.
        EXPECT_TRUE(IsFileLocked(PathIn("folder").c_str()));
        EXPECT_TRUE(IsFileLocked(m_Folder.Path().c_str()));
    }
    EXPECT_FALSE(IsFileLocked(path.c_str()));

    // A socket exists but cannot be opened for reading: it counts as locked.
    const std::string socketPath = PathIn("socket");
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The address holds its path in a small fixed array, and strcpy does not check the size.
    // Strictly less leaves room for the terminator.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    strcpy(address.sun_path, socketPath.c_str());
    // Binding is what creates the socket's file.
    ASSERT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_TRUE(IsFileLocked(socketPath.c_str()));
    close(descriptor);
}

TEST_F(LocalFileSystemTest, AFolderThatCannotBeListedCountsAsLocked)
{
    kestrum::test::FakeFileSystemHandler handler("fake:/");
    handler.AddFolder("fake:/folder");
    handler.GetFaults().failListings = true;
    GetFileSystem()->Mount(&handler);
    FileEntry folder("fake:/folder");
    // The local handler is asked, but the folder belongs to the fake, so the listing goes there.
    // When it fails, a lock inside cannot be ruled out, and the answer is yes; the same empty
    // folder is free once listings work.
    EXPECT_TRUE(Local().IsLocked(folder));
    handler.GetFaults().failListings = false;
    EXPECT_FALSE(Local().IsLocked(folder));
    GetFileSystem()->Unmount(&handler);
}

TEST_F(LocalFileSystemTest, LocksLiveAsLongAsTheirStream)
{
    const std::string path = PathIn("lock");
    FileEntry entry(path.c_str());
    // Unlocking an entry that holds no lock is a failure.
    EXPECT_FALSE(entry.Lock(kFileUnlock));
    // Taking a lock creates the missing file and leaves its stream in the entry.
    ASSERT_TRUE(entry.Lock(kFileLockExclusive));
    EXPECT_TRUE(PathExists(path));
    EXPECT_NE(entry.GetData(), nullptr);
    EXPECT_TRUE(IsFileLocked(path.c_str()));
    FileEntry second(path.c_str());
    // The exclusive lock also shuts out a second entry in the same process, and the refused
    // attempt leaves no stream behind.
    EXPECT_FALSE(second.Lock(kFileLockShared));
    EXPECT_EQ(second.GetData(), nullptr);
    EXPECT_TRUE(entry.Lock(kFileUnlock));
    EXPECT_EQ(entry.GetData(), nullptr);
    EXPECT_FALSE(IsFileLocked(path.c_str()));

    // A file object closed while it holds a lock lets go of it.
    File file;
    ASSERT_TRUE(file.Open(path.c_str(), kReadPermission, 0));
    ASSERT_TRUE(file.Lock(kFileLockExclusive));
    EXPECT_TRUE(IsFileLocked(path.c_str()));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(IsFileLocked(path.c_str()));
    {
        // No unlock is called here: the end of the scope destroys the entry, which lets go of the
        // lock.
        FileEntry scoped(path.c_str());
        ASSERT_TRUE(scoped.Lock(kFileLockShared));
        EXPECT_TRUE(IsFileLocked(path.c_str()));
    }
    EXPECT_FALSE(IsFileLocked(path.c_str()));
}

TEST_F(LocalFileSystemTest, CopiesAndMovesWithinTheDevice)
{
    WriteWholeFile(PathIn("empty"), "");
    FileEntry empty(PathIn("empty").c_str());
    FileEntry emptyCopy(PathIn("empty-copy").c_str());
    // There are no bytes to write, yet the destination must still be created.
    EXPECT_TRUE(Local().Copy(empty, emptyCopy));
    EXPECT_TRUE(PathExists(PathIn("empty-copy")));
    EXPECT_EQ(ReadWholeFile(PathIn("empty-copy")), "");

    const std::string big(200000, 'b');
    WriteWholeFile(PathIn("big"), big);
    FileEntry source(PathIn("big").c_str());
    FileEntry copy(PathIn("big-copy").c_str());
    EXPECT_TRUE(Local().Copy(source, copy));
    EXPECT_EQ(ReadWholeFile(PathIn("big-copy")), big);

    FileEntry missing(PathIn("missing").c_str());
    FileEntry moved(PathIn("moved").c_str());
    EXPECT_FALSE(Local().Move(missing, moved));
    // A failed move reports its reason on the source entry.
    EXPECT_EQ(missing.GetLastError(), kFileErrorNotFound);
    EXPECT_TRUE(Local().Move(copy, moved));
    EXPECT_EQ(copy.GetLastError(), kFileErrorNone);
    EXPECT_EQ(ReadWholeFile(PathIn("moved")), big);

    FileEntry created(PathIn("created").c_str());
    EXPECT_TRUE(Local().CreateAsFile(created));
    // This file already exists with 200000 bytes, and creating it again empties it.
    EXPECT_TRUE(Local().CreateAsFile(moved));
    EXPECT_EQ(ReadWholeFile(PathIn("moved")), "");
    EXPECT_GT(Local().GetLastModificationTime(created).lowSeconds, 0u);
    EXPECT_EQ(Local().GetLastModificationTime(missing).lowSeconds, 0u);
}

TEST_F(LocalFileSystemTest, FreeSpaceAndUserConfigFolder)
{
    ConsoleCapture console;
    // A recognizable value, checked below to show that a failed query leaves the output alone.
    uint64_t bytes = 7;
    const std::string missing = PathIn("missing");
    EXPECT_FALSE(Local().GetAvailableDiskSpace(missing.c_str(), bytes));
    // The number 2 is ENOENT, from the missing folder.
    EXPECT_EQ(console.Text(), "statvfs failed with errno=2; path was " + missing + "\n");
    EXPECT_EQ(bytes, 7u);
    console.Clear();

    {
        // The scope ends before the next one sets the variable, so the two changes do not overlap.
        // Without a home there is no config folder to name.
        ScopedEnvironment home("HOME", nullptr);
        EXPECT_EQ(Local().GetUserConfigPath(), "");
    }
    ScopedEnvironment home("HOME", m_Folder.Path().c_str());
    kestrum::test::MakeFolder(PathIn(".config"));
    const std::string config = PathIn(".config/kestrum3d");
    // The first call creates the folder and prints a line. The later call finds it there and stays
    // silent.
    EXPECT_EQ(Local().GetUserConfigPath(), config);
    EXPECT_EQ(console.Text(), "Creating user config folder: " + config + "\n");
    struct stat status;
    ASSERT_EQ(stat(config.c_str(), &status), 0);
    // The mask removes the file type bits; what is left gives access to the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    console.Clear();
    EXPECT_EQ(Local().GetUserDataPath(), config);
    EXPECT_EQ(console.Text(), "");

    // The plain POSIX handler keeps its caches in the user data folder.
    LocalFileSystemPosix posix;
    EXPECT_EQ(posix.GetCachesPath(), config + "/Caches");
    EXPECT_TRUE(PathExists(config + "/Caches"));
    EXPECT_EQ(posix.GetApplicationPath(), "");
}

TEST_F(LocalFileSystemTest, ApplicationFoldersComeFromThePlatform)
{
    LocalFileSystemiPhone local;
    const std::string bundle = GetBundlePath();
    // An empty bundle path would make the comparisons below pass without proving much, so the test
    // stops here.
    ASSERT_FALSE(bundle.empty());
    EXPECT_EQ(local.GetApplicationPath(), bundle);
    EXPECT_EQ(local.GetApplicationContentsPath(), bundle);
    EXPECT_EQ(local.GetDataPath(), bundle + "/Data");
    EXPECT_EQ(local.GetManagedPath(), bundle + "/Data/Managed");
    EXPECT_EQ(local.GetCachesPath(), GetCachesFolderPath());
}

TEST_F(LocalFileSystemTest, FileFlagsMarkTheBackupExclusion)
{
    const std::string path = PathIn("cache");
    WriteWholeFile(path, "x");
    FileEntry entry(path.c_str());
    LocalFileSystemPosix posix;
    // The plain POSIX handler accepts the call but sets no mark.
    EXPECT_TRUE(posix.SetFileFlags(entry, 3, 3));
    EXPECT_FALSE(IsExcludedFromBackup(path.c_str()));

    // Through the entry's own handler the flags do take effect. Passing 3, 3 sets the mark, 1, 0
    // leaves it in place, and 8, 0 takes it away.
    EXPECT_TRUE(entry.SetFileFlags(3, 3));
    EXPECT_TRUE(IsExcludedFromBackup(path.c_str()));
    EXPECT_TRUE(entry.SetFileFlags(1, 0));
    EXPECT_TRUE(IsExcludedFromBackup(path.c_str()));
    EXPECT_TRUE(entry.SetFileFlags(8, 0));
    EXPECT_FALSE(IsExcludedFromBackup(path.c_str()));
    FileEntry missing(PathIn("missing").c_str());
    EXPECT_FALSE(missing.SetFileFlags(10, 10));
}
}
