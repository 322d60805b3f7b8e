/*
 * Turns the thread's running allocation count into a per-frame figure by subtracting the count
 * kept at the previous frame end.
 */
#include "Runtime/Scripting/Bridge/ScriptFrameStatistics.h"

#include "Platform/Corvane/Collector.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cinttypes>

namespace
{
uint64_t s_CountAtLastFrameEnd = 0;
uint64_t s_InLastFrame = 0;
int s_FramesEnded = 0;
#ifndef NDEBUG
bool s_WarnedAboutSteadyAllocation = false;
#endif
}

void NoteScriptFrameEnd()
{
    const uint64_t count = corvane::GetThreadAllocationCount();
    s_InLastFrame = count - s_CountAtLastFrameEnd;
    s_CountAtLastFrameEnd = count;
    // The counter stops at 301, so the first 301 calls return here. The first one measures from
    // zero and so includes start-up; 300 whole frames follow it.
    if (s_FramesEnded <= kSteadyFrameWarmUp)
    {
        ++s_FramesEnded;
        return;
    }
#ifndef NDEBUG
    if (s_InLastFrame > 0 && !s_WarnedAboutSteadyAllocation)
    {
        s_WarnedAboutSteadyAllocation = true;
        WarningStringF("A steady frame made %" PRIu64 " script allocations: per-frame script code should allocate "
                       "nothing (reported once)",
                       s_InLastFrame);
    }
#endif
}

uint64_t GetScriptAllocationsInLastFrame()
{
    return s_InLastFrame;
}
