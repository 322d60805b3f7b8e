/*
 * Opens the help topics scene through the screen loader, under the name this class also reports as
 * its own.
 */
#include "Game/Views/SceneFlow/HelpTopicsScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

void HelpTopicsScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

// Creates the string on the first call and reuses it for later ones.
corvane::String* HelpTopicsScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

CORVANE_DEFINE_CLASS(HelpTopicsScreen, GameAssembly, "", "HelpTopicsScreen", corvane::kClassPublic,
                     CORVANE_METHOD(Open), CORVANE_METHOD(get_SceneName))
