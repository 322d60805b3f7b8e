// Many threads allocating and freeing through the labelled path at once, with blocks freed on
// other threads than the ones that allocated them; built into the ThreadSanitizer build too.

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Runs two rounds of threads per label: the first round allocates, fills and partly resizes
// blocks, the second frees the blocks of another thread. Both rounds go through RunOnThreads,
// which waits for its threads, so the main thread can inspect the blocks in between without a
// lock. A Work record ties a thread to one pointer list, the only state passed from round to
// round.
constexpr int kThreads = 6;
constexpr int kBlocksPerThread = 3000;

struct Work
{
    MemoryLabel label;
    int index;
    std::vector<unsigned char*>* blocks;
};

void* AllocateAll(void* data)
{
    Work* work = static_cast<Work*>(data);
    for (int i = 0; i < kBlocksPerThread; ++i)
    {
        // Sizes run from 16 to at most 2015 bytes and differ between threads: i = 16 gives 112 on
        // thread 0 (2096 % 2000 + 16) and 129 on thread 1.
        const size_t size = 16 + static_cast<size_t>((i * 131 + work->index * 17) % 2000);
        unsigned char* block =
            static_cast<unsigned char*>(AllocateWithLabel(size, 16, work->label, 0, __FILE__, __LINE__));
        // The fill value is index + 1, so it is never zero and identifies the allocating thread
        // when the main thread reads it back, also after a resize.
        memset(block, work->index + 1, size);
        (*work->blocks)[static_cast<size_t>(i)] = block;
        if (i % 3 == 0)
        {
            // Some are resized on the way.
            block = static_cast<unsigned char*>(
                ReallocateWithLabel(block, size + 300, 16, work->label, 0, __FILE__, __LINE__));
            (*work->blocks)[static_cast<size_t>(i)] = block;
        }
    }
    return nullptr;
}

void* FreeAll(void* data)
{
    Work* work = static_cast<Work*>(data);
    for (unsigned char* block : *work->blocks)
        FreeWithLabel(block, work->label);
    return nullptr;
}

template<class Entry>
void RunOnThreads(std::vector<Work>& works, Entry entry)
{
    std::vector<std::unique_ptr<Thread>> threads;
    for (Work& work : works)
    {
        threads.push_back(std::make_unique<Thread>());
        ASSERT_TRUE(threads.back()->Run(entry, &work));
    }
    for (auto& thread : threads)
        thread->WaitForExit(QuitSignal::kDontSend);
}

TEST(MemoryManagerConcurrency, LabelledBlocksMoveBetweenThreads)
{
    for (MemoryLabel label : {MemoryLabel::Default, MemoryLabel::NewDelete, MemoryLabel::Texture})
    {
        BaseAllocator* allocator = GetMemoryLabelManager().GetAllocator(label);
        const size_t usedBefore = allocator->GetAllocatedMemorySize();
        const int countBefore = allocator->GetNumberOfAllocations();

        // Sized up front because Work keeps pointers to the inner lists. A thread writes to its
        // own list alone, so the lists need no lock.
        std::vector<std::vector<unsigned char*>> blocks(kThreads, std::vector<unsigned char*>(kBlocksPerThread));
        std::vector<Work> allocating, freeing;
        for (int i = 0; i < kThreads; ++i)
        {
            allocating.push_back(Work{label, i, &blocks[static_cast<size_t>(i)]});
            // Each thread frees what its neighbour allocated.
            freeing.push_back(Work{label, i, &blocks[static_cast<size_t>((i + 1) % kThreads)]});
        }
        RunOnThreads(allocating, &AllocateAll);
        for (int i = 0; i < kThreads; ++i)
            for (unsigned char* block : blocks[static_cast<size_t>(i)])
            {
                ASSERT_TRUE(allocator->Contains(block));
                ASSERT_EQ(block[0], i + 1);
            }
        RunOnThreads(freeing, &FreeAll);

        EXPECT_EQ(allocator->GetAllocatedMemorySize(), usedBefore) << allocator->GetName();
        EXPECT_EQ(allocator->GetNumberOfAllocations(), countBefore) << allocator->GetName();
    }
}
}
