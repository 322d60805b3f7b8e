/*
 * Opens the notification prompt and keeps the calling sequence waiting, by yielding until the
 * close callback's wait object reports closed.
 */
#include "Game/Model/Screens/GamePrompts.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Screens/ScreenCloseWait.h"
#include "Game/Model/Screens/ViewRequests.h"

corvane::Enumerator GamePrompts::Run()
{
    if (GameNotifications::WasPermissionAsked())
        co_return;
    // Marked before the prompt opens, so a sequence dropped while waiting does not ask again.
    GameNotifications::MarkPermissionAsked();
    ScreenCloseWait* wait = ScreenCloseWait::New();
    ViewRequests::OpenNotificationPrompt(wait->Callback());
    while (!wait->closed)
        co_yield nullptr;
}

CORVANE_DEFINE_CLASS(GamePrompts, GameAssembly, "", "GamePrompts",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Run))
