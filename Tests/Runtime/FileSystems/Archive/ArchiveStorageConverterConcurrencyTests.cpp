#include "Runtime/FileSystems/Archive/ArchiveModel.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageConverter.h"
#include "Runtime/FileSystems/Memory/RingBufferMemoryFileData.h"
#include "Tests/Support/ArchiveConversionSupport.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

// Long enough for any conversion here; only a hang runs into it.
constexpr double kHangGuardSeconds = 120.0;

class ArchiveStorageConverterConcurrencyTest : public FileSystemTestBase
{
};

TEST_F(ArchiveStorageConverterConcurrencyTest, TheWorkerThreadWritesWhatTheFeedingThreadWould)
{
    const std::vector<TestArchiveFile> files = {{"CAB-a", PatternBytes(300000)}, {"CAB-a.resS", NoiseBytes(90000, 2)}};
    StreamArchiveLayout web;
    web.signature = "KestrumWeb";
    web.files = {{"CAB-w", PatternBytes(200000)}, {"CAB-w.resS", NoiseBytes(30000, 4)}};
    const struct
    {
        const char* name;
        std::string input;
    } inputs[] = {
        {"LZ4 chunks", BuildFSArchive(LayoutOfFiles(files, kCompressionLz4, 65536))},
        {"LZMA chunks", BuildFSArchive(LayoutOfFiles(files, kCompressionLzma, 100000))},
        {"KestrumWeb", BuildStreamArchive(web)},
    };
    for (const auto& input : inputs)
    {
        for (uint32_t kind : {kCompressionNone, kCompressionLz4})
        {
            const ConversionOutcome expected = ConvertArchive(input.input, kind, 65536, false, PathIn("expected"));
            ASSERT_TRUE(expected.finished);
            for (size_t piece : {size_t(13), size_t(65536)})
            {
                SCOPED_TRACE(testing::Message() << input.name << " to kind " << kind << " in pieces of " << piece);
                ConversionOutcome outcome;
                RunWithDeadline(kHangGuardSeconds, "threaded conversion",
                                [&] { outcome = ConvertArchive(input.input, kind, piece, true, PathIn("threaded")); });
                ASSERT_TRUE(outcome.finished);
                EXPECT_EQ(outcome.crc, expected.crc);
                EXPECT_TRUE(SameBytes(outcome.output, expected.output));
                EXPECT_EQ(outcome.headerCalls, 1);
                EXPECT_EQ(outcome.directoryCalls, 1);
            }
        }
    }
}

TEST_F(ArchiveStorageConverterConcurrencyTest, ABlockLargerThanTheRingWindowStillConverts)
{
    // One LZ4 block of noise: its stored bytes pass the seven ring blocks the feeder may get ahead.
    const std::string data = NoiseBytes(700000, 11);
    const std::string input = BuildFSArchive(LayoutOfFiles({{"CAB-big", data}}, kCompressionLz4, 1 << 20));
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModelFromBytes(input, model), ArchiveReadResult::kSuccess);
    ASSERT_GT(model.blockInfo.blocks[0].compressedSize,
              RingBufferMemoryFileData::kMaxUnreadBlocks * ArchiveStorageConverter::kRingBlockSize);

    for (size_t piece : {size_t(4096), size_t(65536)})
    {
        SCOPED_TRACE(piece);
        ConversionOutcome outcome;
        RunWithDeadline(kHangGuardSeconds, "conversion of a block larger than the ring window",
                        [&] { outcome = ConvertArchive(input, kCompressionNone, piece, true, PathIn("big")); });
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.crc, crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
    }
}

TEST_F(ArchiveStorageConverterConcurrencyTest, AFailingWorkerLetsTheFeederGoAndEveryLaterCallFails)
{
    // A first block that does not decode, and a long tail the feeder may be waiting to deliver.
    FSArchiveLayout layout = LayoutOfFiles({{"CAB-c", PatternBytes(3 << 20)}}, kCompressionLz4, 65536);
    layout.blocks[0].stored = std::string(layout.blocks[0].stored.size(), '\xFF');
    const std::string input = BuildFSArchive(layout);

    RunWithDeadline(kHangGuardSeconds, "feeding after a failed conversion", [&] {
        OutputOpeningListener listener(PathIn("out"), kCompressionNone);
        ArchiveStorageConverter converter(&listener, true);
        bool refused = false;
        for (size_t at = 0; at < input.size() && !refused; at += 65536)
            refused = converter.FeedData(input.data() + at, std::min<size_t>(65536, input.size() - at)) ==
                      ArchiveConversionResult::kFailed;
        uint32_t crc;
        EXPECT_FALSE(converter.Finish(crc));
        EXPECT_EQ(converter.FeedData(input.data(), 1), ArchiveConversionResult::kFailed);
    });
}

TEST_F(ArchiveStorageConverterConcurrencyTest, FinishingEarlyOrDestroyingMidwayEndsTheWorker)
{
    const std::string input = BuildFSArchive(LayoutOfFiles({{"CAB-d", PatternBytes(1 << 20)}}, kCompressionLzma, 0));
    RunWithDeadline(kHangGuardSeconds, "finishing before the last byte", [&] {
        OutputOpeningListener listener(PathIn("out"), kCompressionLz4);
        ArchiveStorageConverter converter(&listener, true);
        ASSERT_EQ(converter.FeedData(input.data(), input.size() / 2), ArchiveConversionResult::kComplete);
        uint32_t crc;
        EXPECT_FALSE(converter.Finish(crc));
    });
    RunWithDeadline(kHangGuardSeconds, "destroying while converting", [&] {
        OutputOpeningListener listener(PathIn("out2"), kCompressionLz4);
        ArchiveStorageConverter converter(&listener, true);
        converter.SetThreadPriority(Thread::kLowPriority);
        ASSERT_EQ(converter.FeedData(input.data(), input.size() / 2), ArchiveConversionResult::kComplete);
    });
}
}
