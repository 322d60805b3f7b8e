/*
 * Keeps the completion of guided steps as counts per StepKind on top of KeyedCounterModel; marking
 * all of them goes through the same test as marking one.
 */
#include "Game/Model/Screens/StepCountsModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Platform/Corvane/String.h"

StepCountsModel* StepCountsModel::New(KeyValueStore* store, bool passive)
{
    return Create<StepCountsModel>(store, corvane::String::New(kStoreKey), passive, EnumComparers::For<StepKind>());
}

bool StepCountsModel::TryMarkCompleted(StepKind kind)
{
    if (IsCompleted(kind))
        return false;
    // Reached with a count of 0 or below, so a kind that stands at 3 keeps its 3.
    Set(kind, 1);
    return true;
}

void StepCountsModel::MarkAllCompleted()
{
    // Kinds already completed return false here, and that result is ignored.
    for (StepKind kind : *get_Counts()->AllKeys())
        TryMarkCompleted(kind);
}

CORVANE_DEFINE_ENUM(StepKind, GameAssembly, "", "StepKind", corvane::kClassPublic, CORVANE_ENUM_VALUE(EntryGuide),
                    CORVANE_ENUM_VALUE(RouteGuide), CORVANE_ENUM_VALUE(Tutorial), CORVANE_ENUM_VALUE(FirstRunGuide),
                    CORVANE_ENUM_VALUE(WarpTutorial), CORVANE_ENUM_VALUE(QuestIntro), CORVANE_ENUM_VALUE(BossReadiness),
                    CORVANE_ENUM_VALUE(Challenge))
CORVANE_DEFINE_CLASS(StepCountsModel, GameAssembly, "", "StepCountsModel", corvane::kClassPublic)
