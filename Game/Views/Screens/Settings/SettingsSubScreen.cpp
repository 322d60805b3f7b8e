/*
 * Opens the settings sub-page through the screen loader under its scene name.
 */
#include "Game/Views/Screens/Settings/SettingsSubScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

void SettingsSubScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* SettingsSubScreen::get_StaticSceneName()
{
    // The name string is made on the first call and shared from then on, so Open and get_SceneName
    // give the same object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

CORVANE_DEFINE_CLASS(SettingsSubScreen, GameAssembly, "", "SettingsSubScreen", corvane::kClassPublic,
                     CORVANE_METHOD(Open), CORVANE_METHOD(get_SceneName))
