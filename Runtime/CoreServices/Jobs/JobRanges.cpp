/*
 * Works out how many slices a range is cut into and where each starts, and packs the items of
 * successive objects into blocks of fixed capacity. SplitJobRange passes the count from
 * GetJobSliceCount to SplitRange. FillJobBlocks carries its progress in the caller's
 * JobBlockState, so successive objects share blocks when given the same state and arrays.
 */
#include "Runtime/CoreServices/Jobs/JobRanges.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Logging/Assert.h"

#include <algorithm>

namespace
{
int64_t DivideRoundingUp(int64_t value, int64_t divisor)
{
    return (value + divisor - 1) / divisor;
}
}

int GetJobSliceCount(int64_t count, int64_t minimumSliceSize)
{
    KS_ASSERT(minimumSliceSize > 0);
    const int workers = GetJobQueueThreadCount();
    if (workers == 0)
        return 1;
    // With 3 workers, 100 items and a minimum of 8 this is min(8, 13, 16) = 8. A count of 0 gives
    // 0, which SplitRange accepts because it returns before dividing.
    const int64_t slices =
        std::min<int64_t>({2 * workers + 2, DivideRoundingUp(count, minimumSliceSize), kMaxJobSlices});
    return static_cast<int>(slices);
}

int SplitRange(JobRange* output, int64_t count, int sliceCount)
{
    if (count <= 0)
        return 0;
    KS_ASSERT(sliceCount > 0);
    const int64_t sliceSize = DivideRoundingUp(count, sliceCount);
    // Recounted because rounding the size up can need fewer slices than asked: 10 items in 6
    // slices give size 2, so 5 slices and no empty one.
    const int64_t slices = DivideRoundingUp(count, sliceSize);
    for (int64_t i = 0; i < slices; ++i)
    {
        const int64_t start = i * sliceSize;
        output[i] = JobRange{start, std::min(sliceSize, count - start), slices};
    }
    return static_cast<int>(slices);
}

int SplitJobRange(JobRange* output, int64_t count, int64_t minimumSliceSize)
{
    return SplitRange(output, count, GetJobSliceCount(count, minimumSliceSize));
}

JobBlock FillJobBlocks(JobBlockState& state, int itemCount, dynamic_array<JobBlockEntry>& entries,
                       dynamic_array<int>& owners)
{
    KS_ASSERT(state.blockCapacity > 0);
    JobBlock result{static_cast<int>(entries.size()), 0};
    int firstItem = 0;
    while (firstItem < itemCount)
    {
        if (state.blocks.empty() || state.itemsInBlock == state.blockCapacity)
        {
            // Opened only when an item is waiting, so no block stays empty. Its entries are
            // contiguous only if nothing else appends to the array between calls.
            state.blocks.push_back(JobBlock{static_cast<int>(entries.size()), 0});
            state.itemsInBlock = 0;
        }
        // With capacity 4, objects of 3 and 6 items give the entries {0, 3}, then {0, 1}, {1, 4},
        // {5, 1} over three blocks.
        const int taken = std::min(state.blockCapacity - state.itemsInBlock, itemCount - firstItem);
        entries.push_back(JobBlockEntry{firstItem, taken});
        owners.push_back(state.objectIndex);
        ++state.blocks.back().entryCount;
        state.itemsInBlock += taken;
        firstItem += taken;
        ++result.entryCount;
    }
    // An object without items uses up a number too, so owner numbers match the order of calls.
    ++state.objectIndex;
    return result;
}
