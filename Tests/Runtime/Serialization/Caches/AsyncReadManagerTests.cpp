/*
 * Drives the asynchronous read manager from the test's thread and checks the status, the bytes and
 * the number of file opens that come out. A command is filled in, requested and waited for, while
 * the manager's read thread does the work and keeps recently used files open. Most tests use a
 * fixture with a fake file system that counts opens. The wait and shutdown tests use a handler
 * that can stop the read thread inside a read, which makes the order of events certain instead of
 * a matter of timing.
 */
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::FakeFileSystemHandler;
using kestrum::test::ScopedFileSystem;
using kestrum::test::WriteWholeFile;

// A fake whose reads of one path block until the test lets them go, so that the read thread can
// be held inside a request while others queue up behind it.
class BlockingFileSystemHandler : public FakeFileSystemHandler
{
public:
    // Paths under "slow:/" come here; of these, "slow:/held" is the one whose reads block.
    BlockingFileSystemHandler() : FakeFileSystemHandler("slow:/") {}

    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        if (std::string(entry.GetPath()) == "slow:/held")
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Entered = true;
            m_Changed.notify_all();
            // Waiting lets go of the mutex, so Release can take it. The flag is checked as well,
            // so a Release that came first is not missed, and since it is never reset, later reads
            // of the path pass straight through.
            m_Changed.wait(lock, [this] { return m_Released; });
        }
        // The lock has ended by now, so the read itself runs without the mutex.
        return FakeFileSystemHandler::ReadAt(entry, position, size, buffer, bytesRead);
    }

    // Returns once the read thread is inside the blocked read. From then on it can take no other
    // command until Release.
    void WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Released = true;
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Entered = false;
    bool m_Released = false;
};

// Fills in a read command and requests it.
void Request(AsyncReadCommand& command, const std::string& path, void* buffer, uint64_t size, uint64_t offset = 0)
{
    command.path = path.c_str();
    command.buffer = buffer;
    command.size = size;
    command.offset = offset;
    // From here the read thread may write to the command and the buffer, so both must stay alive
    // until the command is finished.
    AsyncReadRequest(command);
}

class AsyncReadManagerTest : public kestrum::test::FileSystemTestBase
{
protected:
    AsyncReadManagerTest()
    {
        // The fake is mounted before the manager exists, and the destructor goes the other way
        // round.
        GetFileSystem()->Mount(&m_Fake);
        CreateAsyncReadManager();
    }
    ~AsyncReadManagerTest() override
    {
        // The manager goes first: it may still have files of the fake open, so the handler must
        // stay mounted until the read thread is finished.
        DestroyAsyncReadManager();
        GetFileSystem()->Unmount(&m_Fake);
    }

    // Requests a read and waits for it; returns the status.
    static AsyncReadCommand::Status ReadNow(AsyncReadCommand& command, const std::string& path, void* buffer,
                                            uint64_t size, uint64_t offset)
    {
        Request(command, path, buffer, size, offset);
        AsyncReadWaitDone(command);
        return command.GetStatus();
    }

    FakeFileSystemHandler m_Fake{"fake:/"};
};

TEST_F(AsyncReadManagerTest, ReadsRangesAndReportsFailures)
{
    const std::string path = m_Folder.Path() + "/data.bin";
    WriteWholeFile(path, "0123456789abcdef");
    ConsoleCapture console;

    struct Case
    {
        const char* name;
        std::string path;
        uint64_t offset;
        uint64_t size;
        AsyncReadCommand::Status status;
        std::string bytes;
    };
    // The file has 16 bytes. Reading 8 from offset 12 would end at 20, so 4 bytes arrive and the
    // command fails, while reading 0 bytes at offset 16 succeeds.
    const Case cases[] = {
        {"inside", path, 3, 5, AsyncReadCommand::kDone, "34567"},
        {"up to the end", path, 10, 6, AsyncReadCommand::kDone, "abcdef"},
        {"nothing", path, 16, 0, AsyncReadCommand::kDone, "........"},
        // A short read fails; the bytes that were there are written.
        {"past the end", path, 12, 8, AsyncReadCommand::kFailed, "cdef...."},
        {"missing file", m_Folder.Path() + "/missing.bin", 0, 4, AsyncReadCommand::kFailed, "........"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string buffer(8, '.');
        AsyncReadCommand command;
        EXPECT_EQ(ReadNow(command, c.path, buffer.data(), c.size, c.offset), c.status);
        // The expected bytes are filled up to 8 with dots, so "34567" becomes "34567...". A write
        // past the requested size would replace a dot and show up.
        EXPECT_EQ(buffer, std::string(c.bytes).append(8 - c.bytes.size(), '.'));
    }
    EXPECT_EQ(console.Count("Could not open file " + m_Folder.Path() + "/missing.bin for read"), 1);
    // The missing file is the one failure that logs; the short read fails without a message.
    EXPECT_EQ(console.Entries().size(), 1u);
}

TEST_F(AsyncReadManagerTest, WaitingOnACommandThatWasNeverQueuedReturns)
{
    AsyncReadCommand command;
    EXPECT_EQ(command.GetStatus(), AsyncReadCommand::kNotQueued);
    // Nothing will ever finish this command, so a wait that did not look at the status first would
    // hang here.
    AsyncReadWaitDone(command);
    EXPECT_EQ(command.GetStatus(), AsyncReadCommand::kNotQueued);
}

TEST_F(AsyncReadManagerTest, CommandsAreReusedOnceTheyAreDone)
{
    m_Fake.AddFile("fake:/a", "abcd");
    AsyncReadCommand command;
    char buffer[2] = {};
    ASSERT_EQ(ReadNow(command, "fake:/a", buffer, 2, 0), AsyncReadCommand::kDone);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    ASSERT_EQ(ReadNow(command, "fake:/a", buffer, 2, 2), AsyncReadCommand::kDone);
    EXPECT_EQ(std::string(buffer, 2), "cd");
    // The second read names the same path and finds the file still open, so one open serves both.
    EXPECT_EQ(m_Fake.OpenAttempts(), 1);
}

TEST_F(AsyncReadManagerTest, ASixthPathClosesTheLeastRecentlyUsedFile)
{
    // File 1 holds the digit 1, file 2 the digit 2 and so on, so a read served from the wrong open
    // file brings the wrong byte.
    for (int i = 1; i <= 6; ++i)
        m_Fake.AddFile("fake:/" + std::to_string(i), std::string(1, static_cast<char>('0' + i)));
    char byte = 0;
    AsyncReadCommand command;
    // Returns the opens so far. A number that stays the same means the file was still open; one
    // higher means it had to be opened.
    auto read = [&](int i) {
        EXPECT_EQ(ReadNow(command, "fake:/" + std::to_string(i), &byte, 1, 0), AsyncReadCommand::kDone);
        EXPECT_EQ(byte, '0' + i);
        return m_Fake.OpenAttempts();
    };

    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(read(i), i);
    EXPECT_EQ(read(1), 5); // still open, and now the most recently used
    EXPECT_EQ(read(6), 6); // takes the slot of 2, the least recently used
    EXPECT_EQ(read(1), 6);
    // Using 3 here leaves 4 as the least recently used, which decides the slot taken next.
    EXPECT_EQ(read(3), 6);
    EXPECT_EQ(read(2), 7); // reopened in the slot of 4
    EXPECT_EQ(read(5), 7);
    // The files open before this read were last used in the order 6, 1, 3, 2, 5, so 4 was closed
    // earlier and now takes the slot of 6.
    EXPECT_EQ(read(4), 8);
}

TEST_F(AsyncReadManagerTest, ClosingAPathDropsItsOpenFile)
{
    m_Fake.AddFile("fake:/a", "a");
    // Closing a path that is not open must do no harm and must not open it.
    AsyncReadCloseFile("fake:/never-opened");
    char byte = 0;
    AsyncReadCommand command;
    ASSERT_EQ(ReadNow(command, "fake:/a", &byte, 1, 0), AsyncReadCommand::kDone);
    // Read twice to show that the file stays open by itself; the second open further down is then
    // due to the close.
    ASSERT_EQ(ReadNow(command, "fake:/a", &byte, 1, 0), AsyncReadCommand::kDone);
    EXPECT_EQ(m_Fake.OpenAttempts(), 1);

    AsyncReadCommand close;
    close.path = "fake:/a";
    // A close is queued like a read and ends as done, but needs no buffer, size or offset.
    close.kind = AsyncReadCommand::kCloseFile;
    AsyncReadRequest(close);
    AsyncReadWaitDone(close);
    EXPECT_EQ(close.GetStatus(), AsyncReadCommand::kDone);

    ASSERT_EQ(ReadNow(command, "fake:/a", &byte, 1, 0), AsyncReadCommand::kDone);
    EXPECT_EQ(m_Fake.OpenAttempts(), 2);
}

TEST_F(AsyncReadManagerTest, AFailedOpenLeavesItsSlotFree)
{
    m_Fake.AddFile("fake:/a", "a");
    // One open fails and the next one works, so the second read shows that the failure was not
    // remembered for the path.
    m_Fake.GetFaults().failingOpens = 1;
    ConsoleCapture console;
    char byte = 0;
    AsyncReadCommand command;
    EXPECT_EQ(ReadNow(command, "fake:/a", &byte, 1, 0), AsyncReadCommand::kFailed);
    EXPECT_EQ(console.Count("Could not open file fake:/a for read"), 1);
    EXPECT_EQ(ReadNow(command, "fake:/a", &byte, 1, 0), AsyncReadCommand::kDone);
    EXPECT_EQ(byte, 'a');
}

// A waiter watches a command only briefly: one whose read outlasts the watch still wakes the
// waiter when it completes, with its bytes.
TEST(AsyncReadManagerWaitTest, AWaiterOnAReadLongerThanItsWatchWakesWhenTheReadCompletes)
{
    ScopedFileSystem fileSystem;
    BlockingFileSystemHandler slow;
    slow.AddFile("slow:/held", "held");
    GetFileSystem()->Mount(&slow);
    CreateAsyncReadManager();

    char bytes[4] = {};
    AsyncReadCommand held;
    Request(held, "slow:/held", bytes, 4);
    // Makes sure the read is under way before anyone waits on it, so the command cannot finish
    // until Release.
    slow.WaitUntilEntered();
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        AsyncReadWaitDone(held);
        woke = true;
    });
    // Long past the watch: the waiter is asleep on the command by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke);
    // Must come before the join and before the manager is destroyed, as both depend on the held
    // read coming to an end.
    slow.Release();
    waiter.join();

    EXPECT_EQ(held.GetStatus(), AsyncReadCommand::kDone);
    EXPECT_EQ(std::string(bytes, 4), "held");
    DestroyAsyncReadManager();
    GetFileSystem()->Unmount(&slow);
}

// Commands still queued when the manager shuts down fail, and a thread waiting for one of them
// wakes up instead of waiting forever.
TEST(AsyncReadManagerShutdownTest, QueuedCommandsFailAndTheirWaitersWake)
{
    ScopedFileSystem fileSystem;
    BlockingFileSystemHandler slow;
    slow.AddFile("slow:/held", "held");
    slow.AddFile("slow:/queued", "queued");
    GetFileSystem()->Mount(&slow);
    CreateAsyncReadManager();

    char heldBytes[4] = {};
    AsyncReadCommand held;
    Request(held, "slow:/held", heldBytes, 4);
    // With the read thread held here, the command requested next is certain to stay in the queue.
    // Without this wait it might be read before shutdown begins.
    slow.WaitUntilEntered();

    char queuedBytes[6] = {};
    AsyncReadCommand queued;
    Request(queued, "slow:/queued", queuedBytes, 6);
    std::thread waiter([&queued] { AsyncReadWaitDone(queued); });

    // The held read is let go once shutdown has begun, which shows when a request fails at once.
    std::deque<AsyncReadCommand> probes;
    std::thread releaser([&probes, &slow] {
        for (;;)
        {
            // Probes requested before shutdown begins are queued behind the held read and stay
            // kQueued. The first one requested after that is refused at once, which ends the loop.
            AsyncReadCommand& probe = probes.emplace_back();
            probe.path = "slow:/queued";
            AsyncReadRequest(probe);
            if (probe.GetStatus() == AsyncReadCommand::kFailed)
                break;
            std::this_thread::yield();
        }
        slow.Release();
    });
    // Shutdown has to wait for the read in progress, so the release must come from another thread;
    // calling it after this line would be too late.
    DestroyAsyncReadManager();
    releaser.join();
    waiter.join();

    // A read already started when shutdown begins is carried through, with its bytes.
    EXPECT_EQ(held.GetStatus(), AsyncReadCommand::kDone);
    EXPECT_EQ(std::string(heldBytes, 4), "held");
    EXPECT_EQ(queued.GetStatus(), AsyncReadCommand::kFailed);
    // The buffer keeps its zeros: the queued command failed without being read.
    EXPECT_EQ(std::string(queuedBytes, 6), std::string(6, '\0'));
    // Holds for both sorts of probe, those failed out of the queue and the one refused. They are
    // looked at after the join, when no thread adds to the deque any more.
    for (const AsyncReadCommand& probe : probes)
        EXPECT_EQ(probe.GetStatus(), AsyncReadCommand::kFailed);

    // Without a manager requests fail at once and waits return.
    AsyncReadCommand late;
    late.path = "slow:/queued";
    AsyncReadRequest(late);
    AsyncReadWaitDone(late);
    EXPECT_EQ(late.GetStatus(), AsyncReadCommand::kFailed);
    GetFileSystem()->Unmount(&slow);
}
}
