/*
 * Tells the player that synchronisation failed or met a conflict, and may offer a retry. A request
 * arrives through ViewRequests, is packed into Args and opens the scene; SetArgs then fills the
 * labels. The two buttons share the answered flag, so the first accepted tap decides. A chosen
 * retry is parked in pendingRetry and scheduled by OnClosed.
 */
#include "Game/Views/SceneFlow/SyncMessageScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
// A label that is not set or was destroyed is skipped, so the scene can do without some of them.
void SetTextIfAlive(Text* text, corvane::String* value)
{
    if (Object::op_Implicit(text))
        text->set_text(value);
}

corvane::String* Localized(const char* key)
{
    return Localization::Get(corvane::String::New(key));
}
}

SyncMessageScreen::Args* SyncMessageScreen::Args::New(corvane::String* message, System::Action* retry,
                                                      bool retryAllowed, bool secondMode)
{
    auto* args = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    args->message = message;
    args->retry = retry;
    args->retryAllowed = retryAllowed;
    args->secondMode = secondMode;
    return args;
}

void SyncMessageScreen::Open(Args* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* SyncMessageScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

// Needs arguments, permission, an action to run and the first mode. With retryAllowed true and an
// action given, secondMode false offers the retry and secondMode true does not.
bool SyncMessageScreen::get_OffersRetry()
{
    return args != nullptr && args->retryAllowed && args->retry != nullptr && !args->secondMode;
}

void SyncMessageScreen::SetArgs(ScreenArgs* received)
{
    args = dynamic_cast<Args*>(received);
    // Cleared for each new set of arguments, so the buttons work again.
    answered = false;
    if (args == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoArgsMessage));
        CloseNow(false);
        return;
    }
    // The mode picks title and body together: conflict texts for the second mode, failure texts
    // otherwise.
    SetTextIfAlive(titleText, Localized(args->secondMode ? kConflictTitleKey : kFailedTitleKey));
    SetTextIfAlive(messageText, Localized(args->secondMode ? kConflictBodyKey : kFailedBodyKey));
    SetTextIfAlive(detailText, args->message != nullptr ? args->message : corvane::String::New(""));
    // The button's visibility uses the same test that OnRetryClicked repeats, so a click that
    // arrives without an offer does nothing.
    if (Object::op_Implicit(retryButton))
        retryButton->SetActive(get_OffersRetry());
}

void SyncMessageScreen::OnRetryClicked()
{
    // One answer per opening: a second tap during the close animation retries nothing more.
    if (answered || !get_OffersRetry())
        return;
    answered = true;
    // Only stored here: the action does not run on the tap but is picked up in OnClosed.
    pendingRetry = args->retry;
    CloseAnimated(true);
}

void SyncMessageScreen::OnClosed()
{
    // Taken out and cleared before it is scheduled, so one tap hands its action over only once.
    // After OK the field is still null and nothing is scheduled.
    System::Action* retry = pendingRetry;
    pendingRetry = nullptr;
    // The retry's own notice opens this screen again: it waits until this scene is gone.
    if (retry != nullptr)
        Coroutines::InvokeAfter(retry, kRetryDelaySeconds);
}

// Closes with false and leaves pendingRetry alone. A tap after an accepted retry is ignored, so it
// cannot turn that answer around.
void SyncMessageScreen::OnOkClicked()
{
    if (answered)
        return;
    answered = true;
    CloseAnimated(false);
}

namespace
{
// The synchronisation errors the game's session reports open this screen. Installed before main: the game is linked
// whole, so every program with the request has this answer too.
struct SyncMessageRequestsRegistrar
{
    // Runs during static initialisation and only stores a lambda without captures. Arguments are
    // created when a request comes in, not before main.
    SyncMessageRequestsRegistrar()
    {
        ViewRequests::answers.openSyncMessage = [](corvane::String* message, System::Action* retry, bool retryAllowed,
                                                   bool secondMode) {
            SyncMessageScreen::Open(SyncMessageScreen::Args::New(message, retry, retryAllowed, secondMode));
        };
    }
} s_SyncMessageRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(SyncMessageScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<SyncMessageScreen>(), CORVANE_FIELD(message, corvane::kFieldPublic),
                     CORVANE_FIELD(retry, corvane::kFieldPublic), CORVANE_FIELD(retryAllowed, corvane::kFieldPublic),
                     CORVANE_FIELD(secondMode, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SyncMessageScreen, GameAssembly, "", "SyncMessageScreen", corvane::kClassPublic,
                     CORVANE_FIELD(titleText, corvane::kFieldPublic), CORVANE_FIELD(messageText, corvane::kFieldPublic),
                     CORVANE_FIELD(detailText, corvane::kFieldPublic),
                     CORVANE_FIELD(retryButton, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_FIELD(answered, corvane::kFieldPrivate), CORVANE_METHOD(OnRetryClicked),
                     CORVANE_METHOD(OnOkClicked), CORVANE_METHOD(SetArgs))
