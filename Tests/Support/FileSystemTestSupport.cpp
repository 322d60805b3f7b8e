#include "Tests/Support/FileSystemTestSupport.h"

#include "Runtime/FileSystems/FileSystem.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace kestrum::test
{
ScopedFileSystem::ScopedFileSystem()
{
    EnsureMemoryManagerStarted();
    CreateFileSystem();
}

ScopedFileSystem::~ScopedFileSystem()
{
    DestroyFileSystem();
}

void WriteWholeFile(const std::string& path, const std::string& contents)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << contents;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

bool PathExists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

void MakeFolder(const std::string& path)
{
    mkdir(path.c_str(), 0755);
}
}
