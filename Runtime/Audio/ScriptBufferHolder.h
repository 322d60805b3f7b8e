#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <cstddef>

// The script float arrays lent to the kit's callbacks that call script code, so that a block of
// the usual size allocates nothing. One per process, owned by the audio manager. The filter lock is
// always taken before the sample lock.
class ScriptBufferHolder
{
public:
    static constexpr size_t kPCMArrayLength = 4096;

    ScriptBufferHolder() = default;
    ~ScriptBufferHolder();
    ScriptBufferHolder(const ScriptBufferHolder&) = delete;
    ScriptBufferHolder& operator=(const ScriptBufferHolder&) = delete;

    // Makes the pooled arrays (again); nothing while audio is disabled or no script domain exists.
    void Allocate();
    // The pooled sample array when its length is the count, else a new array of that count (null
    // without a script domain). The caller holds the sample lock.
    ScriptingArrayPtr GetPCMArray(size_t count);
    // The same for the script filters' blocks: the pooled array holds the block of the mix (its
    // DSP buffer length of the output's channels). The caller holds the filter lock.
    ScriptingArrayPtr GetFilterArray(size_t count);

    Mutex& GetFilterMutex() { return m_FilterMutex; }
    Mutex& GetPCMMutex() { return m_PCMMutex; }

private:
    void FreeArrays();

    ScriptingGCHandle m_PCMArrayHandle = 0;
    ScriptingGCHandle m_FilterArrayHandle = 0;
    Mutex m_FilterMutex;
    Mutex m_PCMMutex;
};

// A new script float array of the count; null without a script domain.
ScriptingArrayPtr NewScriptFloatArray(size_t count);
