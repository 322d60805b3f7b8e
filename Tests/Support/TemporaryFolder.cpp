/*
 * Provides scratch folders and environment changes that last as long as the object holding them.
 */
#include "Tests/Support/TemporaryFolder.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>

namespace kestrum::test
{
std::string TemporaryRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root != nullptr && *root != 0 ? root : "/tmp";
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = TemporaryRoot() + "/kestrum-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern becomes the real path. On failure
    // the path stays empty and the destructor removes nothing.
    m_Path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

TemporaryFolder::~TemporaryFolder()
{
    if (m_Path.empty())
        return;
    // FTW_DEPTH visits contents before their folder, so each folder is empty when removed.
    // FTW_PHYS does not follow symbolic links.
    nftw(
        m_Path.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : m_Name(name)
{
    // The old value is copied before setenv, which may invalidate the pointer.
    const char* old = getenv(name);
    m_HadValue = old != nullptr;
    if (m_HadValue)
        m_Old = old;
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_HadValue)
        setenv(m_Name.c_str(), m_Old.c_str(), 1);
    else
        unsetenv(m_Name.c_str());
}
}
