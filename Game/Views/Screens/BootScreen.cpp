/*
 * Start makes the overlay opaque and starts one coroutine, StartupSequence, which drives the rest
 * frame by frame. The notice steps run nested in it: each opens another scene and polls a flag
 * that its closed callback sets, so the callbacks never resume the coroutine themselves. After the
 * login the sequence waits on the shared wait tracker, loads the scene that ChooseScene picks from
 * the progress, and fades by lowering the canvas group's alpha. Login failures arrive through a
 * static listener that does not depend on the overlay still existing.
 */
#include "Game/Views/Screens/BootScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/LegacySaveImport.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/PlatformServices/LoginFlow.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/UiVisibility.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/StickerRewards.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Views/Creatures/Guides/GuidedSteps.h"
#include "Game/Views/PlatformServices/ErrorPopup.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/GiftNoticeScreen.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/SceneTransitionService.h"
#include "Game/Views/Screens/StepBehaviour.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/CanvasGroup.h"

#include <cctype>
#include <string>

using KestrumEngine::Object;

namespace boot_screen_detail
{
corvane::String* Literal(const char* text)
{
    return corvane::String::New(text);
}

// Letters, digits and these signs hold a run together; a space, colon, comma or quote ends it. The
// cast matters because isalnum is undefined for a negative char, which a byte of a non-ASCII UTF-8
// character can be.
bool IsTokenCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.' || c == '~' ||
           c == '+' || c == '/' || c == '=';
}

// A scene the build lacks would never load, and its screen would never answer: logged with its name.
bool IsInBuild(corvane::String* scene)
{
    if (KestrumEngine::Application::CanStreamedLevelBeLoaded(scene))
        return true;
    GameLog::Error(Literal((BootScreen::kNoSceneBefore + scene->ToUtf8() + BootScreen::kNoSceneAfter).c_str()));
    return false;
}

// The method is looked up by name and parameter count and the result is dereferenced, so the name
// must belong to a one-parameter method listed in the class definition at the end.
template<class T>
ScreenClosedCallback* ClosedCallback(T* target, const char* method)
{
    return static_cast<ScreenClosedCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<ScreenClosedCallback>(), target, *corvane::ClassOf<T>().FindMethod(method, 1)));
}
}
using namespace boot_screen_detail;

void BootScreen::Start()
{
    SetAlpha(1.0f);
    // Loads the language table before anything is shown.
    Localization::Get(Literal(kPreloadKey));
    // A session that already has progress is kept; starting one comes before the reads of the
    // progress below.
    if (Game::progress == nullptr)
        Game::StartSession();
    // Any reached stage, stage 0 included, hides the object; a highest stage of -1 leaves it as
    // the scene has it.
    if (Game::get_Progress()->get_StageProgress()->get_HighestStage() >= 0 && Object::op_Implicit(startHiddenObject))
        startHiddenObject->get_gameObject()->SetActive(false);
    StartCoroutine(StartupSequence());
}

corvane::Enumerator BootScreen::StartupSequence()
{
    // Each step is yielded as an enumerator: it runs nested, and the sequence resumes when it ends.
    co_yield NoticeStep();
    co_yield GiftNoticeStep();

    Game::SignInGameCenter();
    PurchaseManager::StartPurchasing();
    // The clock starts after both notices, so the logged time leaves out how long the player took
    // to read them.
    startTime = KestrumEngine::Time::get_realtimeSinceStartup();
    co_yield KestrumEngine::WaitForEndOfFrame::New();

    PlayerProgress* progress = Game::get_Progress();
    progress->LogState();
    // The delegate has no target because OnLoginError is static, and it is kept in a static field
    // so that a later run of the start scene removes and adds the same listener.
    if (loginErrorListener == nullptr)
        loginErrorListener = static_cast<LoginFailedHandler*>(
            System::MulticastDelegate::New(corvane::ClassOf<LoginFailedHandler>(), nullptr,
                                           *corvane::ClassOf<BootScreen>().FindMethod("OnLoginError", 1)));
    // Listening once, however often the start scene runs.
    LoginFlow::LoginFailed =
        static_cast<LoginFailedHandler*>(System::MulticastDelegate::Remove(LoginFlow::LoginFailed, loginErrorListener));
    // Connected before Init and StartupLogin, so that a failure raised during either of them is
    // already heard.
    EventSubscription::Connect(LoginFlow::LoginFailed, loginErrorListener);
    BackendSessionState::Reset();
    LoginFlow::Init();
    co_yield LoginFlow::StartupLogin();
    co_yield KestrumEngine::WaitForEndOfFrame::New();

    // Must be set before the wait loop, since CanPassWaits reads it there.
    tutorialDone = IsTutorialDone(progress);
    StickerRewards::Unlock(Literal(kStickerPackId));

    // Polled once a frame until no wait is left, or until the single remaining one may be skipped.
    while (WaitTracker::get_IsAnyWaiting())
    {
        if (CanPassWaits())
        {
            // The skipped wait is still registered at this point, so one hold on the spinner is
            // released here by hand before the start-up goes on.
            BusyOverlay::Pop(BusyOverlay::kShowSpinner);
            break;
        }
        co_yield nullptr;
    }

    sceneName = ChooseScene(progress);
    // The additive load keeps the start scene, and with it this overlay and its coroutine, alive
    // while the new scene comes in. For a scene outside the build sceneLoad stays null, the loop
    // below is passed over and the overlay still fades out.
    if (IsInBuild(sceneName))
        sceneLoad = KestrumEngine::SceneManagement::SceneManager::LoadSceneAsync(
            sceneName, KestrumEngine::SceneManagement::LoadSceneMode::Additive);
    while (sceneLoad != nullptr && !sceneLoad->get_isDone())
        co_yield nullptr;

    const float elapsed = KestrumEngine::Time::get_realtimeSinceStartup() - startTime;
    KestrumEngine::Debug::Log(Literal((kElapsedBefore + std::to_string(elapsed) + kElapsedAfter).c_str()));
    co_yield KestrumEngine::WaitForEndOfFrame::New();

    // With 0.25 seconds to fade and a frame of 0.05, 0.2 remains and the alpha becomes 0.8. A
    // duration of 0 skips the loop, so the division never sees it, and the assignment after the
    // loop makes the overlay transparent.
    remainingFade = fadeOutSeconds;
    while (remainingFade > 0.0f)
    {
        remainingFade -= KestrumEngine::Time::get_deltaTime();
        // The last frame usually takes the remainder below 0; Saturate keeps the alpha from
        // following it.
        SetAlpha(KestrumEngine::Mathf::Saturate(remainingFade / fadeOutSeconds));
        co_yield nullptr;
    }
    SetAlpha(0.0f);
    co_yield nullptr;
    Object::Destroy(get_gameObject());
}

corvane::Enumerator BootScreen::NoticeStep()
{
    // Held in a field because OnNoticeClosed writes the acceptance to the same store.
    noticeStore = StoreRegistry::Find(Literal(StoreRegistry::kSettingsStoreName));
    if (noticeStore == nullptr)
        GameLog::Error(Literal(kNoStoreError));
    else if (noticeStore->Get<bool>(Literal(NoticeAcceptedKey), false))
        co_return;
    // Checked before anything is hidden: without the scene no callback would come, and the loop
    // below would wait forever.
    if (!IsInBuild(MessageScreen::get_StaticSceneName()))
        co_return;

    SetContentActive(false);
    // Cleared before the screen opens, so an answer can't be overwritten by the reset.
    noticeAccepted = false;
    MessageScreen::Args* args =
        MessageScreen::Args::New(Localization::Get(Literal(kNoticeTitleKey)),
                                 Localization::Get(Literal(kNoticeTextKey)), ClosedCallback(this, "OnNoticeClosed"));
    args->confirmLabel = Localization::Get(Literal(kNoticeButtonKey));
    args->showExtra = false;
    // The notice is only taken note of: either button closes it alike.
    args->showCancel = false;
    MessageScreen::Open(args);
    while (!noticeAccepted)
        co_yield nullptr;
    SetContentActive(true);
}

void BootScreen::OnNoticeClosed(bool result)
{
    (void)result;
    // Without the store the acceptance cannot be kept: the notice shows again next time.
    if (noticeStore != nullptr)
        noticeStore->Set<bool>(Literal(NoticeAcceptedKey), true);
    // Set last: this ends the loop in NoticeStep, and by then the acceptance has been handed to
    // the store.
    noticeAccepted = true;
}

corvane::Enumerator BootScreen::GiftNoticeStep()
{
    if (!Game::get_Progress()->get_StartGiftGranted() || !IsInBuild(GiftNoticeScreen::get_StaticSceneName()))
        co_return;
    SetContentActive(false);
    // Raised before Open for the same reason as in NoticeStep: a close that comes early must be
    // able to lower it.
    giftNoticeOpen = true;
    GiftNoticeScreen::Open(
        GiftNoticeArgs::New(PlayerProgress::StartGiftAmount, ClosedCallback(this, "OnGiftNoticeClosed")));
    while (giftNoticeOpen)
        co_yield nullptr;
    SetContentActive(true);
}

void BootScreen::OnGiftNoticeClosed(bool result)
{
    (void)result;
    // Ends the loop in GiftNoticeStep. Nothing is stored here; whether the notice shows is decided
    // by the progress alone.
    giftNoticeOpen = false;
}

void BootScreen::HideInterface()
{
    UiVisibility::SetVisible(false);
}

void BootScreen::ShowInterface()
{
    UiVisibility::SetVisible(true);
}

void BootScreen::OnLoginError(corvane::String* message)
{
    // The log gets the shortened, filtered message, while the player sees a general localized text
    // without any part of it.
    GameLog::Error(Literal((kLoginErrorPrefix + DescribeLoginError(message)->ToUtf8()).c_str()));
    ErrorPopup::ShowError(Localization::Get(Literal(kLoginErrorKey)));
}

// Copies the text run by run, each pass taking one run of token characters and the separator after
// it. Runs of 16 or more are replaced whole, so "Bearer abcdef0123456789 expired" becomes "Bearer
// [removed] expired", while a run of 15 is kept.
corvane::String* BootScreen::DescribeLoginError(corvane::String* message)
{
    if (message == nullptr)
        return Literal(kNoMessageText);
    const std::string text = message->ToUtf8();
    std::string described;
    size_t i = 0;
    // The limit is tested only between runs, so a pass that starts at 159 characters can end at
    // 175; the resize below cuts that back to 160.
    while (i < text.size() && described.size() < static_cast<size_t>(kLoggedMessageLimit))
    {
        size_t end = i;
        while (end < text.size() && IsTokenCharacter(text[end]))
            ++end;
        if (end - i >= static_cast<size_t>(kTokenRunLength))
            described += kRemovedText;
        else
            described.append(text, i, end - i);
        // Line breaks become spaces, which keeps the message on one line of the log.
        if (end < text.size())
            described += text[end] == '\n' || text[end] == '\r' ? ' ' : text[end];
        // Steps over the separator. At the end of the text i lands one past its size, which ends
        // the loop and adds no dots.
        i = end + 1;
    }
    if (described.size() > static_cast<size_t>(kLoggedMessageLimit))
        described.resize(static_cast<size_t>(kLoggedMessageLimit));
    // Dots mark text that was left unread; they come on top of the limit, so the result has at
    // most 163 characters.
    if (i < text.size())
        described += "...";
    return Literal(described.c_str());
}

// The tests run from strongest to weakest and the first match decides, so an imported save opens
// the first scene whatever its stages say.
corvane::String* BootScreen::ChooseScene(PlayerProgress* progress)
{
    corvane::String* first = Literal(SceneTransitionService::FirstSceneName);
    corvane::String* second = Literal(SceneTransitionService::SecondSceneName);
    if (LegacySaveImport::get_Imported())
    {
        GameLog::Info(Literal(kImportedText));
        return first;
    }
    if (!progress->get_IdFlags()->Contains(kLastWorldCompletedId))
        return first;
    StageProgressModel* stages = progress->get_StageProgress();
    if (stages->IsAtLastStage())
        return second;
    // At the start of a world, stage 10 gives the second scene; stage 9 falls through to the goal
    // count below.
    if (stages->IsAtWorldStart() && stages->GetCurrent()->get_Number() > kLateWorldStage)
        return second;
    return stages->HasReachedGoalCount() ? first : second;
}

// Hides the start scene's own content while a notice screen is open; a missing object is passed
// over.
void BootScreen::SetContentActive(bool active)
{
    if (Object::op_Implicit(contentObject))
        contentObject->get_gameObject()->SetActive(active);
}

void BootScreen::SetAlpha(float alpha)
{
    if (Object::op_Implicit(canvasGroup))
        canvasGroup->set_alpha(alpha);
}

bool BootScreen::IsTutorialDone(PlayerProgress* progress)
{
    // The progress count is what earlier saves kept; the first-run guide's own completion record
    // answers for a player who finished it since.
    return progress->get_ProgressCounts()->HasCount(kTutorialDoneCount) ||
           StepBehaviour::IsDone(GuidedSteps::get_StepKind());
}

// The count must be exactly 1: if the sign-in waits together with anything else, the start-up
// waits for both. A player who has not done the tutorial waits for the sign-in too.
bool BootScreen::CanPassWaits()
{
    return tutorialDone && WaitTracker::get_Count() == 1 &&
           WaitTracker::IsWaiting(GameCenterService::get_SignInWaitName());
}

// Methods that are bound by name, such as OnNoticeClosed, OnGiftNoticeClosed and OnLoginError, are
// found through this list, so renaming one means changing its string and its entry together.
CORVANE_DEFINE_CLASS(
    BootScreen, GameAssembly, "", "BootScreen", corvane::kClassPublic,
    CORVANE_FIELD(canvasGroup, corvane::kFieldPublic), CORVANE_FIELD(fadeOutSeconds, corvane::kFieldPublic),
    CORVANE_FIELD(startHiddenObject, corvane::kFieldPublic), CORVANE_FIELD(contentObject, corvane::kFieldPublic),
    CORVANE_FIELD(startTime, corvane::kFieldPrivate), CORVANE_FIELD(tutorialDone, corvane::kFieldPrivate),
    CORVANE_FIELD(sceneName, corvane::kFieldPrivate), CORVANE_FIELD(sceneLoad, corvane::kFieldPrivate),
    CORVANE_FIELD(remainingFade, corvane::kFieldPrivate), CORVANE_FIELD(noticeStore, corvane::kFieldPrivate),
    CORVANE_FIELD(noticeAccepted, corvane::kFieldPrivate), CORVANE_FIELD(giftNoticeOpen, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(loginErrorListener, corvane::kFieldPrivate), CORVANE_METHOD(Start),
    CORVANE_METHOD(StartupSequence), CORVANE_METHOD(NoticeStep), CORVANE_METHOD(GiftNoticeStep),
    CORVANE_METHOD(OnNoticeClosed), CORVANE_METHOD(OnGiftNoticeClosed), CORVANE_METHOD(HideInterface),
    CORVANE_METHOD(ShowInterface), CORVANE_METHOD(OnLoginError), CORVANE_METHOD(DescribeLoginError),
    CORVANE_METHOD(ChooseScene))
