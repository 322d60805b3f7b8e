/*
 * Checks the byte layout that BinaryWriter puts into a MemoryStream, that BinaryReader takes the
 * same values back in the same order, and how both behave at the end of the data. Short or
 * malformed input is fed straight to the reader, and the raised class is compared by name. The
 * last test drives MemoryStream by itself through gaps, partial reads and refused arguments. Each
 * test makes its own stream, and the position set on it decides what the next read or write
 * touches.
 */
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/BinaryReader.h"
#include "Platform/Corvane/System/IO/BinaryWriter.h"
#include "Platform/Corvane/System/IO/MemoryStream.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace binary_streams_tests
{
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using namespace System::IO;

std::vector<uint8_t> BytesOf(MemoryStream* stream)
{
    corvane::Array<uint8_t>* bytes = stream->ToArray();
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

MemoryStream* StreamOf(const std::vector<uint8_t>& bytes)
{
    auto* array = corvane::Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Data());
    return MemoryStream::New(array);
}

class BinaryStreams : public CorvaneTest
{
};

TEST_F(BinaryStreams, NumbersAndStringsAreLittleEndianAndLengthPrefixed)
{
    MemoryStream* stream = MemoryStream::New();
    BinaryWriter* writer = BinaryWriter::New(stream);
    writer->Write(static_cast<int32_t>(0x01020304));
    writer->Write(1.0f);
    writer->Write(-2.0);
    writer->Write(true);
    writer->Write(corvane::String::New("\xc3\xa9!"));
    writer->Write7BitEncodedInt(-1);
    // The 26 bytes are 4 for the integer, 4 for the float, 8 for the double, 1 for the boolean, 1
    // + 3 for the string and 5 for the encoded -1. The string's length counts UTF-8 bytes, so two
    // characters give 3. The -1 is taken as 32 unsigned bits: four groups of seven with the high
    // bit set, then the last four bits as 0x0F.
    EXPECT_EQ(BytesOf(stream), (std::vector<uint8_t>{4, 3,    2, 1, 0,    0,    0x80, 0x3F, 0,    0,    0,    0,   0, 0,
                                                     0, 0xC0, 1, 3, 0xC3, 0xA9, '!',  0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));

    // Writing left the position at the end, so it must go back before the reader can see the data.
    stream->set_Position(0);
    BinaryReader* reader = BinaryReader::New(stream);
    EXPECT_EQ(reader->ReadInt32(), 0x01020304);
    EXPECT_EQ(reader->ReadSingle(), 1.0f);
    EXPECT_EQ(reader->ReadDouble(), -2.0);
    EXPECT_TRUE(reader->ReadBoolean());
    EXPECT_EQ(reader->ReadString()->ToUtf8(), "\xc3\xa9!");
    EXPECT_EQ(reader->Read7BitEncodedInt(), -1);
    EXPECT_EQ(reader->BytesLeft(), 0);
    EXPECT_EQ(RaisedClass([&] { reader->ReadByte(); }), "EndOfStreamException");
    reader->Dispose();
    EXPECT_TRUE(stream->IsClosed());
    EXPECT_EQ(RaisedClass([&] { stream->get_Position(); }), "ObjectDisposedException");
    // The contents can still be copied out after the close, although asking for the position
    // raises.
    EXPECT_EQ(BytesOf(stream).size(), 26u);
}

TEST_F(BinaryStreams, ShortOrBrokenInputFailsBeforeAnythingIsMadeForIt)
{
    // A 32-bit integer from three bytes, then strings with broken lengths.
    EXPECT_EQ(RaisedClass([] { BinaryReader::New(StreamOf({1, 2, 3}))->ReadInt32(); }), "EndOfStreamException");
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* raised;
    };
    // The first length decodes to 2147483647, far more than is left, and the second to -1. The
    // third still continues after five bytes, the most a 32-bit value needs. The fourth stops
    // inside the length, and the last promises two bytes but holds one.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, "EndOfStreamException"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "IOException"},
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "FormatException"},
        {{0x80}, "EndOfStreamException"},
        {{2, 'a'}, "EndOfStreamException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.raised);
        EXPECT_EQ(RaisedClass([&] { BinaryReader::New(StreamOf(c.bytes))->ReadString(); }), c.raised);
    }
    EXPECT_EQ(RaisedClass([] { BinaryReader::New(nullptr); }), "ArgumentNullException");
    EXPECT_EQ(
        RaisedClass([] { BinaryWriter::New(MemoryStream::New())->Write(static_cast<corvane::String*>(nullptr)); }),
        "ArgumentNullException");
}

TEST_F(BinaryStreams, AMemoryStreamGrowsAndReadsWhatWasWritten)
{
    MemoryStream* stream = MemoryStream::New();
    auto* chunk = corvane::Array<uint8_t>::New(300);
    for (size_t i = 0; i < chunk->GetLength(); ++i)
        (*chunk)[i] = static_cast<uint8_t>(i);
    stream->Write(chunk, 0, 300);
    // The write ended at 300, so bytes 300 and 301 are skipped and must read as zero; the byte at
    // 302 makes the length 303.
    stream->set_Position(302);
    stream->WriteByte(7);
    EXPECT_EQ(stream->get_Length(), 303);
    const std::vector<uint8_t> bytes = BytesOf(stream);
    EXPECT_EQ(bytes[299], 43);
    EXPECT_EQ(bytes[300], 0);
    EXPECT_EQ(bytes[302], 7);
    stream->set_Position(298);
    auto* into = corvane::Array<uint8_t>::New(10);
    // From 298 to 303 only five bytes remain of the nine asked for. The first lands at index 1 and
    // is 298 - 256 = 42.
    EXPECT_EQ(stream->Read(into, 1, 9), 5);
    EXPECT_EQ((*into)[1], 42);
    EXPECT_EQ(stream->ReadByte(), -1);
    // Offset 5 plus count 6 is 11, past the ten-byte array, and this is refused even though the
    // stream is at its end.
    EXPECT_EQ(RaisedClass([&] { stream->Read(into, 5, 6); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { stream->set_Position(-1); }), "ArgumentOutOfRangeException");
}
}
