/*
 * Builds a small set of game tables from script objects and installs it as the static
 * GameData::instance for the life of the fixture. The setters write into those tables in place.
 * Progression and HeroProgression keep values of their own in statics, so whatever changes the
 * tables behind them also resets those statics. Because the statics are shared, only one fixture
 * should live at a time: the first to be destroyed uninstalls the data for both.
 */
#include "Tests/Support/ProgressionTestSupport.h"

#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <algorithm>

namespace kestrum::test
{
namespace
{
template<class T>
T* NewScript()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}

// The array holds pointers, so each slot gets a row object of its own and the setters can write to
// any valid index straight away.
template<class Row>
corvane::Array<Row*>* NewRows(int32_t count)
{
    auto* rows = corvane::Array<Row*>::New(count);
    for (Row*& row : *rows)
        row = NewScript<Row>();
    return rows;
}

template<class T>
corvane::Array<T>* ArrayOf(std::initializer_list<T> values)
{
    auto* array = corvane::Array<T>::New(static_cast<int64_t>(values.size()));
    std::copy(values.begin(), values.end(), array->begin());
    return array;
}

// Puts the static tier values back to null and zero, so that none taken from earlier tables stay
// in use.
void ClearHeroTiers()
{
    HeroProgression::milestoneThresholds = nullptr;
    HeroProgression::levelsPerTier = 0;
    HeroProgression::tierUpCostMultiplier = 0.0;
}
}

InstalledGameData::InstalledGameData(int32_t stages, int32_t heroes, int32_t bonuses)
{
    values = NewScript<TuningTable>();
    values->rows = NewRows<TuningRow>(64);
    // Needs values to be set already, since it writes the growth factor into that table.
    SetGrowth(1.25);
    auto* stageTable = NewScript<StageTable>();
    stageTable->rows = NewRows<StageRow>(stages);
    data = NewScript<GameData>();
    data->m_InstanceID = 8001;
    // A non-null native pointer makes the data pass for a live engine object. It points into this
    // fixture, so it must not be used after the fixture is gone.
    data->m_CachedPtr = &m_NativeStandIn;
    data->tuningTable = values;
    data->stageTable = stageTable;
    heroTable = NewScript<HeroTable>();
    heroTable->rows = NewRows<HeroRow>(heroes);
    data->heroTable = heroTable;
    bonusTable = NewScript<RowTable>();
    bonusTable->rows = NewRows<StatBonusRow>(bonuses);
    data->rowTable = bonusTable;
    // Installed only once every table is attached, so code that goes through the instance finds
    // them all.
    GameData::instance = data;
    ClearHeroTiers();
}

InstalledGameData::~InstalledGameData()
{
    // The running game lets go of its progress before the data is taken away.
    Run(nullptr);
    GameData::instance = nullptr;
    Progression::levelValues = nullptr;
    ClearHeroTiers();
}

void InstalledGameData::SetHeroTiers(std::initializer_list<int32_t> thresholds,
                                     std::initializer_list<double> tierMultipliers, double tierUpCost)
{
    values->levelMilestones = ArrayOf(thresholds);
    (*values->rows)[HeroProgression::kTierMultipliersRow]->values = ArrayOf(tierMultipliers);
    (*values->rows)[HeroProgression::kTierUpCostRow]->value = tierUpCost;
    // Comes after the table writes, so that the next tiers are built from the new numbers.
    ClearHeroTiers();
}

void InstalledGameData::SetGrowth(double g)
{
    values->growthFactors = corvane::Array<double>::New(1);
    (*values->growthFactors)[0] = g;
    // Level values worked out with the former growth factor no longer hold.
    Progression::levelValues = nullptr;
}

HeroRow* InstalledGameData::SetHeroRow(int32_t index, double baseCost, float costGrowth, double baseDamage,
                                       double damagePerLevel, std::initializer_list<int32_t> upgrades)
{
    // The index counts from 0 and must be below the hero count given to the constructor. The
    // upgrades are row numbers of the bonus table, the same ones SetBonus takes.
    HeroRow* row = (*heroTable->rows)[static_cast<size_t>(index)];
    row->baseCost = baseCost;
    row->costGrowth = costGrowth;
    row->baseDamage = baseDamage;
    row->damagePerLevel = damagePerLevel;
    row->bonuses = ArrayOf(upgrades);
    return row;
}

void InstalledGameData::SetBonus(int32_t row, int32_t kind, float value)
{
    StatBonusRow* bonus = (*bonusTable->rows)[static_cast<size_t>(row)];
    bonus->statId = kind;
    bonus->baseValue = value;
}

HeroDefinition* NewHeroDefinition(const char* id)
{
    // Made through the engine's CreateInstance, unlike the tables, which NewScript creates
    // directly.
    auto* definition = KestrumEngine::ScriptableObject::CreateInstance<HeroDefinition>();
    definition->id = corvane::String::New(id);
    return definition;
}

void InstalledGameData::Run(PlayerProgress* progress)
{
    Game::set_Progress(progress);
}

void ReleaseModels(PlayerProgress* progress)
{
    for (FeatureModel* model : *progress->models)
        model->Release();
}

int32_t CountResetHandlers()
{
    // The event is null while nobody listens, which counts as 0.
    return PlayerProgress::ResetDone == nullptr ? 0 : PlayerProgress::ResetDone->GetInvocationList()->get_Length();
}
}
