#pragma once

// The kit's objects behind the public classes. One system lock guards every group, channel and
// effect unit: the main thread takes it for each call, the mixer for each block.

#include "Platform/FMOD/Decoder.h"
#include "Platform/FMOD/SoundBank.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace akit::detail
{
struct SystemImpl;
struct GroupImpl;

typedef std::basic_string<char, std::char_traits<char>, KitAllocator<char>> KitString;

// The host's file access (or the kit's own over the C library).
struct FileIo
{
    FileOpenCallback open = nullptr;
    FileCloseCallback close = nullptr;
    FileReadCallback read = nullptr;
    FileSeekCallback seek = nullptr;
    void* userData = nullptr;
};
FileIo DefaultFileIo();

// One named file opened through a FileIo, seen through [offset, offset + length) (length 0: to the
// end). Positions reach the callbacks as 32-bit values; one beyond cannot be sought.
class HostFile : public ByteSource
{
public:
    HostFile(const FileIo& io) : m_Io(io) {}
    ~HostFile() override;
    Result Open(const char* name, uint64_t offset, uint64_t length);
    Result Read(void* buffer, size_t size, size_t* bytesRead) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    FileIo m_Io;
    void* m_Handle = nullptr;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;
    uint64_t m_Position = 0;
    bool m_Sought = false;
};

enum class Storage
{
    kSample,     // decoded floats in memory
    kCompressed, // the encoded bytes in memory, decoded while playing
    kStream,     // decoded from the file while playing, ahead of the mixer on the stream thread
    kUser,       // produced by the PCM read callback
    kContainer,  // a bank: only its sub-sounds play
};

struct SoundImpl : Sound
{
    SystemImpl* system = nullptr;
    SoundImpl* parent = nullptr;
    uint32_t mode = 0;
    Storage storage = Storage::kSample;
    std::atomic<int> openState{kOpenStateLoading};
    Result openResult = kOk;
    StreamFormat format;
    uint64_t loopStart = 0;
    uint64_t loopEnd = 0; // inclusive
    void* userData = nullptr;
    KitVector<SoundImpl*> subsounds;
    // Storage::kSample
    float* samples = nullptr;
    // Storage::kCompressed: the file's bytes, or one bank entry's
    uint8_t* encoded = nullptr;
    uint64_t encodedSize = 0;
    // Storage::kStream: what to open again for each playback
    KitString name;
    FileIo io;
    uint64_t fileOffset = 0;
    uint64_t fileLength = 0;
    int suggestedType = 0;
    bool isBankEntry = false;
    SoundBankEntry bankEntry{};
    // Storage::kUser
    PcmReadCallback pcmRead = nullptr;
    PcmSetPositionCallback pcmSetPosition = nullptr;
    int userFormat = kFormatNone;
    // Channels playing it; the sound cannot be released under them.
    int playing = 0;
};

// Frames decoded ahead of a streaming channel.
struct StreamFeed
{
    KitPtr<Decoder> decoder;
    KitPtr<LoopingReader> reader;
    std::mutex lock;
    KitVector<float, kMemoryStreamDecode> ring;
    size_t capacityFrames = 0;
    size_t readFrame = 0;  // ring positions in frames, modulo capacity
    size_t fillFrames = 0; // frames waiting
    bool ended = false;
    bool failed = false;
};

struct DSPImpl;

struct ChannelImpl : Channel
{
    SystemImpl* system = nullptr;
    SoundImpl* sound = nullptr;
    // Instead of a sound: a unit whose output the channel plays.
    DSPImpl* dsp = nullptr;
    GroupImpl* group = nullptr;
    bool paused = true;
    bool mute = false;
    float volume = 1.0f;
    float frequency = 0.0f;
    uint32_t mode = 0;
    int loopCount = -1;
    bool delayed = false;
    uint64_t startClock = 0;
    void* userData = nullptr;
    ChannelCallback callback = nullptr;
    Vector position{};
    Vector velocity{};
    int priority = 128;
    float panLevel3D = 1.0f;
    float spread3D = 0.0f;
    float pan = 0.0f;
    float dopplerLevel = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    ReverbChannelProperties reverb{0, 0, 0, 0};
    // The host's rolloff answer for a 3D channel and its Doppler pitch factor, worked out in update
    // on the host's thread (the callback reads the host's objects, which the mixer thread must not
    // touch).
    float distanceGain = 1.0f;
    float dopplerPitch = 1.0f;
    // What it plays: a reader over a decoder, or a stream feed.
    KitPtr<Decoder> decoder;
    KitPtr<LoopingReader> reader;
    KitPtr<StreamFeed> feed;
    // Source frames pulled but not yet passed by the resampler; [0] is the current one.
    KitVector<float> carry;
    size_t carryFrames = 0;
    double fraction = 0.0;
    bool sourceEnded = false;
    bool ended = false;           // set by the mixer; the end callback follows in update
    bool isVirtual = false;       // beyond the real voices: it advances without being heard
    bool reportedVirtual = false; // what the host was last told, in update
};

inline ChannelImpl* Impl(Channel* channel)
{
    return static_cast<ChannelImpl*>(channel);
}

// Every channel call holds the system lock: the mixer reads the same fields.
#define AKIT_CHANNEL_LOCK                                                                                              \
    ChannelImpl* self = Impl(this);                                                                                    \
    std::lock_guard<std::recursive_mutex> guard(self->system->lock)

struct DSPImpl : DSP
{
    SystemImpl* system = nullptr;
    DSPDescription description{};
    DSPState state{};
    GroupImpl* group = nullptr;
    bool bypass = false;
    bool active = true;
    void* userData = nullptr;
    KitVector<DSPImpl*> inputs;
    KitVector<DSPImpl*> outputs;
};

// The mix of one input-to-output path; made when a caller first asks for it.
struct ConnectionImpl : DSPConnection
{
    SystemImpl* system = nullptr;
    DSPImpl* input = nullptr;
    DSPImpl* output = nullptr;
    float mix = 1.0f;
};

struct GroupImpl : ChannelGroup
{
    SystemImpl* system = nullptr;
    KitString name;
    GroupImpl* parent = nullptr;
    KitVector<GroupImpl*> children;
    KitVector<ChannelImpl*> channels;
    KitVector<DSPImpl*> dsps; // [0] is the head, the last unit before the group's output
    // The group's own unit, the last of its chain: its channels and the heads of its child groups
    // meet there. Like the system's output unit it only records the graph; it processes nothing.
    DSPImpl* mixUnit = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    float mixerVolume = 1.0f;
    bool paused = false;
    bool mute = false;
    KitVector<float, kMemoryDspBuffer> buffer;
};

class Output;

struct SystemImpl : System
{
    std::recursive_mutex lock;
    bool initialised = false;
    int outputType = kOutputAutoDetect;
    int driver = 0;
    int speakerMode = kSpeakerModeStereo;
    int sampleRate = 0; // 0 until set: the driver's rate
    int resampler = kResamplerLinear;
    int maxInputChannels = 6;
    unsigned int dspBufferLength = 1024;
    int dspBufferCount = 4;
    int softwareChannels = 64;
    int maxChannels = 0;
    unsigned int streamBufferBytes = 16384;
    FileIo io;
    SystemCallback systemCallback = nullptr;
    RolloffCallback rolloffCallback = nullptr;
    float dopplerScale = 1.0f;
    float distanceFactor = 1.0f;
    float rolloffScale = 1.0f;
    Vector listener[4]{};
    void* userData = nullptr;
    std::atomic<uint64_t> dspClock{0};
    std::atomic<bool> driverListChanged{false};

    GroupImpl* master = nullptr;
    // Where the master group's head leads: the device.
    DSPImpl* outputUnit = nullptr;
    // The global reverb the kit makes at start, an input of the output unit until the host moves it.
    // A unit of the graph only: this kit applies no reverb.
    DSPImpl* reverbUnit = nullptr;
    KitVector<GroupImpl*> groups;
    KitVector<DSPImpl*> dsps;
    KitVector<ConnectionImpl*> connections;
    KitVector<SoundImpl*> sounds;
    KitVector<ChannelImpl*> channels;
    KitVector<ChannelImpl*> endedChannels;
    Output* output = nullptr;

    // Non-blocking opens.
    std::thread loader;
    std::mutex loaderLock;
    std::condition_variable loaderWake;
    std::deque<SoundImpl*, KitAllocator<SoundImpl*>> openQueue;
    bool loaderStop = false;
    // Stream feeding.
    std::thread streamer;
    std::mutex streamerLock;
    std::condition_variable streamerWake;
    bool streamerStop = false;
    // Set by a new streaming channel: the stream thread, asleep while nothing streams, looks again.
    bool streamerKick = false;

    int OutputChannels() const { return SpeakerModeChannels(speakerMode); }
    int EffectiveRate() const;

    // Mixes one block of interleaved floats at the output's channel count (mixer thread).
    void MixBlock(float* out, unsigned int frames);
    // Tops up every streaming channel's feed (stream thread, or the caller of Test::Advance); false
    // when no channel streams.
    bool FillStreams();
    void StartThreads();
    void StopThreads();
};

// The unit graph (Group.cpp): a unit of the graph only, named; null without memory.
DSPImpl* NewGraphUnit(SystemImpl& system, const char* name);
// A new group with its own unit; null without memory. The caller links it into the tree.
GroupImpl* NewGroup(SystemImpl& system, const char* name);
// Makes the group's head feed the parent's own unit instead of its former parent's.
void FeedParent(GroupImpl& group, GroupImpl* parent);
void Connect(DSPImpl& input, DSPImpl& output);
// The record of the path from input to output; null when there is none. With create, one is made
// for a path that exists and has none yet (null without memory).
ConnectionImpl* FindConnection(SystemImpl& system, const DSPImpl* input, const DSPImpl* output, bool create);
// The mix of the path (1 when it has no record).
float ConnectionMix(SystemImpl& system, const DSPImpl* input, const DSPImpl* output);
// Forgets the records of every path into or out of the unit.
void DropConnections(SystemImpl& system, const DSPImpl* unit);
// The kit's own effect types (BuiltinEffects.cpp): a description for the type, false for another.
bool BuiltinEffectDescription(int type, DSPDescription* description);
// Frees every unit and group of the system.
void ReleaseGraph(SystemImpl& system);
// Frees what a start made (the master group, the output and reverb units) when the start fails.
void ReleaseStartGraph(SystemImpl& system);

// Opening (Sound.cpp).
Result OpenSound(SystemImpl& system, const char* name, uint32_t mode, const CreateSoundExInfo* exInfo,
                 SoundImpl** sound);
void RunOpen(SoundImpl& sound);
void DestroySound(SoundImpl* sound);
void SetHoldOpens(bool hold);
void WaitWhileHeld();
void RegisterSystem(SystemImpl* system, bool live);
// Prepares what a channel reads for its sound (Channel.cpp).
Result PrepareChannelSource(ChannelImpl& channel);
void MixChannel(ChannelImpl& channel, float* out, unsigned int frames, int outChannels, uint64_t blockClock,
                int outputRate, bool audible);
void DestroyChannel(ChannelImpl* channel);
// Works out every 3D channel's distance gain (the rolloff callback's answer) and Doppler pitch
// (System::update, on the host's thread).
void Update3DChannels(SystemImpl& system);
// Marks the channels beyond the real voices virtual, the least important first (mixer thread).
void AssignRealVoices(SystemImpl& system);
// The gains of the left and right speakers of a channel: its pan, 3D placement and distance.
void SpeakerGains(const ChannelImpl& channel, float* left, float* right);
void CountSystem(int delta);
}
