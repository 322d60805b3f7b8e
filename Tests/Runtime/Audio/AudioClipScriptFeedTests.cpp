// Clips fed by script code: the kit's reads and seeks reach the clip's script wrapper, from the main
// thread and from a mixing thread, and a failing script never corrupts the kit's buffer.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/ScriptBufferHolder.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace AudioScriptFeedTestClasses
{
CORVANE_ASSEMBLY(AudioScriptFeedTestsAssembly, "AudioScriptFeedTests.dll")

// What the clip's callbacks run: fills each block with one value, or raises when told to.
class FeedScript : public corvane::Object
{
    // Both callbacks are static because the fixture builds its delegates without a target object.
    // What they saw is therefore handed to the tests through static members.
    CORVANE_CLASS(FeedScript, corvane::Object)
    static void Read(corvane::Array<float>* data)
    {
        // Counted before the possible raise, so a failing read counts as well.
        ++s_Reads;
        s_LastArray = data;
        s_LastLength = data->GetLength();
        s_ReadOnMainThread = CurrentThreadIsMainThread();
        // Raises before any sample is written, so a test can tell that nothing reached the kit's
        // buffer.
        if (s_Raise)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                    "no samples today");
        for (float& sample : *data)
            sample = s_Value;
    }
    static void Seek(int32_t position) { s_Positions.push_back(position); }

    // These outlive a single test. SetUp resets the count, the raise flag, the value and the
    // positions; the rest keep their last values until the next read. They are plain variables, so
    // a test may look at them only after the mixing thread has been joined.
    static inline int s_Reads = 0;
    static inline corvane::Array<float>* s_LastArray = nullptr;
    static inline size_t s_LastLength = 0;
    static inline bool s_ReadOnMainThread = false;
    static inline bool s_Raise = false;
    static inline float s_Value = 0.5f;
    static inline std::vector<int32_t> s_Positions;
};
}

using AudioScriptFeedTestClasses::AudioScriptFeedTestsAssembly;
using ScriptClip = AudioScriptFeedTestClasses::FeedScript;
// Read and Seek are listed here so that the fixture can find them by name and parameter count.
CORVANE_DEFINE_CLASS(AudioScriptFeedTestClasses::FeedScript, AudioScriptFeedTestsAssembly, "Tests", "FeedScript",
                     corvane::kClassPublic, CORVANE_METHOD(Read), CORVANE_METHOD(Seek))

using namespace kestrum::test;

namespace
{
// Searches the engine's assembly first and the core library second, and ignores the assembly name
// it is given.
ScriptingClassPtr FindFeedTestClass(const char*, const char* namespaceName, const char* className)
{
    if (ScriptingClassPtr found = KestrumEngine::KestrumEngineAssembly().GetImage().FindClass(namespaceName, className))
        return found;
    return corvane::CoreLibrary().GetImage().FindClass(namespaceName, className);
}

// The peak regardless of sign; exactly 0 means silence, and an empty list gives 0 too.
float LoudestSample(const std::vector<float>& samples)
{
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    return loudest;
}

class AudioClipScriptFeedTest : public StartedAudioTest
{
protected:
    void SetUp() override
    {
        // The runtime and the class lookup are set up before the base SetUp, so they are in place
        // when the audio system starts.
        EnsureCorvaneStarted();
        SetScriptClassLookup(&FindFeedTestClass);
        StartedAudioTest::SetUp();
        ScriptClip::s_Reads = 0;
        ScriptClip::s_Raise = false;
        ScriptClip::s_Value = 0.5f;
        ScriptClip::s_Positions.clear();
        m_Clip = ProduceManager<AudioClip>();
        // The script API's clip, fed through its two callbacks.
        m_Wrapper =
            static_cast<KestrumEngine::AudioClip*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::AudioClip>()));
        // A null target with a static method that takes one argument: the block to fill here, the
        // new position for the second delegate.
        m_Wrapper->m_PCMReaderCallback = static_cast<KestrumEngine::AudioClip::PCMReaderCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::AudioClip::PCMReaderCallback>(), nullptr,
                                           *corvane::ClassOf<ScriptClip>().FindMethod("Read", 1)));
        m_Wrapper->m_PCMSetPositionCallback = static_cast<KestrumEngine::AudioClip::PCMSetPositionCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::AudioClip::PCMSetPositionCallback>(),
                                           nullptr, *corvane::ClassOf<ScriptClip>().FindMethod("Seek", 1)));
        // Gives the native clip its way to the script side: reads and seeks from the kit find the
        // two delegates through this wrapper.
        m_Clip->SetCachedScriptingObject(m_Wrapper);
    }
    void TearDown() override
    {
        // The clip goes while the audio system is still running, and the class lookup is withdrawn
        // only after that system has shut down.
        DeleteObjectImmediately(m_Clip);
        StartedAudioTest::TearDown();
        SetScriptClassLookup(nullptr);
    }

    // Plays the clip and mixes the frames on the calling thread; what the capture driver received.
    std::vector<float> PlayAndMix(unsigned int frames)
    {
        SoundChannel channel = m_Clip->CreateChannel(false, 0);
        EXPECT_TRUE(channel);
        // Throws away what was captured earlier, so the result holds only the frames mixed by this
        // call.
        akit::Test::TakeCaptured(m_Audio->GetKitSystem());
        EXPECT_EQ(akit::Test::Advance(m_Audio->GetKitSystem(), frames), akit::kOk);
        return akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    }

    AudioClip* m_Clip = nullptr;
    KestrumEngine::AudioClip* m_Wrapper = nullptr;
};
}

TEST_F(AudioClipScriptFeedTest, ASampleIsReadOnceThroughTheScriptWhenItIsMade)
{
    // Not a stream, so the whole clip is fetched in one call: 300 frames of 2 channels make 600
    // floats.
    ASSERT_TRUE(m_Clip->InitScriptCallbacks(300, 2, 48000, false));
    EXPECT_EQ(ScriptClip::s_Reads, 1);
    EXPECT_EQ(ScriptClip::s_LastLength, 600u) << "one float per channel and frame";
    EXPECT_TRUE(ScriptClip::s_ReadOnMainThread);
    ASSERT_NE(m_Clip->GetSoundHandle().GetInstance(), nullptr);
    // The script writes 0.5; a bar of 0.1 leaves room for level changes in the mix. The read count
    // below shows that playing does not ask the script again.
    EXPECT_GT(LoudestSample(PlayAndMix(256)), 0.1f) << "the script's samples are heard";
    EXPECT_EQ(ScriptClip::s_Reads, 1);
}

TEST_F(AudioClipScriptFeedTest, AStreamIsReadOnTheMixingThreadAttachedToTheRuntime)
{
    ASSERT_TRUE(m_Clip->InitScriptCallbacks(48000, 1, 48000, true));
    SoundChannel channel = m_Clip->CreateChannel(false, 0);
    ASSERT_TRUE(channel);
    akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    // Opening the stream may already have read some blocks on this thread, so counting starts
    // afresh for the mixer.
    ScriptClip::s_Reads = 0;
    // A bare standard thread is not known to the script runtime beforehand, so the read has to
    // attach it before script code can run.
    std::thread mixer([&] { EXPECT_EQ(akit::Test::Advance(m_Audio->GetKitSystem(), 1024), akit::kOk); });
    // The join makes the script's static results visible here without a lock.
    mixer.join();
    EXPECT_GT(ScriptClip::s_Reads, 0);
    EXPECT_FALSE(ScriptClip::s_ReadOnMainThread);
    EXPECT_GT(LoudestSample(akit::Test::TakeCaptured(m_Audio->GetKitSystem())), 0.1f);

    // A seek reaches the script as a frame position.
    ASSERT_NE(channel->GetFMODChannel(), nullptr);
    EXPECT_EQ(channel->GetFMODChannel()->setPosition(4800, akit::kTimeUnitPcm), akit::kOk);
    // Mixing on gives a seek that is carried out late the chance to reach the script.
    akit::Test::Advance(m_Audio->GetKitSystem(), 256);
    ASSERT_FALSE(ScriptClip::s_Positions.empty());
    // Only the last position is checked, since starting the stream may have caused seeks of its
    // own.
    EXPECT_EQ(ScriptClip::s_Positions.back(), 4800);
}

TEST_F(AudioClipScriptFeedTest, BlocksOfThePooledLengthShareOneArray)
{
    ScriptBufferHolder& holder = m_Audio->GetScriptBufferHolder();
    EXPECT_EQ(&holder, &m_Audio->GetScriptBufferHolder());
    // The array is shared by all blocks of the pooled length, so the mutex has to be held for as
    // long as the array is used.
    ScopedMutexLock lock(holder.GetPCMMutex());
    ScriptingArrayPtr pooled = holder.GetPCMArray(ScriptBufferHolder::kPCMArrayLength);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(holder.GetPCMArray(ScriptBufferHolder::kPCMArrayLength), pooled);
    // Any other length gets an array of exactly that length, since the script takes the block size
    // from the array.
    ScriptingArrayPtr other = holder.GetPCMArray(100);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, pooled);
    EXPECT_EQ(ScriptingArrayLength(other), 100u);
}

TEST_F(AudioClipScriptFeedTest, AScriptThatRaisesIsLoggedWithTheClipAndLeavesSilence)
{
    // Set before the clip is made, because a clip that is not streamed reads its samples during
    // InitScriptCallbacks.
    ScriptClip::s_Raise = true;
    LogEntryRecorder log;
    // The exception does not fail the call: the clip exists and plays silence.
    ASSERT_TRUE(m_Clip->InitScriptCallbacks(256, 1, 48000, false));
    EXPECT_EQ(ScriptClip::s_Reads, 1);
    const auto entries = log.Entries();
    const int32_t clipID = m_Clip->GetInstanceID();
    // Counts only entries that carry this clip's ID, so unrelated messages do not matter.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [clipID](const LogEntryRecorder::Entry& entry) { return entry.instanceID == clipID; }),
              1)
        << "the exception, logged with the clip";
    EXPECT_EQ(LoudestSample(PlayAndMix(256)), 0.0f) << "the kit's buffer was not written";
}

TEST_F(AudioClipScriptFeedTest, UnplayableFormatsAreRefusedBeforeTheKitSeesThem)
{
    struct Case
    {
        uint32_t frames;
        int32_t channels;
        int32_t frequency;
    };
    // The last row's byte length needs more than 32 bits.
    const Case cases[] = {{100, 0, 48000}, {100, 1, 0}, {100, -2, 48000}, {0x40000000u, 2, 48000}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.channels);
        LogEntryRecorder log;
        EXPECT_FALSE(m_Clip->InitScriptCallbacks(item.frames, item.channels, item.frequency, true));
        EXPECT_EQ(log.Count(), 1);
        // Refused before any script code runs, even though the callbacks are in place.
        EXPECT_EQ(ScriptClip::s_Reads, 0);
    }
    EXPECT_EQ(m_Clip->GetLegacyData(), nullptr);
}

TEST_F(AudioClipScriptFeedTest, TheScriptClipReadsTheLengthOfItsSound)
{
    // The script's length call ends in native code, so it has to be registered before it is used.
    RegisterAllInternalCalls();
    ASSERT_TRUE(m_Clip->InitScriptCallbacks(24000, 2, 48000, false));
    m_Wrapper->m_InstanceID = m_Clip->GetInstanceID();
    // The fixture links only the native clip to its wrapper. The way back, from wrapper to clip,
    // has to be set by hand.
    m_Wrapper->m_CachedPtr = m_Clip;
    EXPECT_NEAR(m_Wrapper->get_length(), 0.5f, 0.001f) << "24000 frames at 48000 Hz";
}
