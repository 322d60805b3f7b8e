/*
 * Keeps the details of a synchronisation message until it is time to open it, either directly
 * through Show or through the action that ShowAction returns. Whether a retry is offered is
 * decided when the message opens, from the session's state at that moment.
 */
#include "Game/Model/Scenes/Session/SyncErrorNotice.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

SyncErrorNotice* SyncErrorNotice::New(GameSession* session, corvane::String* text, bool secondMode)
{
    auto* notice = static_cast<SyncErrorNotice*>(corvane::NewObject(corvane::ClassOf<SyncErrorNotice>()));
    notice->session = session;
    notice->text = text;
    notice->secondMode = secondMode;
    return notice;
}

void SyncErrorNotice::Show()
{
    System::Action* retry = nullptr;
    // A notice without a session cannot offer a retry, as the retry action calls RestartSync on
    // it. The action stays null exactly when this flag is false, so the two arguments below agree.
    const bool retryAllowed = !secondMode && session != nullptr && !session->syncAfterLogin;
    if (retryAllowed)
        retry = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), session,
                                           *corvane::ClassOf<GameSession>().FindMethod("RestartSync", 0)));
    ViewRequests::OpenSyncMessage(text != nullptr ? text : corvane::String::New(""), retry, retryAllowed, secondMode);
}

System::Action* SyncErrorNotice::ShowAction()
{
    // The action is bound to this notice, so it shows the text and mode given to New.
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<SyncErrorNotice>().FindMethod("Show", 0)));
}

CORVANE_DEFINE_CLASS(SyncErrorNotice, GameAssembly, "", "SyncErrorNotice",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(session, corvane::kFieldPrivate),
                     CORVANE_FIELD(text, corvane::kFieldPrivate), CORVANE_FIELD(secondMode, corvane::kFieldPrivate),
                     CORVANE_METHOD(Show))
