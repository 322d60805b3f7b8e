#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/CountingArchiveReader.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace kestrum::test;

class ArchiveStorageReaderConcurrencyTest : public FileSystemTestBase
{
protected:
    // Starts every thread at once, then joins them; each thread gets its index.
    template<class Body>
    static void RunTogether(int threadCount, Body body)
    {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int index = 0; index < threadCount; ++index)
        {
            threads.emplace_back([&, index] {
                ++ready;
                while (ready.load() < threadCount)
                    std::this_thread::yield();
                body(index);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
};

TEST_F(ArchiveStorageReaderConcurrencyTest, ReadersOfOneCompressedBlockShareOneDecode)
{
    // One LZ4 block; its decode pauses so that the other readers arrive while it runs.
    const std::string data = PatternBytes(200000);
    const std::string path = PathIn("one-block");
    WriteWholeFile(path, BuildFSArchive(LayoutOfFiles({{"CAB-one", data}}, 2, 1 << 20)));
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(path), ArchiveReadResult::kSuccess);
    reader->SetDecodePauseMilliseconds(50);

    constexpr int kThreads = 8;
    std::vector<std::string> pieces(kThreads);
    std::vector<char> succeeded(kThreads, 0);
    RunTogether(kThreads, [&](int index) {
        const uint64_t offset = static_cast<uint64_t>(index) * 20000;
        std::string& piece = pieces[index];
        piece.assign(30000, '\0');
        uint64_t bytesRead = 0;
        succeeded[index] = reader->Read(offset, piece.size(), &piece[0], bytesRead);
        piece.resize(bytesRead);
    });

    EXPECT_EQ(reader->WholeDecodes(), 1);
    EXPECT_EQ(reader->GetCacheEntryCount(), 1u);
    for (int index = 0; index < kThreads; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(succeeded[index]);
        EXPECT_TRUE(SameBytes(pieces[index], data.substr(index * 20000, 30000)));
    }
    reader->CloseFile();
}

TEST_F(ArchiveStorageReaderConcurrencyTest, WholeAndPartReadersOfOneBlockTogetherGetItsBytes)
{
    // Half the readers take the whole block into their own buffers, half read a part of it, while
    // its decode pauses: waiters on a decode that keeps no copy look again.
    const std::string data = PatternBytes(200000);
    const std::string path = PathIn("one-block");
    WriteWholeFile(path, BuildFSArchive(LayoutOfFiles({{"CAB-one", data}}, 2, 1 << 20)));
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(path), ArchiveReadResult::kSuccess);
    reader->SetDecodePauseMilliseconds(20);

    constexpr int kThreads = 8;
    std::vector<std::string> pieces(kThreads);
    std::vector<char> succeeded(kThreads, 0);
    RunTogether(kThreads, [&](int index) {
        const bool whole = index % 2 == 0;
        std::string& piece = pieces[index];
        piece.assign(whole ? data.size() : 1000, '\0');
        uint64_t bytesRead = 0;
        succeeded[index] = reader->Read(whole ? 0 : 1000 * index, piece.size(), &piece[0], bytesRead);
        piece.resize(bytesRead);
    });

    for (int index = 0; index < kThreads; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(succeeded[index]);
        EXPECT_TRUE(SameBytes(pieces[index], index % 2 == 0 ? data : data.substr(1000 * index, 1000)));
    }
    reader->CloseFile();
}

TEST_F(ArchiveStorageReaderConcurrencyTest, ReadersOfOneStreamedBlockDecodeItEachFromItsStart)
{
    // One streamed LZMA block: its decoder only moves forward, so a reader never shares it.
    const std::string data = PatternBytes(300000);
    const std::string path = PathIn("streamed");
    WriteWholeFile(path, BuildFSArchive(LayoutOfFiles({{"CAB-stream", data}}, 1, 0)));
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(path), ArchiveReadResult::kSuccess);

    constexpr int kThreads = 4;
    std::vector<std::string> wholes(kThreads);
    RunTogether(kThreads, [&](int index) { wholes[index] = ReadArchiveData(*reader, 0, data.size(), 50000); });

    for (int index = 0; index < kThreads; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(SameBytes(wholes[index], data));
    }
    // An entry serves one reader at a time, so there are never more entries than readers.
    EXPECT_LE(reader->GetCacheEntryCount(), static_cast<size_t>(kThreads));
    reader->CloseFile();
}

TEST_F(ArchiveStorageReaderConcurrencyTest, AFailedSharedDecodeLeavesEveryWaiterWithAnError)
{
    // The LZ4 block's stored bytes are whole but damaged: every reader, waiting or filling, fails.
    FSArchiveLayout layout = LayoutOfFiles({{"CAB-bad", PatternBytes(100000)}}, 2, 1 << 20);
    std::string& stored = layout.blocks[0].stored;
    for (size_t i = stored.size() / 2; i < stored.size(); ++i)
        stored[i] = static_cast<char>(0xFF);
    const std::string path = PathIn("damaged");
    WriteWholeFile(path, BuildFSArchive(layout));
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(path), ArchiveReadResult::kSuccess);
    reader->SetDecodePauseMilliseconds(20);

    ConsoleCapture console;
    constexpr int kThreads = 6;
    std::atomic<int> failures{0};
    RunTogether(kThreads, [&](int) {
        std::string buffer(1000, '\0');
        uint64_t bytesRead = 0;
        if (!reader->Read(5000, buffer.size(), &buffer[0], bytesRead) && bytesRead == 0)
            ++failures;
    });
    EXPECT_EQ(failures.load(), kThreads);
    EXPECT_GE(reader->WholeDecodes(), 1);
    reader->CloseFile();
}
}
