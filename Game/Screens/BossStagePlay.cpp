/*
 * Builds the play of a boss stage from its encounter info and has the location view play the boss
 * entrance.
 */
#include "Game/Screens/BossStagePlay.h"

#include "Game/GameAssembly.h"
#include "Game/Scenes/WorldMap/ZoneTable.h"
#include "Game/Screens/BossEncounterInfo.h"
#include "Game/Screens/Locations/LocationView.h"

BossStagePlay* BossStagePlay::New(BossEncounterInfo* info)
{
    auto* play = static_cast<BossStagePlay*>(corvane::NewObject(corvane::ClassOf<BossStagePlay>()));
    play->info = info;
    play->Init(corvane::Required(info).get_Stage(), kBossMode);
    // The run's own mode picks the special-stage scene; a boss stage has a location of its own.
    ZoneDefinition* zone = play->GetZone();
    // Set after Init so that the boss location is the one that stands; a stage without a zone gets
    // no location scene.
    play->LocationScene = zone != nullptr ? zone->LocationSceneFor(ZoneDefinition::kBossLocationMode) : nullptr;
    return play;
}

void BossStagePlay::PlayEntrance(bool)
{
    // The flag makes no difference: a boss stage has one entrance.
    view->PlayBossStage();
}

CORVANE_DEFINE_CLASS(BossStagePlay, GameAssembly, "", "BossStagePlay", corvane::kClassPublic,
                     CORVANE_FIELD(info, corvane::kFieldPrivate), CORVANE_METHOD(New))
