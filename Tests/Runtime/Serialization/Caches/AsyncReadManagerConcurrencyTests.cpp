#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/ThreadSwitchCounts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Several threads read ranges of more files than the manager keeps open, some waiting and some
// polling the status without the lock, while the read thread opens, evicts and reads: every read
// brings the right bytes, and the ThreadSanitizer build sees no race on statuses or buffers.
TEST(AsyncReadManagerConcurrencyTest, ThreadsRequestWaitAndPollTogether)
{
    kestrum::test::ScopedFileSystem fileSystem;
    kestrum::test::FakeFileSystemHandler fake("fake:/");
    const int kFiles = 8;
    std::vector<std::string> contents;
    for (int f = 0; f < kFiles; ++f)
    {
        std::string text;
        for (int i = 0; i < 256; ++i)
            text.push_back(static_cast<char>('a' + (f * 7 + i) % 26));
        contents.push_back(text);
        fake.AddFile("fake:/" + std::to_string(f), text);
    }
    GetFileSystem()->Mount(&fake);
    CreateAsyncReadManager();

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&, t] {
            AsyncReadCommand commands[2];
            char buffers[2][16];
            for (int round = 0; round < 150; ++round)
            {
                for (int c = 0; c < 2; ++c)
                {
                    const int file = (t + round + c * 3) % kFiles;
                    commands[c].path = ("fake:/" + std::to_string(file)).c_str();
                    commands[c].buffer = buffers[c];
                    commands[c].size = 16;
                    commands[c].offset = static_cast<uint64_t>((round * 13 + c) % 240);
                    AsyncReadRequest(commands[c]);
                }
                AsyncReadWaitDone(commands[0]);
                while (commands[1].GetStatus() == AsyncReadCommand::kQueued)
                    std::this_thread::yield();
                for (int c = 0; c < 2; ++c)
                {
                    const int file = (t + round + c * 3) % kFiles;
                    const std::string expected = contents[file].substr(commands[c].offset, 16);
                    if (commands[c].GetStatus() != AsyncReadCommand::kDone || std::string(buffers[c], 16) != expected)
                        wrong.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    DestroyAsyncReadManager();
    GetFileSystem()->Unmount(&fake);
    EXPECT_EQ(wrong.load(), 0);
}

// Reads 8 bytes of "fake:/file" (64 copies of the fill) round after round, each command living on
// the stack for its round only, finished by the given wait; the number of reads that did not bring
// the file's bytes.
template<class Finish>
int ReadRoundsGoneWrong(int rounds, char fill, Finish finish)
{
    int wrong = 0;
    for (int round = 0; round < rounds; ++round)
    {
        char buffer[8];
        AsyncReadCommand command;
        command.path = "fake:/file";
        command.buffer = buffer;
        command.size = sizeof(buffer);
        command.offset = static_cast<uint64_t>(round % 56);
        AsyncReadRequest(command);
        finish(command);
        if (command.GetStatus() != AsyncReadCommand::kDone || std::string(buffer, 8) != std::string(8, fill))
            ++wrong;
    }
    return wrong;
}

// A command polled until it is done may go out of scope at once, while the read thread is still
// finishing it: the read thread must not touch a command after its final status is published.
// Every command here lives on the stack for one round only, so the next one reuses its address.
TEST(AsyncReadManagerConcurrencyTest, APolledCommandCanBeDestroyedAsSoonAsItIsDone)
{
    kestrum::test::ScopedFileSystem fileSystem;
    kestrum::test::FakeFileSystemHandler fake("fake:/");
    fake.AddFile("fake:/file", std::string(64, 'k'));
    GetFileSystem()->Mount(&fake);
    CreateAsyncReadManager();
    const int wrong = ReadRoundsGoneWrong(2000, 'k', [](AsyncReadCommand& command) {
        while (command.GetStatus() == AsyncReadCommand::kQueued)
            std::this_thread::yield();
    });
    DestroyAsyncReadManager();
    GetFileSystem()->Unmount(&fake);
    EXPECT_EQ(wrong, 0);
}

// The time the thread of the name (the kernel keeps 15 characters of it) has run so far, in
// nanoseconds; -1 when there is no such thread.
long long RunTimeOfThreadNamed(const std::string& name)
{
    for (const kestrum::test::ThreadSwitchCount& thread : kestrum::test::ReadThreadSwitchCounts(0))
    {
        if (thread.name != name.substr(0, 15))
            continue;
        std::ifstream schedstat("/proc/self/task/" + std::to_string(thread.threadID) + "/schedstat");
        long long nanoseconds = -1;
        schedstat >> nanoseconds;
        return nanoseconds;
    }
    return -1;
}

// A load asks for one read after another, and the read thread watches for the next before it
// sleeps: once the reads stop it must go to sleep, not keep watching.
TEST(AsyncReadManagerConcurrencyTest, TheReadThreadSleepsOnceTheReadsStop)
{
    kestrum::test::ScopedFileSystem fileSystem;
    kestrum::test::FakeFileSystemHandler fake("fake:/");
    fake.AddFile("fake:/file", std::string(64, 'r'));
    GetFileSystem()->Mount(&fake);
    CreateAsyncReadManager();
    const int wrong = ReadRoundsGoneWrong(200, 'r', [](AsyncReadCommand& command) { AsyncReadWaitDone(command); });
    // Far past the watch, then as long again: a thread asleep runs for no part of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long long before = RunTimeOfThreadNamed("AsyncReadManager");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long long after = RunTimeOfThreadNamed("AsyncReadManager");
    DestroyAsyncReadManager();
    GetFileSystem()->Unmount(&fake);
    EXPECT_EQ(wrong, 0);
    ASSERT_GE(before, 0) << "no thread named AsyncReadManager";
    EXPECT_LT(after - before, 5'000'000) << "the read thread kept running with nothing to read";
}
}
