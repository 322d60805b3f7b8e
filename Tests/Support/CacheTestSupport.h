#pragma once

#include "Runtime/FileSystems/FileSystemPlatform.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <cstdint>
#include <string>

namespace kestrum::test
{
// A platform whose Library folder is a given path (empty: none) and whose file flags always apply.
class LibraryFolderPlatform final : public IFileSystemPlatform
{
public:
    explicit LibraryFolderPlatform(std::string library) : m_Library(std::move(library)) {}
    std::string GetBundlePath() override { return std::string(); }
    std::string GetDocumentsFolder() override { return std::string(); }
    std::string GetCachesFolder() override { return std::string(); }
    std::string GetLibraryFolder() override { return m_Library; }
    bool SetFileFlags(const char*, uint32_t, uint32_t) override { return true; }

private:
    std::string m_Library;
};

// A platform whose caches folder is a given path (the application's temporary cache folder) and
// whose file flags always apply.
class CachesFolderPlatform final : public IFileSystemPlatform
{
public:
    explicit CachesFolderPlatform(std::string caches) : m_Caches(std::move(caches)) {}
    std::string GetBundlePath() override { return std::string(); }
    std::string GetDocumentsFolder() override { return std::string(); }
    std::string GetCachesFolder() override { return m_Caches; }
    std::string GetLibraryFolder() override { return std::string(); }
    bool SetFileFlags(const char*, uint32_t, uint32_t) override { return true; }

private:
    std::string m_Caches;
};

// The fixture of the bundle-cache tests: the file system, and a platform whose Library folder is
// the test's private folder, put back afterwards.
class CacheTestBase : public FileSystemTestBase
{
protected:
    CacheTestBase();
    ~CacheTestBase() override;

    // The caching root, and the "Shared" cache folder in it.
    std::string Root() const { return PathIn("Library/KestrumCache"); }
    std::string Shared() const { return Root() + "/Shared"; }
    // A cached folder of "Shared" with an info file of the time (none when the time is 0) and a
    // "__data" of the given size; returns its path.
    std::string MakeCachedFolder(const std::string& name, int64_t time, size_t dataSize);

private:
    LibraryFolderPlatform m_Platform;
    IFileSystemPlatform& m_Previous;
};
}
