/*
 * Reads and writes pixels of a texture's CPU record, and encodes, resizes or applies it. Most
 * entry points check the record, mip level and image index before touching memory. Writers get
 * their view through GetWritableTextureData or GetImageReference, which give this texture a
 * private record first; the plain readers use the shared record directly. Writes change only the
 * CPU copy, so a caller finishes a series of them with Apply, which sends the result to the
 * device.
 */
#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/TextureDecompression.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "Runtime/Rendering/Images/PixelAccess.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int32_t kClampWrap = 1;
constexpr int32_t kEncodePNG = 0;
constexpr int32_t kEncodeJPG = 1;
const ColorRGBAf kOpaqueWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr const char* kUnsupportedWriteFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
constexpr const char* kNoImageReference = "Unable to retrieve image reference";
constexpr const char* kInvalidMipLevel = "Invalid mip level";

CoreString FormatMessage(const char* format, const char* name)
{
    char text[512];
    // Texts longer than 511 characters are cut off, not overrun.
    snprintf(text, sizeof(text), format, name);
    return CoreString(text);
}

// Alpha8 can be read back only on the OpenGL ES and Metal renderers listed here; the other
// accepted formats do not depend on the renderer.
bool IsReadPixelsFormat(TextureFormat format, int32_t renderer)
{
    if (format == kTexFormatRGB24 || format == kTexFormatARGB32 || format == kTexFormatARGBFloat ||
        format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat)
        return true;
    const bool mobileRenderer =
        renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererMetal;
    return format == kTexFormatAlpha8 && mobileRenderer;
}
}

// Tells three failures apart: a record with a zero side, a texture marked readable that has no
// record yet, and one whose readable flag is off. A record is enough to pass, whatever the flag
// says, and pixels are not checked, so callers still test HasPixels or the image reference.
bool Texture2D::CheckReadable() const
{
    if (m_TexData != nullptr && m_TexData->GetWidth() != 0 && m_TexData->GetHeight() != 0)
        return true;
    CoreString message;
    if (m_TexData != nullptr)
    {
        char text[512];
        snprintf(text, sizeof(text), "Texture '%s' is degenerate (dimensions %dx%d)", GetName(), m_TexData->GetWidth(),
                 m_TexData->GetHeight());
        message = text;
    }
    else if (m_IsReadable)
    {
        message = FormatMessage("Texture '%s' has no data", GetName());
    }
    else
    {
        message = FormatMessage("Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
                                "You can make the texture readable in the Texture Import Settings.",
                                GetName());
    }
    LogSinkOnce(message, kLogModeScriptingError, GetInstanceID());
    return false;
}

void Texture2D::SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBAf& colour)
{
    if (!CheckReadable())
        return;
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringF(GetInstanceID(), "SetPixel called on an undefined image (valid values are 0 - %d",
                     GetImageCount() - 1);
        return;
    }
    ImageReference level;
    // Fails for a compressed format or a record without pixels, which is why the message below is
    // chosen by format. Unsharing happens inside, so the write stays private to this texture.
    if (GetImageReference(level, image, 0))
    {
        // Coordinates are not checked here; they go on together with the clamp flag from the wrap
        // mode.
        SetImagePixel(level, x, y, m_TextureSettings.m_WrapMode == kClampWrap, colour);
        return;
    }
    ErrorString(IsCompressedTextureFormat(GetTextureFormat()) ? kUnsupportedWriteFormat : kNoImageReference,
                GetInstanceID());
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t count, const ColorRGBAf* colours,
                          int32_t mip, int32_t image)
{
    // An empty rectangle is a silent success, tested first so that it logs nothing even on an
    // unreadable texture.
    if (width == 0 || height == 0 || !CheckReadable())
        return;
    if (mip < 0 || mip >= GetMipMapCount())
    {
        ErrorString(kInvalidMipLevel, GetInstanceID());
        return;
    }
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringF(GetInstanceID(), "SetPixels called on an undefined image (valid values are 0 - %d",
                     GetImageCount() - 1);
        return;
    }
    // Made exclusive only after all the arguments have passed, so a refused call does not cost a
    // copy of a shared record. CheckReadable has already shown that a record exists.
    SharedTextureData* record = GetWritableTextureData();
    if (!record->HasPixels())
        return;
    // The size passed is that of the chosen level, so x, y, width and height count pixels of that
    // level, not of level 0.
    SetImagePixels(record->GetMipData(image, mip), record->GetMipWidth(mip), record->GetMipHeight(mip),
                   record->GetFormat(), x, y, width, height, count, colours);
}

ColorRGBAf Texture2D::GetPixelBilinear(int32_t image, float u, float v) const
{
    if (!CheckReadable())
        return kOpaqueWhite;
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringF(GetInstanceID(), "GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                     GetImageCount() - 1);
        return kOpaqueWhite;
    }
    // A record can have a size but no pixels; the read then gives white without logging.
    if (!m_TexData->HasPixels())
        return kOpaqueWhite;
    // The leading :: picks the free function; without it the name would find this member, which
    // takes other arguments.
    return ::GetPixelBilinear(m_TexData->GetMipData(image, 0), m_TexData->GetWidth(), m_TexData->GetHeight(),
                              m_TexData->GetFormat(), m_TextureSettings.m_WrapMode == kClampWrap, u, v);
}

// Holds the checks shared by the float and the 8-bit colour reads; the reader passed in does the
// conversion for its colour type. An empty rectangle counts as success and leaves the output
// untouched.
template<class Colour, class Reader>
static bool ReadTextureRectangle(const Texture2D& texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                 int32_t mip, Colour* out, int32_t image, Reader read)
{
    if (width == 0 || height == 0)
        return true;
    if (!texture.CheckReadable())
        return false;
    if (mip < 0 || mip >= texture.GetMipMapCount())
    {
        ErrorString(kInvalidMipLevel, texture.GetInstanceID());
        return false;
    }
    if (image < 0 || image >= texture.GetImageCount())
    {
        ErrorStringF(texture.GetInstanceID(), "GetPixels called on an undefined image (valid values are 0 - %d",
                     texture.GetImageCount() - 1);
        return false;
    }
    // Reading needs no private copy, so the record is used as it is, shared or not.
    const SharedTextureData& record = *texture.GetSharedTextureData();
    if (!record.HasPixels())
        return false;
    return read(record.GetMipData(image, mip), record.GetMipWidth(mip), record.GetMipHeight(mip), record.GetFormat(), x,
                y, width, height, out);
}

bool Texture2D::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBAf* out,
                          int32_t image) const
{
    return ReadTextureRectangle(*this, x, y, width, height, mip, out, image, &GetImagePixels);
}

bool Texture2D::GetPixels32Rect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA32* out,
                                int32_t image) const
{
    return ReadTextureRectangle(*this, x, y, width, height, mip, out, image, &GetImagePixels32);
}

bool Texture2D::GetPixels32(int32_t mip, ColorRGBA32* buffer, int32_t size) const
{
    // Unlike the rectangle reads, a missing record gives false here without a log entry.
    if (m_TexData == nullptr)
        return false;
    KS_ERROR_RETURN_IF(mip < 0 || mip >= m_TexData->GetMipCount(), false, "%s", kInvalidMipLevel);
    const int32_t width = m_TexData->GetWidth(), height = m_TexData->GetHeight();
    if (width == 0 || height == 0)
    {
        ErrorStringF(GetInstanceID(), "GetPixels32 called on a degenerate image (dimensions %dx%d)", width, height);
        return false;
    }
    // Returns true, after logging, when the caller's buffer cannot hold the level. The product is
    // taken in 64 bits, since in 32 bits 65536 x 65536 would wrap to 0 and any buffer would seem
    // large enough.
    auto bufferTooSmall = [size](int32_t levelWidth, int32_t levelHeight) {
        if (static_cast<int64_t>(size) >= static_cast<int64_t>(levelWidth) * levelHeight)
            return false;
        ErrorStringF("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d", size,
                     levelWidth, levelHeight);
        return true;
    };

    SharedTextureData& record = *m_TexData;
    ImageReference level;
    // Asks the record itself, not the texture's own GetImageReference, which would unshare the
    // record and cannot be called from a const method. Success means an uncompressed level.
    if (record.GetImageReference(level, 0, mip))
    {
        if (bufferTooSmall(level.GetWidth(), level.GetHeight()))
            return false;
        // The caller's buffer is wrapped as a tightly packed RGBA32 image, 4 bytes a pixel with no
        // row padding, so the blit converts the format while copying.
        BlitImage(ImageReference(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, buffer),
                  level, kBlitCopy);
        return true;
    }
    const TextureFormat format = record.GetFormat();
    // Only a compressed level with pixels is left to handle below; anything else that gave no
    // reference fails.
    if (!IsCompressedTextureFormat(format) || !record.HasPixels())
        return false;

    const int32_t minimum = GetMinimumMipDimension(format);
    // Small compressed levels still fill a whole block, so the side never drops below the minimum.
    // With a minimum of 4, level 3 of a 16 x 16 texture is 2 x 2 by shifting but is returned as 4
    // x 4, and the buffer must hold 16 pixels.
    const int32_t levelWidth = std::max(width >> mip, minimum), levelHeight = std::max(height >> mip, minimum);
    if (bufferTooSmall(levelWidth, levelHeight))
        return false;
    const uint8_t* source = record.GetMipData(0, mip);
    // Counts the bytes from the start of this level to the end of the record, including later
    // levels and images, to tell the decoder how far it may read.
    const size_t available = record.GetPixelBytes() - static_cast<size_t>(source - record.GetPixels());
    // A level made of whole blocks can be decoded straight into the caller's buffer.
    if (levelWidth % minimum == 0 && levelHeight % minimum == 0)
        return DecompressTextureImage(format, levelWidth, levelHeight, source, available, levelWidth, levelHeight,
                                      reinterpret_cast<uint8_t*>(buffer));
    // Otherwise whole blocks would not fit the buffer's rows, so the level is decoded into a
    // larger temporary image and cropped. With a minimum of 4, a 10 x 10 level is decoded as 12 x
    // 12 and its 10 x 10 corner at (0, 0) copied out.
    Image decoded(RoundUpToMultiple(levelWidth, minimum), RoundUpToMultiple(levelHeight, minimum), kTexFormatRGBA32);
    if (decoded.IsEmpty() || !DecompressTextureImage(format, levelWidth, levelHeight, source, available,
                                                     decoded.GetWidth(), decoded.GetHeight(), decoded.GetImageData()))
        return false;
    BlitImage(ImageReference(levelWidth, levelHeight, levelWidth * 4, kTexFormatRGBA32, buffer),
              GetSubImage(decoded, 0, 0, levelWidth, levelHeight), kBlitCopy);
    return true;
}

void Texture2D::SetPixels32(int32_t mip, const ColorRGBA32* pixels, int32_t count)
{
    ImageReference level;
    if (pixels == nullptr || !GetImageReference(level, 0, mip))
        return;
    // The count must match the level exactly; a shorter or longer array is ignored without a
    // message, as are a null pointer and a bad level.
    if (static_cast<int64_t>(count) != static_cast<int64_t>(level.GetWidth()) * level.GetHeight())
        return;
    // ImageReference takes a mutable pointer, hence the cast; the caller's pixels are only the
    // source of the blit.
    BlitImage(level,
              ImageReference(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32,
                             const_cast<ColorRGBA32*>(pixels)),
              kBlitCopy);
}

void Texture2D::ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                           int32_t destY, bool flip, bool rebuildMipMaps)
{
    const int32_t id = GetInstanceID();
    // Only the destination corner has to lie inside the texture; a rectangle that runs over the
    // far edges is cut to size further down.
    if (destX < 0 || destY < 0 || destX >= GetDataWidth() || destY >= GetDataHeight())
    {
        ErrorString("Trying to read pixels out of bounds", id);
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorString("Negative read pixels rectangle width|height", id);
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    RenderSurfaceBase* active = device->GetActiveRenderColorSurface(0);
    if (!device->IsInsideFrame() && (active == nullptr || active->backBuffer != 0))
        ErrorString("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
                    id);
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringF(id, "ReadPixels called on undefined image %d (valid values are 0 - %d", image,
                     GetImageCount() - 1);
        return;
    }
    if (!IsReadPixelsFormat(GetTextureFormat(), device->GetRenderer()))
    {
        ErrorString("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf", id);
        return;
    }
    // From here on the record is private to this texture, and the readback writes directly into
    // its level 0.
    ImageReference level;
    if (!GetImageReference(level, image, 0))
    {
        ErrorString(kNoImageReference, id);
        return;
    }
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // Cuts the rectangle at the destination's edge: in a texture 256 wide, a width of 100 at destX
    // 200 becomes 56.
    width = std::min(width, GetDataWidth() - destX);
    height = std::min(height, GetDataHeight() - destY);
    // Clipping can leave nothing to read, which is no error.
    if (width <= 0 || height <= 0)
        return;
    device->ReadbackImage(level, x, y, width, height, destX, destY);
    // Turns over only the rectangle just read; the rest of the image keeps its rows.
    if (flip)
        FlipImageY(GetSubImage(level, destX, destY, width, height));
    // Only the CPU levels are rebuilt; nothing is uploaded until Apply.
    if (rebuildMipMaps && HasMipMap())
        RebuildMipMaps();
}

bool Texture2D::EncodeToPNG(std::vector<uint8_t>& out)
{
    return EncodeImage(out, kEncodePNG, 0);
}

bool Texture2D::EncodeImage(std::vector<uint8_t>& out, int32_t kind, int32_t quality)
{
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        ErrorString(kUnsupportedWriteFormat, GetInstanceID());
        return false;
    }
    // Encodes level 0 of the first image only. Getting the reference may unshare the record, so
    // the method cannot be const.
    ImageReference level;
    if (!GetImageReference(level, 0, 0))
    {
        ErrorString(kNoImageReference, GetInstanceID());
        return false;
    }
    // A kind other than 0 or 1 encodes nothing and counts as a failure.
    const bool encoded =
        kind == kEncodePNG ? EncodeImageToPNG(level, out) : kind == kEncodeJPG && EncodeImageToJPG(level, out, quality);
    if (!encoded)
        ErrorStringF("Failed to encode to %s", kind == kEncodePNG ? "PNG" : "JPG");
    return encoded;
}

bool Texture2D::Resize(int32_t width, int32_t height, TextureFormat format, bool hasMipMap)
{
    // This tests the flag and not the record, so a readable texture without any data yet can still
    // be resized.
    if (!m_IsReadable)
    {
        ErrorString("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorString("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // The result has one image, and -1 lets the storage work out the number of levels. A refused
    // size or format leaves the old pixels in place.
    return InitTextureStorage(width, height, format, hasMipMap ? kTextureOptionMipChain : 0u, 1, -1, nullptr);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // The flags are set before the upload so that UploadTexture already sees them. They are never
    // cleared here: later unforced unloads and re-uploads of this texture do nothing.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_NoLongerReadable = true;
    }
    // Compressed textures skip the rebuild, which would only log an error for them, and upload the
    // levels they already hold.
    if (!IsCompressedTextureFormat(GetTextureFormat()) && updateMipmaps)
        ApplyWithMipMaps();
    else
        ApplyWithoutMipMaps();
}
