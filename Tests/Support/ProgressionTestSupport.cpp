#include "Tests/Support/ProgressionTestSupport.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/Progression.h"
#include "Game/GameData/GameData.h"
#include "Game/Screens/StageTable.h"
#include "Game/TapLoop/TuningTable.h"

namespace kestrum::test
{
namespace
{
template<class T>
T* NewScript()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}

template<class Row>
corvane::Array<Row*>* NewRows(int32_t count)
{
    auto* rows = corvane::Array<Row*>::New(count);
    for (Row*& row : *rows)
        row = NewScript<Row>();
    return rows;
}
}

InstalledGameData::InstalledGameData(int32_t stages)
{
    values = NewScript<TuningTable>();
    values->rows = NewRows<TuningRow>(64);
    SetGrowth(1.25);
    auto* stageTable = NewScript<StageTable>();
    stageTable->rows = NewRows<StageRow>(stages);
    data = NewScript<GameData>();
    data->m_InstanceID = 8001;
    data->m_CachedPtr = &m_NativeStandIn;
    data->tuningTable = values;
    data->stageTable = stageTable;
    GameData::instance = data;
}

InstalledGameData::~InstalledGameData()
{
    Run(nullptr);
    GameData::instance = nullptr;
    Progression::levelValues = nullptr;
}

void InstalledGameData::SetGrowth(double g)
{
    values->growthFactors = corvane::Array<double>::New(1);
    (*values->growthFactors)[0] = g;
    Progression::levelValues = nullptr;
}

void InstalledGameData::Run(PlayerProgress* progress)
{
    Game::set_Progress(progress);
}
}
