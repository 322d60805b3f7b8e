/*
 * Decodes numbers and strings from a stream. The fixed-size numbers and string contents come
 * through ReadExactly, which delivers the full count or raises, while length prefixes are read
 * byte by byte. Nothing is buffered here, so the stream's own position is the only read state.
 */
#include "Platform/Corvane/System/IO/BinaryReader.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"

#include <bit>

namespace System::IO
{
namespace
{
[[noreturn]] void RaiseEndOfStream()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "EndOfStreamException",
                            "Unable to read beyond the end of the stream.");
}

// Starts at the last byte, the most significant one, and shifts each earlier byte in below it: 2C
// 01 00 00 gives 0x12C, or 300. Up to eight bytes fit.
uint64_t LittleEndianBits(corvane::Array<uint8_t>* bytes)
{
    uint64_t bits = 0;
    for (size_t i = bytes->GetLength(); i-- > 0;)
        bits = (bits << 8) | (*bytes)[i];
    return bits;
}
}

BinaryReader* BinaryReader::New(Stream* stream)
{
    if (stream == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("input"));
    auto* made = static_cast<BinaryReader*>(corvane::NewObject(corvane::ClassOf<BinaryReader>()));
    made->m_Stream = stream;
    return made;
}

corvane::Array<uint8_t>* BinaryReader::ReadExactly(int32_t count)
{
    // Checked before allocating, so a corrupt length cannot demand a huge array, and a read
    // refused here leaves the position where it was.
    if (count > BytesLeft())
        RaiseEndOfStream();
    auto* bytes = corvane::Array<uint8_t>::New(count);
    for (int32_t done = 0; done < count;)
    {
        // Read may deliver fewer bytes than asked for, so the loop continues from where it
        // stopped.
        const int32_t read = m_Stream->Read(bytes, done, count - done);
        if (read <= 0)
            RaiseEndOfStream();
        done += read;
    }
    return bytes;
}

uint8_t BinaryReader::ReadByte()
{
    const int32_t value = m_Stream->ReadByte();
    if (value < 0)
        RaiseEndOfStream();
    return static_cast<uint8_t>(value);
}

int32_t BinaryReader::ReadInt32()
{
    return static_cast<int32_t>(static_cast<uint32_t>(LittleEndianBits(ReadExactly(4))));
}

float BinaryReader::ReadSingle()
{
    return std::bit_cast<float>(static_cast<uint32_t>(LittleEndianBits(ReadExactly(4))));
}

double BinaryReader::ReadDouble()
{
    return std::bit_cast<double>(LittleEndianBits(ReadExactly(8)));
}

int32_t BinaryReader::Read7BitEncodedInt()
{
    // Collected unsigned, since the fifth byte can reach bit 31. The bytes AC 02 give 0x2C plus 2
    // << 7, that is 44 + 256 = 300.
    uint32_t value = 0;
    // Shifts 0, 7, 14, 21 and 28 allow five bytes; a fifth that still has its top bit set falls
    // through to the exception.
    for (int32_t shift = 0; shift < 35; shift += 7)
    {
        const uint8_t part = ReadByte();
        value |= static_cast<uint32_t>(part & 0x7F) << shift;
        if ((part & 0x80) == 0)
            return static_cast<int32_t>(value);
    }
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                            "Too many bytes in what should have been a 7 bit encoded Int32.");
}

corvane::String* BinaryReader::ReadString()
{
    const int32_t length = Read7BitEncodedInt();
    // Must precede ReadExactly, whose own check only catches counts that are too large.
    if (length < 0)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "IOException",
                                "The string length in the stream is negative.");
    corvane::Array<uint8_t>* bytes = ReadExactly(length);
    return corvane::String::New(reinterpret_cast<const char*>(bytes->Data()), bytes->GetLength());
}

int64_t BinaryReader::BytesLeft()
{
    return m_Stream->get_Length() - m_Stream->get_Position();
}

// Closes the stream handed to New, so other users of that stream are affected too.
void BinaryReader::Close()
{
    m_Stream->Close();
}
}

CORVANE_DEFINE_CLASS(System::IO::BinaryReader, corvane::CoreLibrary, "System.IO", "BinaryReader", corvane::kClassPublic,
                     CORVANE_FIELD(m_Stream, corvane::kFieldPrivate), CORVANE_METHOD(ReadByte),
                     CORVANE_METHOD(ReadInt32), CORVANE_METHOD(ReadString), CORVANE_METHOD(Close))
