#pragma once

#include "Platform/Corvane/System/IO/MemoryStream.h"

namespace System::Security::Cryptography
{
class CryptoTransform;

enum class CryptoStreamMode : int32_t
{
    Read = 0,
    Write = 1,
};

// A stream that runs a transform over the bytes passing through it. In write mode the bytes written
// are transformed when the final block is flushed (explicitly or on close) and go to the inner
// stream; in read mode the inner stream is read to its end and transformed on the first read. A
// failure of the transform (bad padding, a bad length) raises from that flush or read. Closing
// closes the inner stream.
class CryptoStream : public IO::Stream
{
    CORVANE_CLASS(CryptoStream, IO::Stream)

public:
    static CryptoStream* New(IO::Stream* stream, CryptoTransform* transform, int32_t mode);

    int64_t get_Length() override;
    int64_t get_Position() override;
    int32_t Read(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count) override;
    void Write(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count) override;
    void FlushFinalBlock();
    bool get_HasFlushedFinalBlock() { return m_FlushedFinal; }
    void Close() override;

private:
    void CheckOpen();
    [[noreturn]] void RaiseUnsupported(const char* message);

    IO::Stream* m_Stream = nullptr;
    CryptoTransform* m_Transform = nullptr;
    // Write mode: the bytes written so far; read mode: the transformed bytes once read.
    IO::MemoryStream* m_Pending = nullptr;
    int32_t m_Mode = 0;
    bool m_FlushedFinal = false;
    bool m_Closed = false;
};
}
