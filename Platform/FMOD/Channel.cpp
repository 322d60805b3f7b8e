/*
 * Plays channels: opens a source for a sound, mixes it into the output block and implements the
 * public Channel calls. PrepareChannelSource wraps a decoder in a looping reader, which the
 * channel owns itself or, for a stream, hands to a StreamFeed whose ring FillFeed fills ahead of
 * the mixer. MixChannel pulls frames from the unit, reader or ring into the channel's carry,
 * resamples them linearly and adds them to the block. The public methods change the same fields
 * under the channel lock, and the mixer reads them at its next block.
 */
#include "Platform/FMOD/KitObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace akit::detail
{
namespace
{
// Produces the samples of a user sound through its callback, widened to floats.
class UserDecoder : public Decoder
{
public:
    // Keeps a reference, so the sound must outlive every decoder made for it.
    explicit UserDecoder(SoundImpl& sound) : m_Sound(sound) { m_Format = sound.format; }
    // Delivers as many frames as were asked for, whatever the callback answers, so this decoder
    // never reports an end by itself.
    size_t Read(float* out, size_t frames) override
    {
        const size_t samples = frames * m_Format.channels;
        const size_t bytesPerSample = size_t(m_Format.bits / 8);
        m_Raw.resize(samples * bytesPerSample);
        if (m_Sound.pcmRead(&m_Sound, m_Raw.data(), static_cast<unsigned int>(m_Raw.size())) != kOk)
        {
            // A callback that has nothing yet leaves silence, not the end of the sound.
            std::fill(out, out + samples, 0.0f);
            return frames;
        }
        // Integer formats are scaled to -1..1: the 16-bit bytes 00 80, low byte first, become
        // -32768 and then -1.0, while 8-bit samples are unsigned, so 0 gives -1.0 and 128 gives
        // silence. Floats are copied bytewise because the raw buffer is only a byte array.
        for (size_t i = 0; i < samples; ++i)
        {
            const uint8_t* in = m_Raw.data() + i * bytesPerSample;
            if (m_Sound.userFormat == kFormatPcm16)
                out[i] = int16_t(in[0] | in[1] << 8) / 32768.0f;
            else if (m_Sound.userFormat == kFormatPcmFloat)
                std::memcpy(&out[i], in, sizeof(float));
            else if (m_Sound.userFormat == kFormatPcm8)
                out[i] = (int(in[0]) - 128) / 128.0f;
            else
                out[i] = 0.0f;
        }
        return frames;
    }
    // Without a position callback only a seek to the start is accepted.
    bool Seek(uint64_t frame) override
    {
        if (!m_Sound.pcmSetPosition)
            return frame == 0;
        return m_Sound.pcmSetPosition(&m_Sound, 0, static_cast<unsigned int>(frame), kTimeUnitPcm) == kOk;
    }

private:
    SoundImpl& m_Sound;
    KitVector<uint8_t, kMemoryStreamDecode> m_Raw;
};

// A decoder over the bytes of a whole file, or of one bank entry.
Result OpenBytes(KitPtr<ByteSource> bytes, const SoundImpl& sound, KitPtr<Decoder>* decoder)
{
    // Callers pass the result of an allocation straight in, so its failure is reported here for
    // all of them.
    if (!bytes)
        return kErrMemory;
    // A bank entry with a PCM payload is decoded as raw samples in the sound's own format;
    // everything else goes to OpenFileDecoder with no type given.
    if (sound.isBankEntry && sound.bankEntry.payload != BankPayload::kEncoded)
    {
        const int sampleFormat = sound.bankEntry.payload == BankPayload::kPcm16 ? kFormatPcm16 : kFormatPcmFloat;
        decoder->reset(New<PcmDecoder>(kMemoryNormal, std::move(bytes), sampleFormat, sound.format));
        return *decoder ? kOk : kErrMemory;
    }
    return OpenFileDecoder(std::move(bytes), kSoundTypeUnknown, decoder);
}

// Each call makes a new decoder, and for a stream a new open file, so channels playing the same
// sound keep separate positions.
Result OpenPlaybackDecoder(SoundImpl& sound, KitPtr<Decoder>* decoder)
{
    switch (sound.storage)
    {
    case Storage::kSample:
        decoder->reset(New<SampleDecoder>(kMemoryNormal, sound.samples, sound.format));
        return *decoder ? kOk : kErrMemory;
    case Storage::kUser: decoder->reset(New<UserDecoder>(kMemoryNormal, sound)); return *decoder ? kOk : kErrMemory;
    case Storage::kCompressed: return OpenBytes(MakeKit<MemoryBytes>(sound.encoded, sound.encodedSize), sound, decoder);
    case Storage::kStream:
    {
        KitPtr<HostFile> file = MakeKit<HostFile>(sound.io);
        if (!file)
            return kErrMemory;
        Result result = file->Open(sound.name.c_str(), sound.fileOffset, sound.fileLength);
        if (result != kOk)
            return result;
        // Ownership passes from the file pointer to the base pointer, which the window can then
        // take over. The window limits a bank entry's decoder to that entry's bytes.
        KitPtr<ByteSource> source(file.release());
        if (sound.isBankEntry)
            source = MakeKit<WindowBytes>(std::move(source), sound.bankEntry.offset, sound.bankEntry.size);
        return OpenBytes(std::move(source), sound, decoder);
    }
    default: return kErrUnsupported;
    }
}

// A unit's output over a silent block of frames (silence when it is bypassed or fails).
size_t PullUnit(DSPImpl& dsp, float* out, size_t frames, int channels)
{
    const size_t samples = frames * size_t(channels);
    // The unit is given silence as input because a channel plays it as a generator, with nothing
    // upstream.
    KitVector<float, kMemoryDspBuffer> silence(samples, 0.0f);
    if (dsp.bypass || !dsp.description.read ||
        dsp.description.read(&dsp.state, silence.data(), out, unsigned(frames), channels, channels) != kOk)
        std::fill(out, out + samples, 0.0f);
    return frames;
}

// Pulls source frames for the resampler, from the channel's unit, its reader or its stream feed.
size_t Pull(ChannelImpl& channel, float* out, size_t frames, int channels, bool* ended)
{
    // A unit leaves the ended flag as the caller set it, so a unit's channel does not run out.
    if (channel.dsp)
        return PullUnit(*channel.dsp, out, frames, channels);
    if (!channel.feed)
        return channel.reader->Read(out, frames, ended);
    StreamFeed& feed = *channel.feed;
    std::lock_guard<std::mutex> guard(feed.lock);
    const size_t count = std::min(frames, feed.fillFrames);
    // Copied frame by frame because the range may wrap: with a capacity of 4096, a read at 4000 of
    // 200 frames takes 4000 to 4095 and then 0 to 103.
    for (size_t i = 0; i < count; ++i)
    {
        std::memcpy(out + i * channels, feed.ring.data() + ((feed.readFrame + i) % feed.capacityFrames) * channels,
                    sizeof(float) * channels);
    }
    feed.readFrame = (feed.readFrame + count) % feed.capacityFrames;
    feed.fillFrames -= count;
    // A feed that is behind starves (silence) without ending the channel.
    *ended = feed.fillFrames == 0 && (feed.ended || feed.failed);
    return count;
}
}

Result PrepareChannelSource(ChannelImpl& channel)
{
    SoundImpl& sound = *channel.sound;
    KitPtr<Decoder> decoder;
    Result result = OpenPlaybackDecoder(sound, &decoder);
    if (result != kOk)
        return result;
    // The reader refers to the decoder object, so both are handed on together below; moving the
    // owning pointer does not move the decoder.
    KitPtr<LoopingReader> reader = MakeKit<LoopingReader>(*decoder);
    if (!reader)
        return kErrMemory;
    // kLoopOff wins when both loop bits are set.
    const bool looping = (channel.mode & kLoopNormal) && !(channel.mode & kLoopOff);
    reader->SetLoop(looping, channel.loopCount, sound.loopStart, sound.loopEnd);
    channel.carry.assign(size_t(sound.format.channels) * 4, 0.0f);
    if (sound.storage != Storage::kStream)
    {
        channel.decoder = std::move(decoder);
        channel.reader = std::move(reader);
        return kOk;
    }
    KitPtr<StreamFeed> feed = MakeKit<StreamFeed>();
    if (!feed)
        return kErrMemory;
    const uint64_t bytesPerFrame = uint64_t(sound.format.channels) * sizeof(float);
    // The buffer size is in bytes of float frames: 65536 bytes of stereo hold 8192 frames. Smaller
    // buffers are raised to 4096 frames.
    feed->capacityFrames = size_t(std::max<uint64_t>(channel.system->streamBufferBytes / bytesPerFrame, 4096));
    feed->ring.resize(feed->capacityFrames * sound.format.channels);
    feed->decoder = std::move(decoder);
    feed->reader = std::move(reader);
    channel.feed = std::move(feed);
    return kOk;
}

// Tops the ring up until it is full or the source ends. The reader is used outside the lock, so
// only one thread at a time may fill a given feed.
void FillFeed(StreamFeed& feed, int channels)
{
    float block[1024];
    const size_t blockFrames = sizeof(block) / sizeof(block[0]) / size_t(channels);
    for (;;)
    {
        size_t want;
        {
            std::lock_guard<std::mutex> guard(feed.lock);
            if (feed.ended || feed.failed || feed.fillFrames >= feed.capacityFrames)
                return;
            // The space measured here can only grow before the copy below, as the mixer just
            // drains the ring meanwhile.
            want = std::min(blockFrames, feed.capacityFrames - feed.fillFrames);
        }
        // Decoding runs outside the lock, so the mixer never waits for the file.
        bool ended = false;
        const size_t got = feed.reader->Read(block, want, &ended);
        std::lock_guard<std::mutex> guard(feed.lock);
        for (size_t i = 0; i < got; ++i)
        {
            // Pull advances readFrame by what it takes off fillFrames, so the write position stays
            // the same even if the mixer ran during the decode.
            const size_t at = (feed.readFrame + feed.fillFrames + i) % feed.capacityFrames;
            std::memcpy(feed.ring.data() + at * channels, block + i * channels, sizeof(float) * channels);
        }
        feed.fillFrames += got;
        feed.ended = ended;
        // Stops when a read yields nothing, rather than spinning on the reader; a later call tries
        // again.
        if (got == 0)
            return;
    }
}

namespace
{
// A unit played at its own rate: its output straight into the block, panned and at the channel's
// volume, without the resampler's carry.
void MixUnitChannel(ChannelImpl& channel, float* out, unsigned int first, unsigned int frames, int outChannels,
                    bool audible)
{
    const size_t samples = size_t(frames) * size_t(outChannels);
    KitVector<float, kMemoryDspBuffer> produced(samples, 0.0f);
    PullUnit(*channel.dsp, produced.data(), frames, outChannels);
    // A muted or inaudible channel still runs its unit, at zero gain, so the unit keeps advancing.
    const float gain = channel.mute || !audible ? 0.0f : channel.volume;
    float speakers[2];
    SpeakerGains(channel, &speakers[0], &speakers[1]);
    for (unsigned int frame = first; frame < frames; ++frame)
    {
        for (int c = 0; c < outChannels; ++c)
            out[size_t(frame) * outChannels + c] +=
                produced[size_t(frame) * outChannels + c] * gain * (c < 2 ? speakers[c] : 1.0f);
    }
}
}

// Adds to the block instead of overwriting it, so channels can be mixed one after another. An
// exhausted channel is only marked ended here; DestroyChannel removes it.
void MixChannel(ChannelImpl& channel, float* out, unsigned int frames, int outChannels, uint64_t blockClock,
                int outputRate, bool audible)
{
    if (channel.ended)
        return;
    unsigned int first = 0;
    if (channel.delayed)
    {
        // A start beyond this block leaves the channel waiting. Otherwise it begins inside the
        // block: start 5000 in a block of 512 at clock 4608 gives first = 392. A start already
        // past begins at frame 0.
        if (channel.startClock >= blockClock + frames)
            return;
        if (channel.startClock > blockClock)
            first = unsigned(channel.startClock - blockClock);
        channel.delayed = false;
    }
    double groupPitch = 1.0;
    for (const GroupImpl* group = channel.group; group; group = group->parent)
        groupPitch *= group->pitch;
    // Source frames consumed per output frame: 44100 Hz into 48000 at neutral pitch gives 0.91875.
    const double ratio = double(channel.frequency) * groupPitch * double(channel.dopplerPitch) / double(outputRate);
    // A unit heard at its own rate skips the resampler; once pitched it keeps the resampler's carry.
    if (channel.dsp && ratio == 1.0 && channel.carryFrames == 0)
    {
        MixUnitChannel(channel, out, first, frames, outChannels, audible);
        return;
    }
    const int channels = channel.dsp ? outChannels : channel.sound->format.channels;
    const unsigned int count = frames - first;
    // Frames from carry[0] that the block's outputs reach, plus one for the interpolation.
    const size_t need = size_t(channel.fraction + double(count - 1) * ratio) + 2;
    // Resizing keeps the frames left over from the last block, which must stay at the front.
    if (channel.carry.size() < need * channels)
        channel.carry.resize(need * channels);
    if (!channel.sourceEnded && channel.carryFrames < need)
    {
        bool ended = false;
        channel.carryFrames += Pull(channel, channel.carry.data() + channel.carryFrames * channels,
                                    need - channel.carryFrames, channels, &ended);
        channel.sourceEnded = ended;
    }
    const float gain = channel.mute || !audible ? 0.0f : channel.volume;
    float speakers[2];
    SpeakerGains(channel, &speakers[0], &speakers[1]);
    const float* source = channel.carry.data();
    unsigned int produced = 0;
    for (; produced < count; ++produced)
    {
        const double position = channel.fraction + double(produced) * ratio;
        const size_t index = size_t(position);
        const float t = float(position - double(index));
        // Stops where the carry runs out. The right-hand neighbour matters only between frames, so
        // a position exactly on the last frame still plays.
        if (index >= channel.carryFrames || (t != 0.0f && index + 1 >= channel.carryFrames))
            break;
        float* target = out + size_t(first + produced) * outChannels;
        for (int c = 0; c < outChannels; ++c)
        {
            // A single channel reaches every speaker; otherwise speaker c plays source channel c.
            const int from = channels == 1 ? 0 : c;
            // Outputs beyond the source's channels get nothing from this channel.
            if (from >= channels)
                continue;
            float value = source[index * channels + from];
            if (t != 0.0f)
                value += (source[(index + 1) * channels + from] - value) * t;
            target[c] += value * gain * (c < 2 ? speakers[c] : 1.0f);
        }
    }
    // Whole frames already passed are dropped and the remainder becomes the next block's fraction:
    // 512 outputs at 0.91875 reach 470.4, so 470 frames go and 0.4 stays. The clamp matters at
    // high ratios, where the next position can lie beyond the frames held.
    const double next = channel.fraction + double(produced) * ratio;
    const size_t passed = std::min(size_t(next), channel.carryFrames);
    channel.fraction = next - double(size_t(next));
    std::memmove(channel.carry.data(), channel.carry.data() + passed * channels,
                 (channel.carryFrames - passed) * channels * sizeof(float));
    channel.carryFrames -= passed;
    if (produced < count && channel.sourceEnded && !channel.feed)
        channel.ended = true;
    if (channel.feed && channel.sourceEnded && channel.carryFrames == 0)
        channel.ended = true;
}

// Unlinks the channel from its group and both system lists before freeing it, so that none keeps a
// dangling pointer. It calls no callback; stop does that first.
void DestroyChannel(ChannelImpl* channel)
{
    SystemImpl& system = *channel->system;
    if (channel->group)
    {
        auto& list = channel->group->channels;
        list.erase(std::remove(list.begin(), list.end(), channel), list.end());
    }
    system.channels.erase(std::remove(system.channels.begin(), system.channels.end(), channel), system.channels.end());
    system.endedChannels.erase(std::remove(system.endedChannels.begin(), system.endedChannels.end(), channel),
                               system.endedChannels.end());
    if (channel->sound)
        --channel->sound->playing;
    Delete(channel, kMemoryNormal);
}
}

namespace akit
{
using namespace detail;

Result Channel::stop()
{
    AKIT_CHANNEL_LOCK;
    // The end is reported at once, on the caller, while the channel still answers (the callback
    // reads its user data); the channel is gone afterwards.
    ChannelCallback callback = self->callback;
    // Cleared before the call, so a stop from inside the callback does not report the end twice.
    self->callback = nullptr;
    // Taken from the system beforehand, because self may be gone after the callback; the search
    // then compares the pointer without following it.
    auto& live = self->system->channels;
    if (callback)
        callback(this, kChannelCallbackEnd, nullptr, nullptr);
    // A callback that stopped the channel itself already destroyed it.
    if (std::find(live.begin(), live.end(), self) != live.end())
        DestroyChannel(self);
    return kOk;
}

Result Channel::setPaused(bool paused)
{
    AKIT_CHANNEL_LOCK;
    self->paused = paused;
    return kOk;
}

Result Channel::getPaused(bool* paused)
{
    AKIT_CHANNEL_LOCK;
    if (!paused)
        return kErrInvalidParam;
    *paused = self->paused;
    return kOk;
}

// A paused channel, or one waiting for its start clock, still counts as playing.
Result Channel::isPlaying(bool* playing)
{
    AKIT_CHANNEL_LOCK;
    if (!playing)
        return kErrInvalidParam;
    *playing = !self->ended;
    return kOk;
}

Result Channel::setVolume(float volume)
{
    AKIT_CHANNEL_LOCK;
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    self->volume = volume;
    return kOk;
}

Result Channel::getVolume(float* volume)
{
    AKIT_CHANNEL_LOCK;
    if (!volume)
        return kErrInvalidParam;
    *volume = self->volume;
    return kOk;
}

Result Channel::setFrequency(float frequency)
{
    AKIT_CHANNEL_LOCK;
    // The mixer only steps forward through the source, so the frequency must be above zero.
    if (!std::isfinite(frequency) || frequency <= 0.0f)
        return kErrInvalidParam;
    self->frequency = frequency;
    return kOk;
}

Result Channel::getFrequency(float* frequency)
{
    AKIT_CHANNEL_LOCK;
    if (!frequency)
        return kErrInvalidParam;
    *frequency = self->frequency;
    return kOk;
}

Result Channel::setMute(bool mute)
{
    AKIT_CHANNEL_LOCK;
    self->mute = mute;
    return kOk;
}

// Only the loop bits are taken; other bits are ignored, and a mode without loop bits keeps the
// current setting. The reader is then told again, which setLoopCount relies on by passing 0.
Result Channel::setMode(uint32_t mode)
{
    AKIT_CHANNEL_LOCK;
    const uint32_t loopBits = kLoopOff | kLoopNormal;
    if (mode & loopBits)
        self->mode = (self->mode & ~loopBits) | (mode & loopBits);
    const bool looping = (self->mode & kLoopNormal) && !(self->mode & kLoopOff);
    LoopingReader* reader = self->feed ? self->feed->reader.get() : self->reader.get();
    if (reader && self->sound)
        reader->SetLoop(looping, self->loopCount, self->sound->loopStart, self->sound->loopEnd);
    return kOk;
}

Result Channel::setLoopCount(int loopCount)
{
    AKIT_CHANNEL_LOCK;
    if (loopCount < -1)
        return kErrInvalidParam;
    self->loopCount = loopCount;
    return setMode(0);
}

// Works for channels that own their reader; streams are refused.
Result Channel::setPosition(unsigned int position, TimeUnit unit)
{
    AKIT_CHANNEL_LOCK;
    if (unit != kTimeUnitPcm)
        return kErrUnsupported;
    // A unit's channel has no position to move.
    if (self->dsp)
        return kOk;
    if (self->feed || !self->reader)
        return kErrUnsupported;
    if (!self->reader->Seek(position))
        return kErrInvalidParam;
    // Frames pulled from the old place are dropped, or they would be heard after the jump, and
    // clearing sourceEnded lets the mixer pull again.
    self->carryFrames = 0;
    self->fraction = 0.0;
    self->sourceEnded = false;
    return kOk;
}

Result Channel::getPosition(unsigned int* position, TimeUnit unit)
{
    AKIT_CHANNEL_LOCK;
    if (!position)
        return kErrInvalidParam;
    if (unit != kTimeUnitPcm && unit != kTimeUnitMs)
        return kErrUnsupported;
    uint64_t frames = 0;
    // The reader is ahead of what is heard by the frames in the carry: 2000 read with 30 carried
    // gives 1970, or 44 ms at 44100 Hz. The minimum stops the unsigned subtraction from wrapping.
    if (self->reader)
        frames = self->reader->Position() - std::min<uint64_t>(self->carryFrames, self->reader->Position());
    if (unit == kTimeUnitMs && self->sound)
        frames = frames * 1000 / uint64_t(self->sound->format.rate);
    *position = static_cast<unsigned int>(std::min<uint64_t>(frames, UINT32_MAX));
    return kOk;
}

Result Channel::setDelay(int delayType, unsigned int high, unsigned int low)
{
    AKIT_CHANNEL_LOCK;
    if (delayType != kDelayDspClockStart)
        return kErrUnsupported;
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 make 4294967301.
    self->startClock = uint64_t(high) << 32 | low;
    self->delayed = true;
    return kOk;
}

// Null means the master group. The channel leaves its old list before joining the new one, so
// naming its current group again does not list it twice.
Result Channel::setChannelGroup(ChannelGroup* group)
{
    AKIT_CHANNEL_LOCK;
    GroupImpl* target = group ? static_cast<GroupImpl*>(group) : self->system->master;
    if (!target)
        return kErrInvalidParam;
    if (self->group)
    {
        auto& list = self->group->channels;
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
    }
    self->group = target;
    target->channels.push_back(self);
    return kOk;
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    AKIT_CHANNEL_LOCK;
    if (!group)
        return kErrInvalidParam;
    *group = self->group;
    return kOk;
}

Result Channel::setCallback(ChannelCallback callback)
{
    AKIT_CHANNEL_LOCK;
    self->callback = callback;
    return kOk;
}

Result Channel::setUserData(void* userData)
{
    AKIT_CHANNEL_LOCK;
    self->userData = userData;
    return kOk;
}

Result Channel::getUserData(void** userData)
{
    AKIT_CHANNEL_LOCK;
    if (!userData)
        return kErrInvalidParam;
    *userData = self->userData;
    return kOk;
}

Result Channel::getCurrentSound(Sound** sound)
{
    AKIT_CHANNEL_LOCK;
    if (!sound)
        return kErrInvalidParam;
    *sound = self->sound;
    return kOk;
}

Result Channel::isVirtual(bool* isVirtual)
{
    AKIT_CHANNEL_LOCK;
    if (!isVirtual)
        return kErrInvalidParam;
    *isVirtual = self->isVirtual;
    return kOk;
}
}
