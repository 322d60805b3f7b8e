// UI sound: one-shot clips through the scene's listener under the persisted master volume, with
// repeats of one clip within a tenth of a second dropped.

#include "Platform/Corvane/String.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioListener.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Support/AudioKitTestSupport.h"
#include "Tests/Support/AudioManagerTestSupport.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitPlaySound.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>

namespace zindle_tools_sound_tests
{
constexpr char kVolumeKey[] = "KitUiSoundVolume";

class ZindleToolsSoundTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        m_Audio = kestrum::test::StartCaptureAudioManager();
        ASSERT_NE(m_Audio, nullptr);
        const std::string path = m_Folder.Path() + "/tap.wav";
        ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000,
                                                  kestrum::test::SineFrames(1, 48000, 4800, 440.0f, 0.5f)));
        m_NativeClip = kestrum::test::ProduceManager<::AudioClip>();
        m_NativeClip->m_Resource.m_Source = path.c_str();
        m_NativeClip->m_LoadType = SampleClip::kDecompressOnLoad;
        m_NativeClip->m_PreloadAudioData = false;
        m_NativeClip->m_Channels = 1;
        m_NativeClip->m_Frequency = 48000;
        m_NativeClip->m_Length = 0.1f;
        ASSERT_TRUE(m_NativeClip->LoadAudioData());
        m_Clip = static_cast<KestrumEngine::AudioClip*>(GetScriptingWrapper(m_NativeClip));
        ForgetSoundState();
    }
    void TearDown() override
    {
        ForgetSoundState();
        KitSceneTest::TearDown();
        if (m_NativeClip != nullptr)
            DeleteObjectImmediately(m_NativeClip);
        kestrum::test::StopCaptureAudioManager(m_Audio);
    }
    static void ForgetSoundState()
    {
        KestrumEngine::PlayerPrefs::DeleteKey(corvane::String::New(kVolumeKey));
        ZindleTools::masterVolumeLoaded = false;
        ZindleTools::masterVolumeValue = 1.0f;
        ZindleTools::uiListener = nullptr;
        ZindleTools::lastSoundClip = nullptr;
        ZindleTools::lastSoundTime = -1000.0f;
    }
    static size_t OneShots(KestrumEngine::AudioSource* source)
    {
        return source == nullptr ? 0 : static_cast<::AudioSource*>(source->m_CachedPtr)->GetOneShotCount();
    }
    // Without a main camera, any camera of the scene.
    KestrumEngine::Camera* NewCamera() { return NewHost("Eye")->AddComponent<KestrumEngine::Camera>(); }

    kestrum::test::ScopedFileSystem m_FileSystem;
    kestrum::test::TemporaryFolder m_Folder;
    AudioManager* m_Audio = nullptr;
    ::AudioClip* m_NativeClip = nullptr;
    KestrumEngine::AudioClip* m_Clip = nullptr;
};

TEST_F(ZindleToolsSoundTest, AClipPlaysOnceThroughAListenerAddedToACamera)
{
    KestrumEngine::Camera* camera = NewCamera();
    KestrumEngine::AudioSource* source = ZindleTools::PlayUiSound(m_Clip);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(OneShots(source), 1u);
    EXPECT_TRUE(KitAlive(camera->GetComponent<KestrumEngine::AudioListener>())) << "the camera now listens";
    EXPECT_EQ(source->get_gameObject(), camera->get_gameObject());

    // Repeats: 0.05 s later nothing; past the tenth of a second it plays again.
    const float now = KestrumEngine::Time::get_time();
    ZindleTools::lastSoundTime = now - 0.05f;
    EXPECT_EQ(ZindleTools::PlayUiSound(m_Clip), nullptr);
    ZindleTools::lastSoundTime = now - 0.12f;
    EXPECT_EQ(ZindleTools::PlayUiSound(m_Clip), source);
    EXPECT_EQ(OneShots(source), 2u);
}

TEST_F(ZindleToolsSoundTest, TheMasterVolumeIsPersistedAndAnInaudibleOnePlaysNothing)
{
    NewCamera();
    EXPECT_FLOAT_EQ(ZindleTools::get_masterVolume(), 1.0f) << "never set";
    ZindleTools::set_masterVolume(0.005f);
    EXPECT_FLOAT_EQ(KestrumEngine::PlayerPrefs::GetFloat(corvane::String::New(kVolumeKey), 1.0f), 0.005f);
    EXPECT_EQ(ZindleTools::PlayUiSound(m_Clip, 1.0f), nullptr);

    ZindleTools::masterVolumeLoaded = false;
    KestrumEngine::PlayerPrefs::SetFloat(corvane::String::New(kVolumeKey), 0.5f);
    EXPECT_FLOAT_EQ(ZindleTools::get_masterVolume(), 0.5f) << "read from the preferences on first use";
    ZindleTools::lastSoundTime = -1000.0f;
    EXPECT_NE(ZindleTools::PlayUiSound(m_Clip, 0.5f), nullptr) << "0.25 is audible";
}

TEST_F(ZindleToolsSoundTest, WithoutAnyCameraOrClipNothingPlays)
{
    EXPECT_EQ(ZindleTools::PlayUiSound(m_Clip), nullptr);
    EXPECT_EQ(ZindleTools::uiListener, nullptr);
    NewCamera();
    ZindleTools::lastSoundTime = -1000.0f;
    EXPECT_EQ(ZindleTools::PlayUiSound(nullptr), nullptr);
}
}

namespace zindle_tools_sound_tests
{
TEST_F(ZindleToolsSoundTest, AnEnterSoundPlaysOncePerEntryAndAnIdleButtonStaysQuiet)
{
    KestrumEngine::Camera* camera = NewCamera();
    auto* sound = NewHost("Item")->AddComponent<KitPlaySound>();
    sound->clip = m_Clip;
    sound->when = KitSoundWhen::PointerEnter;
    const auto played = [&] { return OneShots(camera->get_gameObject()->GetComponent<KestrumEngine::AudioSource>()); };
    const struct
    {
        bool hovered;
        size_t playedAfter;
    } steps[] = {{true, 1}, {true, 1}, {false, 1}, {false, 1}, {true, 2}};
    for (const auto& step : steps)
    {
        ZindleTools::lastSoundTime = -1000.0f;
        sound->OnPointerHover(step.hovered);
        EXPECT_EQ(played(), step.playedAfter) << "after hover " << step.hovered;
    }

    sound->get_gameObject()->AddComponent<KestrumEngine::BoxCollider>();
    auto* button = sound->get_gameObject()->AddComponent<KitButton>();
    button->set_interactive(false);
    sound->when = KitSoundWhen::Click;
    ZindleTools::lastSoundTime = -1000.0f;
    sound->OnPointerClick();
    EXPECT_EQ(played(), 2u) << "a button that takes no input plays no click";
    button->set_interactive(true);
    ASSERT_TRUE(button->get_interactive());
    sound->OnPointerClick();
    EXPECT_EQ(played(), 3u);
}
}
