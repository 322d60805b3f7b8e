// The decoder base: the reader it pulls file bytes through and the built-in reader over a memory block.

#include "Runtime/Rendering/Images/ImageDecoder.h"

#include <cstdio>

#include <algorithm>
#include <cstring>

// Hands out at most what is left and moves the block forward; at its end the count comes back
// short, then 0.
size_t ReadFromMemory(void* source, void* destination, size_t byteCount)
{
    ImageMemorySource& memory = *static_cast<ImageMemorySource*>(source);
    const size_t count = static_cast<size_t>(std::min<uint64_t>(memory.remaining, byteCount));
    std::memcpy(destination, memory.data, count);
    memory.data += count;
    memory.remaining -= count;
    return count;
}

void ImageDecoder::SetReader(void* reader, ImageReadFunction read)
{
    // The reader must be stored before ReadHeader, which pulls its bytes through it.
    m_Reader = reader;
    m_Read = read;
    ReadHeader();
}

void ImageDecoder::NoteFailureReason(const char* reason)
{
    // Later reasons are ignored, so the root cause survives; text beyond 199 characters is cut.
    if (m_FailureReason[0] == '\0' && reason != nullptr)
        std::snprintf(m_FailureReason, sizeof m_FailureReason, "%s", reason);
}

void ImageDecoder::MarkFailed(const char* reason)
{
    NoteFailureReason(reason);
    m_Failed = true;
    m_Width = 0;
    m_Height = 0;
}

void SetMemorySource(ImageDecoder& decoder, const void* data, size_t size)
{
    if (data == nullptr)
    {
        decoder.MarkFailed("no bytes");
        return;
    }
    // The bytes are not copied, so the block must outlive the decoding.
    decoder.m_MemorySource = {static_cast<const uint8_t*>(data), static_cast<uint32_t>(size)};
    decoder.SetReader(&decoder.m_MemorySource, ReadFromMemory);
}
