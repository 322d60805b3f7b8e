#pragma once

#include "Game/Model/Generics/KeyedCounterModel.h"
#include "Game/Model/Screens/StepKind.h"

// Which guided steps the player has completed: one count per step kind, kept in the progress
// store under the kind's name. A kind is completed once its count is above 0; a kind without an
// entry counts 0.
class StepCountsModel : public KeyedCounterModel<StepKind>
{
public:
    using CorvaneSelf = StepCountsModel;
    using Super = KeyedCounterModel<StepKind>;
    static const corvane::Class& CorvaneStaticClass();

    static StepCountsModel* New(KeyValueStore* store, bool passive);

    bool IsCompleted(StepKind kind) { return GetOrDefault(kind) > 0; }
    // Count 1 for a kind not completed yet (true); a completed kind is left as it is (false).
    bool TryMarkCompleted(StepKind kind);
    // The kind counts as never completed again.
    void ResetCompleted(StepKind kind) { Reset(kind); }
    // Every kind, in declaration order, through TryMarkCompleted: completed ones keep their count.
    void MarkAllCompleted();

    static constexpr char kStoreKey[] = "stepCompletion";
};
