#include "Runtime/FileSystems/Archive/ArchiveModel.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageConverter.h"
#include "Tests/Support/ArchiveConversionSupport.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

uint32_t Crc(const std::string& data)
{
    return crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size());
}

// The uncompressed data of a container, block by block.
std::string DataOfModel(const std::string& bytes, const ArchiveModel& model)
{
    std::string data;
    uint64_t stored = model.dataStart;
    for (const ArchiveStorageBlock& block : model.blockInfo.blocks)
    {
        data += DecodeBlock(bytes.substr(stored, block.compressedSize), block);
        stored += block.compressedSize;
    }
    return data;
}

std::vector<TestArchiveFile> SampleFiles()
{
    return {{"CAB-main", PatternBytes(200000)}, {"CAB-main.resS", NoiseBytes(60000, 5)}, {"notes.txt", "notes"}};
}

std::string DataOf(const std::vector<TestArchiveFile>& files)
{
    std::string data;
    for (const TestArchiveFile& file : files)
        data += file.contents;
    return data;
}

std::vector<TestStreamFile> StreamFiles()
{
    return {{"CAB-stream", PatternBytes(250000)}, {"CAB-stream.resS", NoiseBytes(40000, 9)}};
}

// One input of the conversion table, with what it holds.
struct ConversionInput
{
    const char* name;
    std::string bytes;
    std::string data;
    std::vector<TestArchiveNode> nodes;
};

std::vector<ConversionInput> ConversionInputs()
{
    std::vector<ConversionInput> inputs;
    const std::vector<TestArchiveFile> files = SampleFiles();
    auto add = [&](const char* name, const FSArchiveLayout& layout) {
        inputs.push_back({name, BuildFSArchive(layout), DataOf(files), layout.nodes});
    };
    // LZ4 chunks with one stored chunk between them.
    FSArchiveLayout mixed = LayoutOfFiles(files, kCompressionLz4, 65536);
    mixed.blocks[1] = {DataOf(files).substr(65536, 65536), 65536, 0};
    add("LZ4 and stored chunks", mixed);
    add("LZMA chunks", LayoutOfFiles(files, kCompressionLzma, 100000));
    add("one streamed stored block", LayoutOfFiles(files, kCompressionNone, 0));
    FSArchiveLayout empty;
    empty.nodes = {{0, 0, 1, "folder"}};
    inputs.push_back({"no blocks", BuildFSArchive(empty), "", empty.nodes});

    for (const char* signature : {"KestrumWeb", "KestrumRaw"})
    {
        StreamArchiveLayout layout;
        layout.signature = signature;
        layout.files = StreamFiles();
        std::string stream;
        ConversionInput input{signature, BuildStreamArchive(layout, &stream), stream, {}};
        // The older directory leads the stream; the files follow it.
        uint64_t offset = EncodeLegacyDirectory(layout.files).size();
        for (const TestStreamFile& file : layout.files)
        {
            // A name without extension is a serialized file.
            const uint32_t flags = file.path.find('.') == std::string::npos ? 4 : 0;
            input.nodes.push_back({offset, file.contents.size(), flags, file.path});
            offset += file.contents.size();
        }
        inputs.push_back(input);
    }
    return inputs;
}

class ArchiveStorageConverterTest : public FileSystemTestBase
{
};

TEST_F(ArchiveStorageConverterTest, EachInputKindConvertsToEachTarget)
{
    const std::vector<ConversionInput> inputs = ConversionInputs();
    // Per input and target: whether the container is copied as it is, else the blocks written.
    const struct
    {
        const char* input;
        uint32_t kind;
        bool copied;
        std::vector<uint16_t> blockFlags;
    } cases[] = {
        {"LZ4 and stored chunks", kCompressionLz4, true, {}},
        {"LZ4 and stored chunks", kCompressionNone, false, {0x40}},
        {"LZMA chunks", kCompressionLz4, false, {2, 2}},
        {"LZMA chunks", kCompressionNone, false, {0x40}},
        {"one streamed stored block", kCompressionLz4, true, {}},
        {"one streamed stored block", kCompressionNone, true, {}},
        {"no blocks", kCompressionLz4, true, {}},
        {"no blocks", kCompressionNone, true, {}},
        // 290,000-odd bytes of stream: ceil(n / 131072) = 3 chunks, the noise at the end stored.
        {"KestrumWeb", kCompressionLz4, false, {2, 2, 0}},
        {"KestrumWeb", kCompressionNone, false, {0x40}},
        {"KestrumRaw", kCompressionLz4, true, {}},
        {"KestrumRaw", kCompressionNone, true, {}},
    };
    for (const auto& c : cases)
    {
        const ConversionInput& input = *std::find_if(
            inputs.begin(), inputs.end(), [&](const ConversionInput& i) { return i.name == std::string(c.input); });
        for (size_t piece : {size_t(1), size_t(13), size_t(65536)})
        {
            // Byte-sized pieces of every input would only repeat the small ones.
            if (piece == 1 && input.bytes.size() > 100000 && std::string(c.input) != "KestrumWeb")
                continue;
            SCOPED_TRACE(testing::Message() << c.input << " to kind " << c.kind << " in pieces of " << piece);
            const ConversionOutcome outcome = ConvertArchive(input.bytes, c.kind, piece, false, PathIn("out"));
            ASSERT_TRUE(outcome.finished);
            EXPECT_EQ(outcome.headerCalls, 1);
            EXPECT_EQ(outcome.directoryCalls, 1);
            if (c.copied)
            {
                EXPECT_TRUE(SameBytes(outcome.output, input.bytes));
                EXPECT_EQ(outcome.crc, 0u);
                continue;
            }
            EXPECT_EQ(outcome.crc, Crc(input.data));
            ArchiveModel model;
            ASSERT_EQ(ReadArchiveModelFromBytes(outcome.output, model), ArchiveReadResult::kSuccess);
            EXPECT_EQ(model.header.signature, "KestrumFS");
            ASSERT_EQ(model.blockInfo.blocks.size(), c.blockFlags.size());
            for (size_t i = 0; i < c.blockFlags.size(); ++i)
                EXPECT_EQ(model.blockInfo.blocks[i].flags, c.blockFlags[i]) << "block " << i;
            EXPECT_TRUE(SameBytes(DataOfModel(outcome.output, model), input.data));
            ASSERT_EQ(model.directory.size(), input.nodes.size());
            for (size_t i = 0; i < input.nodes.size(); ++i)
            {
                EXPECT_EQ(model.directory[i].path, input.nodes[i].path);
                EXPECT_EQ(model.directory[i].offset, input.nodes[i].offset);
                EXPECT_EQ(model.directory[i].size, input.nodes[i].size);
                EXPECT_EQ(model.directory[i].flags, input.nodes[i].flags);
            }
        }
    }
}

TEST_F(ArchiveStorageConverterTest, AnOlderStreamWithoutTotalSizeIsRewrittenRatherThanCopiedEmpty)
{
    StreamArchiveLayout layout;
    layout.streamVersion = 1;
    layout.files = StreamFiles();
    std::string stream;
    const std::string input = BuildStreamArchive(layout, &stream);

    const ConversionOutcome outcome = ConvertArchive(input, kCompressionLz4, 4096, false, PathIn("out"));
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.crc, Crc(stream));
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModelFromBytes(outcome.output, model), ArchiveReadResult::kSuccess);
    EXPECT_TRUE(SameBytes(DataOfModel(outcome.output, model), stream));
    ASSERT_EQ(model.directory.size(), 2u);
    EXPECT_EQ(model.directory[1].path, "CAB-stream.resS");
}

TEST_F(ArchiveStorageConverterTest, ASecondNodeOfOnePathIsSkippedAndTheArchiveStillFinishes)
{
    FSArchiveLayout layout = LayoutOfFiles(SampleFiles(), kCompressionLzma, 0);
    layout.nodes.push_back({0, 5, 0, "CAB-main"});
    ConsoleCapture console;
    const ConversionOutcome outcome =
        ConvertArchive(BuildFSArchive(layout), kCompressionLz4, 65536, false, PathIn("out"));
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(console.Count("Node 'CAB-main' already exists in the archive"), 1);
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModelFromBytes(outcome.output, model), ArchiveReadResult::kSuccess);
    EXPECT_EQ(model.directory.size(), 3u);
}

TEST_F(ArchiveStorageConverterTest, InputsThatCannotBeConvertedFail)
{
    FSArchiveLayout atEnd = LayoutOfFiles(SampleFiles(), kCompressionLz4, 65536);
    atEnd.flags = 0xC0;
    atEnd.totalSize = 0;
    LegacyArchiveLayout legacy;
    legacy.nodes = {{0, 5, 0, "a"}};
    legacy.blocks = {{"hello", 5, 0, false}};
    const std::string whole = BuildFSArchive(LayoutOfFiles(SampleFiles(), kCompressionLz4, 65536));
    const struct
    {
        const char* name;
        std::string input;
        int headerCalls;
    } cases[] = {
        {"block info at the end of an unknown size", BuildFSArchive(atEnd), 0},
        {"the older archive form", BuildLegacyArchive(legacy), 0},
        {"an unknown signature", "NotAnArchive at all, but long enough", 0},
        {"cut short", whole.substr(0, whole.size() - 1000), 1},
        {"fewer than 13 bytes", whole.substr(0, 12), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ConversionOutcome outcome = ConvertArchive(c.input, kCompressionNone, 4096, false, PathIn("out"));
        EXPECT_FALSE(outcome.finished);
        EXPECT_EQ(outcome.headerCalls, c.headerCalls);
    }
}

TEST_F(ArchiveStorageConverterTest, TheHeaderWaitsForMoreThanTwelveBytes)
{
    const std::string input = BuildFSArchive(LayoutOfFiles(SampleFiles(), kCompressionLz4, 65536));
    OutputOpeningListener listener(PathIn("out"), kCompressionLz4);
    ArchiveStorageConverter converter(&listener, false);
    EXPECT_EQ(converter.FeedData(input.data(), 12), ArchiveConversionResult::kNeedsMoreInput);
    EXPECT_EQ(converter.GetArchiveSize(), 0u);
    EXPECT_EQ(converter.GetConvertedSize(), 0u);
    EXPECT_EQ(converter.GetProgress(-1.0f), -1.0f);
    EXPECT_EQ(listener.headerCalls, 0);

    EXPECT_EQ(converter.FeedData(input.data() + 12, 1000), ArchiveConversionResult::kNeedsMoreInput);
    EXPECT_EQ(listener.headerCalls, 1);
    EXPECT_EQ(converter.GetArchiveSize(), input.size());
    // A plain copy: the whole container, with its header, block table and directory on top.
    EXPECT_GT(converter.GetConvertedSize(), input.size());
    // A copy goes as far as the bytes do.
    EXPECT_FLOAT_EQ(converter.GetProgress(-1.0f), 1012.0f / input.size());
    ASSERT_NE(converter.GetDirectory(), nullptr);
    EXPECT_EQ(converter.GetDirectory()->size(), 3u);

    EXPECT_EQ(converter.FeedData(input.data() + 1012, input.size() - 1012), ArchiveConversionResult::kComplete);
    EXPECT_EQ(converter.GetProgress(-1.0f), 1.0f);
    uint32_t crc = 1;
    EXPECT_TRUE(converter.Finish(crc));
    EXPECT_EQ(crc, 0u);
}

TEST_F(ArchiveStorageConverterTest, ARefusingListenerOrAnUnwritableOutputFails)
{
    const std::string input = BuildFSArchive(LayoutOfFiles(SampleFiles(), kCompressionLz4, 65536));
    {
        OutputOpeningListener listener(PathIn("out"), kCompressionLz4);
        listener.refuseHeader = true;
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_EQ(converter.FeedData(input.data(), input.size()), ArchiveConversionResult::kFailed);
        EXPECT_EQ(converter.FeedData(input.data(), 1), ArchiveConversionResult::kFailed);
        uint32_t crc;
        EXPECT_FALSE(converter.Finish(crc));
    }
    ConsoleCapture console;
    const ConversionOutcome outcome = ConvertArchive(input, kCompressionLz4, 65536, false, PathIn("missing/out"));
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(console.Count(("Unable to open archive file for writing: '" + PathIn("missing/out") + "'").c_str()), 1);
}

TEST_F(ArchiveStorageConverterTest, ABlockTableThatCannotDecodeFailsOnceItsLastByteArrives)
{
    FSArchiveLayout layout = LayoutOfFiles(SampleFiles(), kCompressionLz4, 65536);
    layout.flags = 0x42;
    // The stored table decodes to fewer bytes than the header promises.
    layout.uncompressedBlockInfoSize = static_cast<uint32_t>(EncodeBlockInfo(layout).size() + 1);
    const std::string input = BuildFSArchive(layout);
    OutputOpeningListener listener(PathIn("out"), kCompressionLz4);
    ArchiveStorageConverter converter(&listener, false);
    size_t fed = 0;
    ArchiveConversionResult result = ArchiveConversionResult::kNeedsMoreInput;
    while (fed < input.size() && result == ArchiveConversionResult::kNeedsMoreInput)
        result = converter.FeedData(input.data() + fed++, 1);
    EXPECT_EQ(result, ArchiveConversionResult::kFailed);
    EXPECT_LT(fed, 1000u) << "refused with the table, not after the whole archive";
    EXPECT_EQ(listener.headerCalls, 0);
}

TEST_F(ArchiveStorageConverterTest, ACopyIsNotDoneWithoutItsDirectory)
{
    // Blocks that suit the target are copied; the table holds no directory.
    FSArchiveLayout layout = LayoutOfFiles(SampleFiles(), kCompressionLz4, 65536);
    layout.flags = 0;
    layout.nodes.clear();
    const ConversionOutcome outcome =
        ConvertArchive(BuildFSArchive(layout), kCompressionLz4, 4096, false, PathIn("out"));
    EXPECT_EQ(outcome.headerCalls, 1);
    EXPECT_EQ(outcome.directoryCalls, 0);
    EXPECT_FALSE(outcome.finished);
}
}
