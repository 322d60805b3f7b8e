/*
 * Gives the player the heroes of the prizes behind a stage, taking the prize list from the stage
 * table and skipping heroes already owned, so running it again does no harm.
 */
#include "Game/Model/Screens/StageUnlockPass.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StageTable.h"

void StageUnlockPass::Run()
{
    PlayerProgress* progress = Game::get_Progress();
    if (progress == nullptr)
        return;
    UnlockBefore(progress->get_StageProgress()->GetCurrent()->get_Number());
}

void StageUnlockPass::UnlockBefore(int32_t stage)
{
    GameData* data = GameData::get_Instance();
    PlayerProgress* progress = Game::get_Progress();
    // Stage 1 has nothing behind it and must return here: GetHeroPrizes would clamp the range 1 to
    // 0 and still look at stage 1.
    if (stage <= 1 || data == nullptr || data->stageTable == nullptr || progress == nullptr)
        return;
    HeroRoster* heroes = progress->get_Heroes();
    StageTable::PrizeList* prizes = data->stageTable->GetHeroPrizes(1, stage - 1);
    for (int32_t i = 0; i < prizes->get_Count(); ++i)
    {
        HeroDefinition* hero = prizes->get_Item(i)->hero;
        // Ownership is asked inside the loop, so a hero listed by two stages is tested again after
        // the first unlock.
        if (!heroes->IsOwned(hero))
            heroes->Unlock(hero, true);
    }
}

CORVANE_DEFINE_CLASS(StageUnlockPass, GameAssembly, "", "StageUnlockPass", corvane::kClassPublic, CORVANE_METHOD(Run),
                     CORVANE_METHOD(UnlockBefore))
