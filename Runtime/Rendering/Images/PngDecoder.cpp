// PNG decoding through libpng. libpng reports errors by long-jumping back to the frame that armed its jump
// buffer, so the functions that arm it keep no objects with destructors alive across the library calls.

#include "Runtime/Rendering/Images/ImageDecoder.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <png.h>

namespace
{
void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng's errors are kept as the decoder's reason instead of printed, then jump back as libpng's own
// handler does.
void KeepPngError(png_structp png, png_const_charp message)
{
    static_cast<ImageDecoder*>(png_get_error_ptr(png))->NoteFailureReason(message);
    png_longjmp(png, 1);
}

void ReadPngData(png_structp png, png_bytep data, png_size_t length)
{
    ImageDecoder* decoder = static_cast<ImageDecoder*>(png_get_io_ptr(png));
    if (decoder->Read(data, length) != length)
        png_error(png, "Read Error");
}

// Output layout per destination format; false for formats the decoder does not write.
bool SetPngOutputLayout(png_structp png, int colorType, TextureFormat format)
{
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    switch (format)
    {
    case kTexFormatBGRA32:
        png_set_bgr(png);
        if (!hasAlpha)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        return true;
    case kTexFormatARGB32:
        if (!hasAlpha)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
        return true;
    case kTexFormatRGBA32:
        if (!hasAlpha)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        return true;
    default: return false;
    }
}
} // namespace

PngDecoder::~PngDecoder()
{
    DestroyLibraryState();
}

void PngDecoder::DestroyLibraryState()
{
    if (m_LibraryState1 == nullptr)
        return;
    png_structp png = static_cast<png_structp>(m_LibraryState1);
    png_infop info = static_cast<png_infop>(m_LibraryState2);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    m_LibraryState1 = m_LibraryState2 = nullptr;
}

void PngDecoder::ReadHeader()
{
    if (m_Failed)
        return;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, KeepPngError, IgnorePngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    m_LibraryState1 = png;
    m_LibraryState2 = info;
    if (info == nullptr)
    {
        MarkFailed("libpng could not start");
        DestroyLibraryState();
        return;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        MarkFailed("libpng failed");
        DestroyLibraryState();
        return;
    }
    png_set_read_fn(png, this, ReadPngData);
    // Headers come from files: larger images are refused before any buffer is sized for them.
    png_set_user_limits(png, kMaxDecodedImageSide, kMaxDecodedImageSide);
    png_read_info(png, info);
    m_Width = static_cast<int32_t>(png_get_image_width(png, info));
    m_Height = static_cast<int32_t>(png_get_image_height(png, info));
}

void PngDecoder::Decode(uint8_t* pixels, int32_t rowBytes, bool flipRows, TextureFormat format)
{
    if (m_Failed)
        return;
    png_structp png = static_cast<png_structp>(m_LibraryState1);
    png_infop info = static_cast<png_infop>(m_LibraryState2);
    const int32_t height = m_Height;
    png_bytep* rows =
        static_cast<png_bytep*>(KS_MALLOC(sizeof(png_bytep) * static_cast<size_t>(height), MemoryLabel::TempAlloc));
    if (setjmp(png_jmpbuf(png)))
    {
        KS_FREE(rows, MemoryLabel::TempAlloc);
        MarkFailed("libpng failed");
        DestroyLibraryState();
        return;
    }
    png_uint_32 width = 0, fileHeight = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &fileHeight, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!SetPngOutputLayout(png, colorType, format))
        png_error(png, "Unsupported destination format");
    png_set_strip_16(png);
    png_set_packing(png);
    if (!m_StrictCrc)
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth <= 7)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Every layout above ends in four bytes per pixel; anything else would not fit the destination rows.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "Unexpected decoded row size");

    for (int32_t i = 0; i < height; ++i)
        rows[i] = pixels + static_cast<ptrdiff_t>(rowBytes) * (flipRows ? height - 1 - i : i);
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows, nullptr, static_cast<png_uint_32>(height));
    png_read_end(png, nullptr);
    KS_FREE(rows, MemoryLabel::TempAlloc);
}
