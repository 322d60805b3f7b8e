/*
 * Queues error texts and shows them one after another in the message screen. ShowError opens the
 * screen for the first text, and OnClosed, called by the screen, removes that text and opens the
 * next.
 */
#include "Game/PlatformServices/ErrorPopup.h"

#include "Game/GameAssembly.h"
#include "Game/Presentation/Localization.h"
#include "Game/Screens/MessageScreen.h"
#include "Game/Services/GameLog.h"
#include "Game/Stats/AppBootstrap.h"
#include "Platform/Corvane/String.h"

namespace
{
void ShowFirst()
{
    auto* onClosed = static_cast<ScreenClosedCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<ScreenClosedCallback>(), nullptr, *corvane::ClassOf<ErrorPopup>().FindMethod("OnClosed", 1)));
    // The text is peeked at, not removed: it stays at the head while it shows, which is how
    // ShowError knows that the screen is taken.
    MessageScreen::Args* args = MessageScreen::Args::New(Localization::Get(corvane::String::New(ErrorPopup::kTitleKey)),
                                                         ErrorPopup::queued->Peek(), onClosed);
    args->showExtra = false;
    MessageScreen::Open(args);
}
}

void ErrorPopup::ShowError(corvane::String* text)
{
    AppBootstrap* bootstrap = AppBootstrap::get_Instance();
    if (bootstrap != nullptr && bootstrap->get_IsPaused())
    {
        GameLog::Info(corvane::String::Concat(corvane::String::New(kDroppedMessage), text));
        return;
    }
    if (queued == nullptr)
        queued = TextQueue::New();
    queued->Enqueue(text);
    // A count of 1 means nothing was showing. With one notice open the count becomes 2, and the
    // new text waits for OnClosed.
    if (queued->get_Count() == 1)
        ShowFirst();
}

void ErrorPopup::OnClosed(bool result)
{
    (void)result;
    // Clear may have dropped the queue while a notice was still open; closing it then has nothing
    // to remove.
    if (queued == nullptr || queued->get_Count() == 0)
        return;
    queued->Dequeue();
    if (queued->get_Count() > 0)
        ShowFirst();
}

CORVANE_DEFINE_CLASS(ErrorPopup, GameAssembly, "", "ErrorPopup", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(queued, corvane::kFieldPrivate), CORVANE_METHOD(ShowError),
                     CORVANE_METHOD(OnClosed))
