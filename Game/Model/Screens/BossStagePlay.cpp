#include "Game/Model/Screens/BossStagePlay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/BossEncounterInfo.h"
#include "Game/Model/Screens/Locations/StageLocation.h"

BossStagePlay* BossStagePlay::New(BossEncounterInfo* info)
{
    auto* play = static_cast<BossStagePlay*>(corvane::NewObject(corvane::ClassOf<BossStagePlay>()));
    play->info = info;
    play->Init(corvane::Required(info).get_Stage(), kBossMode);
    // The run's own mode picks the special-stage scene; a boss stage has a location of its own.
    ZoneDefinition* zone = play->GetZone();
    play->LocationScene = zone != nullptr ? zone->LocationSceneFor(ZoneDefinition::kBossLocationMode) : nullptr;
    return play;
}

void BossStagePlay::PlayEntrance(bool)
{
    AsLocation().PlayBossStage();
}

CORVANE_DEFINE_CLASS(BossStagePlay, GameAssembly, "", "BossStagePlay", corvane::kClassPublic,
                     CORVANE_FIELD(info, corvane::kFieldPrivate), CORVANE_METHOD(New))
