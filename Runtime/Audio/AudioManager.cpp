/*
 * Starts the audio kit, drives it every frame and takes it down again. AwakeFromLoad starts it
 * through InitAudioKit, or restarts it when loaded settings differ from m_ActiveConfiguration.
 * Update then starts queued sources, steps listeners and sources, refreshes the state shared with
 * effects and lets the kit update. Script filters, clips and sounds hold kit objects, so
 * CloseAudioKit lets go of them before it closes the system, and RestartAudioKit brings filters
 * and clips back afterwards. A null m_KitSystem means there is no audio, which Update, FixedUpdate
 * and UpdatePauseState check first.
 */
#include "Runtime/Audio/AudioManager.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/AudioFilterChain.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioKitHostCallbacks.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioSourceRolloff.h"
#include "Runtime/Audio/ScriptBufferHolder.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr char kAudioManagerSource[] = "Runtime/Audio/AudioManager";
constexpr char kFailedToInitialize[] = "Audio kit failed to initialize ... ";
constexpr char kFailedSystemCallbacks[] = "Audio kit failed to setup system callbacks ... ";
constexpr char kFailedChannelCallbacks[] = "Audio kit failed to setup channel callbacks ... ";
constexpr char kFailedChannelGroups[] = "Audio kit failed to setup channel groups ... ";
constexpr unsigned int kStreamBufferBytes = 64000;

// Holds a loaded value in [low, high]; a NaN becomes low.
float ClampSetting(float value, float low, float high)
{
    // Comparing a NaN is false, which takes the low branch. In [0, 10], 12 gives 10 and -1 gives
    // 0.
    return value >= low ? std::min(value, high) : low;
}

// Every clip, in instance-ID order so that a restart treats them alike each time.
template<class Action>
void ForEachAudioClip(Action action)
{
    dynamic_array<Object*> clips(MemoryLabel::TempAlloc);
    FindObjectsOfClass(AudioClip::kClassID, clips, FoundObjectOrder::kByInstanceID);
    for (Object* clip : clips)
        action(static_cast<AudioClip&>(*clip));
}

}

// For calls whose failure is logged but does not stop the work; CheckKitResult serves those that
// do. The call is turned into text as written, and the line is that of the use.
#define AUDIO_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kAudioManagerSource, __LINE__)

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Volume(1.0f),
      m_AppliedVolume(1.0f),
      m_RolloffScale(1.0f),
      m_ListenerPaused(false),
      m_PlayerPaused(false),
      m_DopplerFactor(1.0f),
      m_KitSystem(nullptr),
      m_ChannelGroup_KitMaster(nullptr),
      m_ChannelGroup_FX_IgnoreVolume(nullptr),
      m_ChannelGroup_FX_UseVolume(nullptr),
      m_ChannelGroup_NoFX_IgnoreVolume(nullptr),
      m_ChannelGroup_NoFX_UseVolume(nullptr),
      m_DriverCaps(0),
      m_DriverSpeakerMode(akit::kSpeakerModeStereo),
      m_DefaultSpeakerMode(akit::kSpeakerModeStereo),
      m_SampleRate(0),
      m_DSPBufferSize(0),
      m_VirtualVoiceCount(512),
      m_RealVoiceCount(32),
      m_ActiveConfiguration{akit::kSpeakerModeStereo, 0, 0, 512, 32, false},
      m_LastKitErrorResult(0),
      m_PausedDSPTime(0),
      m_PauseStartClock(0),
      m_DefaultDSPBufferLength(0),
      m_DisableAudio(false),
      m_VirtualizeEffects(true),
      m_ConfigurationChanged(false),
      m_DeviceChanged(false),
      m_ResetRequested(false),
      m_NotificationDepth(0),
      m_ScriptBufferHolder(nullptr),
      m_MasterUnit(nullptr),
      m_SoundManager(nullptr),
      m_RequestedOutputDevice{},
      m_CurrentOutputDevice{}
{
    // The callback is static and looks the manager up on each call, so the destructor has to
    // unregister exactly this function.
    GetEngineCallbackRegistry().list1.Register(&AudioManager::RefreshScriptBufferHolder);
}

AudioManager::~AudioManager()
{
    GetEngineCallbackRegistry().list1.Unregister(&AudioManager::RefreshScriptBufferHolder);
}

void AudioManager::RefreshScriptBufferHolder()
{
    AudioManager* audio = GetAudioManagerIfExists();
    if (audio == nullptr)
        return;
    // Read before GetScriptBufferHolder, which creates the holder when there is none; afterwards a
    // new holder could not be told from an old one.
    const bool existed = audio->m_ScriptBufferHolder.load(std::memory_order_acquire) != nullptr;
    ScriptBufferHolder& holder = audio->GetScriptBufferHolder();
    // A holder made just now has its arrays already.
    if (existed)
        holder.Allocate();
}

int32_t AudioManager::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Volume, "m_Volume", kMetaDebugProperty);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_SpatializerPlugin, "m_SpatializerPlugin");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Transfer(m_VirtualizeEffects, "m_VirtualizeEffects");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(AudioManager)

void AudioManager::Reset()
{
    Super::Reset();
    // These are the constructor's defaults, so the two lists must change together.
    // m_ActiveConfiguration and m_AppliedVolume are left alone, because they describe the running
    // kit and not the settings.
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = akit::kSpeakerModeStereo;
    m_SampleRate = 0;
    m_DSPBufferSize = 0;
    m_VirtualVoiceCount = 512;
    m_RealVoiceCount = 32;
    m_SpatializerPlugin.clear();
    m_DisableAudio = false;
    m_VirtualizeEffects = true;
    m_RequestedOutputDevice = DeviceId{};
    m_CurrentOutputDevice = DeviceId{};
}

void AudioManager::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded data may hold anything, so each value is forced into its range: a volume of 1.5
    // becomes 1, a speaker mode of 0 becomes 1 and 300 real voices become 255.
    m_Volume = ClampSetting(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = ClampSetting(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = ClampSetting(m_DopplerFactor, 0.0f, 10.0f);
    m_DefaultSpeakerMode = std::clamp<int32_t>(m_DefaultSpeakerMode, 1, 7);
    m_SampleRate = std::clamp<int32_t>(m_SampleRate, 0, 96000);
    m_DSPBufferSize = std::clamp<int32_t>(m_DSPBufferSize, 0, 8192);
    m_VirtualVoiceCount = std::clamp<int32_t>(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = std::clamp<int32_t>(m_RealVoiceCount, 1, 255);
}

AudioManager::Configuration AudioManager::GetRequestedConfiguration() const
{
    // The values are matched by position with the members of Configuration. Five of them are plain
    // integers, so a swapped pair would compile without a word.
    return Configuration{m_DefaultSpeakerMode, m_SampleRate,     m_DSPBufferSize,
                         m_VirtualVoiceCount,  m_RealVoiceCount, m_VirtualizeEffects};
}

// Only stores the values, without clamping them. The running kit keeps its old setup until it is
// restarted, and m_ActiveConfiguration shows the difference until then.
void AudioManager::SetRequestedConfiguration(const Configuration& configuration)
{
    m_DefaultSpeakerMode = configuration.speakerMode;
    m_SampleRate = configuration.sampleRate;
    m_DSPBufferSize = configuration.dspBufferSize;
    m_VirtualVoiceCount = configuration.virtualVoiceCount;
    m_RealVoiceCount = configuration.realVoiceCount;
    m_VirtualizeEffects = configuration.virtualizeEffects;
}

// Besides logging, keeps the text and code of the latest failure in m_LastErrorString and
// m_LastKitErrorResult; a success leaves both as they were.
bool AudioManager::CheckKitResult(int result, const char* message)
{
    if (result == akit::kOk)
        return true;
    m_LastErrorString = akit::ErrorText(result);
    m_LastKitErrorResult = result;
    ErrorStringF("%s%s", message, m_LastErrorString.c_str());
    return false;
}

bool AudioManager::InitAudioKit()
{
    if (m_DisableAudio)
        return false;
    const std::string level = GetFirstCommandLineValue("audiokitdebuglevel");
    // A missing value or one that is not a number gives level 0.
    akit::Debug_SetLevel(level.empty() ? 0 : std::atoi(level.c_str()));

    // A restart comes here with the system closed but not released, and so skips this block and
    // uses the same system again.
    if (!m_KitSystem)
    {
        // Has to come before System_Create, so that the system's own memory already comes from the
        // engine's allocator.
        akit::Memory_Initialize(nullptr, 0, AudioKitAllocate, AudioKitReallocate, AudioKitFree, akit::kMemoryAll);
        if (!CheckKitResult(akit::System_Create(&m_KitSystem), kFailedToInitialize))
            return false;
        AUDIO_KIT_LOGGED(
            m_KitSystem->setFileSystem(AudioKitFileOpen, AudioKitFileClose, AudioKitFileRead, AudioKitFileSeek, -1));
    }
    unsigned int version = 0;
    AUDIO_KIT_LOGGED(m_KitSystem->getVersion(&version));

    if (!InitializeOutput())
    {
        // Without an output the half-started system is closed, released and forgotten, in that
        // order. Setting m_DisableAudio keeps later calls from trying again until the setting is
        // loaded or reset anew.
        CloseAudioKit();
        m_KitSystem->release();
        m_KitSystem = nullptr;
        m_DisableAudio = true;
        return false;
    }

    // The first failure ends the chain, so later calls never run on a system that lacks an earlier
    // step. Each one passes its own message for the log.
    if (!CheckKitResult(m_KitSystem->setStreamBufferSize(kStreamBufferBytes, akit::kTimeUnitRawBytes),
                        kFailedToInitialize) ||
        !CheckKitResult(m_KitSystem->setCallback(&AudioManager::SystemCallback), kFailedSystemCallbacks) ||
        !CheckKitResult(m_KitSystem->set3DRolloffCallback(&AudioSourceRolloffCallback), kFailedChannelCallbacks) ||
        !CheckKitResult(m_KitSystem->getMasterChannelGroup(&m_ChannelGroup_KitMaster), kFailedChannelGroups))
        return false;

    // The shared clock is set from the kit's before the master unit exists. From then on
    // AudioKitMasterProcess adds each block's length on the mixer thread, and a store made later
    // would wipe out blocks already counted. From 48000, one block of 1024 frames leads to 49024.
    AudioEffectSharedState& shared = GetAudioEffectSharedState();
    int rate = 0;
    unsigned int bufferLength = 0;
    unsigned int high = 0, low = 0;
    m_KitSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_KitSystem->getDSPBufferSize(&bufferLength, nullptr);
    m_KitSystem->getDSPClock(&high, &low);
    shared.sampleRate = uint32_t(rate);
    shared.dspBufferLength = bufferLength;
    shared.dspClock = uint64_t(high) << 32 | low;

    CreateMasterUnit();
    if (!BuildGroupTree())
        return false;
    RerouteSFXReverb();

    // Marks the requested settings as the running ones, so AwakeFromLoad sees no difference and
    // does not restart a kit that has just started.
    m_ActiveConfiguration = GetRequestedConfiguration();
    m_SoundManager = KS_NEW(SoundManager, MemoryLabel::Audio)();
    return true;
}

// A failure here is logged and start-up goes on, but without this unit nothing advances the shared
// DSP clock.
void AudioManager::CreateMasterUnit()
{
    akit::DSPDescription description = {};
    // The description starts zeroed and the copy leaves out the last byte, so the name always ends
    // in a NUL.
    std::strncpy(description.name, "MasterUnit", sizeof(description.name) - 1);
    description.read = AudioKitMasterProcess;
    if (!AUDIO_KIT_LOGGED(m_KitSystem->createDSP(&description, &m_MasterUnit)))
        return;
    AUDIO_KIT_LOGGED(m_ChannelGroup_KitMaster->addDSP(m_MasterUnit, NULL));
}

bool AudioManager::BuildGroupTree()
{
    // Builds two branches under the master, one with effects and one without. In each, the
    // UseVolume group sits inside the IgnoreVolume group, so a volume set on the inner group
    // leaves sounds placed directly in the outer one unchanged, while filters on FX_IgnoreVolume
    // reach both groups of their branch. The chain stops at the first failure, so no group is
    // linked before all four exist.
    return CheckKitResult(m_KitSystem->createChannelGroup("FxPre", &m_ChannelGroup_FX_IgnoreVolume),
                          kFailedChannelGroups) &&
           CheckKitResult(m_KitSystem->createChannelGroup("FxVol", &m_ChannelGroup_FX_UseVolume),
                          kFailedChannelGroups) &&
           CheckKitResult(m_KitSystem->createChannelGroup("DirectPre", &m_ChannelGroup_NoFX_IgnoreVolume),
                          kFailedChannelGroups) &&
           CheckKitResult(m_KitSystem->createChannelGroup("DirectVol", &m_ChannelGroup_NoFX_UseVolume),
                          kFailedChannelGroups) &&
           CheckKitResult(m_ChannelGroup_KitMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume), kFailedChannelGroups) &&
           CheckKitResult(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume),
                          kFailedChannelGroups) &&
           CheckKitResult(m_ChannelGroup_KitMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), kFailedChannelGroups) &&
           CheckKitResult(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume),
                          kFailedChannelGroups);
}

// Closes the system but does not release it: a restart opens the same one again, while
// CleanupBeforeDelete and a failed start release it themselves.
void AudioManager::CloseAudioKit()
{
    if (!m_KitSystem)
        return;
    // Script filters' effects go with the kit; their bypass comes back with the next one.
    AudioFilterChain::ReleaseAllKeepingBypass();
    // Clips let go of their sounds, and their sounds go before the system that made them.
    ForEachAudioClip([](AudioClip& clip) { clip.Cleanup(); });
    if (m_SoundManager)
        KS_DELETE(m_SoundManager, MemoryLabel::Audio);
    m_SoundManager = nullptr;
    akit::ChannelGroup** groups[] = {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
                                     &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume};
    // Each pointer becomes null even when its release fails, so ApplyFilters and
    // ApplyVolumeAndSpatialSettings find no group instead of a stale one.
    for (akit::ChannelGroup** group : groups)
    {
        if (*group)
            AUDIO_KIT_LOGGED((*group)->release());
        *group = nullptr;
    }
    if (m_MasterUnit)
        AUDIO_KIT_LOGGED(m_MasterUnit->release());
    m_MasterUnit = nullptr;
    // This group was fetched from the system and not created here, so it is forgotten without a
    // release.
    m_ChannelGroup_KitMaster = nullptr;
    AUDIO_KIT_LOGGED(m_KitSystem->close());
    ++m_KitGeneration;
}

void AudioManager::RestartAudioKit()
{
    if (!m_KitSystem)
        return;
    // The order matters: clips can load only into a running kit, and the script filters need their
    // new effects and bypass before the listeners hang them on the new groups.
    CloseAudioKit();
    InitAudioKit();
    // A clip that kept its data loaded (preloaded, or loaded on demand) has it again at once.
    ForEachAudioClip([](AudioClip& clip) { clip.Reload(); });
    AudioFilterChain::RecreateAll();
    for (List<AudioListener>::iterator it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
        it->GetData()->ApplyFilters();
    // Without this flag NotifyConfigurationChanged would return at once. m_DeviceChanged is left
    // as it is, so scripts learn whether a device change was behind the restart.
    m_ConfigurationChanged = true;
    NotifyConfigurationChanged();
}

void AudioManager::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    if (m_DisableAudio)
        return;
    if (!m_KitSystem)
    {
        InitAudioKit();
        // A kit started from nothing begins with the listener pause lifted; a restart keeps the
        // pause.
        m_ListenerPaused = false;
        if (!m_KitSystem)
            return;
    }
    const Configuration& active = m_ActiveConfiguration;
    // These five settings take effect only when the kit starts, so going from 32 to 64 real voices
    // means a restart. m_VirtualizeEffects is left out because the sources can follow it while the
    // kit runs.
    if (active.sampleRate != m_SampleRate || active.dspBufferSize != m_DSPBufferSize ||
        active.speakerMode != m_DefaultSpeakerMode || active.virtualVoiceCount != m_VirtualVoiceCount ||
        active.realVoiceCount != m_RealVoiceCount)
    {
        RestartAudioKit();
        if (!m_KitSystem)
            return;
    }
    else if (active.virtualizeEffects != m_VirtualizeEffects)
    {
        // A spatializer rested while its source was virtual runs again once virtual sources no
        // longer rest theirs, and rests now where they do.
        for (ListNode<AudioSource>& link : m_PlayingSources)
            link.GetData()->UpdateSpatializerActivity(true);
        m_ActiveConfiguration.virtualizeEffects = m_VirtualizeEffects;
    }
    ApplyVolumeAndSpatialSettings();
}

void AudioManager::ApplyVolumeAndSpatialSettings()
{
    // Needs an existing m_KitSystem, which AwakeFromLoad has checked. Only the two UseVolume
    // groups get the volume, which gives the IgnoreVolume groups their effect.
    m_AppliedVolume = m_Volume;
    if (m_ChannelGroup_FX_UseVolume)
        AUDIO_KIT_LOGGED(m_ChannelGroup_FX_UseVolume->setVolume(m_AppliedVolume));
    if (m_ChannelGroup_NoFX_UseVolume)
        AUDIO_KIT_LOGGED(m_ChannelGroup_NoFX_UseVolume->setVolume(m_AppliedVolume));
    AUDIO_KIT_LOGGED(m_KitSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale));
}

void AudioManager::Update()
{
    if (!m_KitSystem)
        return;
    // Queued sources start first, so they are already in the playing list when the sources are
    // stepped and the kit updates.
    ProcessScheduledSources();
    StepListenersAndSources(false);
    AudioEffectSharedState& shared = GetAudioEffectSharedState();
    int rate = 0;
    m_KitSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    shared.sampleRate = uint32_t(rate);
    // Loading and storing separately is enough, because the flags are written on the main thread
    // only. The running bit is added each time, and the pause bit follows m_PlayerPaused: 0x3
    // becomes 0x1 once the player pause ends.
    uint32_t flags = shared.flags.load() | AudioEffectSharedState::kFlagRunning;
    flags = m_PlayerPaused ? (flags | AudioEffectSharedState::kFlagPlayerPaused)
                           : (flags & ~AudioEffectSharedState::kFlagPlayerPaused);
    shared.flags = flags;
    AUDIO_KIT_LOGGED(m_KitSystem->update());
    if (m_ResetRequested)
    {
        // Cleared before the restart, so that a request made while it runs is kept for the next
        // Update.
        m_ResetRequested = false;
        RestartAudioKit();
    }
    // After a restart the flag has usually been used up already; this call reports changes that
    // were flagged without one.
    NotifyConfigurationChanged();
}

void AudioManager::ScheduleSource(AudioSource* source, double delay)
{
    // Unlinking first means that a source scheduled twice waits once, at the end of the queue and
    // with the newer delay.
    source->m_ScheduledLink.RemoveFromList();
    source->m_ScheduledDelay = delay;
    m_ScheduledSources.push_back(source->m_ScheduledLink);
}

void AudioManager::UnscheduleSource(AudioSource* source)
{
    // Touches the waiting queue only; a source that has already started keeps its place in the
    // playing list.
    source->m_ScheduledLink.RemoveFromList();
}

void AudioManager::AddAudioSource(AudioSource* source)
{
    // A source that is already linked keeps its place, so adding it again changes nothing.
    if (!source->m_PlayingLink.IsInList())
        m_PlayingSources.push_back(source->m_PlayingLink);
}

void AudioManager::RemoveAudioSource(AudioSource* source)
{
    source->m_PlayingLink.RemoveFromList();
}

void AudioManager::ProcessScheduledSources()
{
    // Clock and rate are read once for the whole queue, so sources scheduled together measure
    // their delays from the same moment. The caller has checked that the kit exists.
    int rate = 0;
    m_KitSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    const uint64_t now = GetDSPClock();
    while (!m_ScheduledSources.empty())
    {
        AudioSource* source = m_ScheduledSources.front().GetData();
        // Unlinked before it starts, so the loop moves on to the next entry and StartScheduled
        // finds the source in the playing list only.
        source->m_ScheduledLink.RemoveFromList();
        AddAudioSource(source);
        source->StartScheduled(now, rate);
    }
}

void AudioManager::FixedUpdate()
{
    if (m_KitSystem)
        StepListenersAndSources(true);
}

uint64_t AudioManager::GetDSPClock() const
{
    if (!m_KitSystem)
        return 0;
    unsigned int high = 0, low = 0;
    if (!AUDIO_KIT_LOGGED(m_KitSystem->getDSPClock(&high, &low)))
        return 0;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return uint64_t(high) << 32 | low;
}

void AudioManager::SetPause(bool pause)
{
    // The listener's pause and the player's are kept apart, so lifting one does not end the other.
    // The new state is remembered even when there is no kit.
    if (m_ListenerPaused == pause)
        return;
    m_ListenerPaused = pause;
    UpdatePauseState();
}

void AudioManager::SetPlayerPause(bool pause)
{
    if (m_PlayerPaused == pause)
        return;
    m_PlayerPaused = pause;
    UpdatePauseState();
}

void AudioManager::UpdatePauseState()
{
    if (!m_KitSystem)
        return;
    const uint64_t now = GetDSPClock();
    // The two pauses count as one stretch, from the first to begin until both have ended. If the
    // listener pauses at clock 1000, the player at 3000 and the last one ends at 5000,
    // m_PausedDSPTime grows by 4000. A start clock of 0 stands for no pause under way.
    if (m_ListenerPaused || m_PlayerPaused)
    {
        if (m_PauseStartClock == 0)
            m_PauseStartClock = now;
    }
    else if (m_PauseStartClock != 0)
    {
        m_PausedDSPTime += now - m_PauseStartClock;
        m_PauseStartClock = 0;
    }
    for (ListNode<AudioSource>& link : m_PlayingSources)
        link.GetData()->UpdatePauseState();
}

void AudioManager::NotifyConfigurationChanged()
{
    if (!m_ConfigurationChanged)
        return;
    // Both flags are cleared before the script runs, so a change it causes raises them afresh and
    // is not lost.
    m_ConfigurationChanged = false;
    const bool deviceChanged = m_DeviceChanged;
    m_DeviceChanged = false;
    // Script code may change the configuration and so come back here. Depths 0 and 1 call the
    // script, depth 2 logs the error instead, and each path lowers the counter again at the end.
    const int32_t depth = m_NotificationDepth++;
    if (depth < 2)
    {
        ScriptingInvocation invocation(GetScriptingMethodOrLog("KestrumEngine.dll", "KestrumEngine", "AudioSettings",
                                                               "InvokeOnAudioConfigurationChanged"));
        if (invocation.method)
        {
            invocation.arguments.AddBoolean(deviceChanged);
            invocation.InvokeChecked();
        }
    }
    else
        ErrorString("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls "
                    "have been aborted after two recursions. Use the deviceWasChanged argument to only call "
                    "AudioSettings.SetConfiguration in response to device changes.");
    --m_NotificationDepth;
}

void AudioManager::CleanupBeforeDelete()
{
    // The sources and listeners stay; they link again with the next manager.
    m_ScheduledSources.clear();
    m_PlayingSources.clear();
    m_Listeners.clear();
    if (m_KitSystem)
    {
        // Close comes first, because it still needs the system to release groups, sounds and the
        // master unit.
        CloseAudioKit();
        m_KitSystem->release();
        m_KitSystem = nullptr;
    }
    // The kit is down: no callback borrows the arrays any more.
    KS_DELETE(m_ScriptBufferHolder.exchange(nullptr, std::memory_order_acq_rel), MemoryLabel::Audio);
    // Units made from these definitions went with the kit; each held its own reference.
    for (AudioEffectDefinitionHolder* holder : m_EffectDefinitions)
        KS_DELETE(holder, MemoryLabel::Audio);
    // The old array still holds pointers to the deleted holders, so an empty one takes its place.
    m_EffectDefinitions = dynamic_array<AudioEffectDefinitionHolder*>(MemoryLabel::Audio);
    Super::CleanupBeforeDelete();
}

ScriptBufferHolder& AudioManager::GetScriptBufferHolder()
{
    // The usual path takes no lock. The acquire pairs with the release store below, so a thread
    // that sees the pointer also sees the allocated arrays.
    if (ScriptBufferHolder* holder = m_ScriptBufferHolder.load(std::memory_order_acquire))
        return *holder;
    // The kit's threads may ask first; one of them makes it.
    std::lock_guard<std::mutex> creation(m_ScriptBufferHolderCreation);
    // Checked again under the lock, since another thread may have made the holder while this one
    // waited.
    ScriptBufferHolder* holder = m_ScriptBufferHolder.load(std::memory_order_acquire);
    if (holder == nullptr)
    {
        holder = KS_NEW(ScriptBufferHolder, MemoryLabel::Audio)();
        // The arrays are allocated before the pointer is published; otherwise another thread could
        // pick up a holder without them.
        holder->Allocate();
        m_ScriptBufferHolder.store(holder, std::memory_order_release);
    }
    return *holder;
}

SoundHandle::Instance* AudioManager::CreateFMODStreamSound(WWW* download, int soundType, int format, int frequency,
                                                           int channels, bool stream, bool compressed, SampleClip* clip)
{
    if (!m_KitSystem || !m_SoundManager || !download)
        return nullptr;
    // MPEG data is searched for its frames, while other types have their tags ignored. Streaming
    // wins over compressed: with both set, the sound is opened as a stream.
    uint32_t mode = soundType == akit::kSoundTypeMpeg
                        ? (akit::kMpegFrameSearch | akit::kSoftware | akit::k3D | akit::kLoopOff)
                        : (akit::kIgnoreTags | akit::kSoftware | akit::k3D | akit::kLoopOff);
    mode |= stream ? akit::kCreateStream : compressed ? akit::kCreateCompressedSample : akit::kCreateSample;
    if (soundType == akit::kSoundTypeRaw)
        mode |= akit::kOpenRaw;
    akit::CreateSoundExInfo info;
    // Fields not set below stay zero, and cbsize tells the kit how large the record is.
    std::memset(&info, 0, sizeof(info));
    info.cbsize = sizeof(info);
    info.decodeBufferSize = 16384;
    info.suggestedSoundType = soundType;
    info.format = format;
    info.defaultFrequency = frequency;
    info.numChannels = channels;
    info.userOpen = DownloadFileOpen;
    info.userClose = DownloadFileClose;
    info.userRead = DownloadFileRead;
    info.userSeek = DownloadFileSeek;
    // The kit keeps this plain pointer for its file callbacks, so the download has to stay alive
    // for as long as the sound may read from it.
    info.fileUserData = download;
    SoundHandle::Instance* instance = nullptr;
    // The kit names the sound by the URL; the download itself reaches the file callbacks.
    const int result = m_SoundManager->CreateFMODSound(&instance, download->GetUrl().c_str(), mode, clip, 0, 0, &info);
    if (result != akit::kOk)
    {
        // The failure is only stored, not logged as CheckKitResult would do; the caller learns of
        // it from the null result.
        m_LastErrorString = akit::ErrorText(result);
        m_LastKitErrorResult = result;
        return nullptr;
    }
    return instance;
}

// For callers that need the manager to exist; code that may run without one uses
// GetAudioManagerIfExists and checks for null. Both casts rely on the slot holding an
// AudioManager.
AudioManager& GetAudioManager()
{
    return static_cast<AudioManager&>(GetManagerInSlot(kAudioManagerSlot));
}

AudioManager* GetAudioManagerIfExists()
{
    return static_cast<AudioManager*>(GetManagerInSlotIfAny(kAudioManagerSlot));
}
