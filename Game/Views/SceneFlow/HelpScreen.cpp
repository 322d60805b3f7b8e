/*
 * Opens the help scene through the screen loader and sends its two buttons to the support desk,
 * with metadata built by SupportScreen.
 */
#include "Game/Views/SceneFlow/HelpScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/PlatformServices/SupportDesk.h"
#include "Game/Views/Screens/Settings/SupportScreen.h"
#include "Platform/Corvane/String.h"

void HelpScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

// The name is created on the first call and the same string is returned afterwards.
corvane::String* HelpScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void HelpScreen::ContactSupport()
{
    SupportDesk::ShowConversation(SupportScreen::BuildSupportMetadata(nullptr, false, true), nullptr);
}

void HelpScreen::ShowFaq()
{
    // Only the second argument differs from the call in ContactSupport.
    SupportDesk::ShowFaq(SupportScreen::BuildSupportMetadata(nullptr, true, true));
}

CORVANE_DEFINE_CLASS(HelpScreen, GameAssembly, "", "HelpScreen", corvane::kClassPublic, CORVANE_METHOD(Open),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(ContactSupport), CORVANE_METHOD(ShowFaq))
