/*
 * Points the global file system platform at a private Library folder for a test's lifetime and
 * fills that folder with made-up cached bundles.
 */
#include "Tests/Support/CacheTestSupport.h"

#include <cinttypes>
#include <cstdio>

namespace kestrum::test
{
// The current platform is taken here, before the body replaces it, so that the destructor can
// restore it.
CacheTestBase::CacheTestBase() : m_Platform(PathIn("Library")), m_Previous(GetFileSystemPlatform())
{
    MakeFolder(PathIn("Library"));
    SetFileSystemPlatform(&m_Platform);
}

CacheTestBase::~CacheTestBase()
{
    SetFileSystemPlatform(&m_Previous);
}

std::string CacheTestBase::MakeCachedFolder(const std::string& name, int64_t time, size_t dataSize)
{
    MakeFolder(Root());
    MakeFolder(Shared());
    const std::string folder = Shared() + "/" + name;
    MakeFolder(folder);
    if (time != 0)
    {
        char info[64];
        snprintf(info, sizeof(info), "-1\n%" PRId64 "\n1\n__data\n", time);
        WriteWholeFile(folder + "/__info", info);
    }
    WriteWholeFile(folder + "/__data", std::string(dataSize, 'd'));
    return folder;
}
}
