#pragma once

#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StagePlay;
class TapHit;
namespace System
{
class MulticastDelegate;
}

// Decides when the engagement prompt asks its question: the first time at the move to stage 13 or
// beyond, later only after a tapping streak of more than two minutes (taps less than 5 seconds
// apart) and at a stage above the last one prompted. The showings are counted in the player's
// keyed counts; after three, or once the player has accepted, the trigger stops listening.
class EngagementPromptTrigger : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EngagementPromptTrigger, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    void OnDestroy() { Unsubscribe(); }
    // Three showings or an acceptance in the save.
    static bool IsDone();
    void Subscribe();
    void Unsubscribe();
    void OnTap(TapHit* hit);
    void OnStageSet(StagePlay* play);
    void TryShow(int32_t stage);

    static constexpr int32_t kShowingLimit = 3;
    static constexpr int32_t kFirstStage = 13;
    static constexpr int32_t kShowingsKey = 9;
    static constexpr int32_t kAcceptedKey = 0;
    static constexpr int32_t kStageMode = 1;
    static constexpr int64_t kStreakGapSeconds = 5;
    static constexpr int64_t kEngagedAfterSeconds = 120;

    // For the life of the process: a new streak is needed for each later showing.
    static inline bool engaged = false;
    static inline int32_t highestPromptedStage = 0;

    bool subscribed = false;
    System::DateTime lastTap{};
    System::DateTime streakStart{};

private:
    System::MulticastDelegate* stageHandler = nullptr;
    System::MulticastDelegate* tapHandler = nullptr;
};
