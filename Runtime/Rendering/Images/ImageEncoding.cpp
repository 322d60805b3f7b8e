// Images to PNG and JPEG bytes (converting their pixels to a layout the writers take first), and normal
// maps unpacked from their alpha-and-green storage.

#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr size_t kEncodedOutputReserve = 4096;

// The image itself when it already has the format, else a converted copy in scratch.
const ImageReference& InFormat(const ImageReference& image, TextureFormat format, Image& scratch)
{
    if (image.GetFormat() == format)
        return image;
    scratch.SetFormatAndSize(image.GetWidth(), image.GetHeight(), format, true);
    BlitImage(scratch, image, kBlitCopy);
    return scratch;
}
} // namespace

void AppendEncodedBytes(std::vector<uint8_t>& output, const uint8_t* bytes, size_t size)
{
    const size_t needed = output.size() + size;
    if (needed > output.capacity())
        output.reserve(std::max(needed, output.capacity() + output.capacity() / 2));
    output.insert(output.end(), bytes, bytes + size);
}

bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& output)
{
    const TextureFormat format = HasAlphaTextureFormat(image.GetFormat()) ? kTexFormatRGBA32 : kTexFormatRGB24;
    Image scratch;
    const ImageReference& source = InFormat(image, format, scratch);
    output.reserve(kEncodedOutputReserve);
    // A writer error after some bytes were appended is still a failure: the file would be cut short.
    const bool written = EncodePNG(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(),
                                   format, output, AppendEncodedBytes);
    return written && !output.empty();
}

bool EncodeImageToJPG(const ImageReference& image, std::vector<uint8_t>& output, int32_t quality)
{
    Image scratch;
    const ImageReference& source = InFormat(image, kTexFormatRGB24, scratch);
    output.reserve(kEncodedOutputReserve);
    const bool written = EncodeJPG(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(),
                                   quality, output, AppendEncodedBytes);
    return written && !output.empty();
}

bool EncodeImageToPNGFile(const ImageReference& image, const char* path)
{
    std::vector<uint8_t> bytes;
    if (!EncodeImageToPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}

void UnpackNormalMapAG(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4)
    {
        const uint8_t x = pixels[3], y = pixels[1];
        const float nx = x / 255.0f * 2.0f - 1.0f, ny = y / 255.0f * 2.0f - 1.0f;
        const float z = std::sqrt(1.0f - nx * nx - ny * ny);
        pixels[0] = x;
        pixels[2] = std::isnan(z) ? 0 : static_cast<uint8_t>(std::min(255.0f, z * 255.0f));
        pixels[3] = 255;
    }
}

void Image::UnpackNormalMapAG()
{
    ::UnpackNormalMapAG(GetImageData(), static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight()));
}
