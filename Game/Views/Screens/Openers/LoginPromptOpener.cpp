/*
 * Opens the login prompt with fresh arguments that carry no close callback, so nothing here hears
 * how the prompt ended.
 */
#include "Game/Views/Screens/Openers/LoginPromptOpener.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/Social/LoginPromptScreen.h"

void LoginPromptOpener::Open()
{
    LoginPromptScreen::Open(ScreenArgs::New());
}

CORVANE_DEFINE_CLASS(LoginPromptOpener, GameAssembly, "", "LoginPromptOpener", corvane::kClassPublic,
                     CORVANE_METHOD(Open))
