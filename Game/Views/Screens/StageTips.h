#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;
class EncounterEvent;

// Early in the game a boss or an enemy of kind 3 coming on pops up a tip as a toast: in a fixed
// rotation by stage at first, at random later. Tips end once the progress of keyed counter 0 has
// begun, and past the last tip stage.
class StageTips : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageTips, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    void OnDisable();
    void Subscribe();
    void Unsubscribe();
    void OnEncounterStarted(Encounter* encounter);
    // Without tips there is nothing to show.
    void ShowTip(int32_t stage, Encounter* encounter);
    void OnEncounterDefeated(Encounter*) { ++defeatedCount; }

    static constexpr int32_t FirstStage = 2;
    static constexpr int32_t RandomFromStage = 11;
    static constexpr int32_t LastStage = 1000;
    static constexpr int32_t LastKindThreeStage = 1000;
    static constexpr int32_t kTipKind = 3;
    static constexpr float kFirstDelay = 0.2f;
    static constexpr float kBossDelay = 2.0f;
    static constexpr float kShownSeconds = 1.5f;

    corvane::Array<corvane::String*>* tips = nullptr;
    bool subscribed = false;

private:
    static int32_t CurrentStage();
    corvane::Enumerator TipSequence(corvane::String* tip, Encounter* encounter);

    EncounterEvent* startedHandler = nullptr;
    int32_t defeatedCount = 0;
};
