#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class SoundDefinition;
namespace KestrumEngine
{
class Component;
}
namespace System
{
class Action;
}

// The game's settings: the music and sound switches and the notifications switch. Every switch
// writes through the audio or notification service first and then shows what that service
// reports, so the screen keeps no state of its own.
class SettingsScreen : public SceneScreen
{
    CORVANE_CLASS(SettingsScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static void OpenDefault() { Open(nullptr); }
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Every show draws the switches afresh.
    void OnShown() override { Refresh(); }

    void Refresh();
    void RefreshAudio();
    void RefreshNotifications();
    void ToggleMusic();
    // Switching sounds back on plays the confirmation sound.
    void ToggleSounds();
    // Switching notifications on asks for the permission, then raises NotificationsEnabled.
    void ToggleNotifications();
    // Hides the two optional rows and destroys the optional object.
    void RemoveOptionalItems();
    // The buttons that lead on: each opens its screen without arguments, but the contact button,
    // which starts a help-desk conversation with the support screen's metadata.
    void OpenSupport();
    void ContactSupport();
    void OpenHelp();
    void OpenHelpTopics();
    void OpenSubScreen();
    void OpenSocialProfile();
    void OpenOptionList();

    static constexpr char kSceneName[] = "SettingsScreen";

    // Raised after notifications were switched on and the permission was asked for.
    static inline System::Action* NotificationsEnabled = nullptr;

    KestrumEngine::Component* notificationsOffIndicator = nullptr;
    KestrumEngine::Component* notificationsOnIndicator = nullptr;
    KestrumEngine::Component* musicMutedIndicator = nullptr;
    KestrumEngine::Component* soundMutedIndicator = nullptr;
    SoundDefinition* confirmationSound = nullptr;
    KestrumEngine::Object* optionalObject = nullptr;
    KestrumEngine::Component* optionalRow1 = nullptr;
    KestrumEngine::Component* optionalRow2 = nullptr;
};
