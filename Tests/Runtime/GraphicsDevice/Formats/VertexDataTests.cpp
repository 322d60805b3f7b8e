/*
 * Exercises VertexData from layout to storage: how channels are packed into streams, what a resize
 * keeps, how formats are converted, how iterators step, how bytes are swapped and how stored
 * channel tables are read. FloatAt and SetFloatAt reach into the block through MakeStrideIterator,
 * so the resize checks depend on the layout that the first test pins down. For the stored forms,
 * StoredVertexData writes a channel table and block by hand, and a VertexData then reads the same
 * bytes, with ConsoleCapture catching what it reports.
 */
#include "Runtime/GraphicsDevice/Formats/VertexData.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/Formats/VertexChannelConversion.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace kestrum::test;

namespace
{
class VertexDataTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

// With the default formats this is a 16-byte vertex: three floats of position, then four bytes of
// colour. The iterator test relies on that size.
constexpr uint32_t kPositionAndColor = ChannelMask(kShaderChannelVertex) | ChannelMask(kShaderChannelColor);

// The component index is counted in floats, so the channel must be present, stored as floats and
// have more than that many components. memcpy reads the value without asking for float alignment
// of the byte pointer.
float FloatAt(const VertexData& data, int32_t channel, uint32_t vertex, uint32_t component)
{
    const StrideIterator<uint8_t> element = data.MakeStrideIterator(channel, vertex);
    float value;
    memcpy(&value, element.pointer + component * sizeof(float), sizeof(value));
    return value;
}

// The data must already have a block that holds this vertex; the iterator gives a pointer into it,
// so the write changes the block itself.
void SetFloatAt(VertexData& data, int32_t channel, uint32_t vertex, uint32_t component, float value)
{
    const StrideIterator<uint8_t> element = data.MakeStrideIterator(channel, vertex);
    memcpy(element.pointer + component * sizeof(float), &value, sizeof(value));
}

TEST_F(VertexDataTest, StreamsFollowEachOtherAtSixteenByteBoundaries)
{
    VertexData data;
    // One channel mask for each of the four streams: positions in stream 0, colours in stream 1,
    // nothing in the last two.
    const VertexStreamsLayout streams = {{ChannelMask(kShaderChannelVertex), ChannelMask(kShaderChannelColor), 0, 0}};
    // The normal is asked for but no stream takes it: it is dropped.
    const uint32_t wanted = kPositionAndColor | ChannelMask(kShaderChannelNormal);
    // Three positions take 36 bytes, stream 1 starts at 48, and three colours add 12, which gives
    // 60. The end of the last stream is not rounded up, or the result would be 64.
    EXPECT_EQ(data.UpdateLayout(3, wanted, 0, streams, kDefaultVertexChannelFormats), 60u);
    EXPECT_EQ(data.GetChannelMask(), kPositionAndColor);
    EXPECT_EQ(data.GetStream(0).stride, 12);
    EXPECT_EQ(data.GetStream(0).offset, 0u);
    // 36 bytes of positions, rounded up to 48.
    EXPECT_EQ(data.GetStream(1).stride, 4);
    EXPECT_EQ(data.GetStream(1).offset, 48u);
    EXPECT_EQ(data.GetDataSize(), 60u);
    // The vertex size is the sum over the streams, 12 + 4, without the padding between them.
    EXPECT_EQ(data.GetVertexSize(), 16u);
    EXPECT_EQ(data.GetChannel(kShaderChannelColor).stream, 1);
    // A channel's offset counts from the start of its own stream's element, so the colour is at 0
    // here but at 12 when it shares a stream with the position below.
    EXPECT_EQ(data.GetChannel(kShaderChannelColor).offset, 0);
    EXPECT_FALSE(data.GetChannel(kShaderChannelNormal).IsValid());

    // One stream: channels packed in channel order.
    VertexData single;
    const uint32_t three = kPositionAndColor | ChannelMask(kShaderChannelTexCoord0);
    // Position 12, colour 4 and two floats of texture coordinate 8 make a 24-byte vertex, and two
    // of them make 48 bytes.
    EXPECT_EQ(single.UpdateLayout(2, three, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats), 48u);
    EXPECT_EQ(single.GetChannel(kShaderChannelColor).offset, 12);
    EXPECT_EQ(single.GetChannel(kShaderChannelTexCoord0).offset, 16);
    EXPECT_EQ(single.GetStream(0).stride, 24);
}

TEST_F(VertexDataTest, ResizingKeepsTheChannelsThatStay)
{
    VertexData data;
    // The second argument of Resize adds channels and the third removes them; channels named in
    // neither stay as they are. That is why later calls can pass 0 for both.
    ASSERT_TRUE(data.Resize(10, ChannelMask(kShaderChannelVertex) | ChannelMask(kShaderChannelNormal), 0,
                            kVertexStreamsDefault, kDefaultVertexChannelFormats));
    for (uint32_t vertex = 0; vertex < 10; ++vertex)
    {
        // The vertex number goes into the position and a constant into the last component of the
        // normal, so a value read from the wrong vertex or channel after a move shows up.
        SetFloatAt(data, kShaderChannelVertex, vertex, 0, static_cast<float>(vertex));
        SetFloatAt(data, kShaderChannelNormal, vertex, 2, -1.0f);
    }

    // More vertices, same channels: the block grows in place and the new vertices are zero.
    ASSERT_TRUE(data.Resize(20, 0, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats));
    EXPECT_EQ(data.GetDataSize(), 20u * 24u);
    EXPECT_EQ(FloatAt(data, kShaderChannelVertex, 9, 0), 9.0f);
    // Vertices 15 and 19 lie beyond the ten that were written, so they must read as zero and not
    // as leftover memory.
    EXPECT_EQ(FloatAt(data, kShaderChannelVertex, 15, 0), 0.0f);
    EXPECT_EQ(FloatAt(data, kShaderChannelNormal, 19, 2), 0.0f);

    // A tangent widens every vertex: positions and normals move, tangents start at zero.
    ASSERT_TRUE(
        data.Resize(20, ChannelMask(kShaderChannelTangent), 0, kVertexStreamsDefault, kDefaultVertexChannelFormats));
    // 12 + 12 + 16 bytes. The position of vertex 7 moves from byte 7 * 24 = 168 to byte 7 * 40 =
    // 280, so the old block can't simply be extended as it was above.
    EXPECT_EQ(data.GetStream(0).stride, 40);
    EXPECT_EQ(FloatAt(data, kShaderChannelVertex, 7, 0), 7.0f);
    EXPECT_EQ(FloatAt(data, kShaderChannelNormal, 7, 2), -1.0f);
    EXPECT_EQ(FloatAt(data, kShaderChannelTangent, 7, 3), 0.0f);

    // Removing a channel and shrinking.
    ASSERT_TRUE(
        data.Resize(5, 0, ChannelMask(kShaderChannelNormal), kVertexStreamsDefault, kDefaultVertexChannelFormats));
    // The tangent added earlier survives a call that doesn't name it. Without the normal a vertex
    // takes 28 bytes, so vertex 4 moves down from byte 160 to byte 112 and must still read 4.
    EXPECT_EQ(data.GetChannelMask(), ChannelMask(kShaderChannelVertex) | ChannelMask(kShaderChannelTangent));
    EXPECT_EQ(FloatAt(data, kShaderChannelVertex, 4, 0), 4.0f);

    // No vertices, no block.
    ASSERT_TRUE(data.Resize(0, 0, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats));
    // With no block the iterator must give null as well, not an offset from a null base.
    EXPECT_EQ(data.GetDataPtr(), nullptr);
    EXPECT_EQ(data.MakeStrideIterator(kShaderChannelVertex, 0).pointer, nullptr);

    // A layout beyond 4 GB is refused and changes nothing.
    ASSERT_TRUE(data.Resize(4, 0, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats));
    // Taken before the refused call, so that the size afterwards can be compared with it.
    const uint32_t size = data.GetDataSize();
    // Even the 12-byte position alone would need about 48 GiB for this many vertices, which a
    // 32-bit size can't hold. The refusal has to come before the count, the layout or the block is
    // touched.
    EXPECT_FALSE(data.Resize(0xFFFFFFFFu, kShaderChannelsAll, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats));
    EXPECT_EQ(data.GetVertexCount(), 4u);
    EXPECT_EQ(data.GetDataSize(), size);
}

TEST_F(VertexDataTest, ChannelConversionsBetweenFormats)
{
    // One conversion of a single vertex. Source and expected values are raw bytes, so one table
    // can mix floats, halves and bytes.
    struct Case
    {
        const char* name;
        int32_t channel;
        uint8_t fromFormat;
        uint8_t fromDimension;
        std::vector<uint8_t> source;
        uint8_t toFormat;
        uint8_t toDimension;
        std::vector<uint8_t> expected;
    };
    // Copies the bit patterns, which makes the later comparison exact: negative zero differs from
    // zero, and a rounding error in the last bit is caught.
    auto floats = [](std::vector<float> values) {
        std::vector<uint8_t> bytes(values.size() * 4);
        memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    };
    // Floats going to bytes are clamped, scaled and rounded: 0.5 * 255 = 127.5 gives 128, and 1.2
    // and -0.1 end at 255 and 0. Signed bytes scale by 127, so 0.5 gives 63.5 and then 64, and -2
    // clamps to -127, which is 0x81. In the other direction 51 / 255 is 0.2. Missing components
    // are filled with 0, except the w of a position, which becomes 1. The halves are listed low
    // byte first.
    const Case cases[] = {
        {"float colour to bytes",
         kShaderChannelColor,
         kChannelFormatFloat,
         3,
         floats({0.5f, 1.2f, -0.1f}),
         kChannelFormatColor,
         3,
         {128, 255, 0}},
        {"byte position gains w = 1",
         kShaderChannelVertex,
         kChannelFormatColor,
         3,
         {0, 255, 51},
         kChannelFormatFloat,
         4,
         floats({0.0f, 1.0f, 0.2f, 1.0f})},
        {"another channel gains w = 0",
         kShaderChannelTangent,
         kChannelFormatColor,
         3,
         {0, 255, 51},
         kChannelFormatFloat,
         4,
         floats({0.0f, 1.0f, 0.2f, 0.0f})},
        // 1.0, a subnormal, negative zero, infinity.
        {"halves to floats",
         kShaderChannelTexCoord0,
         kChannelFormatFloat16,
         4,
         {0x00, 0x3C, 0x01, 0x00, 0x00, 0x80, 0x00, 0x7C},
         kChannelFormatFloat,
         4,
         floats({1.0f, std::ldexp(1.0f, -24), -0.0f, std::numeric_limits<float>::infinity()})},
        {"floats to signed bytes",
         kShaderChannelNormal,
         kChannelFormatFloat,
         3,
         floats({-2.0f, 0.5f, 2.0f}),
         kChannelFormatByte,
         3,
         {0x81, 64, 127}},
        {"signed bytes to floats",
         kShaderChannelNormal,
         kChannelFormatByte,
         2,
         {0x81, 127},
         kChannelFormatFloat,
         2,
         floats({-1.0f, 1.0f})},
        {"same format, fewer components", kShaderChannelTexCoord1, kChannelFormatFloat, 3, floats({1, 2, 3}),
         kChannelFormatFloat, 2, floats({1, 2})},
        {"same format, more components", kShaderChannelTexCoord1, kChannelFormatFloat, 1, floats({7}),
         kChannelFormatFloat, 3, floats({7, 0, 0})},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The views point into these two vectors, so both must stay alive and keep their size
        // until the copy is done.
        std::vector<uint8_t> source = test.source;
        // The fill value makes a byte that the conversion skipped differ from the expected one.
        std::vector<uint8_t> destination(test.expected.size(), 0xCD);
        SingleChannelView from(source.data(), test.channel, test.fromFormat, test.fromDimension);
        SingleChannelView to(destination.data(), test.channel, test.toFormat, test.toDimension);
        CopyVertexChannels(1, ChannelMask(test.channel), from.View(), to.View());
        EXPECT_EQ(destination, test.expected);
    }

    // Integers have no conversion to floats. The copy must report this once for the channel, not
    // once for each of its two components, and leave the destination as it was.
    uint32_t integers[2] = {7, 9};
    float untouched[2] = {5.0f, 6.0f};
    SingleChannelView from(integers, kShaderChannelTexCoord2, kChannelFormatUInt32, 2);
    SingleChannelView to(untouched, kShaderChannelTexCoord2, kChannelFormatFloat, 2);
    // Has to exist before the copy, or the message would not be captured.
    ConsoleCapture console;
    CopyVertexChannels(1, ChannelMask(kShaderChannelTexCoord2), from.View(), to.View());
    EXPECT_EQ(console.Count("Unsupported conversion of vertex formats"), 1);
    EXPECT_EQ(untouched[0], 5.0f);
    EXPECT_EQ(untouched[1], 6.0f);
}

TEST_F(VertexDataTest, ChannelIterators)
{
    VertexData data;
    // No block yet: nothing to walk.
    EXPECT_EQ(data.MakeStrideIterator(kShaderChannelVertex, 0).pointer, nullptr);
    // A missing channel gives a null pointer with stride 1 from MakeStrideIterator, while
    // GetChannelBegin gives stride 0 when the format doesn't fit. Callers should test the pointer
    // and not the stride.
    EXPECT_EQ(data.MakeStrideIterator(kShaderChannelVertex, 0).stride, 1);
    ASSERT_TRUE(data.Resize(4, kPositionAndColor, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats));

    const StrideIterator<uint8_t> none = data.MakeStrideIterator(kShaderChannelNormal, 0);
    EXPECT_EQ(none.pointer, nullptr) << "a channel with 0 components";
    EXPECT_EQ(none.stride, 1);
    // The "no channel" value must be accepted as an argument and give null, not be used as an
    // index into the channel table.
    EXPECT_EQ(data.MakeStrideIterator(kShaderChannelNone, 0).pointer, nullptr);
    // Vertex 2 starts at byte 32 and its colour 12 bytes further on, at byte 44.
    EXPECT_EQ(data.MakeStrideIterator(kShaderChannelColor, 2).pointer, data.GetDataPtr() + 2 * 16 + 12);

    // The typed accessors compare the requested format with the stored one. The colour is kept as
    // bytes, so asking for floats gives null instead of a reinterpreted pointer.
    const StrideIterator<float> wrongFormat = GetChannelBegin<float>(data, kShaderChannelColor, kChannelFormatFloat, 4);
    EXPECT_EQ(wrongFormat.pointer, nullptr);
    EXPECT_EQ(wrongFormat.stride, 0);
    EXPECT_EQ(GetChannelBegin<float>(data, kShaderChannelVertex, kChannelFormatFloat, 4).pointer, nullptr)
        << "too few components";

    int visited = 0;
    // The end is computed once, before the walk. This holds because the loop writes through the
    // iterator and never resizes the data.
    StrideIterator<float> end = GetChannelEnd<float>(data, kShaderChannelVertex, kChannelFormatFloat, 3);
    for (StrideIterator<float> it = GetChannelBegin<float>(data, kShaderChannelVertex, kChannelFormatFloat, 3);
         it != end; ++it)
    {
        *it = static_cast<float>(visited++);
        EXPECT_EQ(it.stride, 16);
    }
    EXPECT_EQ(visited, 4);
    // The loop stored 0, 1, 2 and 3 through the typed iterator; reading the last one back with the
    // untyped helper shows that both address the same bytes.
    EXPECT_EQ(FloatAt(data, kShaderChannelVertex, 3, 0), 3.0f);

    // A copy has a block of its own with the same bytes.
    VertexData copy(data);
    EXPECT_NE(copy.GetDataPtr(), data.GetDataPtr());
    EXPECT_EQ(memcmp(copy.GetDataPtr(), data.GetDataPtr(), data.GetDataSize()), 0);
    EXPECT_EQ(copy.GetChannelMask(), data.GetChannelMask());
}

TEST_F(VertexDataTest, ByteSwappingTouchesFloatsAndHalvesOnly)
{
    VertexData data;
    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    // Two halves take 4 bytes, so a vertex is 12 + 4 + 4 = 20 bytes and the block of two is 40.
    formats.channels[kShaderChannelTexCoord0] = {kChannelFormatFloat16, 2};
    const uint32_t channels = kPositionAndColor | ChannelMask(kShaderChannelTexCoord0);
    ASSERT_TRUE(data.Resize(2, channels, 0, kVertexStreamsDefault, formats));
    // Each byte holds its own index, so after the swap a value tells where the byte came from.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = static_cast<uint8_t>(i);
    data.SwapByteOrder();
    const uint8_t* vertex = data.GetDataPtr();
    // The three floats reverse in groups of four, the colour bytes 12 to 15 stay, and the two
    // halves reverse in pairs.
    const uint8_t expected[20] = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 12, 13, 14, 15, 17, 16, 19, 18};
    EXPECT_EQ(memcmp(vertex, expected, sizeof(expected)), 0);
    // The second colour starts at byte 20 + 12 = 32. Had it been swapped as a 4-byte value, 35
    // would be here.
    EXPECT_EQ(vertex[20 + 12], 32) << "the second vertex's colour keeps its order";
}

// The stored form of vertex data with any channel table, written by hand.
struct StoredVertexData
{
    uint32_t currentChannels = 0;
    uint32_t vertexCount = 0;
    std::vector<ChannelInfo> channels;
    uint32_t dataSize = 0;
    std::vector<uint8_t> bytes;

    static const char* GetTypeString() { return "VertexData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the order of the bytes in the stream that VertexData reads
        // afterwards, so it must not change on its own.
        transfer.Transfer(currentChannels, "m_CurrentChannels");
        transfer.Transfer(vertexCount, "m_VertexCount");
        transfer.Transfer(channels, "m_Channels");
        transfer.TransferTypelessData(dataSize, "m_DataSize");
        // dataSize must equal the size of bytes, since it is the count of bytes taken from the
        // pointer. An empty block passes null with size 0.
        transfer.TransferTypelessDataBytes(dataSize, bytes.empty() ? nullptr : bytes.data());
    }
};

TEST_F(VertexDataTest, StoredChannelTablesOfEveryAge)
{
    // The entries read stream, offset, format, components. Packed in this order the offsets are 0,
    // 12, 24, 28 and 36, and the vertex ends at 52.
    const ChannelInfo position = {0, 0, kChannelFormatFloat, 3};
    const ChannelInfo normal = {0, 12, kChannelFormatFloat, 3};
    const ChannelInfo color = {0, 24, kChannelFormatColor, 1};
    const ChannelInfo uv = {0, 28, kChannelFormatFloat, 2};
    const ChannelInfo tangent = {0, 36, kChannelFormatFloat, 4};
    const ChannelInfo none = {0, 0, 0, 0};
    struct Case
    {
        const char* name;
        uint32_t currentChannels;
        std::vector<ChannelInfo> channels;
        uint32_t expectedChannels;
        uint32_t expectedStride;
        const char* error;
    };
    // In tables and masks of six channels bit 5 is the tangent, which now lives at bit 7. So 0x23,
    // bits 0, 1 and 5, becomes 0x83 with a stride of 12 + 12 + 16 = 40. The mask 0x3F also names
    // channel 4, but its entry has no components, so the result is 0x8F. Five entries match no
    // known form and leave the data empty.
    const Case cases[] = {
        {"eight entries", 0x8B, {position, normal, none, uv, none, none, none, tangent}, 0x8B, 48, nullptr},
        // A one-component byte colour of an older file becomes four components.
        {"six entries: the sixth is the tangent",
         0x3F,
         {position, normal, color, uv, none, tangent},
         0x8F,
         52,
         nullptr},
        {"no entries: the channels come from the six-channel mask", 0x23, {}, 0x83, 40, nullptr},
        {"five entries", 0x1F, {position, normal, color, uv, none}, 0, 0, "Unknown shader channel count"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StoredVertexData stored;
        stored.currentChannels = test.currentChannels;
        stored.vertexCount = 2;
        stored.channels = test.channels;
        // Two vertices of the expected stride. The refused table expects stride 0, so its block is
        // empty.
        stored.dataSize = 2 * test.expectedStride;
        stored.bytes.assign(stored.dataSize, 0x11);
        const Bytes bytes = WriteStreamed(stored);

        VertexData data;
        ConsoleCapture console;
        // Starts as true, so the check below fails unless the reader itself clears it.
        bool outOfBounds = true;
        EXPECT_EQ(ReadStreamed<StreamedReader>(data, bytes, 0, MemoryLabel::BaseObject, kTestBlockSize, &outOfBounds),
                  bytes.size());
        EXPECT_FALSE(outOfBounds);
        EXPECT_EQ(data.GetChannelMask(), test.expectedChannels);
        EXPECT_EQ(data.GetStream(0).stride, test.expectedStride);
        EXPECT_EQ(data.GetDataSize(), stored.dataSize);
        if (test.error != nullptr)
        {
            EXPECT_EQ(console.Count(test.error), 1) << console.Text();
        }
        else
        {
            EXPECT_TRUE(console.Entries().empty()) << console.Text();
            ASSERT_NE(data.GetDataPtr(), nullptr);
            // The last byte shows that the block was read to its end and not just allocated.
            EXPECT_EQ(data.GetDataPtr()[stored.dataSize - 1], 0x11);
        }
    }
}

TEST_F(VertexDataTest, StoredLayoutsThatDoNotDescribeTheirBlockAreDropped)
{
    const ChannelInfo position = {0, 0, kChannelFormatFloat, 3};
    const ChannelInfo none = {0, 0, 0, 0};
    struct Case
    {
        // Each case changes the normal's entry or the block size, and the rest stays as a valid
        // layout.
        const char* name;
        ChannelInfo normal;
        uint32_t dataSize;
    };
    // Two vertices of position and normal need 2 * 24 = 48 bytes, so a block of 47 is one byte
    // short.
    const Case cases[] = {
        {"format 9", {0, 12, 9, 3}, 48},
        {"stream 5", {5, 0, kChannelFormatFloat, 3}, 48},
        {"7 components", {0, 12, kChannelFormatFloat, 7}, 48},
        {"a block shorter than its vertices", {0, 12, kChannelFormatFloat, 3}, 47},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StoredVertexData stored;
        stored.currentChannels = 3;
        stored.vertexCount = 2;
        stored.channels = {position, test.normal, none, none, none, none, none, none};
        stored.dataSize = test.dataSize;
        stored.bytes.assign(test.dataSize, 0x22);
        const Bytes bytes = WriteStreamed(stored);

        VertexData data;
        ConsoleCapture console;
        // Even a dropped block must be consumed in full; otherwise whatever follows it in the
        // stream would be read from the wrong place.
        EXPECT_EQ(ReadStreamed<StreamedReader>(data, bytes), bytes.size()) << "the block is passed over";
        EXPECT_EQ(console.Count("Corrupt vertex data"), 1) << console.Text();
        // The data falls back to fully empty: the valid position doesn't survive next to a bad
        // normal.
        EXPECT_EQ(data.GetChannelMask(), 0u);
        EXPECT_EQ(data.GetVertexCount(), 0u);
        EXPECT_EQ(data.GetDataPtr(), nullptr);
    }

    // A longer block than the layout needs is kept whole.
    StoredVertexData longer;
    longer.currentChannels = 1;
    longer.vertexCount = 2;
    longer.channels = {position, none, none, none, none, none, none, none};
    // Two positions need only 24 bytes. The stored size wins, so the 16 extra bytes stay part of
    // the data.
    longer.dataSize = 40;
    longer.bytes.assign(40, 0x33);
    VertexData data;
    ReadStreamed<StreamedReader>(data, WriteStreamed(longer));
    EXPECT_EQ(data.GetDataSize(), 40u);
    EXPECT_EQ(data.GetDataPtr()[39], 0x33);
}
}
