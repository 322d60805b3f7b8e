#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"

namespace System::IO
{
class IOException : public SystemException
{
    CORVANE_CLASS(IOException, SystemException)
    IOException() { set_HResult(static_cast<int32_t>(0x80131620)); }
};

class FileNotFoundException : public IOException
{
    CORVANE_CLASS(FileNotFoundException, IOException)
    FileNotFoundException() { set_HResult(static_cast<int32_t>(0x80070002)); }
};

class DirectoryNotFoundException : public IOException
{
    CORVANE_CLASS(DirectoryNotFoundException, IOException)
    DirectoryNotFoundException() { set_HResult(static_cast<int32_t>(0x80070003)); }
};

enum class FileMode : int32_t
{
    Open = 3,
};

enum class FileAccess : int32_t
{
    Read = 1,
};

enum class FileShare : int32_t
{
    Read = 1,
};

enum class SeekOrigin : int32_t
{
    Begin = 0,
    Current = 1,
    End = 2,
};

// System.IO.FileStream over a host file, opened for reading an existing file (the only form the
// scripts use). A file that cannot be opened raises FileNotFoundException, DirectoryNotFoundException
// or IOException with the host's reason; a closed stream raises ObjectDisposedException. The file
// is released by Close (or Dispose), or at the latest when the stream is finalized.
class FileStream : public corvane::Object
{
    CORVANE_CLASS(FileStream, corvane::Object)

public:
    static FileStream* New(corvane::String* path, FileMode mode, FileAccess access, FileShare share);

    int64_t get_Length();
    int64_t get_Position();
    void set_Position(int64_t position);
    int64_t Seek(int64_t offset, SeekOrigin origin);
    // Up to count bytes into the buffer at the offset; the number read, 0 at the end.
    int32_t Read(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count);
    void Close();
    void Dispose() { Close(); }
    void Finalize() override;

private:
    int32_t OpenDescriptor();

    int32_t m_Descriptor = -1;
};
}
