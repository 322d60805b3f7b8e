// Script behaviours with "OnAudioFilterRead" as audio filters: the block the kit mixes through the
// filter reaches the script and comes back, in the listener's branch, in a source's wet group or as
// the sound of a source without a clip; off while the behaviour is off, and kept across a kit restart.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/FMOD/AudioKit.h"
#include "Platform/FMOD/AudioKitTest.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilterChain.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ScriptBufferHolder.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/AudioManagerTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace AudioFilterTestScripts
{
// Adds its level to every sample it is given (over silence: a steady tone), or raises when told.
class LevelFilter : public EngineApiFixture::CorvaneBehaviour
{
    // The record is static, so all instances write into the same one. Its fields are plain
    // variables: a test that runs the filter on another thread joins that thread before it reads
    // them.
    CORVANE_CLASS(LevelFilter, EngineApiFixture::CorvaneBehaviour)

    void OnAudioFilterRead(corvane::Array<float>* data, int32_t channels)
    {
        ++s_Calls;
        s_Channels = channels;
        s_Length = data->GetLength();
        s_LastArray = data;
        s_OnMainThread = CurrentThreadIsMainThread();
        // The call is recorded before the raise, so a raising call still counts, and no sample has
        // been changed by then.
        if (s_Raise)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                    "no filtering today");
        // The array is changed in place, and what it holds on return is the filter's output. A
        // sample of 0.5 becomes 0.75 with the level added, or 0.25 when halved; silence becomes a
        // constant 0.25.
        for (float& sample : *data)
            sample = s_Halve ? sample * 0.5f : sample + s_Level;
    }

    static void ResetRecord()
    {
        s_Calls = 0;
        s_Channels = 0;
        s_Length = 0;
        s_LastArray = nullptr;
        s_OnMainThread = false;
        s_Raise = false;
        s_Halve = false;
    }

    static inline int s_Calls = 0;
    static inline int32_t s_Channels = 0;
    static inline size_t s_Length = 0;
    static inline corvane::Array<float>* s_LastArray = nullptr;
    static inline bool s_OnMainThread = false;
    static inline bool s_Raise = false;
    // Halves every sample instead of adding the level.
    static inline bool s_Halve = false;
    static constexpr float s_Level = 0.25f;
};
}

// The method listed here is what makes the class a filter: a behaviour whose script lacks it gets
// no effect, as the test with RecordingScript shows.
CORVANE_DEFINE_CLASS(AudioFilterTestScripts::LevelFilter, ScriptingTestClasses::ScriptingTestsAssembly,
                     "BehaviourTests", "LevelFilter", corvane::kClassPublic, CORVANE_METHOD(OnAudioFilterRead))

namespace
{
using AudioFilterTestScripts::LevelFilter;
using kestrum::test::AddNewComponent;

// The capture audio manager and the audio module beside the script manager of the behaviour tests.
class AudioFilterBehaviourTest : public BehaviourTest
{
protected:
    // The script manager comes up first. If the audio manager can't be made, the assertion ends
    // the set-up and the test body is skipped, though the tear-down still runs.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        m_Audio = kestrum::test::StartCaptureAudioManager();
        ASSERT_NE(m_Audio, nullptr);
        InitializeAudioModule();
        LevelFilter::ResetRecord();
    }

    void TearDown() override
    {
        // The behaviours, and with them their filters, go first.
        BehaviourTest::TearDown();
        kestrum::test::StopCaptureAudioManager(m_Audio);
        CleanupAudioModule();
    }

    // Makes a new game object with each call. It carries neither listener nor source, so a test
    // adds the one that is to use the filter.
    CorvaneBehaviour& Filter(bool enabled = true) { return AttachScript(corvane::ClassOf<LevelFilter>(), enabled); }

    Kestrum::GameObject& ObjectOf(CorvaneBehaviour& behaviour) { return *behaviour.GetGameObjectPtr(); }

    // What the capture hears in the frames, mixed on the calling thread.
    std::vector<float> Mix(unsigned int frames)
    {
        // Samples captured earlier are thrown away first, so the result holds these frames alone:
        // 256 frames of two channels give 512 floats.
        akit::Test::TakeCaptured(m_Audio->GetKitSystem());
        EXPECT_EQ(akit::Test::Advance(m_Audio->GetKitSystem(), frames), akit::kOk);
        return akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    }

    static float Loudest(const std::vector<float>& samples)
    {
        // The peak by magnitude, so a negative swing counts as much as a positive one. An empty
        // capture gives 0, the same as silence.
        float loudest = 0.0f;
        for (float sample : samples)
            loudest = std::max(loudest, std::fabs(sample));
        return loudest;
    }

    static akit::DSP* HeadOf(akit::ChannelGroup* group)
    {
        // Stays null for a missing group, which then compares unequal to any existing filter.
        akit::DSP* head = nullptr;
        if (group != nullptr)
            group->getDSPHead(&head);
        return head;
    }

    AudioManager* m_Audio = nullptr;
};

TEST_F(AudioFilterBehaviourTest, AListenersFilterProcessesEveryBlockOfItsBranchInOnePooledArray)
{
    CorvaneBehaviour& behaviour = Filter();
    AudioListener* listener = AddNewComponent<AudioListener>(ObjectOf(behaviour));
    akit::DSP* dsp = behaviour.GetAudioFilterDSP();
    ASSERT_NE(dsp, nullptr);
    // Adding the listener was enough: it put the behaviour's effect at the head of this group,
    // with no further call by the test.
    EXPECT_EQ(HeadOf(m_Audio->GetChannelGroup_FX_IgnoreVolume()), dsp);
    ASSERT_NE(AudioFilterChain::FilterOf(dsp), nullptr);
    EXPECT_EQ(AudioFilterChain::FilterOf(dsp)->listener, listener);

    const std::vector<float> first = Mix(256);
    ASSERT_EQ(first.size(), 512u);
    // Nothing is playing, so the filter is given zeros and each of the 512 samples must come out
    // as 0 + 0.25.
    for (float sample : first)
        ASSERT_NEAR(sample, LevelFilter::s_Level, 1e-6f) << "the script's block is what is heard";
    EXPECT_EQ(LevelFilter::s_Calls, 1);
    EXPECT_EQ(LevelFilter::s_Channels, 2);
    EXPECT_EQ(LevelFilter::s_Length, 512u) << "interleaved: a float per channel and frame";
    EXPECT_TRUE(LevelFilter::s_OnMainThread) << "the manual clock mixes on the caller";
    corvane::Array<float>* pooled = LevelFilter::s_LastArray;
    // A second block of equal size must arrive in the same array object, which is why the address
    // and not the content is compared.
    Mix(256);
    EXPECT_EQ(LevelFilter::s_LastArray, pooled) << "a block of the usual size allocates nothing";

    // Off while the behaviour is off; back when it is on again.
    const struct
    {
        bool enabled;
        bool heard;
    } rows[] = {{false, false}, {true, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.enabled);
        behaviour.SetEnabled(row.enabled);
        bool bypassed = false;
        dsp->getBypass(&bypassed);
        EXPECT_EQ(bypassed, !row.enabled);
        // Taken after the switch and before the mix, so the comparison below sees just the calls
        // of this block. While bypassed, the script isn't called and the branch carries its plain
        // silence.
        const int calls = LevelFilter::s_Calls;
        EXPECT_EQ(Loudest(Mix(256)) > 0.0f, row.heard);
        EXPECT_EQ(LevelFilter::s_Calls > calls, row.enabled);
    }
}

TEST_F(AudioFilterBehaviourTest, AFilterThatRaisesLeavesTheBlockAsItCameAndIsCalledAgainForTheNext)
{
    CorvaneBehaviour& behaviour = Filter();
    AddNewComponent<AudioListener>(ObjectOf(behaviour));
    // The first block raises and so does the second: two calls and two log entries show that a
    // failure neither switches the filter off nor silences later reports.
    LevelFilter::s_Raise = true;
    kestrum::test::LogEntryRecorder entries;
    EXPECT_EQ(Loudest(Mix(256)), 0.0f) << "the silence that came in";
    EXPECT_EQ(Loudest(Mix(256)), 0.0f);
    EXPECT_EQ(LevelFilter::s_Calls, 2);
    const std::vector<kestrum::test::LogEntryRecorder::Entry> logged = entries.Entries();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_THAT(logged[0].message, ::testing::HasSubstr("no filtering today"));
    EXPECT_EQ(logged[0].instanceID, behaviour.GetInstanceID()) << "with the behaviour as context";
    // The flag is all that changes; the same effect delivers the script's level again without
    // being rebuilt.
    LevelFilter::s_Raise = false;
    EXPECT_NEAR(Loudest(Mix(256)), LevelFilter::s_Level, 1e-6f);
}

TEST_F(AudioFilterBehaviourTest, ABlockOfAnotherSizeGetsAnArrayOfItsOwnAndAKitThreadReachesTheScript)
{
    CorvaneBehaviour& behaviour = Filter();
    AddNewComponent<AudioListener>(ObjectOf(behaviour));
    Mix(256);
    // The array used for 512 floats, kept to be told apart from the one the smaller block gets.
    corvane::Array<float>* pooled = LevelFilter::s_LastArray;
    // The callback is called directly with a hand-made state, since this allows a block length
    // other than the mix's. 100 frames of two channels make 200 floats.
    akit::DSPState state{behaviour.GetAudioFilterDSP(), nullptr};
    std::vector<float> in(200, 0.5f), out(200, 0.0f);
    EXPECT_EQ(AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), 100, 2, 2), akit::kOk);
    EXPECT_EQ(LevelFilter::s_Length, 200u);
    EXPECT_NE(LevelFilter::s_LastArray, pooled);
    // The last sample is checked, so the whole block must have been filtered and copied back: 0.5
    // + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(out[199], 0.5f + LevelFilter::s_Level);

    std::vector<float> heard;
    // Advance mixes on its caller, so the script runs on this new thread. The join comes before
    // the capture and the record are read.
    std::thread mixer([&] {
        akit::Test::Advance(m_Audio->GetKitSystem(), 256);
        heard = akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    });
    mixer.join();
    EXPECT_FALSE(LevelFilter::s_OnMainThread);
    EXPECT_NEAR(Loudest(heard), LevelFilter::s_Level, 1e-6f);
}

TEST_F(AudioFilterBehaviourTest, ASourcesFiltersSitInItsWetGroupUnderTheListenerVolume)
{
    CorvaneBehaviour& behaviour = Filter();
    AudioSource* source = AddNewComponent<AudioSource>(ObjectOf(behaviour));
    // It played the filter as its sound on awake.
    source->Stop(true);
    // The stop above took the filter out of the source's chain, so the groups are set up and the
    // filter is moved into the wet group by hand.
    source->SetupGroups();
    source->MoveFilterDSPsToWetGroup();
    EXPECT_EQ(HeadOf(source->GetWetGroup()), behaviour.GetAudioFilterDSP());
    EXPECT_GT(Loudest(Mix(256)), 0.0f);
    // The source's wet group lies below this group, so a volume of 0 here must silence the filter
    // too.
    m_Audio->GetChannelGroup_FX_UseVolume()->setVolume(0.0f);
    EXPECT_EQ(Loudest(Mix(256)), 0.0f) << "in the source's branch, under the listener volume";
    // Full volume is restored before the stop, so the silence checked at the end comes from the
    // stop and not from the volume.
    m_Audio->GetChannelGroup_FX_UseVolume()->setVolume(1.0f);
    // A stopped source takes its filters out of its chain.
    source->Stop(true);
    EXPECT_NE(HeadOf(source->GetWetGroup()), behaviour.GetAudioFilterDSP());
    EXPECT_EQ(Loudest(Mix(256)), 0.0f);
}

TEST_F(AudioFilterBehaviourTest, ASourceWithoutAClipPlaysItsFilterUntilStoppedOrReleased)
{
    struct Row
    {
        const char* how;
        bool release;
    };
    for (const Row& row : {Row{"stopped", false}, Row{"its filter released", true}})
    {
        // Each row works on a new object and destroys it at its end, so the sound of the first row
        // can't reach the second.
        SCOPED_TRACE(row.how);
        CorvaneBehaviour& behaviour = Filter();
        AudioSource* source = AddNewComponent<AudioSource>(ObjectOf(behaviour));
        source->Play();
        ASSERT_TRUE(source->GetMainChannel());
        akit::DSP* dsp = behaviour.GetAudioFilterDSP();
        EXPECT_EQ(source->GetPlayingDSP(), dsp);
        EXPECT_EQ(AudioFilterChain::FilterOf(dsp)->source, source);
        m_Audio->Update();
        const std::vector<float> playing = Mix(256);
        EXPECT_GT(Loudest(playing), 0.0f) << "the filter's output over silence is the sound";
        // Samples are interleaved, so 100 and 101 are the two channels of frame 50.
        EXPECT_FLOAT_EQ(playing[100], playing[101]) << "in front of the listener: both channels alike";
        if (row.release)
        {
            // Releasing drops the effect itself, so the old pointer isn't used again in this
            // branch. After a plain stop the effect lives on, and just its link to the source is
            // cleared.
            AudioFilterChain::Release(ObjectOf(behaviour));
            EXPECT_EQ(behaviour.GetAudioFilterDSP(), nullptr);
        }
        else
        {
            source->Stop(true);
            EXPECT_EQ(AudioFilterChain::FilterOf(dsp)->source, nullptr);
        }
        // Both ways must end alike: no channel, no playing effect and silence.
        EXPECT_FALSE(source->GetMainChannel());
        EXPECT_EQ(source->GetPlayingDSP(), nullptr);
        EXPECT_EQ(Loudest(Mix(256)), 0.0f);
        DestroyGameObjectOf(behaviour);
    }
}

TEST_F(AudioFilterBehaviourTest, AFilterAListenerUsesIsNotPlayedByASourceBesideIt)
{
    CorvaneBehaviour& behaviour = Filter();
    AudioListener* listener = AddNewComponent<AudioListener>(ObjectOf(behaviour));
    AudioSource* source = AddNewComponent<AudioSource>(ObjectOf(behaviour));
    // Messages logged while the components were added are dropped, so the one counted below
    // belongs to this Play.
    m_Log->Clear();
    source->Play();
    EXPECT_FALSE(source->GetMainChannel());
    EXPECT_EQ(m_Log->Count("may only be used by either the AudioSource or AudioListener at a time"), 1);
    EXPECT_EQ(HeadOf(m_Audio->GetChannelGroup_FX_IgnoreVolume()), behaviour.GetAudioFilterDSP());

    // A listener that is switched off holds it no longer.
    listener->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(source->GetMainChannel());
    EXPECT_EQ(source->GetPlayingDSP(), behaviour.GetAudioFilterDSP());
}

TEST_F(AudioFilterBehaviourTest, AKitRestartGivesFiltersNewEffectsWithTheirBypassKept)
{
    CorvaneBehaviour& off = Filter(false);
    CorvaneBehaviour& on = Filter();
    AddNewComponent<AudioListener>(ObjectOf(on));
    // This object has no listener or source to ask for the effect, so the test asks for it before
    // the restart.
    ASSERT_NE(off.GetOrCreateAudioFilterDSP(), nullptr);
    m_Audio->RestartAudioKit();
    ASSERT_NE(m_Audio->GetKitSystem(), nullptr);
    // The expected bypass is the opposite of each behaviour's enabled state, and neither is
    // switched again after the restart.
    const struct
    {
        CorvaneBehaviour* behaviour;
        bool bypassed;
    } rows[] = {{&off, true}, {&on, false}};
    for (const auto& row : rows)
    {
        // Fetched anew from the behaviour, because the restart replaces the effects and an earlier
        // pointer would be stale.
        akit::DSP* dsp = row.behaviour->GetAudioFilterDSP();
        ASSERT_NE(dsp, nullptr);
        bool bypassed = false;
        dsp->getBypass(&bypassed);
        EXPECT_EQ(bypassed, row.bypassed);
    }
    EXPECT_EQ(HeadOf(m_Audio->GetChannelGroup_FX_IgnoreVolume()), on.GetAudioFilterDSP()) << "the listener's again";
    EXPECT_NEAR(Loudest(Mix(256)), LevelFilter::s_Level, 1e-6f);
}

// Three refusals, each with one condition missing: a script that filters, an active object, and a
// running audio module.
TEST_F(AudioFilterBehaviourTest, OnlyABehaviourWhoseScriptFiltersOnAnActiveObjectGetsAFilter)
{
    CorvaneBehaviour& plain = AttachScript(corvane::ClassOf<BehaviourTestScripts::RecordingScript>());
    EXPECT_EQ(plain.GetOrCreateAudioFilterDSP(), nullptr);
    CorvaneBehaviour& inactive = AttachScript(corvane::ClassOf<LevelFilter>(), true, false);
    EXPECT_EQ(inactive.GetOrCreateAudioFilterDSP(), nullptr);
    // The module is down before the third behaviour is made, and is started again at the end
    // because the tear-down cleans it up once more.
    CleanupAudioModule();
    CorvaneBehaviour& withoutModule = Filter();
    EXPECT_EQ(withoutModule.GetOrCreateAudioFilterDSP(), nullptr);
    InitializeAudioModule();
}

// A unit that writes a 1 kHz sine of amplitude 0.8 at 48000 Hz into every channel: played on a
// channel of its own, the tone the listener's branch carries.
int FilterTestSineRead(akit::DSPState*, float*, float* outBuffer, unsigned int length, int, int outChannels)
{
    // Kept between calls so that the tone runs on without a jump from block to block.
    static unsigned int phase = 0;
    for (unsigned int frame = 0; frame < length; ++frame, ++phase)
    {
        // One cycle is 48 frames, so phase 12 gives the peak of 0.8. The remainder keeps the float
        // small and precise, and 48000 frames are 1000 whole cycles, so the wrap doesn't break the
        // wave.
        const float value = 0.8f * std::sin(2.0f * 3.14159265f * 1000.0f * float(phase % 48000) / 48000.0f);
        for (int channel = 0; channel < outChannels; ++channel)
            outBuffer[frame * unsigned(outChannels) + unsigned(channel)] = value;
    }
    return akit::kOk;
}

TEST_F(AudioFilterBehaviourTest, ASineThroughAHalvingScriptIsHeardAtHalfItsAmplitude)
{
    CorvaneBehaviour& behaviour = Filter();
    AddNewComponent<AudioListener>(ObjectOf(behaviour));
    // Zeroed, with just the read function set, so the unit is a pure generator.
    akit::DSPDescription description = {};
    description.read = &FilterTestSineRead;
    akit::DSP* sine = nullptr;
    ASSERT_EQ(m_Audio->GetKitSystem()->createDSP(&description, &sine), akit::kOk);
    akit::Channel* channel = nullptr;
    ASSERT_EQ(m_Audio->GetKitSystem()->playDSP(-1, sine, false, &channel), akit::kOk);
    // Below the listener's branch, whose head is the filter.
    ASSERT_EQ(channel->setChannelGroup(m_Audio->GetChannelGroup_FX_UseVolume()), akit::kOk);

    const struct
    {
        const char* what;
        bool halve;
        bool enabled;
        float loudest;
    } rows[] = {
        {"halved by the script", true, true, 0.4f},
        {"the behaviour disabled: passed through", true, false, 0.8f},
        {"the script adds nothing: as it came", false, true, 0.8f + LevelFilter::s_Level},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        LevelFilter::s_Halve = row.halve;
        behaviour.SetEnabled(row.enabled);
        // 2048 frames hold more than 42 cycles, so the peak of the sine is surely within the
        // block. The tolerance takes up small rounding in the mix.
        EXPECT_NEAR(Loudest(Mix(2048)), row.loudest, 0.01f);
    }
    // The test created this unit and so releases it; the behaviour's filter is left to the
    // fixture.
    sine->release();
}

TEST_F(AudioFilterBehaviourTest, AKitThreadBeyondTheAttachmentsPassesTheBlockThroughAndLogsOnce)
{
    CorvaneBehaviour& behaviour = Filter();
    AddNewComponent<AudioListener>(ObjectOf(behaviour));
    Mix(256);
    // The mix before this shows the script running normally, so an unchanged count later means the
    // lack of an attachment stopped it.
    const int callsBefore = LevelFilter::s_Calls;

    // Four other threads hold every attachment the runtime gives out.
    std::mutex lock;
    std::condition_variable changed;
    int attached = 0;
    bool release = false;
    std::vector<std::thread> holders;
    for (int i = 0; i < AttachedThreadTable::kEntryCount; ++i)
    {
        holders.emplace_back([&] {
            // A holder attaches, reports, and then sleeps until released, so its attachment stays
            // taken for the whole middle part. Waiting gives up the mutex, which lets the other
            // holders report.
            const bool took = ScriptingThreadAttachCounted(ScriptingGetDomain()) != nullptr;
            std::unique_lock<std::mutex> guard(lock);
            attached += took ? 1 : 0;
            changed.notify_all();
            changed.wait(guard, [&] { return release; });
            // The lock is let go first, so the holders don't detach one after another under it.
            guard.unlock();
            if (took)
                ScriptingThreadDetachCounted();
        });
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        // The fifth thread may start only when the table is full; before that it could still get
        // an attachment and run the script. Only successful attaches are counted.
        changed.wait(guard, [&] { return attached == AttachedThreadTable::kEntryCount; });
    }

    // Created once the holders are in place, so it records what the fifth thread causes.
    kestrum::test::LogEntryRecorder entries;
    akit::DSPState state{behaviour.GetAudioFilterDSP(), nullptr};
    std::vector<float> in(512, 0.5f), out;
    std::thread fifth([&] {
        for (int block = 0; block < 3; ++block)
        {
            // The kit hands a unit its input as the output block first.
            out = in;
            // The output already equals the input here, so a callback that leaves the block alone
            // passes it through.
            AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), 256, 2, 2);
        }
    });
    fifth.join();
    EXPECT_EQ(LevelFilter::s_Calls, callsBefore) << "no script code on an unattached thread";
    EXPECT_EQ(out, in) << "the block passes through";
    const std::vector<kestrum::test::LogEntryRecorder::Entry> logged = entries.Entries();
    ASSERT_EQ(logged.size(), 1u) << "one line for three blocks";
    EXPECT_THAT(logged[0].message, ::testing::HasSubstr("could not be attached"));

    {
        // Set under the mutex, so a holder can't test the flag, find it false and then miss the
        // wake-up.
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    changed.notify_all();
    // Joining waits for the detaches as well, so attachments are certainly free when the next
    // thread starts.
    for (std::thread& holder : holders)
        holder.join();
    std::thread again([&] {
        out = in;
        AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), 256, 2, 2);
    });
    again.join();
    EXPECT_EQ(LevelFilter::s_Calls, callsBefore + 1) << "a free attachment: the script runs again";
    EXPECT_FLOAT_EQ(out[0], 0.5f + LevelFilter::s_Level);
    // Still the one line from before: the successful block adds none.
    EXPECT_EQ(entries.Entries().size(), 1u);
}

TEST_F(AudioFilterBehaviourTest, TheEngineListOneRefreshMakesTheHoldersArraysAgain)
{
    ScriptBufferHolder& holder = m_Audio->GetScriptBufferHolder();
    // The mix's block: 256 frames of two channels.
    ScriptingArrayPtr before = holder.GetFilterArray(512);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(holder.GetFilterArray(512), before) << "pooled";
    GetEngineCallbackRegistry().list1.Invoke();
    ScriptingArrayPtr after = holder.GetFilterArray(512);
    // The old array serves just as an address to compare with; its content isn't read after the
    // refresh.
    EXPECT_NE(after, before) << "made again";
    EXPECT_EQ(holder.GetFilterArray(512), after);

    // The registration goes with its manager.
    const uint32_t registered = GetEngineCallbackRegistry().list1.GetCount();
    kestrum::test::StopCaptureAudioManager(m_Audio);
    EXPECT_EQ(GetEngineCallbackRegistry().list1.GetCount(), registered - 1);
    // Invoked with the manager gone: an entry left behind would call into a destroyed object.
    GetEngineCallbackRegistry().list1.Invoke();
    // The tear-down stops the manager in this member, so a new one takes the place of the one
    // stopped above. The holder reference belonged to the old manager and isn't used from here on.
    m_Audio = kestrum::test::StartCaptureAudioManager();
}
}
