// The script API's audio source from script code: its twelve natives over an engine source on the
// kit's capture driver, dead receivers and clips, refused pitches and the older delay argument.

#include "Platform/FMOD/AudioKitTest.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "Tests/Support/AudioKitTestSupport.h"
#include "Tests/Support/AudioManagerTestSupport.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <limits>

namespace audio_source_script_tests
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::RaisedExceptionName;

// A script object over the engine object, as script code holds it.
template<class Twin>
Twin* TwinOf(Object* native)
{
    auto* twin = static_cast<Twin*>(corvane::NewObject(corvane::ClassOf<Twin>()));
    twin->m_InstanceID = native->GetInstanceID();
    twin->m_CachedPtr = native;
    return twin;
}

class AudioSourceScriptTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        kestrum::test::EnsureSceneGraphStarted();
        m_Audio = kestrum::test::StartCaptureAudioManager();
        ASSERT_NE(m_Audio, nullptr);
        m_Object = kestrum::test::NewGameObject("Speaker");
        m_Native = kestrum::test::AddNewComponent<::AudioSource>(*m_Object);
        m_Source = TwinOf<KestrumEngine::AudioSource>(m_Native);
        const std::string path = m_Folder.Path() + "/tap.wav";
        ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000,
                                                  kestrum::test::SineFrames(1, 48000, 4800, 440.0f, 0.5f)));
        m_NativeClip = kestrum::test::ProduceManager<::AudioClip>();
        m_NativeClip->m_Resource.m_Source = path.c_str();
        m_NativeClip->m_PreloadAudioData = false;
        m_NativeClip->m_Channels = 1;
        m_NativeClip->m_Frequency = 48000;
        m_NativeClip->m_Length = 0.1f;
        ASSERT_TRUE(m_NativeClip->LoadAudioData());
        m_Clip = TwinOf<KestrumEngine::AudioClip>(m_NativeClip);
    }

    void TearDown() override
    {
        if (m_Object != nullptr)
            kestrum::test::DestroyHierarchy(m_Object);
        if (m_NativeClip != nullptr)
            DeleteObjectImmediately(m_NativeClip);
        kestrum::test::StopCaptureAudioManager(m_Audio);
        ScriptMathTest::TearDown();
    }

    uint64_t StartDelay()
    {
        unsigned int high = 0, low = 0;
        EXPECT_EQ(m_Native->GetMainChannel()->getDelay(akit::kDelayDspClockStart, &high, &low), akit::kOk);
        return uint64_t(high) << 32 | low;
    }

    kestrum::test::ScopedFileSystem m_FileSystem;
    kestrum::test::TemporaryFolder m_Folder;
    AudioManager* m_Audio = nullptr;
    Kestrum::GameObject* m_Object = nullptr;
    ::AudioSource* m_Native = nullptr;
    KestrumEngine::AudioSource* m_Source = nullptr;
    ::AudioClip* m_NativeClip = nullptr;
    KestrumEngine::AudioClip* m_Clip = nullptr;
};

TEST_F(AudioSourceScriptTest, PropertiesReachTheEngineSource)
{
    EXPECT_EQ(m_Source->get_clip(), nullptr);
    m_Source->set_clip(m_Clip);
    EXPECT_EQ(m_Native->GetAudioClip(), m_NativeClip);
    m_Source->set_loop(true);
    m_Source->set_mute(true);
    m_Source->set_priority(300);
    m_Source->set_volume(0.25f);
    m_Source->set_pitch(2.0f);
    EXPECT_TRUE(m_Native->GetLoop());
    EXPECT_TRUE(m_Source->get_mute());
    EXPECT_EQ(m_Native->GetPriority(), 256);
    EXPECT_EQ(m_Source->get_volume(), 0.25f);
    EXPECT_EQ(m_Native->GetPitch(), 2.0f);
    m_Source->set_clip(nullptr);
    EXPECT_EQ(m_Source->get_clip(), nullptr);
}

TEST_F(AudioSourceScriptTest, PlayOneShotIsHeardAndStopEndsIt)
{
    m_Source->PlayOneShot(m_Clip);
    EXPECT_EQ(m_Native->GetOneShotCount(), 1u);
    akit::Test::Advance(m_Audio->GetKitSystem(), 256);
    float level = 0.0f;
    for (float sample : akit::Test::TakeCaptured(m_Audio->GetKitSystem()))
        level += std::fabs(sample);
    EXPECT_GT(level, 0.0f);
    m_Source->Stop();
    EXPECT_EQ(m_Native->GetOneShotCount(), 0u);
}

TEST_F(AudioSourceScriptTest, TheOlderDelayArgumentCountsSamplesAt44100HzAndIsDeprecated)
{
    struct Case
    {
        uint64_t delay;
        int warnings;
        uint64_t samplesLater; // at the kit's 48000 Hz
    };
    const Case cases[] = {
        {0, 0, 0},
        {44100, 1, 48000},
        // Far beyond the clock: the start saturates rather than wrapping round to now.
        {std::numeric_limits<uint64_t>::max(), 1, std::numeric_limits<uint64_t>::max()},
    };
    m_Source->set_clip(m_Clip);
    for (const Case& row : cases)
    {
        m_Source->Stop();
        LogEntryRecorder log;
        const uint64_t now = m_Audio->GetDSPClock();
        m_Source->Play(row.delay);
        m_Audio->Update();
        EXPECT_EQ(log.Count(), row.warnings) << row.delay;
        if (row.warnings == 1)
        {
            EXPECT_EQ(log.Entries()[0].message,
                      "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!");
            EXPECT_EQ(log.Entries()[0].instanceID, m_Native->GetInstanceID());
        }
        const uint64_t expected =
            row.samplesLater == std::numeric_limits<uint64_t>::max() ? row.samplesLater : now + row.samplesLater;
        if (row.delay != 0)
        {
            EXPECT_EQ(StartDelay(), expected) << row.delay;
        }
        EXPECT_TRUE(m_Native->IsPlaying()) << row.delay;
    }
}

TEST_F(AudioSourceScriptTest, DeadReceiversRaiseExceptWhereTheArgumentIsRefusedFirst)
{
    KestrumEngine::AudioSource* dead = m_Source;
    kestrum::test::DestroyHierarchy(m_Object);
    m_Object = nullptr;
    DeleteObjectImmediately(m_NativeClip);
    m_NativeClip = nullptr;
    // What the engine does to the wrappers of destroyed objects.
    dead->m_CachedPtr = nullptr;
    m_Clip->m_CachedPtr = nullptr;
    LogEntryRecorder log;
    EXPECT_EQ(RaisedExceptionName([&] { dead->PlayOneShot(m_Clip, 1.0f); }), "") << "a dead clip: nothing";
    EXPECT_EQ(RaisedExceptionName([&] { dead->set_pitch(std::nanf("")); }), "");
    EXPECT_EQ(RaisedExceptionName([&] { dead->set_pitch(std::numeric_limits<float>::infinity()); }), "");
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "Attempt to set pitch to NaN value from script ignored!");
    EXPECT_EQ(log.Entries()[0].instanceID, 0) << "no context for a dead source";
    EXPECT_EQ(log.Entries()[1].message, "Attempt to set pitch to infinite value from script ignored!");
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { dead->set_pitch(1.0f); }, [&] { dead->Play(); }, [&] { dead->Stop(); }, [&] { dead->get_volume(); },
             [&] { dead->set_mute(true); }, [&] { dead->set_clip(nullptr); }})
        EXPECT_EQ(RaisedExceptionName(call), "NullReferenceException");
}
}
