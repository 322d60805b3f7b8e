#include "Game/Model/Screens/BossEncounterInfo.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/StageTable.h"

BossEncounterInfo* BossEncounterInfo::New(int32_t stageNumber)
{
    auto* info = static_cast<BossEncounterInfo*>(corvane::NewObject(corvane::ClassOf<BossEncounterInfo>()));
    info->stage = StageRef::New(0, stageNumber);
    GameData* data = GameData::get_Instance();
    info->row = data != nullptr && data->stageTable != nullptr ? data->stageTable->GetEntry(info->stage) : nullptr;
    return info;
}

bool BossEncounterInfo::get_IsBoss()
{
    return row != nullptr && row->IsBossStage();
}

CORVANE_DEFINE_CLASS(BossEncounterInfo, GameAssembly, "", "BossEncounterInfo", corvane::kClassPublic,
                     CORVANE_FIELD(stage, corvane::kFieldPrivate), CORVANE_FIELD(row, corvane::kFieldPrivate),
                     CORVANE_METHOD(New), CORVANE_METHOD(get_IsBoss))
