#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class ZoneDefinition;
namespace KestrumEngine
{
class Sprite;
}

// The stage event of one zone: what its intro shows and the scene of its event screen (empty for
// none).
class StageEventEntry : public corvane::Object
{
    CORVANE_CLASS(StageEventEntry, corvane::Object)

public:
    static StageEventEntry* New(int32_t zoneIndex, corvane::String* sceneName);

    // The game data's zone, or null without game data or zone table.
    ZoneDefinition* get_Zone();
    // The zone's first stage; 0 without the zone.
    int32_t get_FirstStage();
    bool get_HasScene() { return !corvane::String::IsNullOrEmpty(sceneName); }

    int32_t zoneIndex = 0;
    corvane::String* titleKey = nullptr;
    corvane::String* textKey = nullptr;
    KestrumEngine::Sprite* sprite = nullptr;
    corvane::String* note = nullptr;
    corvane::String* sceneName = nullptr;
};

// The stage events of the game configuration, at most one per zone, and the lookup of the entry
// that starts at a stage.
class StageEventList : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(StageEventList, KestrumEngine::ScriptableObject)

public:
    using Entries = corvane::Array<StageEventEntry*>;
    using ByStage = System::Collections::Generic::Dictionary<int32_t, StageEventEntry*>;

    // The entry whose zone starts at the stage, or null. The table is built from the
    // configuration's list on first use and kept for the run; a second entry for a first stage is
    // logged and left out.
    static StageEventEntry* Find(int32_t stage);
    // Forgets the table, so the next Find builds it again.
    static void ForgetTable() { byFirstStage = nullptr; }
    // The table of the list's entries; the first entry of a first stage wins.
    static ByStage* BuildTable(StageEventList* list);

    static constexpr char kDuplicateBefore[] = "A second stage event for first stage ";
    static constexpr char kDuplicateAfter[] = " is ignored";

    // In list order; the data describes them as an array.
    Entries* entries = nullptr;

    static inline ByStage* byFirstStage = nullptr;
};
