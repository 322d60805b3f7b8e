#include "Platform/Corvane/System/IO/Directory.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace System::IO
{
namespace
{
bool IsDirectory(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

[[noreturn]] void RaiseCreateFailure(const std::string& path, int error)
{
    const std::string message = "Could not create the directory \"" + path + "\": " + std::strerror(error);
    if (error == EACCES || error == EPERM)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "UnauthorizedAccessException",
                                message.c_str());
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "IOException", message.c_str());
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new entry is durable only once its parent folder is written out.
void FlushFolder(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

void MakeWithParents(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (IsDirectory(path))
        return;
    const std::string parent = ParentOf(path);
    if (parent != path)
        MakeWithParents(parent);
    if (mkdir(path.c_str(), 0755) != 0)
    {
        const int error = errno;
        if (error == EEXIST && IsDirectory(path))
            return;
        RaiseCreateFailure(path, error);
    }
    FlushFolder(parent);
}
}

bool Directory::Exists(corvane::String* path)
{
    return path != nullptr && path->GetLength() > 0 && IsDirectory(path->ToUtf8());
}

void Directory::CreateDirectory(corvane::String* path)
{
    if (path == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("path"));
    const std::string text = path->ToUtf8();
    if (text.find_first_not_of(" \t\n\r") == std::string::npos)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Path is empty or only blank.");
    if (text.find('\0') != std::string::npos)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Illegal characters in path.");
    MakeWithParents(text);
}
}
