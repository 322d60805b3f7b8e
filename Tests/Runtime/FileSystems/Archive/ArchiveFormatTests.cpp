#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Runtime/FileSystems/Archive/ArchiveModel.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"
#include "Tests/Support/ArchiveTestBuilders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

constexpr ArchiveReadResult kSuccess = ArchiveReadResult::kSuccess;
constexpr ArchiveReadResult kShortRead = ArchiveReadResult::kShortRead;
constexpr ArchiveReadResult kInvalid = ArchiveReadResult::kInvalid;

// Header area of a current-format layout with the builder's texts.
uint64_t HeaderSizeOf(const FSArchiveLayout& layout)
{
    const bool webSigned = (layout.flags & 0x100) != 0;
    return (webSigned ? 11 : 10) + 4 + layout.engineVersion.size() + 1 + layout.engineRevision.size() + 1 + 8 + 12 +
           (webSigned ? 1 : 0);
}

// Two blocks (one stored, one LZ4) and three nodes over their 3000 bytes.
FSArchiveLayout TwoBlockLayout(uint32_t flags)
{
    FSArchiveLayout layout;
    layout.flags = flags;
    const std::string first = NoiseBytes(1000, 1);
    const std::string second = PatternBytes(2000);
    layout.blocks = {{first, 1000, 0}, {Lz4Compress(second), 2000, 2}};
    layout.nodes = {{0, 1000, 4, "CAB-first"}, {1000, 1500, 0, "CAB-first.resS"}, {2500, 500, 0x10, "extra/data.bin"}};
    return layout;
}

void ExpectModelOf(const ArchiveModel& model, const FSArchiveLayout& layout)
{
    ASSERT_EQ(model.blockInfo.blocks.size(), layout.blocks.size());
    for (size_t i = 0; i < layout.blocks.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.blockInfo.blocks[i].uncompressedSize, layout.blocks[i].uncompressedSize);
        EXPECT_EQ(model.blockInfo.blocks[i].compressedSize, layout.blocks[i].stored.size());
        EXPECT_EQ(model.blockInfo.blocks[i].flags, layout.blocks[i].flags);
    }
    ASSERT_EQ(model.directory.size(), layout.nodes.size());
    for (size_t i = 0; i < layout.nodes.size(); ++i)
    {
        SCOPED_TRACE(layout.nodes[i].path);
        EXPECT_EQ(model.directory[i].offset, layout.nodes[i].offset);
        EXPECT_EQ(model.directory[i].size, layout.nodes[i].size);
        EXPECT_EQ(model.directory[i].flags, layout.nodes[i].flags);
        EXPECT_EQ(model.directory[i].path, layout.nodes[i].path);
    }
}

TEST(ArchiveFormatTest, CurrentFormatReadsTheSameWhereverItsBlockInfoIs)
{
    const struct
    {
        const char* name;
        uint32_t flags;
    } cases[] = {
        {"after the header", 0x40},
        {"LZ4 block info", 0x42},
        {"LZMA block info", 0x41},
        {"at the end", 0xC0},
        {"LZ4 at the end", 0xC2},
        {"web-signed", 0x140},
        {"web-signed LZ4 at the end", 0x1C2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FSArchiveLayout layout = TwoBlockLayout(c.flags);
        const std::string bytes = BuildFSArchive(layout);
        ArchiveModel model;
        ASSERT_EQ(ReadArchiveModelFromBytes(bytes, model), kSuccess);
        ExpectModelOf(model, layout);
        EXPECT_TRUE(model.directoryKnown);
        EXPECT_FALSE(model.skipStreamSizeBytes);
        EXPECT_EQ(model.header.signature, "KestrumFS");
        EXPECT_EQ(model.header.flags, c.flags);
        EXPECT_EQ(model.header.engineVersion, "5.x.x");
        EXPECT_EQ(model.header.engineRevision, "test");
        EXPECT_EQ(model.header.GetHeaderSize(), HeaderSizeOf(layout));
        const uint64_t dataSize = layout.blocks[0].stored.size() + layout.blocks[1].stored.size();
        const uint64_t blockInfoSize = bytes.size() - HeaderSizeOf(layout) - dataSize;
        EXPECT_EQ(model.header.compressedBlockInfoSize, blockInfoSize);
        EXPECT_EQ(model.header.totalSize, bytes.size());
        EXPECT_EQ(model.dataStart, HeaderSizeOf(layout) + ((c.flags & 0x80) != 0 ? 0 : blockInfoSize));
        EXPECT_EQ(bytes.substr(model.dataStart, layout.blocks[0].stored.size()), layout.blocks[0].stored);
    }
}

TEST(ArchiveFormatTest, WebSignedBlockInfoFollowsTheLongerHeader)
{
    FSArchiveLayout layout = TwoBlockLayout(0x140);
    layout.engineVersion = "2017.4.1f1";
    layout.engineRevision = "0123456789ab";
    const std::string bytes = BuildFSArchive(layout);
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModelFromBytes(bytes, model), kSuccess);
    const uint64_t expected = (10 + 1) + 4 + (10 + 1) + (12 + 1) + 8 + 12 + 1;
    EXPECT_EQ(model.header.GetBlockInfoOffset(), static_cast<int64_t>(expected));
    EXPECT_EQ(bytes.substr(expected, 16), std::string(16, '\0'));
    EXPECT_EQ(model.header.flags & 0x100, 0x100u);
    ExpectModelOf(model, layout);
}

TEST(ArchiveFormatTest, HeaderAndBlockInfoEdges)
{
    const std::string pathOfSeveralHundredBytes = std::string(700, 'p') + "/CAB-long";
    const struct
    {
        const char* name;
        std::function<void(FSArchiveLayout&)> change;
        ArchiveReadResult expected;
    } cases[] = {
        {"format version 0", [](FSArchiveLayout& l) { l.formatVersion = 0; }, kSuccess},
        {"format version 7", [](FSArchiveLayout& l) { l.formatVersion = 7; }, kInvalid},
        {"no blocks and no nodes",
         [](FSArchiveLayout& l) {
             l.blocks.clear();
             l.nodes.clear();
         },
         kSuccess},
        {"compressed block info larger than uncompressed", [](FSArchiveLayout& l) { l.uncompressedBlockInfoSize = 10; },
         kInvalid},
        {"equal sizes, stored, read from the file", [](FSArchiveLayout&) {}, kSuccess},
        // Every stored byte of these tables is present: more input cannot make them decode.
        {"equal sizes under LZ4 still go through the decoder",
         [](FSArchiveLayout& l) {
             const std::string raw = EncodeBlockInfo(l);
             l.flags = 0x42;
             l.compressedBlockInfoSize = l.uncompressedBlockInfoSize = static_cast<uint32_t>(raw.size());
         },
         kInvalid},
        {"block info decoding to another size",
         [](FSArchiveLayout& l) {
             l.flags = 0x42;
             l.uncompressedBlockInfoSize = static_cast<uint32_t>(EncodeBlockInfo(l).size() + 1);
         },
         kInvalid},
        {"block info of a kind without decoder", [](FSArchiveLayout& l) { l.flags = 0x45; }, kInvalid},
        {"block info at the end of a container of unknown size",
         [](FSArchiveLayout& l) {
             l.flags = 0xC0;
             l.totalSize = 0;
         },
         kShortRead},
        {"total size too small for its block info",
         [](FSArchiveLayout& l) {
             l.flags = 0xC0;
             l.totalSize = 40;
         },
         kInvalid},
        {"block info claimed larger than 64 MiB",
         [](FSArchiveLayout& l) { l.uncompressedBlockInfoSize = 64 * 1024 * 1024 + 1; }, kInvalid},
        {"block count beyond the block info", [](FSArchiveLayout& l) { l.blockCount = 0xFFFFFFFF; }, kInvalid},
        {"compressed block count beyond the block info",
         [](FSArchiveLayout& l) {
             l.flags = 0x42;
             l.blockCount = 0x10000000;
         },
         kInvalid},
        {"node count beyond the block info", [](FSArchiveLayout& l) { l.nodeCount = 0xFFFFFFFF; }, kInvalid},
        {"node count one too many in a compressed block info",
         [](FSArchiveLayout& l) {
             l.flags = 0x42;
             l.nodeCount = 4;
         },
         kInvalid},
        {"node records past the block info's declared size",
         [](FSArchiveLayout& l) {
             l.compressedBlockInfoSize = l.uncompressedBlockInfoSize =
                 static_cast<uint32_t>(EncodeBlockInfo(l).size() - 5);
         },
         kInvalid},
        {"node past the data", [](FSArchiveLayout& l) { l.nodes[2].size = 501; }, kInvalid},
        {"node range wrapping around",
         [](FSArchiveLayout& l) {
             l.nodes[2].offset = 0xFFFFFFFFFFFFFF00ull;
             l.nodes[2].size = 0x200;
         },
         kInvalid},
        {"empty node at the very end",
         [](FSArchiveLayout& l) {
             l.nodes[2].offset = 3000;
             l.nodes[2].size = 0;
         },
         kSuccess},
        {"path of several hundred bytes", [&](FSArchiveLayout& l) { l.nodes[1].path = pathOfSeveralHundredBytes; },
         kSuccess},
        {"path longer than 64 KiB", [](FSArchiveLayout& l) { l.nodes[1].path = std::string(64 * 1024 + 1, 'x'); },
         kInvalid},
        {"engine version longer than 64 KiB", [](FSArchiveLayout& l) { l.engineVersion = std::string(70000, '5'); },
         kInvalid},
        // Only a block decoded whole into one buffer is limited; the others are read piecewise.
        {"compressed block claiming more than 64 MiB",
         [](FSArchiveLayout& l) { l.blocks[1].uncompressedSize = 64 * 1024 * 1024 + 1; }, kInvalid},
        {"stored block of more than 64 MiB", [](FSArchiveLayout& l) { l.blocks[0].uncompressedSize = 0x7FFFFFFF; },
         kSuccess},
        {"streamed block of more than 64 MiB",
         [](FSArchiveLayout& l) {
             l.blocks[1].flags = 0x41;
             l.blocks[1].uncompressedSize = 0x7FFFFFFF;
         },
         kSuccess},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FSArchiveLayout layout = TwoBlockLayout(0x40);
        c.change(layout);
        ArchiveModel model;
        const ArchiveReadResult result = ReadArchiveModelFromBytes(BuildFSArchive(layout), model);
        EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.expected));
        if (result == kSuccess)
        {
            ExpectModelOf(model, layout);
        }
    }
}

TEST(ArchiveFormatTest, SignaturesAreClassified)
{
    const struct
    {
        std::string start;
        bool signature;
        ArchiveReadResult model;
    } cases[] = {
        {std::string("KestrumFS\0", 10), true, kShortRead},
        {std::string("KestrumWeb\0", 11), true, kShortRead},
        {std::string("KestrumRaw\0", 11), true, kShortRead},
        {std::string("KestrumArchive\0", 15), true, kShortRead},
        {std::string("KestrumFS"), true, kShortRead},
        {std::string("KestrumF\0", 9), false, kInvalid},
        {std::string("kestrumfs\0", 10), false, kInvalid},
        {std::string("KestrumArchiveX\0", 16), false, kInvalid},
        {std::string(100, 'K'), false, kInvalid},
        {std::string(), false, kInvalid},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.start.substr(0, 20));
        FileEntry entry;
        CreateMemoryFileEntry(MemoryLabel::TempAlloc, kReadPermission, const_cast<char*>(c.start.data()),
                              c.start.size(), false, entry);
        FileAccessor file;
        ASSERT_TRUE(file.Open(entry, kReadPermission, 0));
        EXPECT_EQ(IsArchiveSignature(file), c.signature);
        ArchiveModel model;
        EXPECT_EQ(static_cast<int>(ReadArchiveModelFromBytes(c.start, model)), static_cast<int>(c.model));
    }
}

TEST(ArchiveFormatTest, SingleStreamContainersBecomeOneStreamedBlock)
{
    const std::vector<TestStreamFile> files = {
        {"CAB-main", NoiseBytes(3000, 5)},
        {"CAB-main.resS", PatternBytes(5000)},
        {"folder/sharedassets0.assets", "shared"},
        {"folder/level.sharedAssets", "level"},
        {"notes.SharedAssets", "case"},
        {"folder.d/noextension", "plain"},
        {"trailing.", "dot"},
    };
    const uint32_t expectedFlags[] = {4, 0, 4, 4, 0, 4, 4};
    for (const char* signature : {"KestrumRaw", "KestrumWeb"})
    {
        for (uint32_t streamVersion : {1u, 2u, 3u, 4u, 5u})
        {
            SCOPED_TRACE(testing::Message() << signature << " version " << streamVersion);
            const bool web = std::string(signature) == "KestrumWeb";
            StreamArchiveLayout layout;
            layout.signature = signature;
            layout.streamVersion = streamVersion;
            layout.files = files;
            layout.levelCount = 3;
            std::string stream;
            const std::string bytes = BuildStreamArchive(layout, &stream);
            ArchiveModel model;
            ASSERT_EQ(ReadArchiveModelFromBytes(bytes, model), kSuccess);

            EXPECT_EQ(model.header.signature, signature);
            EXPECT_EQ(model.header.flags, 0u);
            EXPECT_EQ(model.header.totalSize, streamVersion >= 2 ? bytes.size() : 0u);
            const uint32_t storedSize = static_cast<uint32_t>(bytes.size() - model.dataStart);
            EXPECT_EQ(model.header.compressedBlockInfoSize, model.dataStart);
            EXPECT_EQ(model.header.uncompressedBlockInfoSize, model.dataStart);
            ASSERT_EQ(model.blockInfo.blocks.size(), 1u);
            const ArchiveStorageBlock& block = model.blockInfo.blocks[0];
            EXPECT_EQ(block.flags, web ? 0x41 : 0x40);
            EXPECT_EQ(block.uncompressedSize, stream.size());
            EXPECT_EQ(block.compressedSize, web ? storedSize - 8 : storedSize);
            EXPECT_EQ(model.skipStreamSizeBytes, web);
            // A stored stream's directory is read with the header; a coded one's only from its data.
            EXPECT_EQ(model.directoryKnown, !web);
            // With the size field skipped, the stored bytes are one LZMA block of the whole stream.
            std::string stored = bytes.substr(model.dataStart, block.compressedSize + (web ? 8 : 0));
            if (web)
                stored.erase(5, 8);
            EXPECT_TRUE(SameBytes(DecodeBlock(stored, block), stream));
            if (!web)
            {
                ASSERT_EQ(model.directory.size(), files.size());
                for (size_t i = 0; i < files.size(); ++i)
                {
                    SCOPED_TRACE(files[i].path);
                    EXPECT_EQ(model.directory[i].path, files[i].path);
                    EXPECT_EQ(model.directory[i].flags, expectedFlags[i]);
                    EXPECT_EQ(stream.substr(model.directory[i].offset, model.directory[i].size), files[i].contents);
                }
            }
        }
    }
}

TEST(ArchiveFormatTest, SingleStreamEdges)
{
    const struct
    {
        const char* name;
        std::function<void(StreamArchiveLayout&)> change;
        ArchiveReadResult expected;
    } cases[] = {
        {"first count above the level count",
         [](StreamArchiveLayout& l) {
             l.levelCount = 2;
             l.firstCount = 3;
         },
         kShortRead},
        {"older directory count beyond the stream", [](StreamArchiveLayout& l) { l.entryCount = 0x20000000; },
         kInvalid},
        {"older directory entry past the stream",
         [](StreamArchiveLayout& l) {
             l.files = {{"a", PatternBytes(100)}};
             l.entryCount = 3;
         },
         kShortRead},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StreamArchiveLayout layout;
        layout.files = {{"a", "x"}, {"b", "yy"}};
        c.change(layout);
        ArchiveModel model;
        EXPECT_EQ(static_cast<int>(ReadArchiveModelFromBytes(BuildStreamArchive(layout), model)),
                  static_cast<int>(c.expected));
    }

    // Without level records the stream has no size; its directory is then read from nothing.
    StreamArchiveLayout layout;
    layout.signature = "KestrumWeb";
    layout.levelCount = 0;
    layout.firstCount = 0;
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModelFromBytes(BuildStreamArchive(layout), model), kSuccess);
    ASSERT_EQ(model.blockInfo.blocks.size(), 1u);
    EXPECT_EQ(model.blockInfo.blocks[0].uncompressedSize, 0u);
    EXPECT_EQ(model.blockInfo.blocks[0].compressedSize, 0u);
    EXPECT_FALSE(model.skipStreamSizeBytes);
}

TEST(ArchiveFormatTest, OlderDirectoryNamesSerializedFilesByExactExtension)
{
    const struct
    {
        const char* path;
        bool serialized;
    } cases[] = {
        {"CAB-abc", true},
        {"level0", true},
        {"x/y.assets", true},
        {"x/y.sharedAssets", true},
        {"x/y.SharedAssets", false},
        {"x/y.sharedassets", false},
        {"x/y.resS", false},
        {"x.y/z", true},
        {"a.assets/b.resource", false},
        {"name.", true},
        {".hidden", false},
        {"", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsLegacySerializedFilePath(c.path), c.serialized);
    }
}

TEST(ArchiveFormatTest, OlderArchiveFormReadsItsOwnTables)
{
    LegacyArchiveLayout layout;
    layout.nodes = {{0, 100, 4, "CAB-old"}, {100, 5000, 0, "CAB-old.resS"}};
    layout.blocks = {
        {NoiseBytes(300, 1), 100, 0, false},
        {LzmaCompress(PatternBytes(2000)), 2000, 1, true},
        {Lz4Compress(PatternBytes(3000)), 3000, 2 | 0x80, false},
    };
    const std::string bytes = BuildLegacyArchive(layout);
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModelFromBytes(bytes, model), kSuccess);
    EXPECT_EQ(model.header.signature, "KestrumArchive");
    EXPECT_EQ(model.header.formatVersion, 5u);
    EXPECT_EQ(model.header.engineVersion, "3.x.x");
    EXPECT_EQ(model.header.flags, 0x40u);
    EXPECT_TRUE(model.directoryKnown);
    const uint64_t storedTotal = 300 + layout.blocks[1].stored.size() + layout.blocks[2].stored.size();
    EXPECT_EQ(model.dataStart, bytes.size() - storedTotal);
    EXPECT_EQ(model.header.compressedBlockInfoSize, model.dataStart);
    EXPECT_EQ(model.header.uncompressedBlockInfoSize, model.dataStart);
    ASSERT_EQ(model.blockInfo.blocks.size(), 3u);
    const uint16_t flags[] = {0, 0x41, 0x02};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.blockInfo.blocks[i].uncompressedSize, layout.blocks[i].uncompressedSize);
        EXPECT_EQ(model.blockInfo.blocks[i].compressedSize, layout.blocks[i].stored.size());
        EXPECT_EQ(model.blockInfo.blocks[i].flags, flags[i]);
    }
    ASSERT_EQ(model.directory.size(), 2u);
    EXPECT_EQ(model.directory[1].path, "CAB-old.resS");
    EXPECT_EQ(model.directory[1].size, 5000u);

    // Only version 5 exists; its directory is part of the header, never read on its own.
    layout.formatVersion = 4;
    EXPECT_EQ(ReadArchiveModelFromBytes(BuildLegacyArchive(layout), model), kInvalid);
    ArchiveHeader header;
    header.signature = "KestrumArchive";
    FileAccessor unopened;
    ArchiveDirectory directory;
    EXPECT_EQ(ReadDirectory(unopened, header, directory, kUnknownEnd), kInvalid);

    // Nodes beyond the blocks' data are refused.
    layout.formatVersion = 5;
    layout.nodes[1].size = 5001;
    EXPECT_EQ(ReadArchiveModelFromBytes(BuildLegacyArchive(layout), model), kInvalid);
}

TEST(ArchiveFormatTest, ContainerInsideALargerFile)
{
    const FSArchiveLayout layout = TwoBlockLayout(0xC2);
    const std::string archive = BuildFSArchive(layout);
    const std::string bytes = NoiseBytes(777, 3) + archive + "trailing bytes";
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModelFromBytes(bytes, model, 777), kSuccess);
    ExpectModelOf(model, layout);
    EXPECT_EQ(model.dataStart, 777 + HeaderSizeOf(layout));
}

TEST(ArchiveFormatTest, HeaderPositions)
{
    ArchiveHeader header;
    EXPECT_EQ(header.signature, "KestrumFS");
    EXPECT_EQ(header.formatVersion, 6u);
    EXPECT_EQ(header.engineVersion, "5.x.x");
    header.engineRevision = "rev";
    header.compressedBlockInfoSize = 100;
    const uint64_t size = 10 + 4 + 6 + 4 + 8 + 12;
    EXPECT_EQ(header.GetHeaderSize(), size);

    const struct
    {
        const char* signature;
        uint32_t flags;
        uint64_t totalSize;
        uint64_t dataOffset;
        int64_t blockInfoOffset;
        uint64_t needed;
    } cases[] = {
        {"KestrumFS", 0x40, 0, size + 100, int64_t(size), size + 100},
        {"KestrumFS", 0xC0, 0, size, -1, 0},
        {"KestrumFS", 0xC0, 5000, size, 4900, 5000},
        {"KestrumFS", 0x140, 0, size + 2 + 100, int64_t(size + 2), size + 2 + 100},
        {"KestrumWeb", 0, 0, 100, int64_t(size + 1), 100},
        {"KestrumRaw", 0, 0, 100, int64_t(size + 1), 100},
        {"KestrumArchive", 0x40, 0, 100, int64_t(size + 5), size + 5 + 100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.signature << " " << c.flags);
        header.signature = c.signature;
        header.flags = c.flags;
        header.totalSize = c.totalSize;
        EXPECT_EQ(header.GetDataOffset(), c.dataOffset);
        EXPECT_EQ(header.GetBlockInfoOffset(), c.blockInfoOffset);
        EXPECT_EQ(header.GetBytesNeededForBlockInfo(), c.needed);
    }

    ArchiveBlockList blocks(MemoryLabel::File);
    EXPECT_EQ(GetBlockTableSize(blocks), 20u);
    blocks.push_back({1, 2, 3});
    blocks.push_back({1, 2, 3});
    EXPECT_EQ(GetBlockTableSize(blocks), 40u);
    ArchiveDirectory directory;
    EXPECT_EQ(GetDirectorySize(directory), 4u);
    directory.push_back({0, 1, 0, "abc"});
    directory.push_back({1, 1, 0, ""});
    EXPECT_EQ(GetDirectorySize(directory), 4u + 24 + 21);
}
}
