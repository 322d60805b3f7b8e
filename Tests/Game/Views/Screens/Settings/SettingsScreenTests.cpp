// The settings screen over the real sound service (on the audio kit's capture driver) and the
// notifications service with its stand-in; the support badge over the support desk's count; the
// game prompt screen and the scene name reference.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/Settings/SceneNameRef.h"
#include "Game/Views/PlatformServices/LocalNotifications.h"
#include "Game/Views/PlatformServices/SupportBadge.h"
#include "Game/Views/PlatformServices/SupportDesk.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Screens/Settings/GamePromptScreen.h"
#include "Game/Views/Screens/Settings/SettingsScreen.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/AudioKitTestSupport.h"
#include "Tests/Support/AudioManagerTestSupport.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

namespace SettingsProbe
{
// Notes, when notifications are announced as switched on, whether the permission was asked for
// by then.
class EnabledListener : public corvane::Object
{
    CORVANE_CLASS(EnabledListener, corvane::Object)

public:
    // Static, so the delegate that calls it is made with a null target.
    static void OnEnabled();
    // One element for each time the event was raised. An empty list means that it was not raised
    // at all.
    static inline std::vector<bool> s_PermissionWantedWhenRaised;
};

void EnabledListener::OnEnabled()
{
    // Reads the game store directly, at the moment of the event. A missing store and a missing key
    // both count as not asked for.
    KeyValueStore* progress = StoreRegistry::Find(StoreRegistry::GameStoreName());
    s_PermissionWantedWhenRaised.push_back(
        progress != nullptr &&
        progress->GetPrimitive(corvane::String::New(GameNotifications::kPermissionWantedKey), false));
}
}

// OnEnabled is listed here because the notifications test looks the method up by name to build its
// delegate.
CORVANE_DEFINE_CLASS(SettingsProbe::EnabledListener, GameAssembly, "Tests", "EnabledListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnEnabled))

namespace settings_screen_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using SettingsProbe::EnabledListener;

corvane::String* SettingsWord(const char* text)
{
    return corvane::String::New(text);
}

// Runs the screen against services that keep their state in statics: sound, notifications, the
// stores and the screen's own event. SetUp and TearDown both reset the sound and notification
// parts, so that no test sees the switches or plays of an earlier one.
class SettingsScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Audio = kestrum::test::StartCaptureAudioManager();
        ASSERT_NE(m_Audio, nullptr);
        // The two stores have separate parts. The settings store holds the music, sound and
        // notification switches, and the game store holds the note that the permission is wanted.
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        StoreRegistry::Register(StoreRegistry::GameStoreName(), m_ProgressStore);
        services::NotificationServiceStandIn::Get().Reset();
        LocalNotifications::ResetForNewRun();
        EnabledListener::s_PermissionWantedWhenRaised.clear();
        SettingsScreen::NotificationsEnabled = nullptr;
    }
    // The order matters: the sound object goes first, then the clips it may have played, and the
    // audio manager under both stops last.
    void TearDown() override
    {
        SettingsScreen::NotificationsEnabled = nullptr;
        if (GameAudio::get_IsInitialized())
            Object::DestroyImmediate(GameAudio::s_Instance->get_gameObject());
        // Destroying the object is not relied on to clear these statics. A stale pointer would
        // make the next test find a sound service that no longer exists.
        GameAudio::s_Instance = nullptr;
        GameAudio::s_Recording = nullptr;
        for (::AudioClip* clip : m_Clips)
            DeleteObjectImmediately(clip);
        LocalNotifications::ResetForNewRun();
        services::NotificationServiceStandIn::Get().Reset();
        kestrum::test::StopCaptureAudioManager(m_Audio);
        ScreenFixture::TearDown();
    }

    // A short tone as the confirmation sound.
    SoundDefinition* ConfirmationSound()
    {
        const std::string path = m_Folder.Path() + "/confirm.wav";
        // 480 frames at 48000 a second last 0.01 seconds. The clip's channels, frequency and
        // length are filled in by hand below, so they must agree with what is written here.
        EXPECT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000,
                                                  kestrum::test::SineFrames(1, 48000, 480, 440.0f, 0.5f)));
        auto* clip = kestrum::test::ProduceManager<::AudioClip>();
        clip->m_Resource.m_Source = path.c_str();
        clip->m_LoadType = SampleClip::kDecompressOnLoad;
        // Preloading is off because the sound data is loaded by the explicit call below, which
        // also shows whether the file could be read.
        clip->m_PreloadAudioData = false;
        clip->m_Channels = 1;
        clip->m_Frequency = 48000;
        clip->m_Length = 0.01f;
        EXPECT_TRUE(clip->LoadAudioData());
        // The fixture owns the clip from here on and deletes it in TearDown.
        m_Clips.push_back(clip);
        auto* sound = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
        sound->set_name(SettingsWord("Confirm"));
        sound->clip = static_cast<KestrumEngine::AudioClip*>(GetScriptingWrapper(clip));
        sound->channel = SoundDefinition::kEffect;
        return sound;
    }

    // Returns the component, as the screen's fields expect one. The row itself is the game object
    // behind it, whose active flag Shown reads.
    KestrumEngine::Component* Indicator(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(SettingsWord(name));
        host->get_transform()->SetParent(parent->get_transform(), false);
        return host->AddComponent<KestrumEngine::RectTransform>();
    }

    // The screen as its scene has it, opened and shown.
    SettingsScreen* OpenSettings()
    {
        // The open is requested first and the object built afterwards, which plays the arrival of
        // the screen's scene during a load.
        SettingsScreen::OpenDefault();
        GameObject* host = DestroyedAtTearDown(GameObject::New(SettingsWord("Settings")));
        // The object stays inactive while its fields are filled, so the screen wakes with its
        // indicators and its sound in place.
        host->SetActive(false);
        auto* screen = host->AddComponent<SettingsScreen>();
        // A kept scene lets a later OpenDefault show this same screen again, which the test of the
        // stored switches depends on.
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->musicMutedIndicator = Indicator("Music Muted", host);
        screen->soundMutedIndicator = Indicator("Sound Muted", host);
        screen->notificationsOnIndicator = Indicator("Notifications On", host);
        screen->notificationsOffIndicator = Indicator("Notifications Off", host);
        screen->confirmationSound = ConfirmationSound();
        host->SetActive(true);
        Frame();
        return screen;
    }

    // Reads the indicator's own flag, which does not depend on whether the objects above it are
    // active.
    static bool Shown(KestrumEngine::Component* indicator) { return indicator->get_gameObject()->get_activeSelf(); }
    int ConfirmationPlays(SettingsScreen* screen)
    {
        // The count runs from the start of the recording, so a test that toggles several times
        // compares running totals.
        return GameAudio::get_Recording()->CountPlays(screen->confirmationSound);
    }

    AudioManager* m_Audio = nullptr;
    kestrum::test::ScopedFileSystem m_FileSystem;
    kestrum::test::TemporaryFolder m_Folder;
    // Filled by ConfirmationSound, one clip for each call, and deleted in TearDown.
    corvane::RootedVector<::AudioClip*> m_Clips;
};

TEST_F(SettingsScreenTest, OpeningShowsTheStoredSwitchesOnly)
{
    const struct
    {
        const char* name;
        int32_t musicOff, effectsOff;
        bool notifications;
    } cases[] = {{"music muted, sounds on, notifications on", 1, 0, true},
                 {"sounds muted, notifications off", 0, 1, false},
                 {"nothing muted", 0, 0, true}};
    SettingsScreen* screen = nullptr;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // The audio keys store "off", so 1 means muted and lights the muted indicator. The
        // notification key works the other way round: true means on.
        m_LocalStore->Set<int32_t>(SettingsWord(GameAudio::kMusicOffKey), row.musicOff);
        m_LocalStore->Set<int32_t>(SettingsWord(GameAudio::kEffectOffKey), row.effectsOff);
        m_LocalStore->SetPrimitive(SettingsWord(GameNotifications::kEnabledKey), row.notifications);
        // Both services are restarted after the store has changed, so that they take up this row's
        // values and not those of the row before.
        LocalNotifications::ResetForNewRun();
        GameAudio::Reinitialize();
        // The first opening loads the screen; later ones show the kept screen again.
        if (screen == nullptr)
            screen = OpenSettings();
        else
            SettingsScreen::OpenDefault();
        EXPECT_EQ(ScreenLoader::GetScreen(SettingsScreen::get_StaticSceneName()), screen);
        EXPECT_TRUE(ScreenLoader::IsOpen(screen));
        EXPECT_EQ(Shown(screen->musicMutedIndicator), row.musicOff == 1);
        EXPECT_EQ(Shown(screen->soundMutedIndicator), row.effectsOff == 1);
        EXPECT_EQ(Shown(screen->notificationsOnIndicator), row.notifications);
        EXPECT_EQ(Shown(screen->notificationsOffIndicator), !row.notifications);
        // Closes and hides the kept screen, so that the next row is a real opening that has to
        // refresh all four indicators.
        screen->CloseNow(false);
        Frame();
    }
}

TEST_F(SettingsScreenTest, EachAudioSwitchWritesTheStoreAndOnlySwitchingSoundsOnPlaysTheConfirmation)
{
    SettingsScreen* screen = OpenSettings();
    ASSERT_FALSE(Shown(screen->musicMutedIndicator));

    screen->ToggleMusic();
    // IsMuted(true) asks about the music and IsMuted(false) about the other sounds, so the
    // argument picks the group and is not a wanted state.
    EXPECT_TRUE(GameAudio::IsMuted(true));
    // The default, 0, is the opposite of the expected value, so a key that was never written fails
    // the check. The later check for 0 passes 1 for the same reason.
    EXPECT_EQ(m_LocalStore->GetPrimitive(SettingsWord(GameAudio::kMusicOffKey), 0), 1);
    EXPECT_TRUE(Shown(screen->musicMutedIndicator));
    EXPECT_FALSE(Shown(screen->soundMutedIndicator));

    screen->ToggleSounds();
    EXPECT_TRUE(GameAudio::IsMuted(false));
    EXPECT_EQ(m_LocalStore->GetPrimitive(SettingsWord(GameAudio::kEffectOffKey), 0), 1);
    EXPECT_TRUE(Shown(screen->soundMutedIndicator));
    EXPECT_EQ(ConfirmationPlays(screen), 0) << "switching sounds off plays nothing";

    screen->ToggleSounds();
    EXPECT_FALSE(GameAudio::IsMuted(false));
    EXPECT_FALSE(Shown(screen->soundMutedIndicator));
    EXPECT_EQ(ConfirmationPlays(screen), 1) << "switching them back on plays once";

    screen->ToggleMusic();
    EXPECT_FALSE(Shown(screen->musicMutedIndicator));
    EXPECT_EQ(m_LocalStore->GetPrimitive(SettingsWord(GameAudio::kMusicOffKey), 1), 0);
    // Still the one play from switching the sounds on. Switching the music back on adds none.
    EXPECT_EQ(ConfirmationPlays(screen), 1);
}

TEST_F(SettingsScreenTest, SwitchingNotificationsOnAsksForThePermissionBeforeAnnouncingIt)
{
    // The stored value has to be in place before the service is reset and the screen opened, so
    // that the screen starts with notifications off.
    m_LocalStore->SetPrimitive(SettingsWord(GameNotifications::kEnabledKey), false);
    LocalNotifications::ResetForNewRun();
    SettingsScreen* screen = OpenSettings();
    ASSERT_TRUE(Shown(screen->notificationsOffIndicator));

    // The event is null here. Switching on must cope with that and still record that the
    // permission is wanted.
    screen->ToggleNotifications();
    EXPECT_TRUE(GameNotifications::get_Enabled());
    EXPECT_TRUE(Shown(screen->notificationsOnIndicator));
    EXPECT_FALSE(Shown(screen->notificationsOffIndicator));
    EXPECT_TRUE(EnabledListener::s_PermissionWantedWhenRaised.empty()) << "no listener, nothing raised";
    EXPECT_TRUE(m_ProgressStore->GetPrimitive(SettingsWord(GameNotifications::kPermissionWantedKey), false));

    // The delegate has no target object, as the method is static. The 0 is the number of
    // parameters to look for.
    SettingsScreen::NotificationsEnabled = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<EnabledListener>().FindMethod("OnEnabled", 0)));
    screen->ToggleNotifications();
    EXPECT_FALSE(GameNotifications::get_Enabled());
    EXPECT_FALSE(m_LocalStore->GetPrimitive(SettingsWord(GameNotifications::kEnabledKey), true));
    EXPECT_TRUE(Shown(screen->notificationsOffIndicator));
    EXPECT_TRUE(EnabledListener::s_PermissionWantedWhenRaised.empty()) << "switching off raises nothing";

    // The first switch-on left this flag true, so it is cleared. The listener can then read true
    // only if this toggle wrote the flag before raising the event; the other order would note
    // false.
    m_ProgressStore->SetPrimitive(SettingsWord(GameNotifications::kPermissionWantedKey), false);
    screen->ToggleNotifications();
    EXPECT_EQ(EnabledListener::s_PermissionWantedWhenRaised, std::vector<bool>{true});
}

TEST_F(SettingsScreenTest, RemovingTheOptionalItemsHidesTheRowsAndDestroysTheObject)
{
    SettingsScreen* screen = OpenSettings();
    GameObject* extra = GameObject::New(SettingsWord("Optional"));
    screen->optionalObject = extra;
    screen->optionalRow1 = Indicator("Row 1", screen->get_gameObject());
    screen->optionalRow2 = Indicator("Row 2", screen->get_gameObject());
    screen->RemoveOptionalItems();
    // The object is checked after a frame has passed, which leaves time for a destruction that is
    // put off to the end of the frame.
    Frame();
    EXPECT_FALSE(Shown(screen->optionalRow1));
    EXPECT_FALSE(Shown(screen->optionalRow2));
    EXPECT_FALSE(Object::op_Implicit(extra));
    // The second call finds no object to destroy and rows that are already hidden, and must get
    // through both without an error.
    screen->optionalObject = nullptr;
    screen->RemoveOptionalItems();
}

TEST_F(SettingsScreenTest, TheSupportBadgeShowsItsMarkerWhileTheDeskCountsUnreadMessages)
{
    GameObject* marker = GameObject::New(SettingsWord("Marker"));
    auto* badge = GameObject::New(SettingsWord("Badge"))->AddComponent<SupportBadge>();
    badge->badge = marker;
    // Refresh must work without a desk: it hides the marker, which was active when it was created.
    badge->Refresh();
    EXPECT_FALSE(marker->get_activeSelf()) << "no desk: hidden";

    auto* desk = GameObject::New(SettingsWord("Desk"))->AddComponent<SupportDesk>();
    ASSERT_EQ(SupportDesk::get_Instance(), desk);
    // The counts go 1, 0, 3, so the marker is switched on, off and on again, and the loop ends
    // with it showing.
    for (int32_t count : {1, 0, 3})
    {
        SCOPED_TRACE(count);
        desk->unreadCount = count;
        badge->Refresh();
        EXPECT_EQ(marker->get_activeSelf(), count > 0);
    }
    // The desk still counts 3 and the marker is showing, yet the 0 passed in hides it. The
    // argument decides here, not the desk's count.
    badge->OnCountChanged(0);
    EXPECT_FALSE(marker->get_activeSelf());
    Object::DestroyImmediate(desk->get_gameObject());
    // The static is cleared by hand as well, so that a later test starts without a desk.
    SupportDesk::s_Instance = nullptr;
}

TEST_F(SettingsScreenTest, TheGamePromptHidesOneObjectShowsTheOtherAndKeepsOnlyItsOwnArguments)
{
    GamePromptArgs* args = GamePromptArgs::New();
    GamePromptScreen::Open(args);
    GameObject* host = DestroyedAtTearDown(GameObject::New(SettingsWord("Prompt")));
    auto* screen = host->AddComponent<GamePromptScreen>();
    screen->keepSceneLoaded = true;
    screen->unloadUnusedAssets = false;
    // Both objects start in the opposite of the expected state, Shown switched off and Hidden
    // switched on, so the checks prove that the screen changed them. The fields are set before the
    // frame in which the screen starts.
    screen->shownObject = GameObject::New(SettingsWord("Shown"));
    screen->shownObject->SetActive(false);
    screen->hiddenObject = GameObject::New(SettingsWord("Hidden"));
    Frame();
    EXPECT_EQ(screen->arguments, args);
    EXPECT_TRUE(screen->shownObject->get_activeSelf());
    EXPECT_FALSE(screen->hiddenObject->get_activeSelf());
    // Arguments of another class are not kept. The field becomes null, so the prompt does not go
    // on using those of the earlier open.
    GamePromptScreen::Open(kestrum::test::TaggedArgs::New("other"));
    EXPECT_EQ(screen->arguments, nullptr);
}

TEST_F(SettingsScreenTest, TheSceneNameReferenceTakesTheNameOfALiveObjectOnly)
{
    auto* reference = static_cast<SceneNameRef*>(corvane::NewObject(corvane::ClassOf<SceneNameRef>()));
    reference->sceneName = SettingsWord("Kept");
    // With no object linked, capturing must leave the stored name alone and not empty it.
    reference->CaptureName();
    EXPECT_EQ(reference->get_SceneName()->ToUtf8(), "Kept") << "no object";
    GameObject* named = GameObject::New(SettingsWord("Battle"));
    reference->referencedObject = named;
    reference->CaptureName();
    EXPECT_EQ(reference->get_SceneName()->ToUtf8(), "Battle");
    // Put back to "Kept" because the previous capture stored "Battle". Without this the last check
    // could not tell a skipped capture from a repeated one.
    reference->sceneName = SettingsWord("Kept");
    // The field still points to the object after this, so CaptureName has to ask whether the
    // object is alive; a plain null check would let it through.
    Object::DestroyImmediate(named);
    reference->CaptureName();
    EXPECT_EQ(reference->get_SceneName()->ToUtf8(), "Kept") << "a destroyed object";
}
}
