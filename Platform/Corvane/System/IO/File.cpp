/*
 * Reads, copies, tests, deletes and exclusively creates files through POSIX calls, turning errno
 * values into class library exceptions. Paths that must be present pass through FilePathOf,
 * whole-file reads through ReadWholeFile, and both writers finish in WriteAndClose, which takes
 * over the open descriptor. Contents are held in memory as a whole, so a copy needs room for the
 * entire source.
 */
#include "Platform/Corvane/System/IO/File.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace System::IO
{
namespace
{
[[noreturn]] void RaiseFileError(const char* name, const std::string& message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", name, message.c_str());
}

// Sorts an errno into an exception: a missing name, a path component that is no directory, or a
// general IOException with the system's text.
[[noreturn]] void RaiseFileOpenFailure(const std::string& path, int error)
{
    if (error == ENOENT)
        RaiseFileError("FileNotFoundException", "Could not find file \"" + path + "\"");
    if (error == ENOTDIR)
        RaiseFileError("DirectoryNotFoundException", "Could not find a part of the path \"" + path + "\"");
    RaiseFileError("IOException", "Could not open \"" + path + "\": " + std::strerror(error));
}

// The argument name ends up in the null exception, so each caller passes the name of its own
// parameter.
std::string FilePathOf(corvane::String* path, const char* argument)
{
    if (path == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException(argument));
    std::string name = path->ToUtf8();
    if (name.empty())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Empty path name is not legal");
    return name;
}

// Writes the bytes and closes the descriptor; on a failure the file is removed and IOException raised.
void WriteAndClose(int descriptor, const std::string& to, const uint8_t* bytes, size_t size)
{
    size_t written = 0;
    while (written < size)
    {
        const ssize_t put = ::write(descriptor, bytes + written, size - written);
        // A signal interrupted the call before anything was written, so the same range is tried
        // again.
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as failure as well; otherwise a write that makes no progress would loop
        // forever.
        if (put <= 0)
        {
            // Saved first, because close and unlink may change errno before the message is built.
            const int error = errno;
            ::close(descriptor);
            ::unlink(to.c_str());
            RaiseFileError("IOException", "Could not write \"" + to + "\": " + std::strerror(error));
        }
        written += static_cast<size_t>(put);
    }
    // Some file systems report a failed write only at close, so the result is checked before the
    // file counts as written.
    if (::close(descriptor) != 0)
    {
        ::unlink(to.c_str());
        RaiseFileError("IOException", "Could not write \"" + to + "\"");
    }
}

std::vector<uint8_t> ReadWholeFile(const std::string& name)
{
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        RaiseFileOpenFailure(name, errno);
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    while (true)
    {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            const int error = errno;
            ::close(descriptor);
            RaiseFileError("IOException", "Could not read \"" + name + "\": " + std::strerror(error));
        }
        if (got == 0)
            break;
        // read may return less than a full chunk, so only the bytes received are appended; a
        // result of 0 marks the end.
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(descriptor);
    return bytes;
}
}

corvane::Array<uint8_t>* File::ReadAllBytes(corvane::String* path)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(FilePathOf(path, "path"));
    auto* array = corvane::Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    // The data pointer of an empty vector may be null, which memcpy does not accept even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

void File::Copy(corvane::String* source, corvane::String* destination, bool overwrite)
{
    const std::string from = FilePathOf(source, "sourceFileName");
    const std::string to = FilePathOf(destination, "destFileName");
    // The source is read completely before the destination is opened. An unreadable source
    // therefore leaves the destination alone, and overwriting a file with itself does not truncate
    // it before it is read.
    const std::vector<uint8_t> bytes = ReadWholeFile(from);
    // Without overwrite, O_EXCL lets the system refuse an existing file in the same step that
    // creates it, leaving no gap between a check and the creation.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
    const int descriptor = ::open(to.c_str(), flags, 0644);
    if (descriptor < 0)
    {
        const int error = errno;
        if (error == EEXIST)
            RaiseFileError("IOException", "The file \"" + to + "\" already exists.");
        RaiseFileOpenFailure(to, error);
    }
    WriteAndClose(descriptor, to, bytes.data(), bytes.size());
}

bool File::Exists(corvane::String* path)
{
    if (path == nullptr || path->get_Length() == 0)
        return false;
    struct stat info
    {
    };
    // A link is judged by its target; directories and other special files give false.
    return ::stat(path->ToUtf8().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void File::Delete(corvane::String* path)
{
    const std::string name = FilePathOf(path, "path");
    struct stat info
    {
    };
    // lstat looks at the name itself, so a symbolic link to a directory passes and only the link
    // is removed.
    if (::lstat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        RaiseFileError("IOException", "The path \"" + name + "\" is a directory, not a file.");
    if (::unlink(name.c_str()) == 0)
        return;
    const int error = errno;
    // A file that is already gone is the result asked for, so this is no error.
    if (error == ENOENT)
        return;
    RaiseFileOpenFailure(name, error);
}

void File::WriteAllBytesExclusive(corvane::String* path, corvane::Array<uint8_t>* bytes, int32_t unixCreateMode)
{
    const std::string name = FilePathOf(path, "path");
    if (bytes == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("bytes"));
    // The call must create the file itself: an existing name, even a dangling link, is refused.
    // The mode is cut to the permission bits, and the process's umask may clear more of them.
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  static_cast<mode_t>(unixCreateMode & 07777));
    if (descriptor < 0)
    {
        const int error = errno;
        if (error == EEXIST || error == ELOOP)
            RaiseFileError("IOException", "The file \"" + name + "\" already exists.");
        // The file is to be made, so a missing name is a missing folder.
        RaiseFileOpenFailure(name, error == ENOENT ? ENOTDIR : error);
    }
    WriteAndClose(descriptor, name, bytes->Data(), bytes->GetLength());
}

}

// Abstract and sealed together are how the runtime's metadata marks a static class.
CORVANE_DEFINE_CLASS(System::IO::File, corvane::CoreLibrary, "System.IO", "File",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(ReadAllBytes), CORVANE_METHOD(Copy), CORVANE_METHOD(Exists), CORVANE_METHOD(Delete),
                     CORVANE_METHOD(WriteAllBytesExclusive))
