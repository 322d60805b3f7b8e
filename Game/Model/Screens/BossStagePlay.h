#pragma once

#include "Game/Model/TapLoop/StageRun.h"

class BossEncounterInfo;

// The play of a boss stage: no waves before it, the boss stands in the location's holder from the
// start and the location plays its boss-stage state. It runs in the zone's boss location. A boss
// that leaves gives the repeat run of the stage, a defeated one the next stage, as for any boss.
class BossStagePlay : public StageRun
{
    CORVANE_CLASS(BossStagePlay, StageRun)

public:
    static BossStagePlay* New(BossEncounterInfo* info);

    BossEncounterInfo* get_Info() { return info; }

    BossEncounterInfo* info = nullptr;

protected:
    void PlayEntrance(bool carryOver) override;
};
