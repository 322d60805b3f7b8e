/*
 * Builds GPU program images word by word, hands them to the reader as a begin and an end pointer,
 * and checks the record that comes back or the null that refuses them. Most of the image tests
 * start from WellFormedImage and extend it, cut it short or spoil one value; small handmade images
 * cover the oversized counts and lengths. The last tests call the string reader and the channel
 * bindings directly, whose padding and slot rules the whole images depend on.
 */
#include "Runtime/Shaders/GpuProgramImage.h"

#include "Tests/Runtime/Shaders/GpuProgramImageBuilder.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace kestrum::test;

namespace
{
// An image with something in every section. The keyword "_IMAGE_KEYWORD" is listed twice.
Bytes WellFormedImage(uint32_t bindingTarget = 27)
{
    ImageBuilder image;
    image.Header(5);
    image.Word(3).String("FOG_EXP").String("_IMAGE_KEYWORD").String("_IMAGE_KEYWORD");
    image.String("abcdef"); // the code: length 6, two bytes of padding
    image.Word(0x100);      // source-channel mask
    // A count of 3, then pairs of source and target: 0 to slot 0, 3 to bindingTarget, and 35 to
    // -1, which binds no slot. Slot 27 is the highest there is, so the default target also tests
    // the upper end of the range.
    image.Word(3).Word(0).Word(0).Word(3).Word(bindingTarget).Word(35).Word(0xFFFFFFFF);
    // Two constant buffers follow, each written as name, size and parameter count and then its
    // parameters. The reader treats the first differently from the second: its parameters end up
    // directly in the record.
    image.Word(2);
    image.String("$Globals").Word(64).Word(2);
    image.Parameter("_Color", 0, 1, 4, false, 0).Parameter("_Matrix", 16, 4, 4, true, 0);
    image.String("PerDraw").Word(32).Word(2);
    image.Parameter("_InBuffer", 4, 1, 3, false, 1).Parameter("_BufferMatrix", 16, 3, 4, true, 2);
    image.Word(5);
    // The extra word of a texture packs two values: the low byte is the dimension, and the rest,
    // read as signed, is the sampler index. 0xFFFFFF02 gives dimension 2 and sampler -1;
    // 0x00000303 gives 3 and 3.
    image.Resource("_MainTex", 0, 2, 0xFFFFFF02).Resource("_Second", 0, 3, 0x00000303);
    image.Resource("PerDraw", 1, 5, 0).Resource("_Data", 2, 7, 0).Resource("_Unknown", 5, 1, 0);
    return image.Image();
}

class GpuProgramImageTest : public ShaderRegistriesTest
{
protected:
    // Only the end pointer moves; the bytes behind it stay in memory. A reader that ran past the
    // end would therefore find good data and return a record, which the truncation test notices.
    static std::unique_ptr<SubProgramData> Read(const Bytes& bytes, size_t length)
    {
        return ReadGpuProgramImage(bytes.data(), bytes.data() + length);
    }
    static std::unique_ptr<SubProgramData> Read(const Bytes& bytes) { return Read(bytes, bytes.size()); }
};

TEST_F(GpuProgramImageTest, EverySectionOfAWellFormedImageReachesTheRecord)
{
    Bytes bytes = WellFormedImage();
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5}); // trailing bytes are ignored
    const std::unique_ptr<SubProgramData> data = Read(bytes);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->programType, 5);
    EXPECT_EQ(data->blobIndex, -1);
    ASSERT_EQ(data->code.size(), 6u);
    EXPECT_EQ(memcmp(data->code.data(), "abcdef", 6), 0);

    ShaderKeywordMask keywords;
    keywords.Enable(GetShaderKeywordIndex("FOG_EXP"));
    keywords.Enable(GetShaderKeywordIndex("_IMAGE_KEYWORD"));
    EXPECT_EQ(data->keywords, keywords);
    // Three names were listed, but the repeated one sets the same bit again.
    EXPECT_EQ(data->keywords.Count(), 2);

    const ShaderChannelBindings& channels = data->channels;
    EXPECT_EQ(channels.sources[0], 0);
    EXPECT_EQ(channels.sources[27], 3);
    EXPECT_EQ(channels.sources[1], -1);
    EXPECT_EQ(channels.targetMask, (1u << 0) | (1u << 27));
    // A pair without a target still marks its source: 35 wraps to bit 3, the bit that source 3
    // sets as well. The mask 0x100 stored in the image is merged in, which makes 0x109 in all.
    EXPECT_EQ(channels.sourceMask, (1u << 0) | (1u << 3) | (1u << (35 % 32)) | 0x100u);

    // Block 0's parameters are loose; its name and size appear nowhere.
    ASSERT_EQ(data->vectorParameters.size(), 1u);
    EXPECT_STREQ(data->vectorParameters[0].name.c_str(), "_Color");
    EXPECT_EQ(data->vectorParameters[0].columnCount, 4);
    ASSERT_EQ(data->matrixParameters.size(), 1u);
    EXPECT_STREQ(data->matrixParameters[0].name.c_str(), "_Matrix");
    EXPECT_EQ(data->matrixParameters[0].index, 16);
    EXPECT_EQ(data->matrixParameters[0].rowCount, 4);
    ASSERT_EQ(data->constantBuffers.size(), 1u);
    const SubProgramData::ConstantBuffer& buffer = data->constantBuffers[0];
    EXPECT_STREQ(buffer.name.c_str(), "PerDraw");
    EXPECT_EQ(buffer.size, 32);
    ASSERT_EQ(buffer.vectorParameters.size(), 1u);
    EXPECT_EQ(buffer.vectorParameters[0].index, 4);
    EXPECT_EQ(buffer.vectorParameters[0].valueType, 1);
    EXPECT_EQ(buffer.vectorParameters[0].columnCount, 3);
    ASSERT_EQ(buffer.matrixParameters.size(), 1u);
    EXPECT_EQ(buffer.matrixParameters[0].valueType, 2);
    EXPECT_EQ(buffer.matrixParameters[0].rowCount, 3);

    ASSERT_EQ(data->textureParameters.size(), 2u);
    EXPECT_STREQ(data->textureParameters[0].name.c_str(), "_MainTex");
    EXPECT_EQ(data->textureParameters[0].index, 2);
    EXPECT_EQ(data->textureParameters[0].dimension, 2);
    EXPECT_EQ(data->textureParameters[0].samplerIndex, -1);
    EXPECT_EQ(data->textureParameters[1].dimension, 3);
    EXPECT_EQ(data->textureParameters[1].samplerIndex, 3);
    ASSERT_EQ(data->constantBufferBindings.size(), 1u);
    EXPECT_STREQ(data->constantBufferBindings[0].name.c_str(), "PerDraw");
    EXPECT_EQ(data->constantBufferBindings[0].bindIndex, 5);
    ASSERT_EQ(data->bufferParameters.size(), 1u);
    EXPECT_EQ(data->bufferParameters[0].index, 7);
    // The resource of kind 5 was read and dropped: nothing else holds "_Unknown".
}

TEST_F(GpuProgramImageTest, EveryTruncationGivesNull)
{
    const Bytes bytes = WellFormedImage();
    // The uncut image must be readable, or the nulls below would prove nothing about the cuts.
    ASSERT_NE(Read(bytes), nullptr);
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_EQ(Read(bytes, length), nullptr) << "cut at " << length << " of " << bytes.size();
}

TEST_F(GpuProgramImageTest, MalformedImagesGiveNull)
{
    struct Row
    {
        const char* what;
        Bytes bytes;
    };
    Bytes badMagic = WellFormedImage();
    // One flipped bit in the first byte; everything after the magic stays well formed, so nothing
    // else can cause the refusal.
    badMagic[0] ^= 1;
    Bytes hugeKeywordCount = ImageBuilder().Header(1).Word(0xFFFFFFFF).String("SPOT").Image();
    // Lengths this close to the top of 32 bits overflow when rounded up for padding: 0xFFFFFFFF +
    // 3 wraps to 2, which rounds down to 0. The length itself has to be compared with the bytes
    // left.
    Bytes hugeString = ImageBuilder().Header(1).Word(1).Word(0xFFFFFFFF).Word(0).Image();
    Bytes hugeCode = ImageBuilder().Header(1).Word(0).Word(0xFFFFFFFE).Word(0).Image();
    const Row rows[] = {
        {"a wrong magic", badMagic},
        {"a binding to slot 28", WellFormedImage(28)},
        {"a binding to slot -2", WellFormedImage(0xFFFFFFFE)},
        {"a binding to a huge slot", WellFormedImage(0x7FFFFFFF)},
        {"more keywords than bytes", hugeKeywordCount},
        {"a string longer than the image", hugeString},
        {"code longer than the image", hugeCode},
        {"code of 6 bytes and nothing after", ImageBuilder().Header(1).Word(0).Word(6).Word(0).Image()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Read(row.bytes), nullptr) << row.what;

    // -1 is the only negative target that is accepted. In the image with target 0, two sources
    // name slot 0, and such a repeat is no error either.
    EXPECT_NE(Read(WellFormedImage(0xFFFFFFFF)), nullptr) << "-1 binds no slot";
    EXPECT_NE(Read(WellFormedImage(0)), nullptr);
}

TEST_F(GpuProgramImageTest, TheTypePeekReadsOnlyTheFirstTwoWords)
{
    // Magic and type take 8 bytes, the least the peek accepts. One byte fewer gives 0, the same
    // answer as a wrong magic.
    const Bytes eight = ImageBuilder().Word(kGpuProgramImageMagic).Word(9).Image();
    EXPECT_EQ(ReadGpuProgramImageType(eight.data(), eight.data() + 8), 9u);
    EXPECT_EQ(ReadGpuProgramImageType(eight.data(), eight.data() + 7), 0u);
    EXPECT_EQ(Read(eight), nullptr) << "a type, but no image";
    const Bytes wrong = ImageBuilder().Word(kGpuProgramImageMagic + 1).Word(9).Image();
    EXPECT_EQ(ReadGpuProgramImageType(wrong.data(), wrong.data() + wrong.size()), 0u);
}

TEST_F(GpuProgramImageTest, StringsArePaddedFromTheirOwnStart)
{
    // 4 bytes of length, 5 of text and 3 of padding put the next word at offset 12 and the end at
    // 16.
    const Bytes bytes = ImageBuilder().String("abcde").Word(0x12345678).Image();
    ASSERT_EQ(bytes.size(), 16u);
    const uint8_t* cursor = bytes.data();
    CoreString text;
    ASSERT_TRUE(ReadImageString(cursor, bytes.data() + bytes.size(), text));
    EXPECT_EQ(cursor, bytes.data() + 12);
    EXPECT_STREQ(text.c_str(), "abcde");
    // Without its padding the string does not fit.
    cursor = bytes.data();
    EXPECT_FALSE(ReadImageString(cursor, bytes.data() + 11, text));

    // An empty string is its length word alone, with no padding, so the cursor moves by 4.
    const Bytes empty = ImageBuilder().String("").Image();
    cursor = empty.data();
    ASSERT_TRUE(ReadImageString(cursor, empty.data() + empty.size(), text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(cursor, empty.data() + 4);
}

TEST(ShaderChannelBindingsTests, OnlyExistingSlotsAreBound)
{
    ShaderChannelBindings bindings;
    EXPECT_TRUE(bindings.AddChannelBinding(2, 5));
    // Target -1 binds nothing but still marks the source, at bit 40 % 32 = 8.
    EXPECT_TRUE(bindings.AddChannelBinding(40, -1));
    // Both refused bindings name source 1, so a mark made before the slot check would show as bit
    // 1 of the source mask.
    EXPECT_FALSE(bindings.AddChannelBinding(1, 28));
    EXPECT_FALSE(bindings.AddChannelBinding(1, -7));
    EXPECT_EQ(bindings.sources[5], 2);
    EXPECT_EQ(bindings.targetMask, 1u << 5);
    EXPECT_EQ(bindings.sourceMask, (1u << 2) | (1u << 8)) << "a refused binding marks nothing";
}
}
