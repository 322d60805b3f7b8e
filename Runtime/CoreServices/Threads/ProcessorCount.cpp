/*
 * Keeps a replaceable processor-count query and answers through it, turning a zero or negative
 * answer into 1 so that callers get a positive count.
 */
#include "Runtime/CoreServices/Threads/ProcessorCount.h"

#include <atomic>

namespace
{
std::atomic<ProcessorCountQuery> s_ProcessorCountQuery{nullptr};
}

void SetProcessorCountQuery(ProcessorCountQuery query)
{
    s_ProcessorCountQuery.store(query, std::memory_order_release);
}

int GetJobProcessorCount()
{
    const ProcessorCountQuery query = s_ProcessorCountQuery.load(std::memory_order_acquire);
    const int count = query != nullptr ? query() : 1;
    return count > 0 ? count : 1;
}
