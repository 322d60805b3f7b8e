/*
 * Checks how paths under archive:/ reach the archives of loaded bundles through a redirecting file
 * system handler. Load builds a one-file archive and names its reader, a test adds that reader to
 * the redirect, and Read opens the path through the global file system, which finds the redirect
 * and ends at the archive's file. The redirect is mounted with the first archive added and
 * unmounted with the last one removed, so the order of adds and removes decides what FindHandler
 * returns. The file system is shared by the whole process, so the tests take out what they add.
 */
#include "Runtime/AssetBundles/AssetBundleFileSystem.h"
#include "Runtime/FileSystems/Archive/ArchiveFileSystem.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/LocalFileSystemHandler.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/CountingArchiveReader.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace kestrum::test;

class AssetBundleFileSystemTest : public FileSystemTestBase
{
protected:
    // A bundle's archive: its reader, named as a loaded bundle names it.
    void Load(ScopedArchiveReader& reader, const std::string& name, const std::string& contents)
    {
        const std::string path = PathIn(name);
        WriteWholeFile(path, BuildFSArchive(LayoutOfFiles({{name, contents}}, 2, 4096)));
        // A failed ASSERT leaves Load but not the calling test, which goes on with the reader as
        // it is.
        ASSERT_EQ(reader.Initialize(path), ArchiveReadResult::kSuccess);
        reader->CloseFile();
        // The name ends in a slash because it is the folder part of the path: CAB-1/ and the file
        // CAB-1 give archive:/CAB-1/CAB-1.
        reader->SetArchiveName((name + "/").c_str());
    }

    static std::string Read(const std::string& path)
    {
        // A file that cannot be opened gives a marker text instead of a failure, so tests can
        // expect absence with the same comparison.
        FileAccessor file;
        if (!file.Open(path.c_str(), kReadPermission, 0))
            return "<missing>";
        std::string contents(file.GetSize(), '\0');
        uint64_t bytesRead = 0;
        file.Read(contents.size(), &contents[0], bytesRead);
        return contents;
    }

    AssetBundleFileSystem m_Redirect;
};

TEST_F(AssetBundleFileSystemTest, MountedFromTheFirstArchiveToTheLast)
{
    // Nothing loaded: the path is the device's.
    EXPECT_FALSE(m_Redirect.IsMounted());
    EXPECT_EQ(GetFileSystem()->FindHandler("archive:/CAB-1/CAB-1"), GetFileSystem()->GetRootHandler());
    EXPECT_EQ(m_Redirect.GetArchives(), nullptr);
    FileEntry early;
    early.SetPathOnly("archive:/CAB-1/CAB-1");
    // Without archives InitEntry falls back to the local file system, where no such file exists.
    m_Redirect.InitEntry(early);
    EXPECT_EQ(early.GetHandler(), GetFileSystem()->GetLocalFileSystem());
    EXPECT_FALSE(early.Exists());

    ScopedArchiveReader first;
    Load(first, "CAB-1", "first bundle");
    ASSERT_TRUE(m_Redirect.AddArchive(first.Get()));
    EXPECT_TRUE(m_Redirect.IsMounted());
    // Kept to show later that remounting reuses this object.
    ArchiveFileSystem* archives = m_Redirect.GetArchives();
    ASSERT_NE(archives, nullptr);
    EXPECT_EQ(GetFileSystem()->FindHandler("archive:/CAB-1/CAB-1"), &m_Redirect);
    FileAccessor file;
    ASSERT_TRUE(file.Open("archive:/CAB-1/CAB-1", kReadPermission, 0));
    EXPECT_EQ(file.GetEntry().GetHandler(), archives) << "entries go to the archives";
    file.Close();
    EXPECT_EQ(Read("archive:/CAB-1/CAB-1"), "first bundle");
    EXPECT_EQ(GetFileSystem()->ToAbsolute("archive:/CAB-1/CAB-1"), "archive:/CAB-1/CAB-1");

    ScopedArchiveReader second;
    Load(second, "CAB-2", "second bundle");
    ASSERT_TRUE(m_Redirect.AddArchive(second.Get()));
    // One of two archives goes: the mount has to stay for the other.
    m_Redirect.RemoveArchive(first.Get());
    EXPECT_TRUE(m_Redirect.IsMounted());
    EXPECT_EQ(Read("archive:/CAB-1/CAB-1"), "<missing>");
    EXPECT_EQ(Read("archive:/CAB-2/CAB-2"), "second bundle");

    // The last one gone: unmounted, and the same archives serve the next bundle.
    m_Redirect.RemoveArchive(second.Get());
    EXPECT_FALSE(m_Redirect.IsMounted());
    EXPECT_EQ(GetFileSystem()->FindHandler("archive:/CAB-2/CAB-2"), GetFileSystem()->GetRootHandler());
    ASSERT_TRUE(m_Redirect.AddArchive(first.Get()));
    EXPECT_TRUE(m_Redirect.IsMounted());
    EXPECT_EQ(m_Redirect.GetArchives(), archives);
    EXPECT_EQ(Read("archive:/CAB-1/CAB-1"), "first bundle");
    m_Redirect.RemoveArchive(first.Get());
    EXPECT_FALSE(m_Redirect.IsMounted());
}

TEST_F(AssetBundleFileSystemTest, TheRedirectItselfHoldsNoFiles)
{
    FileEntry entry;
    entry.SetPathOnly("archive:/CAB-1/CAB-1");
    // Setting the redirect as the handler by hand bypasses InitEntry, which would pass the entry
    // on to the archives.
    entry.SetHandlers(&m_Redirect, &m_Redirect);
    EXPECT_FALSE(m_Redirect.Lock(entry, kFileLockShared));
    EXPECT_EQ(entry.GetLastError(), kFileErrorNotSupported);
    EXPECT_FALSE(m_Redirect.Open(entry, kReadPermission, 0));
    EXPECT_FALSE(m_Redirect.Exists(entry));
    EXPECT_FALSE(m_Redirect.IsDirectory(entry));
    EXPECT_STREQ(m_Redirect.GetName(), "ArchiveRedirect");
    EXPECT_TRUE(m_Redirect.OwnsPath("archive:/x"));
    // The prefix counts only at the start of the path.
    EXPECT_FALSE(m_Redirect.OwnsPath("/data/archive:/x"));
    EXPECT_EQ(m_Redirect.ToAbsolute("CAB-1/CAB-1"), "archive:/CAB-1/CAB-1");
}

TEST_F(AssetBundleFileSystemTest, TheProcessHasOneInstanceUntilShutdown)
{
    AssetBundleFileSystem& instance = AssetBundleFileSystem::Get();
    EXPECT_EQ(&AssetBundleFileSystem::Get(), &instance);
    ScopedArchiveReader reader;
    Load(reader, "CAB-3", "third");
    ASSERT_TRUE(instance.AddArchive(reader.Get()));
    EXPECT_EQ(Read("archive:/CAB-3/CAB-3"), "third");
    // Shutdown with an archive still added: the handler leaves the file system as it goes.
    AssetBundleFileSystem::Destroy();
    // A handler still registered here would be a pointer to the destroyed instance.
    EXPECT_EQ(GetFileSystem()->FindHandler("archive:/CAB-3/CAB-3"), GetFileSystem()->GetRootHandler());
}
}
