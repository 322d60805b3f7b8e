/*
 * Puts text writing and reading on top of a byte Stream. The writer encodes text as it arrives and
 * gathers the bytes in an in-memory stream, which Flush passes on in one Write. The reader works
 * the other way, collecting the remaining bytes before decoding, so a character split between two
 * chunks is still decoded whole. Either object closes the underlying stream with itself, so the
 * caller must not need that stream afterwards.
 */
#include "Platform/Corvane/System/IO/StreamText.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Encoding.h"

namespace System::IO
{
namespace
{
constexpr int32_t kReadChunk = 4096;

[[noreturn]] void RaiseClosed(const char* what)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ObjectDisposedException", what);
}
}

StreamWriter* StreamWriter::New(Stream* stream)
{
    if (stream == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("stream"));
    auto* made = static_cast<StreamWriter*>(corvane::NewObject(corvane::ClassOf<StreamWriter>()));
    made->m_Stream = stream;
    made->m_Pending = MemoryStream::New();
    return made;
}

void StreamWriter::CheckOpen()
{
    if (m_Closed)
        RaiseClosed("Cannot write to a closed TextWriter.");
}

void StreamWriter::Write(corvane::String* text)
{
    CheckOpen();
    if (text == nullptr)
        return;
    corvane::Array<uint8_t>* bytes = Text::Encoding::get_UTF8()->GetBytes(text);
    m_Pending->Write(bytes, 0, static_cast<int32_t>(bytes->GetLength()));
}

void StreamWriter::Flush()
{
    CheckOpen();
    corvane::Array<uint8_t>* bytes = m_Pending->ToArray();
    // The pending bytes are replaced before the stream is written, so if that write raises, a
    // later Flush or Close does not send them a second time.
    m_Pending = MemoryStream::New();
    if (bytes->GetLength() > 0)
        m_Stream->Write(bytes, 0, static_cast<int32_t>(bytes->GetLength()));
    m_Stream->Flush();
}

void StreamWriter::Close()
{
    if (m_Closed)
        return;
    // The destructor runs when Close returns and also when Flush raises, so the stream gets closed
    // either way. m_Closed is set there rather than up front because Flush itself refuses to run
    // on a closed writer.
    struct CloseStream
    {
        StreamWriter* self;
        ~CloseStream()
        {
            self->m_Closed = true;
            self->m_Stream->Close();
        }
    } closeStream{this};
    Flush();
}

StreamReader* StreamReader::New(Stream* stream)
{
    if (stream == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("stream"));
    auto* made = static_cast<StreamReader*>(corvane::NewObject(corvane::ClassOf<StreamReader>()));
    made->m_Stream = stream;
    return made;
}

corvane::String* StreamReader::ReadToEnd()
{
    if (m_Closed)
        RaiseClosed("Cannot read from a closed TextReader.");
    MemoryStream* whole = MemoryStream::New();
    auto* chunk = corvane::Array<uint8_t>::New(kReadChunk);
    // A short read does not end the loop; a result of 0 does.
    for (int32_t got; (got = m_Stream->Read(chunk, 0, kReadChunk)) > 0;)
        whole->Write(chunk, 0, got);
    corvane::Array<uint8_t>* bytes = whole->ToArray();
    const int32_t length = static_cast<int32_t>(bytes->GetLength());
    const uint8_t* data = bytes->Data();
    // The length tests come before the indexing, so very short input is not read out of bounds.
    // The bytes EF BB BF 41 skip three and decode to "A"; FF FE 41 00 skip two and decode as
    // UTF-16 to "A".
    if (length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        return Text::Encoding::get_UTF8()->GetString(bytes, 3, length - 3);
    if (length >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        return Text::Encoding::get_Unicode()->GetString(bytes, 2, length - 2);
    return Text::Encoding::get_UTF8()->GetString(bytes);
}

void StreamReader::Close()
{
    // Repeated calls return here, so the stream is closed once by this reader.
    if (m_Closed)
        return;
    m_Closed = true;
    m_Stream->Close();
}
}

CORVANE_DEFINE_CLASS(System::IO::StreamWriter, corvane::CoreLibrary, "System.IO", "StreamWriter", corvane::kClassPublic,
                     CORVANE_FIELD(m_Stream, corvane::kFieldPrivate), CORVANE_FIELD(m_Pending, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Closed, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(System::IO::StreamReader, corvane::CoreLibrary, "System.IO", "StreamReader", corvane::kClassPublic,
                     CORVANE_FIELD(m_Stream, corvane::kFieldPrivate), CORVANE_FIELD(m_Closed, corvane::kFieldPrivate))
