/*
 * Counts the references to a kit sound and carries that sound from opening to disposal. A handle
 * points at a shared record rather than at the sound; the record is cleared when its Instance
 * goes, so calls through a handle check for null first. The Instance polls the kit until its sound
 * is open, and channels asked for before that wait in m_PendingStarts. Dropping the last handle
 * passes a loaded or failed Instance to the manager, which deletes it later.
 */
#include "Runtime/Audio/sound/SoundHandle.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
constexpr char kSoundHandleSource[] = "Runtime/Audio/sound/SoundManager";

// Log messages use 0 when there is no clip, which is also the case after DetachClip has cleared
// m_Clip.
int ClipInstanceID(const SampleClip* clip)
{
    return clip ? clip->GetInstanceID() : 0;
}
}

// Logs a failing kit call together with its source text. The result is true on success, which
// GetLengthMS relies on.
#define HANDLE_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kSoundHandleSource, __LINE__)

// Handle --------------------------------------------------------------------------------------------

SoundHandle::SoundHandle(SharedData* shared) : m_Shared(shared)
{
    if (m_Shared)
        m_Shared->AddRef();
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Shared(other.m_Shared)
{
    if (m_Shared)
        m_Shared->AddRef();
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    AssertIsMainThread("SoundHandle& SoundHandle::operator=(const SoundHandle&)");
    if (m_Shared == other.m_Shared)
        return *this;
    // Read before the record changes hands, because m_Shared no longer leads to the old instance
    // afterwards.
    Instance* old = operator->();
    if (other.m_Shared)
        other.m_Shared->AddRef();
    SharedData* previous = m_Shared;
    m_Shared = other.m_Shared;
    if (previous)
        previous->Release();
    // Comes last, when this handle no longer counts. If it was the only handle, the count has just
    // dropped from 2 to 1 and the instance goes to disposal.
    if (old)
        old->ReleaseIfNotReferenced();
    return *this;
}

SoundHandle::~SoundHandle()
{
    if (!m_Shared)
        return;
    // Fetched before the release, which may free the record and with it the way to the instance.
    Instance* instance = m_Shared->GetObject();
    SharedData* shared = m_Shared;
    m_Shared = nullptr;
    shared->Release();
    if (instance)
        instance->ReleaseIfNotReferenced();
}

void SoundHandle::Release()
{
    *this = SoundHandle();
}

SoundHandle::Instance* SoundHandle::operator->() const
{
    return m_Shared ? m_Shared->GetObject() : nullptr;
}

SoundHandle::LoadState SoundHandle::GetLoadState() const
{
    AssertIsMainThread("SoundHandle::LoadState SoundHandleAPI::GetLoadState() const");
    const Instance* instance = operator->();
    return instance ? instance->m_LoadState : Unloaded;
}

float SoundHandle::GetLengthMS() const
{
    AssertIsMainThread("float SoundHandleAPI::GetLengthMS() const");
    const Instance* instance = operator->();
    // In the earlier states m_Sound may be null or still opening, so the length is asked for in
    // Loaded alone.
    if (!instance || instance->m_LoadState != Loaded)
        return 0.0f;
    unsigned int length = 0;
    if (!HANDLE_KIT_LOGGED(instance->m_Sound->getLength(&length, akit::kTimeUnitMs)))
        length = 0;
    return float(length);
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    AssertIsMainThread("SoundChannel SoundHandle::CreateChannel(bool)");
    Instance* instance = operator->();
    if (!instance || instance->m_LoadState == Failed)
        return SoundChannel();
    // The handle goes in by reference, since the instance may point it at a sibling that carries
    // the new channel.
    return instance->CreateChannel(*this, paused);
}

bool SoundHandle::IsStream() const
{
    const Instance* instance = operator->();
    return instance && (instance->m_Mode & akit::kCreateStream) != 0;
}

// Does nothing when the instance is gone or its clip was detached.
void SoundHandle::ReleaseFromClip()
{
    const Instance* instance = operator->();
    if (instance && instance->m_Clip)
        instance->m_Clip->ReleaseSoundHandle(*this);
}

// Instance ------------------------------------------------------------------------------------------

uint32_t SoundHandle::Instance::GetUserDataTag()
{
    static const uint32_t tag = SoundUserDataGeneric::TagOfTypeName("SoundHandle::Instance");
    return tag;
}

// The sibling pointers start out as a ring of one, so joining and leaving need no null checks. The
// kit receives the address of m_UserData, so an instance has to stay where it was allocated.
SoundHandle::Instance::Instance(uint32_t mode, SampleClip* clip)
    : m_ManagerLink(this),
      m_UserData{GetUserDataTag(), this, "SoundHandle::Instance"},
      m_SubsoundIndex(-1),
      m_FSB(nullptr),
      m_Sound(nullptr),
      m_LoadState(Unloaded),
      m_Mode(mode),
      m_Clip(clip),
      m_Flags(0),
      m_PreviousSibling(this),
      m_NextSibling(this),
      m_Disposed(false),
      m_SharedData(KS_NEW_ALIGNED(SharedData, MemoryLabel::Audio, 16)(this, MemoryLabel::Audio))
{
}

SoundHandle::Instance::~Instance()
{
    // Every pass must take the front channel off the list, or the loop would not end. A wrapper
    // without a running kit channel has no end callback to wait for and is deleted directly.
    while (!m_Channels.empty())
    {
        SoundChannelInstance* channel = m_Channels.front().GetData();
        if (channel->m_StoppedBeforeStart || !channel->m_FMODChannel)
            KS_DELETE(channel, MemoryLabel::Audio);
        else
        {
            // The kit's end callback deletes the wrapper; one it did not reach must not outlive its sound.
            channel->Stop();
            if (!m_Channels.empty() && m_Channels.front().GetData() == channel)
                KS_DELETE(channel, MemoryLabel::Audio);
        }
    }
    if (m_SharedData)
    {
        // Cleared before the release: handles may keep the record alive and must find null in it,
        // not a deleted instance.
        m_SharedData->Clear();
        m_SharedData->Release();
        m_SharedData = nullptr;
    }
    LeaveSiblingRing();
    // While m_FSB is set, m_Sound is null or one of its subsounds and goes with it, so one release
    // is enough. After a failed creation or an abandoned disposal both are null and nothing is
    // released.
    if (m_FSB)
        HANDLE_KIT_LOGGED(m_FSB->release());
    else if (m_Sound)
        HANDLE_KIT_LOGGED(m_Sound->release());
    m_ManagerLink.RemoveFromList();
    m_PendingStarts.clear();
    m_Channels.clear();
    m_Resource.m_Source.clear();
}

// Inserts this instance right behind the other: in a ring of first and second, linking a third
// after first gives first, third, second. other.m_NextSibling is overwritten at the end because
// the steps before still read it.
void SoundHandle::Instance::LinkSiblingAfter(Instance& other)
{
    LeaveSiblingRing();
    m_PreviousSibling = &other;
    m_NextSibling = other.m_NextSibling;
    other.m_NextSibling->m_PreviousSibling = this;
    other.m_NextSibling = this;
}

void SoundHandle::Instance::LeaveSiblingRing()
{
    // In a ring of one these writes store the instance's own address again, so leaving twice
    // changes nothing.
    m_PreviousSibling->m_NextSibling = m_NextSibling;
    m_NextSibling->m_PreviousSibling = m_PreviousSibling;
    m_PreviousSibling = m_NextSibling = this;
}

void SoundHandle::Instance::LogPlayFailure(int result)
{
    if (result == akit::kErrChannelAlloc)
        WarningStringF(ClipInstanceID(m_Clip), "Ran out of virtual channels. Sound will not be played.");
    else if (result == akit::kErrNotReady)
        WarningStringF(ClipInstanceID(m_Clip), "Streaming system overload -- deferring playback. FMOD Error: %s",
                       akit::ErrorText(result));
    else
        ErrorStringF(ClipInstanceID(m_Clip), "Sound could not be played. FMOD Error: %s", akit::ErrorText(result));
}

int SoundHandle::Instance::StartChannel(SoundChannelInstance& channel)
{
    AudioManager* audio = GetAudioManagerIfExists();
    akit::System* system = audio ? audio->GetKitSystem() : nullptr;
    if (!system)
        return akit::kErrInitialization;
    akit::Channel* kitChannel = nullptr;
    // Started paused, so that volume and other parameters can be set before anything is heard.
    const int result = system->playSound(-1, m_Sound, true, &kitChannel);
    if (result != akit::kOk)
        return result;
    // Success without a channel is turned into an error, so callers can count on a kit channel
    // after kOk.
    if (!kitChannel)
        return akit::kErrChannelAlloc;
    channel.SetFMODChannel(kitChannel);
    return akit::kOk;
}

SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    AssertIsMainThread("SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle&, bool)");
    if (m_LoadState == Failed)
        return SoundChannel();
    if (m_Disposed)
    {
        ErrorStringF(ClipInstanceID(m_Clip), "Error: Trying to play disposed sound!\n");
        return SoundChannel();
    }
    if ((m_Flags & InstancePerChannel) && !m_Channels.empty())
    {
        SoundManager* manager = GetSoundManager();
        if (!manager)
            return SoundChannel();
        // A new instance is forced, because the shared lookup could return this one, which is
        // already playing.
        SoundHandle sibling = manager->GetHandle(m_Resource, m_SubsoundIndex, m_Mode, m_Flags, m_Clip, true);
        Instance* instance = sibling.operator->();
        if (!instance)
            return SoundChannel();
        instance->LinkSiblingAfter(*this);
        if (instance->m_LoadState == Failed)
        {
            manager->DisposeSound(instance);
            return SoundChannel();
        }
        // From here on the caller's handle names the sibling, so handle and channel refer to the
        // same sound.
        handle = sibling;
        // The new sibling has no channels yet, so the call does not enter this branch again and
        // the recursion stays one level deep.
        if (instance->m_LoadState == Loaded)
            return instance->CreateChannel(handle, paused);
        SoundChannel channel = SoundChannel::Create(handle, paused);
        instance->m_PendingStarts.push_back(channel->m_PendingLink);
        instance->m_Channels.push_back(channel->m_InstanceLink);
        return channel;
    }

    SoundChannel channel = SoundChannel::Create(handle, paused);
    if (m_LoadState != Loaded)
    {
        // Joins both lists: m_PendingStarts to be started after loading, m_Channels so that
        // Dispose and the destructor can reach it.
        m_PendingStarts.push_back(channel->m_PendingLink);
        m_Channels.push_back(channel->m_InstanceLink);
        return channel;
    }
    const int result = StartChannel(*channel.operator->());
    if (result == akit::kOk)
    {
        m_Channels.push_back(channel->m_InstanceLink);
        return channel;
    }
    LogPlayFailure(result);
    // A busy streaming system is not treated as final: the caller still gets its channel. Other
    // errors delete the wrapper and return an empty one.
    if (result == akit::kErrNotReady)
    {
        m_PendingStarts.push_back(channel->m_PendingLink);
        m_Channels.push_back(channel->m_InstanceLink);
        return channel;
    }
    KS_DELETE(channel.operator->(), MemoryLabel::Audio);
    return SoundChannel();
}

// Advances by at most one state per call. A container with a usable subsound needs two or more
// calls to get from Loading to Loaded, a plain sound can do it in one.
void SoundHandle::Instance::UpdateLoadState()
{
    AssertIsMainThread("void SoundHandle::Instance::UpdateLoadState()");
    int openState = 0;
    if (m_LoadState == Loading)
    {
        if (m_FSB->getOpenState(&openState, nullptr, nullptr) != akit::kOk)
            return;
        if (openState == akit::kOpenStateReady)
        {
            m_Sound = SoundManager::GetSubSound(m_FSB, m_SubsoundIndex);
            if (m_Sound)
                m_LoadState = LoadingSubSound;
            else
            {
                // Without a subsound the opened sound is played itself. It moves to m_Sound and
                // m_FSB becomes null, so the destructor releases it once.
                m_Sound = m_FSB;
                m_FSB = nullptr;
                m_LoadState = Loaded;
            }
        }
        else if (openState == akit::kOpenStateError)
            m_LoadState = Failed;
    }
    else if (m_LoadState == LoadingSubSound)
    {
        if (m_Sound->getOpenState(&openState, nullptr, nullptr) != akit::kOk)
            return;
        if (openState == akit::kOpenStateReady)
        {
            HANDLE_KIT_LOGGED(m_Sound->setUserData(&m_UserData));
            m_LoadState = Loaded;
        }
        else if (openState == akit::kOpenStateError)
            m_LoadState = Failed;
    }
}

void SoundHandle::Instance::Dispose()
{
    AssertIsMainThread("void SoundHandle::Instance::Dispose()");
    // Keeps the count at 2 or more while channels stop. Otherwise a handle dropped on the way
    // could bring it to 1 and start ReleaseIfNotReferenced in the middle of the loop.
    SoundHandle self(m_SharedData);
    for (List<SoundChannelInstance>::iterator it = m_Channels.begin(); it != m_Channels.end();)
    {
        SoundChannelInstance* channel = it->GetData();
        // Advanced first, since stopping may unlink the channel.
        ++it;
        channel->Stop();
    }
    // Handles (the one above included) now see no instance; the record lives on with them.
    if (m_SharedData)
    {
        m_SharedData->Clear();
        m_SharedData->Release();
        m_SharedData = nullptr;
    }
    LeaveSiblingRing();
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(this);
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    AssertIsMainThread("void SoundHandle::Instance::ReleaseIfNotReferenced()");
    // A count of 1 is the instance's own reference. An instance that is still opening is left
    // alone, whatever its count.
    if (m_SharedData && m_SharedData->GetRefCount() == 1 && (m_LoadState == Loaded || m_LoadState == Failed))
    {
        if (SoundManager* manager = GetSoundManager())
            manager->DisposeSound(this);
    }
}
