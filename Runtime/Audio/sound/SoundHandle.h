#pragma once

#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/Serialization/Files/StreamedResource.h"

#include <cstdint>

namespace akit
{
class Sound;
}
class SampleClip;
class SoundChannel;
class SoundChannelInstance;

// A counted reference to the one owner of a kit sound (SoundHandle::Instance). The handle outlives
// the instance safely: once the instance is gone, operator-> is null and the load state Unloaded.
class SoundHandle
{
public:
    enum LoadState : int32_t
    {
        Unloaded = 0,
        Loading = 1,
        LoadingSubSound = 2,
        Loaded = 3,
        Failed = 4,
    };

    enum Flags : uint32_t
    {
        // GetHandle may hand out an already loaded instance of the same data.
        ShareLoaded = 1,
        // A channel asked for while the instance already plays one gets an instance of its own.
        InstancePerChannel = 2,
    };

    class Instance;
    typedef WeakPtr<Instance>::SharedData SharedData;

    SoundHandle() : m_Shared(nullptr) {}
    // Takes one further reference on the record.
    explicit SoundHandle(SharedData* shared);
    SoundHandle(const SoundHandle& other);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();

    void Release();
    Instance* operator->() const;
    Instance* GetInstance() const { return operator->(); }
    bool IsNull() const { return m_Shared == nullptr; }
    bool operator==(const SoundHandle& other) const { return m_Shared == other.m_Shared; }

    LoadState GetLoadState() const;
    // Length in milliseconds; 0 unless the sound is loaded.
    float GetLengthMS() const;
    SoundChannel CreateChannel(bool paused);
    // True when the sound was opened as a stream.
    bool IsStream() const;
    // The clip whose own handle names this record lets it go (a stream's channel ended).
    void ReleaseFromClip();

private:
    SharedData* m_Shared;
};

// The one owner of a kit sound: its load state, its channels and the channels waiting for it.
class SoundHandle::Instance
{
public:
    Instance(uint32_t mode, SampleClip* clip);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    static uint32_t GetUserDataTag();

    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    void UpdateLoadState();
    // Stops its channels, cuts every handle off and hands itself to the manager's disposal.
    void Dispose();
    // Disposes a loaded or failed instance that only its own reference still names.
    void ReleaseIfNotReferenced();

    LoadState GetLoadState() const { return m_LoadState; }
    uint32_t GetMode() const { return m_Mode; }
    uint32_t GetFlags() const { return m_Flags; }
    SampleClip* GetClip() const { return m_Clip; }
    const StreamedResource& GetResource() const { return m_Resource; }
    int32_t GetSubsoundIndex() const { return m_SubsoundIndex; }
    bool IsDisposed() const { return m_Disposed; }
    SharedData* GetSharedData() const { return m_SharedData; }
    Instance* GetNextSibling() const { return m_NextSibling; }
    size_t GetPendingStartCount() const { return m_PendingStarts.size(); }
    size_t GetChannelCount() const { return m_Channels.size(); }

    ListNode<Instance> m_ManagerLink;
    SoundUserDataGeneric m_UserData;
    int32_t m_SubsoundIndex;
    List<SoundChannelInstance> m_Channels;
    akit::Sound* m_FSB;
    akit::Sound* m_Sound;
    LoadState m_LoadState;
    uint32_t m_Mode;
    SampleClip* m_Clip;
    uint32_t m_Flags;
    StreamedResource m_Resource;
    List<SoundChannelInstance> m_PendingStarts;
    Instance* m_PreviousSibling;
    Instance* m_NextSibling;
    bool m_Disposed;
    SharedData* m_SharedData;

private:
    friend class SoundManager;
    void LinkSiblingAfter(Instance& other);
    void LeaveSiblingRing();
    // Starts a kit channel for the wrapper; the kit's result.
    int StartChannel(SoundChannelInstance& channel);
    void LogPlayFailure(int result);
};
