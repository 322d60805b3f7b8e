#pragma once

#include "Runtime/Audio/AudioEffectSharedState.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <atomic>
#include <mutex>
#include <string>

namespace akit
{
class System;
class ChannelGroup;
class DSP;
struct Guid;
}
class AudioEffectDefinitionHolder;
class AudioListener;
class AudioSource;
class ScriptBufferHolder;
class SoundManager;
class SampleClip;
class WWW;

// The project-wide owner of the audio kit (manager slot 3): it starts the kit with the project's
// audio settings, builds the four channel groups every sound leaves through, follows pause and
// the kit's DSP clock, restarts the kit when the configuration or the output device changes and
// tells scripts about it. Main thread only; the kit calls the memory, file and master-unit
// callbacks on its own threads.
class AudioManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 11;
    static constexpr char kClassName[] = "AudioManager";
    typedef GlobalGameManager Super;

    // The requested or running configuration of the kit.
    struct Configuration
    {
        int32_t speakerMode;
        int32_t sampleRate;
        int32_t dspBufferSize;
        int32_t virtualVoiceCount;
        int32_t realVoiceCount;
        bool virtualizeEffects;
    };

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    // Starts the kit; false when audio is disabled or a step fails.
    bool InitAudioKit();
    // Driver, speaker mode, buffers, format, voices and the kit's init.
    bool InitializeOutput();
    // Takes every kit object down and closes the kit; the system object stays for a new start.
    void CloseAudioKit();
    void RestartAudioKit();
    // True for success; otherwise records the error, logs message + the kit's text, false.
    bool CheckKitResult(int result, const char* message);
    void NotifyConfigurationChanged();

    void Update();
    void FixedUpdate();

    akit::System* GetKitSystem() const { return m_KitSystem; }
    akit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    akit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    akit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    akit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    // A kit sound over a download's bytes, for the download's clip; null (with the kit's text in
    // GetLastErrorString, not logged) when the kit refuses it or is down.
    SoundHandle::Instance* CreateFMODStreamSound(WWW* download, int soundType, int format, int frequency, int channels,
                                                 bool stream, bool compressed, SampleClip* clip);
    // The sound manager; null while the kit is down.
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    // The holder of the script sample arrays, made on first use (from any thread).
    ScriptBufferHolder& GetScriptBufferHolder();
    // The engine callback (list 1) the manager registers while it exists: makes the holder when it
    // is missing, then makes its arrays again for the kit's current block size and channels.
    static void RefreshScriptBufferHolder();
    // The registry of effect definitions the native plug-ins offer (GetAudioEffectDefinitions
    // refreshes it); its holders are destroyed at shutdown.
    dynamic_array<AudioEffectDefinitionHolder*>& GetEffectDefinitionList() { return m_EffectDefinitions; }
    // Counts the kit's shutdowns: kit objects made before the last one are gone.
    uint32_t GetKitGeneration() const { return m_KitGeneration; }
    // The kit's DSP clock; 0 without a kit system.
    uint64_t GetDSPClock() const;

    // The sources: a played main channel waits in the pending-start list until the next Update
    // starts it; a source is in the playing list from then (or from a one-shot) until it stops.
    void ScheduleSource(AudioSource* source, double delay);
    void UnscheduleSource(AudioSource* source);
    void AddAudioSource(AudioSource* source);
    void RemoveAudioSource(AudioSource* source);
    size_t GetPlayingSourceCount() const { return m_PlayingSources.size(); }
    size_t GetScheduledSourceCount() const { return m_ScheduledSources.size(); }

    // The enabled listeners, newest last; sources measure their distance to the newest.
    void AddAudioListener(AudioListener* listener);
    void RemoveAudioListener(AudioListener* listener);
    AudioListener* GetAudioListener();
    // Listener 0 of the kit; nothing without a kit system.
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                               const Vector3f& forward);

    void SetPause(bool pause);
    void SetPlayerPause(bool pause);
    bool IsPaused(bool ignoreListenerPause) const
    {
        return m_PlayerPaused || (m_ListenerPaused && !ignoreListenerPause);
    }
    uint64_t GetPausedDSPTime() const { return m_PausedDSPTime; }

    // Switches the kit to the driver with that identifier (null or empty: the default driver).
    bool SetOutputDevice(const akit::Guid* device);
    void SetRequestedOutputDevice(const akit::Guid* device);
    int GetNumOutputDrivers();
    bool HasSpatializerPlugin() const { return !m_SpatializerPlugin.empty(); }
    // The spatializer definition the settings name, or null when no plug-in gives it.
    AudioEffectDefinitionHolder* GetSpatializerDefinition() const;
    // Whether effects of channels that all went virtual are switched off.
    bool GetVirtualizeEffects() const { return m_VirtualizeEffects; }

    bool IsAudioDisabled() const { return m_DisableAudio; }
    const Configuration& GetActiveConfiguration() const { return m_ActiveConfiguration; }
    const std::string& GetLastErrorString() const { return m_LastErrorString; }
    int GetLastKitErrorResult() const { return m_LastKitErrorResult; }

    // The settings (setters apply nothing by themselves: AwakeFromLoad does).
    float GetVolume() const { return m_Volume; }
    float GetRolloffScale() const { return m_RolloffScale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    Configuration GetRequestedConfiguration() const;
    void SetRequestedConfiguration(const Configuration& configuration);
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }
    void SetSpatializerPlugin(const char* name) { m_SpatializerPlugin = name; }
    void SetVolume(float volume) { m_Volume = volume; }

    // The driver-list callback the kit calls from its update.
    static int SystemCallback(akit::System* system, int type, void* commandData1, void* commandData2);

    void AwakeFromLoad(int32_t mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void CleanupBeforeDelete() override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

private:
    struct DeviceId
    {
        uint32_t words[4];
        bool IsEmpty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }
        bool operator==(const DeviceId& other) const;
    };
    static DeviceId ToDeviceId(const akit::Guid* guid);

    bool BuildGroupTree();
    void CreateMasterUnit();
    // Moves the kit's "SFX Reverb" units from the master group's output to below its chain.
    void RerouteSFXReverb();
    void UpdatePauseState();
    void ApplyVolumeAndSpatialSettings();
    void ProcessScheduledSources();
    // The Update (or FixedUpdate) of every listener, then of every playing source.
    void StepListenersAndSources(bool fixedStep);

    float m_Volume;
    float m_AppliedVolume;
    float m_RolloffScale;
    bool m_ListenerPaused;
    bool m_PlayerPaused;
    float m_DopplerFactor;
    akit::System* m_KitSystem;
    akit::ChannelGroup* m_ChannelGroup_KitMaster;
    akit::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume;
    akit::ChannelGroup* m_ChannelGroup_FX_UseVolume;
    akit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume;
    akit::ChannelGroup* m_ChannelGroup_NoFX_UseVolume;
    int32_t m_DriverCaps;
    int32_t m_DriverSpeakerMode;
    int32_t m_DefaultSpeakerMode;
    int32_t m_SampleRate;
    int32_t m_DSPBufferSize;
    int32_t m_VirtualVoiceCount;
    int32_t m_RealVoiceCount;
    CoreString m_SpatializerPlugin;
    Configuration m_ActiveConfiguration;
    std::string m_LastErrorString;
    int32_t m_LastKitErrorResult;
    uint64_t m_PausedDSPTime;
    uint64_t m_PauseStartClock;
    uint32_t m_DefaultDSPBufferLength;
    bool m_DisableAudio;
    bool m_VirtualizeEffects;
    bool m_ConfigurationChanged;
    bool m_DeviceChanged;
    bool m_ResetRequested;
    int32_t m_NotificationDepth;
    std::atomic<ScriptBufferHolder*> m_ScriptBufferHolder;
    std::mutex m_ScriptBufferHolderCreation;
    akit::DSP* m_MasterUnit;
    SoundManager* m_SoundManager;
    DeviceId m_RequestedOutputDevice;
    DeviceId m_CurrentOutputDevice;
    uint32_t m_KitGeneration = 0;
    dynamic_array<AudioEffectDefinitionHolder*> m_EffectDefinitions{MemoryLabel::Audio};
    List<AudioListener> m_Listeners;
    List<AudioSource> m_PlayingSources;
    List<AudioSource> m_ScheduledSources;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerIfExists();
