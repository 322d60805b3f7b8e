#pragma once

#include "Game/Model/Screens/EncounterFactory.h"
#include "Game/Model/TapLoop/StageRun.h"

// One step of the special sequence: a stage of group 1 fought as a special stage (the stage's
// final enemy in one slot, or two when its prize is active, the prize on the second). The steps
// follow one another in table order; the last one completes the sequence. A special enemy that
// leaves ends the sequence. It runs in the special-stage location of the zone the player has
// reached in the main sequence.
class SpecialSequencePlay : public StageRun
{
    CORVANE_CLASS(SpecialSequencePlay, StageRun)

public:
    static SpecialSequencePlay* New(StageRef* stage);

    // Whether the table has a step after this one.
    bool HasNextStep();

    ZoneDefinition* GetZone() override;
    // Only the last step completes a stage; the others move on to the next step by themselves.
    bool WantsNextPlay() override;
    // The next step after a won one; nothing after the last or after a lost one.
    StagePlay* CreateNext(int32_t state) override;
    StagePlay* PeekNext() override;

    static constexpr int32_t kSpecialMode = EncounterFactory::kSpecialMode;

protected:
    void BuildEncounters() override;

private:
    StageRef* NextStep();
};
