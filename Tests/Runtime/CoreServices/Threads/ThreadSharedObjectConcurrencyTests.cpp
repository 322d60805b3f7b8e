// Copy-on-write while other threads hold and release references: every holder reads only the
// contents it was handed, and every record is freed once, under its label.

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Tests/Support/RecordingAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::RecordingAllocator;

// All sixteen values are equal in a finished generation (0 at first, then the round number), so a
// reader that finds two different ones has met a write in progress.
struct Generation : ThreadSharedObject
{
    Generation() = default;
    // Calls the base's default constructor, not its copy constructor, so the copy begins with a
    // reference count of its own.
    Generation(const Generation& other) : ThreadSharedObject()
    {
        for (int i = 0; i < 16; ++i)
            values[i] = other.values[i];
    }
    int values[16] = {};
};

TEST(ThreadSharedObjectConcurrency, HoldersSeeOnlyTheContentsTheyTookWhileTheOwnerChangesTheRecord)
{
    kestrum::test::EnsureMemoryManagerStarted();
    RecordingAllocator allocator(size_t(64) << 20);
    const MemoryLabel label = allocator.Label();
    constexpr int kHolders = 8;
    constexpr int kRounds = 2000;
    // Each slot hands one reference to its holder thread. Whoever exchanges the pointer out owns
    // that reference and must release it.
    std::atomic<Generation*> slots[kHolders] = {};
    std::atomic<bool> done{false};
    std::atomic<int> tornReads{0};

    std::vector<std::thread> holders;
    for (int h = 0; h < kHolders; ++h)
        holders.emplace_back([&, h] {
            for (;;)
            {
                Generation* held = slots[h].exchange(nullptr, std::memory_order_acquire);
                if (held == nullptr)
                {
                    // The slot is read again after done. The owner sets done after its last
                    // publication, so a null slot seen after done means that nothing more will
                    // come; the reverse order could miss a late record and leak it.
                    if (done.load(std::memory_order_acquire) && slots[h].load(std::memory_order_acquire) == nullptr)
                        return;
                    std::this_thread::yield();
                    continue;
                }
                for (int i = 1; i < 16; ++i)
                    if (held->values[i] != held->values[0])
                        tornReads.fetch_add(1);
                held->Release(label);
            }
        });

    Generation* owned = KS_NEW_ALIGNED(Generation, label, 16)();
    for (int round = 1; round <= kRounds; ++round)
    {
        for (auto& slot : slots)
        {
            if (slot.load(std::memory_order_acquire) != nullptr)
                continue;
            // The slot's reference is counted before the pointer is published. Counted afterwards,
            // a quick holder could release first and use up the owner's own reference.
            owned->AddRef();
            Generation* previous = slot.exchange(owned, std::memory_order_release);
            if (previous != nullptr)
                previous->Release(label);
        }
        // While a slot or holder still has the record, the owner moves to a copy and the old
        // contents stay as they were; as sole owner it writes in place.
        Generation* writable = MakeThreadSharedObjectUnique(owned, label);
        for (int& value : writable->values)
            value = round;
    }
    done.store(true, std::memory_order_release);
    for (auto& holder : holders)
        holder.join();
    owned->Release(label);

    EXPECT_EQ(tornReads.load(), 0);
    EXPECT_EQ(allocator.LiveBlocks(), 0u) << "every record was freed under its label";
}
}
