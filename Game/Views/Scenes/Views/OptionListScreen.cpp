/*
 * Opens the option list through ScreenLoader under one scene name, which the static and the
 * overridden getter share.
 */
#include "Game/Views/Scenes/Views/OptionListScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

void OptionListScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* OptionListScreen::get_StaticSceneName()
{
    // Created on the first call and kept, so later calls return the same string object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

CORVANE_DEFINE_CLASS(OptionListScreen, GameAssembly, "", "OptionListScreen", corvane::kClassPublic,
                     CORVANE_METHOD(Open), CORVANE_METHOD(get_SceneName))
