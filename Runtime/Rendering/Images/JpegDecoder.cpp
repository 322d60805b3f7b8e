// JPEG decoding through libjpeg. Library errors print their message and long-jump back to the decoder's jump
// buffer, kept right after the error manager; input is pulled through a 64 KiB buffer, and data that ends
// early is completed with an end-of-image marker so the library finishes the picture itself.

#include "Runtime/Rendering/Images/ImageDecoder.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace
{
// Bytes asked of the decoder per refill; a shorter answer is taken as the end of the data.
constexpr size_t kJpegInputBufferSize = 65536;

struct JpegErrorBlock
{
    // Must stay the first member: JpegErrorExit casts the library's error pointer straight back to
    // the whole block.
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegMemorySourceManager
{
    // Must stay first as well, since JpegFillInput casts info->src back to this structure.
    jpeg_source_mgr manager;
    ImageDecoder* decoder;
    // The two extra bytes leave room for the end marker behind a short read.
    JOCTET buffer[kJpegInputBufferSize + 2];
};

// The library's error becomes the decoder's reason instead of a line of its own on standard error.
void JpegErrorExit(j_common_ptr info)
{
    JpegErrorBlock* errors = reinterpret_cast<JpegErrorBlock*>(info->err);
    (*info->err->format_message)(info, errors->message);
    // The library does not expect error_exit to return, so control leaves through the jump buffer
    // armed by whichever decoder method is running.
    longjmp(errors->jump, 1);
}

// Warnings about damaged data are not printed: the image either decodes or fails with a reason.
void JpegKeepQuiet(j_common_ptr) {}

void JpegSourceNothing(j_decompress_ptr) {}

boolean JpegFillInput(j_decompress_ptr info)
{
    JpegMemorySourceManager* source = reinterpret_cast<JpegMemorySourceManager*>(info->src);
    size_t count = source->decoder->Read(source->buffer, kJpegInputBufferSize);
    // A read of 1000 bytes becomes 1002 with the marker, and a read of nothing still yields two
    // bytes, so the library is never handed an empty buffer.
    if (count < kJpegInputBufferSize)
    {
        source->buffer[count++] = 0xFF;
        source->buffer[count++] = JPEG_EOI;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    // TRUE tells the library that data is ready, so it never suspends to wait for more input.
    return TRUE;
}

void JpegSkipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    // Skipping 100000 bytes with 40000 buffered leaves 60000 to skip, refills, and then steps
    // 60000 into the new buffer. Past the end of the data each refill still supplies the two
    // marker bytes, so the count keeps falling and the loop ends.
    while (static_cast<size_t>(count) > source->bytes_in_buffer)
    {
        count -= static_cast<long>(source->bytes_in_buffer);
        JpegFillInput(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void InstallJpegSource(j_decompress_ptr info, ImageDecoder* decoder)
{
    // The permanent pool keeps the source alive from header reading through decoding;
    // jpeg_destroy_decompress releases it with the library's other memory.
    JpegMemorySourceManager* source = static_cast<JpegMemorySourceManager*>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegMemorySourceManager)));
    source->decoder = decoder;
    source->manager.init_source = JpegSourceNothing;
    source->manager.fill_input_buffer = JpegFillInput;
    source->manager.skip_input_data = JpegSkipInput;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = JpegSourceNothing;
    info->src = &source->manager;
    // The init callback does nothing, so the first bytes are loaded here. This also gives the pool
    // memory a valid read pointer and byte count before the library looks at them.
    JpegFillInput(info);
}

// Sets space only when it returns true. The JCS_EXT values are libjpeg-turbo extensions that write
// the texture's byte order directly, with no swizzle pass afterwards.
bool JpegColourSpaceFor(TextureFormat format, J_COLOR_SPACE& space)
{
    switch (format)
    {
    case kTexFormatRGB24: space = JCS_RGB; return true;
    case kTexFormatRGBA32: space = JCS_EXT_RGBA; return true;
    case kTexFormatARGB32: space = JCS_EXT_ARGB; return true;
    case kTexFormatBGR24: space = JCS_EXT_BGR; return true;
    case kTexFormatBGRA32: space = JCS_EXT_BGRA; return true;
    default: return false;
    }
}
} // namespace

JpegDecoder::~JpegDecoder()
{
    DestroyLibraryState();
}

// Can be called repeatedly: both pointers end up null, so the destructor finds nothing to do after
// a failure or a completed decode.
void JpegDecoder::DestroyLibraryState()
{
    if (m_LibraryState1 != nullptr)
    {
        jpeg_destroy_decompress(static_cast<j_decompress_ptr>(m_LibraryState1));
        KS_FREE(m_LibraryState1, MemoryLabel::Texture);
    }
    if (m_LibraryState2 != nullptr)
        KS_FREE(m_LibraryState2, MemoryLabel::Texture);
    m_LibraryState1 = m_LibraryState2 = nullptr;
}

void JpegDecoder::ReadHeader()
{
    if (m_Failed)
        return;
    j_decompress_ptr info =
        static_cast<j_decompress_ptr>(KS_MALLOC(sizeof(jpeg_decompress_struct), MemoryLabel::Texture));
    JpegErrorBlock* errors = static_cast<JpegErrorBlock*>(KS_MALLOC(sizeof(JpegErrorBlock), MemoryLabel::Texture));
    std::memset(info, 0, sizeof(*info));
    std::memset(errors, 0, sizeof(*errors));
    // Stored before anything can fail, so that every later exit, the long jump included, can
    // release both blocks through DestroyLibraryState.
    m_LibraryState1 = info;
    m_LibraryState2 = errors;
    // Fills in the default handlers, so the two replacements below have to come after it.
    info->err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = JpegErrorExit;
    errors->manager.output_message = JpegKeepQuiet;
    // Zero on the direct call, non-zero when JpegErrorExit jumps back. It is armed before
    // jpeg_create_decompress because that call can already report errors.
    if (setjmp(errors->jump))
    {
        // The message lives in the error block, so it is handed over before that block is freed.
        MarkFailed(errors->message);
        DestroyLibraryState();
        return;
    }
    jpeg_create_decompress(info);
    InstallJpegSource(info, this);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK || info->image_height == 0)
    {
        MarkFailed("the JPEG has no image");
        DestroyLibraryState();
        return;
    }
    // Compared while still unsigned, before the sizes are narrowed to int32_t below.
    if (info->image_width > static_cast<JDIMENSION>(kMaxDecodedImageSide) ||
        info->image_height > static_cast<JDIMENSION>(kMaxDecodedImageSide))
    {
        char reason[120];
        std::snprintf(reason, sizeof reason, "the image is %u x %u pixels, more than %d on a side",
                      static_cast<unsigned>(info->image_width), static_cast<unsigned>(info->image_height),
                      kMaxDecodedImageSide);
        MarkFailed(reason);
        DestroyLibraryState();
        return;
    }
    // On success the library state stays allocated, positioned after the header, for Decode to
    // continue from.
    m_Width = static_cast<int32_t>(info->image_width);
    m_Height = static_cast<int32_t>(info->image_height);
}

// Needs a successful ReadHeader first and consumes the state it left, so one header read serves
// one decode.
void JpegDecoder::Decode(uint8_t* pixels, int32_t rowBytes, bool flipRows, TextureFormat format)
{
    if (m_Failed)
        return;
    j_decompress_ptr info = static_cast<j_decompress_ptr>(m_LibraryState1);
    JpegErrorBlock* errors = static_cast<JpegErrorBlock*>(m_LibraryState2);
    J_COLOR_SPACE space = JCS_RGB;
    if (!JpegColourSpaceFor(format, space))
    {
        MarkFailed("the JPEG cannot be written in the texture's format");
        DestroyLibraryState();
        return;
    }
    // Has to fall between reading the header, which picks a default colour space, and starting
    // decompression, which fixes the output layout.
    info->out_color_space = space;
    // Armed again because the buffer set in ReadHeader belongs to a call that has returned, and
    // jumping there would be undefined.
    if (setjmp(errors->jump))
    {
        MarkFailed(errors->message);
        DestroyLibraryState();
        return;
    }
    if (!jpeg_start_decompress(info))
    {
        MarkFailed("libjpeg could not start decompressing");
        DestroyLibraryState();
        return;
    }
    const JDIMENSION height = info->output_height;
    while (info->output_scanline < height)
    {
        const JDIMENSION line = info->output_scanline;
        JSAMPROW row = pixels + static_cast<ptrdiff_t>(rowBytes) * (flipRows ? height - 1 - line : line);
        // The library advances output_scanline itself, which is what moves the loop on.
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    DestroyLibraryState();
}
