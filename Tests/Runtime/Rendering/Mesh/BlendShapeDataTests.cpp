/*
 * Checks a mesh's blend shape record: the exact bytes it streams to, its reading, its validation
 * and its clearing. FillShapes builds a small valid record and ExpectSameShapes compares two of
 * them. The round trip writes that record once and reads it back directly and through a type tree,
 * in both byte orders. A cut-down pair of structs supplies stored data whose channels have no
 * name. The validation cases fill a new record and then break one range.
 */
#include "Runtime/Rendering/Mesh/BlendShapeData.h"

#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace kestrum::test;

namespace
{
class BlendShapeDataTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

// The ranges chain without gaps: channel 0 takes frame 0, which takes entry 0, and channel 1 takes
// frame 1, which takes entry 1. The validation cases count on this, since one more on the second
// count runs past the array's end. The entries move vertices 2 and 0, so a mesh needs at least
// three vertices.
void FillShapes(BlendShapeData& data)
{
    data.vertices.push_back(BlendShapeVertex{Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9), 2});
    data.vertices.push_back(BlendShapeVertex{Vector3f(-1, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0), 0});
    data.shapes.push_back(MeshBlendShape{0, 1, 1, 0});
    data.shapes.push_back(MeshBlendShape{1, 1, 0, 1});
    data.channels.resize(2);
    data.channels[0].name.SetText("Smile", MemoryLabel::String);
    data.channels[0].nameHash = 0x1234;
    data.channels[0].frameCount = 1;
    data.channels[1].name.SetText("Blink", MemoryLabel::String);
    data.channels[1].frameIndex = 1;
    data.channels[1].frameCount = 1;
    data.fullWeights.push_back(100.0f);
    data.fullWeights.push_back(50.0f);
}

// A failed ASSERT leaves this helper and not the calling test, but it still stops before elements
// past the end of a shorter array are read.
void ExpectSameShapes(const BlendShapeData& read, const BlendShapeData& written)
{
    ASSERT_EQ(read.vertices.size(), written.vertices.size());
    EXPECT_EQ(memcmp(read.vertices.data(), written.vertices.data(), written.vertices.size() * sizeof(BlendShapeVertex)),
              0);
    ASSERT_EQ(read.shapes.size(), written.shapes.size());
    for (size_t i = 0; i < written.shapes.size(); ++i)
    {
        EXPECT_EQ(read.shapes[i].firstVertex, written.shapes[i].firstVertex);
        EXPECT_EQ(read.shapes[i].vertexCount, written.shapes[i].vertexCount);
        EXPECT_EQ(read.shapes[i].hasNormals, written.shapes[i].hasNormals);
        EXPECT_EQ(read.shapes[i].hasTangents, written.shapes[i].hasTangents);
    }
    ASSERT_EQ(read.channels.size(), written.channels.size());
    for (size_t i = 0; i < written.channels.size(); ++i)
    {
        EXPECT_STREQ(read.channels[i].name.GetText(), written.channels[i].name.GetText());
        EXPECT_EQ(read.channels[i].nameHash, written.channels[i].nameHash);
        EXPECT_EQ(read.channels[i].frameIndex, written.channels[i].frameIndex);
        EXPECT_EQ(read.channels[i].frameCount, written.channels[i].frameCount);
    }
    ASSERT_EQ(read.fullWeights.size(), written.fullWeights.size());
    EXPECT_EQ(memcmp(read.fullWeights.data(), written.fullWeights.data(), written.fullWeights.size() * sizeof(float)),
              0);
}

// Numbers are little-endian, and an array is a 32-bit count followed by its elements, so an empty
// one is four zero bytes. Two frames give 4 + 4 + 2 * 12 + 4 + 4 = 40 bytes.
TEST_F(BlendShapeDataTest, StreamedLayout)
{
    BlendShapeData frames;
    frames.shapes.push_back(MeshBlendShape{1, 2, 1, 0});
    frames.shapes.push_back(MeshBlendShape{3, 4, 0, 1});
    // Each frame is 10 bytes and 2 of alignment.
    EXPECT_EQ(WriteStreamed(frames), (Bytes{0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                            3, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    BlendShapeData named;
    named.channels.resize(1);
    named.channels[0].name.SetText("Smile", MemoryLabel::String);
    named.channels[0].nameHash = 0x0A0B0C0D;
    named.channels[0].frameIndex = 2;
    named.channels[0].frameCount = 3;
    // The name's 5 bytes and 3 of alignment, then the hash and the frame range.
    EXPECT_EQ(WriteStreamed(named),
              (Bytes{0,   0, 0, 0, 0,    0,    0,    0,    1, 0, 0, 0, 5, 0, 0, 0, 'S', 'm', 'i', 'l',
                     'e', 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 2, 0, 0, 0, 3, 0, 0, 0, 0,   0,   0,   0}));
}

TEST_F(BlendShapeDataTest, EveryReaderReadsWhatTheWriterWrote)
{
    BlendShapeData written;
    FillShapes(written);
    const Bytes bytes = WriteStreamed(written);
    const TypeTree tree = BuildTypeTree(written, "BlendShapeData");
    Bytes swapped = bytes;
    // The swapper needs the type tree to tell a 4-byte number, whose bytes are reversed, from the
    // characters of a name, which keep their order.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);

    // Kinds 0 and 1 read the plain and the swapped bytes directly; kinds 2 and 3 read the same two
    // through the type tree.
    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kind);
        BlendShapeData read;
        if (kind == 0)
        {
            EXPECT_EQ(ReadStreamed<StreamedReader>(read, bytes), bytes.size());
        }
        else if (kind == 1)
        {
            EXPECT_EQ(ReadStreamed<SwappedStreamedReader>(read, swapped, kSwapByteOrder), bytes.size());
        }
        else
            ReadConverting(read, tree, kind == 2 ? bytes : swapped, "BlendShapeData",
                           kind == 2 ? 0u : uint32_t(kSwapByteOrder));
        ExpectSameShapes(read, written);
        EXPECT_EQ(WriteStreamed(read), bytes);
    }
}

// A channel of an older layout, without a name.
struct UnnamedChannel
{
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;
    // The tree is built from this type name and the field names below, not from the C++ name,
    // which lets the stored data stand in for real channels.
    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

struct UnnamedChannels
{
    std::vector<UnnamedChannel> channels;
    static const char* GetTypeString() { return "BlendShapeData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(channels, "channels");
    }
};

// The record read has no channels at first and must grow to three. No stored field feeds the
// names, so they have to be empty from the way new elements are set up, while the hashes 1 to 3
// and the first frames 0 to 2 come from the stored data.
TEST_F(BlendShapeDataTest, ChannelsThatGrowOnAConvertingReadStartEmpty)
{
    UnnamedChannels stored;
    stored.channels = {{1, 0, 1}, {2, 1, 1}, {3, 2, 1}};
    const TypeTree tree = BuildTypeTree(stored, "BlendShapeData");
    BlendShapeData read;
    ReadConverting(read, tree, WriteStreamed(stored), "BlendShapeData");
    ASSERT_EQ(read.channels.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(read.channels[i].name.GetText(), "");
        EXPECT_EQ(read.channels[i].nameHash, i + 1);
        EXPECT_EQ(read.channels[i].frameIndex, static_cast<int32_t>(i));
    }
}

// The 3 passed to the validation is the vertex count: the filled record moves vertex 2 at most,
// and an entry for vertex 3 is refused.
TEST_F(BlendShapeDataTest, ValidationKeepsEveryRangeInsideItsArray)
{
    struct Case
    {
        const char* name;
        std::function<void(BlendShapeData&)> damage;
        // Null marks the case that must pass.
        const char* error;
    };
    // Ends are exclusive. Frame 1 starts at entry 1, so a count of 2 ends at 3, past the 2
    // entries. A count of 0xFFFFFFFF added to 1 wraps to 0 in 32 bits, which a plain comparison of
    // the sum would let through. With one full weight left, channel 1's unchanged end of 2 is too
    // far.
    const Case cases[] = {
        {"valid", [](BlendShapeData&) {}, nullptr},
        {"an entry past the vertices", [](BlendShapeData& d) { d.vertices[0].index = 3; }, "moves vertex 3"},
        {"a frame past the entries", [](BlendShapeData& d) { d.shapes[1].vertexCount = 2; }, "takes entries 1 to 3"},
        {"a frame whose end wraps", [](BlendShapeData& d) { d.shapes[1].vertexCount = 0xFFFFFFFFu; },
         "Blend shape frame 1"},
        {"a channel past the frames", [](BlendShapeData& d) { d.channels[1].frameCount = 2; }, "'Blink' takes frames"},
        {"a negative first frame", [](BlendShapeData& d) { d.channels[0].frameIndex = -1; }, "'Smile' takes frames"},
        {"a channel past the full weights", [](BlendShapeData& d) { d.fullWeights.resize_uninitialized(1); },
         "'Blink' takes frames 1 to 2 of 2 frames and 1 full weights"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        BlendShapeData data;
        FillShapes(data);
        test.damage(data);
        ConsoleCapture console;
        EXPECT_EQ(ValidateBlendShapeData(data, 3, 0), test.error == nullptr);
        if (test.error != nullptr)
        {
            EXPECT_EQ(console.Count(test.error), 1) << console.Text();
        }
    }
    BlendShapeData data;
    FillShapes(data);
    ClearBlendShapeData(data);
    EXPECT_TRUE(data.vertices.empty() && data.shapes.empty() && data.channels.empty() && data.fullWeights.empty());
}
}
