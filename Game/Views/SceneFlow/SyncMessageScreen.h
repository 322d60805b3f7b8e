#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class Text;
namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class Action;
}

// The notice of a synchronisation with the backend that went wrong. Its first mode tells that the
// synchronisation failed, with the errors it collected, and may offer a retry; its second mode
// tells that the downloaded progress could not be taken over, so the device keeps its own. Retry
// closes with true and runs the retry action; OK closes with false.
class SyncMessageScreen : public SceneScreen
{
    CORVANE_CLASS(SyncMessageScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(corvane::String* message, System::Action* retry, bool retryAllowed, bool secondMode);

        corvane::String* message = nullptr;
        System::Action* retry = nullptr;
        bool retryAllowed = false;
        bool secondMode = false;
    };

    static void Open(Args* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, close the screen at once with false.
    void SetArgs(ScreenArgs* args) override;
    void OnRetryClicked();
    void OnClosed() override;
    void OnOkClicked();
    // Whether the retry button is offered: allowed, with an action to run.
    bool get_OffersRetry();

    static constexpr char kSceneName[] = "SyncMessageScreen";
    static constexpr char kFailedTitleKey[] = "sync.failed.title";
    static constexpr char kFailedBodyKey[] = "sync.failed.body";
    static constexpr char kConflictTitleKey[] = "sync.conflict.title";
    static constexpr char kConflictBodyKey[] = "sync.conflict.body";
    static constexpr char kNoArgsMessage[] = "The sync message screen was opened without its arguments";
    static constexpr float kRetryDelaySeconds = 0.1f;

    ::Text* titleText = nullptr;
    ::Text* messageText = nullptr;
    ::Text* detailText = nullptr;
    KestrumEngine::GameObject* retryButton = nullptr;
    Args* args = nullptr;
    // The retry chosen, run once the close is done.
    System::Action* pendingRetry = nullptr;
    bool answered = false;
};
