#pragma once

// An introspective sort whose smaller partitions go to up to four worker jobs. The calling thread
// sorts the top level; a completion job waits for every sub-job and then frees the sort record,
// so no sub-job ever runs on freed memory. Readers wait for the returned fence.

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace introsort_detail
{
constexpr int kMaxSubJobs = 4;
constexpr ptrdiff_t kInsertionSortLimit = 31;

// The slots, their fences and the claim counter shared by every sort job of one sort.
struct SubJobSlots
{
    std::atomic<int> counter{-1};
    int limit = 0;
    JobFence fences[kMaxSubJobs];
    // Set (release) once the slot's fence is written, so the completion job reads it safely.
    std::atomic<bool> published[kMaxSubJobs] = {};
};

// floor(log2(n)) - 5 clamped to 0..4: none below 64 items, four from 512.
int AllowedSubJobs(size_t count);
// The claimed slot index, or -1 when every slot is taken.
int ClaimSlot(SubJobSlots& slots);
// Schedules a job into a claimed slot and publishes its fence.
void StartSubJob(SubJobSlots& slots, int slot, JobFunc* function, void* userData);
// Schedules the job that waits for every published sub-job, then runs the release function on the
// record. Without a job queue, or with no sub-job started, it releases at once and clears the fence;
// otherwise the fence names the completion job.
void ScheduleCompletion(SubJobSlots& slots, JobFence& fence, JobFunc* release, void* record);

template<class T, class Less>
struct SortRecord
{
    struct Range
    {
        SortRecord* record;
        T* first;
        T* last;
        ptrdiff_t budget;
    };

    explicit SortRecord(const Less& order) : less(order) {}

    SubJobSlots slots;
    Less less;
    Range ranges[kMaxSubJobs];
};

template<class T, class Less>
void MedianToLast(T* a, T* b, T* c, T* last, Less& less)
{
    // Order a, b, c so that b is the median, then move it to the last position.
    if (less(*b, *a))
        std::swap(a, b);
    if (less(*c, *b))
    {
        std::swap(b, c);
        if (less(*b, *a))
            std::swap(a, b);
    }
    if (b != last)
        std::iter_swap(b, last);
}

template<class T, class Less>
T* Median3(T* a, T* b, T* c, Less& less)
{
    if (less(*a, *b))
        return less(*b, *c) ? b : (less(*a, *c) ? c : a);
    return less(*a, *c) ? a : (less(*b, *c) ? c : b);
}

template<class T, class Less>
void ChoosePivot(T* first, T* lastInclusive, Less& less)
{
    const ptrdiff_t m = lastInclusive - first;
    T* middle = first + m / 2;
    if (m > 64)
    {
        const ptrdiff_t s = m / 8;
        T* a = Median3(first, first + s, first + 2 * s, less);
        T* b = Median3(middle - s, middle, middle + s, less);
        T* c = Median3(lastInclusive - 2 * s, lastInclusive - s, lastInclusive, less);
        MedianToLast(a, b, c, lastInclusive, less);
        return;
    }
    MedianToLast(first, middle, lastInclusive, lastInclusive, less);
}

template<class T, class Less>
void InsertionSort(T* first, T* last, Less& less)
{
    for (T* i = first + 1; i < last; ++i)
    {
        T value = std::move(*i);
        T* j = i;
        for (; j > first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}

template<class T, class Less>
void SortRange(SortRecord<T, Less>& record, T* first, T* last, ptrdiff_t budget);

template<class T, class Less>
void RunSubJob(void* userData)
{
    auto* range = static_cast<typename SortRecord<T, Less>::Range*>(userData);
    SortRange(*range->record, range->first, range->last, range->budget);
}

template<class T, class Less>
void SortRange(SortRecord<T, Less>& record, T* first, T* last, ptrdiff_t budget)
{
    Less& less = record.less;
    while (last - first > kInsertionSortLimit && budget > 0)
    {
        T* pivot = last - 1;
        ChoosePivot(first, pivot, less);
        T* store = first;
        for (T* i = first; i < pivot; ++i)
        {
            if (less(*i, *pivot))
                std::iter_swap(i, store++);
        }
        std::iter_swap(store, pivot);
        budget = budget / 4 + budget / 2;

        T* leftFirst = first;
        T* leftLast = store;
        T* rightFirst = store + 1;
        T* rightLast = last;
        const bool rightIsSmaller = (rightLast - rightFirst) <= (leftLast - leftFirst);
        T* smallFirst = rightIsSmaller ? rightFirst : leftFirst;
        T* smallLast = rightIsSmaller ? rightLast : leftLast;
        first = rightIsSmaller ? leftFirst : rightFirst;
        last = rightIsSmaller ? leftLast : rightLast;

        const int slot = smallLast - smallFirst > kInsertionSortLimit ? ClaimSlot(record.slots) : -1;
        if (slot >= 0)
        {
            record.ranges[slot] = {&record, smallFirst, smallLast, budget};
            StartSubJob(record.slots, slot, &RunSubJob<T, Less>, &record.ranges[slot]);
        }
        else
        {
            SortRange(record, smallFirst, smallLast, budget);
        }
    }
    if (last - first > kInsertionSortLimit)
    {
        std::make_heap(first, last, less);
        std::sort_heap(first, last, less);
    }
    else if (last - first > 1)
    {
        InsertionSort(first, last, less);
    }
}

template<class T, class Less>
void ReleaseRecord(void* record)
{
    using Record = SortRecord<T, Less>;
    KS_DELETE(static_cast<Record*>(record), MemoryLabel::TempJobAlloc);
}
}

// Sorts [items, items + count) by less; the items may be read once the fence completes.
template<class T, class Less>
void ParallelIntroSort(T* items, size_t count, const Less& less, JobFence& fence)
{
    using namespace introsort_detail;
    using Record = SortRecord<T, Less>;
    auto* record = KS_NEW(Record, MemoryLabel::TempJobAlloc)(less);
    record->slots.limit = AllowedSubJobs(count);
    SortRange(*record, items, items + count, static_cast<ptrdiff_t>(count));
    ScheduleCompletion(record->slots, fence, &ReleaseRecord<T, Less>, record);
}
