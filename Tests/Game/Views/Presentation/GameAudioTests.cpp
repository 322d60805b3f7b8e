// The game's sound service over real audio sources on the audio kit's capture driver: effect
// one-shots, music, own sources, once per frame, the settings store's switches and volumes.

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Presentation/SoundService.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Services/CoroutineRunner.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/FMOD/AudioKitTest.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/AudioKitTestSupport.h"
#include "Tests/Support/AudioManagerTestSupport.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace game_audio_tests
{
using KestrumEngine::Object;

// Store keys and object names are taken as runtime strings, so plain literals pass through here.
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

::AudioSource* NativeOf(KestrumEngine::AudioSource* source)
{
    // The script object only wraps the engine's source; the cached pointer gives access to state
    // such as the one-shot count and the main channel. It must be read while the source is alive.
    return static_cast<::AudioSource*>(source->m_CachedPtr);
}

// Each test gets a capture driver, a settings store under its registered name and a default clip
// of 4800 frames, which is 0.1 s. The service itself is not started here: a test may first write
// settings, and Initialize, EnsureRunning or the first play then reads them.
class GameAudioTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Audio = kestrum::test::StartCaptureAudioManager();
        ASSERT_NE(m_Audio, nullptr);
        // The service finds its settings through the registry, so the store has to be registered
        // before a test starts it.
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        // Comes after the audio manager has started, because NewClip loads the sample data at
        // once.
        m_Clip = NewClip("tap.wav", 4800);
    }

    void TearDown() override
    {
        // The service's sources go first, then the clips they play, then the audio manager under
        // both. Deleting a clip earlier would take it from a source that may still be playing it.
        if (GameAudio::get_IsInitialized())
            Object::DestroyImmediate(GameAudio::s_Instance->get_gameObject());
        // These statics outlive the test; cleared, they let the next test start a service of its
        // own with its own recording.
        GameAudio::s_Instance = nullptr;
        GameAudio::s_Recording = nullptr;
        for (::AudioClip* clip : m_Clips)
            DeleteObjectImmediately(clip);
        kestrum::test::StopCaptureAudioManager(m_Audio);
        GameFixture::TearDown();
    }

    // A loaded one-channel clip of a sine tone at 48000 Hz, as script code sees it.
    KestrumEngine::AudioClip* NewClip(const char* name, int frames)
    {
        const std::string path = m_Folder.Path() + "/" + name;
        // EXPECT is used here because ASSERT needs a function returning void, and this one returns
        // the clip.
        EXPECT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000,
                                                  kestrum::test::SineFrames(1, 48000, frames, 440.0f, 0.5f)));
        auto* clip = kestrum::test::ProduceManager<::AudioClip>();
        // The fields are filled by hand as an imported clip would have them and must agree with
        // the file just written: one channel, 48000 Hz, and a length of frames / 48000. For 4800
        // frames that is 0.1 s, for 48000 it is 1 s.
        clip->m_Resource.m_Source = path.c_str();
        clip->m_LoadType = SampleClip::kDecompressOnLoad;
        clip->m_PreloadAudioData = false;
        clip->m_Channels = 1;
        clip->m_Frequency = 48000;
        clip->m_Length = float(frames) / 48000.0f;
        EXPECT_TRUE(clip->LoadAudioData());
        // Kept so that TearDown can delete the clip. The newest is at the back, which the music
        // test uses to recognise the clip it made last.
        m_Clips.push_back(clip);
        return static_cast<KestrumEngine::AudioClip*>(GetScriptingWrapper(clip));
    }

    // Without a clip the sound shares m_Clip, so two sounds made this way differ as definitions
    // but play the same clip.
    SoundDefinition* NewSound(const char* name, int32_t channel, KestrumEngine::AudioClip* clip = nullptr)
    {
        auto* sound = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
        sound->set_name(Text(name));
        sound->clip = clip != nullptr ? clip : m_Clip;
        sound->channel = channel;
        return sound;
    }

    // Mixes the frames; the summed absolute level the capture received.
    float Mix(unsigned int frames)
    {
        // The kit has to be advanced before the capture is taken. Summing absolute values keeps
        // the two halves of the sine from cancelling, so a result of exactly 0 means that every
        // captured sample was silent.
        akit::Test::Advance(m_Audio->GetKitSystem(), frames);
        m_Audio->Update();
        float level = 0.0f;
        for (float sample : akit::Test::TakeCaptured(m_Audio->GetKitSystem()))
            level += std::fabs(sample);
        return level;
    }

    AudioManager* m_Audio = nullptr;
    // The kit opens the clips' files through the engine's file system.
    kestrum::test::ScopedFileSystem m_FileSystem;
    // Being a member, the folder exists before SetUp writes the first clip and is removed only
    // after TearDown has deleted the clips.
    kestrum::test::TemporaryFolder m_Folder;
    KestrumEngine::AudioClip* m_Clip = nullptr;
    corvane::RootedVector<::AudioClip*> m_Clips;
};

TEST_F(GameAudioTest, AnEffectPlaysAsAOneShotOnTheEffectSourceAndIsHeard)
{
    // Started explicitly so that silence can be measured before the first sound.
    GameAudio::Initialize();
    EXPECT_EQ(Mix(512), 0.0f) << "nothing before the tap";
    SoundDefinition* tap = NewSound("tap", SoundDefinition::kEffect);
    tap->volume = 0.5f;
    GameAudio::PlaySound(tap);
    ::AudioSource* effects = NativeOf(GameAudio::s_Instance->get_EffectSource());
    EXPECT_EQ(effects->GetOneShotCount(), 1u);
    // The sound's own volume of 0.5 belongs to the one-shot; the shared source keeps its default,
    // so one effect does not change how loud the others are.
    EXPECT_EQ(effects->GetVolume(), GameAudio::kDefaultEffectVolume);
    EXPECT_FALSE(effects->GetMute());
    EXPECT_GT(Mix(512), 0.0f);
    EXPECT_EQ(GameAudio::get_Recording()->CountPlays(tap), 1);
    // 512 + 4800 = 5312 frames have been mixed by now, more than the 4800 of the clip, so the
    // one-shot has run out.
    Mix(4800);
    EXPECT_EQ(effects->GetOneShotCount(), 0u) << "the one-shot ended with its clip";
}

TEST_F(GameAudioTest, TheStoredEffectSwitchStartsTheEffectSourceMutedAndSetMutedWritesIt)
{
    // Written before Initialize, which reads the stored values when it builds the sources. A
    // stored 1 means off.
    m_LocalStore->Set<int32_t>(Text(GameAudio::kEffectOffKey), 1);
    m_LocalStore->Set<float>(Text(GameAudio::kMusicVolumeKey), 0.5f);
    GameAudio::Initialize();
    // The flag selects the music source when true and the effect source when false.
    EXPECT_TRUE(GameAudio::IsMuted(false));
    EXPECT_FALSE(GameAudio::IsMuted(true));
    EXPECT_EQ(GameAudio::GetVolume(true), 0.5f);
    GameAudio::PlaySound(NewSound("tap", SoundDefinition::kEffect));
    EXPECT_EQ(Mix(1024), 0.0f) << "a muted effect source plays silently";
    const size_t savesBefore = SavesOf(m_LocalStore).size();
    GameAudio::SetMuted(false, false);
    // The fallback 7 tells a missing key from a stored 0, so this passes only if SetMuted really
    // wrote the value.
    EXPECT_EQ(m_LocalStore->Get<int32_t>(Text(GameAudio::kEffectOffKey), 7), 0);
    EXPECT_EQ(SavesOf(m_LocalStore).size(), savesBefore + 1);
    GameAudio::SetVolume(false, 0.25f);
    EXPECT_EQ(m_LocalStore->Get<float>(Text(GameAudio::kEffectVolumeKey), 0.0f), 0.25f);
    EXPECT_EQ(NativeOf(GameAudio::s_Instance->get_EffectSource())->GetVolume(), 0.25f);
    // Muting silenced the one-shot without ending it: 1024 of its 4800 frames were mixed, so
    // plenty is left to hear.
    EXPECT_GT(Mix(512), 0.0f) << "unmuted, the one-shot is heard";
}

TEST_F(GameAudioTest, SoundServiceReachesTheComponentThroughTheCallsItsClassInstalled)
{
    m_LocalStore->Set<int32_t>(Text(GameAudio::kMusicOffKey), 1);
    // SoundService knows the component only through its table of calls, so starting it here shows
    // that the table was filled without the test doing so.
    SoundService::EnsureRunning();
    ASSERT_TRUE(GameAudio::get_IsInitialized());
    GameAudio* running = GameAudio::s_Instance;
    SoundService::EnsureRunning();
    EXPECT_EQ(GameAudio::s_Instance, running) << "a running service is kept";
    EXPECT_TRUE(SoundService::IsMuted(true));
    const size_t savesBefore = SavesOf(m_LocalStore).size();
    // The first argument is the mute state and the second picks music. This changes the live
    // source only: the stored switch stays at 1 and no save is made, unlike SetMuted.
    SoundService::SetSourceMuted(false, true);
    EXPECT_FALSE(GameAudio::IsMuted(true));
    EXPECT_EQ(m_LocalStore->Get<int32_t>(Text(GameAudio::kMusicOffKey), 7), 1) << "the stored switch stays";
    EXPECT_EQ(SavesOf(m_LocalStore).size(), savesBefore);

    // The table is static, so it is put back after the check; left empty, it would cut off later
    // users of the service.
    const SoundService::Calls installed = SoundService::calls;
    SoundService::calls = {};
    SoundService::SetSourceMuted(true, true);
    EXPECT_FALSE(SoundService::IsMuted(true)) << "without the calls nothing counts as muted";
    SoundService::calls = installed;
    // The mute request made while the table was empty was dropped, not kept for later.
    EXPECT_FALSE(GameAudio::IsMuted(true));
}

TEST_F(GameAudioTest, MusicRestartsOnlyForAnotherClipOrTheRestartFlag)
{
    SoundDefinition* music = NewSound("theme", SoundDefinition::kMusic);
    music->volume = 0.5f;
    // A spread of 0.4 puts the pitch within 0.2 on either side of 1, so between 0.8 and 1.2.
    music->pitchSpread = 0.4f;
    GameAudio::Play(music);
    ::AudioSource* source = NativeOf(GameAudio::s_Instance->get_MusicSource());
    m_Audio->Update();
    // The channel is a handle that turns false once its playback is stopped, so it shows whether a
    // later play continued the old one or began anew.
    const SoundChannel first = source->GetMainChannel();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f * GameAudio::kDefaultMusicVolume);
    // The pitch is drawn at random, so several plays are tried. None of them may restart the clip,
    // although they go through the same call.
    for (int i = 0; i < 20; ++i)
    {
        GameAudio::Play(music);
        EXPECT_GE(source->GetPitch(), 0.8f);
        EXPECT_LE(source->GetPitch(), 1.2f);
    }
    EXPECT_TRUE(first) << "the same clip keeps playing";
    // With the flag set, even the clip already playing starts over on a new channel.
    music->restart = true;
    GameAudio::Play(music);
    EXPECT_FALSE(first) << "the old channel was stopped";
    EXPECT_TRUE(source->GetMainChannel());
    GameAudio::Play(NewSound("other", SoundDefinition::kMusic, NewClip("other.wav", 4800)));
    EXPECT_EQ(NativeOf(GameAudio::s_Instance->get_MusicSource())->GetAudioClip(), m_Clips.back());
}

TEST_F(GameAudioTest, AOncePerFrameSoundPlaysOnceInAFrameAndAgainInTheNext)
{
    SoundDefinition* coin = NewSound("coin", SoundDefinition::kEffect);
    coin->oncePerFrame = true;
    // Play returns the source used, or null when it refuses the sound. The refused second play
    // adds no one-shot, so the count stays at 1.
    EXPECT_NE(GameAudio::Play(coin), nullptr);
    EXPECT_EQ(GameAudio::Play(coin), nullptr);
    EXPECT_EQ(NativeOf(GameAudio::s_Instance->get_EffectSource())->GetOneShotCount(), 1u);
    m_Loop->RunFrame();
    EXPECT_NE(GameAudio::Play(coin), nullptr) << "a new frame: the runner's coroutine emptied the list";
    // The first one-shot has not ended after a single frame, so the new one brings the count to 2.
    EXPECT_EQ(NativeOf(GameAudio::s_Instance->get_EffectSource())->GetOneShotCount(), 2u);
}

TEST_F(GameAudioTest, OwnSourcesKeepOneInstanceStopNewestFirstAndGoOnceTheirClipEnded)
{
    SoundDefinition* roar = NewSound("roar", SoundDefinition::kOwnSource);
    roar->singleInstance = true;
    KestrumEngine::AudioSource* source = GameAudio::Play(roar);
    ASSERT_NE(source, nullptr);
    // 128 is the priority of a definition that does not set one; the next sound shows that its own
    // value of 40 is passed on.
    EXPECT_EQ(NativeOf(source)->GetPriority(), 128);
    EXPECT_EQ(GameAudio::Play(roar), nullptr) << "one instance at a time";
    SoundDefinition* step = NewSound("step", SoundDefinition::kOwnSource);
    step->priority = 40;
    // A looping sound does not end by itself, so it must survive the cleaning up of finished
    // sources until StopSound is called.
    step->loop = true;
    KestrumEngine::AudioSource* looping = GameAudio::Play(step);
    EXPECT_EQ(NativeOf(looping)->GetPriority(), 40);
    EXPECT_EQ(GameAudio::s_Instance->get_ExtraSources()->get_Count(), 2);
    // Past the roar's clip: the next play drops it; the looping one stays.
    m_Loop->RunFrames(2);
    GameAudio::Play(NewSound("chirp", SoundDefinition::kOwnSource, NewClip("chirp.wav", 48000)));
    EXPECT_EQ(GameAudio::s_Instance->get_ExtraSources()->get_Count(), 2);
    // With the roar gone, the looping source moves from index 1 to 0 and the chirp follows it. The
    // chirp lasts 1 s, so it is the one left after StopSound.
    EXPECT_EQ(GameAudio::s_Instance->get_ExtraSources()->get_Item(0), looping);
    GameAudio::StopSound(step);
    EXPECT_EQ(GameAudio::s_Instance->get_ExtraSources()->get_Count(), 1);
    EXPECT_FALSE(NativeOf(looping)->IsPlaying());
}

TEST_F(GameAudioTest, ReinitializeStopsTheOldSourcesAndReadsTheSettingsAgain)
{
    SoundDefinition* music = NewSound("theme", SoundDefinition::kMusic);
    GameAudio::Play(music);
    ::AudioSource* oldMusic = NativeOf(GameAudio::s_Instance->get_MusicSource());
    m_Audio->Update();
    EXPECT_TRUE(oldMusic->IsPlaying());
    // Writing to the store directly does not reach a running service; the switch takes effect when
    // Reinitialize reads the settings.
    m_LocalStore->Set<int32_t>(Text(GameAudio::kMusicOffKey), 1);
    GameAudio::Reinitialize();
    EXPECT_FALSE(oldMusic->IsPlaying());
    EXPECT_TRUE(GameAudio::IsMuted(true));
}

TEST_F(GameAudioTest, WithARunnerAFinishedOwnSourceGoesAtItsClipsEnd)
{
    KestrumEngine::AudioSource* roar = GameAudio::Play(NewSound("roar", SoundDefinition::kOwnSource));
    ASSERT_NE(roar, nullptr);
    EXPECT_EQ(GameAudio::s_Instance->get_ExtraSources()->get_Count(), 1);
    // Two frames take the time past the 0.1 s clip, after which the source leaves the list and its
    // object is destroyed.
    m_Loop->RunFrames(2);
    EXPECT_EQ(GameAudio::s_Instance->get_ExtraSources()->get_Count(), 0) << "no further play was needed";
    EXPECT_FALSE(Object::op_Implicit(roar));
}

TEST_F(GameAudioTest, WithoutARunnerTheFrameStampAndTheNextPlayDoTheRunnersWork)
{
    // GetInstance makes sure that there is a runner to destroy. The null from Start then proves
    // that none comes back, without which the rest of the test would go through the runner again.
    ASSERT_NE(CoroutineRunner::GetInstance(), nullptr);
    Object::DestroyImmediate(CoroutineRunner::s_Instance->get_gameObject());
    ASSERT_EQ(Coroutines::Start(nullptr), nullptr) << "no runner is made again";

    SoundDefinition* coin = NewSound("coin", SoundDefinition::kEffect);
    coin->oncePerFrame = true;
    EXPECT_NE(GameAudio::Play(coin), nullptr);
    // Without a coroutine to empty the list, the service compares the frame of the last play with
    // the current one. Within a frame the second play is still refused, before and after the frame
    // changes.
    EXPECT_EQ(GameAudio::Play(coin), nullptr);
    m_Loop->RunFrame();
    EXPECT_NE(GameAudio::Play(coin), nullptr) << "the first play of a new frame empties the list";
    EXPECT_EQ(GameAudio::Play(coin), nullptr);

    KestrumEngine::AudioSource* roar = GameAudio::Play(NewSound("roar", SoundDefinition::kOwnSource));
    ASSERT_NE(roar, nullptr);
    m_Loop->RunFrames(2);
    EXPECT_TRUE(Object::op_Implicit(roar)) << "nothing ran at the clip's end";
    GameAudio::Play(NewSound("chirp", SoundDefinition::kOwnSource, NewClip("chirp.wav", 48000)));
    // Only the chirp is counted: the finished roar was swept out as part of playing the next
    // sound.
    EXPECT_EQ(GameAudio::s_Instance->get_ExtraSources()->get_Count(), 1) << "the next play dropped the roar";
}

TEST_F(GameAudioTest, NamedChannelsAreKeptUntilRemovedAndNeverMeetOwnSources)
{
    // The effect switch is stored as off so that a new channel can be seen to copy the mute state
    // as well as the volume.
    m_LocalStore->Set<int32_t>(Text(GameAudio::kEffectOffKey), 1);
    KestrumEngine::AudioSource* ui = GameAudio::GetOrCreateSource(Text("ui"));
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(GameAudio::GetOrCreateSource(Text("ui")), ui) << "one source per channel";
    EXPECT_EQ(ui->get_name()->ToUtf8(), GameAudio::ChannelSourceName(Text("ui"))->ToUtf8());
    EXPECT_TRUE(ui->get_mute()) << "muted like the effect source";
    EXPECT_FLOAT_EQ(ui->get_volume(), GameAudio::kDefaultEffectVolume);
    // FindSource looks up by the source's full name, while GetOrCreateSource and RemoveSource take
    // the bare channel name.
    EXPECT_EQ(GameAudio::FindSource(GameAudio::ChannelSourceName(Text("ui"))), ui);

    // An own source of a definition named like the channel is another source.
    SoundDefinition* same = NewSound("ui", SoundDefinition::kOwnSource);
    // With a single instance allowed, a match between the channel and the definition would make
    // this play return null. Their names are kept apart, so both sources stand in the extra list,
    // hence 2.
    same->singleInstance = true;
    KestrumEngine::AudioSource* own = GameAudio::Play(same);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, ui);
    EXPECT_EQ(GameAudio::s_Instance->get_ExtraSources()->get_Count(), 2);

    m_Loop->RunFrames(4);
    EXPECT_TRUE(Object::op_Implicit(ui)) << "a channel does not end with a clip";
    EXPECT_TRUE(GameAudio::RemoveSource(Text("ui")));
    // The second removal finds nothing, since the channel leaves the list at once; its object is
    // destroyed only by the next frame.
    EXPECT_FALSE(GameAudio::RemoveSource(Text("ui")));
    EXPECT_EQ(GameAudio::FindSource(GameAudio::ChannelSourceName(Text("ui"))), nullptr);
    m_Loop->RunFrame();
    EXPECT_FALSE(Object::op_Implicit(ui));
}
}
