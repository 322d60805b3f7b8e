/*
 * Runs a sound system from creation to release: settings, start and stop, playing, callbacks and
 * the mixing of each block. Output type, speaker mode, DSP buffers, software format and software
 * channels can be set only before init, which builds the unit graph, starts the threads and
 * creates the output. MixBlock ranks channels into real and virtual voices, then mixes the group
 * tree from the master. Mixing only notes ended and virtual channels; update reports them on the
 * caller's thread. The recursive system lock guards this shared state, and close stops the output
 * and threads before destroying what they use.
 */
#include "Platform/FMOD/Output.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace akit
{
using namespace detail;

namespace detail
{
// The result points into the caller's vector, which must therefore stay alive while it is used. An
// index out of range gives null, which callers take as no such device.
const Test::Driver* DriverAt(const std::vector<Test::Driver>& drivers, int index)
{
    return index >= 0 && size_t(index) < drivers.size() ? &drivers[size_t(index)] : nullptr;
}
}

namespace
{
// The cast has no run-time check; it holds because System_Create hands out SystemImpl objects.
SystemImpl* Impl(System* system)
{
    return static_cast<SystemImpl*>(system);
}

constexpr unsigned int kVersion = 0x00010000;
}

Result System_Create(System** system)
{
    if (!system)
        return kErrInvalidParam;
    SystemImpl* impl = New<SystemImpl>(kMemoryNormal);
    if (!impl)
        return kErrMemory;
    impl->io = DefaultFileIo();
    CountSystem(1);
    RegisterSystem(impl, true);
    *system = impl;
    return kOk;
}

// Declares self and guard for the rest of the scope, so it goes once, at the top of a System
// method. As the mutex is recursive, a method that holds it can call another that locks it again.
#define AKIT_SYSTEM_LOCK                                                                                               \
    SystemImpl* self = Impl(this);                                                                                     \
    std::lock_guard<std::recursive_mutex> guard(self->lock)

Result System::release()
{
    // No lock is taken here, because the mutex is destroyed with the object. close has to come
    // first: it joins the threads that still use the object.
    SystemImpl* self = Impl(this);
    close();
    RegisterSystem(self, false);
    Delete(self, kMemoryNormal);
    CountSystem(-1);
    return kOk;
}

Result System::setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
                             FileSeekCallback seek, int)
{
    AKIT_SYSTEM_LOCK;
    // Four nulls bring back the default file functions. Otherwise all four callbacks are needed; a
    // partial set is refused and the former one stays in place.
    if (!open && !close && !read && !seek)
    {
        self->io = DefaultFileIo();
        return kOk;
    }
    if (!open || !close || !read || !seek)
        return kErrInvalidParam;
    self->io = FileIo{open, close, read, seek, nullptr};
    return kOk;
}

Result System::getVersion(unsigned int* version)
{
    if (!version)
        return kErrInvalidParam;
    *version = kVersion;
    return kOk;
}

Result System::setOutput(int output)
{
    AKIT_SYSTEM_LOCK;
    if (self->initialised)
        return kErrInitialized;
    if (output != kOutputAutoDetect && output != kOutputNoSound)
        return kErrInvalidParam;
    self->outputType = output;
    return kOk;
}

Result System::getOutput(int* output)
{
    if (!output)
        return kErrInvalidParam;
    *output = Impl(this)->outputType;
    return kOk;
}

// The no-sound output reports no drivers, although setDriver and getDriverInfo still work on the
// full list.
Result System::getNumDrivers(int* numDrivers)
{
    if (!numDrivers)
        return kErrInvalidParam;
    *numDrivers = Impl(this)->outputType == kOutputNoSound ? 0 : int(CurrentDrivers().size());
    return kOk;
}

Result System::getDriver(int* driver)
{
    if (!driver)
        return kErrInvalidParam;
    *driver = Impl(this)->driver;
    return kOk;
}

Result System::setDriver(int driver)
{
    AKIT_SYSTEM_LOCK;
    const std::vector<Test::Driver> drivers = CurrentDrivers();
    const Test::Driver* target = DriverAt(drivers, driver);
    if (!target)
        return kErrInvalidParam;
    // With no device running, the index is only stored; init looks it up again in the list of that
    // moment.
    if (!self->initialised || self->outputType == kOutputNoSound)
    {
        self->driver = driver;
        return kOk;
    }
    if (target->failsInit)
        return kErrOutputInit;
    // A running system moves its mixing to the new device.
    Output* output = nullptr;
    // The new output is made before the old one is given up, so a failure leaves the old output
    // and driver index in use.
    Result result = CreateOutput(*self, target, false, &output);
    if (result != kOk)
        return kErrOutputInit;
    delete self->output;
    self->output = output;
    self->driver = driver;
    return kOk;
}

Result System::getDriverInfo(int id, char* name, int nameLength, Guid* guid)
{
    const std::vector<Test::Driver> drivers = CurrentDrivers();
    const Test::Driver* driver = DriverAt(drivers, id);
    if (!driver)
        return kErrInvalidParam;
    if (name && nameLength > 0)
    {
        // strncpy writes no terminator when the name is cut, so the last byte is set separately:
        // with nameLength 4, "Speakers" becomes "Spe".
        std::strncpy(name, driver->name.c_str(), size_t(nameLength) - 1);
        name[nameLength - 1] = '\0';
    }
    if (guid)
        *guid = driver->guid;
    return kOk;
}

Result System::getDriverCaps(int id, int* caps, int* controlPanelOutputRate, int* speakerMode)
{
    const std::vector<Test::Driver> drivers = CurrentDrivers();
    const Test::Driver* driver = DriverAt(drivers, id);
    if (!driver)
        return kErrInvalidParam;
    if (caps)
        *caps = 0;
    if (controlPanelOutputRate)
        *controlPanelOutputRate = driver->rate;
    if (speakerMode)
        *speakerMode = driver->speakerMode;
    return kOk;
}

Result System::setSpeakerMode(int speakerMode)
{
    AKIT_SYSTEM_LOCK;
    if (self->initialised)
        return kErrInitialized;
    const int channels = SpeakerModeChannels(speakerMode);
    if (channels == 0)
        return kErrInvalidParam;
    // A mode with more speakers than the device has is refused; the no-sound output takes any.
    if (self->outputType != kOutputNoSound)
    {
        // The test uses the driver chosen at the time of this call: on a device with 2 speakers a
        // mode with 6 is refused. If the stored index has no device, the mode is accepted.
        const std::vector<Test::Driver> drivers = CurrentDrivers();
        const Test::Driver* driver = DriverAt(drivers, self->driver);
        if (driver && (channels > SpeakerModeChannels(driver->speakerMode) ||
                       std::find(driver->refusedSpeakerModes.begin(), driver->refusedSpeakerModes.end(), speakerMode) !=
                           driver->refusedSpeakerModes.end()))
            return kErrInvalidParam;
    }
    self->speakerMode = speakerMode;
    return kOk;
}

Result System::getSpeakerMode(int* speakerMode)
{
    if (!speakerMode)
        return kErrInvalidParam;
    *speakerMode = Impl(this)->speakerMode;
    return kOk;
}

Result System::setDSPBufferSize(unsigned int bufferLength, int numBuffers)
{
    AKIT_SYSTEM_LOCK;
    if (self->initialised)
        return kErrInitialized;
    if (bufferLength < 64 || bufferLength > 8192 || numBuffers < 2 || numBuffers > 16)
        return kErrInvalidParam;
    self->dspBufferLength = bufferLength;
    self->dspBufferCount = numBuffers;
    return kOk;
}

Result System::getDSPBufferSize(unsigned int* bufferLength, int* numBuffers)
{
    SystemImpl* self = Impl(this);
    if (bufferLength)
        *bufferLength = self->dspBufferLength;
    if (numBuffers)
        *numBuffers = self->dspBufferCount;
    return kOk;
}

Result System::setSoftwareFormat(int sampleRate, int format, int, int maxInputChannels, int resampler)
{
    AKIT_SYSTEM_LOCK;
    if (self->initialised)
        return kErrInitialized;
    if (sampleRate < kMinRate || sampleRate > kMaxRate || (format != kFormatPcmFloat && format != kFormatPcm16) ||
        maxInputChannels < 1 || maxInputChannels > kMaxChannels || resampler != kResamplerLinear)
        return kErrInvalidParam;
    if (self->outputType != kOutputNoSound)
    {
        const std::vector<Test::Driver> drivers = CurrentDrivers();
        const Test::Driver* driver = DriverAt(drivers, self->driver);
        if (driver && std::find(driver->refusedRates.begin(), driver->refusedRates.end(), sampleRate) !=
                          driver->refusedRates.end())
            return kErrInvalidParam;
    }
    // Only the rate and the input channel limit are kept. The sample format is checked but not
    // stored, because the mix itself is in floats, as getSoftwareFormat reports.
    self->sampleRate = sampleRate;
    self->maxInputChannels = maxInputChannels;
    return kOk;
}

Result System::getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels, int* maxInputChannels,
                                 int* resampler, int* bits)
{
    SystemImpl* self = Impl(this);
    if (sampleRate)
        *sampleRate = self->EffectiveRate();
    if (format)
        *format = kFormatPcmFloat;
    if (numOutputChannels)
        *numOutputChannels = self->OutputChannels();
    if (maxInputChannels)
        *maxInputChannels = self->maxInputChannels;
    if (resampler)
        *resampler = self->resampler;
    if (bits)
        *bits = 32;
    return kOk;
}

Result System::setSoftwareChannels(int numSoftwareChannels)
{
    AKIT_SYSTEM_LOCK;
    if (self->initialised)
        return kErrInitialized;
    if (numSoftwareChannels < 0 || numSoftwareChannels > 4095)
        return kErrInvalidParam;
    self->softwareChannels = numSoftwareChannels;
    return kOk;
}

Result System::setStreamBufferSize(unsigned int fileBufferSize, TimeUnit unit)
{
    AKIT_SYSTEM_LOCK;
    if (unit != kTimeUnitRawBytes && unit != kTimeUnitPcmBytes)
        return kErrUnsupported;
    // Both accepted units count bytes, so the limits are 1 KiB and 64 MiB. There is no test for a
    // running system: this setting may change after init.
    if (fileBufferSize < 1024 || fileBufferSize > (64u << 20))
        return kErrInvalidParam;
    self->streamBufferBytes = fileBufferSize;
    return kOk;
}

Result System::init(int maxChannels, unsigned int, void*)
{
    AKIT_SYSTEM_LOCK;
    if (self->initialised)
        return kErrInitialized;
    if (maxChannels < 1 || maxChannels > 4095)
        return kErrInvalidParam;
    const std::vector<Test::Driver> drivers = CurrentDrivers();
    const Test::Driver* driver = DriverAt(drivers, self->driver);
    // A stored index with no device behind it falls back to the no-sound output instead of
    // failing.
    const bool noSound = self->outputType == kOutputNoSound || !driver;
    if (!noSound && driver->failsInit)
        return kErrOutputInit;
    // Zero means that no rate was set. Once filled in here, the rate no longer follows the device:
    // EffectiveRate returns this value even after setDriver has moved to a device with another
    // rate.
    if (self->sampleRate == 0)
        self->sampleRate = driver && !noSound ? driver->rate : 48000;
    self->maxChannels = maxChannels;
    // Each step runs only if the one before it gave an object, so one null test on the master
    // covers all three. ReleaseStartGraph may therefore meet a graph that is only partly built.
    self->outputUnit = NewGraphUnit(*self, "Soundcard");
    self->reverbUnit = self->outputUnit ? NewGraphUnit(*self, "SFX Reverb") : nullptr;
    GroupImpl* master = self->reverbUnit ? NewGroup(*self, "master") : nullptr;
    self->master = master;
    if (!master)
    {
        ReleaseStartGraph(*self);
        return kErrMemory;
    }
    Connect(*master->mixUnit, *self->outputUnit);
    Connect(*self->reverbUnit, *self->outputUnit);
    self->dspClock = 0;
    self->StartThreads();
    Result result = CreateOutput(*self, driver, noSound, &self->output);
    if (result != kOk)
    {
        self->StopThreads();
        ReleaseStartGraph(*self);
        return kErrOutputInit;
    }
    // Set last and under the lock, so a method that locks and then tests the flag finds either a
    // complete system or none.
    self->initialised = true;
    return kOk;
}

Result System::close()
{
    SystemImpl* self = Impl(this);
    Output* output = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(self->lock);
        // Closing twice, or before init, succeeds and does nothing. release depends on this, as it
        // calls close in every case.
        if (!self->initialised)
            return kOk;
        output = self->output;
        self->output = nullptr;
    }
    // The output stops outside the lock: its thread may be waiting for it.
    delete output;
    // The threads are joined outside the lock too: the streamer takes it in FillStreams and could
    // not finish while it was held here.
    self->StopThreads();
    std::lock_guard<std::recursive_mutex> guard(self->lock);
    // Channels go first, because they refer to sounds and sit in groups of the graph. This loop
    // and the next end only because the destroy calls take items off the lists.
    while (!self->channels.empty())
        DestroyChannel(self->channels.back());
    // If the last sound is a sub-sound, its parent is destroyed in its place.
    while (!self->sounds.empty())
        DestroySound(self->sounds.back()->parent ? self->sounds.back()->parent : self->sounds.back());
    ReleaseGraph(*self);
    self->initialised = false;
    return kOk;
}

namespace
{
// Channels that went virtual or real since the last update tell their callbacks, on the caller's
// thread; a callback may stop any channel, so each is looked up again before its call.
void ReportVirtualChanges(SystemImpl& system)
{
    // The channels are gathered under the lock but their callbacks run without it, so user code
    // does not hold up the mixer.
    KitVector<ChannelImpl*> changed;
    {
        std::lock_guard<std::recursive_mutex> guard(system.lock);
        for (ChannelImpl* channel : system.channels)
        {
            if (channel->isVirtual == channel->reportedVirtual)
                continue;
            // Marked even when there is no callback, so a callback set later hears only of later
            // changes. A channel that went virtual and came back between two updates has equal
            // flags and is not reported.
            channel->reportedVirtual = channel->isVirtual;
            if (channel->callback)
                changed.push_back(channel);
        }
    }
    for (ChannelImpl* channel : changed)
    {
        ChannelCallback callback = nullptr;
        {
            std::lock_guard<std::recursive_mutex> guard(system.lock);
            // Only the address is compared, since an earlier callback may have destroyed the
            // channel. Its fields may be read only once it is found in the list.
            if (std::find(system.channels.begin(), system.channels.end(), channel) != system.channels.end())
                callback = channel->callback;
        }
        if (callback)
            callback(channel, kChannelCallbackVirtualVoice, nullptr, nullptr);
    }
}
}

Result System::update()
{
    SystemImpl* self = Impl(this);
    Update3DChannels(*self);
    ReportVirtualChanges(*self);
    // The exchange clears the flag before the call, so a change that arrives during the callback
    // is kept for the next update. With no callback set, the change is dropped.
    if (self->driverListChanged.exchange(false) && self->systemCallback)
        self->systemCallback(this, kSystemCallbackDriverListChanged, nullptr, nullptr);
    // Channels that played to their end report it here, on the caller's thread.
    for (;;)
    {
        // One channel is taken per pass and the list is looked at afresh each time, because a
        // callback may itself change it.
        ChannelImpl* ended = nullptr;
        ChannelCallback callback = nullptr;
        {
            std::lock_guard<std::recursive_mutex> guard(self->lock);
            if (self->endedChannels.empty())
                break;
            ended = self->endedChannels.front();
            self->endedChannels.erase(self->endedChannels.begin());
            callback = ended->callback;
            // Cleared before the call, so that destroying the channel, during the callback or
            // below, finds no callback left to run.
            ended->callback = nullptr;
        }
        // The channel still answers during its callback (its user data), and goes afterwards.
        if (callback)
            callback(ended, kChannelCallbackEnd, nullptr, nullptr);
        std::lock_guard<std::recursive_mutex> guard(self->lock);
        // A callback that stopped the channel itself already destroyed it.
        if (std::find(self->channels.begin(), self->channels.end(), ended) != self->channels.end())
            DestroyChannel(ended);
    }
    return kOk;
}

Result System::setCallback(SystemCallback callback)
{
    AKIT_SYSTEM_LOCK;
    self->systemCallback = callback;
    return kOk;
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    AKIT_SYSTEM_LOCK;
    self->rolloffCallback = callback;
    return kOk;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    AKIT_SYSTEM_LOCK;
    // Written as negated comparisons so that NaN is refused as well: every comparison with NaN is
    // false, and plain tests such as rolloffScale < 0 would let it through.
    if (!(dopplerScale >= 0.0f) || !(distanceFactor > 0.0f) || !(rolloffScale >= 0.0f))
        return kErrInvalidParam;
    self->dopplerScale = dopplerScale;
    self->distanceFactor = distanceFactor;
    self->rolloffScale = rolloffScale;
    return kOk;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    AKIT_SYSTEM_LOCK;
    // There is a single listener, with index 0.
    if (listener < 0 || listener > 0)
        return kErrInvalidParam;
    const Vector* values[4] = {position, velocity, forward, up};
    // A null pointer keeps the former value, so a caller can move the listener without repeating
    // its direction. The slots are position, velocity, forward and up, in that order.
    for (int i = 0; i < 4; ++i)
    {
        if (values[i])
            self->listener[i] = *values[i];
    }
    return kOk;
}

Result System::getDSPClock(unsigned int* high, unsigned int* low)
{
    if (!high || !low)
        return kErrInvalidParam;
    // Loaded once without the lock, so both halves belong to the same moment; two loads could fall
    // on either side of a carry. A clock of 0x100000005 gives high 1 and low 5.
    const uint64_t clock = Impl(this)->dspClock.load();
    *high = unsigned(clock >> 32);
    *low = unsigned(clock);
    return kOk;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    AKIT_SYSTEM_LOCK;
    if (!group)
        return kErrInvalidParam;
    if (!self->master)
        return kErrInitialization;
    *group = self->master;
    return kOk;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    AKIT_SYSTEM_LOCK;
    if (!group)
        return kErrInvalidParam;
    if (!self->initialised)
        return kErrInitialization;
    GroupImpl* created = NewGroup(*self, name);
    if (!created)
        return kErrMemory;
    // A new group feeds the master until it is added elsewhere.
    FeedParent(*created, self->master);
    // MixGroup walks the children lists, so a group missing from its parent's list would not be
    // heard.
    self->master->children.push_back(created);
    *group = created;
    return kOk;
}

namespace
{
// What a play answers before it looks at what it plays: a free channel of an initialised system.
Result RefusedChannelRequest(const SystemImpl& system, bool hasSource, int channelIndex, Channel** channel)
{
    // Channels cannot be picked by number: -1 is the only index accepted. Once the arguments are
    // good, the caller's pointer is nulled, so it stays null if a later step of the play fails.
    if (!hasSource || !channel || channelIndex != -1)
        return kErrInvalidParam;
    *channel = nullptr;
    return system.initialised ? kOk : kErrInitialization;
}

// A paused or playing channel of the system, not yet in its list.
Result NewChannel(SystemImpl& system, bool paused, ChannelImpl** created)
{
    // Every channel in the list counts, including paused and virtual ones. One that has ended
    // counts too until update or a stop removes it, so a caller that never updates can run out of
    // channels.
    if (int(system.channels.size()) >= system.maxChannels)
        return kErrChannelAlloc;
    *created = New<ChannelImpl>(kMemoryNormal);
    if (!*created)
        return kErrMemory;
    (*created)->system = &system;
    (*created)->paused = paused;
    return kOk;
}
}

Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel)
{
    AKIT_SYSTEM_LOCK;
    if (Result refused = RefusedChannelRequest(*self, sound != nullptr, channelIndex, channel); refused != kOk)
        return refused;
    SoundImpl* impl = static_cast<SoundImpl*>(sound);
    // A sound still being opened may be played later, so it gets its own answer, apart from a
    // sound whose opening failed.
    if (impl->openState == kOpenStateLoading)
        return kErrNotReady;
    if (impl->openState != kOpenStateReady)
        return kErrFormat;
    if (impl->storage == Storage::kContainer)
        return kErrUnsupported;
    ChannelImpl* created = nullptr;
    if (Result result = NewChannel(*self, paused, &created); result != kOk)
        return result;
    created->sound = impl;
    created->mode = impl->mode;
    created->frequency = float(impl->format.rate);
    Result result = PrepareChannelSource(*created);
    if (result != kOk)
    {
        // The channel is in no list yet, so deleting it is all the undoing needed.
        Delete(created, kMemoryNormal);
        return result;
    }
    // No step from here on returns an error, so the play count and the channel list never have to
    // be rolled back.
    ++impl->playing;
    self->channels.push_back(created);
    created->setChannelGroup(nullptr);
    if (created->feed)
    {
        {
            // The flag is set under the streamer's own lock, so the wake cannot fall between the
            // streamer's test of it and its sleep. A channel without a feed has nothing to stream
            // and wakes nobody.
            std::lock_guard<std::mutex> guard(self->streamerLock);
            self->streamerKick = true;
        }
        self->streamerWake.notify_one();
    }
    *channel = created;
    return kOk;
}

Result System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel)
{
    AKIT_SYSTEM_LOCK;
    if (Result refused = RefusedChannelRequest(*self, dsp != nullptr, channelIndex, channel); refused != kOk)
        return refused;
    ChannelImpl* created = nullptr;
    if (Result result = NewChannel(*self, paused, &created); result != kOk)
        return result;
    // A unit makes its own samples, so there is no source to prepare and no feed to wake the
    // streamer for. The channel's frequency is the mixer's own rate.
    created->dsp = static_cast<DSPImpl*>(dsp);
    created->mode = kLoopNormal;
    created->frequency = float(self->EffectiveRate());
    self->channels.push_back(created);
    created->setChannelGroup(nullptr);
    *channel = created;
    return kOk;
}

Result System::setUserData(void* userData)
{
    Impl(this)->userData = userData;
    return kOk;
}

Result System::getUserData(void** userData)
{
    if (!userData)
        return kErrInvalidParam;
    *userData = Impl(this)->userData;
    return kOk;
}

Result System::createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo, Sound** sound)
{
    if (!sound)
        return kErrInvalidParam;
    *sound = nullptr;
    SystemImpl* self = Impl(this);
    SoundImpl* created = nullptr;
    // The result of the open is returned after the pointer is written, so on an error the caller
    // still receives whatever OpenSound left in created, or null.
    Result result = OpenSound(*self, nameOrData, mode, exInfo, &created);
    *sound = created;
    return result;
}
}

namespace akit::detail
{
int SystemImpl::EffectiveRate() const
{
    // A rate that was set, by the caller or by init, wins over the device. Otherwise the answer
    // may change with the chosen driver, and is 48000 for the no-sound output or an unknown
    // driver.
    if (sampleRate)
        return sampleRate;
    // Before a rate is set the device's own rate is the current one.
    const std::vector<Test::Driver> drivers = CurrentDrivers();
    const Test::Driver* device = outputType == kOutputNoSound ? nullptr : DriverAt(drivers, driver);
    return device ? device->rate : 48000;
}

void SystemImpl::StartThreads()
{
    // Reset here because StopThreads leaves both flags set; without this, threads started by an
    // init after a close would stop at once.
    loaderStop = false;
    streamerStop = false;
    loader = std::thread([this] {
        std::unique_lock<std::mutex> guard(loaderLock);
        for (;;)
        {
            loaderWake.wait(guard, [this] { return loaderStop || !openQueue.empty(); });
            // A stop does not drop waiting sounds: the thread leaves only when the queue is empty,
            // so StopThreads waits until each queued open has run.
            if (openQueue.empty())
                return;
            SoundImpl* sound = openQueue.front();
            openQueue.pop_front();
            // The queue is unlocked during the open, which may take long, so that more sounds can
            // be queued meanwhile.
            guard.unlock();
            WaitWhileHeld();
            RunOpen(*sound);
            guard.lock();
        }
    });
    // A manual clock runs without a streamer thread, which is why StopThreads tests joinable
    // before it joins.
    if (ManualClock())
        return;
    streamer = std::thread([this] {
        std::unique_lock<std::mutex> guard(streamerLock);
        while (!streamerStop)
        {
            // Cleared before the look, so that a stream started during it wakes the next wait.
            streamerKick = false;
            // Released before FillStreams takes the system lock. playSound takes the two in the
            // other order, system lock first, so holding both here could leave the threads waiting
            // for each other.
            guard.unlock();
            const bool streaming = FillStreams();
            guard.lock();
            // While nothing streams there is nothing to top up: sleep until a stream starts.
            if (streaming)
                streamerWake.wait_for(guard, std::chrono::milliseconds(5), [this] { return streamerStop; });
            else
                streamerWake.wait(guard, [this] { return streamerStop || streamerKick; });
        }
    });
}

void SystemImpl::StopThreads()
{
    {
        // Set under the lock that the waiting thread tests it with. Otherwise the change could
        // come between that test and the sleep, and the notification would be lost.
        std::lock_guard<std::mutex> guard(loaderLock);
        loaderStop = true;
    }
    loaderWake.notify_all();
    {
        std::lock_guard<std::mutex> guard(streamerLock);
        streamerStop = true;
    }
    streamerWake.notify_all();
    if (loader.joinable())
        loader.join();
    if (streamer.joinable())
        streamer.join();
}

void FillFeed(StreamFeed& feed, int channels);

// Tops up each channel that has a feed and tells whether there was one, paused channels included.
// The streamer uses the answer to choose between a 5 ms wait and sleeping until it is woken.
bool SystemImpl::FillStreams()
{
    // Under the system lock, so that no channel goes away while its feed is filled.
    std::lock_guard<std::recursive_mutex> guard(lock);
    bool streaming = false;
    for (ChannelImpl* channel : channels)
    {
        if (channel->feed)
        {
            FillFeed(*channel->feed, channel->sound->format.channels);
            streaming = true;
        }
    }
    return streaming;
}

namespace
{
// A group counts as paused if it or any group above it is, so pausing the master silences all
// channels below it. A null group is not paused.
bool IsPaused(const GroupImpl* group)
{
    for (; group; group = group->parent)
    {
        if (group->paused)
            return true;
    }
    return false;
}

// Fills group.buffer with one block of interleaved samples: first the child groups by recursion,
// then the group's own channels, then its units, and last its volume. The caller holds the system
// lock, and dsps must not be empty, as its front is read as the head.
void MixGroup(SystemImpl& system, GroupImpl& group, unsigned int frames, uint64_t blockClock)
{
    const int outChannels = system.OutputChannels();
    const size_t samples = size_t(frames) * outChannels;
    // Sized and zeroed before any return, because the parent adds this buffer in every case; an
    // inactive group then adds silence rather than its last block.
    group.buffer.assign(samples, 0.0f);
    // An inactive head: nothing below it is pulled.
    if (!group.dsps.front()->active)
        return;
    // Children are added before the units run, so this group's effects and volume shape them as
    // well.
    for (GroupImpl* child : group.children)
    {
        MixGroup(system, *child, frames, blockClock);
        for (size_t i = 0; i < samples; ++i)
            group.buffer[i] += child->buffer[i];
    }
    // A pause holds back the channels only. The units below still run on the block, so an effect
    // can ring out.
    if (!IsPaused(&group))
    {
        for (ChannelImpl* channel : group.channels)
        {
            if (channel->paused)
                continue;
            // An ended channel stays in the group until update removes it. Skipping it here keeps
            // it from being put into endedChannels a second time.
            if (channel->ended)
                continue;
            // Virtual channels are passed on too, with the last argument false. They can therefore
            // still reach their end and be reported.
            MixChannel(*channel, group.buffer.data(), frames, outChannels, blockClock, system.EffectiveRate(),
                       !channel->isVirtual);
            if (channel->ended)
                system.endedChannels.push_back(channel);
        }
    }
    // The units run tail first: the head is the last before the group's output.
    KitVector<float, kMemoryDspBuffer> processed(samples);
    // The head's output goes to the parent group's mix unit, or to the output unit for a group
    // without a parent.
    DSPImpl* const after = group.parent ? group.parent->mixUnit : system.outputUnit;
    for (size_t index = group.dsps.size(); index-- > 0;)
    {
        DSPImpl& dsp = *group.dsps[index];
        // The unit's output reaches the next unit at the mix of that path (its wet part); a path
        // from the unit before it straight to the next unit adds the block as it came (its dry part).
        DSPImpl* const next = index > 0 ? group.dsps[index - 1] : after;
        DSPImpl* const previous = index + 1 < group.dsps.size() ? group.dsps[index + 1] : nullptr;
        const float wet = next ? ConnectionMix(system, &dsp, next) : 1.0f;
        // A dry path leads around this unit, so it needs both a unit before it and one after it.
        // The tail has no unit before it and therefore no dry path.
        const ConnectionImpl* dryPath = previous && next ? FindConnection(system, previous, next, false) : nullptr;
        const bool processes = !dsp.bypass && dsp.description.read;
        // With no processing, a full wet mix and no dry path the block would come out unchanged,
        // so the copies are saved.
        if (!processes && wet == 1.0f && !dryPath)
            continue;
        // A unit that leaves its output unwritten passes the block on unchanged.
        std::copy(group.buffer.begin(), group.buffer.end(), processed.begin());
        // A read that fails may have written part of its output, so the input is copied over it
        // again and the unit acts as if bypassed.
        if (processes && dsp.description.read(&dsp.state, group.buffer.data(), processed.data(), frames, outChannels,
                                              outChannels) != kOk)
            std::copy(group.buffer.begin(), group.buffer.end(), processed.begin());
        const float dry = dryPath ? dryPath->mix : 0.0f;
        // group.buffer still holds the unit's input at this point. An input of 0.4 processed to
        // 0.8, with wet 0.25 and dry 0.5, gives 0.8 * 0.25 + 0.4 * 0.5 = 0.4.
        if (wet != 1.0f || dryPath)
        {
            for (size_t i = 0; i < samples; ++i)
                processed[i] = processed[i] * wet + group.buffer[i] * dry;
        }
        group.buffer.swap(processed);
    }
    // Applied after the units, so they work at full level and a mute cuts their tails as well.
    const float gain = group.mute ? 0.0f : group.volume;
    if (gain != 1.0f)
    {
        for (float& sample : group.buffer)
            sample *= gain;
    }
}
}

namespace
{
// Multiplies mixerVolume from the group up to the root: 0.5 in a group whose parent has 0.5 gives
// 0.25. The volume field that MixGroup applies is a separate one and does not count here.
float MixerVolumeOf(const GroupImpl* group)
{
    float volume = 1.0f;
    for (; group; group = group->parent)
        volume *= group->mixerVolume;
    return volume;
}
}

// Decides before each block which channels are real. Channels that are paused, ended or in a
// paused group take no voice and keep their isVirtual as it was.
void AssignRealVoices(SystemImpl& system)
{
    KitVector<ChannelImpl*> heard;
    for (ChannelImpl* channel : system.channels)
    {
        if (channel->paused || channel->ended || IsPaused(channel->group))
            continue;
        heard.push_back(channel);
    }
    // The most important first (lowest priority number), then the loudest, then the oldest.
    std::stable_sort(heard.begin(), heard.end(), [](const ChannelImpl* a, const ChannelImpl* b) {
        if (a->priority != b->priority)
            return a->priority < b->priority;
        const float loudA = a->mute ? 0.0f : a->volume * a->distanceGain * MixerVolumeOf(a->group);
        const float loudB = b->mute ? 0.0f : b->volume * b->distanceGain * MixerVolumeOf(b->group);
        return loudA > loudB;
    });
    // With 2 software channels and priorities 0, 128 and 128, the first channel and the louder of
    // the other two are real and the third is virtual. With 0 software channels all of them are
    // virtual.
    for (size_t i = 0; i < heard.size(); ++i)
        heard[i]->isVirtual = int(i) >= system.softwareChannels;
}

// Fills out, which must hold frames times OutputChannels floats, with the next block. The lock is
// held throughout, so no channel or group can go away in the middle of the mix.
void SystemImpl::MixBlock(float* out, unsigned int frames)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    const size_t samples = size_t(frames) * OutputChannels();
    // Without a graph the block is silence, and the clock stands still.
    if (!master)
    {
        std::fill(out, out + samples, 0.0f);
        return;
    }
    const uint64_t blockClock = dspClock.load();
    // Has to run before MixGroup, which reads isVirtual for each channel it mixes.
    AssignRealVoices(*this);
    MixGroup(*this, *master, frames, blockClock);
    std::memcpy(out, master->buffer.data(), samples * sizeof(float));
    // The clock moves on only after the mix, so all groups and channels of a block see the time of
    // its first frame. It counts frames, not samples: a stereo block of 512 frames adds 512.
    dspClock = blockClock + frames;
}
}
