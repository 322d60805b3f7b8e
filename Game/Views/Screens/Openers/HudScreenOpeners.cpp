/*
 * Sends each heads-up button to its destination: three of them pass the call straight on, while
 * OpenMap builds a link from the player's current stage and hands it to MapRouteHandler.
 */
#include "Game/Views/Screens/Openers/HudScreenOpeners.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/MapRouteHandler.h"
#include "Game/Views/Creatures/Rewards/FreeRewardBadge.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Screens/Settings/SettingsScreen.h"
#include "Game/Views/Screens/Social/AchievementsScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

void HudScreenOpeners::OpenMap()
{
    PlayerProgress* progress = Game::progress;
    // Stage 1 stands in when there is no progress, so there is still a stage to look up.
    const int32_t stage = progress != nullptr ? progress->get_StageProgress()->GetCurrent()->get_Number() : 1;
    MapRouteHandler::get_Instance()->Handle(MapLinkForStage(stage));
}

void HudScreenOpeners::OpenSettings()
{
    SettingsScreen::OpenDefault();
}

void HudScreenOpeners::OpenAchievements()
{
    AchievementsScreen::Open();
}

void HudScreenOpeners::OpenFreeReward()
{
    FreeRewardBadge::OpenRewardRoute();
}

corvane::Array<corvane::String*>* HudScreenOpeners::MapLinkForStage(int32_t stage)
{
    GameData* data = GameData::get_Instance();
    // The lookup needs both the game data and its zone table; if either is missing, or FindByStage
    // gives null, zone is null and the link is still built.
    ZoneDefinition* zone =
        data != nullptr && data->zoneTable != nullptr ? data->zoneTable->FindByStage(stage) : nullptr;
    // The segments go by position: route, action, zone name. The size has to cover the unchecked
    // writes to 0, 1 and 2 below, so a further segment needs a larger array.
    auto* segments = corvane::Array<corvane::String*>::New(3);
    segments->UncheckedAt(0) = corvane::String::New(MapRouteHandler::kRoute);
    segments->UncheckedAt(1) = corvane::String::New(WorldMap::kZoneAction);
    segments->UncheckedAt(2) = zone != nullptr ? zone->get_IdName() : corvane::String::Empty();
    return segments;
}

CORVANE_DEFINE_CLASS(HudScreenOpeners, GameAssembly, "", "HudScreenOpeners", corvane::kClassPublic,
                     CORVANE_METHOD(OpenMap), CORVANE_METHOD(OpenSettings), CORVANE_METHOD(OpenAchievements),
                     CORVANE_METHOD(OpenFreeReward), CORVANE_METHOD(MapLinkForStage))
