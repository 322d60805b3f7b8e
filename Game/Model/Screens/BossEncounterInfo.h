#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

class StageRef;
class StageRow;

// What the game data says of a main-sequence stage as a boss stage: its row, and whether the row
// makes the stage a boss stage (a stage that is all boss).
class BossEncounterInfo : public corvane::Object
{
    CORVANE_CLASS(BossEncounterInfo, corvane::Object)

public:
    // The stage of the number in the running game data; no row without game data or a stage table.
    static BossEncounterInfo* New(int32_t stageNumber);

    bool get_IsBoss();
    StageRef* get_Stage() { return stage; }
    StageRow* get_Row() { return row; }

    StageRef* stage = nullptr;
    StageRow* row = nullptr;
};
