// PNG and JPEG writers. Both libraries report errors by long-jumping back to the writer, so the writers keep
// no objects with destructors alive across the library calls and free their buffers on both paths.

#include "Runtime/Rendering/Images/ImageFileEncoding.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace
{
// Pairs the caller's vector with the function that grows it, so that the libraries' C callbacks
// can reach both through one object. It only borrows the vector.
struct EncodedOutput
{
    std::vector<uint8_t>* bytes;
    AppendEncodedBytesFunction append;
};

void WritePngData(png_structp png, png_bytep data, png_size_t length)
{
    EncodedOutput* output = static_cast<EncodedOutput*>(png_get_io_ptr(png));
    output->append(*output->bytes, data, length);
}

// Passed in place of a null flush callback, for which libpng would use its own default that treats
// the io pointer as a FILE.
void FlushPngNothing(png_structp) {}

constexpr size_t kJpegOutputBufferSize = 65535;

struct JpegWriteErrors
{
    // Has to stay the first member: JpegWriteErrorExit gets the library's pointer to it and casts
    // that to the whole struct. The same holds for the manager in JpegOutputManager.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

struct JpegOutputManager
{
    jpeg_destination_mgr manager;
    EncodedOutput output;
    JOCTET* buffer;
};

// Replaces libjpeg's default handler, which exits the process. It must not return to the library,
// so it passes the message on and jumps to the setjmp in EncodeJPG, which cleans up and returns
// false.
void JpegWriteErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegWriteErrors*>(info->err)->jump, 1);
}

void JpegStartOutput(j_compress_ptr info)
{
    JpegOutputManager* destination = reinterpret_cast<JpegOutputManager*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kJpegOutputBufferSize;
}

boolean JpegFlushFullBuffer(j_compress_ptr info)
{
    JpegOutputManager* destination = reinterpret_cast<JpegOutputManager*>(info->dest);
    // Takes the whole buffer and ignores free_in_buffer, which libjpeg does not keep up to date
    // when it calls this.
    destination->output.append(*destination->output.bytes, destination->buffer, kJpegOutputBufferSize);
    JpegStartOutput(info);
    return TRUE;
}

void JpegFinishOutput(j_compress_ptr info)
{
    // Runs from jpeg_finish_compress and appends the part-filled last block. A 100000-byte file
    // gives one full block of 65535 bytes and then 65535 - 31070 = 34465 here.
    JpegOutputManager* destination = reinterpret_cast<JpegOutputManager*>(info->dest);
    const size_t used = kJpegOutputBufferSize - destination->manager.free_in_buffer;
    if (used > 0)
        destination->output.append(*destination->output.bytes, destination->buffer, used);
}
} // namespace

bool EncodePNG(const uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, TextureFormat format,
               std::vector<uint8_t>& output, AppendEncodedBytesFunction append)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Set before the calls that can fail below. The png and info pointers do not change until the
    // final cleanup, so the error path can rely on them.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    EncodedOutput destination{&output, append};
    png_set_write_fn(png, &destination, WritePngData, FlushPngNothing);
    png_set_compression_level(png, 1);
    // Any format but RGB24 is written as RGBA, so its rows must hold 4 bytes per pixel.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 format == kTexFormatRGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go out from the last one in memory to the first: with height 4 the order is 3, 2, 1, 0.
    // The cast keeps the offset product from being computed in 32 bits on 64-bit platforms.
    for (int32_t row = height - 1; row >= 0; --row)
        png_write_row(png, pixels + static_cast<ptrdiff_t>(rowBytes) * row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool EncodeJPG(const uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, int32_t quality,
               std::vector<uint8_t>& output, AppendEncodedBytesFunction append)
{
    // Zeroed so that an error before the library has set the structure up destroys nothing.
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof(info));
    JpegWriteErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegWriteErrorExit;
    JOCTET* const buffer = static_cast<JOCTET*>(KS_MALLOC(kJpegOutputBufferSize, MemoryLabel::TempAlloc));
    if (setjmp(errors.jump))
    {
        jpeg_destroy_compress(&info);
        KS_FREE(buffer, MemoryLabel::TempAlloc);
        return false;
    }
    jpeg_create_compress(&info);
    // Lives in the library's permanent pool, so jpeg_destroy_compress releases it; the buffer
    // comes from KS_MALLOC and is freed by hand on both paths.
    JpegOutputManager* destination = static_cast<JpegOutputManager*>(
        (*info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, sizeof(JpegOutputManager)));
    destination->manager.init_destination = JpegStartOutput;
    destination->manager.empty_output_buffer = JpegFlushFullBuffer;
    destination->manager.term_destination = JpegFinishOutput;
    destination->output = {&output, append};
    destination->buffer = buffer;
    info.dest = &destination->manager;

    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space already set, as it picks the file's colour space from it, and comes
    // before jpeg_set_quality because it loads default quantisation tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    for (int32_t row = height - 1; row >= 0; --row)
    {
        JSAMPROW line = const_cast<JSAMPROW>(pixels + static_cast<ptrdiff_t>(rowBytes) * row);
        jpeg_write_scanlines(&info, &line, 1);
    }
    // Must come before the destroy call: it sends the last block through JpegFinishOutput, which
    // destroying alone would not do.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    KS_FREE(buffer, MemoryLabel::TempAlloc);
    return true;
}
