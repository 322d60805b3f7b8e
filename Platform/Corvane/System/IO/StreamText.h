#pragma once

#include "Platform/Corvane/System/IO/MemoryStream.h"

namespace System::IO
{
// System.IO.StreamWriter over a stream: text written as UTF-8 without a byte-order mark. Text is
// kept until Flush or Close, which write it to the stream; Close also closes the stream.
class StreamWriter : public corvane::Object
{
    CORVANE_CLASS(StreamWriter, corvane::Object)

public:
    static StreamWriter* New(Stream* stream);

    // Null writes nothing.
    void Write(corvane::String* text);
    void Flush();
    void Close();
    void Dispose() { Close(); }

private:
    void CheckOpen();

    Stream* m_Stream = nullptr;
    MemoryStream* m_Pending = nullptr;
    bool m_Closed = false;
};

// System.IO.StreamReader over a stream: the bytes decoded as UTF-8, or by the byte-order mark the
// text starts with (UTF-8 or UTF-16 little-endian), which is not part of the text. Close also
// closes the stream.
class StreamReader : public corvane::Object
{
    CORVANE_CLASS(StreamReader, corvane::Object)

public:
    static StreamReader* New(Stream* stream);

    // The rest of the stream as text.
    corvane::String* ReadToEnd();
    void Close();
    void Dispose() { Close(); }

private:
    Stream* m_Stream = nullptr;
    bool m_Closed = false;
};
}
