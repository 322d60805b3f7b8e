/*
 * Runs a behaviour's script filter on the kit's blocks through one effect unit that the object
 * creates and releases. The constructor tries to make the unit, and GetOrCreateDSP tries again
 * while there is none, so an object built while audio was off can still get one later. The unit's
 * user data is the filter itself, which is how the static ReadCallback gets from the kit's state
 * to the behaviour and the recorded script domain. Script arrays come from the audio manager's
 * buffer holder and are used under its filter mutex.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/KitThreadAttachment.h"
#include "Runtime/Audio/ScriptBufferHolder.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

#include <cstring>

namespace
{
constexpr char kCustomFilterSource[] = "Runtime/Audio/AudioCustomFilter";
constexpr char kFilterReadSignature[] =
    "int AudioCustomFilter::ReadCallback(akit::DSPState*, float*, float*, unsigned int, "
    "int, int)";
}

AudioCustomFilter::AudioCustomFilter(CorvaneBehaviour* behaviour) : m_Behaviour(behaviour)
{
    CreateDSP();
}

AudioCustomFilter::~AudioCustomFilter()
{
    // Does nothing if Release was already called, since that leaves m_DSP null.
    Release();
}

akit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        CreateDSP();
    return m_DSP;
}

void AudioCustomFilter::CreateDSP()
{
    AudioManager* audio = GetAudioManagerIfExists();
    if (audio == nullptr || audio->IsAudioDisabled() || audio->GetKitSystem() == nullptr)
        return;
    if (m_DSP == nullptr)
    {
        akit::DSPDescription description;
        std::memset(&description, 0, sizeof(description));
        // The description was zeroed first, so read is the one callback the kit finds here.
        description.read = &AudioCustomFilter::ReadCallback;
        description.userData = this;
        // The bypass is set on a unit that was really made. On failure the pointer goes back to
        // null, which is what lets GetOrCreateDSP try again.
        if (LogAudioKitFailure(audio->GetKitSystem()->createDSP(&description, &m_DSP),
                               "GetAudioManager().GetFMODSystem()->createDSP(&dspdesc, &m_DSP)", kCustomFilterSource,
                               __LINE__) &&
            m_DSP != nullptr)
            m_DSP->setBypass(true);
        else
            m_DSP = nullptr;
    }
    m_ScriptDomain = ScriptingGetDomain();
}

void AudioCustomFilter::Release()
{
    if (m_DSP == nullptr)
        return;
    // Goes before the release: the source plays this unit as its sound and must let go of it while
    // it still exists.
    if (source != nullptr)
        source->Stop(true);
    LogAudioKitFailure(m_DSP->release(), "m_DSP->release()", kCustomFilterSource, __LINE__);
    m_DSP = nullptr;
}

int AudioCustomFilter::ReadCallback(akit::DSPState* state, float* inBuffer, float* outBuffer, unsigned int length,
                                    int inChannels, int)
{
    void* userData = nullptr;
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&userData) != akit::kOk)
        return akit::kOk;
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    CorvaneBehaviour* behaviour = filter != nullptr ? filter->m_Behaviour : nullptr;
    if (behaviour == nullptr || !behaviour->GetEnabled() || inChannels <= 0)
        return akit::kOk;
    // Taken after the cheap tests, so a disabled behaviour does not use up an attachment. It has
    // to outlast the script call below.
    KitThreadAttachment attachment(filter->m_ScriptDomain);
    if (!attachment.IsAttached())
    {
        // Script code on a thread the collector does not scan would lose what only that thread
        // holds: the block passes through instead.
        if (filter->m_ScriptDomain != nullptr && !filter->m_AttachFailureLogged.exchange(true))
            ErrorString(kAttachFailedMessage, behaviour->GetInstanceID());
        return akit::kOk;
    }
    AudioManager* audio = GetAudioManagerIfExists();
    if (audio == nullptr)
        return akit::kOk;
    // Whatever the script code raises is reported here, never carried into the kit.
    corvane::CatchAtHostBoundary(kFilterReadSignature, [&] {
        ScriptBufferHolder& holder = audio->GetScriptBufferHolder();
        // Held from fetching the shared array until the result is copied out; otherwise another
        // filter could overwrite the samples in between.
        ScopedMutexLock lock(holder.GetFilterMutex());
        // Floats over all input channels: 1024 frames of 2 channels make 2048.
        const size_t count = size_t(length) * size_t(inChannels);
        ScriptingObjectPtr instance = behaviour->GetInstance();
        CorvaneScriptCache* cache = behaviour->GetScriptCache();
        if (instance == nullptr || cache == nullptr || count == 0)
            return;
        // Looked up by name for each block, so a script without the method ends at the test below
        // and its block is left alone.
        ScriptingMethodPtr method = cache->FindMessageMethod(kFilterMethodName);
        ScriptingArrayPtr samples = holder.GetFilterArray(count);
        if (method.IsNull() || samples == nullptr)
            return;
        // Both copies use this one address: the script changes the array in place, and the result
        // is read from where the input was written.
        float* elements = static_cast<float*>(ScriptingArrayElementAddress(samples, 0, sizeof(float)));
        std::memcpy(elements, inBuffer, count * sizeof(float));
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.logContextInstanceID = behaviour->GetInstanceID();
        invocation.arguments.AddArray(samples);
        // The order of the arguments has to match the script method: samples first, then the
        // channel count.
        invocation.arguments.AddInt(inChannels);
        ScriptingExceptionPtr exception = nullptr;
        if (!invocation.Check())
            return;
        invocation.Invoke(&exception);
        // After an exception the array may be half processed, so it is dropped and the output
        // stays unwritten.
        if (exception == nullptr)
            std::memcpy(outBuffer, elements, count * sizeof(float));
    });
    return akit::kOk;
}
