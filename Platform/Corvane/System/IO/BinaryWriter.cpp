/*
 * Encodes numbers and strings into a stream, in the layout BinaryReader decodes. Fixed-size
 * numbers are reduced to their bit pattern and leave through WriteLittleEndian; length prefixes go
 * out byte by byte. The writer keeps no buffer of its own, so each call goes straight to the
 * stream.
 */
#include "Platform/Corvane/System/IO/BinaryWriter.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"

#include <bit>
#include <string>

namespace System::IO
{
BinaryWriter* BinaryWriter::New(Stream* stream)
{
    if (stream == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("output"));
    auto* made = static_cast<BinaryWriter*>(corvane::NewObject(corvane::ClassOf<BinaryWriter>()));
    made->m_Stream = stream;
    return made;
}

void BinaryWriter::WriteLittleEndian(uint64_t bits, int32_t size)
{
    auto* bytes = corvane::Array<uint8_t>::New(size);
    // Emits the lowest byte and shifts the next one down: 300 in four bytes is 2C 01 00 00.
    for (int32_t i = 0; i < size; ++i, bits >>= 8)
        (*bytes)[static_cast<size_t>(i)] = static_cast<uint8_t>(bits & 0xFF);
    m_Stream->Write(bytes, 0, size);
}

void BinaryWriter::Write(uint8_t value)
{
    m_Stream->WriteByte(value);
}

void BinaryWriter::Write(int32_t value)
{
    WriteLittleEndian(static_cast<uint32_t>(value), 4);
}

void BinaryWriter::Write(float value)
{
    WriteLittleEndian(std::bit_cast<uint32_t>(value), 4);
}

void BinaryWriter::Write(double value)
{
    WriteLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void BinaryWriter::Write7BitEncodedInt(int32_t value)
{
    // Unsigned, so the shift brings in zeros and the loop ends for negative values too: -1 takes
    // five bytes, FF FF FF FF 0F.
    auto bits = static_cast<uint32_t>(value);
    // The top bit tells the reader that more follows. 300 is written as AC, then 02.
    for (; bits >= 0x80; bits >>= 7)
        Write(static_cast<uint8_t>(bits | 0x80));
    Write(static_cast<uint8_t>(bits));
}

void BinaryWriter::Write(corvane::String* value)
{
    if (value == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("value"));
    // Converted before the prefix is written because the length counts UTF-8 bytes, not UTF-16
    // units; "é" is one unit but two bytes.
    const std::string utf8 = value->ToUtf8();
    Write7BitEncodedInt(static_cast<int32_t>(utf8.size()));
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(utf8.size()));
    std::copy(utf8.begin(), utf8.end(), bytes->Data());
    m_Stream->Write(bytes, 0, static_cast<int32_t>(utf8.size()));
}
}

CORVANE_DEFINE_CLASS(System::IO::BinaryWriter, corvane::CoreLibrary, "System.IO", "BinaryWriter", corvane::kClassPublic,
                     CORVANE_FIELD(m_Stream, corvane::kFieldPrivate), CORVANE_METHOD(Flush), CORVANE_METHOD(Close))
