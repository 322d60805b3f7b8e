#include "Runtime/FileSystems/Compression/LzmaDecompressor.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <lzma/LzmaDec.h>

#include <cstring>

namespace
{
constexpr unsigned kPropertyBytes = LZMA_PROPS_SIZE;
// A stream's dictionary is allocated whole when its decoding starts, at the size its properties
// claim (up to 4 GiB). No encoder preset uses more than this; a stream that claims more is decoded
// with this much, which serves every stream of at most this size, and a larger one that reaches
// further back fails as corrupt data.
constexpr uint32_t kMaxStreamDictionarySize = 64 * 1024 * 1024;

// Decoder tables and dictionaries are sized from the stream's properties, which may come from a
// download: a request too large for the heap fails the decode instead of ending the process.
void* AllocateForDecoder(void*, size_t size)
{
    return AllocateWithLabel(size, 16, MemoryLabel::File, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void FreeForDecoder(void*, void* address)
{
    FreeWithLabel(address, MemoryLabel::File);
}

ISzAlloc g_DecoderAllocator = {AllocateForDecoder, FreeForDecoder};

struct LzmaStreamState
{
    CLzmaDec decoder;
    bool initialized;
};
}

bool LzmaDecompressor::Decompress(const void* source, uint32_t& sourceSize, void* destination,
                                  uint32_t& destinationSize) const
{
    if (sourceSize < kPropertyBytes)
        return false;
    const Byte* bytes = static_cast<const Byte*>(source);
    SizeT taken = sourceSize - kPropertyBytes;
    SizeT made = destinationSize;
    ELzmaStatus status;
    const SRes result = LzmaDecode(static_cast<Byte*>(destination), &made, bytes + kPropertyBytes, &taken, bytes,
                                   kPropertyBytes, LZMA_FINISH_ANY, &status, &g_DecoderAllocator);
    if (result != SZ_OK)
        return false;
    sourceSize = static_cast<uint32_t>(taken + kPropertyBytes);
    destinationSize = static_cast<uint32_t>(made);
    return true;
}

bool LzmaDecompressor::BeginStream(void*& state) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
    {
        stream = KS_NEW(LzmaStreamState, MemoryLabel::File)();
        state = stream;
    }
    else if (stream->initialized)
        LzmaDec_Free(&stream->decoder, &g_DecoderAllocator);
    LzmaDec_Construct(&stream->decoder);
    stream->initialized = false;
    return true;
}

void LzmaDecompressor::EndStream(void* state) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
        return;
    if (stream->initialized)
        LzmaDec_Free(&stream->decoder, &g_DecoderAllocator);
    KS_DELETE(stream, MemoryLabel::File);
}

bool LzmaDecompressor::DecompressStream(void* state, const void* source, uint32_t& sourceSize, void* destination,
                                        uint32_t& destinationSize, bool final) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
        return false;
    // The decoder copies from its input even when it is empty, so "no input" is an empty buffer.
    static const Byte kNoInput = 0;
    const Byte* in = source != nullptr ? static_cast<const Byte*>(source) : &kNoInput;
    if (source == nullptr)
        sourceSize = 0;
    uint32_t taken = 0;
    if (!stream->initialized)
    {
        // A stream still arriving may not hold its property bytes yet: nothing taken, nothing made.
        if (sourceSize < kPropertyBytes)
        {
            sourceSize = 0;
            destinationSize = 0;
            return !final;
        }
        Byte properties[kPropertyBytes];
        memcpy(properties, in, kPropertyBytes);
        const uint32_t dictionarySize =
            properties[1] | properties[2] << 8 | properties[3] << 16 | static_cast<uint32_t>(properties[4]) << 24;
        if (dictionarySize > kMaxStreamDictionarySize)
        {
            for (int i = 0; i < 4; ++i)
                properties[1 + i] = static_cast<Byte>(kMaxStreamDictionarySize >> (8 * i));
        }
        if (LzmaDec_Allocate(&stream->decoder, properties, kPropertyBytes, &g_DecoderAllocator) != SZ_OK)
            return false;
        LzmaDec_Init(&stream->decoder);
        stream->initialized = true;
        taken = kPropertyBytes;
    }

    Byte* out = static_cast<Byte*>(destination);
    uint32_t made = 0;
    while (made < destinationSize)
    {
        SizeT inLength = sourceSize - taken;
        SizeT outLength = destinationSize - made;
        ELzmaStatus status;
        const SRes result = LzmaDec_DecodeToBuf(&stream->decoder, out + made, &outLength, in + taken, &inLength,
                                                final ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
        if (result != SZ_OK)
            return false;
        taken += static_cast<uint32_t>(inLength);
        made += static_cast<uint32_t>(outLength);
        // A call that moves nothing would move nothing again.
        if (status == LZMA_STATUS_FINISHED_WITH_MARK || status == LZMA_STATUS_NEEDS_MORE_INPUT ||
            (inLength == 0 && outLength == 0))
            break;
    }
    sourceSize = taken;
    destinationSize = made;
    return true;
}
