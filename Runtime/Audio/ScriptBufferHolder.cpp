#include "Runtime/Audio/ScriptBufferHolder.h"

#include "Platform/Corvane/Array.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"

ScriptingArrayPtr NewScriptFloatArray(size_t count)
{
    if (ScriptingGetDomain() == nullptr)
        return nullptr;
    ScriptingClassPtr single = GetScriptingClassOrLog("mscorlib.dll", "System", "Single");
    return single != nullptr ? ScriptingArrayNew(single, static_cast<int64_t>(count)) : nullptr;
}

ScriptBufferHolder::~ScriptBufferHolder()
{
    FreePCMArray();
}

void ScriptBufferHolder::FreePCMArray()
{
    ScriptingGCHandleFree(m_PCMArrayHandle);
    m_PCMArrayHandle = 0;
}

void ScriptBufferHolder::Allocate()
{
    AudioManager* audio = GetAudioManagerIfExists();
    if (audio == nullptr || audio->IsAudioDisabled())
        return;
    ScopedMutexLock filterLock(m_FilterMutex);
    ScopedMutexLock pcmLock(m_PCMMutex);
    FreePCMArray();
    if (ScriptingArrayPtr array = NewScriptFloatArray(kPCMArrayLength))
        m_PCMArrayHandle = ScriptingGCHandleNew(array, GCHandleKind::kNormal);
}

ScriptingArrayPtr ScriptBufferHolder::GetPCMArray(size_t count)
{
    ScriptingArrayPtr pooled = static_cast<ScriptingArrayPtr>(ScriptingGCHandleGetTarget(m_PCMArrayHandle));
    if (pooled != nullptr && ScriptingArrayLength(pooled) == count)
        return pooled;
    return NewScriptFloatArray(count);
}
