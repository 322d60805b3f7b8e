// Image files decoded into textures: PNG and JPEG bytes give the texture the image's size and
// pixels; anything else, or a damaged file, gives it the placeholder picture.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Rendering/Textures/TextureImageLoading.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TextureImageLoadingTest : public kestrum::test::TextureTestFixture<RecordingGfxDevice>
{
protected:
    // The base fixture has to be set up first, since MakeTexture relies on it.
    void SetUp() override
    {
        TextureTestFixture::SetUp();
        m_Texture = &MakeTexture();
    }

    // A 3 x 2 RGBA32 picture, every pixel distinct, encoded to PNG.
    std::vector<uint8_t> MakePng()
    {
        Image image(3, 2, kTexFormatRGBA32);
        // Pixel i holds 10 + i, 20 + i, 30 + i and 200 + i, so pixel 5 is 15, 25, 35, 205. Each
        // channel has its own range, which makes a swapped channel or row visible.
        for (int32_t i = 0; i < 6; ++i)
        {
            uint8_t* pixel = image.GetImageData() + i * 4;
            pixel[0] = static_cast<uint8_t>(10 + i), pixel[1] = static_cast<uint8_t>(20 + i);
            pixel[2] = static_cast<uint8_t>(30 + i), pixel[3] = static_cast<uint8_t>(200 + i);
        }
        std::vector<uint8_t> bytes;
        // Not an ASSERT, because the fatal macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(EncodeImageToPNG(image, bytes));
        return bytes;
    }
    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    void ExpectPlaceholder()
    {
        ASSERT_NE(m_Texture->GetSharedTextureData(), nullptr);
        const SharedTextureData& record = *m_Texture->GetSharedTextureData();
        ASSERT_EQ(record.GetWidth(), 8);
        ASSERT_EQ(record.GetFormat(), kTexFormatRGB24);
        // Rows are 8 pixels of 3 bytes without padding, so pixel (1, 5) starts at byte (5 * 8 + 1)
        // * 3 = 123. Only pure red counts.
        auto red = [&](int32_t x, int32_t y) {
            const uint8_t* pixel = record.GetPixels() + (y * 8 + x) * 3;
            return pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
        };
        EXPECT_TRUE(red(3, 0) && red(4, 0) && red(1, 5) && red(2, 7));
        EXPECT_FALSE(red(0, 0) || red(3, 2) || red(7, 7));
    }

    Texture2D* m_Texture = nullptr;
};

TEST_F(TextureImageLoadingTest, APngBecomesAnArgbTextureOfItsSize)
{
    const std::vector<uint8_t> png = MakePng();
    ASSERT_TRUE(LoadImageIntoTextureAndApply(*m_Texture, png.data(), png.size(), false, false));
    const SharedTextureData* record = m_Texture->GetSharedTextureData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetWidth(), 3);
    EXPECT_EQ(record->GetHeight(), 2);
    ASSERT_EQ(record->GetFormat(), kTexFormatARGB32);
    // Row 0 of the image stays row 0 of the texture (the encoder and the decoder both flip).
    const uint8_t* first = record->GetPixels();
    // The texture stores alpha first, so the RGBA pixel 10, 20, 30, 200 is expected as 200, 10,
    // 20, 30.
    EXPECT_EQ(first[0], 200);
    EXPECT_EQ(first[1], 10);
    EXPECT_EQ(first[2], 20);
    EXPECT_EQ(first[3], 30);
    // The sixth and last pixel, at byte 20; it is right only if both rows kept their order.
    const uint8_t* last = record->GetPixels() + 5 * 4;
    EXPECT_EQ(last[0], 205);
    EXPECT_EQ(last[1], 15);
    EXPECT_GE(m_Device.CountCalls(RecordingGfxDevice::CallKind::kUploadTexture2D), 1u) << "the image was applied";
}

TEST_F(TextureImageLoadingTest, BytesThatAreNoImageGiveThePlaceholderAndOneWarningNamingWhatFailed)
{
    std::vector<uint8_t> truncated = MakePng();
    // Half the file keeps its signature, so it is still recognised as PNG and fails later, in
    // decoding.
    truncated.resize(truncated.size() / 2);
    std::vector<uint8_t> wrongFirstByte = MakePng();
    // A PNG starts with 0x89, so one changed byte is enough for the file to match neither format.
    wrongFirstByte[0] = 0x88;
    // A JPEG whose frame header claims 65500 x 65500 pixels.
    Image small(8, 8, kTexFormatRGB24);
    std::vector<uint8_t> huge;
    ASSERT_TRUE(EncodeImageToJPG(small, huge, 90));
    // Starts after the two-byte start marker and looks for the baseline frame header, FF C0.
    // Height and width are big-endian at offsets 5 and 7 from the marker, and FF DC is 65500. Only
    // the header changes; the compressed data still describes 8x8 pixels.
    for (size_t at = 2; at + 8 < huge.size(); ++at)
    {
        if (huge[at] == 0xFF && huge[at + 1] == 0xC0)
        {
            huge[at + 5] = huge[at + 7] = 0xFF;
            huge[at + 6] = huge[at + 8] = 0xDC;
            break;
        }
    }
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* warning;
    };
    // Three bytes suffice to be taken for a JPEG, so that case gets the JPEG warning with its size
    // rather than the "not a PNG or JPEG" one. The huge case must be refused by its claimed sides:
    // decoded to RGB it would take about 12.9 GB.
    const Case cases[] = {
        {truncated, "The PNG image of "},
        {{'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG file"},
        {wrongFirstByte, "not a PNG or JPEG file"},
        {{0xFF, 0xD8, 0xFF}, "The JPEG image of 3 bytes did not load"},
        {huge, "65500 x 65500 pixels, more than 16384 on a side"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "first byte " << int(test.bytes[0]) << ", " << test.bytes.size()
                                        << " bytes");
        kestrum::test::ConsoleCapture console;
        // Starts as true so that false proves the loader wrote it.
        bool decoded = true;
        // The call returns true although decoding failed, because the texture did get a picture.
        // Callers that need to know the difference have to pass the decoded flag.
        EXPECT_TRUE(LoadImageIntoTexture(*m_Texture, test.bytes.data(), test.bytes.size(), false, false, &decoded));
        EXPECT_FALSE(decoded);
        ExpectPlaceholder();
        ASSERT_EQ(console.Entries().size(), 1u) << console.Text();
        EXPECT_NE(console.Text().find(test.warning), std::string::npos) << console.Text();
        EXPECT_NE(console.Text().find("did not load, the texture shows the placeholder: "), std::string::npos);
    }
    kestrum::test::ConsoleCapture console;
    bool decoded = true;
    // The fifth argument is true here, unlike in the cases above, and the texture ends up
    // unreadable. The placeholder can still be compared because its pixels are read through the
    // shared record.
    EXPECT_TRUE(LoadImageIntoTexture(*m_Texture, nullptr, 0, false, true, &decoded));
    EXPECT_FALSE(decoded);
    EXPECT_EQ(
        console.Count("The image of 0 bytes did not load, the texture shows the placeholder: no bytes were given"), 1);
    ExpectPlaceholder();
    EXPECT_FALSE(m_Texture->IsReadable());
    EXPECT_TRUE(m_Texture->IsNoLongerReadable());

    const std::vector<uint8_t> png = MakePng();
    console.Clear();
    // A good file must load into the same texture after the failures, although it is no longer
    // readable, and must turn the flag from false back to true.
    EXPECT_TRUE(LoadImageIntoTexture(*m_Texture, png.data(), png.size(), false, false, &decoded));
    EXPECT_TRUE(decoded);
    EXPECT_EQ(console.Entries().size(), 0u);
}
}
