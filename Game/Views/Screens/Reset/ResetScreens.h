#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class Text;
namespace KestrumEngine
{
class GameObject;
}

// What the reset screen is opened with; its close callback reports whether a reset was made.
class ResetScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(ResetScreenArgs, ScreenArgs)

    static ResetScreenArgs* New(ScreenClosedCallback* onClosed);
};

// One page of the reset screen, shown while the screen's variant is its key.
class VariantPage : public corvane::Object
{
    CORVANE_CLASS(VariantPage, corvane::Object)

    int32_t key = 0;
    KestrumEngine::GameObject* page = nullptr;
};

// The screen that offers the progress reset, in a scene of its own: the reward in every reward
// text, whether a reset was done before, and one of its pages (the first visit's, the returning
// player's or the information page). It hides the main heads-up panel while it is open.
class ResetScreen : public SceneScreen
{
    CORVANE_CLASS(ResetScreen, SceneScreen)

    static void Open(ResetScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnStart() override;
    void OnBack() override;
    // Opened while no reset is allowed, the screen closes at once with false (its views are still
    // filled); a screen that was open already keeps the page it shows.
    void SetArgs(ScreenArgs* value) override;
    void Dismiss();
    void ShowVariant(int32_t v);
    void ShowInfoPage() { ShowVariant(kInfoVariant); }
    void ConfirmReset();

    static constexpr char kSceneName[] = "ResetScreen";
    static constexpr int32_t kInfoVariant = 2;

    corvane::Array<Text*>* rewardTexts = nullptr;
    KestrumEngine::GameObject* variantObject = nullptr;
    KestrumEngine::GameObject* contentObject = nullptr;
    KestrumEngine::GameObject* resetDoneObject = nullptr;
    corvane::Array<VariantPage*>* pages = nullptr;
    int32_t variant = 0;
    ResetScreenArgs* args = nullptr;
};

// The screen shown instead while resets are still locked: it names the zone whose reaching unlocks
// them and can send the player to that zone on the map.
class ResetLockedScreen : public SceneScreen
{
    CORVANE_CLASS(ResetLockedScreen, SceneScreen)

    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnStart() override;
    void OnDestroy() override;
    // Each show names the zone whose reaching unlocks resets.
    void OnShown() override;
    void ShowMessage();
    void GoToZone();

    static constexpr char kSceneName[] = "ResetLockedScreen";
    // The zone whose reaching unlocks resets.
    static constexpr int32_t kUnlockZone = 3;
    static constexpr char kMessageKey[] = "reset.locked.message";

    Text* messageText = nullptr;
};
