/*
 * Finds a hero's unlock position by a linear search through the ordered hero prizes of the main
 * stages.
 */
#include "Game/Model/Screens/HeroUnlockTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/StageTable.h"

int32_t HeroUnlockTable::GetUnlockPosition(HeroDefinition* hero)
{
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->stageTable == nullptr || !KestrumEngine::Object::op_Implicit(hero))
        return 0;
    // The range runs from stage 1 to the stage count, both passed as stage numbers.
    StageTable::PrizeList* prizes = data->stageTable->GetHeroPrizes(1, data->stageTable->get_Count());
    for (int32_t i = 0; i < prizes->get_Count(); ++i)
    {
        // A match at index 2 returns 3, keeping 0 free for "not found"; with duplicates the first
        // prize counts.
        if (KestrumEngine::Object::op_Equality(prizes->get_Item(i)->hero, hero))
            return i + 1;
    }
    return 0;
}

CORVANE_DEFINE_CLASS(HeroUnlockTable, GameAssembly, "", "HeroUnlockTable", corvane::kClassPublic,
                     CORVANE_METHOD(GetUnlockPosition))
