// The PNG and JPEG decoders over any bytes: every header they accept is decoded whole into a buffer of
// exactly the announced size, so a decoder writing past it shows under the sanitizer. The software texture
// decoders run over the same bytes with a format and size taken from the first bytes.

#include "Runtime/GraphicsDevice/Formats/TextureDecompression.h"
#include "Runtime/Rendering/Images/ImageDecoder.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "Tests/Fuzz/FuzzTarget.h"

using kestrum::fuzz::Bytes;

namespace
{
// Large enough for every seed, small enough that a lying header cannot exhaust memory.
constexpr int64_t kMaxFuzzPixels = 1 << 22;

template<typename Decoder>
void DecodeWhole(const uint8_t* data, size_t size, TextureFormat format)
{
    Decoder decoder;
    SetMemorySource(decoder, data, size);
    if (decoder.IsFailed())
        return;
    kestrum::fuzz::Require(decoder.GetWidth() > 0 && decoder.GetWidth() <= kMaxDecodedImageSide &&
                           decoder.GetHeight() > 0 && decoder.GetHeight() <= kMaxDecodedImageSide);
    if (static_cast<int64_t>(decoder.GetWidth()) * decoder.GetHeight() > kMaxFuzzPixels)
        return;
    Bytes pixels(static_cast<size_t>(decoder.GetWidth()) * decoder.GetHeight() * 4);
    decoder.Decode(pixels.data(), decoder.GetWidth() * 4, true, format);
}

void DecompressSome(const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    const TextureFormat format = static_cast<TextureFormat>(data[0] % 62);
    const int32_t width = 1 << (data[1] % 7), height = 1 << (data[2] % 7);
    Bytes pixels(static_cast<size_t>(width) * height * 4);
    DecompressTextureImage(format, width, height, data + 3, size - 3, width, height, pixels.data());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeWhole<PngDecoder>(data, size, kTexFormatARGB32);
    DecodeWhole<JpegDecoder>(data, size, kTexFormatRGBA32);
    DecompressSome(data, size);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    Bytes rgba;
    for (int i = 0; i < 8 * 6 * 4; ++i)
        rgba.push_back(static_cast<uint8_t>(i * 13));
    Bytes png;
    EncodePNG(rgba.data(), 8, 6, 8 * 4, kTexFormatRGBA32, png, AppendEncodedBytes);
    seeds.Add("rgba-8x6.png", png);
    Bytes rgb(16 * 16 * 3, 90), jpeg;
    EncodeJPG(rgb.data(), 16, 16, 16 * 3, 75, jpeg, AppendEncodedBytes);
    seeds.Add("grey-16x16.jpg", jpeg);
    Bytes etc = {kTexFormatETC2_RGBA8, 2, 2};
    etc.resize(3 + 16, 0x5A);
    seeds.Add("etc2-rgba8-4x4", etc);
}
