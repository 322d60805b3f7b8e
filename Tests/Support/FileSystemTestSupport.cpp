#include "Tests/Support/FileSystemTestSupport.h"

#include "Runtime/FileSystems/FileSystem.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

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
    // One read of the whole file: unoptimised test code copying a character at a time spent seconds
    // on the larger fixtures under the sanitizer.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream stream(path, std::ios::binary);
    if (error || !stream)
        return std::string();
    std::string contents(static_cast<size_t>(size), '\0');
    stream.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    contents.resize(static_cast<size_t>(stream.gcount()));
    return contents;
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
