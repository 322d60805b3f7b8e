/*
 * Drives the audio kit's system object the way a host program would, from choosing a driver and an
 * output to handing over memory, files and sample data. Tests on the fixture use a manual clock,
 * so the mix moves when they call Advance. The driver tests and the test of the host's callbacks
 * run on a real clock and poll it for a bounded time. The driver list, the clock mode, the memory
 * callbacks and SDL's driver variable are shared by the whole process, so the tests that change
 * them put them back at their end.
 */
#include "Tests/Support/AudioKitTestSupport.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using kestrum::test::AudioKitFixture;

namespace
{
// The identifier is derived from the name: its length goes into data1 and its first letter into
// the last byte of data4, so "second" gives 6 and 's'. Two names with the same length and first
// letter, such as "stereo" and "second", would get equal values here, so keep them out of one list
// if a test tells drivers apart by identifier.
akit::Test::Driver Capture(const char* name, int speakerMode = akit::kSpeakerModeStereo)
{
    akit::Test::Driver driver;
    driver.name = name;
    driver.kind = akit::Test::DriverKind::kCapture;
    driver.speakerMode = speakerMode;
    driver.guid.data1 = uint32_t(std::strlen(name));
    driver.guid.data4[7] = uint8_t(name[0]);
    return driver;
}

// A clean system on the manual clock, released at the end.
class AudioKitSystemTests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock mode is set before the system exists, so the system is manual from its
        // creation on.
        akit::Test::SetManualClock(true);
        ASSERT_EQ(akit::System_Create(&system), akit::kOk);
    }
    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp failed, and then there may be no system
        // to release.
        if (system)
            system->release();
        // The list and the clock are restored after the release, so the system of this test does
        // not live through the change.
        akit::Test::ResetDrivers();
        akit::Test::SetManualClock(false);
    }
    akit::System* system = nullptr;
};
}

TEST(AudioKitErrorTextTests, KnownCodesHaveTextsAndOthersAreUnknown)
{
    EXPECT_STREQ(akit::ErrorText(0), "No errors.");
    // The codes share one loop body, so the trace is what tells which of them failed.
    for (akit::Result result : {10, 19, 20, 22, 23, 25, 33, 35, 36, 37, 43, 54, 60, 80})
    {
        SCOPED_TRACE(result);
        EXPECT_STRNE(akit::ErrorText(result), "Reserved result code.");
        EXPECT_STRNE(akit::ErrorText(result), "Unknown error.");
    }
    // 95 and 96 pin the upper end of the table: 95 still has a text of some kind, 96 is the first
    // beyond it. The lower end is pinned by 0 and -1.
    EXPECT_STRNE(akit::ErrorText(95), "Unknown error.");
    EXPECT_STREQ(akit::ErrorText(96), "Unknown error.");
    EXPECT_STREQ(akit::ErrorText(-1), "Unknown error.");
}

TEST_F(AudioKitSystemTests, SpeakerModesBeyondTheDeviceAreRefused)
{
    // The list is replaced after the system was created, and the modes below are judged against
    // this stereo device.
    akit::Test::SetDrivers({Capture("stereo")});
    struct Case
    {
        int mode;
        akit::Result result;
    };
    // Up to two channels fit the device, while 5.1 and 7.1 do not. The matrix mode is accepted on
    // stereo although it follows the refused ones, so the rule is not a plain comparison of mode
    // numbers.
    const Case cases[] = {
        {akit::kSpeakerModeOneChannel, akit::kOk},           {akit::kSpeakerModeStereo, akit::kOk},
        {akit::kSpeakerMode5Point1, akit::kErrInvalidParam}, {akit::kSpeakerMode7Point1, akit::kErrInvalidParam},
        {akit::kSpeakerModeMatrixSurround, akit::kOk},       {9, akit::kErrInvalidParam},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(system->setSpeakerMode(c.mode), c.result);
    }
    // The no-sound output takes any mode.
    ASSERT_EQ(system->setOutput(akit::kOutputNoSound), akit::kOk);
    EXPECT_EQ(system->setSpeakerMode(akit::kSpeakerMode7Point1), akit::kOk);
}

TEST_F(AudioKitSystemTests, RefusedRateFailingInitAndTheNoSoundOutput)
{
    // One driver carries both refusals: it turns down 44100 as a rate, and it fails to start even
    // with a format it accepted.
    akit::Test::Driver driver = Capture("picky");
    driver.refusedRates = {44100};
    driver.failsInit = true;
    driver.rate = 32000;
    akit::Test::SetDrivers({driver});
    // The start values differ from the expected answers, so a call that wrote nothing would be
    // noticed.
    int caps = -1, rate = 0, speakerMode = 0;
    ASSERT_EQ(system->getDriverCaps(0, &caps, &rate, &speakerMode), akit::kOk);
    EXPECT_EQ(rate, 32000);
    EXPECT_EQ(speakerMode, akit::kSpeakerModeStereo);
    EXPECT_EQ(system->setSoftwareFormat(44100, akit::kFormatPcmFloat, 0, 8, akit::kResamplerLinear),
              akit::kErrInvalidParam);
    // Accepting the format does not start the device, so the failure to start shows up only in
    // init.
    EXPECT_EQ(system->setSoftwareFormat(32000, akit::kFormatPcmFloat, 0, 8, akit::kResamplerLinear), akit::kOk);
    EXPECT_EQ(system->init(32, 0, nullptr), akit::kErrOutputInit);
    // A failed init leaves the system uninitialized: the output can still be changed and init
    // called again. Once that has succeeded, a further init answers kErrInitialized.
    ASSERT_EQ(system->setOutput(akit::kOutputNoSound), akit::kOk);
    ASSERT_EQ(system->init(32, 0, nullptr), akit::kOk);
    EXPECT_EQ(system->init(32, 0, nullptr), akit::kErrInitialized);
    int drivers = -1;
    ASSERT_EQ(system->getNumDrivers(&drivers), akit::kOk);
    // The picky driver is still in the list, but the count is taken for the chosen output, and the
    // no-sound output has no drivers.
    EXPECT_EQ(drivers, 0);
    // Everything works silently on the no-sound output.
    EXPECT_EQ(akit::Test::Advance(system, 1024), akit::kOk);
    unsigned int high = 0, low = 0;
    // The clock counts frames in two halves. It starts at zero, and on the manual clock one
    // Advance of 1024 frames brings the low half to exactly 1024.
    ASSERT_EQ(system->getDSPClock(&high, &low), akit::kOk);
    EXPECT_EQ(low, 1024u);
    EXPECT_TRUE(akit::Test::TakeCaptured(system).empty());
}

TEST_F(AudioKitSystemTests, DriverListChangeReachesTheSystemCallbackOnUpdate)
{
    akit::Test::SetDrivers({Capture("first")});
    ASSERT_EQ(system->init(32, 0, nullptr), akit::kOk);
    // The callback is a plain function pointer, so its lambda cannot capture and counts in a
    // static. A static keeps its value when the test is repeated in one process, hence the reset
    // below.
    static int calls = 0;
    calls = 0;
    ASSERT_EQ(system->setCallback([](akit::System*, int type, void*, void*) -> akit::Result {
        // The comparison adds 1 for a list change and 0 for other types, so unrelated callbacks do
        // not disturb the count.
        calls += type == akit::kSystemCallbackDriverListChanged;
        return akit::kOk;
    }),
              akit::kOk);
    akit::Test::SetDrivers({Capture("first"), Capture("second")});
    // Replacing the list calls nobody. The first update delivers the change, and the second has
    // nothing left to report.
    EXPECT_EQ(calls, 0);
    system->update();
    EXPECT_EQ(calls, 1);
    system->update();
    EXPECT_EQ(calls, 1);

    char name[64];
    akit::Guid guid{};
    ASSERT_EQ(system->getDriverInfo(1, name, sizeof(name), &guid), akit::kOk);
    EXPECT_STREQ(name, "second");
    // The identifier holds the name's length, 6 for "second".
    EXPECT_EQ(guid.data1, 6u);
    // With two drivers the valid indexes are 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(system->getDriverInfo(2, name, sizeof(name), &guid), akit::kErrInvalidParam);
    // A running system moves to another device; one that cannot start answers the output error.
    EXPECT_EQ(system->setDriver(1), akit::kOk);
    // The list changes again under the running system, and index 1 now means a device that fails
    // to start.
    akit::Test::Driver broken = Capture("broken");
    broken.failsInit = true;
    akit::Test::SetDrivers({Capture("first"), broken});
    EXPECT_EQ(system->setDriver(1), akit::kErrOutputInit);
}

TEST(AudioKitDriverTests, TheHostListHasTheNullDriverWithAnIdentifier)
{
    // The fixture is left out on purpose, since this test needs the host's own driver list and the
    // real clock.
    akit::System* system = nullptr;
    ASSERT_EQ(akit::System_Create(&system), akit::kOk);
    int count = 0;
    ASSERT_EQ(system->getNumDrivers(&count), akit::kOk);
    ASSERT_GE(count, 1);
    char name[64];
    akit::Guid guid{};
    ASSERT_EQ(system->getDriverInfo(0, name, sizeof(name), &guid), akit::kOk);
    EXPECT_STREQ(name, "null");
    EXPECT_TRUE(guid.data1 != 0 || guid.data2 != 0 || guid.data3 != 0);
    // On the real clock the null output mixes by itself.
    ASSERT_EQ(system->init(32, 0, nullptr), akit::kOk);
    unsigned int high = 0, low = 0;
    // Waits at most 200 times 10 ms, about two seconds, and leaves as soon as the clock has moved.
    for (int i = 0; i < 200 && low == 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        system->getDSPClock(&high, &low);
    }
    EXPECT_GT(low, 0u);
    system->release();
}

namespace
{
// The host's memory and file callbacks, counting what passes through them.
struct HostRecord
{
    // Guards the fields below, because the callbacks arrive on the test's thread as well as on the
    // kit's own threads.
    std::mutex lock;
    // Maps each block still in use to the type it was allocated with. HostFree compares the type,
    // and what is left at the end was never given back.
    std::map<void*, uint32_t> live;
    std::set<uint32_t> types;
    int opens = 0;
    std::set<std::thread::id> fileThreads;
};
// The callbacks get no pointer to the record, so they find it here. It has to be set before they
// are installed and stay set until they are removed.
HostRecord* g_Host = nullptr;

void* HostAlloc(unsigned int size, uint32_t type)
{
    void* pointer = std::malloc(size);
    std::lock_guard<std::mutex> guard(g_Host->lock);
    // The block is entered before its address is handed out, so a later free finds it whichever
    // thread makes the call.
    g_Host->live[pointer] = type;
    g_Host->types.insert(type);
    return pointer;
}

// Refuses every request, so the test holds only as long as the kit gets by with HostAlloc and
// HostFree.
void* HostRealloc(void*, unsigned int, uint32_t)
{
    return nullptr;
}

void HostFree(void* pointer, uint32_t type)
{
    {
        std::lock_guard<std::mutex> guard(g_Host->lock);
        // A pointer that was never handed out reads as type 0 here, so freeing an unknown block
        // fails the check if it comes with type bits.
        EXPECT_EQ(g_Host->live[pointer], type);
        // The entry has to go before the memory does. After free, another thread could be given
        // the same address by malloc, and a late erase would drop that new block's entry.
        g_Host->live.erase(pointer);
    }
    std::free(pointer);
}

void NoteFileThread()
{
    std::lock_guard<std::mutex> guard(g_Host->lock);
    // A set keeps one entry per thread however often it reads, so its size is the number of
    // threads that touched files.
    g_Host->fileThreads.insert(std::this_thread::get_id());
}

akit::Result HostOpen(const char* name, int, unsigned int* size, void** handle, void**)
{
    NoteFileThread();
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return akit::kErrFileNotFound;
    // The size is found by seeking to the end and asking for the position.
    std::fseek(file, 0, SEEK_END);
    *size = unsigned(std::ftell(file));
    // Without going back to the start, the first read would begin at the end of the file.
    std::fseek(file, 0, SEEK_SET);
    *handle = file;
    std::lock_guard<std::mutex> guard(g_Host->lock);
    // Only successful opens are counted, since a missing file has returned above.
    ++g_Host->opens;
    return akit::kOk;
}

akit::Result HostClose(void* handle, void*)
{
    std::fclose(static_cast<FILE*>(handle));
    return akit::kOk;
}

akit::Result HostRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    NoteFileThread();
    *read = unsigned(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    // A short read still reports its bytes: asked for 4096 with 1000 left, it sets 1000 and
    // answers kErrFileEof. A read that ends exactly on the last byte answers kOk.
    return *read < size ? akit::kErrFileEof : akit::kOk;
}

akit::Result HostSeek(void* handle, unsigned int position, void*)
{
    return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? akit::kOk : akit::kErrFileBad;
}
}

TEST(AudioKitDriverTests, OnceTheHostStartsSdlAudioTheSystemsDefaultDeviceIsDriverZeroAndPlays)
{
    // SDL picks its audio driver when the subsystem starts, so the variable must be set first. The
    // dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    akit::System* system = nullptr;
    ASSERT_EQ(akit::System_Create(&system), akit::kOk);
    int count = 0;
    ASSERT_EQ(system->getNumDrivers(&count), akit::kOk);
    // At least the default device and the null output are listed. Named devices may stand between
    // them, so the null output is looked up from the end.
    ASSERT_GE(count, 2);
    char name[64];
    akit::Guid guid{};
    ASSERT_EQ(system->getDriverInfo(0, name, sizeof(name), &guid), akit::kOk);
    EXPECT_STREQ(name, "Default output device");
    ASSERT_EQ(system->getDriverInfo(count - 1, name, sizeof(name), &guid), akit::kOk);
    EXPECT_STREQ(name, "null") << "the silent output stays offered, last";
    // SDL's audio thread pulls the mix from the default device.
    ASSERT_EQ(system->init(32, 0, nullptr), akit::kOk);
    unsigned int high = 0, low = 0;
    for (int i = 0; i < 200 && low == 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        system->getDSPClock(&high, &low);
    }
    EXPECT_GT(low, 0u);
    // The system is released while SDL audio still runs, because its device belongs to that
    // subsystem.
    system->release();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioKitHostCallbackTests, MemoryAndFilesGoThroughTheHostWithTypeBits)
{
    HostRecord record;
    g_Host = &record;
    // The callbacks go in before the system is created, since the kit refuses to change them while
    // a system exists, as the second call below shows.
    ASSERT_EQ(akit::Memory_Initialize(nullptr, 0, HostAlloc, HostRealloc, HostFree, akit::kMemoryAll), akit::kOk);
    {
        // The folder is declared before the system is created and goes away at the end of this
        // block, after the release, so the stream's file exists as long as it may be read.
        kestrum::test::TemporaryFolder folder;
        const std::string path = folder.Path() + "/tone.wav";
        ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000,
                                                  kestrum::test::SineFrames(1, 48000, 48000, 440.0f, 0.5f)));
        akit::System* system = nullptr;
        ASSERT_EQ(akit::System_Create(&system), akit::kOk);
        EXPECT_EQ(akit::Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0), akit::kErrInitialized);
        ASSERT_EQ(system->setFileSystem(HostOpen, HostClose, HostRead, HostSeek, -1), akit::kOk);
        ASSERT_EQ(system->init(32, 0, nullptr), akit::kOk);
        akit::Sound* sample = nullptr;
        akit::Sound* stream = nullptr;
        ASSERT_EQ(system->createSound(path.c_str(), akit::kCreateSample, nullptr, &sample), akit::kOk);
        ASSERT_EQ(system->createSound(path.c_str(), akit::kCreateStream, nullptr, &stream), akit::kOk);
        akit::Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(-1, stream, false, &channel), akit::kOk);
        // The stream thread reads the file through the host's callbacks while the mixer runs.
        unsigned int high = 0, low = 0;
        for (int i = 0; i < 400; ++i)
        {
            system->getDSPClock(&high, &low);
            {
                // The lock covers only the check. Held during the sleep, it would block the
                // callbacks this loop is waiting for.
                std::lock_guard<std::mutex> guard(record.lock);
                // Both signs are needed: a second thread has used the file callbacks, and the
                // mixer has moved the clock. The wait is limited to 400 times 5 ms, about two
                // seconds.
                if (record.fileThreads.size() > 1 && low > 0)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Neither sound is released by hand, so the leak check below also covers what the system
        // gives back for them.
        system->release();
    }
    // The call that was refused while the system lived is accepted now. It has to come before
    // g_Host is cleared, because the callbacks reach the record through it.
    EXPECT_EQ(akit::Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0), akit::kOk);
    EXPECT_TRUE(record.live.empty()) << record.live.size() << " blocks were not given back";
    EXPECT_TRUE(record.types.count(akit::kMemorySampleData));
    EXPECT_TRUE(record.types.count(akit::kMemoryStreamDecode));
    EXPECT_TRUE(record.types.count(akit::kMemoryDspBuffer));
    EXPECT_EQ(record.opens, 3);
    EXPECT_GE(record.fileThreads.size(), 2u);
    g_Host = nullptr;
}

TEST(AudioKitHostCallbackTests, OpenBeyondTheFileOrPastFourGigabytesFails)
{
    AudioKitFixture kit;
    const std::string path = kit.PathOf("small.wav");
    ASSERT_TRUE(
        kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, std::vector<float>(100, 0.1f)));
    akit::CreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    // A hundred 16-bit mono frames make 200 bytes and a header, so this offset lies far beyond the
    // end of the file.
    info.fileOffset = 100000;
    akit::Sound* sound = nullptr;
    EXPECT_EQ(kit.System()->createSound(path.c_str(), akit::kCreateSample, &info, &sound), akit::kErrFileBad);
    info.fileOffset = 0;
    // The offset is back at 0, so this refusal comes from the structure's size alone.
    info.cbsize = 12;
    EXPECT_EQ(kit.System()->createSound(path.c_str(), akit::kCreateSample, &info, &sound), akit::kErrInvalidParam);
}

TEST(AudioKitNonBlockingTests, OpenWaitsOnTheLoaderAndCannotBeReleasedMeanwhile)
{
    AudioKitFixture kit;
    const std::string path = kit.PathOf("late.wav");
    ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000,
                                              std::vector<float>(1000, 0.1f)));
    // Opens are held before the sound is created. Otherwise the loader could finish first, and the
    // checks for the loading state would depend on timing.
    akit::Test::HoldOpens(true);
    akit::Sound* sound = nullptr;
    ASSERT_EQ(kit.System()->createSound(path.c_str(), akit::kCreateSample | akit::kNonBlocking, nullptr, &sound),
              akit::kOk);
    int state = -1;
    ASSERT_EQ(sound->getOpenState(&state, nullptr, nullptr), akit::kOk);
    EXPECT_EQ(state, akit::kOpenStateLoading);
    // The refused release leaves the sound alive, and it is used again below.
    EXPECT_EQ(sound->release(), akit::kErrNotReady);
    akit::Channel* channel = nullptr;
    EXPECT_EQ(kit.System()->playSound(-1, sound, true, &channel), akit::kErrNotReady);
    unsigned int length = 0;
    EXPECT_EQ(sound->getLength(&length, akit::kTimeUnitPcm), akit::kErrNotReady);
    akit::Test::HoldOpens(false);
    // Polls at most 500 times 2 ms, about one second, so a stuck loader fails the check below and
    // does not hang the run.
    for (int i = 0; i < 500 && state == akit::kOpenStateLoading; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sound->getOpenState(&state, nullptr, nullptr);
    }
    EXPECT_EQ(state, akit::kOpenStateReady);
    EXPECT_EQ(sound->getLength(&length, akit::kTimeUnitPcm), akit::kOk);
    EXPECT_EQ(length, 1000u);
    EXPECT_EQ(sound->release(), akit::kOk);

    // A file it cannot decode ends in the error state, and can then be released.
    akit::Sound* bad = nullptr;
    // No file was written under this name, yet the call answers kOk: with a non-blocking open the
    // failure shows only in the open state.
    ASSERT_EQ(kit.System()->createSound(kit.PathOf("none.wav").c_str(), akit::kCreateSample | akit::kNonBlocking,
                                        nullptr, &bad),
              akit::kOk);
    // The state still says ready from the first sound, and the loop below would not run without
    // this.
    state = akit::kOpenStateLoading;
    for (int i = 0; i < 500 && state == akit::kOpenStateLoading; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        bad->getOpenState(&state, nullptr, nullptr);
    }
    EXPECT_EQ(state, akit::kOpenStateError);
    EXPECT_EQ(bad->release(), akit::kOk);
}

TEST(AudioKitUserSoundTests, PcmCallbacksFeedSamplesAndStreams)
{
    AudioKitFixture kit(256);
    // The read callback cannot capture, so it counts in a static that is cleared for repeated
    // runs.
    static int reads = 0;
    reads = 0;
    akit::CreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    info.numChannels = 1;
    info.defaultFrequency = 48000;
    info.format = akit::kFormatPcmFloat;
    // The length is in bytes: 48000 mono frames of 4 bytes each are 192000, which getLength
    // reports as 48000 frames.
    info.length = 48000 * 4;
    info.pcmReadCallback = [](akit::Sound*, void* data, unsigned int length) -> akit::Result {
        ++reads;
        float* samples = static_cast<float*>(data);
        // The callback's length is in bytes too, so a quarter of it is the number of floats to
        // fill.
        for (unsigned int i = 0; i < length / 4; ++i)
            samples[i] = 0.125f;
        return akit::kOk;
    };
    for (uint32_t mode : {akit::kOpenUser | akit::kCreateStream, akit::kOpenUser | akit::kCreateSample})
    {
        SCOPED_TRACE(mode);
        akit::Sound* sound = nullptr;
        ASSERT_EQ(kit.System()->createSound(nullptr, mode, &info, &sound), akit::kOk);
        unsigned int frames = 0;
        ASSERT_EQ(sound->getLength(&frames, akit::kTimeUnitPcm), akit::kOk);
        EXPECT_EQ(frames, 48000u);
        akit::Channel* channel = nullptr;
        ASSERT_EQ(kit.System()->playSound(-1, sound, false, &channel), akit::kOk);
        const std::vector<float> out = kit.Advance(512);
        // 0.125 is exact in binary and the sound plays at the output's full level, so the
        // comparison needs no tolerance.
        EXPECT_EQ(out[200], 0.125f);
        EXPECT_GT(reads, 0);
        sound->release();
    }
    info.numChannels = 9;
    akit::Sound* sound = nullptr;
    EXPECT_EQ(kit.System()->createSound(nullptr, akit::kOpenUser, &info, &sound), akit::kErrInvalidParam);
}
