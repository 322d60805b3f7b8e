/*
 * Opens the prompt through the screen loader and, when the screen receives its arguments, keeps
 * them and switches its two objects.
 */
#include "Game/Views/Screens/Settings/GamePromptScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"

using KestrumEngine::Object;

GamePromptArgs* GamePromptArgs::New(ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<GamePromptArgs*>(corvane::NewObject(corvane::ClassOf<GamePromptArgs>()));
    args->onClosed = onClosed;
    return args;
}

void GamePromptScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* GamePromptScreen::get_StaticSceneName()
{
    // Made on the first call and reused afterwards, so no string is created before main.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void GamePromptScreen::SetArgs(ScreenArgs* received)
{
    // Null arguments and those of another class both give null here, which also replaces arguments
    // kept from an earlier opening.
    arguments = dynamic_cast<GamePromptArgs*>(received);
    // Either object may be unset. Hiding comes first, so if both fields held the same object it
    // would end up shown.
    if (Object::op_Implicit(hiddenObject))
        hiddenObject->SetActive(false);
    if (Object::op_Implicit(shownObject))
        shownObject->SetActive(true);
}

CORVANE_DEFINE_CLASS(GamePromptArgs, GameAssembly, "", "GamePromptArgs", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(GamePromptScreen, GameAssembly, "", "GamePromptScreen", corvane::kClassPublic,
                     CORVANE_FIELD(shownObject, corvane::kFieldPublic),
                     CORVANE_FIELD(hiddenObject, corvane::kFieldPublic),
                     CORVANE_FIELD(arguments, corvane::kFieldPrivate), CORVANE_METHOD(Open),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs))
