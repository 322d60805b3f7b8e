#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Memory/RingBufferMemoryFileData.h"
#include "Tests/Support/ArchiveTestBuilders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{
constexpr MemoryLabel kLabel = MemoryLabel::File;
constexpr uint64_t kBlock = 65536;

// Waits until the stream holds the size, or a generous time has passed.
bool WaitForSize(RingBufferMemoryFileData& data, uint64_t size)
{
    for (int i = 0; i < 2000 && data.GetSize() != size; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return data.GetSize() == size;
}

// Whether the stream stays at the size for a while (the writer is waiting).
bool StaysAt(RingBufferMemoryFileData& data, uint64_t size)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return data.GetSize() == size;
}

TEST(RingBufferMemoryFileDataTest, BlockedWriterWaitsForTheReader)
{
    RingBufferMemoryFileData* data = KS_NEW(RingBufferMemoryFileData, kLabel)(kLabel, kBlock);
    data->SetBlocking(true);
    const std::string stream = kestrum::test::NoiseBytes(11 * kBlock, 4);
    std::atomic<uint64_t> written{0};
    std::thread writer([&] { written = data->Write(0, stream.size(), stream.data()); });

    // Nobody reads: the writer stops once more than seven blocks are unread.
    ASSERT_TRUE(WaitForSize(*data, 8 * kBlock));
    EXPECT_TRUE(StaysAt(*data, 8 * kBlock));

    // Each block the reader lets go lets the writer on by one block.
    std::string first(kBlock, '\0');
    ASSERT_EQ(data->Read(0, kBlock, &first[0]), kBlock);
    EXPECT_EQ(first, stream.substr(0, kBlock));
    data->Discard(kBlock + 1);
    ASSERT_TRUE(WaitForSize(*data, 9 * kBlock));
    EXPECT_TRUE(StaysAt(*data, 9 * kBlock));

    // Switching blocking off lets it finish.
    data->SetBlocking(false);
    writer.join();
    EXPECT_EQ(written.load(), stream.size());
    std::string last(kBlock, '\0');
    ASSERT_EQ(data->Read(10 * kBlock, kBlock, &last[0]), kBlock);
    EXPECT_EQ(last, stream.substr(10 * kBlock));
    data->Release(kLabel);
}

TEST(RingBufferMemoryFileDataTest, ReaderFollowsAWriterThatIsAhead)
{
    RingBufferMemoryFileData* data = KS_NEW(RingBufferMemoryFileData, kLabel)(kLabel, 4096);
    data->SetBlocking(true);
    const std::string stream = kestrum::test::NoiseBytes(300000, 5);
    std::thread writer([&] {
        for (uint64_t position = 0; position < stream.size(); position += 1000)
        {
            const uint64_t size = std::min<uint64_t>(1000, stream.size() - position);
            data->Write(position, size, stream.data() + position);
        }
    });

    std::string received;
    char buffer[3000];
    while (received.size() < stream.size())
    {
        const uint64_t count = data->Read(received.size(), sizeof(buffer), buffer);
        received.append(buffer, count);
        data->Discard(received.size());
        if (count == 0)
            std::this_thread::yield();
    }
    writer.join();
    EXPECT_EQ(received, stream);
    data->Release(kLabel);
}
}
