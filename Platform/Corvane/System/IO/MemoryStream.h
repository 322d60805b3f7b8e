#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/IO/FileStream.h"

namespace System::IO
{
// Raised by readers that need more bytes than the stream has left.
class EndOfStreamException : public IOException
{
    CORVANE_CLASS(EndOfStreamException, IOException)
    EndOfStreamException() { set_HResult(static_cast<int32_t>(0x80070026)); }
};

// System.IO.Stream: a sequence of bytes read and written at a position. A closed stream raises
// ObjectDisposedException on every read and write.
class Stream : public corvane::Object
{
    CORVANE_CLASS(Stream, corvane::Object)

    virtual int64_t get_Length() = 0;
    virtual int64_t get_Position() = 0;
    // Up to count bytes into the buffer at the offset; the number read, 0 at the end.
    virtual int32_t Read(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count) = 0;
    virtual void Write(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count) = 0;
    // The next byte, or -1 at the end.
    virtual int32_t ReadByte();
    virtual void WriteByte(uint8_t value);
    virtual void Flush() {}
    virtual void Close() {}
    void Dispose() { Close(); }
};

// System.IO.MemoryStream: bytes in a managed buffer that grows as it is written.
class MemoryStream : public Stream
{
    CORVANE_CLASS(MemoryStream, Stream)

    static MemoryStream* New();
    // Over a copy of the bytes, positioned at the start; a null array raises ArgumentNullException.
    static MemoryStream* New(corvane::Array<uint8_t>* bytes);

    int64_t get_Length() override;
    int64_t get_Position() override;
    void set_Position(int64_t position);
    int32_t Read(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count) override;
    void Write(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count) override;
    void Close() override { m_Closed = true; }
    bool IsClosed() const { return m_Closed; }
    // The bytes written so far (also after Close).
    corvane::Array<uint8_t>* ToArray();

private:
    void CheckOpen();
    void CheckRange(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count);

    corvane::Array<uint8_t>* m_Buffer = nullptr;
    int32_t m_Length = 0;
    int32_t m_Position = 0;
    bool m_Closed = false;
};
}
