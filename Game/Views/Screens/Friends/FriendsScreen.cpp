/*
 * Opens the friends screen by scene name and switches its tabs. Showing the screen first asks for
 * a data refresh and then selects the ranking tab, while ShowTab does the switching for every
 * caller and remembers the tab.
 */
#include "Game/Views/Screens/Friends/FriendsScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Scenes/WorldMap/MapScreenBehaviours.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "UISystem/Text/Text.h"

void FriendsScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

// The name is created on the first call and the same string object is returned from then on.
corvane::String* FriendsScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

// Without a session or its friends data the refresh is skipped, but the tab is still set, so a
// reopened screen does not stay on the tab it was left on.
void FriendsScreen::OnShown()
{
    if (Game::get_Session() != nullptr && Game::get_Session()->get_Friends() != nullptr)
        Game::get_Session()->get_Friends()->RefreshIfDue();
    ShowTab(FriendsTab::Ranking);
}

// The tab is stored before the optional parts are touched, so it is right even with no switch or
// title assigned. Zones, for example, passes its name to the switch and picks the second title
// key.
void FriendsScreen::ShowTab(FriendsTab tab)
{
    currentTab = tab;
    if (KestrumEngine::Object::op_Implicit(tabSwitch))
        tabSwitch->Apply(System::EnumServices::ToString(tab));
    if (KestrumEngine::Object::op_Implicit(titleText))
        titleText->set_text(
            Localization::Get(corvane::String::New(tab == FriendsTab::Ranking ? kFirstTitleKey : kOtherTitleKey)));
}

void ScreenOpenButton::Open()
{
    FriendsScreen::Open(nullptr);
}

CORVANE_DEFINE_ENUM(FriendsTab, GameAssembly, "", "FriendsTab", corvane::kClassPublic, CORVANE_ENUM_VALUE(Ranking),
                    CORVANE_ENUM_VALUE(Zones))
CORVANE_DEFINE_CLASS(FriendsScreen, GameAssembly, "", "FriendsScreen", corvane::kClassPublic,
                     CORVANE_FIELD(tabSwitch, corvane::kFieldPublic), CORVANE_FIELD(titleText, corvane::kFieldPublic),
                     CORVANE_FIELD(currentTab, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(OnShown), CORVANE_METHOD(ShowTab), CORVANE_METHOD(ShowFirstTab))
CORVANE_DEFINE_CLASS(ScreenOpenButton, GameAssembly, "", "ScreenOpenButton", corvane::kClassPublic,
                     CORVANE_METHOD(Open))
