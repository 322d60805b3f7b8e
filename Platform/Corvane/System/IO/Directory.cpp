/*
 * Tests for, creates and lists directories through POSIX calls. Creation validates the path, then
 * works recursively from the outermost missing folder inwards, flushing the parent after each
 * folder it makes. Listing collects matching names first and builds the managed array only after
 * the directory handle is closed.
 */
#include "Platform/Corvane/System/IO/Directory.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace System::IO
{
namespace
{
// stat follows symbolic links, so a link to a directory counts as one. Any failure to inspect the
// path reads as false.
bool IsDirectory(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Takes the error as an argument because errno may be overwritten by calls made in between.
[[noreturn]] void RaiseCreateFailure(const std::string& path, int error)
{
    const std::string message = "Could not create the directory \"" + path + "\": " + std::strerror(error);
    if (error == EACCES || error == EPERM)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "UnauthorizedAccessException",
                                message.c_str());
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "IOException", message.c_str());
}

// "a/b" gives "a", "/a" gives "/", and a bare "a" gives ".". The results "/" and "." are their own
// parents, which ends the recursion in MakeWithParents.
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
    // Best effort: the folder already exists by now, so a failure to open or flush its parent is
    // not reported.
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

void MakeWithParents(std::string path)
{
    // Without this, "a/b/" would name "a/b" as its own parent folder. A lone "/" is kept.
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
        // Another process may have made the folder since the check above; that counts as success,
        // while a plain file of that name does not.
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
    // The system calls take C strings, so a path with an embedded NUL would be cut short and a
    // different folder made.
    if (text.find('\0') != std::string::npos)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Illegal characters in path.");
    MakeWithParents(text);
}

corvane::Array<corvane::String*>* Directory::GetFiles(corvane::String* path, corvane::String* searchPattern)
{
    if (path == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("path"));
    if (searchPattern == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("searchPattern"));
    std::string folder = path->ToUtf8();
    const std::string pattern = searchPattern->ToUtf8();
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
    {
        const std::string message = "Could not find a part of the path \"" + folder + "\"";
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "DirectoryNotFoundException",
                                message.c_str());
    }
    // Added only after opendir, so the error message shows the caller's own text. "logs" and
    // "a.txt" then join as "logs/a.txt".
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing))
    {
        const std::string name = entry->d_name;
        // FNM_PERIOD makes a leading dot match only a literal one, so "*" does not list ".hidden".
        if (name == "." || name == ".." || fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) != 0)
            continue;
        struct stat status
        {
        };
        // lstat does not follow links, so symbolic links are left out even when they point to
        // plain files. An entry that has vanished since it was read is skipped.
        if (lstat((folder + name).c_str(), &status) == 0 && S_ISREG(status.st_mode))
            names.push_back(name);
    }
    closedir(listing);
    // readdir promises no order. The sort compares bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    auto* files = corvane::Array<corvane::String*>::New(static_cast<int64_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        (*files)[i] = corvane::String::New((folder + names[i]).c_str());
    return files;
}
}
