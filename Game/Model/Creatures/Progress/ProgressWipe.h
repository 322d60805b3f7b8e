#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

#include <cstdint>
#include <tuple>

class NamedBackendObject;

// What a wipe of the player's progress leaves behind: the values it found, so that it never runs
// twice and the values can be reported.
class WipeRecord : public corvane::Object
{
    CORVANE_CLASS(WipeRecord, corvane::Object)

    static WipeRecord* New();

    int32_t firstValue = 0;
    int32_t secondValue = 0;
    int32_t firstEntryValue = 0;
    int32_t secondEntryValue = 0;
    int32_t extraValue = 0;

    static auto PersistedFields()
    {
        return std::tuple{
            Persist("firstValue", &WipeRecord::firstValue), Persist("secondValue", &WipeRecord::secondValue),
            Persist("firstEntryValue", &WipeRecord::firstEntryValue),
            Persist("secondEntryValue", &WipeRecord::secondEntryValue), Persist("extraValue", &WipeRecord::extraValue)};
    }
};

// One named count of a stored list of counts.
class NamedCountEntry : public corvane::Object
{
    CORVANE_CLASS(NamedCountEntry, corvane::Object)

    static NamedCountEntry* New(corvane::String* name, int32_t value);

    corvane::String* name = nullptr;
    int32_t value = 0;

    static auto PersistedFields()
    {
        return std::tuple{Persist("name", &NamedCountEntry::name), Persist("value", &NamedCountEntry::value)};
    }
};

// A one-time start-up action: erases the player's saved preferences when they hold progress of the
// kind it looks for, keeps four settings across the erase and leaves its record, so that it never
// runs again. The erase, the settings put back and the record are one update of the preferences,
// saved once: a stop at any instant leaves the old preferences or the new ones, never the erased.
class ProgressWipe : public corvane::Object
{
    CORVANE_CLASS(ProgressWipe, corvane::Object)

    static ProgressWipe* New();
    void Construct() { Wiped = false; }
    void Run();

    static bool get_Wiped() { return Wiped; }
    static void set_Wiped(bool value) { Wiped = value; }
    static NamedBackendObject* get_Source() { return source; }

    static inline NamedBackendObject* source = nullptr;
    static inline bool Wiped = false;

    static constexpr char kSourceName[] = "progress-wipe";
    static constexpr char kRecordKey[] = "progressWipeRecord";
    // The count under the third key the remote progress downloads is what marks progress to erase.
    static constexpr int32_t kFirstValueKeyIndex = 2;
    static constexpr char kSecondValueKey[] = "legacyStage";
    static constexpr char kEntriesKey[] = "legacyCounters";
    static constexpr char kFirstEntryName[] = "taps";
    static constexpr char kSecondEntryName[] = "bosses";
    static constexpr char kKeptTextKey[] = "legacyPlayerName";

    static constexpr char kStartLog[] = "Progress wipe: checking the saved data of ";
    static constexpr char kAlreadyWipedError[] = "Progress wipe: the saved data was wiped before; it is left as it is";
    static constexpr char kNothingToWipeWarning[] =
        "Progress wipe: the saved data holds no progress to wipe; it is kept as it is";

private:
    static void InitializeClass();
    // The values of the preferences that decide and report the wipe; a null entry in the stored
    // list raises before anything is erased.
    static WipeRecord* ReadRecord(class KeyValueStore* store);
};
