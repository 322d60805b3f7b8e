#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/Array.h"

class Text;
class ItemListView;
class PanelVisibility;
class ZoneDefinition;
class ZoneFriendsPanel;
namespace KestrumEngine
{
class GameObject;
}

// What the zone details screen is opened with: the zone and the callback told the screen's result.
class ZoneDetailsArgs : public ScreenArgs
{
    CORVANE_CLASS(ZoneDetailsArgs, ScreenArgs)

    static ZoneDetailsArgs* New(ScreenClosedCallback* onClosed, int32_t zoneIndex);

    int32_t zoneIndex = 0;
};

// The screen of one zone of the world map, in a scene of its own: the zone's name and state, the
// stage items still to be found in it, the friends' times in it and, for the zone that holds the
// player's stage, the go button that starts that stage. While it is open the map's overlay panel
// is hidden.
class ZoneDetailsScreen : public SceneScreen
{
    CORVANE_CLASS(ZoneDetailsScreen, SceneScreen)

public:
    using Objects = corvane::Array<KestrumEngine::GameObject*>;

    static void Open(ZoneDetailsArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class show zone 0; a zone the table does not hold closes the screen.
    void SetArgs(ScreenArgs* value) override;
    void OnStart() override;
    void OnDestroy() override;
    // Nothing unless the zone holds the player's stage; then closes and starts that stage.
    void Go();

    static void SetActiveAll(Objects* objects, bool active);
    // The map's overlay panel, found by its registered name; null when the map has none.
    static PanelVisibility* FindOverlayPanel();

    bool get_IsCompleted() { return completed; }
    bool get_IsCurrent() { return current; }
    ZoneDefinition* get_Zone() { return zone; }

    static constexpr char kSceneName[] = "ZoneDetailsScreen";
    static constexpr char kEnterSubtitleKey[] = "zone_details.enter";
    static constexpr char kContinueSubtitleKey[] = "zone_details.continue";

    ::Text* title = nullptr;
    ::Text* subtitle = nullptr;
    Objects* completedObjects = nullptr;
    Objects* currentObjects = nullptr;
    ZoneFriendsPanel* friendsPanel = nullptr;
    ItemListView* itemList = nullptr;
    ZoneDefinition* zone = nullptr;
    bool completed = false;
    bool current = false;
    ZoneDetailsArgs* args = nullptr;
};
