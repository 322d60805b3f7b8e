/*
 * Checks how files, folders, moves and listings behave for paths under "mem:/". The fixture holds
 * the file system that the process hands out, and the tests reach it both by calling it directly
 * and through ordinary entries and accessors, so path routing is exercised along with storage. The
 * static helpers write, read and probe whole files by path, and List turns an enumeration into a
 * set of paths. Since the tests share fixed names such as "mem:/folder" and "mem:/missing", each
 * needs to start without nodes left over from another.
 */
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileEntryInfo.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/Memory/MemoryFileSystem.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace
{
using kestrum::test::FileSystemTestBase;

// The process's memory file system, acquired as its users acquire it: paths under "mem:/" reach
// it through ordinary entries and accessors.
class MemoryFileSystemTest : public FileSystemTestBase
{
protected:
    MemoryFileSystemTest() : m_Memory(*GetFileSystem()->AcquireMemoryFileSystem()) {}

    // Stops at the first step that fails, so a true result means that open, write and close all
    // succeeded. The count in written is not compared with the size.
    static bool WriteFile(const std::string& path, const std::string& contents)
    {
        FileAccessor file;
        uint64_t written = 0;
        return file.Open(path.c_str(), kWritePermission, 0) && file.Write(contents.size(), contents.data(), written) &&
               file.Close();
    }

    // Returns nullopt when the file can't be opened, which keeps a missing or locked file apart
    // from an empty one, whose result is "".
    static std::optional<std::string> ReadFile(const std::string& path)
    {
        FileAccessor file;
        if (!file.Open(path.c_str(), kReadPermission, 0))
            return std::nullopt;
        std::string contents(file.GetSize(), '\0');
        uint64_t bytesRead = 0;
        // An empty file is not read at all: a read at the end of a file returns false, so the
        // expectation below would fail on it.
        if (!contents.empty())
        {
            EXPECT_TRUE(file.Read(contents.size(), &contents[0], bytesRead));
        }
        // Cutting to the count makes a short read show up as a shorter string instead of trailing
        // zero characters.
        return contents.substr(0, bytesRead);
    }

    static bool Exists(const std::string& path) { return FileEntry(path.c_str()).Exists(); }

    // Collects into a set because the tests don't depend on the order of an enumeration. The set
    // also merges duplicates, so a path reported twice would go unnoticed here. The enumeration
    // has to succeed, so failing cases call Enumerate directly.
    std::set<std::string> List(const std::string& folder, Recursion recursion, uint32_t flags = 0)
    {
        FileEntryInfoList items;
        EXPECT_TRUE(GetFileSystem()->Enumerate(FileEntry(folder.c_str()), items, recursion, flags)) << folder;
        std::set<std::string> paths;
        for (const FileEntryInfo& item : items)
            paths.insert(item.entry.GetPath());
        return paths;
    }

    MemoryFileSystem& m_Memory;
};

TEST_F(MemoryFileSystemTest, PathsUnderTheRootAreOneFileWhateverTheirCase)
{
    EXPECT_EQ(FileEntry("mem:/x").GetHandler(), &m_Memory);
    EXPECT_EQ(GetFileSystem()->AcquireMemoryFileSystem(), &m_Memory);
    ASSERT_TRUE(WriteFile("mem:/A/B.txt", "payload"));
    EXPECT_EQ(ReadFile("mem:/a/b.TXT"), "payload");
    EXPECT_EQ(ReadFile("mem://A/b.txt"), "payload");
    // Each row gives a path, the key it normalizes to and whether the memory file system claims
    // it. Keys are lower case and lose the root text and outer slashes: "mem:/folder/" becomes
    // "folder" and "mem:" becomes the empty key of the root. An unclaimed path is normalized too,
    // but keeps its root text, as "MEM:/x" gives "mem:/x".
    const struct
    {
        const char* path;
        const char* key;
        bool claimed;
    } cases[] = {
        {"mem:/Data/Level.bin", "data/level.bin", true},
        {"mem:", "", true},
        {"mem:/folder/", "folder", true},
        {"MEM:/x", "mem:/x", false}, // the root text itself is matched exactly
        {"memx/y", "memx/y", false},
        // A path that only holds the root text further on is no memory path.
        {"/var/cache/mem:/a/b.txt", "var/cache/mem:/a/b.txt", false},
        {"https://host/mem:/bundle", "https://host/mem:/bundle", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(m_Memory.NormalizePath(c.path), c.key);
        EXPECT_EQ(m_Memory.OwnsPath(c.path), c.claimed);
        EXPECT_EQ(FileEntry(c.path).GetHandler() == &m_Memory, c.claimed);
    }
    // The root is added only where it is absent, so making a path absolute twice does no harm.
    EXPECT_EQ(m_Memory.ToAbsolute("a/b"), "mem:/a/b");
    EXPECT_EQ(m_Memory.ToAbsolute("mem:/a/b"), "mem:/a/b");
    // A write meant for the device stays on the device.
    const std::string device = PathIn("mem:");
    // The device folder is itself named "mem:", so the full path holds "mem:/a.txt" further on.
    // Matching the root text anywhere but at the start would send this write to memory.
    kestrum::test::MakeFolder(device);
    ASSERT_TRUE(WriteFile(device + "/a.txt", "on disk"));
    EXPECT_EQ(kestrum::test::ReadWholeFile(device + "/a.txt"), "on disk");
    EXPECT_FALSE(Exists("mem:/a.txt"));
}

TEST_F(MemoryFileSystemTest, ReadersAndWritersExcludeEachOther)
{
    // Ten bytes, so the 16-byte reads below come up short and the appended text has a known place.
    ASSERT_TRUE(WriteFile("mem:/shared", "0123456789"));
    FileAccessor reader;
    ASSERT_TRUE(reader.Open("mem:/shared", kReadPermission, 0));
    FileAccessor second;
    ASSERT_TRUE(second.Open("mem:/shared", kReadPermission, 0)) << "readers share";

    // No writer while readers hold the file: their bytes stay whole.
    for (FilePermission permission : {kWritePermission, kReadWritePermission, kAppendPermission})
    {
        // A new accessor for each mode, so the error code checked belongs to this attempt alone.
        FileAccessor writer;
        EXPECT_FALSE(writer.Open("mem:/shared", permission, 0));
        EXPECT_EQ(writer.GetEntry().GetLastError(), kFileErrorAccessDenied);
    }
    char buffer[16];
    uint64_t bytesRead = 0;
    // Asking for 16 bytes with 10 left succeeds and reports 10. The next read starts at the end,
    // gets nothing and fails.
    EXPECT_TRUE(reader.Read(sizeof(buffer), buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, bytesRead), "0123456789");
    EXPECT_FALSE(reader.Read(sizeof(buffer), buffer, bytesRead)) << "the end reads as the end of a disk file does";
    // Two readers are open here, yet the entry isn't locked: IsLocked tells of a writer, not of
    // readers.
    EXPECT_FALSE(FileEntry("mem:/shared").IsLocked());
    // Both readers have to go before the append below can open; one left over would still deny it.
    reader.Close();
    second.Close();

    FileAccessor writer;
    // Append starts behind the existing content, so "AB" lands at offset 10 and the digits
    // survive.
    ASSERT_TRUE(writer.Open("mem:/shared", kAppendPermission, 0));
    EXPECT_TRUE(FileEntry("mem:/shared").IsLocked());
    FileAccessor blocked;
    EXPECT_FALSE(blocked.Open("mem:/shared", kReadPermission, 0));
    EXPECT_FALSE(blocked.Open("mem:/shared", kWritePermission, 0));
    uint64_t written = 0;
    EXPECT_TRUE(writer.Write(2, "AB", written));
    writer.Close();
    EXPECT_EQ(ReadFile("mem:/shared"), "0123456789AB");

    // A failed open for reading must not leave an empty file behind, while an open for writing
    // creates the file at once, before a byte is written or the accessor is closed.
    FileAccessor missing;
    EXPECT_FALSE(missing.Open("mem:/missing", kReadPermission, 0));
    EXPECT_EQ(missing.GetEntry().GetLastError(), kFileErrorNotFound);
    EXPECT_FALSE(Exists("mem:/missing"));
    FileAccessor created;
    EXPECT_TRUE(created.Open("mem:/missing", kWritePermission, 0));
    EXPECT_TRUE(Exists("mem:/missing"));
}

// The surviving names all begin with "data", so a delete that compared only that prefix would take
// them too. In byte order '-' and '.' come before '/', which puts "data-old" and "data.bak"
// between "data" and "data/a.bin"; the children of a folder are therefore not one unbroken run
// right after it.
TEST_F(MemoryFileSystemTest, FoldersDeleteWholeAndSpareTheirLookAlikes)
{
    for (const char* folder : {"mem:/data", "mem:/data/sub", "mem:/data-old"})
        ASSERT_TRUE(FileEntry(folder).CreateDirectory());
    EXPECT_FALSE(FileEntry("mem:/data").CreateDirectory()) << "it exists";
    for (const char* file : {"mem:/data/a.bin", "mem:/data/sub/b.bin", "mem:/database.txt", "mem:/data.bak"})
        ASSERT_TRUE(WriteFile(file, file));

    // A folder with content is refused without recursion, and the refusal must leave the children
    // in place.
    EXPECT_FALSE(GetFileSystem()->Delete("mem:/data", Recursion::kNonRecursive));
    EXPECT_TRUE(Exists("mem:/data/a.bin"));
    EXPECT_TRUE(GetFileSystem()->Delete("mem:/data", Recursion::kRecursive));
    for (const char* gone : {"mem:/data", "mem:/data/a.bin", "mem:/data/sub", "mem:/data/sub/b.bin"})
        EXPECT_FALSE(Exists(gone)) << gone;
    for (const char* kept : {"mem:/database.txt", "mem:/data.bak", "mem:/data-old"})
        EXPECT_TRUE(Exists(kept)) << kept;
    EXPECT_FALSE(GetFileSystem()->Delete("mem:/", Recursion::kRecursive)) << "the root stays";
    // The folder is already gone, so deleting it again reports failure.
    EXPECT_FALSE(GetFileSystem()->Delete("mem:/data", Recursion::kRecursive));
}

TEST_F(MemoryFileSystemTest, MovesReplaceFilesButNeverFolders)
{
    ASSERT_TRUE(WriteFile("mem:/source", "new"));
    ASSERT_TRUE(WriteFile("mem:/target", "old"));
    ASSERT_TRUE(FileEntry("mem:/folder").CreateDirectory());
    FileEntry source("mem:/source");
    FileEntry target("mem:/target");
    FileEntry folder("mem:/folder");
    // No folder "mem:/elsewhere" is created beforehand; the move to this path succeeds all the
    // same.
    FileEntry fresh("mem:/elsewhere/fresh");

    // These three refusals must leave the source untouched, because the move after them still has
    // to carry "new" to the target. A folder can be neither the target nor the source, and a file
    // can't be moved onto itself.
    EXPECT_FALSE(m_Memory.Move(source, folder));
    EXPECT_FALSE(m_Memory.Move(folder, fresh));
    EXPECT_FALSE(m_Memory.Move(source, source));
    EXPECT_TRUE(m_Memory.Move(source, target));
    EXPECT_EQ(ReadFile("mem:/target"), "new");
    EXPECT_FALSE(Exists("mem:/source"));

    // A file open on the source keeps reading what it read.
    FileAccessor open;
    // The reader opens under the old name and stays open across the move, which a reader on the
    // source doesn't prevent.
    ASSERT_TRUE(open.Open("mem:/target", kReadPermission, 0));
    EXPECT_TRUE(m_Memory.Move(target, fresh));
    EXPECT_FALSE(FileEntry("mem:/elsewhere/fresh").IsLocked());
    char buffer[8];
    uint64_t bytesRead = 0;
    EXPECT_TRUE(open.Read(sizeof(buffer), buffer, bytesRead));
    EXPECT_EQ(std::string(buffer, bytesRead), "new");
    FileAccessor writer;
    // The hold of the reader follows the file to its new name, so a writer is denied there
    // although the reader opened "mem:/target".
    EXPECT_FALSE(writer.Open("mem:/elsewhere/fresh", kWritePermission, 0)) << "its reader still holds the bytes";
    // With the reader gone, the refusal below can only come from the target that is open for
    // writing.
    open.Close();

    ASSERT_TRUE(WriteFile("mem:/busy", "x"));
    FileAccessor busy;
    ASSERT_TRUE(busy.Open("mem:/busy", kReadWritePermission, 0));
    EXPECT_FALSE(m_Memory.Move(fresh, busy.GetEntry())) << "a file open for writing is not replaced";
    // A refused move keeps its source.
    EXPECT_TRUE(Exists("mem:/elsewhere/fresh"));
}

// The sets are compared whole, so the memory root has to be empty when this test starts.
// "mem:/folder.txt" is there to show that it counts as a child of the root and not of
// "mem:/folder".
TEST_F(MemoryFileSystemTest, ListingsGiveChildrenOrTheWholeTree)
{
    ASSERT_TRUE(FileEntry("mem:/folder").CreateDirectory());
    for (const char* file : {"mem:/folder/x.TMP", "mem:/folder/keep.bin", "mem:/top.bin", "mem:/folder.txt"})
        ASSERT_TRUE(WriteFile(file, "."));
    EXPECT_EQ(List("mem:/", Recursion::kNonRecursive),
              (std::set<std::string>{"mem:/folder", "mem:/top.bin", "mem:/folder.txt"}));
    // Listings give the normalized spelling: the file written as "x.TMP" comes back as "x.tmp".
    EXPECT_EQ(List("mem:/", Recursion::kRecursive),
              (std::set<std::string>{"mem:/folder", "mem:/folder/x.tmp", "mem:/folder/keep.bin", "mem:/top.bin",
                                     "mem:/folder.txt"}));
    // The folder is named in another case and with a trailing slash, and still resolves to the
    // same node. The flag drops "x.tmp", though it was written with an upper-case extension.
    EXPECT_EQ(List("mem:/FOLDER/", Recursion::kNonRecursive, kEnumSkipTemporaryFiles),
              (std::set<std::string>{"mem:/folder/keep.bin"}));
    EXPECT_EQ(List("mem:/", Recursion::kRecursive, kEnumSkipFiles), (std::set<std::string>{"mem:/folder"}));
    FileEntryInfoList none;
    FileEntry file("mem:/folder/keep.bin");
    FileEntry missing("mem:/missing");
    // Enumerating a file or a missing path fails and adds nothing to the list.
    EXPECT_FALSE(m_Memory.Enumerate(file, none, Recursion::kNonRecursive, 0));
    EXPECT_FALSE(m_Memory.Enumerate(missing, none, Recursion::kNonRecursive, 0));
    EXPECT_TRUE(none.empty());

    // Times are the zero time; parents exist where a node does.
    const FileTimeStamp time = m_Memory.GetLastModificationTime(file);
    EXPECT_EQ(time.highSeconds + time.reserved + time.lowSeconds, 0u);
    std::string parent;
    // The parent comes back as a full path with its root and without a trailing slash.
    EXPECT_TRUE(m_Memory.GetParentDirectory("mem:/folder/keep.bin", parent));
    EXPECT_EQ(parent, "mem:/folder");
    EXPECT_STREQ(m_Memory.GetLastPathComponent("mem:/folder/keep.bin"), "keep.bin");
}
}
