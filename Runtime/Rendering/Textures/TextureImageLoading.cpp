/*
 * Turns PNG or JPEG bytes into the pixels of a Texture2D. LoadImageIntoTexture picks a decoder by
 * the first byte, LoadIntoTexture reads the image's size and has PrepareTextureImageForDecode set
 * up the storage, and the decoder then writes there. Bytes that fail at any of these steps lead to
 * a drawn placeholder. LoadImageIntoTextureAndApply adds the upload, and the factory at hand
 * offers this and texture creation to code that knows only ITexture2DFactory.
 */
#include "Runtime/Rendering/Textures/TextureImageLoading.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Images/ImageDecoder.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/Texture2DFactory.h"

#include <cstring>
#include <string>

namespace
{
constexpr uint8_t kJpegFirstByte = 0xFF;
constexpr uint8_t kPngFirstByte = 0x89;
constexpr int32_t kPlaceholderSide = 8;
// Asked for by callers that want a compressed texture from the image.
constexpr int32_t kCompressOption = 2;

// Rows from the first stored row (the bottom) up; '#' is red, '.' white.
constexpr const char* kPlaceholderRows[kPlaceholderSide] = {
    "...##...", "...##...", "........", "...##...", "....##..", ".##..##.", ".##..##.", "..####..",
};

// Writes three bytes per pixel, so the image must be RGB24 and at least 8 x 8. '#' becomes 255, 0,
// 0 and '.' becomes 255, 255, 255.
void DrawPlaceholder(const ImageReference& image)
{
    for (int32_t y = 0; y < kPlaceholderSide; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int32_t x = 0; x < kPlaceholderSide; ++x)
        {
            const bool red = kPlaceholderRows[y][x] == '#';
            row[x * 3 + 0] = 255;
            row[x * 3 + 1] = red ? 0 : 255;
            row[x * 3 + 2] = red ? 0 : 255;
        }
    }
}

template<class Decoder>
bool LoadIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, TextureFormat format,
                     dynamic_array<uint8_t>& scratch, std::string& failure)
{
    Decoder decoder;
    SetMemorySource(decoder, data, size);
    // Tested before the size is used and before the texture is touched, so a source that fails
    // here leaves the storage as it was.
    if (decoder.IsFailed())
    {
        failure = decoder.GetFailureReason();
        return false;
    }
    ImageReference out;
    // When compressing, the storage is DXT5 whatever format was asked for, and out describes
    // RGBA32 pixels in the scratch array.
    if (!PrepareTextureImageForDecode(texture, compress ? kTexFormatDXT5 : format, decoder.GetWidth(),
                                      decoder.GetHeight(), compress, out, scratch))
    {
        failure = Format("the texture cannot hold %d x %d pixels", decoder.GetWidth(), decoder.GetHeight());
        return false;
    }
    decoder.Decode(out.GetImageData(), out.GetRowBytes(), true, out.GetFormat());
    // Decoding can fail after the source was accepted. The texture may have new storage with
    // incomplete pixels by then, which the caller has to replace.
    if (decoder.IsFailed())
    {
        failure = decoder.GetFailureReason();
        // Swaps in an empty array with the same label, so no half-decoded pixels are handed back.
        scratch = dynamic_array<uint8_t>(scratch.get_memory_label());
        return false;
    }
    return true;
}

class Texture2DFactory final : public ITexture2DFactory
{
public:
    Object* NewTexture2DFromCode() override
    {
        Object* object = ClassRegistry::Produce(Texture2D::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        if (object != nullptr)
            object->Reset();
        return object;
    }
    bool LoadImageIntoTexture2D(Object& texture, const uint8_t* bytes, size_t length, int32_t options,
                                bool markNonReadable) override
    {
        // The object is cast without a check, so it must be a Texture2D. Only the bit of value 2
        // counts: options 2 and 3 ask for compression, 1 does not.
        return LoadImageIntoTextureAndApply(static_cast<Texture2D&>(texture), bytes, length,
                                            (options & kCompressOption) != 0, markNonReadable);
    }
    int32_t GetImageFormat(Object& texture) override { return static_cast<Texture2D&>(texture).GetTextureFormat(); }
};
}

bool PrepareTextureImageForDecode(Texture2D& texture, TextureFormat format, int32_t width, int32_t height,
                                  bool compress, ImageReference& out, dynamic_array<uint8_t>& scratch)
{
    // Read before the storage is set up again, so the new storage keeps the texture's choice of
    // having mips.
    const bool hasMips = texture.HasMipMap();
    const bool sameSize = texture.GetDataWidth() == width && texture.GetDataHeight() == height;
    // Storage that already matches in size and format is reused; otherwise it is made
    // uninitialized, since the decoder is to fill it.
    if (!sameSize || texture.GetTextureFormat() != format || texture.GetSharedTextureData() == nullptr)
    {
        const uint32_t options = (hasMips ? kTextureOptionMipChain : 0u) | kTextureOptionUninitialized;
        if (!texture.InitTextureStorage(width, height, format, options, 1, -1, nullptr))
            return false;
    }
    if (!compress)
        return texture.GetImageReference(out, 0, 0);

    // Keeps zero and negative sizes out of the size calculation and the scratch array.
    if (width <= 0 || height <= 0)
        return false;
    // With mips the scratch array has room for the whole chain, though out covers level 0 only: 4
    // x 4 pixels take 64 + 16 + 4 = 84 bytes.
    const uint64_t bytes = hasMips ? FullMipChainSize64(width, height, kTexFormatRGBA32)
                                   : CalculateImageSize64(width, height, kTexFormatRGBA32);
    // 32768 x 32768 pixels of 4 bytes are 2^32 bytes, one more than the limit, and are refused.
    if (bytes > UINT32_MAX)
        return false;
    scratch.resize_uninitialized(static_cast<size_t>(bytes));
    // The image points into the scratch array, which must therefore stay alive and unresized while
    // out is used.
    out = ImageReference(width, height, width * 4, kTexFormatRGBA32, scratch.data());
    return true;
}

bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, TextureFormat format,
                        dynamic_array<uint8_t>& scratch, std::string& failure)
{
    return LoadIntoTexture<PngDecoder>(texture, data, size, compress, format, scratch, failure);
}

bool LoadJPGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, TextureFormat format,
                        dynamic_array<uint8_t>& scratch, std::string& failure)
{
    return LoadIntoTexture<JpegDecoder>(texture, data, size, compress, format, scratch, failure);
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, bool compress,
                          bool makeNoLongerReadable, bool* decoded)
{
    texture.UnshareTextureData();
    // Without support on the device the request is dropped, and the image loads as RGB24 or ARGB32
    // instead.
    compress = compress && GetGraphicsCaps().hasCompressedImageLoading;
    dynamic_array<uint8_t> scratch(MemoryLabel::TempAlloc);
    bool loaded = false;
    std::string failure;
    // Null and empty input are ruled out before the first byte is read. That byte only selects the
    // decoder; a damaged file is noticed by the decoder itself.
    if (bytes == nullptr || size == 0)
        failure = "no bytes were given";
    else if (bytes[0] == kJpegFirstByte)
        loaded = LoadJPGIntoTexture(texture, bytes, size, compress, kTexFormatRGB24, scratch, failure);
    else if (bytes[0] == kPngFirstByte)
        loaded = LoadPNGIntoTexture(texture, bytes, size, compress, kTexFormatARGB32, scratch, failure);
    else
        failure = "they are not a PNG or JPEG file";
    // Set before the placeholder is drawn, so a caller can tell a real image from the placeholder,
    // for which the answer may still be true.
    if (decoded != nullptr)
        *decoded = loaded;
    if (!loaded)
    {
        // Tests for missing bytes again before looking at the first one, as this branch is also
        // reached with a null pointer.
        const char* kind = bytes == nullptr || size == 0 ? ""
                           : bytes[0] == kPngFirstByte   ? "PNG "
                           : bytes[0] == kJpegFirstByte  ? "JPEG "
                                                         : "";
        WarningStringF(texture.GetInstanceID(),
                       "The %simage of %zu bytes did not load, the texture shows the placeholder: %s", kind, size,
                       failure.empty() ? "the decoder failed" : failure.c_str());
        // The placeholder replaces the storage with 8 x 8 RGB24 pixels without mips; failing to
        // get even that makes the answer false.
        if (!texture.InitTextureStorage(kPlaceholderSide, kPlaceholderSide, kTexFormatRGB24, 0, 1, -1, nullptr))
            return false;
        ImageReference image;
        if (texture.GetImageReference(image, 0, 0))
            DrawPlaceholder(image);
    }
    // Nothing here compresses the decoded pixels into the texture's blocks.
    const TextureFormat format = texture.GetTextureFormat();
    // The placeholder is RGB24, so a failed load passes this test.
    if (format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5)
        return false;
    if (makeNoLongerReadable)
    {
        // Comes after the pixels are written, the placeholder's included.
        texture.SetIsReadable(false);
        texture.SetNoLongerReadable(true);
    }
    return true;
}

bool LoadImageIntoTextureAndApply(Texture2D& texture, const uint8_t* bytes, size_t size, bool compress,
                                  bool makeNoLongerReadable, bool* decoded)
{
    if (!LoadImageIntoTexture(texture, bytes, size, compress, makeNoLongerReadable, decoded))
        return false;
    // Also reached after a failed decode, so the placeholder is what goes to the device then.
    texture.ApplyWithMipMaps();
    return true;
}

void InstallTexture2DFactory()
{
    // Constructed on the first call and kept until the program ends, so the registered pointer
    // stays valid.
    static Texture2DFactory factory;
    SetTexture2DFactory(&factory);
}

void RemoveTexture2DFactory()
{
    SetTexture2DFactory(nullptr);
}
