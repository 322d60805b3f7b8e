#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"

class StageRef;

// The kinds of run; kind 1 is the only one the game creates.
enum class RunKind : int32_t
{
    None = 0,
    Standard = 1,
    Second = 2,
};
CORVANE_DECLARE_ENUM(RunKind)

// One run: a series of a fixed number of fights on its own stage, counting down the enemies still to
// beat. An active run of kind 1 goes on counting down while the player is away.
class RunProgress : public corvane::Object
{
    CORVANE_CLASS(RunProgress, corvane::Object)

public:
    // Never below 0.
    void SetRemaining(int32_t n);
    void Decrement() { SetRemaining(Remaining - 1); }
    void Touch();
    // An active run loses floor(rate x seconds away) enemies; a clock set back takes nothing away.
    void ApplyTimeAway();
    // Enemies a second while away: 1.8 for kind 1, none for the others.
    static double GetAwayRate(int32_t kind);

    static constexpr float kStandardAwayRate = 1.8f;
    static constexpr char kApplyingMessage[] = "Applying the time away to a run";
    static constexpr char kSecondsMessage[] = "Seconds away from the run: ";
    static constexpr char kBeatenMessage[] = "Enemies beaten while away: ";
    static constexpr char kRemainingMessage[] = "Enemies left in the run: ";

    static auto PersistedFields()
    {
        return std::tuple{Persist("Kind", &RunProgress::Kind),
                          Persist("Stage", &RunProgress::Stage),
                          Persist("Total", &RunProgress::Total),
                          Persist("Remaining", &RunProgress::Remaining),
                          Persist("LastActive", &RunProgress::LastActive),
                          Persist("IsActive", &RunProgress::IsActive)};
    }

    int32_t Kind = 0;
    StageRef* Stage = nullptr;
    int32_t Total = 0;
    int32_t Remaining = 0;
    System::DateTime LastActive{};
    bool IsActive = false;
};
