#include "Runtime/Audio/AudioClip.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <cctype>

namespace
{
constexpr char kAudioClipSource[] = "Runtime/Audio/AudioClip";
constexpr uint32_t kHardwareFormatsMode = akit::kLoopNormal | akit::k3D | akit::kHardware;
constexpr uint32_t kSoftwareMode = akit::kLoopNormal | akit::k3D | akit::kSoftware;

bool IsAudioDisabled()
{
    AudioManager* audio = GetAudioManagerIfExists();
    return audio == nullptr || audio->IsAudioDisabled();
}
}

// SampleClip ---------------------------------------------------------------------------------------

SampleClip::SampleClip(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_Frequency(0),
      m_Channels(0),
      m_BitsPerSample(0),
      m_IsTrackerFormat(false),
      m_Length(0.0f),
      m_LoadType(kDecompressOnLoad),
      m_SubsoundIndex(0),
      m_PreloadAudioData(true),
      m_LoadInBackground(false),
      m_Legacy3D(false),
      m_CompressionFormat(0),
      m_ModifiedClipLink(this),
      m_LoadedOnDemand(false)
{
}

SampleClip::~SampleClip() = default;

int32_t SampleClip::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void SampleClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFER(SampleClip)

void SampleClip::CleanupBeforeDelete()
{
    m_ModifiedClipLink.RemoveFromList();
    if (SoundManager* manager = GetSoundManager())
        manager->DetachClip(*this);
    Super::CleanupBeforeDelete();
}

uint32_t SampleClip::GetFMODMode() const
{
    const bool hardwareFormat = m_CompressionFormat == 4 || m_CompressionFormat == 5 || m_CompressionFormat == 8;
    uint32_t mode = hardwareFormat ? kHardwareFormatsMode : kSoftwareMode;
    if (m_IsTrackerFormat)
    {
        mode |= akit::kAccurateTime;
        if (m_LoadInBackground)
            ErrorStringF(GetInstanceID(),
                         "At present background loading of tracked music files is not supported and will therefore "
                         "block the system. Consider changing the load type of the AudioClip such that it is loaded "
                         "when the scene is initialized.");
    }
    else if (m_LoadInBackground)
        mode |= akit::kNonBlocking;

    int32_t loadType = m_LoadType;
    if (m_Channels >= 3 && m_CompressionFormat != 0 && loadType == kCompressedInMemory)
        loadType = kStreaming;
    else if (m_Channels >= 1 && m_Channels <= 2 && m_Length < 0.5f && loadType == kStreaming)
        loadType = kCompressedInMemory;

    if (loadType == kDecompressOnLoad)
        mode |= akit::kCreateSample;
    else if (loadType == kCompressedInMemory)
        mode |= akit::kCreateCompressedSample;
    else if (loadType == kStreaming)
        mode |= akit::kCreateStream;
    return mode;
}

uint32_t SampleClip::GetSoundHandleFlags() const
{
    if ((GetFMODMode() & akit::kCreateStream) || (m_IsTrackerFormat && m_LoadType == kCompressedInMemory))
        return SoundHandle::InstancePerChannel;
    return 0;
}

void SampleClip::AcquireSoundHandle()
{
    if (IsAudioDisabled() || (!m_PreloadAudioData && !m_LoadedOnDemand) || m_Resource.m_Source.empty())
        return;
    if (SoundManager* manager = GetSoundManager())
        m_Sound = manager->GetHandle(m_Resource, m_SubsoundIndex, GetFMODMode(), GetSoundHandleFlags(), this, false);
}

bool SampleClip::LoadAudioData()
{
    if (IsAudioDisabled())
        return true;
    if (m_LoadedOnDemand || (m_PreloadAudioData && m_LoadType != kStreaming))
        return false;
    m_LoadedOnDemand = true;
    AcquireSoundHandle();
    if (SoundManager* manager = GetSoundManager())
        manager->RegisterModifiedClip(*this);
    return true;
}

bool SampleClip::UnloadAudioData()
{
    if (IsAudioDisabled())
        return true;
    if (m_PreloadAudioData && m_LoadType != kStreaming)
    {
        ErrorStringF(GetInstanceID(),
                     "Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().");
        return false;
    }
    if (!m_LoadedOnDemand)
        return false;
    const SoundHandle::Instance* instance = m_Sound.GetInstance();
    if (instance && instance->GetLoadState() != SoundHandle::Loaded && instance->GetLoadState() != SoundHandle::Failed)
        WarningStringF(GetInstanceID(),
                       "Dynamically unloading a sound that hasn't finished loading yet. If you see this message a "
                       "lot, some scripts may be doing too many dynamic load/unload operations which will negatively "
                       "affect performance.");
    m_LoadedOnDemand = false;
    if (SoundManager* manager = GetSoundManager())
        manager->UnloadClip(*this);
    return true;
}

SoundHandle::LoadState SampleClip::GetLoadState() const
{
    if (IsAudioDisabled())
        return SoundHandle::Unloaded;
    return m_Sound.GetLoadState();
}

SoundChannel SampleClip::CreateChannel(bool paused, uint64_t startDSPClock)
{
    if (IsAudioDisabled())
        return SoundChannel();
    if (m_Sound.GetInstance() == nullptr)
        AcquireSoundHandle();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    if (channel && startDSPClock != 0)
    {
        const unsigned int high = unsigned(startDSPClock >> 32);
        const unsigned int low = unsigned(startDSPClock & 0xFFFFFFFFu);
        const int result = channel->setDelay(akit::kDelayDspClockStart, high, low);
        if (result != akit::kOk)
            ErrorStringF("%s(%d) : Error executing %s (%s)", kAudioClipSource, __LINE__,
                         "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Kestrum_HiWord(startTime), "
                         "Kestrum_LoWord(startTime))",
                         akit::ErrorText(result));
    }
    return channel;
}

void SampleClip::ReleaseSoundHandle(const SoundHandle& handle)
{
    if (m_Sound == handle)
        m_Sound.Release();
}

// AudioClip ----------------------------------------------------------------------------------------

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode)
    : SampleClip(label, mode),
      m_LegacyData(nullptr),
      m_PendingInstance(nullptr)
{
}

AudioClip::~AudioClip()
{
    delete m_LegacyData;
}

std::mutex& AudioClip::LegacyData::QueueMutex()
{
    static std::mutex mutex;
    return mutex;
}

int32_t AudioClip::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LoadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(AudioClip)

void AudioClip::CleanupBeforeDelete()
{
    Cleanup();
    DetachDownload();
    if (m_PendingInstance)
    {
        // Opened on the loading thread and never bound: it still belongs to nobody but the clip.
        if (SoundManager* manager = GetSoundManager())
        {
            SoundHandle pending =
                manager->IntegrateFMODSound(m_PendingInstance, m_Resource, 0, m_SubsoundIndex, SoundHandle::Loading);
            m_PendingInstance = nullptr;
            manager->UnloadClip(*this);
        }
    }
    Super::CleanupBeforeDelete();
}

void AudioClip::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    if (IsAudioDisabled() || !m_PreloadAudioData || m_LoadType == kStreaming || m_Resource.m_Source.empty())
        return;
    SoundManager* manager = GetSoundManager();
    if (!manager || m_Resource.m_Offset > UINT32_MAX || m_Resource.m_Size > UINT32_MAX)
        return;
    manager->CreateFMODSound(&m_PendingInstance, m_Resource.m_Source.c_str(), GetFMODMode(), this,
                             uint32_t(m_Resource.m_Size), uint32_t(m_Resource.m_Offset), nullptr);
}

void AudioClip::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    constexpr int32_t kDidLoadThreaded = 2;
    if (mode & kDidLoadThreaded)
    {
        if (m_PendingInstance)
        {
            if (SoundManager* manager = GetSoundManager())
                m_Sound = manager->IntegrateFMODSound(m_PendingInstance, m_Resource, GetSoundHandleFlags(),
                                                      m_SubsoundIndex, SoundHandle::Loading);
            m_PendingInstance = nullptr;
        }
    }
    else if (m_PreloadAudioData && m_LoadType != kStreaming)
        Reload();
}

float AudioClip::GetLength() const
{
    if (IsAudioDisabled() || !m_LegacyData)
        return m_Length;
    return m_Sound.GetLengthMS() * 0.001f;
}

void AudioClip::Cleanup()
{
    AudioManager* audio = GetAudioManagerIfExists();
    if (audio && audio->IsAudioDisabled())
        return;
    m_Sound.Release();
    if (!m_Resource.m_Source.empty() && audio)
    {
        if (SoundManager* manager = GetSoundManager())
            manager->UnloadClip(*this);
    }
}

bool AudioClip::Reload()
{
    if (IsAudioDisabled())
        return false;
    Cleanup();
    m_Sound = CreateSound();
    return m_Sound.GetInstance() != nullptr;
}

SoundHandle AudioClip::CreateSound()
{
    if (IsAudioDisabled())
        return SoundHandle();
    if (m_LegacyData && m_LegacyData->callbackFed)
        return CreateScriptFedSound();
    if (!m_LegacyData || !m_LegacyData->external || !m_LegacyData->download)
    {
        AcquireSoundHandle();
        return m_Sound;
    }
    const LegacyData& legacy = *m_LegacyData;
    // A download that is not played while it arrives waits until it is complete.
    if (!legacy.downloadStream && legacy.download->GetProgress() != 1.0f)
        return SoundHandle();
    SoundHandle::Instance* instance = GetAudioManager().CreateFMODStreamSound(
        legacy.download, int(legacy.soundType), int(legacy.sampleFormat), m_Frequency, m_Channels,
        legacy.downloadStream, legacy.downloadCompressed, this);
    SoundManager* manager = GetSoundManager();
    if (!instance || !manager)
        return SoundHandle();
    return manager->GetHandleFromFMODSound(instance, 0, this);
}

void AudioClip::DetachDownload()
{
    if (!m_LegacyData || !m_LegacyData->download)
        return;
    m_LegacyData->download->SetStreamingAudioClip(nullptr);
    m_LegacyData->download->Release();
    m_LegacyData->download = nullptr;
}

bool AudioClip::InitStream(WWW* download, bool stream, bool compressed, int soundType)
{
    if (!m_LegacyData)
        m_LegacyData = new LegacyData();
    if (!download)
        return true;
    const std::string extension = GetUrlExtension(download->GetUrl());
    const int type = soundType != 0 ? soundType : GetSoundTypeFromExtension(extension);
    m_LegacyData->soundType = uint32_t(type);
    if (type == akit::kSoundTypeUnknown)
    {
        ErrorStringF(GetInstanceID(), "Unable to determine the audio type from the URL (%s) . Please specify the type.",
                     download->GetUrl().c_str());
        return false;
    }
    const bool tracker = type == akit::kSoundTypeIt || type == akit::kSoundTypeMod || type == akit::kSoundTypeS3m ||
                         type == akit::kSoundTypeXm;
    if (stream && tracker)
    {
        ErrorStringF(GetInstanceID(), "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                                      "downloaded before they can play.");
        return false;
    }
    if (type == akit::kSoundTypeOggVorbis)
    {
        ErrorStringF(GetInstanceID(), "Streaming of '%s' on this platform is not supported", extension.c_str());
        return false;
    }
    DetachDownload();
    m_LegacyData->download = download;
    download->SetStreamingAudioClip(this);
    download->Retain();
    m_LegacyData->external = true;
    m_LegacyData->downloadStream = stream;
    m_LegacyData->downloadCompressed = compressed;
    {
        std::lock_guard<std::mutex> guard(LegacyData::QueueMutex());
        m_LegacyData->queuedPCM.reserve(65536);
    }
    Reload();
    return true;
}

// Sound types by extension -------------------------------------------------------------------------

int GetSoundTypeFromExtension(const std::string& extension)
{
    std::string lower(extension);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    struct Entry
    {
        const char* extension;
        int type;
    };
    static const Entry kTypes[] = {
        {"ogg", akit::kSoundTypeOggVorbis}, {"mp2", akit::kSoundTypeMpeg}, {"mp3", akit::kSoundTypeMpeg},
        {"wav", akit::kSoundTypeWav},       {"it", akit::kSoundTypeIt},    {"xm", akit::kSoundTypeXm},
        {"s3m", akit::kSoundTypeS3m},       {"mod", akit::kSoundTypeMod},
    };
    for (const Entry& entry : kTypes)
    {
        if (lower == entry.extension)
            return entry.type;
    }
    return akit::kSoundTypeUnknown;
}

bool IsSupportedStreamExtension(const std::string& extension)
{
    const int type = GetSoundTypeFromExtension(extension);
    return type != akit::kSoundTypeUnknown && type != akit::kSoundTypeOggVorbis;
}

std::string GetUrlExtension(const std::string& url)
{
    const size_t slash = url.rfind('/');
    const size_t dot = url.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = url.substr(dot + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}
