#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KeyValueStore;
class LoginFailedHandler;
class PlayerProgress;
namespace KestrumEngine
{
class AsyncOperation;
class CanvasGroup;
class Component;
}

// The overlay of the start scene: it covers the screen while the game starts, runs the start-up in
// a fixed order (the one-time notice, the start-gift notice, the platform sign-in, the login, the
// tutorial and sticker state, the choice and additive load of the first gameplay scene), then fades
// out and destroys its own object.
class BootScreen : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BootScreen, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    corvane::Enumerator StartupSequence();
    corvane::Enumerator NoticeStep();
    corvane::Enumerator GiftNoticeStep();
    void OnNoticeClosed(bool result);
    void OnGiftNoticeClosed(bool result);

    // Bound from the scene.
    static void HideInterface();
    static void ShowInterface();
    // Listens to the login's failures: logs them and raises the error notice.
    static void OnLoginError(corvane::String* message);
    // The message as it may be logged: bounded, with every token-like run of characters removed.
    static corvane::String* DescribeLoginError(corvane::String* message);
    // The first gameplay scene for the progress.
    static corvane::String* ChooseScene(PlayerProgress* progress);

    static constexpr char NoticeAcceptedKey[] = "noticeAccepted";
    static constexpr char kNoticeTitleKey[] = "boot.notice.title";
    static constexpr char kNoticeTextKey[] = "boot.notice.text";
    static constexpr char kNoticeButtonKey[] = "boot.notice.button";
    static constexpr char kPreloadKey[] = "boot.loading";
    static constexpr char kLoginErrorKey[] = "boot.loginError";
    static constexpr char kStickerPackId[] = "starterPack";
    static constexpr int32_t kTutorialDoneCount = 1;
    static constexpr int32_t kLastWorldCompletedId = 4;
    static constexpr int32_t kLateWorldStage = 9;
    static constexpr char kLoginErrorPrefix[] = "The login failed: ";
    static constexpr char kNoMessageText[] = "(no message)";
    static constexpr char kRemovedText[] = "[removed]";
    static constexpr int32_t kLoggedMessageLimit = 160;
    static constexpr int32_t kTokenRunLength = 16;
    static constexpr char kImportedText[] = "The save was imported from an earlier edition; the first scene opens";
    static constexpr char kNoStoreError[] =
        "The settings store is missing: the notice's acceptance cannot be read or kept; the notice is shown";
    static constexpr char kNoSceneBefore[] = "The scene \"";
    static constexpr char kNoSceneAfter[] = "\" is not in the build; the start-up goes on without it";
    static constexpr char kElapsedBefore[] = "The game started in ";
    static constexpr char kElapsedAfter[] = " seconds";

    KestrumEngine::CanvasGroup* canvasGroup = nullptr;
    float fadeOutSeconds = 0.25f;
    KestrumEngine::Component* startHiddenObject = nullptr;
    KestrumEngine::Component* contentObject = nullptr;

    float startTime = 0.0f;
    bool tutorialDone = false;
    corvane::String* sceneName = nullptr;
    KestrumEngine::AsyncOperation* sceneLoad = nullptr;
    float remainingFade = 0.0f;
    KeyValueStore* noticeStore = nullptr;
    bool noticeAccepted = false;
    bool giftNoticeOpen = false;

    static inline LoginFailedHandler* loginErrorListener = nullptr;

private:
    void SetContentActive(bool active);
    void SetAlpha(float alpha);
    bool IsTutorialDone(PlayerProgress* progress);
    bool CanPassWaits();
};
