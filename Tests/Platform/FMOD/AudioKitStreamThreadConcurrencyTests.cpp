// The kit's own threads on the real clock: while nothing streams, the stream thread sleeps rather
// than looks for feeds to top up, and a stream started meanwhile is topped up at once.

#include "Tests/Support/AudioKitTestSupport.h"
#include "Tests/Support/ThreadSwitchCounts.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

using namespace kestrum::test;

namespace
{
// Reads of the stream's file on a thread other than the test's: the kit's own topping up.
std::atomic<int> g_KitThreadFileReads{0};
std::thread::id g_StreamThreadTestThread;

akit::Result StreamTestOpen(const char* name, int, unsigned int* size, void** handle, void**)
{
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return akit::kErrFileNotFound;
    std::fseek(file, 0, SEEK_END);
    *size = unsigned(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    *handle = file;
    return akit::kOk;
}

akit::Result StreamTestClose(void* handle, void*)
{
    std::fclose(static_cast<FILE*>(handle));
    return akit::kOk;
}

akit::Result StreamTestRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    if (std::this_thread::get_id() != g_StreamThreadTestThread)
        ++g_KitThreadFileReads;
    *read = unsigned(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    return *read < size ? akit::kErrFileEof : akit::kOk;
}

akit::Result StreamTestSeek(void* handle, unsigned int position, void*)
{
    return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? akit::kOk : akit::kErrFileBad;
}

std::set<int> KitThreadTestIDs()
{
    std::set<int> ids;
    for (const ThreadSwitchCount& thread : ReadThreadSwitchCounts(0))
        ids.insert(thread.threadID);
    return ids;
}

long SleepsOfKitThreads(const std::set<int>& threads)
{
    long sleeps = 0;
    for (const ThreadSwitchCount& thread : ReadThreadSwitchCounts(0))
        if (threads.count(thread.threadID) != 0)
            sleeps += thread.voluntary;
    return sleeps;
}

// A capture device at the lowest rate with the longest block: the mixer wakes about once a second.
class AudioKitStreamThreadTests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_StreamThreadTestThread = std::this_thread::get_id();
        g_KitThreadFileReads = 0;
        akit::Test::Driver capture;
        capture.name = "slow capture";
        capture.kind = akit::Test::DriverKind::kCapture;
        capture.rate = 8000;
        akit::Test::SetDrivers({capture});
        ASSERT_EQ(akit::System_Create(&m_System), akit::kOk);
        ASSERT_EQ(m_System->setDSPBufferSize(8192, 2), akit::kOk);
        ASSERT_EQ(m_System->setFileSystem(StreamTestOpen, StreamTestClose, StreamTestRead, StreamTestSeek, -1),
                  akit::kOk);
        // A runtime's own helper thread may start with the process's first thread: not the kit's.
        std::thread([] {}).join();
        const std::set<int> before = KitThreadTestIDs();
        m_Started = std::chrono::steady_clock::now();
        ASSERT_EQ(m_System->init(8, 0, nullptr), akit::kOk);
        for (int id : KitThreadTestIDs())
            if (before.count(id) == 0)
                m_KitThreads.insert(id);
    }
    void TearDown() override
    {
        if (m_System)
            m_System->release();
        akit::Test::ResetDrivers();
    }

    TemporaryFolder m_Folder;
    akit::System* m_System = nullptr;
    std::set<int> m_KitThreads;
    std::chrono::steady_clock::time_point m_Started;
};
}

TEST_F(AudioKitStreamThreadTests, NothingStreamingLeavesTheThreadsAsleepAndANewStreamIsToppedUpAtOnce)
{
    ASSERT_FALSE(m_KitThreads.empty());
    const std::string path = m_Folder.Path() + "/long tone.wav";
    ASSERT_TRUE(
        WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, SineFrames(1, 8000, 8000 * 8, 440.0f, 0.5f)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long sleepsBefore = SleepsOfKitThreads(m_KitThreads);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The mixer's first block is due a second after the start; a thread that looked every few
    // milliseconds would have slept dozens of times.
    EXPECT_LE(SleepsOfKitThreads(m_KitThreads) - sleepsBefore, 2) << "the kit's threads woke while nothing played";

    akit::Sound* stream = nullptr;
    ASSERT_EQ(m_System->createSound(path.c_str(), akit::kCreateStream, nullptr, &stream), akit::kOk);
    akit::Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(-1, stream, false, &channel), akit::kOk);
    // Topped up by the stream thread, long before the mixer's first block would read the file.
    while (g_KitThreadFileReads.load() == 0 &&
           std::chrono::steady_clock::now() - m_Started < std::chrono::milliseconds(700))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(g_KitThreadFileReads.load(), 0) << "the new stream waited for the mixer";
    EXPECT_TRUE(akit::Test::TakeCaptured(m_System).empty()) << "the mixer delivered a block already";
    stream->release();
}
