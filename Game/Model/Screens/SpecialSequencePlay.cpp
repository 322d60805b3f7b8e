/*
 * Plays the special sequence one stage at a time, each step being its own play with the same group
 * and the next stage number. The stage table decides where the sequence ends: the first number
 * without an entry stops it. HasNextStep makes that check, and WantsNextPlay, PeekNext and
 * CreateNext all rest on it.
 */
#include "Game/Model/Screens/SpecialSequencePlay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/EncounterFactory.h"
#include "Game/Model/Screens/StageTable.h"

#include <algorithm>

SpecialSequencePlay* SpecialSequencePlay::New(StageRef* stage)
{
    auto* play = static_cast<SpecialSequencePlay*>(corvane::NewObject(corvane::ClassOf<SpecialSequencePlay>()));
    play->Init(stage, kSpecialMode);
    return play;
}

StageRef* SpecialSequencePlay::NextStep()
{
    return StageRef::New(Stage->get_Group(), Stage->get_Number() + 1);
}

bool SpecialSequencePlay::HasNextStep()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr && data->stageTable != nullptr && data->stageTable->GetEntry(NextStep()) != nullptr;
}

// Group 1 has no zone of its own: the sequence is fought where the player stands in the main one.
ZoneDefinition* SpecialSequencePlay::GetZone()
{
    PlayerProgress* progress = Game::get_Progress();
    // A highest stage below 1 is raised to 1, so the zone lookup starts from the first main stage
    // at the earliest.
    const int32_t reached = progress != nullptr ? progress->get_StageProgress()->get_HighestStage() : 1;
    return StageProgressModel::ZoneOf(StageRef::New(0, std::max(reached, 1)));
}

bool SpecialSequencePlay::WantsNextPlay()
{
    return !HasNextStep();
}

StagePlay* SpecialSequencePlay::CreateNext(int32_t state)
{
    // Any state other than kRunning ends the sequence here, even when the table has a further
    // step.
    return state == kRunning ? PeekNext() : nullptr;
}

StagePlay* SpecialSequencePlay::PeekNext()
{
    // Each call builds a new play. CreateForStage can still answer null for an existing step, when
    // the current scene has no special sequence set up.
    return HasNextStep() ? StagePlay::CreateForStage(nullptr, NextStep(), kSpecialMode) : nullptr;
}

void SpecialSequencePlay::BuildEncounters()
{
    subWaves = nullptr;
    encounters = EncounterFactory::BuildStage(this, AsLocation(), Encounters);
}

CORVANE_DEFINE_CLASS(SpecialSequencePlay, GameAssembly, "", "SpecialSequencePlay", corvane::kClassPublic,
                     CORVANE_METHOD(New), CORVANE_METHOD(HasNextStep))
