#pragma once

// The audio kit: a software mixer with sounds, channels, channel groups and effect units, driven by
// the engine's audio layer. Every call answers a Result; 0 is success and no call reports a success
// it did not achieve. The mixer runs on a thread of its own (or on akit::Test::Advance), decoding
// runs on the caller, the loader thread (non-blocking opens) or the stream thread; callbacks that
// reach the engine's objects (system, channel end) are delivered by System::update on its caller.

#include <cstddef>
#include <cstdint>

namespace akit
{
typedef int Result;

// The result codes the engine relies on; ErrorText gives the kit's text for each.
enum : Result
{
    kOk = 0,
    kErrChannelAlloc = 10,
    kErrFileBad = 19,
    kErrFileCouldNotSeek = 20,
    kErrFileEof = 22,
    kErrFileNotFound = 23,
    kErrFormat = 25,
    kErrInvalidHandle = 33,
    kErrInitialization = 35,
    kErrInitialized = 36,
    kErrInvalidParam = 37,
    kErrMemory = 43,
    kErrNotReady = 54,
    kErrOutputInit = 60,
    kErrPluginMissing = 63,
    kErrUnsupported = 80,
};

// The kit's own text for a result: its table for 0 to 95, "Unknown error." beyond.
const char* ErrorText(Result result);

// Mode flags of sounds and channels.
enum : uint32_t
{
    kLoopOff = 0x1,
    kLoopNormal = 0x2,
    k2D = 0x8,
    k3D = 0x10,
    kHardware = 0x20,
    kSoftware = 0x40,
    kCreateStream = 0x80,
    kCreateSample = 0x100,
    kCreateCompressedSample = 0x200,
    kOpenUser = 0x400,
    kOpenMemory = 0x800,
    kOpenRaw = 0x1000,
    kAccurateTime = 0x4000,
    kMpegFrameSearch = 0x8000,
    kNonBlocking = 0x10000,
    kIgnoreTags = 0x2000000,
};

enum TimeUnit : uint32_t
{
    kTimeUnitMs = 1,
    kTimeUnitPcm = 2,
    kTimeUnitPcmBytes = 4,
    kTimeUnitRawBytes = 8,
};

enum SoundFormat : int
{
    kFormatNone = 0,
    kFormatPcm8 = 1,
    kFormatPcm16 = 2,
    kFormatPcm24 = 3,
    kFormatPcm32 = 4,
    kFormatPcmFloat = 5,
};

// Sound types, as suggested by a caller or detected on open.
enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeAiff = 1,
    kSoundTypeFlac = 6,
    kSoundTypeBank = 8,
    kSoundTypeIt = 10,
    kSoundTypeMod = 12,
    kSoundTypeMpeg = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3m = 17,
    kSoundTypeUser = 19,
    kSoundTypeWav = 20,
    kSoundTypeXm = 21,
};

enum OpenState : int
{
    kOpenStateReady = 0,
    kOpenStateLoading = 1,
    kOpenStateError = 2,
};

enum OutputType : int
{
    kOutputAutoDetect = 0,
    kOutputNoSound = 2,
};

enum SpeakerMode : int
{
    kSpeakerModeRaw = 0,
    kSpeakerModeOneChannel = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    // Surround folded into two channels for a matrix decoder: needs only a stereo device.
    kSpeakerModeMatrixSurround = 7,
};

// Output channels of a speaker mode; 0 for a mode the kit does not know.
int SpeakerModeChannels(int speakerMode);

enum ResamplerType : int
{
    kResamplerLinear = 1,
};

enum DelayType : int
{
    // The channel starts at the given DSP clock (high and low 32-bit words).
    kDelayDspClockStart = 0,
};

enum SystemCallbackType : int
{
    kSystemCallbackDriverListChanged = 0,
};

enum ChannelCallbackType : int
{
    kChannelCallbackEnd = 0,
    kChannelCallbackVirtualVoice = 1,
};

// Memory type bits handed to the host's memory callbacks.
enum : uint32_t
{
    kMemoryNormal = 0x0,
    kMemoryStreamFile = 0x1,
    kMemoryStreamDecode = 0x2,
    kMemorySampleData = 0x4,
    kMemoryDspBuffer = 0x8,
    kMemoryAll = 0xFFFFFFFF,
};

// A device identifier.
struct Guid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
static_assert(sizeof(Guid) == 16);

struct Vector
{
    float x, y, z;
};

// A channel's send to the reverb: Room is its level in millibels (-10000 silent .. 1000).
struct ReverbChannelProperties
{
    int direct;
    int room;
    unsigned int flags;
    int connectionPoint;
};

class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class DSPConnection;

typedef void* (*MemoryAllocCallback)(unsigned int size, uint32_t type);
typedef void* (*MemoryReallocCallback)(void* pointer, unsigned int size, uint32_t type);
typedef void (*MemoryFreeCallback)(void* pointer, uint32_t type);

// Host file access. open answers the size and a handle; read reports the bytes read and answers
// kErrFileEof when fewer than asked were available.
typedef Result (*FileOpenCallback)(const char* name, int unicode, unsigned int* fileSize, void** handle,
                                   void** userData);
typedef Result (*FileCloseCallback)(void* handle, void* userData);
typedef Result (*FileReadCallback)(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead,
                                   void* userData);
typedef Result (*FileSeekCallback)(void* handle, unsigned int position, void* userData);

typedef Result (*SystemCallback)(System* system, int type, void* commandData1, void* commandData2);
typedef Result (*ChannelCallback)(Channel* channel, int type, void* commandData1, void* commandData2);
typedef float (*RolloffCallback)(Channel* channel, float distance);
// Sounds opened with kOpenUser: fill the buffer with PCM of the sound's format.
typedef Result (*PcmReadCallback)(Sound* sound, void* data, unsigned int dataLength);
typedef Result (*PcmSetPositionCallback)(Sound* sound, int subsound, unsigned int position, TimeUnit unit);

// Extra information for System::createSound. cbsize must be sizeof(CreateSoundExInfo).
struct CreateSoundExInfo
{
    int cbsize;
    // Bytes of the file to read from fileOffset on (0: to its end); kOpenUser: bytes of PCM.
    unsigned int length;
    unsigned int fileOffset;
    int numChannels;
    int defaultFrequency;
    int format; // SoundFormat of kOpenUser and kOpenRaw data
    unsigned int decodeBufferSize;
    int initialSubsound;
    int numSubsounds;
    int suggestedSoundType; // a hint; a type the data turn out not to be answers kErrFormat
    PcmReadCallback pcmReadCallback;
    PcmSetPositionCallback pcmSetPosCallback;
    FileOpenCallback userOpen; // per-sound file access in place of the system's
    FileCloseCallback userClose;
    FileReadCallback userRead;
    FileSeekCallback userSeek;
    void* userData; // given to the sound (getUserData) and to the file callbacks
    void* fileUserData;
    uint8_t reserved[112];
};
static_assert(sizeof(CreateSoundExInfo) == 216);

// A read callback of an effect unit runs on the mixer thread over one block of interleaved floats.
struct DSPState
{
    DSP* instance;
    void* pluginData;
};
typedef Result (*DSPReadCallback)(DSPState* state, float* inBuffer, float* outBuffer, unsigned int length,
                                  int inChannels, int outChannels);
typedef Result (*DSPCreateCallback)(DSPState* state);
typedef Result (*DSPReleaseCallback)(DSPState* state);
typedef Result (*DSPResetCallback)(DSPState* state);
typedef Result (*DSPSetPositionCallback)(DSPState* state, unsigned int position);
typedef Result (*DSPSetParameterCallback)(DSPState* state, int index, float value);
// valueText (may be null) takes up to 16 characters with the NUL.
typedef Result (*DSPGetParameterCallback)(DSPState* state, int index, float* value, char* valueText);

// One float parameter of a unit made from a description.
struct DSPParameterDesc
{
    float min;
    float max;
    float defaultValue;
    char name[16];
    char label[16];
    const char* description;
};

// A unit's behaviour. Fields left zero are absent: without a read callback the unit passes its
// input on; the parameter descriptions must outlive every unit made from the description.
struct DSPDescription
{
    char name[32];
    unsigned int version;
    int channels;
    DSPCreateCallback create;
    DSPReleaseCallback release;
    DSPReadCallback read;
    void* userData;
    DSPResetCallback reset;
    DSPSetPositionCallback setPosition;
    int numParameters;
    const DSPParameterDesc* paramDesc;
    DSPSetParameterCallback setParameter;
    DSPGetParameterCallback getParameter;
};

// The kit's own effect types for System::createDSPByType.
enum DSPType : int
{
    // One parameter: 0 the cutoff in Hz (10 .. 22000, 5000).
    kDSPTypeLowPass = 1,
    // Parameters: 0 the delay in ms (10 .. 5000, 500), 1 the decay of each repeat (0 .. 1, 0.5),
    // 2 the dry level (0 .. 1, 1), 3 the wet level (0 .. 1, 1).
    kDSPTypeEcho = 2,
};

Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                         MemoryFreeCallback free, uint32_t memoryTypeFlags);
Result Debug_SetLevel(int level);
Result System_Create(System** system);

class System
{
public:
    Result release();
    Result setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read, FileSeekCallback seek,
                         int blockAlign);
    Result getVersion(unsigned int* version);

    Result setOutput(int output);
    Result getOutput(int* output);
    Result getNumDrivers(int* numDrivers);
    Result getDriver(int* driver);
    Result setDriver(int driver);
    Result getDriverInfo(int id, char* name, int nameLength, Guid* guid);
    Result getDriverCaps(int id, int* caps, int* controlPanelOutputRate, int* speakerMode);
    Result setSpeakerMode(int speakerMode);
    Result getSpeakerMode(int* speakerMode);
    Result setDSPBufferSize(unsigned int bufferLength, int numBuffers);
    Result getDSPBufferSize(unsigned int* bufferLength, int* numBuffers);
    Result setSoftwareFormat(int sampleRate, int format, int numOutputChannels, int maxInputChannels, int resampler);
    Result getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels, int* maxInputChannels,
                             int* resampler, int* bits);
    Result setSoftwareChannels(int numSoftwareChannels);
    Result setStreamBufferSize(unsigned int fileBufferSize, TimeUnit unit);
    Result init(int maxChannels, unsigned int flags, void* extraDriverData);
    Result close();
    Result update();

    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up);
    Result getDSPClock(unsigned int* high, unsigned int* low);

    Result getMasterChannelGroup(ChannelGroup** group);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    // A unit of one of the kit's own types (DSPType); kErrPluginMissing for any other.
    Result createDSPByType(int type, DSP** dsp);
    // A unit of a loaded plug-in. This kit loads no plug-ins: every handle answers
    // kErrPluginMissing.
    Result createDSPByPlugin(unsigned int handle, DSP** dsp);
    Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound);
    // channelIndex -1: any free channel.
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
    // A channel whose sound is the unit's output over silence, at the output rate, until stopped.
    Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel);

    Result setUserData(void* userData);
    Result getUserData(void** userData);

protected:
    // The kit's own objects derive from it.
    System() = default;
    ~System() = default;
};

class Sound
{
public:
    Result release();
    Result getOpenState(int* openState, unsigned int* percentBuffered, bool* starving);
    Result getNumSubSounds(int* numSubSounds);
    Result getSubSound(int index, Sound** subsound);
    Result getLength(unsigned int* length, TimeUnit unit);
    Result setLoopPoints(unsigned int loopStart, TimeUnit startUnit, unsigned int loopEnd, TimeUnit endUnit);
    Result getLoopPoints(unsigned int* loopStart, TimeUnit startUnit, unsigned int* loopEnd, TimeUnit endUnit);
    Result getFormat(int* type, int* format, int* channels, int* bits);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result getMode(uint32_t* mode);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

protected:
    // The kit's own objects derive from it.
    Sound() = default;
    ~Sound() = default;
};

class Channel
{
public:
    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result isPlaying(bool* playing);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    Result setMute(bool mute);
    Result setMode(uint32_t mode);
    Result setLoopCount(int loopCount);
    Result setPosition(unsigned int position, TimeUnit unit);
    Result getPosition(unsigned int* position, TimeUnit unit);
    Result setDelay(int delayType, unsigned int high, unsigned int low);
    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result get3DAttributes(Vector* position, Vector* velocity);
    // 0 (most important) to 256; beyond the real voices the least important channels go virtual.
    Result setPriority(int priority);
    Result getPriority(int* priority);
    // How far a 3D channel follows its position (0: plays as 2D with its pan, 1: fully placed).
    Result set3DPanLevel(float level);
    Result get3DPanLevel(float* level);
    // Degrees 0..360: how wide a 3D channel spreads over the speakers (360 centres it).
    Result set3DSpread(float angle);
    Result get3DSpread(float* angle);
    // 0..5: how strongly the channel's and the listener's motion shift its pitch (1 as heard).
    Result set3DDopplerLevel(float level);
    Result get3DDopplerLevel(float* level);
    // Where a 3D channel's attenuation begins and ends: the rolloff is asked for at most the
    // maximum distance.
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result get3DMinMaxDistance(float* minDistance, float* maxDistance);
    // -1 (left only) .. 1 (right only).
    Result setPan(float pan);
    Result getPan(float* pan);
    Result setReverbProperties(const ReverbChannelProperties* properties);
    Result getReverbProperties(ReverbChannelProperties* properties);
    Result setCallback(ChannelCallback callback);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getCurrentSound(Sound** sound);
    Result isVirtual(bool* isVirtual);

protected:
    // The kit's own objects derive from it.
    Channel() = default;
    ~Channel() = default;
};

class ChannelGroup
{
public:
    Result release();
    Result addGroup(ChannelGroup* child);
    // Null for the master group.
    Result getParentGroup(ChannelGroup** parent);
    Result addDSP(DSP* dsp, void* connection);
    Result getDSPHead(DSP** dsp);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    // Multiplies the pitch of every channel below the group (positive and finite).
    Result setPitch(float pitch);
    Result getPitch(float* pitch);
    // The group's level as a mixer sets it: like the volume it multiplies down the tree, but it
    // only weighs the channels below when the kit picks the voices that are heard; the mixer's
    // own units apply the gain to the signal.
    Result setMixerVolume(float volume);
    Result getMixerVolume(float* volume);
    Result getName(char* name, int nameLength);
    Result getNumChannels(int* numChannels);
    Result getChannel(int index, Channel** channel);
    Result getNumGroups(int* numGroups);
    Result getGroup(int index, ChannelGroup** group);

protected:
    // The kit's own objects derive from it.
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};

class DSP
{
public:
    Result release();
    // Takes the unit out of the chain it is in (what fed it then feeds what it fed) and off every
    // connection; the unit itself stays.
    Result remove();
    Result getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight);
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getNumInputs(int* numInputs);
    Result getNumOutputs(int* numOutputs);
    // The connection (may be null) carries the mix of what flows from the input to this unit.
    Result getInput(int index, DSP** input, DSPConnection** connection);
    Result getOutput(int index, DSP** output, DSPConnection** connection);
    // A second path from the input: in a group's chain, a connection from the unit before a unit
    // to the unit after it carries the block as it came (the dry part) beside the unit's output.
    Result addInput(DSP* input, DSPConnection** connection);
    Result disconnectAll(bool inputs, bool outputs);
    // An inactive unit at the head of a group silences the group: nothing below it is mixed or
    // advanced. Units start active.
    Result setActive(bool active);
    Result getActive(bool* active);
    Result reset();
    Result getNumParameters(int* numParameters);
    Result setParameter(int index, float value);
    // valueText (may be null) takes up to valueTextLength characters with the NUL.
    Result getParameter(int index, float* value, char* valueText, int valueTextLength);

protected:
    // The kit's own objects derive from it.
    DSP() = default;
    ~DSP() = default;
};

// The path from one unit to another, with the level of what passes (1 at first).
class DSPConnection
{
public:
    Result setMix(float mix);
    Result getMix(float* mix);
    Result getInputUnit(DSP** unit);
    Result getOutputUnit(DSP** unit);

protected:
    // The kit's own objects derive from it.
    DSPConnection() = default;
    ~DSPConnection() = default;
};
}
