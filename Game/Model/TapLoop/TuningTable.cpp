/*
 * Reads the value table by row number or by row name and registers its types. The row getters go
 * through RowAt, which raises for an index or row that is not there, so callers get a usable row
 * or an exception. GetValueByName first turns the name into a number and is the one getter that
 * answers an unknown key with 0.
 */
#include "Game/Model/TapLoop/TuningTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"

namespace
{
TuningRow& RowAt(corvane::Array<TuningRow*>* rows, int32_t index)
{
    // RowOrRaise deals with the index; an entry that exists but is null is caught by the test
    // below it, so the returned reference is always to a real row.
    TuningRow* row = GameDataLookup::RowOrRaise(rows, index);
    if (row == nullptr)
        corvane::Raise(nullptr);
    return *row;
}
}

double TuningTable::GetValueAt(int32_t index)
{
    return RowAt(rows, index).value;
}

corvane::Array<double>* TuningTable::GetListAt(int32_t index)
{
    return RowAt(rows, index).values;
}

KestrumEngine::Object* TuningTable::GetRowObject(int32_t index)
{
    return RowAt(rows, index).attachedObject;
}

double TuningTable::GetValueByName(corvane::String* name)
{
    int64_t index = 0;
    try
    {
        // The enum's number is the row index: TapDamageGrowth parses to 36 and reads row 36.
        index = System::EnumServices::Parse(corvane::ClassOf<GameValueName>(), name);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Only an argument exception means that the name was not understood. Anything else is
        // thrown on unchanged, so other failures are not hidden behind a 0.
        if (dynamic_cast<System::ArgumentException*>(thrown.GetException()) == nullptr)
            throw;
        // A null name is shown as empty text, so the warning can still be put together.
        corvane::String* shown = name != nullptr ? name : corvane::String::Empty();
        KestrumEngine::Debug::LogWarning(corvane::String::Concat(corvane::String::New(kUnknownNameBefore), shown,
                                                                 corvane::String::New(kUnknownNameAfter)));
        return 0.0;
    }
    // This read stands outside the try block, so a known name whose row is absent from the loaded
    // table raises an exception instead of reading as 0.
    return RowAt(rows, static_cast<int32_t>(index)).value;
}

double TuningTable::GetFirstGrowthFactor()
{
    return GameDataLookup::RowOrRaise(growthFactors, 0);
}

corvane::Array<int32_t>* TuningTable::ToNearestInts(corvane::Array<double>* values)
{
    if (values == nullptr)
        return nullptr;
    // The result is a new array of the same length, so the source is left as it was, an empty list
    // gives an empty one, and one bound serves both arrays in the loop.
    auto* nearest = corvane::Array<int32_t>::New(values->get_Length());
    for (int32_t i = 0; i < values->get_Length(); ++i)
    {
        const auto at = static_cast<size_t>(i);
        // Going through float limits precision: 2.5 gives 2 and 3.5 gives 4, but 16777217 becomes
        // 16777216 because a float cannot hold it.
        nearest->UncheckedAt(at) = KestrumEngine::Mathf::RoundToInt(static_cast<float>(values->UncheckedAt(at)));
    }
    return nearest;
}

// The members match those of the enum in the header. Rows without a name here can still be read by
// number through GetValueAt.
CORVANE_DEFINE_ENUM(GameValueName, GameAssembly, "", "GameValueName", corvane::kClassPublic, CORVANE_ENUM_VALUE(Row4),
                    CORVANE_ENUM_VALUE(Row5), CORVANE_ENUM_VALUE(FirstBossCoins), CORVANE_ENUM_VALUE(Row17),
                    CORVANE_ENUM_VALUE(TapDamageGrowth), CORVANE_ENUM_VALUE(ElapsedTimeCap), CORVANE_ENUM_VALUE(Row45),
                    CORVANE_ENUM_VALUE(Row50), CORVANE_ENUM_VALUE(QuestRefreshHours), CORVANE_ENUM_VALUE(BoostCooldown),
                    CORVANE_ENUM_VALUE(FirstBoostCooldown), CORVANE_ENUM_VALUE(RepeatedGrowthStartLevel),
                    CORVANE_ENUM_VALUE(DiminishingWeightFactor))
CORVANE_DEFINE_CLASS(TuningRow, GameAssembly, "", "TuningRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(value, corvane::kFieldPublic),
                     CORVANE_FIELD(values, corvane::kFieldPublic), CORVANE_FIELD(attachedObject, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    TuningTable, GameAssembly, "", "TuningTable", corvane::kClassPublic, CORVANE_FIELD(rows, corvane::kFieldPublic),
    CORVANE_FIELD(growthFactors, corvane::kFieldPublic), CORVANE_FIELD(criticalHitMultiplier, corvane::kFieldPublic),
    CORVANE_FIELD(stageHealthBase, corvane::kFieldPublic), CORVANE_FIELD(stageHealthGrowth, corvane::kFieldPublic),
    CORVANE_FIELD(bossStageThresholds, corvane::kFieldPublic), CORVANE_FIELD(levelCostFactors, corvane::kFieldPublic),
    CORVANE_FIELD(levelMilestones, corvane::kFieldPublic), CORVANE_FIELD(stage1EnemyHealths, corvane::kFieldPublic),
    CORVANE_FIELD(stage1BossHealth, corvane::kFieldPublic), CORVANE_FIELD(stage1BossTime, corvane::kFieldPublic),
    CORVANE_FIELD(stage2BossHealth, corvane::kFieldPublic), CORVANE_FIELD(stage2EnemyHealths, corvane::kFieldPublic),
    CORVANE_FIELD(curveStartValue, corvane::kFieldPublic), CORVANE_FIELD(curveEndValue, corvane::kFieldPublic),
    CORVANE_FIELD(curveStartLevel, corvane::kFieldPublic), CORVANE_FIELD(curveExponent, corvane::kFieldPublic),
    CORVANE_FIELD(levelSearchFactor, corvane::kFieldPublic), CORVANE_FIELD(tierRatios, corvane::kFieldPublic),
    CORVANE_FIELD(tierRewards, corvane::kFieldPublic), CORVANE_FIELD(tieredEncounterHealth, corvane::kFieldPublic),
    CORVANE_FIELD(autoAdvancePowerFactor, corvane::kFieldPublic), CORVANE_FIELD(warpMinimumSkip, corvane::kFieldPublic),
    CORVANE_FIELD(warpSkipMargin, corvane::kFieldPublic), CORVANE_METHOD(GetValueAt), CORVANE_METHOD(GetListAt),
    CORVANE_METHOD(GetRowObject), CORVANE_METHOD(GetValueByName), CORVANE_METHOD(GetFirstGrowthFactor),
    CORVANE_METHOD(ToNearestInts))
