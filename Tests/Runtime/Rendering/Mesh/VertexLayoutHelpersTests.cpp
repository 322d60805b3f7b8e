// Packed single-stream layouts and the initial values of new channels.

#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A packed vertex takes 24 bytes: three position floats at 0, four colour bytes at 12 and two
// texture coordinate floats at 16.
constexpr uint32_t kPositionColorUV =
    ChannelMask(kShaderChannelVertex) | ChannelMask(kShaderChannelColor) | ChannelMask(kShaderChannelTexCoord0);

TEST(VertexLayoutHelpersTest, OffsetsOfAPackedVertex)
{
    // 99 is not an offset this layout can produce, so an entry that still holds it was not
    // written.
    uint8_t offsets[kShaderChannelCount] = {99, 99, 99, 99, 99, 99, 99, 99};
    EXPECT_EQ(CalculateChannelOffsets(kPositionColorUV, kDefaultVertexChannelFormats, offsets), 24u);
    EXPECT_EQ(offsets[kShaderChannelVertex], 0);
    EXPECT_EQ(offsets[kShaderChannelColor], 12);
    EXPECT_EQ(offsets[kShaderChannelTexCoord0], 16);
    EXPECT_EQ(offsets[kShaderChannelNormal], 99) << "channels outside the mask are left alone";
    EXPECT_EQ(CalculateChannelOffsets(0, kDefaultVertexChannelFormats), 0u);
}

TEST(VertexLayoutHelpersTest, SingleStreamLayoutsFromOneOrTwoFormatLists)
{
    ChannelInfo channels[kShaderChannelCount];
    EXPECT_EQ(BuildSingleStreamLayout(kPositionColorUV, kDefaultVertexChannelFormats, channels), 24u);
    EXPECT_EQ(channels[kShaderChannelColor].offset, 12);
    EXPECT_EQ(channels[kShaderChannelColor].format, kChannelFormatColor);
    EXPECT_EQ(channels[kShaderChannelColor].dimension, 4);
    EXPECT_FALSE(channels[kShaderChannelNormal].IsValid());

    // Half-float texture coordinates from a second list; the position keeps the first list's floats.
    VertexChannelFormats halves = kDefaultVertexChannelFormats;
    // The position is put in the second list too, in another format, so that the two lists compete
    // for it below.
    halves.channels[kShaderChannelVertex] = {kChannelFormatFloat16, 4};
    halves.channels[kShaderChannelTexCoord0] = {kChannelFormatFloat16, 2};
    // The position is in both masks and the first list wins: 12 bytes of floats plus 4 bytes of
    // half-float coordinates make 16. Taken from the second list, the position would need 8 bytes
    // and the vertex 12.
    EXPECT_EQ(BuildSingleStreamLayout(ChannelMask(kShaderChannelVertex), kDefaultVertexChannelFormats,
                                      ChannelMask(kShaderChannelVertex) | ChannelMask(kShaderChannelTexCoord0), halves,
                                      channels),
              16u);
    EXPECT_EQ(channels[kShaderChannelVertex].format, kChannelFormatFloat);
    EXPECT_EQ(channels[kShaderChannelTexCoord0].format, kChannelFormatFloat16);
    EXPECT_EQ(channels[kShaderChannelTexCoord0].offset, 12);
}

TEST(VertexLayoutHelpersTest, InitialValuesAreWhiteColoursAndZeroElsewhere)
{
    kestrum::test::EnsureObjectModelStarted();
    VertexData data;
    ASSERT_TRUE(data.Resize(4, kPositionColorUV, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats));
    // The fill pattern differs from both initial values, 0x00 and 0xFF, so bytes that
    // InitChannelValues leaves alone can be recognised.
    memset(data.GetDataPtr(), 0x5A, data.GetDataSize());
    // Ten vertices from vertex 1 on would run past the four that exist, so the range has to be cut
    // to vertices 1 to 3.
    data.InitChannelValues(1, 10, ChannelMask(kShaderChannelColor) | ChannelMask(kShaderChannelVertex));
    const uint8_t* vertex0 = data.GetDataPtr();
    // Vertex 3 is the last one and starts at byte 72; its position is bytes 0 to 11, its colour 12
    // to 15.
    const uint8_t* vertex3 = data.GetDataPtr() + 3 * 24;
    EXPECT_EQ(vertex0[12], 0x5A) << "vertex 0 is before the range";
    EXPECT_EQ(vertex3[0], 0x00);
    EXPECT_EQ(vertex3[11], 0x00);
    EXPECT_EQ(vertex3[12], 0xFF);
    EXPECT_EQ(vertex3[15], 0xFF);
    EXPECT_EQ(vertex3[16], 0x5A) << "texture coordinates were not asked for";
    EXPECT_EQ(data.GetDataPtr()[data.GetDataSize()], 0x00) << "nothing written past the last vertex";
}
}
