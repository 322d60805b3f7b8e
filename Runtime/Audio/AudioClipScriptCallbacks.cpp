// Clips whose samples script code supplies: the clip's script wrapper is called from the kit's
// threads to fill each block and to follow seeks.

#include "Runtime/Audio/AudioClip.h"

#include "Platform/Corvane/Exceptions.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptingClasses.h"
#include "Runtime/Audio/KitThreadAttachment.h"
#include "Runtime/Audio/ScriptBufferHolder.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include "Platform/FMOD/AudioKit.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace
{
constexpr char kScriptCallbackSource[] = "Runtime/Audio/AudioClip";
// Used both in the error for a clip without legacy data and as the label CatchAtHostBoundary gets
// for exceptions stopped in the read callback.
constexpr char kReadSignature[] = "int AudioClip::ScriptPCMReadCallback(akit::Sound*, void*, unsigned int)";
constexpr char kSetPositionSignature[] =
    "int AudioClip::ScriptPCMSetPositionCallback(akit::Sound*, int, unsigned int, akit::TimeUnit)";

// The clip behind a kit sound, through the sound handle instance its user data names.
AudioClip* ClipOfKitSound(akit::Sound* sound)
{
    // The callbacks are static and get just the kit's sound, so the way back to the clip runs
    // through the sound's user data. A null sound, a kit error, a missing instance or a clip of
    // another class ends in null, which the read callback answers with end of file and the seek
    // callback with a failed seek.
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != akit::kOk)
        return nullptr;
    SoundHandle::Instance* instance = SoundUserDataGeneric::Get<SoundHandle::Instance>(userData);
    return instance != nullptr ? dynamic_cast<AudioClip*>(instance->GetClip()) : nullptr;
}

// Shared by the read and the seek callback: once one of them has logged the failure, the other
// stays quiet too.
std::atomic<bool> s_ReportedAttachFailure{false};

// A thread the runtime cannot take gets silence; said once per process.
void ReportAttachFailureOnce()
{
    // The exchange returns the earlier value, so when several threads fail at once just one of
    // them sees false and logs. Relaxed order is enough because the flag publishes no other data.
    if (!s_ReportedAttachFailure.exchange(true, std::memory_order_relaxed))
        ErrorString("An audio clip fed by script code could not reach the script runtime from the audio thread; "
                    "it plays silence.");
}

void ReportNonLegacyClip(const AudioClip& clip, const char* signature)
{
    ErrorStringF(clip.GetInstanceID(), "Trying to call %s on non-legacy AudioClip!", signature);
}
}

bool AudioClip::InitScriptCallbacks(uint32_t sampleFrames, int32_t channels, int32_t frequency, bool stream)
{
    // Both refusals below come before any member is written, so a clip that is turned down keeps
    // the state it had.
    const AudioScriptingClasses* classes = GetAudioScriptingClasses();
    if (classes == nullptr || classes->audioClip_InvokePCMReaderCallback_Internal.IsNull())
    {
        ErrorStringF(GetInstanceID(), "AudioClip '%s' cannot be fed by script code: the script reader is missing.",
                     GetName());
        return false;
    }
    // The kit takes the length in bytes as 32 bits.
    const uint64_t byteLength = uint64_t(sampleFrames) * uint64_t(channels > 0 ? channels : 0) * sizeof(float);
    // Stereo takes 8 bytes a frame: 536,870,911 frames make 4,294,967,288 bytes and pass, one
    // frame more makes 4,294,967,296 and is refused. CreateScriptFedSound relies on this limit
    // when it narrows the length to unsigned.
    if (channels <= 0 || frequency <= 0 || byteLength > UINT32_MAX)
    {
        ErrorStringF(GetInstanceID(),
                     "AudioClip '%s' cannot be fed by script code: %u frames of %d channels at %d Hz are not playable.",
                     GetName(), sampleFrames, channels, frequency);
        return false;
    }
    // A repeated call reuses the record; fields not assigned below, such as soundType, keep their
    // values.
    if (!m_LegacyData)
        m_LegacyData = new LegacyData();
    LegacyData& legacy = *m_LegacyData;
    legacy.callbackFed = true;
    legacy.sampleFrames = sampleFrames;
    legacy.sampleFormat = akit::kFormatPcmFloat;
    legacy.callbackStream = stream;
    // Taken here because the callbacks, which run on the kit's threads, need a domain to attach
    // to.
    legacy.scriptDomain = ScriptingGetDomain();
    legacy.pcmReaderMethod = classes->audioClip_InvokePCMReaderCallback_Internal;
    legacy.setPositionMethod = classes->audioClip_InvokePCMSetPositionCallback_Internal;
    m_Channels = channels;
    m_Frequency = frequency;
    // Comes last, so that a sound made during the reload sees the new length, format, channels and
    // rate.
    return Reload();
}

// Needs m_LegacyData, which InitScriptCallbacks sets up; it is dereferenced without a test.
SoundHandle AudioClip::CreateScriptFedSound()
{
    const LegacyData& legacy = *m_LegacyData;
    akit::CreateSoundExInfo info;
    // Fields not assigned below have to read as zero, and cbsize tells the kit how large the
    // record is.
    std::memset(&info, 0, sizeof(info));
    info.cbsize = sizeof(info);
    info.suggestedSoundType = int(legacy.soundType);
    info.format = int(legacy.sampleFormat);
    info.defaultFrequency = m_Frequency;
    info.numChannels = m_Channels;
    // Counted in bytes, not frames: 48,000 frames of 2 channels give 384,000.
    info.length = unsigned(uint64_t(m_Channels) * legacy.sampleFrames * sizeof(float));
    info.pcmReadCallback = &AudioClip::ScriptPCMReadCallback;
    info.pcmSetPosCallback = &AudioClip::ScriptPCMSetPositionCallback;
    // An opened-by-user sound has no file header to describe it, so the kit goes by the rate,
    // channels, format and length in info. The stream flag chosen at InitScriptCallbacks decides
    // between a stream and a sample.
    const uint32_t mode = akit::kOpenUser | (legacy.callbackStream ? akit::kCreateStream : akit::kCreateSample) |
                          akit::kSoftware | akit::k3D | akit::kLoopNormal;
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return SoundHandle();
    // A failure is logged and does not change the path: the handle is returned as the call left
    // it.
    LogAudioKitFailure(manager->CreateSoundInternal(GetName(), mode, &info, m_Sound, 0, this),
                       "GetSoundManager()->CreateSoundInternal (GetName(), mode, &exinfo, m_Sound, 0, this)",
                       kScriptCallbackSource, __LINE__);
    return m_Sound;
}

int AudioClip::ScriptPCMReadCallback(akit::Sound* sound, void* data, unsigned int dataLength)
{
    AudioClip* clip = ClipOfKitSound(sound);
    if (clip == nullptr)
        return akit::kErrFileEof;
    const LegacyData* legacy = clip->m_LegacyData;
    if (legacy == nullptr)
    {
        ReportNonLegacyClip(*clip, kReadSignature);
        return akit::kErrFileEof;
    }
    // Floats over all channels: 4096 bytes are 1024 floats, or 512 stereo frames.
    const size_t count = dataLength / sizeof(float);
    // Declared outside the lambda so that it outlasts it: the invocation and the lock are gone
    // before the thread's attachment ends.
    KitThreadAttachment attachment(legacy->scriptDomain);
    if (!attachment.IsAttached())
    {
        ReportAttachFailureOnce();
        // A zeroed block with a success code keeps the sound running in silence, where an error
        // code would report a failed read to the kit.
        std::memset(data, 0, dataLength);
        return akit::kOk;
    }
    // Whatever the script code raises is reported here, never carried into the kit.
    corvane::CatchAtHostBoundary(kReadSignature, [&] {
        ScriptBufferHolder& holder = GetAudioManager().GetScriptBufferHolder();
        // The array belongs to the audio manager's holder, not to this clip. The mutex therefore
        // stays locked from fetching the array until its samples are copied out, and a script
        // reader that runs long holds up other users of the same mutex.
        ScopedMutexLock lock(holder.GetPCMMutex());
        ScriptingArrayPtr samples = holder.GetPCMArray(count);
        // Leaves the lambda, not the callback, which still answers success.
        if (samples == nullptr)
            return;
        ScriptingInvocation invocation(legacy->pcmReaderMethod);
        invocation.object = GetScriptingWrapper(clip);
        invocation.logContextInstanceID = clip->GetInstanceID();
        invocation.arguments.AddArray(samples);
        ScriptingExceptionPtr exception = nullptr;
        if (!invocation.Check())
            return;
        invocation.Invoke(&exception);
        // Copied out after a call without an exception, so a block the script had half filled when
        // it threw does not reach the kit.
        if (exception == nullptr && count > 0)
            std::memcpy(data, ScriptingArrayElementAddress(samples, 0, sizeof(float)), count * sizeof(float));
    });
    return akit::kOk;
}

// Tells the script reader about a seek. The position is passed on as the kit gave it, and the time
// unit is not looked at.
int AudioClip::ScriptPCMSetPositionCallback(akit::Sound* sound, int, unsigned int position, akit::TimeUnit)
{
    AudioClip* clip = ClipOfKitSound(sound);
    if (clip == nullptr)
        return akit::kErrFileCouldNotSeek;
    const LegacyData* legacy = clip->m_LegacyData;
    if (legacy == nullptr)
    {
        ReportNonLegacyClip(*clip, kSetPositionSignature);
        return akit::kErrFileCouldNotSeek;
    }
    KitThreadAttachment attachment(legacy->scriptDomain);
    if (!attachment.IsAttached())
    {
        ReportAttachFailureOnce();
        // The seek itself still counts as done; the script is just not told of it.
        return akit::kOk;
    }
    corvane::CatchAtHostBoundary(kSetPositionSignature, [&] {
        ScriptingInvocation invocation(legacy->setPositionMethod);
        invocation.object = GetScriptingWrapper(clip);
        invocation.logContextInstanceID = clip->GetInstanceID();
        invocation.arguments.AddInt(int32_t(position));
        invocation.InvokeChecked();
    });
    return akit::kOk;
}
