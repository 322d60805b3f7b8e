/*
 * Tests the table that counts attaches per thread, using stub operations which only count their
 * calls. A thread's first attach takes an entry and calls the attach operation; further ones raise
 * its count, and the last detach calls the detach operation and frees the entry. The tests cover a
 * full table, nested attaches and contention between more threads than there are entries.
 * Expectations rest on the two global counters, which the fixture resets before each test.
 */
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// The attach table's rules, over counting attach and detach operations (no collector: its
// stop-the-world signals cannot run under the thread sanitizer).
namespace
{
// Global because the table takes plain function pointers, which can't carry captured state, and
// atomic because worker threads call the stubs at once.
std::atomic<int> g_Attached{0};
std::atomic<int> g_Detached{0};

// Returns a made-up non-null token. Null would mean refusal, and the address must never be
// dereferenced.
ScriptingThreadPtr CountAttach(ScriptingDomainPtr)
{
    g_Attached.fetch_add(1);
    return reinterpret_cast<ScriptingThreadPtr>(static_cast<uintptr_t>(0x1000));
}

void CountDetach(ScriptingThreadPtr)
{
    g_Detached.fetch_add(1);
}

class AttachTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counters outlive the fixture, so totals from an earlier test would otherwise leak
        // in.
        g_Attached = 0;
        g_Detached = 0;
    }
    AttachedThreadTable m_Table{&CountAttach, &CountDetach};
};

TEST_F(AttachTable, AFifthForeignThreadGetsNoEntry)
{
    std::atomic<int> holding{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> holders;
    // Fills the table. Entries belong to threads, so each one needs its own thread that stays
    // attached.
    for (int i = 0; i < AttachedThreadTable::kEntryCount; ++i)
    {
        holders.emplace_back([&] {
            EXPECT_NE(m_Table.AttachCounted(nullptr), nullptr);
            // Raised after the attach, so once the count is full, all entries are known to be
            // taken.
            holding.fetch_add(1);
            while (!release.load())
                std::this_thread::yield();
            EXPECT_TRUE(m_Table.DetachCounted());
        });
    }
    while (holding.load() != AttachedThreadTable::kEntryCount)
        std::this_thread::yield();

    // Runs while the holders still wait, and is joined before they are released; otherwise an
    // entry could free up and the attach would succeed.
    std::thread fifth([&] {
        EXPECT_EQ(m_Table.AttachCounted(nullptr), nullptr);
        EXPECT_FALSE(m_Table.DetachCounted()); // nothing attached, nothing to detach
    });
    fifth.join();
    release.store(true);
    for (std::thread& holder : holders)
        holder.join();
    // Four and not five: the refused thread never reached the attach operation.
    EXPECT_EQ(g_Attached.load(), 4);
    EXPECT_EQ(g_Detached.load(), 4);

    // The freed entries serve new threads.
    std::thread later([&] {
        EXPECT_NE(m_Table.AttachCounted(nullptr), nullptr);
        EXPECT_TRUE(m_Table.DetachCounted());
    });
    later.join();
    EXPECT_EQ(g_Attached.load(), 5);
}

TEST_F(AttachTable, AttachingTwiceNeedsTwoDetaches)
{
    std::thread worker([&] {
        void* first = m_Table.AttachCounted(nullptr);
        void* second = m_Table.AttachCounted(nullptr);
        EXPECT_NE(first, nullptr);
        // A nested attach returns the same token without attaching again.
        EXPECT_EQ(first, second);
        EXPECT_EQ(m_Table.GetAttachCount(), 2);
        EXPECT_EQ(g_Attached.load(), 1);
        EXPECT_TRUE(m_Table.DetachCounted());
        // The first detach only lowers the count; the real detach waits for the second.
        EXPECT_EQ(g_Detached.load(), 0);
        EXPECT_TRUE(m_Table.DetachCounted());
        EXPECT_EQ(g_Detached.load(), 1);
        // One detach too many is refused and doesn't push the count below zero.
        EXPECT_FALSE(m_Table.DetachCounted());
        EXPECT_EQ(m_Table.GetAttachCount(), 0);
    });
    worker.join();
}

TEST_F(AttachTable, ManyThreadsAttachAndDetachConcurrently)
{
    std::vector<std::thread> threads;
    std::atomic<int> refused{0};
    // Twelve threads compete for four entries, so refusals are possible but their number varies
    // from run to run.
    for (int i = 0; i < 12; ++i)
    {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round)
            {
                if (m_Table.AttachCounted(nullptr) == nullptr)
                {
                    refused.fetch_add(1);
                    // A refused attach must not be paired with a detach.
                    continue;
                }
                EXPECT_TRUE(m_Table.DetachCounted());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(g_Attached.load(), g_Detached.load());
    // Each round starts unattached, so it ends in either one real attach or one refusal: 12 * 200
    // = 2400 in total.
    EXPECT_EQ(g_Attached.load() + refused.load(), 12 * 200);
}
}
