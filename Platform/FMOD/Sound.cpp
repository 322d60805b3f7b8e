/*
 * Opens sounds from files, banks or a PCM callback, keeps their data in the form their mode asks
 * for, and answers queries about them. OpenSound checks the request, registers a SoundImpl with
 * its system, then either calls RunOpen directly or queues the sound for the loader. RunOpen fills
 * in format, loop and data and sets openState last, which many of the Sound methods test before
 * reading those fields. Sub-sounds of a bank belong to their parent and are freed with it by
 * DestroySound. The system's recursive lock guards its sound list and loop point changes.
 */
#include "Platform/FMOD/KitObjects.h"

#include <algorithm>
#include <cstring>

namespace akit::detail
{
namespace
{
// A compressed sound kept in memory, or a decoded one, may not pass this.
constexpr uint64_t kMaxResidentBytes = uint64_t(1) << 30;

SoundImpl* Impl(Sound* sound)
{
    return static_cast<SoundImpl*>(sound);
}

// The order settles conflicting flags: kOpenUser comes first, and kCreateStream wins over
// kCreateCompressedSample. With none of them the sound is decoded fully.
Storage StorageOfMode(uint32_t mode)
{
    if (mode & kOpenUser)
        return (mode & kCreateSample) ? Storage::kSample : Storage::kUser;
    if (mode & kCreateStream)
        return Storage::kStream;
    if (mode & kCreateCompressedSample)
        return Storage::kCompressed;
    return Storage::kSample;
}

// The loop end is inclusive: 1000 frames loop over 0 to 999. An empty sound gets 0 and 0 instead
// of wrapping below zero.
void SetDefaultLoop(SoundImpl& sound)
{
    sound.loopStart = 0;
    sound.loopEnd = sound.format.frames ? sound.format.frames - 1 : 0;
}

// Expects sound.format to be set already. On failure the buffer stays with the sound, and
// DestroySound frees it.
Result DecodeAll(Decoder& decoder, SoundImpl& sound)
{
    const StreamFormat& format = decoder.Format();
    const uint64_t bytes = format.frames * uint64_t(format.channels) * sizeof(float);
    // Tested before allocating, on the decoded size: stereo float takes 8 bytes a frame, so
    // 134217728 frames just fit.
    if (bytes > kMaxResidentBytes)
        return kErrMemory;
    sound.samples = static_cast<float*>(Allocate(size_t(bytes), kMemorySampleData));
    if (!sound.samples)
        return kErrMemory;
    size_t got = 0;
    while (got < format.frames)
    {
        // The decoder may return fewer frames than asked, hence the loop. The offset is in floats:
        // after 100 stereo frames, writing resumes at index 200.
        size_t read = decoder.Read(sound.samples + got * format.channels, size_t(format.frames - got));
        if (read == 0)
            break;
        got += read;
    }
    // A file that announces more frames than it holds is cut to what it holds.
    sound.format.frames = got;
    return kOk;
}

Result ReadAll(ByteSource& source, SoundImpl& sound)
{
    if (source.Size() > kMaxResidentBytes)
        return kErrMemory;
    sound.encodedSize = source.Size();
    sound.encoded = static_cast<uint8_t*>(Allocate(size_t(sound.encodedSize), kMemorySampleData));
    if (!sound.encoded)
        return kErrMemory;
    size_t got = 0;
    Result result = source.Seek(0);
    if (result == kOk)
        result = source.Read(sound.encoded, size_t(sound.encodedSize), &got);
    // The byte count decides: a full read is a success whatever status came with it, and a short
    // read without an error becomes kErrFileBad.
    return got == sound.encodedSize ? kOk : (result == kOk ? kErrFileBad : result);
}

// Keeps what a sound of the given storage needs from an open decoder over the source.
Result Keep(SoundImpl& sound, Decoder& decoder, ByteSource& source)
{
    // Copied before DecodeAll runs, because that may lower sound.format.frames to what was really
    // decoded.
    sound.format = decoder.Format();
    SetDefaultLoop(sound);
    switch (sound.storage)
    {
    case Storage::kSample: return DecodeAll(decoder, sound);
    case Storage::kCompressed: return ReadAll(source, sound);
    // A stream keeps only its format and loop; no audio data is held in the sound.
    default: return kOk;
    }
}

// Turns the sound into a container and gives each bank entry a sub-sound with the storage first
// requested. The first entry that fails fails the whole bank.
Result OpenBank(SoundImpl& sound, ByteSource& source)
{
    KitVector<SoundBankEntry> entries;
    Result result = ReadSoundBank(source, &entries);
    if (result != kOk)
        return result;
    // Saved first, because the next line replaces it and the sub-sounds still need the requested
    // kind.
    const Storage storage = sound.storage;
    sound.storage = Storage::kContainer;
    sound.format.type = kSoundTypeBank;
    for (const SoundBankEntry& entry : entries)
    {
        SoundImpl* sub = New<SoundImpl>(kMemoryNormal);
        if (!sub)
            return kErrMemory;
        sub->system = sound.system;
        sub->parent = &sound;
        // Sub-sounds are loaded here as part of the parent's open, so they are not marked as
        // non-blocking themselves.
        sub->mode = sound.mode & ~uint32_t(kNonBlocking);
        sub->storage = storage;
        sub->io = sound.io;
        sub->name = sound.name;
        sub->fileOffset = sound.fileOffset;
        sub->fileLength = sound.fileLength;
        sub->isBankEntry = true;
        sub->bankEntry = entry;
        // Attached before anything else can fail, so an error return leaves the sub-sound to be
        // freed with its parent.
        sound.subsounds.push_back(sub);
        KitPtr<Decoder> decoder;
        result = OpenBankEntry(source, entry, &decoder);
        if (result != kOk)
            return result;
        if (storage == Storage::kCompressed)
        {
            // Only the entry's bytes stay in memory; the entry then starts at 0.
            WindowBytes window(source, entry.offset, entry.size);
            sub->format = decoder->Format();
            SetDefaultLoop(*sub);
            result = ReadAll(window, *sub);
            // The encoded copy begins at the entry itself: an entry of 1000 bytes at offset 4096
            // is kept as bytes 0 to 999, and the old offset would point past them.
            sub->bankEntry.offset = 0;
        }
        else
            result = Keep(*sub, *decoder, source);
        if (result != kOk)
            return result;
        // The getters test the state of the sub-sound itself, not that of its parent.
        sub->openState = kOpenStateReady;
    }
    return kOk;
}

// Relies on OpenSound having checked the format and the callback and worked out format.frames.
Result OpenUser(SoundImpl& sound)
{
    const int bytesPerSample = sound.userFormat == kFormatPcm8    ? 1
                               : sound.userFormat == kFormatPcm16 ? 2
                               : sound.userFormat == kFormatPcm24 ? 3
                                                                  : 4;
    sound.format.bits = bytesPerSample * 8;
    sound.format.type = kSoundTypeUser;
    SetDefaultLoop(sound);
    // A streamed user sound leaves its data with the callback; only format and loop are set.
    if (sound.storage != Storage::kSample)
        return kOk;
    // A user sound made as a sample is read through the callback once, now.
    const uint64_t frames = sound.format.frames;
    const uint64_t rawBytes = frames * uint64_t(sound.format.channels) * bytesPerSample;
    // Both sizes are tested because narrow samples grow: 300000000 mono 8-bit frames are 300 MB
    // raw but 1.2 GB as float, over the limit. The limit also keeps rawBytes within the callback's
    // unsigned int.
    if (rawBytes > kMaxResidentBytes || frames * uint64_t(sound.format.channels) * sizeof(float) > kMaxResidentBytes)
        return kErrMemory;
    KitVector<uint8_t> raw(static_cast<size_t>(rawBytes));
    Result result = sound.pcmRead(&sound, raw.data(), static_cast<unsigned int>(rawBytes));
    if (result != kOk)
        return result;
    sound.samples =
        static_cast<float*>(Allocate(size_t(frames * sound.format.channels * sizeof(float)), kMemorySampleData));
    if (!sound.samples)
        return kErrMemory;
    for (size_t i = 0; i < frames * size_t(sound.format.channels); ++i)
    {
        const uint8_t* in = raw.data() + i * bytesPerSample;
        switch (sound.userFormat)
        {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0 and 255 about 0.992.
        case kFormatPcm8: sound.samples[i] = (int(in[0]) - 128) / 128.0f; break;
        // Little-endian bytes; the int16_t cast brings back the sign, so 00 80 becomes -32768 and
        // then -1.0.
        case kFormatPcm16: sound.samples[i] = int16_t(in[0] | in[1] << 8) / 32768.0f; break;
        case kFormatPcm24:
            // The three bytes go into the top of the word so that shifting down by 8 extends the
            // sign: FF FF FF becomes -256, then -1.
            sound.samples[i] =
                (int32_t(uint32_t(in[0]) << 8 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 24) >> 8) / 8388608.0f;
            break;
        case kFormatPcm32:
            // The top byte is widened to unsigned so that its shift does not run into an int's
            // sign bit, and the division is done in double before rounding to float.
            sound.samples[i] = float(int32_t(in[0] | in[1] << 8 | in[2] << 16 | uint32_t(in[3]) << 24) / 2147483648.0);
            break;
        // Float samples are copied byte by byte, as raw is a byte buffer and not an array of
        // floats.
        default: std::memcpy(&sound.samples[i], in, sizeof(float));
        }
    }
    sound.storage = Storage::kSample;
    return kOk;
}

// Tries a bank first, then headerless PCM if kOpenRaw is set, and otherwise libsndfile.
Result OpenFromFile(SoundImpl& sound)
{
    KitPtr<HostFile> file = MakeKit<HostFile>(sound.io);
    if (!file)
        return kErrMemory;
    Result result = file->Open(sound.name.c_str(), sound.fileOffset, sound.fileLength);
    if (result != kOk)
        return result;
    // Refers to the file itself, not to the pointer, so it stays valid when ownership moves to the
    // decoder and for as long as that decoder lives.
    HostFile& source = *file;
    // A caller who names the bank type skips detection; a caller who names another type never gets
    // a bank.
    if (sound.suggestedType == kSoundTypeBank ||
        (sound.suggestedType == kSoundTypeUnknown && LooksLikeSoundBank(source)))
        return OpenBank(sound, source);
    KitPtr<ByteSource> owned(file.release());
    KitPtr<Decoder> decoder;
    if (sound.mode & kOpenRaw)
    {
        // Raw data has no header, so the format is the caller's and is checked before the frame
        // size is used as a divisor.
        if (!IsPlausibleFormat(sound.format.channels, sound.format.rate) ||
            (sound.userFormat != kFormatPcm16 && sound.userFormat != kFormatPcmFloat))
            return kErrFormat;
        const uint64_t frameBytes = uint64_t(sound.format.channels) * (sound.userFormat == kFormatPcm16 ? 2 : 4);
        StreamFormat format = sound.format;
        // A partial frame at the end is dropped: 1001 bytes of 16-bit stereo make 250 frames.
        format.frames = owned->Size() / frameBytes;
        format.type = kSoundTypeRaw;
        decoder.reset(New<PcmDecoder>(kMemoryNormal, std::move(owned), sound.userFormat, format));
        if (!decoder)
            return kErrMemory;
    }
    else
    {
        result = OpenFileDecoder(std::move(owned), sound.suggestedType, &decoder);
        if (result != kOk)
            return result;
    }
    // The decoder owns the file now; a compressed sound reads its bytes back through a new one.
    if (sound.storage != Storage::kCompressed)
        return Keep(sound, *decoder, source);
    sound.format = decoder->Format();
    SetDefaultLoop(sound);
    // Destroys the decoder and the first file with it, so source must not be used from here on.
    decoder.reset();
    KitPtr<HostFile> again = MakeKit<HostFile>(sound.io);
    if (!again)
        return kErrMemory;
    result = again->Open(sound.name.c_str(), sound.fileOffset, sound.fileLength);
    return result == kOk ? ReadAll(*again, sound) : result;
}

// The lock and condition behind the test hook that holds opens back; g_HoldOpens is read and
// written only under this lock.
std::mutex g_HoldLock;
std::condition_variable g_HoldWake;
bool g_HoldOpens = false;
}

void SetHoldOpens(bool hold)
{
    {
        std::lock_guard<std::mutex> guard(g_HoldLock);
        g_HoldOpens = hold;
    }
    // Wakes all waiting threads, as more than one may be held; they test the flag again, so
    // notifying on hold == true releases none.
    g_HoldWake.notify_all();
}

// Blocks the calling thread until SetHoldOpens(false), or returns at once when nothing is held.
// The predicate also covers spurious wakeups.
void WaitWhileHeld()
{
    std::unique_lock<std::mutex> guard(g_HoldLock);
    g_HoldWake.wait(guard, [] { return !g_HoldOpens; });
}

void RunOpen(SoundImpl& sound)
{
    Result result = (sound.mode & kOpenUser) ? OpenUser(sound) : OpenFromFile(sound);
    // The result is stored before the state, because the state is what tells others that the open
    // has finished.
    sound.openResult = result;
    sound.openState = result == kOk ? kOpenStateReady : kOpenStateError;
}

// A blocking open returns the final result and, on failure, destroys the sound and leaves *out
// null. With kNonBlocking, kOk only means the sound was queued; a later failure shows in
// getOpenState.
Result OpenSound(SystemImpl& system, const char* name, uint32_t mode, const CreateSoundExInfo* exInfo, SoundImpl** out)
{
    *out = nullptr;
    if (!name && !(mode & kOpenUser))
        return kErrInvalidParam;
    // The caller's size has to match exactly, so a struct with a different layout is refused
    // before its other fields are read.
    if (exInfo && exInfo->cbsize != int(sizeof(CreateSoundExInfo)))
        return kErrInvalidParam;
    if (mode & kOpenMemory)
        return kErrUnsupported;
    SoundImpl* sound = New<SoundImpl>(kMemoryNormal);
    if (!sound)
        return kErrMemory;
    sound->system = &system;
    sound->mode = mode;
    sound->storage = StorageOfMode(mode);
    sound->io = system.io;
    if (exInfo)
    {
        // The caller's file functions replace the system's only as a full set of four; with one
        // missing, the system's are kept.
        if (exInfo->userOpen && exInfo->userClose && exInfo->userRead && exInfo->userSeek)
            sound->io =
                FileIo{exInfo->userOpen, exInfo->userClose, exInfo->userRead, exInfo->userSeek, exInfo->fileUserData};
        sound->userData = exInfo->userData;
        sound->fileOffset = exInfo->fileOffset;
        // For a user sound, length is the size of the PCM data and is used further down; it is not
        // a range within a file.
        sound->fileLength = (mode & kOpenUser) ? 0 : exInfo->length;
        sound->suggestedType = exInfo->suggestedSoundType;
        sound->userFormat = exInfo->format;
        sound->format.channels = exInfo->numChannels;
        sound->format.rate = exInfo->defaultFrequency;
        sound->pcmRead = exInfo->pcmReadCallback;
        sound->pcmSetPosition = exInfo->pcmSetPosCallback;
    }
    if (mode & kOpenUser)
    {
        // A range test, so it depends on the format constants running without gaps from
        // kFormatPcm8 to kFormatPcmFloat.
        const bool knownFormat = sound->userFormat >= kFormatPcm8 && sound->userFormat <= kFormatPcmFloat;
        if (!exInfo || !sound->pcmRead || !knownFormat ||
            !IsPlausibleFormat(sound->format.channels, sound->format.rate))
        {
            // The sound is not yet in the system's list and holds no data, so a plain Delete is
            // enough.
            Delete(sound, kMemoryNormal);
            return kErrInvalidParam;
        }
        const int bytesPerSample = sound->userFormat == kFormatPcm8    ? 1
                                   : sound->userFormat == kFormatPcm16 ? 2
                                   : sound->userFormat == kFormatPcm24 ? 3
                                                                       : 4;
        // Bytes to whole frames: 88200 bytes of 16-bit stereo are 88200 / 4 = 22050. The division
        // follows the format check above, which also vouches for the channel count.
        sound->format.frames =
            std::min<uint64_t>(exInfo->length / (uint64_t(bytesPerSample) * sound->format.channels), kMaxFrames);
    }
    else
        sound->name = name;
    {
        std::lock_guard<std::recursive_mutex> guard(system.lock);
        system.sounds.push_back(sound);
    }
    if (mode & kNonBlocking)
    {
        {
            std::lock_guard<std::mutex> guard(system.loaderLock);
            // From here on the loader may be working on the sound, so this function only hands out
            // the pointer and leaves its fields alone.
            system.openQueue.push_back(sound);
        }
        system.loaderWake.notify_one();
        *out = sound;
        return kOk;
    }
    RunOpen(*sound);
    if (sound->openState != kOpenStateReady)
    {
        // Copied first, because DestroySound frees the sound that holds it.
        Result result = sound->openResult;
        DestroySound(sound);
        return result;
    }
    *out = sound;
    return kOk;
}

// Frees the sub-sounds, then the sound. Callers must have stopped the channels that play it, as
// release does.
void DestroySound(SoundImpl* sound)
{
    SystemImpl& system = *sound->system;
    for (SoundImpl* sub : sound->subsounds)
        DestroySound(sub);
    {
        std::lock_guard<std::recursive_mutex> guard(system.lock);
        // Sub-sounds are never entered in the system's list, so finding nothing is normal here.
        auto found = std::find(system.sounds.begin(), system.sounds.end(), sound);
        if (found != system.sounds.end())
            system.sounds.erase(found);
    }
    Free(sound->samples, kMemorySampleData);
    Free(sound->encoded, kMemorySampleData);
    Delete(sound, kMemoryNormal);
}
}

namespace akit
{
using namespace detail;

// Refused while loading, because the loader still uses the sound, and for a sub-sound, which its
// parent would otherwise free a second time.
Result Sound::release()
{
    SoundImpl* sound = Impl(this);
    if (sound->openState == kOpenStateLoading)
        return kErrNotReady;
    if (sound->parent)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(sound->system->lock);
    // Channels still playing it (or a sub-sound) stop first.
    for (ChannelImpl* channel : KitVector<ChannelImpl*>(sound->system->channels))
    {
        if (channel->sound == sound || (channel->sound && channel->sound->parent == sound))
            channel->stop();
    }
    DestroySound(sound);
    return kOk;
}

// Answers in every state, so a kNonBlocking caller can poll it. There is no partial progress: the
// percentage is 100 when ready and 0 otherwise, also after an error.
Result Sound::getOpenState(int* openState, unsigned int* percentBuffered, bool* starving)
{
    if (!openState)
        return kErrInvalidParam;
    *openState = Impl(this)->openState;
    if (percentBuffered)
        *percentBuffered = *openState == kOpenStateReady ? 100 : 0;
    if (starving)
        *starving = false;
    return kOk;
}

Result Sound::getNumSubSounds(int* numSubSounds)
{
    if (!numSubSounds)
        return kErrInvalidParam;
    if (Impl(this)->openState != kOpenStateReady)
        return kErrNotReady;
    *numSubSounds = int(Impl(this)->subsounds.size());
    return kOk;
}

// The sub-sound still belongs to this sound and becomes invalid when the parent is released.
// *subsound is null on each failure after the pointer check.
Result Sound::getSubSound(int index, Sound** subsound)
{
    SoundImpl* sound = Impl(this);
    if (!subsound)
        return kErrInvalidParam;
    *subsound = nullptr;
    if (sound->openState != kOpenStateReady)
        return kErrNotReady;
    if (index < 0 || size_t(index) >= sound->subsounds.size())
        return kErrInvalidParam;
    *subsound = sound->subsounds[size_t(index)];
    return kOk;
}

Result Sound::getLength(unsigned int* length, TimeUnit unit)
{
    SoundImpl* sound = Impl(this);
    if (!length)
        return kErrInvalidParam;
    if (sound->openState != kOpenStateReady)
        return kErrNotReady;
    const StreamFormat& format = sound->format;
    uint64_t value = 0;
    switch (unit)
    {
    // Rounds down: 22050 frames at 44100 Hz give 500 ms. A rate of 0 gives 0 instead of a division
    // by zero.
    case kTimeUnitMs: value = format.rate ? format.frames * 1000 / uint64_t(format.rate) : 0; break;
    case kTimeUnitPcm: value = format.frames; break;
    // Uses the bit depth reported for the source, not the float size held in memory: 1000 stereo
    // frames at 16 bits are 4000 bytes.
    case kTimeUnitPcmBytes: value = format.frames * uint64_t(format.channels) * uint64_t(format.bits / 8); break;
    case kTimeUnitRawBytes:
        // The encoded size is known only for sounds kept compressed; others report their PCM size.
        value =
            sound->encoded ? sound->encodedSize : format.frames * uint64_t(format.channels) * uint64_t(format.bits / 8);
        break;
    default: return kErrInvalidParam;
    }
    *length = static_cast<unsigned int>(std::min<uint64_t>(value, UINT32_MAX));
    return kOk;
}

Result Sound::setLoopPoints(unsigned int loopStart, TimeUnit startUnit, unsigned int loopEnd, TimeUnit endUnit)
{
    SoundImpl* sound = Impl(this);
    if (startUnit != kTimeUnitPcm || endUnit != kTimeUnitPcm)
        return kErrUnsupported;
    if (sound->openState != kOpenStateReady)
        return kErrNotReady;
    // An end past the data is held to the last frame; a start past the end is refused.
    const uint64_t last = sound->format.frames ? sound->format.frames - 1 : 0;
    // With 1000 frames, an end of 5000 counts as 999, so a start of 999 passes as a one-frame loop
    // and 1000 is refused.
    if (loopStart > std::min<uint64_t>(loopEnd, last))
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(sound->system->lock);
    sound->loopStart = loopStart;
    sound->loopEnd = std::min<uint64_t>(loopEnd, last);
    return kOk;
}

Result Sound::getLoopPoints(unsigned int* loopStart, TimeUnit startUnit, unsigned int* loopEnd, TimeUnit endUnit)
{
    SoundImpl* sound = Impl(this);
    if (startUnit != kTimeUnitPcm || endUnit != kTimeUnitPcm)
        return kErrUnsupported;
    if (loopStart)
        *loopStart = static_cast<unsigned int>(sound->loopStart);
    if (loopEnd)
        *loopEnd = static_cast<unsigned int>(sound->loopEnd);
    return kOk;
}

Result Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    SoundImpl* sound = Impl(this);
    if (sound->openState != kOpenStateReady)
        return kErrNotReady;
    if (type)
        *type = sound->format.type;
    if (format)
        *format = sound->format.bits == 16 ? kFormatPcm16 : kFormatPcmFloat;
    if (channels)
        *channels = sound->format.channels;
    if (bits)
        *bits = sound->format.bits;
    return kOk;
}

// Only the frequency comes from the sound; volume, pan and priority are the same fixed values for
// every sound.
Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    SoundImpl* sound = Impl(this);
    if (sound->openState != kOpenStateReady)
        return kErrNotReady;
    if (frequency)
        *frequency = float(sound->format.rate);
    if (volume)
        *volume = 1.0f;
    if (pan)
        *pan = 0.0f;
    if (priority)
        *priority = 128;
    return kOk;
}

Result Sound::getMode(uint32_t* mode)
{
    if (!mode)
        return kErrInvalidParam;
    *mode = Impl(this)->mode;
    return kOk;
}

Result Sound::setUserData(void* userData)
{
    Impl(this)->userData = userData;
    return kOk;
}

Result Sound::getUserData(void** userData)
{
    if (!userData)
        return kErrInvalidParam;
    *userData = Impl(this)->userData;
    return kOk;
}
}
