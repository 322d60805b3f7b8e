#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericList.h"

class Encounter;
class EncounterDefinition;
class IStageLocation;
class SlotPrize;
class StageEncounters;
class StagePlay;
class StageRef;
class StageRow;

// Places the enemies of a stage at the location's anchors: one per spawn anchor for an ordinary
// stage, the enemies of the location's waves, or the boss in the location's holder. Definitions come
// from the stage's pool at random, none twice before the pool is used up; one slot may carry the
// stage's prize.
class EncounterFactory : public corvane::Object
{
    CORVANE_CLASS(EncounterFactory, corvane::Object)

public:
    using EncounterArray = corvane::Array<Encounter*>;
    using WaveEncounters = System::Collections::Generic::List<EncounterArray*>;
    using Deck = System::Collections::Generic::List<EncounterDefinition*>;

    // Boss stages and special stages; the others are ordinary.
    static constexpr int32_t kBossMode = 2;
    static constexpr int32_t kSpecialMode = 3;

    static EncounterArray* BuildStage(StagePlay* play, IStageLocation& location, StageEncounters* pool);
    static WaveEncounters* BuildWaveEncounters(StagePlay* play, IStageLocation& location, StageEncounters* pool);
    static EncounterArray* BuildBoss(StagePlay* play, StageEncounters* pool, IStageLocation& location, bool alternate);
    // The repeat run's wave: one random enemy of the pool at the first spawn anchor; empty, after a
    // logged error, without an anchor or an enemy.
    static EncounterArray* BuildRepeatWave(StagePlay* play, IStageLocation& location, StageEncounters* pool);
    // The prize the slot carries, or null.
    static SlotPrize* MakeSlotPrize(StageRow* content, int32_t slot, bool special);
    static StageRow* GetStageContent(StageRef* stage);
    static Deck* CopyPool(StageEncounters* pool);
    // The built encounters' count (0 for none) and the one at the index (null outside).
    static int32_t CountOf(EncounterArray* built);
    static Encounter* EncounterAt(EncounterArray* built, int32_t index);

    static constexpr char kTooFewAnchorsOpening[] = "A special stage wants ";
    static constexpr char kTooFewAnchorsMiddle[] = " spawn anchors but its location has ";
    static constexpr char kTooFewAnchorsClosing[] = "; only those are used";
    static constexpr char kEmptyPoolMessage[] = "The stage has no enemies to place: ";
    static constexpr char kNoSpawnAnchorMessage[] = "The location has no spawn anchor for the repeat wave of ";
    static constexpr char kNoPrizeItemMessage[] = "A stage prize names an item the player's collection does not have: ";
};
