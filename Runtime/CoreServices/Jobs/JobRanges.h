#pragma once

// Splitting work into slices for for-each jobs, and spreading objects' items over job blocks.

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

constexpr int kMaxJobSlices = 16;

// One slice of a split range.
struct JobRange
{
    int64_t start;
    int64_t count;
    int64_t totalSlices;
};
static_assert(sizeof(JobRange) == 24);

// 1 when the job queue of the process has no workers; otherwise
// min(2 x workers + 2, ceil(count / minimumSliceSize), 16).
int GetJobSliceCount(int64_t count, int64_t minimumSliceSize);
// Slices of ceil(count / sliceCount) items, the last one holding the remainder; returns how many
// (at most sliceCount, 0 for no items). The output holds sliceCount entries.
int SplitRange(JobRange* output, int64_t count, int sliceCount);
// SplitRange into GetJobSliceCount slices; the output holds kMaxJobSlices entries.
int SplitJobRange(JobRange* output, int64_t count, int64_t minimumSliceSize);

// An entry of a job block: a run of one object's items.
struct JobBlockEntry
{
    int firstItem;
    int itemCount;
};

// A job block: its run of entries in the entry array.
struct JobBlock
{
    int firstEntry;
    int entryCount;
};

// The blocks filled so far, with room for blockCapacity items each.
struct JobBlockState
{
    explicit JobBlockState(int capacity) : blockCapacity(capacity) {}

    int blockCapacity;
    // Items in the last block.
    int itemsInBlock = 0;
    // The number the next object gets in the owner array.
    int objectIndex = 0;
    dynamic_array<JobBlock> blocks;
};

// Spreads one object's items over the blocks: each entry takes what the current block has room
// for, and a full block is followed by a new one whose entries start at the entry array's end.
// The owner array gets the object's number for each entry. Returns the object's entries as
// {first entry, number of entries}.
JobBlock FillJobBlocks(JobBlockState& state, int itemCount, dynamic_array<JobBlockEntry>& entries,
                       dynamic_array<int>& owners);
