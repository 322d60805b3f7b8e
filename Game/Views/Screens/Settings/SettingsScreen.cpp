/*
 * Handles the settings screen's switches and buttons. The audio and notification settings are not
 * kept here: each toggle reads the current value from GameAudio or GameNotifications, writes the
 * opposite back and then refreshes the indicators from the stored value, so they show what was
 * really set. The other methods open further screens or a support conversation, or take the
 * optional items off the screen.
 */
#include "Game/Views/Screens/Settings/SettingsScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/PlatformServices/SupportDesk.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/SceneFlow/HelpScreen.h"
#include "Game/Views/SceneFlow/HelpTopicsScreen.h"
#include "Game/Views/Scenes/Views/OptionListScreen.h"
#include "Game/Views/Screens/Settings/SettingsSubScreen.h"
#include "Game/Views/Screens/Settings/SupportScreen.h"
#include "Game/Views/Screens/Social/SocialProfileScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"

using KestrumEngine::Component;
using KestrumEngine::Object;

namespace
{
// Switches the whole game object that holds the component, not just the component; an unset or
// destroyed one is skipped, so a layout may leave indicators out.
void ShowObjectOf(Component* component, bool shown)
{
    if (Object::op_Implicit(component))
        ObjectActivation::SetActiveIfChanged(component->get_gameObject(), shown);
}
}

void SettingsScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* SettingsScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void SettingsScreen::Refresh()
{
    RefreshAudio();
    RefreshNotifications();
}

// The flag given to GameAudio picks the channel: true is music, false is the sounds. The
// indicators mark the muted state, so they are visible while the channel is off.
void SettingsScreen::RefreshAudio()
{
    ShowObjectOf(musicMutedIndicator, GameAudio::IsMuted(true));
    ShowObjectOf(soundMutedIndicator, GameAudio::IsMuted(false));
}

void SettingsScreen::RefreshNotifications()
{
    // Read once for both indicators, so exactly one of the two is asked to show.
    const bool enabled = GameNotifications::get_Enabled();
    ShowObjectOf(notificationsOnIndicator, enabled);
    ShowObjectOf(notificationsOffIndicator, !enabled);
}

void SettingsScreen::ToggleMusic()
{
    // The first argument is the new muted state and the second the channel: with music playing
    // this is SetMuted(true, true), and the next call is SetMuted(false, true).
    GameAudio::SetMuted(!GameAudio::IsMuted(true), true);
    RefreshAudio();
}

void SettingsScreen::ToggleSounds()
{
    // The state before the change is kept because it decides about the confirmation below: muted
    // sounds give SetMuted(false, false) and then the sound, audible ones give SetMuted(true,
    // false) and nothing more.
    const bool wasMuted = GameAudio::IsMuted(false);
    GameAudio::SetMuted(!wasMuted, false);
    // Played after the change, as the sounds were still muted before it.
    if (wasMuted)
        GameAudio::PlaySound(confirmationSound);
    RefreshAudio();
}

void SettingsScreen::ToggleNotifications()
{
    GameNotifications::set_Enabled(!GameNotifications::get_Enabled());
    RefreshNotifications();
    // The setting is read again after the write, so the steps below depend on the value that was
    // stored. Turning notifications off ends here.
    if (!GameNotifications::get_Enabled())
        return;
    // Permission is asked for each time notifications are turned on, before the handlers are told;
    // they are called without waiting for an answer from this call.
    GameNotifications::RequestPermission();
    // The event is static, so its handlers belong to no single settings screen; it is null while
    // there are none.
    if (System::Action* handlers = NotificationsEnabled)
        handlers->Invoke();
}

// The two rows are only hidden and could be shown again, while the optional object is destroyed
// for good. Each one is checked on its own, so any of them may be missing.
void SettingsScreen::RemoveOptionalItems()
{
    if (Object::op_Implicit(optionalRow1))
        optionalRow1->get_gameObject()->SetActive(false);
    if (Object::op_Implicit(optionalRow2))
        optionalRow2->get_gameObject()->SetActive(false);
    if (Object::op_Implicit(optionalObject))
        Object::Destroy(optionalObject);
}

// Like the other methods here that open a screen, this passes null, so the opened screen gets no
// arguments and no closed callback from the settings.
void SettingsScreen::OpenSupport()
{
    SupportScreen::Open(nullptr);
}

void SettingsScreen::ContactSupport()
{
    // Goes straight to a conversation without opening SupportScreen, but takes the metadata from
    // that screen's builder, so a change to the builder changes what is sent from here too.
    SupportDesk::ShowConversation(SupportScreen::BuildSupportMetadata(nullptr, false, true), nullptr);
}

void SettingsScreen::OpenHelp()
{
    HelpScreen::Open(nullptr);
}

void SettingsScreen::OpenHelpTopics()
{
    HelpTopicsScreen::Open(nullptr);
}

void SettingsScreen::OpenSubScreen()
{
    SettingsSubScreen::Open(nullptr);
}

void SettingsScreen::OpenSocialProfile()
{
    SocialProfileScreen::Open(nullptr);
}

void SettingsScreen::OpenOptionList()
{
    OptionListScreen::Open(nullptr);
}

CORVANE_DEFINE_CLASS(SettingsScreen, GameAssembly, "", "SettingsScreen", corvane::kClassPublic,
                     CORVANE_FIELD(notificationsOffIndicator, corvane::kFieldPublic),
                     CORVANE_FIELD(notificationsOnIndicator, corvane::kFieldPublic),
                     CORVANE_FIELD(musicMutedIndicator, corvane::kFieldPublic),
                     CORVANE_FIELD(soundMutedIndicator, corvane::kFieldPublic),
                     CORVANE_FIELD(confirmationSound, corvane::kFieldPublic),
                     CORVANE_FIELD(optionalObject, corvane::kFieldPublic),
                     CORVANE_FIELD(optionalRow1, corvane::kFieldPublic),
                     CORVANE_FIELD(optionalRow2, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(NotificationsEnabled, corvane::kFieldPublic), CORVANE_METHOD(Open),
                     CORVANE_METHOD(OpenDefault), CORVANE_METHOD(get_SceneName), CORVANE_METHOD(OnShown),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(RefreshAudio), CORVANE_METHOD(RefreshNotifications),
                     CORVANE_METHOD(ToggleMusic), CORVANE_METHOD(ToggleSounds), CORVANE_METHOD(ToggleNotifications),
                     CORVANE_METHOD(RemoveOptionalItems), CORVANE_METHOD(OpenSupport), CORVANE_METHOD(ContactSupport),
                     CORVANE_METHOD(OpenHelp), CORVANE_METHOD(OpenHelpTopics), CORVANE_METHOD(OpenSubScreen),
                     CORVANE_METHOD(OpenSocialProfile), CORVANE_METHOD(OpenOptionList))
