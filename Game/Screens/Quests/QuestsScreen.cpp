/*
 * Opens the quests screen by scene name through ScreenLoader, and tells whether it is loaded by
 * asking the same loader for that name. Arguments given to Open go to the loader, while SetArgs
 * decides what the screen itself keeps.
 */
#include "Game/Screens/Quests/QuestsScreen.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

QuestsScreenArgs* QuestsScreenArgs::New()
{
    return static_cast<QuestsScreenArgs*>(corvane::NewObject(corvane::ClassOf<QuestsScreenArgs>()));
}

void QuestsScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* QuestsScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void QuestsScreen::SetArgs(ScreenArgs* received)
{
    // The cast yields null for null or for another class, so a failed match also clears arguments
    // kept from an earlier call.
    args = dynamic_cast<QuestsScreenArgs*>(received);
}

void QuestsScreen::OnEnable()
{
    unloadUnusedAssets = false;
}

bool QuestsScreen::IsLoaded()
{
    return KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(get_StaticSceneName()));
}

CORVANE_DEFINE_CLASS(QuestsScreenArgs, GameAssembly, "", "QuestsScreenArgs", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(QuestsScreen, GameAssembly, "", "QuestsScreen", corvane::kClassPublic,
                     CORVANE_FIELD(args, corvane::kFieldPublic), CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs),
                     CORVANE_METHOD(OnEnable))
