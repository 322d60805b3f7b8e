/*
 * Opens the prompt's scene by name through the screen loader and, on acceptance, invokes the
 * EngagementAccepted handlers before closing with true.
 */
#include "Game/Views/Screens/EngagementPromptScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

void EngagementPromptScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* EngagementPromptScreen::get_StaticSceneName()
{
    return corvane::String::New(kSceneName);
}

void EngagementPromptScreen::RaiseAccepted()
{
    // The delegate is null while nobody has subscribed, so it is tested before the call.
    if (System::Action* handlers = ScreenEvents::EngagementAccepted)
        handlers->Invoke();
}

void EngagementPromptScreen::Accept()
{
    // Handlers run before the screen is told to close.
    RaiseAccepted();
    CloseNow(true);
}

CORVANE_DEFINE_CLASS(EngagementPromptScreen, GameAssembly, "", "EngagementPromptScreen", corvane::kClassPublic,
                     CORVANE_METHOD(Accept), CORVANE_METHOD(Decline), CORVANE_METHOD(get_SceneName))
