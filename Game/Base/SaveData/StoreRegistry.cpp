/*
 * Keeps the named stores in static state, decides whether they work on the device's preferences or
 * in memory, and brings the game store's data up to a target version. Upgrading reads the stamp
 * from the game store, so that store must be registered first. From there control goes one of
 * three ways: newer data switches the run to memory, stamped or forced data goes through the
 * steps, and fresh data just gets the target's stamp. The flag s_SaveDataKept steers which kind of
 * store is made afterwards.
 */
#include "Game/Base/SaveData/StoreRegistry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PlayerPrefsBackend.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"

#include <algorithm>

namespace
{
constexpr char kCheckingUpgrade[] = "Checking the save data for upgrades";
constexpr char kUpgradedFrom[] = "Save data upgraded from ";
constexpr char kUpgradedTo[] = " to ";
constexpr char kStampedFresh[] = "Fresh save data stamped with version ";
constexpr char kRunningStep[] = "Running a save-data upgrade step towards ";
}

StoreRegistry::Stores* StoreRegistry::Table()
{
    if (s_Stores == nullptr)
        s_Stores = Stores::New();
    return s_Stores;
}

void StoreRegistry::Register(corvane::String* name, KeyValueStore* store)
{
    Table()->Add(name, store);
}

KeyValueStore* StoreRegistry::Find(corvane::String* name)
{
    KeyValueStore* store = nullptr;
    Table()->TryGetValue(name, &store);
    return store;
}

corvane::String* StoreRegistry::GameStoreName()
{
    return corvane::String::New(kGameStoreName);
}

corvane::String* StoreRegistry::SettingsStoreName()
{
    return corvane::String::New(kSettingsStoreName);
}

void StoreRegistry::CreateDefaultStores()
{
    // Once the save data is kept, making the default stores again must not bring the device's
    // preferences back into the table.
    if (s_SaveDataKept)
    {
        RegisterDictionaryBackends();
        return;
    }
    PlayerPrefsBackend* preferences = PlayerPrefsBackend::New();
    KeyValueStore* game = KeyValueStore::New(preferences);
    KeyValueStore* settings = KeyValueStore::New(preferences);
    Register(GameStoreName(), game);
    Register(SettingsStoreName(), settings);
}

KeyValueStore* StoreRegistry::NewPreferencesStore()
{
    // The memory store gets entries of its own, shared neither with the registered stores nor with
    // an earlier call. It is not registered either, so SaveAll does not reach it.
    if (s_SaveDataKept)
        return KeyValueStore::New(DictionaryBackend::New(MemoryEntries::New()));
    return KeyValueStore::New(PlayerPrefsBackend::New());
}

void StoreRegistry::KeepSaveData()
{
    // Clear has to come first: it resets the flag set on the next line. It also empties the table,
    // so both names get new stores over memory alone instead of a further back end on a store of
    // the device.
    Clear();
    s_SaveDataKept = true;
    RegisterDictionaryBackends();
}

bool StoreRegistry::SaveAll()
{
    // A store that fails does not keep the others from saving.
    bool saved = true;
    // Save stands to the left of && so that it runs even after an earlier failure; the other way
    // round, the first false would skip the remaining stores.
    for (KeyValueStore* store : Table()->get_Values())
        saved = store->Save() && saved;
    return saved;
}

void StoreRegistry::Clear()
{
    // The memory entries are left alone, so a later in-memory store under the same name finds its
    // earlier values.
    s_Stores = Stores::New();
    s_SaveDataKept = false;
}

StoreRegistry::MemoryEntries* StoreRegistry::GetMemoryEntries(corvane::String* name)
{
    // A reference to the static field, so that the dictionary made below is kept there. Any name
    // other than the game store's selects the settings entries.
    MemoryEntries*& entries = corvane::String::op_Equality(name, GameStoreName()) ? s_GameEntries : s_SettingsEntries;
    if (entries == nullptr)
        entries = MemoryEntries::New();
    return entries;
}

void StoreRegistry::RegisterDictionaryBackends()
{
    for (corvane::String* name : {SettingsStoreName(), GameStoreName()})
    {
        DictionaryBackend* backend = DictionaryBackend::New(GetMemoryEntries(name));
        // A store already registered is extended in place, because registering its name a second
        // time would raise.
        if (KeyValueStore* store = Find(name))
            store->AddBackend(backend);
        else
            Register(name, KeyValueStore::New(backend));
    }
}

void StoreRegistry::Stamp(KeyValueStore* store, corvane::String* versionKey, DataVersion* version)
{
    store->Set<corvane::String*>(versionKey, version->ToString());
    SaveAll();
}

DataVersion* StoreRegistry::RunUpgradeSteps(corvane::Array<DataUpgradeStep*>* steps, DataVersion* storedVersion,
                                            DataVersion* targetVersion, KeyValueStore* store,
                                            corvane::String* versionKey)
{
    if (steps == nullptr)
        corvane::Raise(nullptr);
    // The whole array is checked before the sort and the first step: the comparison uses each
    // version, and a null met halfway would leave some steps already applied.
    for (size_t i = 0; i < steps->GetLength(); ++i)
    {
        if (steps->UncheckedAt(i) == nullptr || steps->UncheckedAt(i)->get_Version() == nullptr)
            corvane::Raise(nullptr);
    }
    // In place and without a buffer: the steps never leave the collector's sight.
    std::sort(steps->Data(), steps->Data() + steps->GetLength(),
              [](DataUpgradeStep* a, DataUpgradeStep* b) { return a->get_Version()->CompareTo(b->get_Version()) < 0; });
    // Starts as the very object passed in; UpgradeData compares the pointers to learn whether a
    // step ran.
    DataVersion* current = storedVersion;
    for (size_t i = 0; i < steps->GetLength(); ++i)
    {
        DataUpgradeStep* step = steps->UncheckedAt(i);
        // Compared with the version reached so far, not with the stored one. From 1.1 with steps
        // 1.0, 1.2, 1.2 and 2.0, the first is skipped, one 1.2 runs, its twin is skipped as equal,
        // and 2.0 runs. The sort is not stable, so which of two equal steps runs is not defined.
        if (step->get_Version()->CompareTo(current) <= 0)
            continue;
        GameLog::Info(corvane::String::Concat(corvane::String::New(kRunningStep), targetVersion->ToString()));
        step->Apply(targetVersion);
        current = step->get_Version();
        // The data now is at this step's version: a failure or a kill later resumes from here.
        Stamp(store, versionKey, current);
    }
    return current;
}

bool StoreRegistry::UpgradeData(corvane::Array<DataUpgradeStep*>* steps, corvane::String* versionKey,
                                DataVersion* targetVersion, bool force)
{
    KeyValueStore* store = Find(GameStoreName());
    if (store == nullptr || targetVersion == nullptr)
        corvane::Raise(nullptr);
    DataVersion* stored = DataVersion::New(store->Get<corvane::String*>(versionKey, nullptr));
    // Tested before force is looked at, so even a forced upgrade runs no steps on newer data.
    if (stored->CompareTo(targetVersion) > 0)
    {
        GameLog::Error(corvane::String::Concat(
            corvane::String::Concat(corvane::String::New(kNewerSaveBefore), stored->ToString()),
            corvane::String::Concat(
                corvane::String::Concat(corvane::String::New(kNewerSaveMiddle), targetVersion->ToString()),
                corvane::String::New(kNewerSaveAfter))));
        // This replaces the table: a game store found earlier, like the local one here, is no
        // longer the registered one and must be looked up again.
        KeepSaveData();
        return false;
    }
    // Forcing sends unstamped data through the steps as well. If none of them is newer, nothing is
    // stamped and the answer is false.
    if (force || !stored->IsZero())
    {
        GameLog::Breadcrumb(corvane::String::New(kCheckingUpgrade));
        DataVersion* reached = RunUpgradeSteps(steps, stored, targetVersion, store, versionKey);
        if (reached == stored)
            return false;
        GameLog::Info(
            corvane::String::Concat(corvane::String::Concat(corvane::String::New(kUpgradedFrom), stored->ToString()),
                                    corvane::String::Concat(corvane::String::New(kUpgradedTo), reached->ToString())));
        return true;
    }
    GameLog::Breadcrumb(corvane::String::Concat(corvane::String::New(kStampedFresh), targetVersion->ToString()));
    // No step runs on fresh data. With the target stamped, a later call passes over the steps up
    // to that version: after a stamp of 1.2, a 1.2 step is skipped and a 1.3 step runs.
    Stamp(store, versionKey, targetVersion);
    return true;
}

bool StoreRegistry::UpgradeDataIfNeeded(corvane::Array<DataUpgradeStep*>* steps, corvane::String* versionKey,
                                        DataVersion* targetVersion)
{
    return UpgradeData(steps, versionKey, targetVersion, false);
}

CORVANE_DEFINE_CLASS(StoreRegistry, GameAssembly, "", "StoreRegistry",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Stores, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_GameEntries, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_SettingsEntries, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_SaveDataKept, corvane::kFieldPrivate))
