#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class ConditionalActivator;
class ScreenArgs;
class Text;

// The tabs of the friends screen.
enum class FriendsTab : int32_t
{
    Ranking = 0,
    Zones = 1,
};
CORVANE_DECLARE_ENUM(FriendsTab)

// The screen of the friends pages: each show refreshes the friends' data when it is due and opens
// the first tab; a tab shows its own pages (the switch's rules name the tabs' member names) and
// its title.
class FriendsScreen : public SceneScreen
{
    CORVANE_CLASS(FriendsScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnShown() override;
    void ShowTab(FriendsTab tab);
    void ShowFirstTab() { ShowTab(FriendsTab::Ranking); }
    FriendsTab get_CurrentTab() { return currentTab; }

    static constexpr char kSceneName[] = "FriendsScreen";
    static constexpr char kFirstTitleKey[] = "friends.title.ranking";
    static constexpr char kOtherTitleKey[] = "friends.title.zones";

    ConditionalActivator* tabSwitch = nullptr;
    ::Text* titleText = nullptr;
    FriendsTab currentTab = FriendsTab::Ranking;
};

// A button that opens the friends screen.
class ScreenOpenButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScreenOpenButton, KestrumEngine::CorvaneBehaviour)

    void Open();
};
