/*
 * Opens the item list scene by its name and has the panel build its cards at start; a screen with
 * no panel logs an error and builds nothing.
 */
#include "Game/Views/TapLoop/ItemListScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/TapLoop/ItemListPanel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

void ItemListScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* ItemListScreen::get_StaticSceneName()
{
    // Made on the first call and kept, so later calls return the same string object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ItemListScreen::OnStart()
{
    if (!KestrumEngine::Object::op_Implicit(panel))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoPanelMessage));
        return;
    }
    panel->Build();
}

CORVANE_DEFINE_CLASS(ItemListScreen, GameAssembly, "", "ItemListScreen", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(OnCloseButton))
