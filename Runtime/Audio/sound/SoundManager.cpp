/*
 * Opens kit sounds, files them in lists by state and deletes them once the kit has finished
 * opening them. GetHandle and CreateSoundInternal wrap a new kit sound in an Instance, and
 * IntegrateFMODSound puts it into m_Loading or m_Loaded. Update polls the loading ones, starts
 * their waiting channels and deletes what was disposed. An Instance has a single manager link, so
 * adding it to one list takes it out of the previous one. DisposeSound just marks and moves; the
 * Instance stays usable until a later step of Update deletes it.
 */
#include "Runtime/Audio/sound/SoundManager.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include <chrono>
#include <cstdint>
#include <cstring>

namespace
{
constexpr char kSoundManagerSource[] = "Runtime/Audio/sound/SoundManager";
// The AAC encoder's priming: looping starts after it.
constexpr unsigned int kAacPrimingSamples = 2112;
constexpr int32_t kCompressionFormatAac = 7;
// Limits each wait separately. Destroying the manager can wait twice, for loading and then for the
// flush, so 5000 allows about 10 seconds in total.
int g_FlushTimeoutMilliseconds = 5000;

}

// Gives true when the kit call succeeded, so it can stand in a condition as in GetSubSound.
#define SOUND_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kSoundManagerSource, __LINE__)

// Null when there is no audio manager, so callers have to check the result.
SoundManager* GetSoundManager()
{
    AudioManager* audio = GetAudioManagerIfExists();
    return audio ? audio->GetSoundManager() : nullptr;
}

void SoundManager::SetFlushTimeoutMilliseconds(int milliseconds)
{
    // The value is read when a wait begins; a change does not affect a wait already running.
    g_FlushTimeoutMilliseconds = milliseconds;
}

SoundManager::SoundManager()
{
    GetEngineCallbackRegistry().list24.Register(&SoundManager::OnExitPlayModeStatic);
}

SoundManager::~SoundManager()
{
    // Unregistered before the teardown starts, so the exit callback cannot come in while the lists
    // are being emptied.
    GetEngineCallbackRegistry().list24.Unregister(&SoundManager::OnExitPlayModeStatic);
    AudioManager* audio = GetAudioManagerIfExists();
    akit::System* system = audio ? audio->GetKitSystem() : nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_FlushTimeoutMilliseconds);
    // Gives sounds that are still opening time to finish. Update moves finished ones out of
    // m_Loading, and the loop ends early when none are left.
    while (!m_Loading.empty() && std::chrono::steady_clock::now() < deadline)
    {
        Update();
        if (system)
            SOUND_KIT_LOGGED(system->update());
        if (!m_Loading.empty())
            Thread::Sleep(0.01);
    }
    // What still opens is disposed too; the bounded flush below leaves it to the kit.
    while (!m_Loading.empty())
        DisposeSound(m_Loading.front().GetData());
    while (!m_Loaded.empty())
        DisposeSound(m_Loaded.front().GetData());
    FlushDisposedSounds();
    // Runs after the flush, because the instances' destructors delete their own channels; this
    // takes what remains.
    while (!m_Channels.empty())
        KS_DELETE(m_Channels.front().GetData(), MemoryLabel::Audio);
    // Unlinks the clips without deleting them, as the manager does not own them.
    m_ModifiedClips.clear();
}

// Null tells both callers to play the sound itself, either because it has no subsounds or because
// the kit refused the index.
akit::Sound* SoundManager::GetSubSound(akit::Sound* sound, int32_t index)
{
    int numSubSounds = 0;
    if (!SOUND_KIT_LOGGED(sound->getNumSubSounds(&numSubSounds)) || numSubSounds < 1)
        return nullptr;
    akit::Sound* subsound = nullptr;
    if (sound->getSubSound(index, &subsound) != akit::kOk)
        return nullptr;
    return subsound;
}

// On success the caller holds the instance until IntegrateFMODSound links it into a list. On
// failure it is deleted here and the output is null. An exInfo passed in is written to: userData
// is replaced, and after a format error the type hint as well.
int SoundManager::CreateFMODSound(SoundHandle::Instance** instance, const char* name, uint32_t mode, SampleClip* clip,
                                  uint32_t length, uint32_t fileOffset, akit::CreateSoundExInfo* exInfo)
{
    if (!instance)
        return akit::kErrInvalidParam;
    akit::CreateSoundExInfo ownInfo;
    if (!exInfo)
    {
        std::memset(&ownInfo, 0, sizeof(ownInfo));
        ownInfo.cbsize = sizeof(ownInfo);
        // The bank hint is given to blocking opens, where a format error comes back from
        // createSound and the retry below can drop the hint. A non-blocking open reports such an
        // error later, through its open state.
        ownInfo.suggestedSoundType = (mode & akit::kNonBlocking) ? akit::kSoundTypeUnknown : akit::kSoundTypeBank;
        ownInfo.length = length;
        ownInfo.fileOffset = fileOffset;
        exInfo = &ownInfo;
    }
    SoundHandle::Instance* created = KS_NEW_ALIGNED(SoundHandle::Instance, MemoryLabel::Audio, 16)(mode, clip);
    // Set before the open, so that the kit has the pointer from the start. It points into the
    // instance, which therefore has to exist first.
    exInfo->userData = &created->m_UserData;

    int result = akit::kErrInitialization;
    AudioManager* audio = GetAudioManagerIfExists();
    akit::System* system = audio ? audio->GetKitSystem() : nullptr;
    akit::Sound* sound = nullptr;
    if (system)
    {
        result = system->createSound(name, mode, exInfo, &sound);
        if (result == akit::kErrFormat)
        {
            // The bank hint was wrong: let the kit find the type itself.
            exInfo->suggestedSoundType = akit::kSoundTypeUnknown;
            result = system->createSound(name, mode, exInfo, &sound);
        }
    }
    if (result != akit::kOk)
    {
        ErrorStringF("Error: Cannot create FMOD::Sound instance for resource %s, (%s)", name, akit::ErrorText(result));
        // Neither m_FSB nor m_Sound has been set yet, so the destructor has no kit sound to
        // release.
        KS_DELETE(created, MemoryLabel::Audio);
        *instance = nullptr;
        return result;
    }
    // The opened sound is first filed as a container. Whether a subsound or the sound itself is
    // played gets decided later.
    created->m_FSB = sound;
    created->m_Sound = nullptr;
    *instance = created;
    return akit::kOk;
}

SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int32_t subsoundIndex, uint32_t mode,
                                    uint32_t flags, SampleClip* clip, bool forceNew)
{
    AssertIsMainThread("SoundHandle SoundManager::GetHandle(const StreamedResource&, int, FMOD_MODE, UInt32, "
                       "SampleClip*, bool)");
    if (!forceNew)
    {
        for (List<SoundHandle::Instance>::iterator it = m_Loaded.begin(); it != m_Loaded.end(); ++it)
        {
            SoundHandle::Instance* instance = it->GetData();
            // Sharing depends on the ShareLoaded flag of the existing instance, not on the flags
            // asked for here. m_Loading is not searched, so two requests made before the first has
            // loaded open the data twice.
            if (instance->m_Resource == resource && instance->m_SubsoundIndex == subsoundIndex &&
                instance->m_Mode == mode && (instance->m_Flags & SoundHandle::ShareLoaded))
                return SoundHandle(instance->m_SharedData);
        }
    }
    // The kit takes a 32-bit window into the file: data beyond it cannot be addressed, and a
    // truncated window would play the wrong bytes.
    if (resource.m_Offset > UINT32_MAX || resource.m_Size > UINT32_MAX)
    {
        ErrorStringF("Error: Cannot create FMOD::Sound instance for resource %s, (%s)", resource.m_Source.c_str(),
                     akit::ErrorText(akit::kErrInvalidParam));
        return SoundHandle();
    }
    SoundHandle::Instance* instance = nullptr;
    // After the check above the casts lose nothing; an offset of 4294967296 would otherwise have
    // turned into 0.
    if (CreateFMODSound(&instance, resource.m_Source.c_str(), mode, clip, uint32_t(resource.m_Size),
                        uint32_t(resource.m_Offset), nullptr) != akit::kOk)
        return SoundHandle();
    return IntegrateFMODSound(instance, resource, flags, subsoundIndex, SoundHandle::Loading);
}

SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource,
                                             uint32_t flags, int32_t subsoundIndex, SoundHandle::LoadState state)
{
    AssertIsMainThread("SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance*, const "
                       "StreamedResource&, UInt32, int, SoundHandle::LoadState)");
    // A blocking open is complete at this point, so the subsound is settled now and the instance
    // goes straight to m_Loaded.
    if (state == SoundHandle::Loading && !(instance->m_Mode & akit::kNonBlocking))
    {
        instance->m_Sound = GetSubSound(instance->m_FSB, subsoundIndex);
        if (!instance->m_Sound)
        {
            instance->m_Sound = instance->m_FSB;
            instance->m_FSB = nullptr;
        }
        state = SoundHandle::Loaded;
    }
    instance->m_Flags = flags;
    instance->m_SubsoundIndex = subsoundIndex;
    instance->m_LoadState = state;
    instance->m_Resource = resource;
    // After a non-blocking open from GetHandle m_Sound is still null; UpdateLoadState sets the
    // user data on the subsound later.
    if (instance->m_Sound)
        SOUND_KIT_LOGGED(instance->m_Sound->setUserData(&instance->m_UserData));
    if (state == SoundHandle::Loaded)
        m_Loaded.push_back(instance->m_ManagerLink);
    else
        m_Loading.push_back(instance->m_ManagerLink);

    const SampleClip* clip = instance->m_Clip;
    if (clip && clip->GetCompressionFormat() == kCompressionFormatAac)
    {
        akit::Sound* sound = instance->m_FSB ? instance->m_FSB : instance->m_Sound;
        // The end is moved by the same priming as the start, so the loop keeps the clip's length.
        // A clip of 2 seconds at 44100 Hz loops from sample 2112 to 88200 + 2112 = 90312.
        const unsigned int loopEnd =
            static_cast<unsigned int>(clip->GetLengthSeconds() * float(clip->GetFrequency()) + 2112.0f);
        if (sound)
            SOUND_KIT_LOGGED(sound->setLoopPoints(kAacPrimingSamples, akit::kTimeUnitPcm, loopEnd, akit::kTimeUnitPcm));
    }
    // The caller has to keep a handle: when the last one goes, a loaded instance is disposed.
    return SoundHandle(instance->m_SharedData);
}

// Makes a handle for a kit sound that an instance already holds. If a loaded instance plays the
// same kit sound, the result refers to that one and the instance passed in is left unchanged.
SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip*)
{
    AssertIsMainThread("SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance*, UInt32, SampleClip*)");
    akit::Sound* sound = instance ? (instance->m_FSB ? instance->m_FSB : instance->m_Sound) : nullptr;
    if (!sound)
        return SoundHandle();
    for (List<SoundHandle::Instance>::iterator it = m_Loaded.begin(); it != m_Loaded.end(); ++it)
    {
        SoundHandle::Instance* loaded = it->GetData();
        if (loaded->m_LoadState == SoundHandle::Loaded && loaded->m_Sound == sound)
            return SoundHandle(loaded->m_SharedData);
    }
    // Puts the sound back in the container's place, where integration and UpdateLoadState expect
    // an opened sound before they look for a subsound.
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    return IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::Loading);
}

int SoundManager::CreateSoundInternal(const char* name, uint32_t mode, akit::CreateSoundExInfo* exInfo,
                                      SoundHandle& handle, uint32_t flags, SampleClip* clip)
{
    AssertIsMainThread("FMOD_RESULT SoundManager::CreateSoundInternal(const char*, FMOD_MODE, "
                       "FMOD_CREATESOUNDEXINFO*, SoundHandle&, UInt32, SampleClip*)");
    SoundHandle::Instance* instance = nullptr;
    const int result = CreateFMODSound(&instance, name, mode, clip, 0, 0, exInfo);
    if (result != akit::kOk)
    {
        // A failure also lets go of whatever the handle named before.
        handle = SoundHandle();
        return result;
    }
    // The sound is played as it is, without a search for subsounds. With m_FSB null, the
    // destructor releases m_Sound.
    instance->m_Sound = instance->m_FSB;
    instance->m_FSB = nullptr;
    handle = IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::Loaded);
    return akit::kOk;
}

// Null and repeated calls are ignored. Once moved, the instance is no longer found by GetHandle,
// and taking another handle to it does not stop the deletion.
void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    AssertIsMainThread("void SoundManager::DisposeSound(SoundHandle::Instance*)");
    if (!instance || instance->m_Disposed)
        return;
    m_Disposed.push_back(instance->m_ManagerLink);
    instance->m_Disposed = true;
}

void SoundManager::UpdateChannels()
{
    AssertIsMainThread("void SoundManager::UpdateChannels()");
    for (List<SoundChannelInstance>::iterator it = m_Channels.begin(); it != m_Channels.end();)
    {
        SoundChannelInstance* channel = it->GetData();
        // Advanced before the update, which may unlink the channel.
        ++it;
        channel->Update();
    }
}

void SoundManager::StartPendingChannels(SoundHandle::Instance& instance)
{
    // Tells a sound nobody asked to play from one whose requests were withdrawn. With no pending
    // channels it is kept in m_Loaded; with two that were both stopped while waiting, it is
    // disposed.
    const bool hadPending = !instance.m_PendingStarts.empty();
    bool allStopped = true;
    for (List<SoundChannelInstance>::iterator it = instance.m_PendingStarts.begin();
         it != instance.m_PendingStarts.end();)
    {
        SoundChannelInstance* channel = it->GetData();
        ++it;
        if (channel->m_StoppedBeforeStart)
        {
            // Just the pending link is removed; the link in m_Channels stays, and through it the
            // instance's destructor reaches the wrapper.
            channel->m_PendingLink.RemoveFromList();
            continue;
        }
        // Set before the start is tried, so a failed start still leaves the sound in m_Loaded.
        allStopped = false;
        const int result = instance.StartChannel(*channel);
        if (result != akit::kOk)
        {
            instance.LogPlayFailure(result);
            continue;
        }
        // The kit channel was started paused. The pause state comes last, so that the sound is
        // heard with its parameters and volume already in place.
        channel->ApplyBufferedParameters();
        channel->UpdateVolume();
        channel->UpdatePauseState();
        channel->m_PendingLink.RemoveFromList();
    }
    if (hadPending && allStopped)
        DisposeSound(&instance);
    else
        m_Loaded.push_back(instance.m_ManagerLink);
}

// Loading sounds are handled before disposed ones, so a sound that fails to open is disposed and
// deleted within the same call.
void SoundManager::Update()
{
    AssertIsMainThread("void SoundManager::Update()");
    UpdateChannels();
    for (List<SoundHandle::Instance>::iterator it = m_Loading.begin(); it != m_Loading.end();)
    {
        SoundHandle::Instance* instance = it->GetData();
        ++it;
        instance->UpdateLoadState();
        if (instance->m_LoadState == SoundHandle::Loaded)
            StartPendingChannels(*instance);
        else if (instance->m_LoadState == SoundHandle::Failed)
            DisposeSound(instance);
    }
    for (List<SoundHandle::Instance>::iterator it = m_Disposed.begin(); it != m_Disposed.end();)
    {
        SoundHandle::Instance* instance = it->GetData();
        ++it;
        // A sound still opening is polled instead of deleted, because releasing it now could hold
        // up the main thread until the kit is done. When it reaches Loaded or Failed here, the
        // next update deletes it.
        if (instance->m_LoadState == SoundHandle::Loaded || instance->m_LoadState == SoundHandle::Failed)
            KS_DELETE(instance, MemoryLabel::Audio);
        else
            instance->UpdateLoadState();
    }
}

// Blocks the main thread until m_Disposed is empty or the time is up. It works through Update, so
// other channels and loading sounds move on as well, and sounds that fail meanwhile join the list
// being flushed.
void SoundManager::FlushDisposedSounds()
{
    AssertIsMainThread("void SoundManager::FlushDisposedSounds()");
    AudioManager* audio = GetAudioManagerIfExists();
    akit::System* system = audio ? audio->GetKitSystem() : nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_FlushTimeoutMilliseconds);
    while (!m_Disposed.empty())
    {
        Update();
        if (system)
            SOUND_KIT_LOGGED(system->update());
        if (m_Disposed.empty())
            break;
        // Tested after an update, so even a timeout of 0 gives the disposed sounds one pass.
        if (std::chrono::steady_clock::now() >= deadline)
        {
            AbandonStalledDisposals();
            break;
        }
        Thread::Sleep(0.01);
    }
}

void SoundManager::AbandonStalledDisposals()
{
    while (!m_Disposed.empty())
    {
        SoundHandle::Instance* instance = m_Disposed.front().GetData();
        akit::Sound* sound = instance->m_FSB ? instance->m_FSB : instance->m_Sound;
        WarningStringF("The audio kit is still opening '%s'; the sound is left to the kit, which releases it when it "
                       "closes.",
                       instance->m_Resource.m_Source.c_str());
        // The kit keeps the sound; nothing of the engine may be reached through it any more.
        if (sound)
            sound->setUserData(nullptr);
        // With both pointers null the destructor does not release the kit sound, which could wait
        // for the stalled open. The destructor also unlinks the instance, and that lets this loop
        // end.
        instance->m_FSB = nullptr;
        instance->m_Sound = nullptr;
        KS_DELETE(instance, MemoryLabel::Audio);
    }
}

// The link is a member of the clip, so a clip registered twice is still listed once.
void SoundManager::RegisterModifiedClip(SampleClip& clip)
{
    AssertIsMainThread("void SoundManager::RegisterModifiedClip(SampleClip&)");
    m_ModifiedClips.push_back(clip.m_ModifiedClipLink);
}

// Matches by resource and not by clip, so sounds opened from the same data for another clip are
// disposed too.
void SoundManager::UnloadClip(SampleClip& clip)
{
    AssertIsMainThread("void SoundManager::UnloadClip(const SampleClip*)");
    List<SoundHandle::Instance>* lists[] = {&m_Loading, &m_Loaded};
    for (List<SoundHandle::Instance>* list : lists)
    {
        for (List<SoundHandle::Instance>::iterator it = list->begin(); it != list->end();)
        {
            SoundHandle::Instance* instance = it->GetData();
            ++it;
            if (instance->m_Resource == clip.GetResource())
                instance->Dispose();
        }
    }
    // Dispose has just moved the sounds to m_Disposed. The flush deletes them, or gives them up to
    // the kit, before the caller goes on.
    FlushDisposedSounds();
    clip.m_ModifiedClipLink.RemoveFromList();
}

// Clears the back pointers and leaves the sounds themselves alone. m_Disposed is included because
// an instance there can live through several updates and still read m_Clip when it logs.
void SoundManager::DetachClip(const SampleClip& clip)
{
    AssertIsMainThread("void SoundManager::DetachClip(const SampleClip&)");
    List<SoundHandle::Instance>* lists[] = {&m_Loading, &m_Loaded, &m_Disposed};
    for (List<SoundHandle::Instance>* list : lists)
    {
        for (List<SoundHandle::Instance>::iterator it = list->begin(); it != list->end(); ++it)
        {
            if (it->GetData()->m_Clip == &clip)
                it->GetData()->m_Clip = nullptr;
        }
    }
}

void SoundManager::OnExitPlayMode()
{
    AssertIsMainThread("void SoundManager::OnExitPlayMode()");
    while (!m_ModifiedClips.empty())
    {
        SampleClip& clip = *m_ModifiedClips.front().GetData();
        if (clip.GetPreloadAudioData() || !clip.IsLoadedOnDemand())
        {
            // Unlinked before the reload, so the list shrinks even when there is no persistent
            // manager; the loop ends when the list is empty.
            clip.m_ModifiedClipLink.RemoveFromList();
            if (PersistentManager* persistent = GetPersistentManager())
                persistent->ReloadFromDisk(clip);
        }
        else
        {
            clip.UnloadAudioData();
            // UnloadAudioData leaves the list through UnloadClip; a clip it refused leaves here.
            clip.m_ModifiedClipLink.RemoveFromList();
        }
    }
}

// Needs no object, so it can be registered as a plain function. The manager is looked up at the
// time of the call, and without one nothing happens.
void SoundManager::OnExitPlayModeStatic()
{
    if (SoundManager* manager = GetSoundManager())
        manager->OnExitPlayMode();
}
