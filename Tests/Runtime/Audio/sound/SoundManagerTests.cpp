// The sound manager over the audio kit: load states, deferred starts, per-channel instances,
// sharing, disposal and its bounded wait for stalled opens.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace kestrum::test;

namespace
{
constexpr uint32_t kSample = akit::kLoopNormal | akit::k3D | akit::kSoftware | akit::kCreateSample;
// Differs from kSample only in its last flag, so comparing the two tests nothing but sample
// against stream.
constexpr uint32_t kStream = akit::kLoopNormal | akit::k3D | akit::kSoftware | akit::kCreateStream;

// Counts log entries, not occurrences: an entry that holds the text twice still adds one. Tests
// use it to demand that a message came exactly once or not at all.
int CountLinesContaining(const LogEntryRecorder& log, const std::string& text)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        count += entry.message.find(text) != std::string::npos;
    return count;
}

class SoundManagerTest : public StartedAudioTest
{
};
}

TEST_F(SoundManagerTest, ANonBlockingOpenLoadsAndStartsOnlyTheChannelsNotStoppedMeanwhile)
{
    const std::string path = WriteWav("tone.wav", 4800);
    akit::Test::HoldOpens(true);
    SoundHandle handle = m_Sounds->GetHandle(ResourceOf(path), -1, kSample | akit::kNonBlocking, 0, nullptr, false);
    ASSERT_NE(handle.GetInstance(), nullptr);
    EXPECT_EQ(handle.GetLoadState(), SoundHandle::Loading);
    EXPECT_EQ(handle.GetLengthMS(), 0.0f);

    // On a loading sound a channel is a wrapper without a kit channel, and its start is queued on
    // the sound. Two calls therefore give two pending starts.
    SoundChannel kept = handle.CreateChannel(true);
    SoundChannel stopped = handle.CreateChannel(true);
    ASSERT_TRUE(kept && stopped);
    EXPECT_EQ(kept->GetFMODChannel(), nullptr);
    EXPECT_EQ(handle->GetPendingStartCount(), 2u);
    stopped->Stop();
    // The stopped wrapper is only marked and can still be asked, because its queued start is not
    // dealt with until the load completes.
    EXPECT_TRUE(stopped->IsStoppedBeforeStart());

    akit::Test::HoldOpens(false);
    UpdateUntilLoaded();
    EXPECT_EQ(handle.GetLoadState(), SoundHandle::Loaded);
    // 4800 frames at 48000 Hz are 100 ms; while loading, the same call answered 0.
    EXPECT_EQ(handle.GetLengthMS(), 100.0f);
    EXPECT_EQ(m_Sounds->GetLoadedCount(), 1u);
    EXPECT_EQ(handle->GetPendingStartCount(), 0u);
    ASSERT_NE(kept->GetFMODChannel(), nullptr);
    EXPECT_EQ(stopped->GetFMODChannel(), nullptr);
    bool paused = false;
    kept->GetFMODChannel()->getPaused(&paused);
    EXPECT_TRUE(paused) << "the pause state of the wrapper is applied";
}

TEST_F(SoundManagerTest, ASoundWhosePendingStartsWereAllStoppedIsDisposedInThatUpdate)
{
    const std::string path = WriteWav("tone.wav", 4800);
    akit::Test::HoldOpens(true);
    SoundHandle handle = m_Sounds->GetHandle(ResourceOf(path), -1, kSample | akit::kNonBlocking, 0, nullptr, false);
    SoundChannel channel = handle.CreateChannel(false);
    // This was the only queued start, so once loaded the sound has nothing to play. It is then
    // disposed although a handle still refers to it, and that handle turns empty instead of
    // dangling.
    channel->Stop();
    akit::Test::HoldOpens(false);
    UpdateUntilLoaded();
    // Disposed on load and, being loaded, destroyed by the same update.
    EXPECT_EQ(m_Sounds->GetLoadedCount(), 0u);
    EXPECT_EQ(m_Sounds->GetDisposedCount(), 0u);
    EXPECT_EQ(handle.GetInstance(), nullptr);
    EXPECT_EQ(handle.GetLoadState(), SoundHandle::Unloaded);
    EXPECT_FALSE(channel) << "the wrapper went with its sound";
}

TEST_F(SoundManagerTest, DataTheKitCannotReadFailAtCreationOrLater)
{
    const std::string path = m_Folder.Path() + "/garbage.wav";
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the kit opens it.
    std::ofstream(path, std::ios::binary) << "RIFF this is not a sound at all";
    LogEntryRecorder log;
    // A blocking open knows the failure before it returns and gives a null handle. The
    // non-blocking one below has to return an instance first and can only fail later.
    SoundHandle blocking = m_Sounds->GetHandle(ResourceOf(path), -1, kSample, 0, nullptr, false);
    EXPECT_TRUE(blocking.IsNull());
    EXPECT_EQ(CountLinesContaining(log, "Error: Cannot create FMOD::Sound instance for resource " + path), 1);

    SoundHandle late = m_Sounds->GetHandle(ResourceOf(path), -1, kSample | akit::kNonBlocking, 0, nullptr, false);
    ASSERT_NE(late.GetInstance(), nullptr);
    // Polls the instance itself and not the manager: the manager's update destroys a failed sound,
    // so the Failed state could not be observed afterwards.
    for (int i = 0; i < 1000 && late.GetLoadState() == SoundHandle::Loading; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        late->UpdateLoadState();
    }
    EXPECT_EQ(late.GetLoadState(), SoundHandle::Failed);
    const int before = log.Count();
    EXPECT_FALSE(late.CreateChannel(false));
    EXPECT_EQ(log.Count(), before) << "a failed sound refuses channels silently";
    // The manager disposes and destroys it in its next update.
    m_Sounds->Update();
    EXPECT_EQ(late.GetInstance(), nullptr);
    EXPECT_EQ(m_Sounds->GetDisposedCount(), 0u);
}

TEST_F(SoundManagerTest, AResourceBeyondTheKitsFileWindowIsRefusedNotTruncated)
{
    const std::string path = WriteWav("tone.wav", 4800);
    // The file itself is valid, so a refusal can only come from the offset set next.
    StreamedResource resource = ResourceOf(path);
    // Truncated to 32 bits this offset would be 0: the start of a valid file.
    resource.m_Offset = uint64_t(1) << 32;
    LogEntryRecorder log;
    EXPECT_TRUE(m_Sounds->GetHandle(resource, -1, kSample, 0, nullptr, false).IsNull());
    EXPECT_EQ(CountLinesContaining(log, "Error: Cannot create FMOD::Sound instance for resource"), 1);
    EXPECT_EQ(m_Sounds->GetLoadedCount(), 0u);
}

TEST_F(SoundManagerTest, OnlySharedLoadedInstancesOfTheSameDataAreReused)
{
    const std::string path = WriteWav("tone.wav", 4800);
    const StreamedResource resource = ResourceOf(path);
    // Kept for the whole test, so that a loaded, shareable instance exists for every row to be
    // matched against.
    SoundHandle first = m_Sounds->GetHandle(resource, -1, kSample, SoundHandle::ShareLoaded, nullptr, false);
    ASSERT_EQ(first.GetLoadState(), SoundHandle::Loaded);
    struct Row
    {
        const char* name;
        int32_t subsound;
        uint32_t mode;
        bool forceNew;
        bool shared;
    } rows[] = {
        {"same data", -1, kSample, false, true},
        {"forced new", -1, kSample, true, false},
        {"another subsound", 0, kSample, false, false},
        {"another mode", -1, kStream, false, false},
    };
    // The first row asks for exactly what is already loaded, and each of the others changes a
    // single argument. A mismatch thus points at the one condition that was not honoured.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SoundHandle other =
            m_Sounds->GetHandle(resource, row.subsound, row.mode, SoundHandle::ShareLoaded, nullptr, row.forceNew);
        ASSERT_NE(other.GetInstance(), nullptr);
        EXPECT_EQ(other == first, row.shared);
    }
    // A second file, so that the instance shared above cannot answer for it. Both handles are held
    // together; the second is opened anew although the first is still there.
    const StreamedResource other = ResourceOf(WriteWav("other.wav", 4800));
    SoundHandle unshared = m_Sounds->GetHandle(other, -1, kSample, 0, nullptr, false);
    SoundHandle again = m_Sounds->GetHandle(other, -1, kSample, 0, nullptr, false);
    EXPECT_FALSE(unshared == again) << "without ShareLoaded the data are always opened anew";
}

TEST_F(SoundManagerTest, ASecondPlayOfAPerChannelStreamOpensASiblingAndTheClipNamesIt)
{
    const std::string path = WriteWav("music.wav", 48000);
    AudioClip* clip = MakeClip(path, SampleClip::kStreaming, false);
    // An FMOD stream can play only once at a time, so a streaming clip needs an instance for each
    // channel that sounds.
    ASSERT_EQ(clip->GetSoundHandleFlags(), uint32_t(SoundHandle::InstancePerChannel));
    ASSERT_TRUE(clip->LoadAudioData());
    SoundHandle::Instance* first = clip->GetSoundHandle().GetInstance();
    ASSERT_NE(first, nullptr);

    SoundChannel one = clip->CreateChannel(false, 0);
    ASSERT_TRUE(one);
    EXPECT_EQ(clip->GetSoundHandle().GetInstance(), first) << "one playback reuses the clip's instance";
    // The first instance is busy with channel one, so the same data are opened again. The clip's
    // handle moves on to the new instance, and the earlier one keeps playing.
    SoundChannel two = clip->CreateChannel(false, 0);
    ASSERT_TRUE(two);
    SoundHandle::Instance* second = clip->GetSoundHandle().GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Siblings form a ring: with two of them, each is the other's next.
    EXPECT_EQ(first->GetNextSibling(), second);
    EXPECT_EQ(second->GetNextSibling(), first);
    EXPECT_NE(two->GetFMODChannel(), nullptr);
    EXPECT_EQ(m_Sounds->GetLoadedCount(), 2u);
    DeleteObjectImmediately(clip);
}

TEST_F(SoundManagerTest, TheLastHandleOfALoadedSoundDisposesItButNotOfALoadingOne)
{
    const std::string path = WriteWav("tone.wav", 4800);
    {
        SoundHandle handle = m_Sounds->GetHandle(ResourceOf(path), -1, kSample, 0, nullptr, false);
        SoundHandle copy = handle;
        copy.Release();
        EXPECT_EQ(m_Sounds->GetDisposedCount(), 0u) << "another handle remains";
    }
    // Losing the last handle only queues the sound for disposal. It is the next Update that
    // destroys it, so the count is 1 here and 0 after that call.
    EXPECT_EQ(m_Sounds->GetDisposedCount(), 1u);
    m_Sounds->Update();
    EXPECT_EQ(m_Sounds->GetDisposedCount(), 0u);
    EXPECT_EQ(m_Sounds->GetLoadedCount(), 0u);

    akit::Test::HoldOpens(true);
    // The returned handle is a temporary that goes at the end of this statement, so a loading
    // sound is left with no handle at all. It is not disposed for that and still finishes loading.
    m_Sounds->GetHandle(ResourceOf(path), -1, kSample | akit::kNonBlocking, 0, nullptr, false);
    EXPECT_EQ(m_Sounds->GetDisposedCount(), 0u);
    akit::Test::HoldOpens(false);
    UpdateUntilLoaded();
    EXPECT_EQ(m_Sounds->GetLoadedCount(), 1u) << "kept until its clip is unloaded or the manager goes";
}

TEST_F(SoundManagerTest, PlayFailuresAreReportedWithTheirTexts)
{
    const std::string path = WriteWav("tone.wav", 48000);
    SoundHandle handle = m_Sounds->GetHandle(ResourceOf(path), -1, kSample, 0, nullptr, false);
    LogEntryRecorder log;

    // The kit has as many channels as virtual voices.
    std::vector<SoundChannel> channels;
    // These 512 channels use up the supply, and the vector keeps their handles for the stops
    // below. The next request is the one that must fail, with an empty channel and one log line.
    for (int i = 0; i < 512; ++i)
        channels.push_back(handle.CreateChannel(true));
    EXPECT_TRUE(channels.back());
    EXPECT_FALSE(handle.CreateChannel(true));
    EXPECT_EQ(CountLinesContaining(log, "Ran out of virtual channels. Sound will not be played."), 1);
    for (SoundChannel& channel : channels)
        channel->Stop();

    // Disposed by hand while a handle still refers to it. No Update runs before the next call, so
    // the instance still exists and CreateChannel can report it as disposed.
    m_Sounds->DisposeSound(handle.GetInstance());
    EXPECT_FALSE(handle.CreateChannel(false));
    EXPECT_EQ(CountLinesContaining(log, "Error: Trying to play disposed sound!\n"), 1);
}

TEST_F(SoundManagerTest, AnEndedChannelDeletesItsWrapperAndAStreamsClipLetsItsHandleGo)
{
    const std::string path = WriteWav("short.wav", 300);
    AudioClip* clip = MakeClip(path, SampleClip::kStreaming, false);
    clip->m_Length = 2.0f; // long enough on paper to stream
    ASSERT_TRUE(clip->LoadAudioData());
    SoundChannel channel = clip->CreateChannel(false, 0);
    ASSERT_TRUE(channel);
    // Set directly on the kit channel so that the stream ends instead of looping. The 2048 frames
    // advanced next go well past the file's 300.
    channel->GetFMODChannel()->setMode(akit::kLoopOff);
    akit::Test::Advance(m_Audio->GetKitSystem(), 2048);
    m_Audio->GetKitSystem()->update();
    EXPECT_FALSE(channel);
    // The end of its only channel also empties the handle the clip itself held, which no call in
    // this test asked for.
    EXPECT_TRUE(clip->GetSoundHandle().IsNull()) << "the next play opens the stream afresh";
    EXPECT_EQ(m_Sounds->GetChannelCount(), 0u);
    DeleteObjectImmediately(clip);
}

TEST_F(SoundManagerTest, UnloadingWaitsForAnOpenAndGivesUpOnAStalledOne)
{
    const std::string path = WriteWav("tone.wav", 4800);
    AudioClip* clip = MakeClip(path, SampleClip::kDecompressOnLoad, false);
    // Lets LoadAudioData return while the open is still held, so the unload below meets a sound
    // that is loading.
    clip->m_LoadInBackground = true;

    akit::Test::HoldOpens(true);
    ASSERT_TRUE(clip->LoadAudioData());
    // The main thread will be waiting inside UnloadAudioData, so the hold has to be lifted from
    // another thread. The 30 ms give the unload time to begin waiting.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        akit::Test::HoldOpens(false);
    });
    LogEntryRecorder log;
    EXPECT_TRUE(clip->UnloadAudioData());
    // Joined before opens are held again, so this thread's release cannot lift the second hold. A
    // std::thread destroyed while still joinable would also end the program.
    release.join();
    EXPECT_EQ(CountLinesContaining(log, "Dynamically unloading a sound that hasn't finished loading yet."), 1);
    EXPECT_EQ(CountLinesContaining(log, "still opening"), 0);
    EXPECT_EQ(m_Sounds->GetDisposedCount(), 0u);

    // Nobody lifts the second hold, so the unload has to run into this limit; 50 ms keeps the test
    // short. TearDown sets 5000 again for later tests.
    SoundManager::SetFlushTimeoutMilliseconds(50);
    akit::Test::HoldOpens(true);
    ASSERT_TRUE(clip->LoadAudioData());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(clip->UnloadAudioData());
    // A loose bound: far above the 50 ms limit, to allow for a slow machine, yet below 5000 ms, so
    // a wait that ignored the new limit would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The same recorder has run since the first unload, where this count was 0, so the one line
    // belongs to the stalled open.
    EXPECT_EQ(CountLinesContaining(log, "still opening"), 1);
    EXPECT_EQ(m_Sounds->GetDisposedCount(), 0u);
    akit::Test::HoldOpens(false);
    DeleteObjectImmediately(clip);
}

TEST_F(SoundManagerTest, AnAacClipLoopsAfterTheEncoderPriming)
{
    const std::string path = WriteWav("long.wav", 72000);
    AudioClip* clip = MakeClip(path, SampleClip::kDecompressOnLoad, true);
    clip->m_CompressionFormat = 7;
    // The loop points follow the clip's values, not the file's 48000 Hz. 1.5 s at 44100 Hz are
    // 66150 frames, and a start of 2112 puts the end at 2112 + 66150 = 68262, within the 72000
    // frames written.
    clip->m_Frequency = 44100;
    clip->m_Length = 1.5f;
    SoundHandle handle = m_Sounds->GetHandle(clip->m_Resource, -1, kSample, 0, clip, false);
    ASSERT_EQ(handle.GetLoadState(), SoundHandle::Loaded);
    unsigned int start = 0, end = 0;
    ASSERT_EQ(handle->m_Sound->getLoopPoints(&start, akit::kTimeUnitPcm, &end, akit::kTimeUnitPcm), akit::kOk);
    EXPECT_EQ(start, 2112u);
    EXPECT_EQ(end, 68262u);
    handle.Release();
    DeleteObjectImmediately(clip);
}

TEST_F(SoundManagerTest, TheSoundLayerRefusesOtherThreads)
{
    // In this style gtest starts the test program anew for the death check instead of only
    // forking, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, hence the escaped parentheses. The join keeps the
    // child process waiting until the call on the second thread has ended it.
    EXPECT_DEATH(std::thread([this] { m_Sounds->Update(); }).join(),
                 "Function void SoundManager::Update\\(\\) may only be called from main thread!");
}
