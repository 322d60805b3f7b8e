/*
 * Places command fields and blocks into a stream and takes them out again in the same order.
 * Writer and reader round each block's size and align its start identically; if one side changes
 * alone, the reader loses its position for everything that follows. Large payloads go through in
 * chunks, smaller ones as a single block, and a failed read is remembered in the reader.
 */
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cstring>

namespace
{
constexpr uint32_t RoundUpTo4(uint32_t size)
{
    // Adding 3 and clearing the low two bits gives the next multiple of 4: 5 becomes 8, while 8
    // stays 8.
    return (size + 3) & ~3u;
}

// Stream sizes are 32-bit; a larger payload could never be read back.
bool FitsStreamSize(uint64_t size)
{
    KS_ERROR_RETURN_IF(size > CommandStreamBuffer::kMaxSize, false,
                       "Bulk data of %llu bytes is larger than a command stream can carry",
                       static_cast<unsigned long long>(size));
    return true;
}
}

void GfxCommandWriter::WriteUnaligned64(uint64_t value)
{
    // The place is only guaranteed to be 4-byte aligned, so the value is copied bytewise instead
    // of stored through a 64-bit pointer.
    if (void* place = ReserveInPlace(sizeof(value)))
        memcpy(place, &value, sizeof(value));
}

void* GfxCommandWriter::ReserveInPlace(uint32_t size)
{
    return m_Stream.GetWriteDataPointer(RoundUpTo4(size), 4);
}

void* GfxCommandWriter::ReserveAligned(uint32_t size)
{
    return m_Stream.GetWriteDataPointer(RoundUpTo4(size), 8);
}

bool GfxCommandWriter::WriteInPlace(const void* data, uint32_t size)
{
    void* place = ReserveInPlace(size);
    if (place == nullptr)
        return false;
    memcpy(place, data, size);
    // A 5-byte block reserves 8 bytes; the last 3 are zeroed so no leftover contents stay in the
    // stream.
    memset(static_cast<uint8_t*>(place) + size, 0, RoundUpTo4(size) - size);
    return true;
}

bool GfxCommandWriter::WriteAligned(const void* data, uint32_t size)
{
    void* place = ReserveAligned(size);
    if (place == nullptr)
        return false;
    memcpy(place, data, size);
    memset(static_cast<uint8_t*>(place) + size, 0, RoundUpTo4(size) - size);
    return true;
}

bool GfxCommandWriter::WriteLabelText(const char* name, uint32_t lengthWithZero)
{
    void* place = ReserveInPlace(lengthWithZero);
    if (place == nullptr)
        return false;
    // Clearing the whole span first supplies both the terminating zero and the padding, so the
    // copy can leave out the last byte.
    memset(place, 0, RoundUpTo4(lengthWithZero));
    memcpy(place, name, lengthWithZero - 1);
    return true;
}

bool GfxCommandWriter::WriteBulkData(const void* data, uint64_t size, bool byPointer, bool recording)
{
    if (byPointer)
    {
        // Only the address enters the stream, so the size is neither checked nor written here.
        WritePointer(data);
        Submit();
        return true;
    }
    if (!FitsStreamSize(size))
        return false;
    const uint32_t size32 = static_cast<uint32_t>(size);
    bool written;
    // Chunks need a reader that consumes them meanwhile, which a recording does not have, so
    // recorded data is stored in place whatever its size.
    if (!recording && size32 > m_Stream.GetHalfBufferSize())
        written = m_Stream.WriteStreamingData(data, size32, 4, kGfxStreamingChunkSize);
    else
    {
        // The reader frees room only for what it can see.
        Submit();
        written = size32 == 0 || WriteInPlace(data, size32);
    }
    Submit();
    return written;
}

bool GfxCommandWriter::WriteStreamedData(const void* data, uint64_t size)
{
    if (!FitsStreamSize(size))
        return false;
    return m_Stream.WriteStreamingData(data, static_cast<uint32_t>(size), 4, kGfxStreamingChunkSize);
}

uint64_t GfxCommandReader::ReadUnaligned64()
{
    uint64_t value = 0;
    if (const void* place = ReadInPlace(sizeof(value)))
        memcpy(&value, place, sizeof(value));
    return value;
}

const void* GfxCommandReader::ReadInPlace(uint32_t size)
{
    const void* place = m_Stream.GetReadDataPointer(RoundUpTo4(size), 4);
    // The flag is only ever set, so a caller can check once after several reads.
    m_Failed |= place == nullptr;
    return place;
}

const void* GfxCommandReader::ReadAligned(uint32_t size)
{
    const void* place = m_Stream.GetReadDataPointer(RoundUpTo4(size), 8);
    m_Failed |= place == nullptr;
    return place;
}

bool GfxCommandReader::ReadStreamedData(void* destination, uint64_t size)
{
    if (!FitsStreamSize(size) ||
        !m_Stream.ReadStreamingData(destination, static_cast<uint32_t>(size), 4, kGfxStreamingChunkSize))
    {
        m_Failed = true;
        return false;
    }
    return true;
}
