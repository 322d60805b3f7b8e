/*
 * Opens its screen through ScreenLoader by scene name, with null for the arguments.
 */
#include "Game/Screens/RecordRewardScreen.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

void RecordRewardScreen::Open()
{
    ScreenLoader::Open(get_StaticSceneName(), nullptr);
}

corvane::String* RecordRewardScreen::get_StaticSceneName()
{
    // Made on the first call; later calls hand out the same string object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

CORVANE_DEFINE_CLASS(RecordRewardScreen, GameAssembly, "", "RecordRewardScreen", corvane::kClassPublic,
                     CORVANE_METHOD(get_SceneName))
