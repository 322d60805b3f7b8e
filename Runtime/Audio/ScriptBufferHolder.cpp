#include "Runtime/Audio/ScriptBufferHolder.h"

#include "Platform/Corvane/Array.h"
#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"

#include <algorithm>

ScriptingArrayPtr NewScriptFloatArray(size_t count)
{
    if (ScriptingGetDomain() == nullptr)
        return nullptr;
    ScriptingClassPtr single = GetScriptingClassOrLog("mscorlib.dll", "System", "Single");
    return single != nullptr ? ScriptingArrayNew(single, static_cast<int64_t>(count)) : nullptr;
}

ScriptBufferHolder::~ScriptBufferHolder()
{
    FreeArrays();
}

void ScriptBufferHolder::FreeArrays()
{
    ScriptingGCHandleFree(m_PCMArrayHandle);
    ScriptingGCHandleFree(m_FilterArrayHandle);
    m_PCMArrayHandle = m_FilterArrayHandle = 0;
}

namespace
{
ScriptingArrayPtr PooledOrNew(ScriptingGCHandle handle, size_t count)
{
    ScriptingArrayPtr pooled = static_cast<ScriptingArrayPtr>(ScriptingGCHandleGetTarget(handle));
    if (pooled != nullptr && ScriptingArrayLength(pooled) == count)
        return pooled;
    return NewScriptFloatArray(count);
}

ScriptingGCHandle HandleOfNewArray(size_t count)
{
    ScriptingArrayPtr array = count > 0 ? NewScriptFloatArray(count) : nullptr;
    return array != nullptr ? ScriptingGCHandleNew(array, GCHandleKind::kNormal) : 0;
}
}

void ScriptBufferHolder::Allocate()
{
    AudioManager* audio = GetAudioManagerIfExists();
    if (audio == nullptr || audio->IsAudioDisabled())
        return;
    // The kit is asked before the locks are taken: its mixer holds its own lock while a filter
    // waits for the filter lock. The pooled filter array holds the block a filter of the mix gets:
    // the DSP buffer length of the output's channels.
    unsigned int blockLength = 0;
    int outputChannels = 0;
    if (akit::System* system = audio->GetKitSystem())
    {
        system->getDSPBufferSize(&blockLength, nullptr);
        system->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
    }
    const size_t filterLength = size_t(blockLength) * size_t(std::max(outputChannels, 0));
    ScopedMutexLock filterLock(m_FilterMutex);
    ScopedMutexLock pcmLock(m_PCMMutex);
    FreeArrays();
    m_PCMArrayHandle = HandleOfNewArray(kPCMArrayLength);
    m_FilterArrayHandle = HandleOfNewArray(filterLength);
}

ScriptingArrayPtr ScriptBufferHolder::GetPCMArray(size_t count)
{
    return PooledOrNew(m_PCMArrayHandle, count);
}

ScriptingArrayPtr ScriptBufferHolder::GetFilterArray(size_t count)
{
    return PooledOrNew(m_FilterArrayHandle, count);
}
