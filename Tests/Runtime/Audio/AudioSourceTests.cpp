#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace audio_source_tests
{
using kestrum::test::LogEntryRecorder;

// A started audio manager on the capture driver, one source on an active game object and a
// loaded 0.1 s clip.
class AudioSourceTest : public StartedAudioTest
{
protected:
    void SetUp() override
    {
        StartedAudioTest::SetUp();
        kestrum::test::EnsureSceneGraphStarted();
        m_Object = kestrum::test::NewGameObject("Speaker");
        m_Source = kestrum::test::AddNewComponent<AudioSource>(*m_Object);
        m_Clip = LoadedClip("tone.wav", 4800);
    }

    void TearDown() override
    {
        kestrum::test::DestroyHierarchy(m_Object);
        for (AudioClip* clip : m_Clips)
            DeleteObjectImmediately(clip);
        StartedAudioTest::TearDown();
    }

    AudioClip* LoadedClip(const char* name, int frames)
    {
        AudioClip* clip = MakeClip(WriteWav(name, frames), SampleClip::kDecompressOnLoad, false);
        clip->m_Length = float(frames) / 48000.0f;
        EXPECT_TRUE(clip->LoadAudioData());
        m_Clips.push_back(clip);
        return clip;
    }

    // Mixes the frames and returns the summed absolute level of what the capture received.
    float Mix(unsigned int frames)
    {
        akit::Test::Advance(m_Audio->GetKitSystem(), frames);
        m_Audio->Update();
        float level = 0.0f;
        for (float sample : akit::Test::TakeCaptured(m_Audio->GetKitSystem()))
            level += std::fabs(sample);
        return level;
    }

    Kestrum::GameObject* m_Object = nullptr;
    AudioSource* m_Source = nullptr;
    AudioClip* m_Clip = nullptr;
    std::vector<AudioClip*> m_Clips;
};

TEST_F(AudioSourceTest, ANewSourceIsThreeDimensionalAndAResetOneTwoDimensional)
{
    auto* fresh = static_cast<AudioSource*>(
        ClassRegistry::Produce(AudioSource::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    const AudioSourceLayout& layout = fresh->GetLayout();
    ASSERT_EQ(layout.m_PanLevelCustomCurve.GetKeyCount(), 1u);
    EXPECT_EQ(layout.m_PanLevelCustomCurve.GetKeys()[0].value, 1.0f);
    EXPECT_EQ(layout.m_ReverbZoneMixCustomCurve.GetKeys()[0].value, 1.0f);
    EXPECT_EQ(layout.m_RolloffCustomCurve.GetKeyCount(), 0u);
    EXPECT_EQ(fresh->GetPriority(), 128);
    EXPECT_TRUE(fresh->GetPlayOnAwake());
    fresh->Reset();
    EXPECT_EQ(layout.m_PanLevelCustomCurve.GetKeys()[0].value, 0.0f);
    ASSERT_EQ(layout.m_RolloffCustomCurve.GetKeyCount(), 2u);
    EXPECT_EQ(layout.m_RolloffCustomCurve.GetKeys()[0].time, 0.0f);
    EXPECT_EQ(layout.m_RolloffCustomCurve.GetKeys()[0].value, 1.0f);
    EXPECT_EQ(layout.m_RolloffCustomCurve.GetKeys()[1].time, 1.0f);
    EXPECT_EQ(layout.m_RolloffCustomCurve.GetKeys()[1].value, 0.0f);
    DeleteObjectImmediately(fresh);
}

TEST_F(AudioSourceTest, SettersClampAndRefuseValuesThatAreNotFinite)
{
    struct Case
    {
        int32_t priority;
        int32_t expected;
    };
    for (const Case& row : {Case{300, 256}, Case{-1, 0}, Case{256, 256}, Case{7, 7}})
    {
        m_Source->SetPriority(row.priority);
        EXPECT_EQ(m_Source->GetPriority(), row.expected) << row.priority;
    }
    m_Source->SetPitch(1.5f);
    m_Source->SetVolume(0.5f);
    LogEntryRecorder log;
    m_Source->SetPitch(std::numeric_limits<float>::infinity());
    m_Source->SetPitch(std::nanf(""));
    m_Source->SetVolume(std::nanf(""));
    EXPECT_EQ(m_Source->GetPitch(), 1.5f);
    EXPECT_EQ(m_Source->GetVolume(), 0.5f);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, AudioSource::kInfinitePitchMessage);
    EXPECT_EQ(entries[1].message, AudioSource::kNaNPitchMessage);
    EXPECT_EQ(entries[0].instanceID, m_Source->GetInstanceID());
    m_Source->SetVolume(4.0f);
    EXPECT_EQ(m_Source->GetVolume(), 1.0f);
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndSaysSo)
{
    m_Source->SetEnabled(false);
    LogEntryRecorder log;
    m_Source->SetAudioClip(m_Clip);
    m_Source->Play();
    m_Source->PlayOneShot(m_Clip);
    EXPECT_FALSE(m_Source->GetMainChannel());
    EXPECT_EQ(m_Source->GetOneShotCount(), 0u);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, AudioSource::kDisabledSourceMessage);
    EXPECT_EQ(m_Sounds->GetChannelCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsPlayAtOnceSideBySideAndLeaveTheListWhenTheyEnd)
{
    AudioClip* longer = LoadedClip("longer.wav", 9600);
    EXPECT_EQ(Mix(256), 0.0f) << "nothing before the first play";
    m_Source->PlayOneShot(m_Clip, 0.5f);
    m_Source->PlayOneShot(longer, 1.0f);
    EXPECT_EQ(m_Source->GetOneShotCount(), 2u);
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_EQ(m_Audio->GetPlayingSourceCount(), 1u);
    EXPECT_GT(Mix(256), 0.0f) << "one-shots start without waiting for the manager";
    Mix(4800);
    EXPECT_EQ(m_Source->GetOneShotCount(), 1u) << "the shorter one ended";
    Mix(4800);
    EXPECT_EQ(m_Source->GetOneShotCount(), 0u);
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_EQ(m_Audio->GetPlayingSourceCount(), 1u) << "a source whose channels ended stays listed";
    EXPECT_EQ(Mix(256), 0.0f);
}

TEST_F(AudioSourceTest, PlayWaitsForTheManagersUpdateAndRestartsAPlayingChannel)
{
    m_Source->SetAudioClip(m_Clip);
    m_Source->Play();
    ASSERT_TRUE(m_Source->GetMainChannel());
    EXPECT_EQ(m_Audio->GetScheduledSourceCount(), 1u);
    EXPECT_TRUE(m_Source->GetMainChannel()->m_SourcePaused);
    const SoundChannelInstance* waiting = m_Source->GetMainChannel().operator->();
    m_Source->Play();
    EXPECT_EQ(m_Source->GetMainChannel().operator->(), waiting) << "a waiting channel is kept";
    m_Audio->Update();
    EXPECT_EQ(m_Audio->GetScheduledSourceCount(), 0u);
    EXPECT_EQ(m_Audio->GetPlayingSourceCount(), 1u);
    EXPECT_FALSE(m_Source->GetMainChannel()->m_SourcePaused);
    EXPECT_GT(Mix(256), 0.0f);
    SoundChannel first = m_Source->GetMainChannel();
    m_Source->Play();
    EXPECT_TRUE(m_Source->GetMainChannel());
    EXPECT_NE(m_Source->GetMainChannel().operator->(), first.operator->()) << "a playing channel restarts";
}

TEST_F(AudioSourceTest, StopWithoutTheFlagKeepsTheOneShotsAndWithItEndsEverything)
{
    m_Source->SetAudioClip(m_Clip);
    m_Source->Play();
    m_Source->PlayOneShot(m_Clip);
    m_Audio->Update();
    m_Source->Stop(false);
    EXPECT_FALSE(m_Source->GetMainChannel());
    EXPECT_EQ(m_Source->GetOneShotCount(), 1u);
    EXPECT_EQ(m_Audio->GetPlayingSourceCount(), 1u);
    m_Source->Stop(true);
    EXPECT_EQ(m_Source->GetOneShotCount(), 0u);
    EXPECT_EQ(m_Audio->GetPlayingSourceCount(), 0u);
    Mix(256);
    EXPECT_EQ(Mix(256), 0.0f);
}

TEST_F(AudioSourceTest, TheSameClipKeepsPlayingAndAnotherStopsEveryChannel)
{
    m_Source->SetAudioClip(m_Clip);
    m_Source->Play();
    m_Source->PlayOneShot(m_Clip);
    m_Source->SetAudioClip(m_Clip);
    EXPECT_TRUE(m_Source->GetMainChannel());
    EXPECT_EQ(m_Source->GetOneShotCount(), 1u);
    m_Source->SetAudioClip(LoadedClip("other.wav", 4800));
    EXPECT_FALSE(m_Source->GetMainChannel());
    EXPECT_EQ(m_Source->GetOneShotCount(), 0u);
}

TEST_F(AudioSourceTest, LoopHoldsTheMainChannelOnlyAndMuteSilencesEveryChannel)
{
    m_Source->SetAudioClip(m_Clip);
    m_Source->SetLoop(true);
    m_Source->Play();
    m_Source->PlayOneShot(m_Clip);
    m_Audio->Update();
    Mix(9600);
    EXPECT_TRUE(m_Source->GetMainChannel()) << "the looping main channel outlives its clip";
    EXPECT_EQ(m_Source->GetOneShotCount(), 0u) << "a one-shot never loops";
    m_Source->SetMute(true);
    EXPECT_EQ(Mix(512), 0.0f);
    m_Source->SetMute(false);
    EXPECT_GT(Mix(512), 0.0f);
}

TEST_F(AudioSourceTest, ADelayedPlayStartsAtTheScheduledDSPClock)
{
    m_Source->SetAudioClip(m_Clip);
    const uint64_t before = m_Audio->GetDSPClock();
    m_Source->Play(-0.5);
    m_Audio->Update();
    unsigned int high = 0, low = 0;
    ASSERT_EQ(m_Source->GetMainChannel()->getDelay(akit::kDelayDspClockStart, &high, &low), akit::kOk);
    EXPECT_EQ((uint64_t(high) << 32 | low), before + 24000);
    EXPECT_EQ(Mix(256), 0.0f) << "silent before its start";
    // A delay beyond the clock's range saturates instead of wrapping round to now.
    m_Source->Stop(true);
    m_Source->Play(-1e30);
    m_Audio->Update();
    m_Source->GetMainChannel()->getDelay(akit::kDelayDspClockStart, &high, &low);
    EXPECT_EQ((uint64_t(high) << 32 | low), std::numeric_limits<uint64_t>::max());
}

TEST_F(AudioSourceTest, APausedAudioSystemHoldsTheChannelsAndResumesThem)
{
    m_Source->PlayOneShot(m_Clip);
    m_Audio->SetPlayerPause(true);
    EXPECT_TRUE(m_Source->GetOneShotCount() == 1u);
    Mix(256);
    EXPECT_EQ(Mix(256), 0.0f);
    m_Audio->SetPlayerPause(false);
    EXPECT_GT(Mix(256), 0.0f);
}
}

namespace audio_module_tests
{
class AudioModuleTest : public audio_source_tests::AudioSourceTest
{
protected:
    void SetUp() override
    {
        AudioSourceTest::SetUp();
        InitializeAudioModule();
    }
    void TearDown() override
    {
        CleanupAudioModule();
        AudioSourceTest::TearDown();
    }
};

TEST_F(AudioModuleTest, ThePlayerLoopsStepsReachTheManagerThroughTheModule)
{
    IAudio* module = GetAudioModule();
    ASSERT_NE(module, nullptr);
    m_Source->SetAudioClip(m_Clip);
    m_Source->Play();
    module->Update();
    EXPECT_EQ(m_Audio->GetScheduledSourceCount(), 0u) << "the update starts the pending sources";
    EXPECT_FALSE(m_Source->GetMainChannel()->m_SourcePaused);
    module->SetPlayerPause(true);
    EXPECT_TRUE(m_Audio->IsPaused(true));
    EXPECT_TRUE(m_Source->GetMainChannel()->m_SourcePaused);
    module->SetPlayerPause(false);
    EXPECT_FALSE(m_Source->GetMainChannel()->m_SourcePaused);
    module->FixedUpdate();
}

TEST_F(AudioModuleTest, ItsUpdateAlsoMovesTheSoundsStillLoading)
{
    const std::string path = WriteWav("held.wav", 4800);
    akit::Test::HoldOpens(true);
    SoundHandle sound = m_Sounds->GetHandle(
        ResourceOf(path), -1, akit::kLoopNormal | akit::kSoftware | akit::kCreateSample | akit::kNonBlocking, 0,
        nullptr, false);
    ASSERT_FALSE(sound.IsNull());
    akit::Test::HoldOpens(false);
    for (int i = 0; i < 1000 && m_Sounds->GetLoadingCount() != 0; ++i)
    {
        GetAudioModule()->Update();
        if (m_Sounds->GetLoadingCount() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(m_Sounds->GetLoadingCount(), 0u) << "nothing but the module's update ran the sound manager";
    EXPECT_EQ(sound.GetInstance()->GetLoadState(), SoundHandle::Loaded);
}

TEST_F(AudioModuleTest, ItAnswersForTheManagerAndDisabledWithoutOne)
{
    IAudio* module = GetAudioModule();
    EXPECT_FALSE(module->IsAudioDisabled());
    module->SetPause(true);
    EXPECT_TRUE(m_Audio->IsPaused(false));
    EXPECT_FALSE(m_Audio->IsPaused(true)) << "the listener pause is not the player's";
    module->SetPause(false);
    EXPECT_GE(module->GetNumOutputDrivers(), 1);
    m_Audio->SetDisableAudio(true);
    EXPECT_TRUE(module->IsAudioDisabled());
    m_Audio->SetDisableAudio(false);
}
}
