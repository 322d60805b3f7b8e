#pragma once

#include "Runtime/Audio/sound/SoundHandle.h"

namespace akit
{
struct CreateSoundExInfo;
}

// Owns every kit sound the engine opens: creates instances from resources or from kit sounds made
// elsewhere, follows non-blocking opens frame by frame, starts the channels that waited for a load
// and releases kit sounds only once the kit has finished opening them. Main thread only, except
// CreateFMODSound, which the loading thread may call.
class SoundManager
{
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    SoundHandle GetHandle(const StreamedResource& resource, int32_t subsoundIndex, uint32_t mode, uint32_t flags,
                          SampleClip* clip, bool forceNew);
    int CreateFMODSound(SoundHandle::Instance** instance, const char* name, uint32_t mode, SampleClip* clip,
                        uint32_t length, uint32_t fileOffset, akit::CreateSoundExInfo* exInfo);
    SoundHandle IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags,
                                   int32_t subsoundIndex, SoundHandle::LoadState state);
    SoundHandle GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip);
    int CreateSoundInternal(const char* name, uint32_t mode, akit::CreateSoundExInfo* exInfo, SoundHandle& handle,
                            uint32_t flags, SampleClip* clip);

    void DisposeSound(SoundHandle::Instance* instance);
    void Update();
    void UpdateChannels();
    void FlushDisposedSounds();

    void RegisterModifiedClip(SampleClip& clip);
    void UnloadClip(SampleClip& clip);
    // A clip that goes: the sounds that outlive it (still playing) no longer name it.
    void DetachClip(const SampleClip& clip);
    void OnExitPlayMode();
    static void OnExitPlayModeStatic();

    // How long unloading waits for the kit to finish opening a disposed sound before it leaves the
    // sound to the kit's own release (a stalled download must not hang unload or shutdown).
    static void SetFlushTimeoutMilliseconds(int milliseconds);
    // The sub-sound at the index of a container; null when it has none or the kit refuses the index.
    static akit::Sound* GetSubSound(akit::Sound* sound, int32_t index);

    size_t GetLoadingCount() const { return m_Loading.size(); }
    size_t GetLoadedCount() const { return m_Loaded.size(); }
    size_t GetDisposedCount() const { return m_Disposed.size(); }
    size_t GetChannelCount() const { return m_Channels.size(); }
    List<SampleClip>& GetModifiedClips() { return m_ModifiedClips; }

private:
    friend class SoundChannelInstance;
    friend class SoundHandle::Instance;

    void StartPendingChannels(SoundHandle::Instance& instance);
    void AbandonStalledDisposals();

    List<SoundChannelInstance> m_Channels;
    List<SoundHandle::Instance> m_Loading;
    List<SoundHandle::Instance> m_Loaded;
    List<SoundHandle::Instance> m_Disposed;
    List<SampleClip> m_ModifiedClips;
};

// The audio manager's sound manager; null while the kit is down.
SoundManager* GetSoundManager();
