// Archive containers of every kind and their block codecs, from any bytes. A container is read at an
// offset into the input; when its structure is accepted, every node must lie inside the data its
// blocks hold and every block the input holds is decoded (whole, or as a stream in windows), each
// decode staying within the bytes it was given and the room it was given. A codec input is decoded
// alone, and for LZ4 its bytes must also survive a compression round trip.
//
// Input: a mode byte (bit 0: codec, else container), a parameter byte (container: the offset in
// bits 0-2 and the stream window in bits 3-7 times 64, plus 1; codec: the kind, 1 to 3), for a
// codec the room for the output as 2 bytes, then the bytes.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveModel.h"
#include "Runtime/FileSystems/Compression/Compressors.h"
#include "Runtime/FileSystems/Compression/ICompressor.h"
#include "Runtime/FileSystems/Compression/IDecompressor.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/ArchiveTestBuilders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;

namespace
{
constexpr uint8_t kCodecMode = 1;
// Decoded bytes per input at most: larger claims are valid but would only slow the search.
constexpr uint64_t kDecodeBudget = 1 << 20;

void Check(bool condition)
{
    if (!condition)
        abort();
}

struct Codec
{
    explicit Codec(uint32_t kind) : decompressor(CreateDecompressor(kind, MemoryLabel::TempAlloc)) {}
    ~Codec() { KS_DELETE(decompressor, MemoryLabel::TempAlloc); }
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    IDecompressor* decompressor;
};

// Decodes stored bytes into room bytes, whole or as a stream fed and drained in windows.
void Decode(IDecompressor& decompressor, const uint8_t* stored, uint32_t storedSize, uint32_t room, bool streamed,
            uint32_t window)
{
    std::unique_ptr<uint8_t[]> out(new uint8_t[room != 0 ? room : 1]);
    if (!streamed)
    {
        uint32_t taken = storedSize;
        uint32_t made = room;
        if (decompressor.Decompress(stored, taken, out.get(), made))
            Check(taken <= storedSize && made <= room);
        return;
    }
    // A stream decoder allocates the dictionary its properties claim (up to 64 MiB) before decoding
    // anything: a claim beyond the output room is lowered to it, which decodes the same bytes and
    // keeps each run fast.
    std::unique_ptr<uint8_t[]> lowered;
    if (decompressor.GetKind() == kCompressionLzma && storedSize >= 5)
    {
        uint32_t dictionary;
        memcpy(&dictionary, stored + 1, 4);
        const uint32_t needed = std::max<uint32_t>(room, 4096);
        if (dictionary > needed)
        {
            lowered.reset(new uint8_t[storedSize]);
            memcpy(lowered.get(), stored, storedSize);
            memcpy(lowered.get() + 1, &needed, 4);
            stored = lowered.get();
        }
    }
    void* state = nullptr;
    if (!decompressor.BeginStream(state))
        return;
    uint32_t fed = 0;
    uint32_t made = 0;
    while (made < room)
    {
        uint32_t taken = std::min(window, storedSize - fed);
        uint32_t produced = std::min(window, room - made);
        const uint32_t offered = taken;
        const uint32_t space = produced;
        if (!decompressor.DecompressStream(state, stored + fed, taken, out.get() + made, produced,
                                           fed + offered == storedSize))
            break;
        Check(taken <= offered && produced <= space);
        if (taken == 0 && produced == 0)
            break;
        fed += taken;
        made += produced;
    }
    decompressor.EndStream(state);
}

void FuzzContainer(const Bytes& input, uint64_t baseOffset, uint32_t window)
{
    const std::string bytes(input.begin(), input.end());
    ArchiveModel model;
    if (kestrum::test::ReadArchiveModelFromBytes(bytes, model, baseOffset) != ArchiveReadResult::kSuccess)
        return;
    const uint64_t dataSize = GetArchiveDataSize(model.blockInfo.blocks);
    if (model.directoryKnown)
        Check(FindNodeOutsideData(model.directory, dataSize) == nullptr);

    uint64_t stored = model.dataStart + (model.skipStreamSizeBytes ? 8 : 0);
    uint64_t decoded = 0;
    for (const ArchiveStorageBlock& block : model.blockInfo.blocks)
    {
        if (stored > bytes.size() || block.compressedSize > bytes.size() - stored ||
            block.uncompressedSize > kDecodeBudget - decoded)
            return;
        Codec codec(block.GetCompressionKind());
        if (codec.decompressor != nullptr)
            Decode(*codec.decompressor, input.data() + stored, block.compressedSize, block.uncompressedSize,
                   block.IsStreamed(), window);
        stored += block.compressedSize;
        decoded += block.uncompressedSize;
    }
}

void FuzzCodec(uint32_t kind, uint32_t room, const Bytes& stored)
{
    Codec codec(kind);
    Check(codec.decompressor != nullptr);
    const uint32_t size = static_cast<uint32_t>(stored.size());
    Decode(*codec.decompressor, stored.data(), size, room, false, 0);
    Decode(*codec.decompressor, stored.data(), size, room, true, 1 + room % 4096);
    if (kind == kCompressionLzma)
        return;

    // Whatever the bytes, LZ4 gives them back.
    ICompressor* compressor = CreateCompressor(kCompressionLz4, MemoryLabel::TempAlloc);
    Check(compressor != nullptr);
    uint32_t packedSize = compressor->GetMaxCompressedSize(size);
    std::unique_ptr<uint8_t[]> packed(new uint8_t[packedSize + 1]);
    Check(compressor->Compress(stored.data(), size, packed.get(), packedSize, 1) || size == 0);
    KS_DELETE(compressor, MemoryLabel::TempAlloc);
    if (size == 0)
        return;
    Bytes unpacked(size);
    uint32_t taken = packedSize;
    uint32_t made = size;
    Check(codec.decompressor->Decompress(packed.get(), taken, unpacked.data(), made));
    Check(taken == packedSize && made == size && unpacked == stored);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input(data, size);
    const uint8_t mode = input.Take<uint8_t>();
    const uint8_t parameter = input.Take<uint8_t>();
    if ((mode & kCodecMode) != 0)
    {
        const uint16_t room = input.Take<uint16_t>();
        FuzzCodec(kCompressionLzma + parameter % 3, room, input.TakeRest());
    }
    else
    {
        FuzzContainer(input.TakeRest(), parameter & 7, 1 + (parameter >> 3) * 64);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    using namespace kestrum::test;
    const std::string small = NoiseBytes(300, 1);
    const std::string repeating = PatternBytes(900);
    auto container = [&](const std::string& name, const std::string& bytes, uint8_t offset) {
        const std::string prefix(offset, 'x');
        seeds.Add(name, InputBuilder()
                            .Put(uint8_t(0))
                            .Put(uint8_t(offset | 3 << 3))
                            .PutBytes(Bytes(prefix.begin(), prefix.end()))
                            .PutBytes(Bytes(bytes.begin(), bytes.end()))
                            .Get());
    };

    FSArchiveLayout layout;
    layout.blocks = {{small, 300, 0}, {Lz4Compress(repeating), 900, 2}, {LzmaCompress(repeating), 900, 1}};
    layout.nodes = {{0, 300, 4, "CAB-seed"}, {300, 1800, 0, "CAB-seed.resS"}};
    for (const auto& [name, flags] : {std::pair{"fs-block-info-after-header", 0x40u}, std::pair{"fs-lz4-info", 0x42u},
                                      std::pair{"fs-lzma-info-at-end", 0xC1u}, std::pair{"fs-web-signed", 0x140u}})
    {
        layout.flags = flags;
        container(name, BuildFSArchive(layout), 0);
    }
    layout.flags = 0x40;
    layout.blocks = {{LzmaCompress(repeating + small, true), 1200, 0x41}};
    container("fs-streamed-lzma-at-offset-3", BuildFSArchive(layout), 3);

    StreamArchiveLayout stream;
    stream.files = {{"CAB-stream", small}, {"CAB-stream.resS", repeating}};
    container("stored-stream", BuildStreamArchive(stream), 0);
    stream.signature = "KestrumWeb";
    container("lzma-stream", BuildStreamArchive(stream), 1);

    LegacyArchiveLayout legacy;
    legacy.nodes = {{0, 300, 4, "CAB-legacy"}, {300, 900, 0, "CAB-legacy.resS"}};
    legacy.blocks = {{small, 300, 0, false}, {Lz4Compress(repeating), 900, 2, false}};
    container("older-archive", BuildLegacyArchive(legacy), 0);

    auto codec = [&](const std::string& name, uint8_t kind, uint16_t room, const std::string& stored) {
        seeds.Add(name, InputBuilder()
                            .Put(kCodecMode)
                            .Put(uint8_t(kind - kCompressionLzma))
                            .Put(room)
                            .PutBytes(Bytes(stored.begin(), stored.end()))
                            .Get());
    };
    codec("codec-lz4", kCompressionLz4, 900, Lz4Compress(repeating));
    codec("codec-lz4hc-noise", kCompressionLz4HC, 300, Lz4Compress(small));
    codec("codec-lzma", kCompressionLzma, 900, LzmaCompress(repeating));
    codec("codec-lzma-end-mark", kCompressionLzma, 1200, LzmaCompress(repeating + small, true));
}
