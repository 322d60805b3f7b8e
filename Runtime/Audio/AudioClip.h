#pragma once

#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/Serialization/Files/StreamedResource.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class SoundChannel;
namespace akit
{
class Sound;
enum TimeUnit : uint32_t;
}
class WWW;

// The common base of audio sources and listeners; adds nothing but its class.
class AudioBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 180;
    static constexpr char kClassName[] = "AudioBehaviour";

    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int32_t GetDynamicClassID() const override { return kClassID; }
};

template<>
inline constexpr bool kIsAbstractClass<AudioBehaviour> = true;

// The engine object behind an audio clip: its settings, where its encoded data lie and the handle
// through which the sound manager owns its kit sound.
class SampleClip : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 271;
    static constexpr char kClassName[] = "SampleClip";

    enum LoadType : int32_t
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreaming = 2,
    };

    SampleClip(MemoryLabel label, ObjectCreationMode mode);
    ~SampleClip() override;

    // The kit's mode flags and the sound handle's flags for this clip's settings.
    uint32_t GetFMODMode() const;
    uint32_t GetSoundHandleFlags() const;
    void AcquireSoundHandle();
    bool LoadAudioData();
    bool UnloadAudioData();
    virtual SoundHandle::LoadState GetLoadState() const;
    // A channel of the clip's sound, started at the DSP clock when it is not 0.
    SoundChannel CreateChannel(bool paused, uint64_t startDSPClock);
    void ReleaseSoundHandle(const SoundHandle& handle);

    void CleanupBeforeDelete() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    const StreamedResource& GetResource() const { return m_Resource; }
    int32_t GetCompressionFormat() const { return m_CompressionFormat; }
    float GetLengthSeconds() const { return m_Length; }
    int32_t GetFrequency() const { return m_Frequency; }
    bool GetPreloadAudioData() const { return m_PreloadAudioData; }
    bool IsLoadedOnDemand() const { return m_LoadedOnDemand; }
    const SoundHandle& GetSoundHandle() const { return m_Sound; }

    int32_t m_Frequency;
    int32_t m_Channels;
    int32_t m_BitsPerSample;
    bool m_IsTrackerFormat;
    float m_Length;
    int32_t m_LoadType;
    SoundHandle m_Sound;
    int32_t m_SubsoundIndex;
    bool m_PreloadAudioData;
    bool m_LoadInBackground;
    bool m_Legacy3D;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat;
    ListNode<SampleClip> m_ModifiedClipLink;
    bool m_LoadedOnDemand;
};

// The clip class that scene and asset files hold.
class AudioClip : public SampleClip
{
public:
    typedef SampleClip Super;
    static constexpr int32_t kClassID = 83;
    static constexpr char kClassName[] = "AudioClip";

    // What a clip fed at run time (by a download or by script code) keeps besides its settings.
    struct LegacyData
    {
        uint32_t soundType = 0;
        uint32_t sampleFormat = 0;
        // Decoded audio waiting for the kit; guarded by the one queue mutex of all clips.
        std::vector<uint8_t> queuedPCM;
        static std::mutex& QueueMutex();
        bool external = false;
        WWW* download = nullptr; // one reference held
        bool downloadStream = false;
        bool downloadCompressed = false;
        // Fed by the script wrapper's reader and set-position methods.
        bool callbackFed = false;
        uint32_t sampleFrames = 0;
        bool callbackStream = true;
        ScriptingDomainPtr scriptDomain = nullptr;
        ScriptingMethodPtr pcmReaderMethod;
        ScriptingMethodPtr setPositionMethod;
    };

    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    void AwakeFromLoadThreaded() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Seconds; the stored length for clips read from files.
    float GetLength() const;
    void Cleanup();
    bool Reload();
    SoundHandle CreateSound();

    // Makes this a clip fed by the download (or none): false, with an error naming the clip, when
    // the download's type cannot be played. Sound type 0: from the URL's extension.
    bool InitStream(WWW* download, bool stream, bool compressed, int soundType);
    // Makes this a clip whose samples (interleaved floats) the script wrapper supplies: the kit
    // opens it as a stream or, read once, as a sample. False, with an error, without the script
    // methods or with channels or frequency the kit cannot play.
    bool InitScriptCallbacks(uint32_t sampleFrames, int32_t channels, int32_t frequency, bool stream);
    const LegacyData* GetLegacyData() const { return m_LegacyData; }

    // The kit's callbacks of script-fed clips (any thread).
    static int ScriptPCMReadCallback(akit::Sound* sound, void* data, unsigned int dataLength);
    static int ScriptPCMSetPositionCallback(akit::Sound* sound, int subsound, unsigned int position,
                                            akit::TimeUnit unit);

private:
    SoundHandle CreateScriptFedSound();
    // Lets go of the download it streams from, when there is one.
    void DetachDownload();

    LegacyData* m_LegacyData;
    SoundHandle::Instance* m_PendingInstance;
};

// The kit's sound type for a file extension, compared without case; 0 for none.
int GetSoundTypeFromExtension(const std::string& extension);
// A known type the kit can stream while it arrives (Ogg Vorbis cannot).
bool IsSupportedStreamExtension(const std::string& extension);
// The extension of a URL's last path segment, lower-cased; empty when that segment has no dot.
std::string GetUrlExtension(const std::string& url);

// File access of the kit over a download's received bytes. The kit's name is the URL; the download
// arrives as the file user data.
int DownloadFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
int DownloadFileClose(void* handle, void* userData);
int DownloadFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
int DownloadFileSeek(void* handle, unsigned int position, void* userData);
// The size announced to the kit for a download: received bytes over progress, or all 32 bits set
// (unknown: the data are read as they arrive) when the progress gives no finite answer.
unsigned int AnnouncedDownloadSize(uint64_t received, float progress);
