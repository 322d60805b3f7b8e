#pragma once

#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrum::test
{
// Creates the process's file system for the lifetime of a test (with the memory manager started)
// and destroys it afterwards.
class ScopedFileSystem
{
public:
    ScopedFileSystem();
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
};

// The fixture of a test on files: the process's file system while it runs, and a private folder.
class FileSystemTestBase : public ::testing::Test
{
protected:
    std::string PathIn(const std::string& name) const { return m_Folder.Path() + "/" + name; }

    ScopedFileSystem m_FileSystem;
    TemporaryFolder m_Folder;
};

// Direct POSIX helpers, independent of the file layer under test.
void WriteWholeFile(const std::string& path, const std::string& contents);
// The file's bytes; "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Something exists at the path (links are not followed).
bool PathExists(const std::string& path);
void MakeFolder(const std::string& path);
}
