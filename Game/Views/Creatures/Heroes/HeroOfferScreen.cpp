/*
 * Passes a screen's show and close on to the hero offer panel, testing the panel reference first,
 * so that a scene without one logs an error and does nothing else.
 */
#include "Game/Views/Creatures/Heroes/HeroOfferScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Creatures/Heroes/HeroOfferPanel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

void HeroOfferScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* HeroOfferScreen::get_StaticSceneName()
{
    // Created on the first call and then shared, so Open and get_SceneName give the same string
    // object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

bool HeroOfferScreen::HasPanel()
{
    if (KestrumEngine::Object::op_Implicit(panel))
        return true;
    KestrumEngine::Debug::LogError(corvane::String::New(kNoPanelMessage));
    return false;
}

void HeroOfferScreen::OnShown()
{
    if (HasPanel())
        panel->Open();
}

void HeroOfferScreen::OnClose(bool result)
{
    (void)result;
    if (HasPanel())
        panel->Close();
}

CORVANE_DEFINE_CLASS(HeroOfferScreen, GameAssembly, "", "HeroOfferScreen", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(OnCloseButton))
