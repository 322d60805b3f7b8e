#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;
class EncounterDefinition;
class StagePlay;
namespace System
{
class MulticastDelegate;
}

// The feature model of the side stages (stage group 1): it follows the active content's changes.
class SideStageModel : public FeatureModel
{
    CORVANE_CLASS(SideStageModel, FeatureModel)

public:
    static SideStageModel* New(KeyValueStore* store, bool passive);

    // The side stages keep nothing of their own in the store.
    void Write() override {}
    void Load() override {}
    void Delete() override {}
    // Joins the active content's change event; a second call does not join twice.
    void Subscribe();
    // Leaves it; nothing when not joined.
    void Unsubscribe();
    void OnContentChanged() { ++contentChanges; }

    // How often the active content changed while subscribed.
    int32_t contentChanges = 0;

private:
    System::MulticastDelegate* changedHandler = nullptr;
};

// The hooks of stage group 1 that the game's content and stage code call.
class SideStages : public corvane::Object
{
    CORVANE_CLASS(SideStages, corvane::Object)

public:
    // A side stage outside the boss mode has no content.
    static StagePlay* CreateNoContent() { return nullptr; }
    // The play the stage factory makes for the second side stage in the boss mode: a step of the
    // special sequence where the scene sets one up, none elsewhere.
    static StagePlay* CreateSecondStageContent();
    // A new encounter of the active content, built from the definition (none, logged, without one).
    static Encounter* CreateContent(EncounterDefinition* definition);
    // Moves the running game to the first side stage, in the stage progress's mode, saved at once,
    // and opens the first configured popup; false, doing nothing, while no game runs.
    static bool Enter();
    static bool get_IsAvailable() { return true; }

    static constexpr int32_t kGroup = 1;
    static constexpr int32_t kFirstStage = 1;
    static constexpr int32_t kSecondStage = 2;
};

// The side stages' scene behaviour: a marker for scenes of stage group 1.
class SideStageBehaviour : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SideStageBehaviour, KestrumEngine::CorvaneBehaviour)
};
