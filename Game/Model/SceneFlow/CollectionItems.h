#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// One item the player can collect, a row of the game data's collection table: its id, its kind,
// its place in the lists that show items, the localization key of its name and the seconds it
// takes to become ready once started.
class CollectionItem : public corvane::Object
{
    CORVANE_CLASS(CollectionItem, corvane::Object)

    // The kind of the items the ready reminder announces.
    static constexpr int32_t kReminderKind = 11;

    corvane::String* get_Id() { return id; }
    int32_t get_Kind() { return kind; }
    int32_t get_Order() { return order; }
    // The item's name in the current language; the empty text without a name key.
    corvane::String* GetLocalizedName();

    corvane::String* id = nullptr;
    int32_t kind = 0;
    int32_t order = 0;
    corvane::String* nameKey = nullptr;
    double duration = 0.0;
};

// The game data's collection items, in table order.
class CollectionTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(CollectionTable, KestrumEngine::ScriptableObject)

    // The item of the id; an unknown or empty id logs a warning and gives null.
    CollectionItem* GetItem(corvane::String* itemId);
    // The same without the warning.
    CollectionItem* FindItem(corvane::String* itemId);
    int32_t get_Count();

    static constexpr char kUnknownItemMessage[] = "No collection item ";

    corvane::Array<CollectionItem*>* items = nullptr;
};

// Where an item of the player's collection stands.
enum class CollectionEntryState : int32_t
{
    // Not yet open to the player.
    Locked = 0,
    // Open, not started.
    Available = 1,
    // Chosen, waiting for its start.
    Queued = 2,
    // Started: ready once its duration has passed since its start.
    Running = 3,
    // Ready and taken by the player.
    Collected = 4,
};
CORVANE_DECLARE_ENUM(CollectionEntryState)

// The player's state of one collection item, kept in the save data under the item's id: its
// state, the UTC date-time it was started and the seconds it runs from there.
class CollectionEntry : public corvane::Object
{
    CORVANE_CLASS(CollectionEntry, corvane::Object)

    static CollectionEntry* New(CollectionEntryState state, System::DateTime start, double duration);

    CollectionEntryState get_State() { return static_cast<CollectionEntryState>(state); }
    System::DateTime get_Start() { return start; }
    double get_Duration() { return duration; }
    // The start plus the duration in seconds; a duration below zero counts as none, one too long
    // for the calendar ends at its last date.
    System::DateTime GetReadyTime();
    // Running and the ready time reached on the UTC clock.
    bool get_IsReady();

    static auto PersistedFields()
    {
        return std::tuple{Persist("state", &CollectionEntry::state), Persist("start", &CollectionEntry::start),
                          Persist("duration", &CollectionEntry::duration)};
    }

    int32_t state = 0;
    System::DateTime start{};
    double duration = 0.0;
};
