#pragma once

#include "Runtime/FileSystems/Archive/ArchiveModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Hand-made archive containers of every kind, laid out byte by byte independently of the engine's
// writer, for the reader's tests.
namespace kestrum::test
{
// Big-endian fields and zero-terminated texts appended in order.
class ArchiveBytes
{
public:
    ArchiveBytes& U16(uint16_t value);
    ArchiveBytes& U32(uint32_t value);
    ArchiveBytes& U64(uint64_t value);
    // The text and its zero byte.
    ArchiveBytes& Text(const std::string& text);
    ArchiveBytes& Raw(const std::string& bytes);
    // Zero bytes up to the size.
    ArchiveBytes& PadTo(size_t size);

    const std::string& Get() const { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::string m_Bytes;
};

// The 5 property bytes and the coded data, as an LZMA block is stored.
std::string LzmaCompress(const std::string& data, bool endMark = false);
// One raw LZ4 block.
std::string Lz4Compress(const std::string& data);
// Bytes that do not repeat, so that they do not compress.
std::string NoiseBytes(size_t size, uint32_t seed);
// Bytes that compress well.
std::string PatternBytes(size_t size);

struct TestArchiveBlock
{
    std::string stored;
    uint32_t uncompressedSize;
    uint16_t flags;
};

struct TestArchiveNode
{
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
    std::string path;
};

// A current-format container. The low bits of the flags choose how the block info is stored: 0 as it
// is, 1 LZMA, 2 LZ4; other kinds store it as it is under that kind. Set fields replace what would
// be written.
struct FSArchiveLayout
{
    uint32_t formatVersion = 6;
    std::string engineVersion = "5.x.x";
    std::string engineRevision = "test";
    uint32_t flags = 0x40;
    std::vector<TestArchiveBlock> blocks;
    std::vector<TestArchiveNode> nodes;
    std::optional<uint64_t> totalSize;
    std::optional<uint32_t> compressedBlockInfoSize;
    std::optional<uint32_t> uncompressedBlockInfoSize;
    std::optional<uint32_t> blockCount;
    std::optional<uint32_t> nodeCount;
};
std::string BuildFSArchive(const FSArchiveLayout& layout);

// A file or folder to pack into a layout.
struct TestArchiveFile
{
    std::string path;
    std::string contents;
    bool folder = false;
};
// A current-format layout of the files: their contents back to back as the uncompressed data, cut
// into blocks of chunkSize bytes each stored under the kind (0 stored, 1 LZMA, 2 LZ4), or one
// streamed block of the kind when chunkSize is 0. Files become nodes over their contents, folders
// empty nodes with flag 1 at the end of the data.
FSArchiveLayout LayoutOfFiles(const std::vector<TestArchiveFile>& files, uint32_t kind, uint32_t chunkSize);
// The block's stored bytes under the kind.
std::string StoreBlock(const std::string& data, uint32_t kind);
// The block table, and the directory when the layout's flags hold 0x40.
std::string EncodeBlockInfo(const FSArchiveLayout& layout);
// Node count and node records.
std::string EncodeDirectory(const std::vector<TestArchiveNode>& nodes, std::optional<uint32_t> count = {});

struct TestStreamFile
{
    std::string path;
    std::string contents;
};

// An older single-stream container ("KestrumRaw" stored, "KestrumWeb" LZMA with its 8 size bytes):
// the stream is the older directory followed by the files' contents.
struct StreamArchiveLayout
{
    std::string signature = "KestrumRaw";
    uint32_t streamVersion = 3;
    std::vector<TestStreamFile> files;
    uint32_t levelCount = 1;
    uint32_t firstCount = 1;
    std::optional<uint32_t> entryCount;
};
// The container; the uncompressed stream goes to the second argument when given.
std::string BuildStreamArchive(const StreamArchiveLayout& layout, std::string* stream = nullptr);
// The older directory of the files, with each file's range in the stream.
std::string EncodeLegacyDirectory(const std::vector<TestStreamFile>& files, std::optional<uint32_t> count = {});

struct TestLegacyBlock
{
    std::string stored;
    uint32_t uncompressedSize;
    uint32_t kind;
    bool streamed;
};

// The older archive form, version 5, header proper at the header position.
struct LegacyArchiveLayout
{
    uint32_t formatVersion = 5;
    uint64_t headerPosition = 40;
    std::vector<TestArchiveNode> nodes;
    std::vector<TestLegacyBlock> blocks;
};
std::string BuildLegacyArchive(const LegacyArchiveLayout& layout);

// A block's uncompressed bytes from its stored ones; empty when they do not decode.
std::string DecodeBlock(const std::string& stored, const ArchiveStorageBlock& block);

// Byte strings compared with a short report: the sizes and the first difference.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);

// Reads the model of a container held in memory, through a memory file.
ArchiveReadResult ReadArchiveModelFromBytes(const std::string& bytes, ArchiveModel& model, uint64_t baseOffset = 0);
}
