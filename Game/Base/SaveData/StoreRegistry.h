#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class DataUpgradeStep;
class DataVersion;
class KeyValueStore;
class PlayerPrefsBackend;

// The process-wide table of named key-value stores.
class StoreRegistry : public corvane::Object
{
    CORVANE_CLASS(StoreRegistry, corvane::Object)

    using Stores = System::Collections::Generic::Dictionary<corvane::String*, KeyValueStore*>;
    using MemoryEntries = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // A name already registered raises ArgumentException, a null name ArgumentNullException.
    static void Register(corvane::String* name, KeyValueStore* store);
    // Null when nothing is registered under the name; a null name raises ArgumentNullException.
    static KeyValueStore* Find(corvane::String* name);
    // The game store and the settings store, over one shared preferences back end.
    static void CreateDefaultStores();
    // A store of the device's preferences; one in memory once the save data is kept as it is.
    static KeyValueStore* NewPreferencesStore();
    // Saves every registered store, in registration order; false when any of them failed.
    static bool SaveAll();
    // Drops every store without saving; the stores made next are the device's again.
    static void Clear();
    // Gives the settings store and then the game store an in-memory back end over a dictionary of
    // their own kept for the whole process; a store missing under either name is made over it.
    static void RegisterDictionaryBackends();
    static MemoryEntries* GetMemoryEntries(corvane::String* name);

    // Compares the version stamp under the key in the game store with the steps and runs the
    // newer ones in ascending order. Each finished step is stamped and every store saved at once,
    // so that a failure or a kill resumes after the last finished step. Without a stamp and not
    // forced, the target version is stamped. A stamp newer than the target is save data of a later
    // game: it is reported and kept as it is, and the stores start over in memory (KeepSaveData).
    // True when a stamp was written.
    static bool UpgradeData(corvane::Array<DataUpgradeStep*>* steps, corvane::String* versionKey,
                            DataVersion* targetVersion, bool force);
    static bool UpgradeDataIfNeeded(corvane::Array<DataUpgradeStep*>* steps, corvane::String* versionKey,
                                    DataVersion* targetVersion);

    static corvane::String* GameStoreName();
    static corvane::String* SettingsStoreName();
    static constexpr char kGameStoreName[] = "game";
    static constexpr char kSettingsStoreName[] = "settings";

    // From now on the game and settings stores, and every preferences store made later, keep
    // their values in memory only: the device's save data is never written again in this run.
    static void KeepSaveData();
    static bool get_SaveDataKept() { return s_SaveDataKept; }

    static constexpr char kNewerSaveBefore[] = "The save data was written by a newer version of the game (";
    static constexpr char kNewerSaveMiddle[] = ") than this one (";
    static constexpr char kNewerSaveAfter[] =
        "); it is kept as it is, and this run plays from memory and saves nothing";

    static inline Stores* s_Stores = nullptr;
    static inline bool s_SaveDataKept = false;
    static inline MemoryEntries* s_GameEntries = nullptr;
    static inline MemoryEntries* s_SettingsEntries = nullptr;

private:
    static Stores* Table();
    // Runs the steps newer than the stored version; after each, its version is stamped under the
    // key and every store saved. The version reached: the stored one itself when no step ran.
    static DataVersion* RunUpgradeSteps(corvane::Array<DataUpgradeStep*>* steps, DataVersion* storedVersion,
                                        DataVersion* targetVersion, KeyValueStore* store, corvane::String* versionKey);
    static void Stamp(KeyValueStore* store, corvane::String* versionKey, DataVersion* version);
};
