/*
 * Reads a host file through a POSIX descriptor, and registers the stream and its exception classes
 * with the runtime. New checks its arguments, opens the file and hands the descriptor to a fresh
 * object; Read and Seek then fetch it through OpenDescriptor, which raises once m_Descriptor is
 * -1. The current position lives in the kernel's open file, not in the object, so reading, seeking
 * and measuring the length act on the same offset. Close gives the descriptor back, and
 * finalization takes the same path.
 */
#include "Platform/Corvane/System/IO/FileStream.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace System::IO
{
namespace
{
[[noreturn]] void RaiseIO(const char* name, const std::string& message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", name, message.c_str());
}

// The error code comes in by value, so building the message strings here cannot disturb it.
[[noreturn]] void RaiseOpenFailure(const std::string& path, int error)
{
    if (error == ENOENT)
        RaiseIO("FileNotFoundException", "Could not find file \"" + path + "\"");
    // ENOTDIR means that a part used as a folder is something else, as in "a.txt/b" where a.txt is
    // a plain file.
    if (error == ENOTDIR)
        RaiseIO("DirectoryNotFoundException", "Could not find a part of the path \"" + path + "\"");
    RaiseIO("IOException", "Could not open \"" + path + "\": " + std::strerror(error));
}

[[noreturn]] void RaiseArgument(const char* name, const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", name, message);
}
}

FileStream* FileStream::New(corvane::String* path, FileMode mode, FileAccess access, FileShare share)
{
    if (path == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("path"));
    if (mode != FileMode::Open || access != FileAccess::Read || share != FileShare::Read)
        RaiseArgument("NotSupportedException", "Only reading an existing file is supported");
    const std::string name = path->ToUtf8();
    if (name.empty())
        RaiseArgument("ArgumentException", "Empty path name is not legal");
    // O_CLOEXEC keeps the descriptor from leaking into a program the process later executes.
    // Opening comes before the object is made, so a failed open leaves no stream behind.
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        RaiseOpenFailure(name, errno);
    auto* stream = static_cast<FileStream*>(corvane::NewObject(corvane::ClassOf<FileStream>()));
    stream->m_Descriptor = descriptor;
    return stream;
}

int32_t FileStream::OpenDescriptor()
{
    if (m_Descriptor < 0)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ObjectDisposedException",
                                "Cannot access a closed file.");
    return m_Descriptor;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin)
{
    // An origin other than Begin or Current counts from the end.
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    // A target before the start of the file makes lseek fail; one past the end is accepted, and
    // reads there return 0.
    const off_t at = ::lseek(OpenDescriptor(), off_t(offset), whence);
    if (at < 0)
        RaiseIO("IOException", std::string("Seek failed: ") + std::strerror(errno));
    return int64_t(at);
}

int64_t FileStream::get_Position()
{
    // Moving by zero from the current place reports the offset without changing it.
    return Seek(0, SeekOrigin::Current);
}

void FileStream::set_Position(int64_t position)
{
    if (position < 0)
        RaiseArgument("ArgumentOutOfRangeException", "Non-negative number required.");
    Seek(position, SeekOrigin::Begin);
}

int64_t FileStream::get_Length()
{
    // The length is the offset reached by seeking to the end, so the old position is saved first
    // and restored afterwards: at 10 in a 50-byte file, the offset goes 10, 50, 10 and 50 is
    // returned.
    const int64_t here = get_Position();
    const int64_t end = Seek(0, SeekOrigin::End);
    Seek(here, SeekOrigin::Begin);
    return end;
}

int32_t FileStream::Read(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("buffer"));
    // The sum is taken in 64 bits because offset plus count can exceed int32_t. With a 10-byte
    // buffer, offset 8 and count 3 give 11 and raise, while offset 10 with count 0 passes.
    if (offset < 0 || count < 0 || int64_t(offset) + count > int64_t(buffer->GetLength()))
        RaiseArgument("ArgumentOutOfRangeException", "Offset and length were out of bounds for the array.");
    const int descriptor = OpenDescriptor();
    int32_t total = 0;
    // A read may return fewer bytes than asked before the end; keep going until the end or count.
    while (total < count)
    {
        const ssize_t got = ::read(descriptor, buffer->Data() + offset + total, size_t(count - total));
        // A signal arrived before any byte was transferred, so the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseIO("IOException", std::string("Read failed: ") + std::strerror(errno));
        if (got == 0)
            break;
        total += int32_t(got);
    }
    // Less than count means the end was reached: with 60 bytes left and count 100, one pass may
    // add 60, the next gets 0, and 60 is returned.
    return total;
}

void FileStream::Close()
{
    // The exchange lets one caller alone take the descriptor, even if Close and Finalize run on
    // different threads. A second close of the same number could hit an unrelated file that has
    // since been given it.
    const int descriptor = std::atomic_ref<int32_t>(m_Descriptor).exchange(-1);
    if (descriptor >= 0)
        ::close(descriptor);
}

void FileStream::Finalize()
{
    Close();
}
}

// The namespace and class names registered here are the strings RaiseIO passes, so the two must
// change together.
CORVANE_DEFINE_CLASS(System::IO::IOException, corvane::CoreLibrary, "System.IO", "IOException",
                     corvane::kClassPublic | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(System::IO::FileNotFoundException, corvane::CoreLibrary, "System.IO", "FileNotFoundException",
                     corvane::kClassPublic | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(System::IO::DirectoryNotFoundException, corvane::CoreLibrary, "System.IO",
                     "DirectoryNotFoundException", corvane::kClassPublic | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(System::IO::FileStream, corvane::CoreLibrary, "System.IO", "FileStream", corvane::kClassPublic,
                     corvane::WithFinalizer(), CORVANE_FIELD(m_Descriptor, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_Length), CORVANE_METHOD(get_Position), CORVANE_METHOD(set_Position),
                     CORVANE_METHOD(Seek), CORVANE_METHOD(Read), CORVANE_METHOD(Close), CORVANE_METHOD(Dispose))
