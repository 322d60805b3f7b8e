#pragma once

#include "Game/Views/Screens/StepBehaviour.h"

class DifficultyRow;
class StagePlay;

// The guided step that offers help before a boss that would be too strong: from stage 36 on, when
// an ordinary run of a boss stage reaches its last encounter and the boss's rating against the
// player's damage carries guidance.
class BossReadinessStep : public StepBehaviour
{
    CORVANE_CLASS(BossReadinessStep, StepBehaviour)

public:
    StepKind get_Kind() override { return kKind; }
    // The offer of help is not shown by this step yet: each run leaves the step open.
    corvane::Enumerator Run() override;
    // Listens for the last encounters of runs until the step is done.
    void OnEnable();
    void OnDestroy();
    void Complete() override;
    void OnLastEncounter(StagePlay* run);
    // The rating of the current stage's boss: its health over its time limit against the player's
    // damage per second.
    static DifficultyRow* DifficultyForBoss();

    bool subscribed = false;

    static constexpr StepKind kKind = StepKind::BossReadiness;
    static constexpr int32_t kFirstStage = 36;
    static constexpr int32_t kOrdinaryMode = 1;

private:
    void Unsubscribe();
    System::MulticastDelegate* handler = nullptr;
};
