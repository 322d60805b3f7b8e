#pragma once

#include "Game/Base/SaveData/EnumStoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Screens/RunProgress.h"

// The runs of the game, one entry per kind under the kind's name, and the kind being played (0 for
// none). Loading applies the time away to every run; going to the background touches the current
// run and saves.
class RunProgressModel : public FeatureModel
{
    CORVANE_CLASS(RunProgressModel, FeatureModel)

public:
    using Entries = EnumNameStoredDictionary<RunKind, RunProgress*>;

    static RunProgressModel* New(KeyValueStore* store, bool passive);

    // Kind 1 makes its run; the other kinds have none.
    RunProgress* CreateDefault(int32_t kind);
    // The run of kind 1: stage 1 of the run sequence, 30 enemies; saved.
    RunProgress* CreateKindOne();
    RunProgress* Find(int32_t kind);
    RunProgress* GetCurrent() { return Find(currentKind); }
    // The kind's run becomes the current one and active; it must exist.
    void Select(int32_t kind);
    // Whether a run was removed; removing the current kind leaves none current.
    bool Remove(int32_t kind);
    void OnSuspending(bool paused);

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;

    static constexpr char StoreKey[] = "runProgress";
    static constexpr char kSuspendingMessage[] = "The game goes away: the current run is kept";
    static constexpr int32_t kStandardTotal = 30;
    static constexpr int32_t kRunGroup = 1;

    Entries* entries = nullptr;
    int32_t currentKind = 0;
    System::MulticastDelegate* suspendingHandler = nullptr;

private:
    static corvane::String* NameOf(int32_t kind);
};
