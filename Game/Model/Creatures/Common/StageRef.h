#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"

class StageRange;
namespace corvane
{
class String;
}

// The stage sequences: the main one and the special ones beside it. The names are what a stage's
// text shows for its group.
enum class StageGroup : int32_t
{
    Main = 0,
    Run = 1,
    Event = 2,
};
CORVANE_DECLARE_ENUM(StageGroup)

// Where a stage lies in its world: the world (none outside the main sequence), its position there
// from 1 and the world's number of stages (0 outside the main sequence, where the position is the
// stage number).
class StageInfo : public corvane::Object
{
    CORVANE_CLASS(StageInfo, corvane::Object)

    static StageInfo* New(StageRange* world, int32_t index, int32_t count);

    bool IsFirstInWorld() { return index == 1; }
    bool IsLastInWorld() { return index == count; }
    // Index / Count clamped to 0..1: 1 for a stage outside the main sequence.
    float get_Progress();
    // The empty text without a world.
    corvane::String* get_WorldName();

    StageRange* world = nullptr;
    int32_t index = 0;
    int32_t count = 0;
};

// One stage: its group (0 is the main sequence) and its number within the group, from 1. Its place
// in its world is worked out from the game data's world table the first time it is asked for.
class StageRef : public corvane::Object
{
    CORVANE_CLASS(StageRef, corvane::Object)

    // Group 0, stage 1.
    static StageRef* New();
    static StageRef* New(int32_t number);
    static StageRef* New(int32_t group, int32_t number);
    static StageRef* New(StageRef* other);
    // The other's group with the given number.
    static StageRef* New(StageRef* other, int32_t number);
    // A new first stage.
    static StageRef* First();
    // The stage a new run starts at: the first moved on by stat 35.
    static StageRef* GetStartStage();

    int32_t get_Group() { return group; }
    int32_t get_Number() { return number; }
    // Changes the stage; its place in a world is worked out again when next asked.
    void Set(int32_t newGroup, int32_t newNumber);

    StageInfo* get_Info();
    StageRange* get_World();
    int32_t get_Index();
    int32_t get_Count();
    float get_WorldProgress();
    corvane::String* get_WorldName();

    // Whether the stage table's row of the stage is a regular stage; false without a row.
    bool IsRegularStage();
    // In the main sequence the checkpoint the stage table gives for the running game's highest
    // stage reached; in the run sequence stage 2; never in other groups.
    bool IsCheckpointStage();
    // The world of that 0-based index of the world table ended before this stage; an index outside
    // the table raises the index exception.
    bool HasPassedWorld(int32_t worldIndex);
    bool HasReachedWorld(int32_t worldIndex);

    // The group's name and the number.
    corvane::String* ToString();
    // The localized stage description.
    corvane::String* Describe();
    // The format with {0} number, {1} position in the world, {2} the world's stage count, {3} the
    // world's name, {4} its number, {5} its last stage. A bad format is logged and comes back as it
    // is.
    corvane::String* Format(corvane::String* format);

    static constexpr char kTextFormat[] = "{0} {1}";
    static constexpr char kDescribeKey[] = "stage.describe";

    // A stored stage keeps its group and number; its place in the world is worked out again.
    static auto PersistedFields()
    {
        return std::tuple{Persist("group", &StageRef::group), Persist("number", &StageRef::number)};
    }

    int32_t group = 0;
    int32_t number = 1;
    StageInfo* info = nullptr;
};
