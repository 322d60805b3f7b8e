// The asset catalog as a read-only file system: naming, reads and seeks, refusals, and names that
// try to leave the catalog.

#include "Classes/AssetCatalogFileSystemHandler.h"
#include "Runtime/FileSystems/FileEntry.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
using kestrum::test::TemporaryFolder;

// The parent folders come first because an ofstream does not create them. The stream is a
// temporary that closes at the end of its statement, so the contents are written out before the
// function returns.
void WriteFile(const std::string& path, const std::string& contents)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

class AssetCatalogTest : public testing::Test
{
protected:
    AssetCatalogTest() : m_Catalog(m_Bundle.Path() + "/DataAssets"), m_Handler("res:", m_Catalog)
    {
        std::string bytes;
        // The byte at offset i has the value i, so a byte that was read tells where it came from.
        // With 120 bytes the values stay below 128 and compare the same whether char is signed or
        // not.
        for (int i = 0; i < 120; ++i)
            bytes.push_back(static_cast<char>(i));
        WriteFile(m_Catalog + "/a/b", bytes);
        WriteFile(m_Catalog + "/empty", "");
        // A secret beside the catalog, and a link from inside the catalog to it.
        WriteFile(m_Bundle.Path() + "/secret", "do not read");
        symlink((m_Bundle.Path() + "/secret").c_str(), (m_Catalog + "/link").c_str());
    }

    // Gives an entry its path and then has the handler prepare it; the tests do this before they
    // pass an entry to any other handler call.
    void Bind(FileEntry& entry, const char* path)
    {
        entry.SetPathOnly(path);
        m_Handler.InitEntry(entry);
    }

    // The order of these members matters: m_Catalog is built from the path of m_Bundle and
    // m_Handler from m_Catalog, and C++ initialises members in the order they are declared.
    TemporaryFolder m_Bundle;
    std::string m_Catalog;
    AssetCatalogFileSystemHandler m_Handler;
};

TEST_F(AssetCatalogTest, PathsAfterThePrefixNameAssets)
{
    // One or two slashes right after the prefix are dropped, so the three spellings name the same
    // asset.
    for (const char* path : {"res:a/b", "res:/a/b", "res://a/b"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(m_Handler.AssetNameOfPath(path), "a/b");
        FileEntry entry;
        Bind(entry, path);
        EXPECT_TRUE(m_Handler.Exists(entry));
        EXPECT_EQ(m_Handler.GetSize(entry), 120u);
    }
    EXPECT_TRUE(m_Handler.OwnsPath("res:x"));
    EXPECT_FALSE(m_Handler.OwnsPath("re:x"));
    EXPECT_TRUE(m_Handler.IsAbsolute("res:x"));
    EXPECT_STREQ(m_Handler.GetName(), "AssetCatalog");
    FileEntry missing;
    Bind(missing, "res:a/c");
    EXPECT_FALSE(m_Handler.Exists(missing));
    EXPECT_EQ(m_Handler.GetSize(missing), 0u);
    EXPECT_FALSE(m_Handler.Open(missing, kReadPermission, 0));
    // An asset without bytes still exists. A missing one reports size 0 as well, so only Exists
    // tells the two apart.
    FileEntry empty;
    Bind(empty, "res:empty");
    EXPECT_TRUE(m_Handler.Exists(empty));
}

TEST_F(AssetCatalogTest, ReadsAndSeeksStayWithinTheAsset)
{
    FileEntry entry;
    Bind(entry, "res:a/b");
    ASSERT_TRUE(m_Handler.Open(entry, kReadPermission, 0));
    EXPECT_EQ(entry.GetHandler(), &m_Handler);
    EXPECT_EQ(m_Handler.GetSize(entry), 120u);

    char buffer[128] = {};
    // Starts at a value no row expects, so a read that left the count alone would show.
    uint64_t bytesRead = 99;
    // From offset 90 only 120 - 90 = 30 of the 100 bytes asked for are left, and the position ends
    // at 120. A read from 130 succeeds with no bytes and leaves the position at 130, past the end,
    // where Seek would refuse to go.
    const struct
    {
        uint64_t offset, count, read, positionAfter;
    } reads[] = {{90, 100, 30, 120}, {130, 10, 0, 130}, {0, 4, 4, 4}, {120, 1, 0, 120}};
    for (const auto& row : reads)
    {
        SCOPED_TRACE(row.offset);
        EXPECT_TRUE(m_Handler.ReadAt(entry, row.offset, row.count, buffer, bytesRead));
        EXPECT_EQ(bytesRead, row.read);
        EXPECT_EQ(m_Handler.GetPosition(entry), row.positionAfter);
    }
    ASSERT_TRUE(m_Handler.ReadAt(entry, 90, 2, buffer, bytesRead));
    EXPECT_EQ(buffer[0], 90);
    // Read goes on where ReadAt stopped: 90 + 2 = 92, so the first byte is 92.
    EXPECT_TRUE(m_Handler.Read(entry, 3, buffer, bytesRead));
    EXPECT_EQ(bytesRead, 3u);
    EXPECT_EQ(buffer[0], 92);

    // The rows run in order, each from the position the one before left. The end itself, 120, can
    // be reached but 121 cannot, and a refused seek keeps the position. An offset from the end
    // counts backwards: 10 gives 120 - 10 = 110, and 121 would give -1. Origin 7 succeeds and goes
    // to 0, not to 5.
    const struct
    {
        int64_t offset;
        int32_t origin;
        bool ok;
        uint64_t position;
    } seeks[] = {
        {120, kFileOriginBegin, true, 120},
        {121, kFileOriginBegin, false, 120},
        {-20, kFileOriginCurrent, true, 100},
        {10, kFileOriginEnd, true, 110},
        {-1, kFileOriginBegin, false, 110},
        {121, kFileOriginEnd, false, 110},
        {5, 7, true, 0},
    };
    for (const auto& row : seeks)
    {
        SCOPED_TRACE(testing::Message() << row.offset << " from " << row.origin);
        EXPECT_EQ(m_Handler.Seek(entry, row.offset, static_cast<FileOrigin>(row.origin)), row.ok);
        EXPECT_EQ(m_Handler.GetPosition(entry), row.position);
    }
    EXPECT_TRUE(m_Handler.Close(entry));
    EXPECT_EQ(entry.GetData(), nullptr);
    // Closing took the entry's data away, so a second close, a read and a seek all fail, and the
    // position reads 0.
    EXPECT_FALSE(m_Handler.Close(entry));
    EXPECT_FALSE(m_Handler.ReadAt(entry, 0, 1, buffer, bytesRead));
    EXPECT_FALSE(m_Handler.Seek(entry, 0, kFileOriginBegin));
    EXPECT_EQ(m_Handler.GetPosition(entry), 0u);
}

TEST_F(AssetCatalogTest, WritesAndTreeChangesAreRefused)
{
    FileEntry entry;
    Bind(entry, "res:a/b");
    // Opening for writing fails without touching the entry.
    for (FilePermission permission : {kWritePermission, kReadWritePermission, kAppendPermission})
    {
        EXPECT_FALSE(m_Handler.Open(entry, permission, 0));
        EXPECT_EQ(entry.GetData(), nullptr);
        EXPECT_EQ(entry.GetLastError(), kFileErrorNone);
    }
    ASSERT_TRUE(m_Handler.Open(entry, kReadPermission, 0));
    // Starts at 7 to show that a refused write sets the count to 0.
    uint64_t written = 7;
    EXPECT_FALSE(m_Handler.Write(entry, 1, "x", written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(entry.GetLastError(), kFileErrorNotSupported);
    // The error is cleared between the calls, so the next refusal has to set its own.
    entry.SetLastError(kFileErrorNone);
    EXPECT_FALSE(m_Handler.SetSize(entry, 0));
    EXPECT_EQ(entry.GetLastError(), kFileErrorNotSupported);
    entry.SetLastError(kFileErrorNone);
    FileEntry target;
    Bind(target, "res:c");
    EXPECT_FALSE(m_Handler.Move(entry, target));
    EXPECT_EQ(entry.GetLastError(), kFileErrorNotSupported);
    EXPECT_FALSE(m_Handler.Delete(entry, Recursion::kNonRecursive));
    EXPECT_FALSE(m_Handler.CreateDirectory(target));
    EXPECT_FALSE(m_Handler.IsDirectory(entry));
    // An unlock is accepted although no lock was taken; an exclusive lock is refused.
    EXPECT_TRUE(m_Handler.Lock(entry, kFileUnlock));
    EXPECT_FALSE(m_Handler.Lock(entry, kFileLockExclusive));
    EXPECT_TRUE(m_Handler.Close(entry));
    // The size on disk shows that neither the refused SetSize to 0 nor the refused write, move and
    // delete touched the asset.
    EXPECT_EQ(std::filesystem::file_size(m_Catalog + "/a/b"), 120u);
}

TEST_F(AssetCatalogTest, NamesThatLeaveTheCatalogNameNothing)
{
    // Beside the names with parent steps, "./a/b" and "a//b" are refused although a file system
    // would resolve them to the asset, so a name has to be in its plain form. "link" leads out of
    // the catalog, "res:" has no name, and "a" is a folder.
    kestrum::test::LogEntryRecorder log;
    for (const char* path : {"res:../secret", "res:../../etc/passwd", "res:a/../../secret", "res:a\\..\\..\\secret",
                             "res:./a/b", "res:a//b", "res:link", "res:", "res:a"})
    {
        SCOPED_TRACE(path);
        FileEntry entry;
        Bind(entry, path);
        EXPECT_FALSE(m_Handler.Exists(entry));
        EXPECT_FALSE(m_Handler.Open(entry, kReadPermission, 0));
        EXPECT_EQ(m_Handler.GetSize(entry), 0u);
    }
    // At least one refusal has to be logged; the test does not say which.
    EXPECT_GT(log.Count(), 0);
}
}
