#include "Game/Views/Screens/ProgressReplacedScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"

void ProgressReplacedScreen::Open(ScreenClosedCallback* onClosed)
{
    ScreenLoader::Open(get_StaticSceneName(), ScreenArgs::New(onClosed));
}

corvane::String* ProgressReplacedScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

namespace
{
// The session asks for this screen when a progress reset has been paid. Installed before main: the
// game is linked whole, so every program with the request has this answer too.
struct ProgressReplacedRequestsRegistrar
{
    ProgressReplacedRequestsRegistrar()
    {
        ViewRequests::answers.openProgressReplaced = [](ScreenClosedCallback* onClosed) {
            ProgressReplacedScreen::Open(onClosed);
        };
    }
} s_ProgressReplacedRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(ProgressReplacedScreen, GameAssembly, "", "ProgressReplacedScreen", corvane::kClassPublic,
                     CORVANE_METHOD(get_SceneName))
