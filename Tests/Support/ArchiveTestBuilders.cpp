/*
 * Builds archives in memory for three container layouts, and has helpers to make contents, decode
 * blocks, compare bytes and read an archive model back. ArchiveBytes appends the fields; the
 * builders compress the parts first, because the headers carry their sizes and offsets. Optional
 * counts and sizes in a layout replace only the number written, not the data behind it, so a
 * header can be made to disagree with its contents. LayoutOfFiles turns a plain file list into a
 * layout that BuildFSArchive can encode.
 */
#include "Tests/Support/ArchiveTestBuilders.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Compression/Compressors.h"
#include "Runtime/FileSystems/Compression/IDecompressor.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"

#include <lz4.h>
#include <lzma/LzmaEnc.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace kestrum::test
{
namespace
{
void* EncoderAllocate(void*, size_t size)
{
    return malloc(size);
}

void EncoderFree(void*, void* address)
{
    free(address);
}

ISzAlloc g_EncoderAllocator = {EncoderAllocate, EncoderFree};

// The version decides which fields exist, but the three size arguments never change the length.
// BuildStreamArchive relies on that to measure the header before it knows headerSize.
std::string StreamHeader(const StreamArchiveLayout& layout, uint32_t headerSize, uint32_t storedSize,
                         uint32_t uncompressedSize)
{
    ArchiveBytes bytes;
    bytes.Text(layout.signature).U32(layout.streamVersion).Text("2.x.x").Text("older");
    if (layout.streamVersion >= 4)
        bytes.Raw(std::string(16, '\x11')).U32(0xC0FFEE);
    bytes.U32(0).U32(headerSize).U32(layout.firstCount).U32(layout.levelCount);
    for (uint32_t level = 1; level <= layout.levelCount; ++level)
    {
        // Earlier levels end part-way; only the last one counts.
        const bool last = level == layout.levelCount;
        // With three levels the pairs are (1, 1), (2, 2) and then the real sizes.
        bytes.U32(last ? storedSize : level).U32(last ? uncompressedSize : level);
    }
    if (layout.streamVersion >= 2)
        bytes.U32(headerSize + storedSize);
    if (layout.streamVersion >= 3)
        bytes.U32(0);
    return bytes.Get();
}
}

ArchiveBytes& ArchiveBytes::U16(uint16_t value)
{
    // The high byte goes first, so 0x1234 becomes 12 34. U32 and U64 are built from this and are
    // big-endian too.
    m_Bytes.push_back(static_cast<char>(value >> 8));
    m_Bytes.push_back(static_cast<char>(value));
    return *this;
}

ArchiveBytes& ArchiveBytes::U32(uint32_t value)
{
    return U16(static_cast<uint16_t>(value >> 16)).U16(static_cast<uint16_t>(value));
}

ArchiveBytes& ArchiveBytes::U64(uint64_t value)
{
    return U32(static_cast<uint32_t>(value >> 32)).U32(static_cast<uint32_t>(value));
}

ArchiveBytes& ArchiveBytes::Text(const std::string& text)
{
    m_Bytes += text;
    // The terminating zero is part of the field, so each text takes one byte more than its length.
    // Raw adds none.
    m_Bytes.push_back('\0');
    return *this;
}

ArchiveBytes& ArchiveBytes::Raw(const std::string& bytes)
{
    m_Bytes += bytes;
    return *this;
}

ArchiveBytes& ArchiveBytes::PadTo(size_t size)
{
    // The size is the total to reach, not an amount to add. An equal size changes nothing; a
    // smaller one would cut off written bytes and throws instead.
    if (size < m_Bytes.size())
        throw std::logic_error("archive layout overlaps itself");
    m_Bytes.resize(size, '\0');
    return *this;
}

std::string LzmaCompress(const std::string& data, bool endMark)
{
    CLzmaEncProps properties;
    LzmaEncProps_Init(&properties);
    properties.level = 5;
    properties.dictSize = 1 << 16;
    // Input that does not compress can grow, hence the extra room: 100 bytes get a buffer of 1174.
    std::string out(data.size() + data.size() / 2 + 1024, '\0');
    // The property bytes sit at the front of the same string, so the coder may use only what is
    // left behind them.
    SizeT outSize = out.size() - LZMA_PROPS_SIZE;
    SizeT propertySize = LZMA_PROPS_SIZE;
    const SRes result =
        LzmaEncode(reinterpret_cast<Byte*>(&out[LZMA_PROPS_SIZE]), &outSize, reinterpret_cast<const Byte*>(data.data()),
                   data.size(), &properties, reinterpret_cast<Byte*>(&out[0]), &propertySize, endMark ? 1 : 0, nullptr,
                   &g_EncoderAllocator, &g_EncoderAllocator);
    if (result != SZ_OK || propertySize != LZMA_PROPS_SIZE)
        throw std::runtime_error("LZMA encoding failed");
    out.resize(LZMA_PROPS_SIZE + outSize);
    return out;
}

std::string Lz4Compress(const std::string& data)
{
    // This bound covers the worst case, so incompressible data still fits.
    std::string out(LZ4_compressBound(static_cast<int>(data.size())), '\0');
    const int size =
        LZ4_compress_default(data.data(), &out[0], static_cast<int>(data.size()), static_cast<int>(out.size()));
    // LZ4 returns 0 on failure, which becomes an empty string here, whereas LzmaCompress throws.
    out.resize(size > 0 ? size : 0);
    return out;
}

std::string NoiseBytes(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    // The same seed always gives the same bytes. Adding 1 gives seed 0 a nonzero state; the shifts
    // and xors below could never leave zero.
    uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

std::string PatternBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>("archive data "[i % 13] + (i / 4096) % 7);
    return bytes;
}

std::string EncodeDirectory(const std::vector<TestArchiveNode>& nodes, std::optional<uint32_t> count)
{
    ArchiveBytes bytes;
    bytes.U32(count.value_or(static_cast<uint32_t>(nodes.size())));
    for (const TestArchiveNode& node : nodes)
        bytes.U64(node.offset).U64(node.size).U32(node.flags).Text(node.path);
    return bytes.Get();
}

std::string EncodeBlockInfo(const FSArchiveLayout& layout)
{
    ArchiveBytes bytes;
    bytes.Raw(std::string(16, '\0')).U32(layout.blockCount.value_or(static_cast<uint32_t>(layout.blocks.size())));
    for (const TestArchiveBlock& block : layout.blocks)
        bytes.U32(block.uncompressedSize).U32(static_cast<uint32_t>(block.stored.size())).U16(block.flags);
    // Without this flag the nodes are left out of the block info entirely.
    if ((layout.flags & 0x40) != 0)
        bytes.Raw(EncodeDirectory(layout.nodes, layout.nodeCount));
    return bytes.Get();
}

std::string BuildFSArchive(const FSArchiveLayout& layout)
{
    const std::string raw = EncodeBlockInfo(layout);
    // The low six bits of the flags choose the compression of the block info alone; each block
    // arrives already stored and carries its own flags.
    const std::string stored = StoreBlock(raw, layout.flags & 0x3F);
    std::string data;
    for (const TestArchiveBlock& block : layout.blocks)
        data += block.stored;

    const bool webSigned = (layout.flags & 0x100) != 0;
    const std::string signature = webSigned ? "KestrumWeb" : "KestrumFS";
    // The header holds the total size, so its length is counted before it is written. A KestrumFS
    // header with two five-character engine texts takes 10 + 4 + 6 + 6 + 20 = 46 bytes. PadTo
    // supplies the extra byte of the web signature and throws if the fields outgrow this sum, so a
    // new field must be added here as well.
    const size_t headerSize = signature.size() + 1 + 4 + layout.engineVersion.size() + 1 +
                              layout.engineRevision.size() + 1 + 8 + 12 + (webSigned ? 1 : 0);
    ArchiveBytes bytes;
    bytes.Text(signature)
        .U32(layout.formatVersion)
        .Text(layout.engineVersion)
        .Text(layout.engineRevision)
        .U64(layout.totalSize.value_or(headerSize + stored.size() + data.size()))
        .U32(layout.compressedBlockInfoSize.value_or(static_cast<uint32_t>(stored.size())))
        .U32(layout.uncompressedBlockInfoSize.value_or(static_cast<uint32_t>(raw.size())))
        .U32(layout.flags)
        .PadTo(headerSize);
    // This flag moves the block info behind the data; the sizes in the header stay the same.
    if ((layout.flags & 0x80) != 0)
        bytes.Raw(data).Raw(stored);
    else
        bytes.Raw(stored).Raw(data);
    return bytes.Get();
}

std::string StoreBlock(const std::string& data, uint32_t kind)
{
    if (kind == 1)
        return LzmaCompress(data);
    if (kind == 2)
        return Lz4Compress(data);
    // Kinds other than 1 and 2 are stored unchanged.
    return data;
}

FSArchiveLayout LayoutOfFiles(const std::vector<TestArchiveFile>& files, uint32_t kind, uint32_t chunkSize)
{
    FSArchiveLayout layout;
    std::string data;
    for (const TestArchiveFile& file : files)
    {
        if (file.folder)
            continue;
        // The offset is taken before the contents are appended. Files of 3 and 2 bytes get offsets
        // 0 and 3.
        layout.nodes.push_back({data.size(), file.contents.size(), 0, file.path});
        data += file.contents;
    }
    for (const TestArchiveFile& file : files)
    {
        // Folders come after all files, whatever their place in the list, with size 0 and an
        // offset at the end of the data.
        if (file.folder)
            layout.nodes.push_back({data.size(), 0, 1, file.path});
    }
    // A chunk size of 0 puts everything in one block, which also carries the flag 0x40. Empty data
    // gives no block either way.
    if (chunkSize == 0)
    {
        if (!data.empty())
            layout.blocks.push_back(
                {StoreBlock(data, kind), static_cast<uint32_t>(data.size()), static_cast<uint16_t>(0x40 | kind)});
        return layout;
    }
    for (size_t start = 0; start < data.size(); start += chunkSize)
    {
        // substr shortens the last chunk: 10 bytes in chunks of 4 make blocks of 4, 4 and 2, each
        // compressed on its own.
        const std::string chunk = data.substr(start, chunkSize);
        layout.blocks.push_back(
            {StoreBlock(chunk, kind), static_cast<uint32_t>(chunk.size()), static_cast<uint16_t>(kind)});
    }
    return layout;
}

std::string EncodeLegacyDirectory(const std::vector<TestStreamFile>& files, std::optional<uint32_t> count)
{
    // Offsets count from the start of the directory, so its full length is needed before the first
    // entry is written. Files "a" with 3 bytes and "b" make a directory of 4 + 10 + 10 = 24 bytes
    // and get offsets 24 and 27.
    size_t directorySize = 4;
    for (const TestStreamFile& file : files)
        directorySize += file.path.size() + 1 + 8;
    ArchiveBytes bytes;
    bytes.U32(count.value_or(static_cast<uint32_t>(files.size())));
    size_t offset = directorySize;
    for (const TestStreamFile& file : files)
    {
        bytes.Text(file.path).U32(static_cast<uint32_t>(offset)).U32(static_cast<uint32_t>(file.contents.size()));
        offset += file.contents.size();
    }
    return bytes.Get();
}

std::string BuildStreamArchive(const StreamArchiveLayout& layout, std::string* stream)
{
    std::string uncompressed = EncodeLegacyDirectory(layout.files, layout.entryCount);
    for (const TestStreamFile& file : layout.files)
        uncompressed += file.contents;
    std::string stored = uncompressed;
    // Other signatures keep the stream uncompressed, and both sizes in the header are then equal.
    if (layout.signature == "KestrumWeb")
    {
        // Property bytes, the uncompressed size (little-endian), then the coded data.
        const std::string coded = LzmaCompress(uncompressed, true);
        std::string size(8, '\0');
        // Byte i takes the bits from 8 * i up: a size of 300 gives 44, 1 and six zeros.
        for (int i = 0; i < 8; ++i)
            size[i] = static_cast<char>(static_cast<uint64_t>(uncompressed.size()) >> (8 * i));
        stored = coded.substr(0, 5) + size + coded.substr(5);
    }
    const uint32_t storedSize = static_cast<uint32_t>(stored.size());
    const uint32_t uncompressedSize = static_cast<uint32_t>(uncompressed.size());
    // This first header is built only for its length; the final one below is written with the real
    // headerSize, and PadTo fills the 3 bytes between.
    const uint32_t headerSize =
        static_cast<uint32_t>(StreamHeader(layout, 0, storedSize, uncompressedSize).size()) + 3; // a little padding
    if (stream != nullptr)
        *stream = uncompressed;
    return ArchiveBytes()
        .Raw(StreamHeader(layout, headerSize, storedSize, uncompressedSize))
        .PadTo(headerSize)
        .Raw(stored)
        .Get();
}

std::string BuildLegacyArchive(const LegacyArchiveLayout& layout)
{
    ArchiveBytes header;
    header.U32(layout.formatVersion).Text("3.x.x").Text("legacy").Raw(std::string(16, '\x22')).U32(7).U32(9);
    // The position counts from the start of this header, not of the archive. The fields take 41
    // bytes, the position word 4 and the gap 5, which makes 50.
    const uint32_t directoryPosition = static_cast<uint32_t>(header.Size() + 4 + 5); // some room
    // The directory section, first with a placeholder data offset.
    auto section = [&](uint32_t dataOffset) {
        ArchiveBytes bytes;
        bytes.U32(dataOffset).Raw(EncodeDirectory(layout.nodes)).U32(static_cast<uint32_t>(layout.blocks.size()));
        if (!layout.blocks.empty())
        {
            uint64_t uncompressed = 1000; // cumulative tables need not start at 0
            bytes.U64(uncompressed);
            // The table has one entry more than there are blocks, each size being the difference
            // of two neighbours: blocks of 10 and 20 give 1000, 1010, 1030.
            for (const TestLegacyBlock& block : layout.blocks)
                bytes.U64(uncompressed += block.uncompressedSize);
            uint64_t stored = 500;
            for (const TestLegacyBlock& block : layout.blocks)
            {
                bytes.U64(stored).U32(block.kind).U32(block.streamed ? 1 : 0);
                stored += block.stored.size();
            }
            // A closing row marks where the last block ends. Stored sizes 4 and 6 give rows at 500
            // and 504 and this one at 510.
            bytes.U64(stored).U32(0xFF).U32(0xFF);
        }
        return bytes.Get();
    };
    // The data offset counts from the start of the archive. It always takes four bytes in the
    // section, so a section built with 0 has the final length; 6 spare bytes follow it.
    const size_t dataOffset = layout.headerPosition + directoryPosition + section(0).size() + 6;
    ArchiveBytes bytes;
    // The text and the position take 23 bytes, so a headerPosition below 23 makes PadTo throw.
    bytes.Text("KestrumArchive")
        .U64(layout.headerPosition)
        .PadTo(layout.headerPosition)
        .Raw(header.Get())
        .U32(directoryPosition)
        .PadTo(layout.headerPosition + directoryPosition)
        .Raw(section(static_cast<uint32_t>(dataOffset)))
        .PadTo(dataOffset);
    for (const TestLegacyBlock& block : layout.blocks)
        bytes.Raw(block.stored);
    return bytes.Get();
}

std::string DecodeBlock(const std::string& stored, const ArchiveStorageBlock& block)
{
    if (block.GetCompressionKind() == kCompressionNone)
        return stored;
    IDecompressor* decompressor = CreateDecompressor(block.GetCompressionKind(), MemoryLabel::Default);
    // An empty string stands for a missing decompressor and for failed decoding alike.
    if (decompressor == nullptr)
        return std::string();
    std::string out(block.uncompressedSize, '\0');
    uint32_t sourceSize = static_cast<uint32_t>(stored.size());
    uint32_t outSize = static_cast<uint32_t>(out.size());
    const bool decoded = decompressor->Decompress(stored.data(), sourceSize, &out[0], outSize);
    // Freed before the result is looked at, so a failed decoding releases it too, under the label
    // it was created with.
    KS_DELETE(decompressor, MemoryLabel::Default);
    return decoded ? out.substr(0, outSize) : std::string();
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    const size_t common = std::min(actual.size(), expected.size());
    size_t first = 0;
    // If one string is the start of the other, this stops at the shorter length. "abc" against
    // "abcd" then reports a difference at 3 without byte values, as there is no pair to show.
    while (first < common && actual[first] == expected[first])
        ++first;
    if (first == common && actual.size() == expected.size())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << actual.size() << " bytes against " << expected.size() << " expected; first difference at " << first;
    if (first < common)
        failure << ": " << int(uint8_t(actual[first])) << " instead of " << int(uint8_t(expected[first]));
    return failure;
}

ArchiveReadResult ReadArchiveModelFromBytes(const std::string& bytes, ArchiveModel& model, uint64_t baseOffset)
{
    FileEntry entry;
    CreateMemoryFileEntry(MemoryLabel::TempAlloc, kReadPermission, const_cast<char*>(bytes.data()), bytes.size(), false,
                          entry);
    FileAccessor file;
    // A failed opening gives the same result as a short read, so a test cannot tell the two apart.
    if (!file.Open(entry, kReadPermission, 0))
        return ArchiveReadResult::kShortRead;
    return ReadArchiveModel(file, baseOffset, model);
}
}
