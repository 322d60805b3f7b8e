// What every file system handler promises the file layer above it, checked over each of them and over
// the test double: reads in order that stop at the end, the open modes, positioned writes, folders
// that list and delete, moves and copies that keep the bytes, missing paths reported as missing,
// and entries that bind to the handler and give back what they hold. A read-only handler serves all
// the reads and refuses every change, leaving everything as it was.
//
// To hold a new handler to it, write its subject (the handler, an empty folder it serves, a way to
// put files there, and what kind of file system it is) and add it to FileSystemHandlerSubjects.

#include "Runtime/FileSystems/Archive/ArchiveFileSystem.h"
#include "Runtime/FileSystems/FileEntryInfo.h"
#include "Runtime/FileSystems/FileSystemHandler.h"
#include "Runtime/FileSystems/HandlerChain.h"
#include "Runtime/FileSystems/LocalFileSystemPosix.h"
#include "Runtime/FileSystems/Memory/MemoryFileSystem.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
using kestrum::test::FakeFileSystemHandler;
using kestrum::test::MakeFolder;
using kestrum::test::ScopedFileSystem;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;

// What a subject says of its kind of file system: whether it can be changed, whether names
// beginning with "." are hidden, whether a recursive listing still lists the items of a folder it
// leaves out, whether it copies files, and whether a file or folder needs its parent folder to exist.
struct DiskLikeTraits
{
    static constexpr bool kWritable = true;
    static constexpr bool kHidesDotNames = true;
    static constexpr bool kListsItemsOfSkippedFolders = false;
    static constexpr bool kCopies = true;
    static constexpr bool kNeedsParentFolders = true;
};

// The device's own file system, in a private temporary folder.
struct LocalSubject : DiskLikeTraits
{
    FileSystemHandler& Handler() { return handler; }
    std::string Root() const { return folder.Path(); }
    void AddFile(const std::string& path, const std::string& contents) { WriteWholeFile(path, contents); }
    void AddFolder(const std::string& path) { MakeFolder(path); }

    TemporaryFolder folder;
    LocalFileSystemPosix handler;
};

// The root handler once the player data archive is mounted: the device under a read-only archive
// that claims the same folder and is asked first.
struct ChainSubject : LocalSubject
{
    ChainSubject()
    {
        archive.GetFaults().readOnly = true;
        chain.Push(&handler);
        chain.Push(&archive);
    }
    FileSystemHandler& Handler() { return chain; }

    FakeFileSystemHandler archive{folder.Path() + "/", "Archive"};
    HandlerChain chain;
};

// The in-memory test double.
struct FakeSubject : DiskLikeTraits
{
    FakeSubject() { handler.AddFolder(Root()); }
    FileSystemHandler& Handler() { return handler; }
    std::string Root() const { return "fake:/contract"; }
    void AddFile(const std::string& path, const std::string& contents) { handler.AddFile(path, contents); }
    void AddFolder(const std::string& path) { handler.AddFolder(path); }

    FakeFileSystemHandler handler{"fake:/"};
};

// The test double standing in for a packed archive: it reads, and changes nothing.
struct ReadOnlyFakeSubject : FakeSubject
{
    static constexpr bool kWritable = false;
    ReadOnlyFakeSubject() { handler.GetFaults().readOnly = true; }
};

// Packed archives: every change is refused. The files are packed anew into LZ4 blocks of a few
// bytes each time one is added, and the new archive shadows the earlier ones.
struct ArchiveSubject
{
    static constexpr bool kWritable = false;
    static constexpr bool kHidesDotNames = false;
    static constexpr bool kListsItemsOfSkippedFolders = true;
    static constexpr bool kCopies = false;
    static constexpr bool kNeedsParentFolders = true;
    FileSystemHandler& Handler() { return handler; }
    std::string Root() const { return "/packed"; }
    void AddFile(const std::string& path, const std::string& contents) { Pack(path, contents, false); }
    void AddFolder(const std::string& path) { Pack(path, "", true); }

    void Pack(const std::string& path, const std::string& contents, bool isFolder)
    {
        packed[path.substr(Root().size() + 1)] = {contents, isFolder};
        std::vector<kestrum::test::TestArchiveFile> files;
        for (const auto& [name, file] : packed)
            files.push_back({name, file.first, file.second});
        const std::string archive = folder.Path() + "/archive" + std::to_string(packed.size());
        WriteWholeFile(archive, kestrum::test::BuildFSArchive(kestrum::test::LayoutOfFiles(files, 2, 5)));
        EXPECT_TRUE(handler.MountArchive(archive.c_str(), nullptr));
    }

    TemporaryFolder folder;
    std::map<std::string, std::pair<std::string, bool>> packed;
    ArchiveFileSystem handler{"/packed/"};
};

// Files in memory: keys without parents, no copies, nothing hidden.
struct MemorySubject
{
    static constexpr bool kWritable = true;
    static constexpr bool kHidesDotNames = false;
    static constexpr bool kListsItemsOfSkippedFolders = true;
    static constexpr bool kCopies = false;
    static constexpr bool kNeedsParentFolders = false;
    MemorySubject() { AddFolder(Root()); }
    FileSystemHandler& Handler() { return handler; }
    std::string Root() const { return "mem:/contract"; }
    void AddFile(const std::string& path, const std::string& contents)
    {
        FileEntry entry;
        entry.SetPathOnly(path.c_str());
        uint64_t written = 0;
        ASSERT_TRUE(handler.Open(entry, kWritePermission, 0));
        EXPECT_TRUE(handler.Write(entry, contents.size(), contents.data(), written));
        handler.Close(entry);
    }
    void AddFolder(const std::string& path)
    {
        FileEntry entry;
        entry.SetPathOnly(path.c_str());
        EXPECT_TRUE(handler.CreateDirectory(entry));
    }

    MemoryFileSystem handler{"mem:/"};
};

using FileSystemHandlerSubjects =
    ::testing::Types<LocalSubject, ChainSubject, FakeSubject, ReadOnlyFakeSubject, ArchiveSubject, MemorySubject>;

template<class Subject>
class FileSystemHandlerContract : public ::testing::Test
{
protected:
    FileSystemHandler& Handler() { return m_Subject.Handler(); }
    std::string PathIn(const std::string& name) const { return m_Subject.Root() + "/" + name; }

    // An entry for the path, bound to the handler under test.
    FileEntry Entry(const std::string& path)
    {
        FileEntry entry;
        entry.SetPathOnly(path.c_str());
        Handler().InitEntry(entry);
        return entry;
    }

    // The file's bytes read through the handler; nothing when it does not open.
    std::optional<std::string> Contents(const std::string& path)
    {
        FileEntry entry = Entry(path);
        if (!Handler().Open(entry, kReadPermission, 0))
            return std::nullopt;
        std::string contents;
        char buffer[256];
        uint64_t count = 0;
        while (entry.GetAccessorHandler()->Read(entry, sizeof(buffer), buffer, count))
            contents.append(buffer, count);
        entry.GetAccessorHandler()->Close(entry);
        return contents;
    }

    // The paths of the folder's listing; each record says rightly whether it is a folder.
    std::set<std::string> List(const std::string& folder, Recursion recursion, uint32_t flags)
    {
        FileEntry entry = Entry(folder);
        FileEntryInfoList items;
        EXPECT_TRUE(Handler().Enumerate(entry, items, recursion, flags)) << folder;
        std::set<std::string> paths;
        for (const FileEntryInfo& item : items)
        {
            FileEntry listed = Entry(item.entry.GetPath());
            EXPECT_EQ(item.isDirectory, Handler().IsDirectory(listed)) << item.entry.GetPath();
            paths.insert(item.entry.GetPath());
        }
        return paths;
    }

    // Children of a deleted folder are found through the process's file system, as in the player.
    ScopedFileSystem m_FileSystem;
    Subject m_Subject;
};

TYPED_TEST_SUITE(FileSystemHandlerContract, FileSystemHandlerSubjects);

TYPED_TEST(FileSystemHandlerContract, ReadsGoInOrderAndStopAtTheEnd)
{
    const std::string path = this->PathIn("file");
    this->m_Subject.AddFile(path, "hello world");
    FileEntry entry = this->Entry(path);
    EXPECT_TRUE(this->Handler().Exists(entry));
    EXPECT_FALSE(this->Handler().IsDirectory(entry));
    EXPECT_EQ(this->Handler().GetSize(entry), 11u);

    ASSERT_TRUE(this->Handler().Open(entry, kReadPermission, 0));
    EXPECT_EQ(entry.GetLastError(), kFileErrorNone);
    FileAccessorHandler& file = *entry.GetAccessorHandler();
    EXPECT_NE(entry.GetData(), nullptr);
    char buffer[32];
    uint64_t count = 0;
    EXPECT_TRUE(file.Read(entry, 5, buffer, count));
    EXPECT_EQ(std::string(buffer, count), "hello");
    EXPECT_EQ(file.GetPosition(entry), 5u);
    EXPECT_TRUE(file.Read(entry, sizeof(buffer), buffer, count));
    EXPECT_EQ(std::string(buffer, count), " world");
    EXPECT_FALSE(file.Read(entry, sizeof(buffer), buffer, count));
    EXPECT_EQ(count, 0u);

    EXPECT_TRUE(file.ReadAt(entry, 6, 3, buffer, count));
    EXPECT_EQ(std::string(buffer, count), "wor");
    EXPECT_TRUE(file.Seek(entry, -2, kFileOriginEnd));
    EXPECT_EQ(file.GetPosition(entry), 9u);
    EXPECT_TRUE(file.Seek(entry, -4, kFileOriginCurrent));
    EXPECT_TRUE(file.Read(entry, 2, buffer, count));
    EXPECT_EQ(std::string(buffer, count), " w");
    EXPECT_TRUE(file.Seek(entry, 1, kFileOriginBegin));
    EXPECT_FALSE(file.Seek(entry, -2, kFileOriginCurrent));
    EXPECT_EQ(file.GetSize(entry), 11u);
    EXPECT_TRUE(file.Close(entry));
    EXPECT_EQ(entry.GetData(), nullptr);
}

TYPED_TEST(FileSystemHandlerContract, OpenModesCreateTruncateKeepOrAppend)
{
    const struct
    {
        const char* existing; // null: no file
        FilePermission permission;
        bool opens;
        FileSystemError error;
        const char* afterWritingXY; // null: no file afterwards
    } rows[] = {
        {nullptr, kReadPermission, false, kFileErrorNotFound, nullptr},
        {"abcdef", kReadPermission, true, kFileErrorNone, "abcdef"},
        {nullptr, kWritePermission, true, kFileErrorNone, "XY"},
        {"abcdef", kWritePermission, true, kFileErrorNone, "XY"},
        {nullptr, kReadWritePermission, true, kFileErrorNone, "XY"},
        {"abcdef", kReadWritePermission, true, kFileErrorNone, "XYcdef"},
        {nullptr, kAppendPermission, true, kFileErrorNone, "XY"},
        {"abcdef", kAppendPermission, true, kFileErrorNone, "abcdefXY"},
    };
    int index = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(index);
        const std::string path = this->PathIn("open" + std::to_string(index++));
        if (row.existing != nullptr)
            this->m_Subject.AddFile(path, row.existing);
        // A read-only handler refuses every open that could change the file.
        const bool refused = !TypeParam::kWritable && row.permission != kReadPermission;
        FileEntry entry = this->Entry(path);
        ASSERT_EQ(this->Handler().Open(entry, row.permission, 0), row.opens && !refused);
        if (!refused)
        {
            EXPECT_EQ(entry.GetLastError(), row.error);
        }
        if (entry.GetData() != nullptr)
        {
            uint64_t written = 0;
            entry.GetAccessorHandler()->Write(entry, 2, "XY", written);
            EXPECT_TRUE(entry.GetAccessorHandler()->Close(entry));
        }
        const char* expected = refused ? row.existing : row.afterWritingXY;
        EXPECT_EQ(this->Contents(path), expected != nullptr ? std::optional<std::string>(expected) : std::nullopt);
    }
}

TYPED_TEST(FileSystemHandlerContract, WritesLandAtTheirPositionAndTheSizeFollows)
{
    if (!TypeParam::kWritable)
        GTEST_SKIP() << "a read-only handler opens nothing for writing";
    const std::string path = this->PathIn("digits");
    this->m_Subject.AddFile(path, "0123456789");
    FileEntry entry = this->Entry(path);
    ASSERT_TRUE(this->Handler().Open(entry, kReadWritePermission, 0));
    FileAccessorHandler& file = *entry.GetAccessorHandler();
    uint64_t count = 0;
    EXPECT_TRUE(file.WriteAt(entry, 8, 2, "AB", count));
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(file.Seek(entry, 1, kFileOriginBegin));
    EXPECT_TRUE(file.Write(entry, 1, "x", count));
    EXPECT_EQ(file.GetPosition(entry), 2u);
    char buffer[16];
    EXPECT_TRUE(file.ReadAt(entry, 0, 10, buffer, count));
    EXPECT_EQ(std::string(buffer, count), "0x234567AB");
    EXPECT_TRUE(file.SetSize(entry, 4));
    EXPECT_EQ(file.GetSize(entry), 4u);
    EXPECT_TRUE(file.SetSize(entry, 6));
    EXPECT_TRUE(file.Close(entry));
    EXPECT_EQ(this->Contents(path), std::string("0x23\0\0", 6));
}

TYPED_TEST(FileSystemHandlerContract, WritingAFileOpenedForReadingFails)
{
    const std::string path = this->PathIn("kept");
    this->m_Subject.AddFile(path, "kept");
    FileEntry entry = this->Entry(path);
    ASSERT_TRUE(this->Handler().Open(entry, kReadPermission, 0));
    uint64_t written = 99;
    EXPECT_FALSE(entry.GetAccessorHandler()->Write(entry, 2, "XY", written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(entry.GetAccessorHandler()->WriteAt(entry, 0, 2, "XY", written));
    EXPECT_TRUE(entry.GetAccessorHandler()->Close(entry));
    EXPECT_EQ(this->Contents(path), "kept");
}

TYPED_TEST(FileSystemHandlerContract, FoldersListTheirItemsAndDeleteWhole)
{
    const std::string folder = this->PathIn("a");
    this->m_Subject.AddFolder(folder);
    this->m_Subject.AddFolder(folder + "/b");
    this->m_Subject.AddFile(folder + "/f1", "1");
    this->m_Subject.AddFile(folder + "/.hidden", "h");
    this->m_Subject.AddFile(folder + "/b/f2", "2");
    const std::string b = folder + "/b", f1 = folder + "/f1", hidden = folder + "/.hidden", f2 = folder + "/b/f2";

    FileEntry entry = this->Entry(folder);
    EXPECT_TRUE(this->Handler().IsDirectory(entry));
    // The hidden-item flags keep a "." name where names are not hidden, the plain ones drop it.
    const bool dotHidden = TypeParam::kHidesDotNames;
    const struct
    {
        Recursion recursion;
        uint32_t flags;
        std::set<std::string> listed;
    } rows[] = {
        {Recursion::kNonRecursive, 0, {b, f1, hidden}},
        {Recursion::kRecursive, 0, {b, f1, hidden, f2}},
        {Recursion::kRecursive, kEnumSkipFiles,
         dotHidden ? std::set<std::string>{b, hidden} : std::set<std::string>{b}},
        {Recursion::kRecursive, kEnumSkipDirectories,
         TypeParam::kListsItemsOfSkippedFolders ? std::set<std::string>{f1, hidden, f2}
                                                : std::set<std::string>{f1, hidden}},
        {Recursion::kNonRecursive, kEnumSkipHiddenFiles,
         dotHidden ? std::set<std::string>{b, f1} : std::set<std::string>{b, f1, hidden}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.recursion == Recursion::kRecursive ? "recursive" : "flat") + " flags " +
                     std::to_string(row.flags));
        EXPECT_EQ(this->List(folder, row.recursion, row.flags), row.listed);
    }
    FileEntryInfoList none;
    FileEntry missing = this->Entry(this->PathIn("missing"));
    EXPECT_FALSE(this->Handler().Enumerate(missing, none, Recursion::kNonRecursive, 0));
    FileEntry file = this->Entry(f1);
    EXPECT_FALSE(this->Handler().Enumerate(file, none, Recursion::kNonRecursive, 0));
    EXPECT_TRUE(none.empty());

    FileEntry created = this->Entry(folder + "/c");
    EXPECT_EQ(this->Handler().CreateDirectory(created), TypeParam::kWritable);
    EXPECT_EQ(this->Handler().IsDirectory(created), TypeParam::kWritable);
    EXPECT_FALSE(this->Handler().CreateDirectory(created)) << "it exists, or cannot be made";
    const bool orphansMade = TypeParam::kWritable && !TypeParam::kNeedsParentFolders;
    FileEntry orphan = this->Entry(this->PathIn("missing/c"));
    EXPECT_EQ(this->Handler().CreateDirectory(orphan), orphansMade);
    EXPECT_EQ(this->Handler().Exists(orphan), orphansMade);

    // A folder with items goes only as a whole.
    EXPECT_FALSE(this->Handler().Delete(entry, Recursion::kNonRecursive));
    EXPECT_EQ(this->Contents(f2), "2");
    EXPECT_EQ(this->Handler().Delete(entry, Recursion::kRecursive), TypeParam::kWritable);
    EXPECT_EQ(this->Handler().Exists(entry), !TypeParam::kWritable);
    EXPECT_EQ(this->Contents(f2).has_value(), !TypeParam::kWritable);
}

TYPED_TEST(FileSystemHandlerContract, MovesAndCopiesKeepTheBytes)
{
    const std::string source = this->PathIn("source");
    this->m_Subject.AddFile(source, "payload");
    FileEntry from = this->Entry(source);
    FileEntry copy = this->Entry(this->PathIn("copy"));
    FileEntry moved = this->Entry(this->PathIn("moved"));
    const bool copies = TypeParam::kWritable && TypeParam::kCopies;
    EXPECT_EQ(this->Handler().Copy(from, copy), copies);
    EXPECT_EQ(this->Handler().Move(from, moved), TypeParam::kWritable);
    if (TypeParam::kWritable)
    {
        EXPECT_EQ(this->Contents(this->PathIn("copy")), copies ? std::optional<std::string>("payload") : std::nullopt);
        EXPECT_EQ(this->Contents(this->PathIn("moved")), "payload");
        EXPECT_FALSE(this->Handler().Exists(from));
    }
    else
    {
        EXPECT_EQ(this->Contents(source), "payload");
        EXPECT_FALSE(this->Handler().Exists(copy));
        EXPECT_FALSE(this->Handler().Exists(moved));
    }

    // Nothing to move, or nowhere to put it: the call fails and nothing is lost.
    FileEntry missing = this->Entry(this->PathIn("missing"));
    FileEntry target = this->Entry(this->PathIn("target"));
    EXPECT_FALSE(this->Handler().Move(missing, target));
    EXPECT_FALSE(this->Handler().Copy(missing, target));
    EXPECT_FALSE(this->Handler().Exists(target));
    // Where a file needs its folder, a move into a missing one keeps the file where it was.
    const bool orphansMade = TypeParam::kWritable && !TypeParam::kNeedsParentFolders;
    FileEntry kept = this->Entry(TypeParam::kWritable ? this->PathIn("moved") : source);
    FileEntry nowhere = this->Entry(this->PathIn("missing/target"));
    EXPECT_EQ(this->Handler().Move(kept, nowhere), orphansMade);
    EXPECT_EQ(this->Contents(orphansMade ? nowhere.GetPath() : kept.GetPath()), "payload");
}

TYPED_TEST(FileSystemHandlerContract, MissingPathsAreReportedAsMissing)
{
    FileEntry missing = this->Entry(this->PathIn("missing"));
    EXPECT_FALSE(this->Handler().Exists(missing));
    EXPECT_FALSE(this->Handler().IsDirectory(missing));
    EXPECT_EQ(this->Handler().GetSize(missing), 0u);
    EXPECT_FALSE(this->Handler().Delete(missing, Recursion::kRecursive));
    EXPECT_FALSE(this->Handler().Open(missing, kReadPermission, 0));
    EXPECT_EQ(missing.GetLastError(), kFileErrorNotFound);
    EXPECT_EQ(missing.GetData(), nullptr);
}

// IsFile is Exists without IsDirectory, whether a handler asks both or looks the path up once.
TYPED_TEST(FileSystemHandlerContract, FilesAreWhatExistsAndIsNoFolder)
{
    this->m_Subject.AddFile(this->PathIn("bytes"), "payload");
    this->m_Subject.AddFile(this->PathIn("empty"), "");
    this->m_Subject.AddFolder(this->PathIn("folder"));
    const struct
    {
        const char* name;
        bool exists;
        bool directory;
    } rows[] = {
        {"bytes", true, false},    {"empty", true, false},         {"folder", true, true},
        {"missing", false, false}, {"bytes/inside", false, false}, {"folder/missing", false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        FileEntry entry = this->Entry(this->PathIn(row.name));
        EXPECT_EQ(this->Handler().Exists(entry), row.exists);
        EXPECT_EQ(this->Handler().IsDirectory(entry), row.directory);
        EXPECT_EQ(this->Handler().IsFile(entry), row.exists && !row.directory);
        EXPECT_EQ(entry.IsFile(), row.exists && !row.directory);
    }
}

TYPED_TEST(FileSystemHandlerContract, EntriesBindToTheHandlerAndGiveBackWhatTheyHold)
{
    const std::string path = this->PathIn("held");
    this->m_Subject.AddFile(path, "abc");
    EXPECT_TRUE(this->Handler().OwnsPath(path.c_str()));
    EXPECT_TRUE(this->Handler().IsAbsolute(path.c_str()));
    EXPECT_EQ(this->Handler().ToAbsolute(path.c_str()), path);

    FileEntry entry = this->Entry(path);
    EXPECT_EQ(entry.GetHandler(), &this->Handler());
    EXPECT_EQ(entry.GetAccessorHandler(), &this->Handler());
    // Released while open: the open state goes with it (the leak checker sees what stays).
    ASSERT_TRUE(this->Handler().Open(entry, kReadPermission, 0));
    entry.Release();
    EXPECT_EQ(entry.GetData(), nullptr);
    EXPECT_EQ(entry.GetHandler(), nullptr);

    if (TypeParam::kWritable)
    {
        // Released before it was closed: what was written is there.
        FileEntry written = this->Entry(path);
        ASSERT_TRUE(this->Handler().Open(written, kWritePermission, 0));
        uint64_t count = 0;
        EXPECT_TRUE(written.GetAccessorHandler()->Write(written, 3, "xyz", count));
        written.Release();
        EXPECT_EQ(this->Contents(path), "xyz");
    }
}
}
