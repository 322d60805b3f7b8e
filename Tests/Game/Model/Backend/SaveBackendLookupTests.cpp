/*
 * Builds key-value stores and downloaded records by hand and checks how back ends are found,
 * removed and read. The first test takes one store through adding and removing a back end by
 * class, then tries to remove the active back end of a second store. The other two put a value in
 * a StoreSnapshot and read it, either through a ServerSyncedBackend or directly, and compare the
 * result with the default passed in. Conversion warnings are counted in the fixture's log, which
 * keeps growing during a test, so the table test works with differences.
 */
#include "Game/Base/SaveData/BoxedValue.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/ServerSyncedBackend.h"
#include "Game/Model/Backend/StoreSnapshot.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Finding and removing a store's back ends by class, and the typed reads of a downloaded record.

namespace save_backend_lookup_tests
{
corvane::String* LookupText(const char* text)
{
    return corvane::String::New(text);
}

// The record holds a single pair, so a read either hits that key or misses altogether.
StoreSnapshot* RecordWith(const char* key, corvane::Object* value)
{
    StoreSnapshot* snapshot = StoreSnapshot::New(LookupText("progress"));
    snapshot->HasError = false;
    snapshot->Values->set_Item(LookupText(key), value);
    return snapshot;
}

class SaveBackendLookupTest : public kestrum::test::GameFixture
{
};

// RemoveBackend has three outcomes: true when an entry was taken out, false when no entry has the
// class, and an exception when the match is the active back end.
TEST_F(SaveBackendLookupTest, TheSyncedBackEndIsFoundAndRemovedByClassButNeverWhileActive)
{
    DictionaryBackend* preferences = DictionaryBackend::New(DictionaryBackend::Entries::New());
    ServerSyncedBackend* synced = ServerSyncedBackend::New(StoreSnapshot::New(LookupText("progress")));
    KeyValueStore* store = KeyValueStore::New(preferences);
    EXPECT_EQ(store->GetBackend<ServerSyncedBackend>(), nullptr);
    EXPECT_FALSE(store->RemoveBackend<ServerSyncedBackend>()) << "none listed";
    EXPECT_EQ(store->get_Backends()->get_Count(), 1);

    // Adding with false leaves preferences active, which is what lets the removal of synced
    // succeed below.
    store->AddBackend(synced, false);
    EXPECT_EQ(store->GetBackend<ServerSyncedBackend>(), synced);
    // Both listed back ends match the interface, so the order decides: preferences came in through
    // the constructor and stands before synced.
    EXPECT_EQ(store->GetBackend<IKeyValueBackend>(), preferences) << "the first in list order";
    EXPECT_TRUE(store->RemoveBackend<ServerSyncedBackend>());
    EXPECT_EQ(store->get_ActiveBackend(), preferences);
    EXPECT_FALSE(store->RemoveBackend<ServerSyncedBackend>()) << "a second removal finds nothing";
    EXPECT_EQ(store->get_Backends()->get_Count(), 1);

    // A null slot in the list is not taken for a missing back end.
    store->AddBackend(nullptr, false);
    // The list is now preferences and null. The null entry matches no class, so nothing is removed
    // and the count stays at 2.
    EXPECT_FALSE(store->RemoveBackend<ServerSyncedBackend>());
    EXPECT_EQ(store->get_Backends()->get_Count(), 2);

    // This store is built on synced, so synced is its active back end, and adding preferences with
    // false does not change that.
    KeyValueStore* syncedStore = KeyValueStore::New(synced);
    syncedStore->AddBackend(preferences, false);
    bool raised = false;
    try
    {
        syncedStore->RemoveBackend<ServerSyncedBackend>();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The flag is set only for this exception class, so a different script exception fails the
        // test just as no exception does.
        raised = std::string(thrown.GetException()->GetClass().GetName()) == "ArgumentException";
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(syncedStore->get_ActiveBackend(), synced);
    EXPECT_EQ(syncedStore->get_Backends()->get_Count(), 2);
}

struct StoredValueCase
{
    const char* name;
    // A function, so that the object is made when its row runs.
    corvane::Object* (*make)();
    int32_t asInt;
    float asFloat;
    const char* asText;
    bool asBool;
    // Warnings the four reads give together.
    int warnings;
};

TEST_F(SaveBackendLookupTest, AStoredValueReadsThroughEachGetterOrGivesItsDefaultWithAWarning)
{
    // Defaults: 99, 9.5, "def", true.
    const StoredValueCase cases[] = {
        {"a 64-bit integer", [] { return BoxedValue::Box<int64_t>(3); }, 3, 3.0f, "3", true, 0},
        {"a double", [] { return BoxedValue::Box<double>(2.5); }, 2, 2.5f, "2.5", true, 0},
        {"a text of digits", [] { return static_cast<corvane::Object*>(LookupText("12")); }, 12, 12.0f, "12", true, 1},
        {"a text of letters", [] { return static_cast<corvane::Object*>(LookupText("abc")); }, 99, 9.5f, "abc", true,
         3},
        {"a flag", [] { return BoxedValue::Box<bool>(false); }, 0, 0.0f, "False", false, 0},
        {"null", []() -> corvane::Object* { return nullptr; }, 99, 9.5f, "def", true, 3},
        {"an int64 past the int32 range", [] { return BoxedValue::Box<int64_t>(int64_t(1) << 40); }, 99,
         1099511627776.0f, "1099511627776", true, 1},
    };
    // The text 12 converts to int, float and string but not to bool, which gives its default and
    // the one warning. The text abc reads only as a string, so the other three reads warn. The
    // value 1 << 40 is 1099511627776, too large for an int32 but readable as a float and a string.
    for (const StoredValueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int before = EntriesContaining(StoreSnapshot::kUnconvertibleValue);
        ServerSyncedBackend* backend = ServerSyncedBackend::New(RecordWith("k", c.make()));
        EXPECT_EQ(backend->GetInt(LookupText("k"), 99), c.asInt);
        EXPECT_FLOAT_EQ(backend->GetFloat(LookupText("k"), 9.5f), c.asFloat);
        EXPECT_EQ(backend->GetString(LookupText("k"), LookupText("def"))->ToUtf8(), c.asText);
        EXPECT_EQ(backend->GetBool(LookupText("k"), true), c.asBool);
        EXPECT_EQ(EntriesContaining(StoreSnapshot::kUnconvertibleValue) - before, c.warnings);
    }
    // Two rows hold a string: one warning from 12 and three from abc make 4.
    EXPECT_EQ(EntriesContaining("key 'k' holds System.String"), 4) << "the warning names the key and the type";
}

TEST_F(SaveBackendLookupTest, AnAbsentKeyGivesTheDefaultInEveryGetterWithoutAWarning)
{
    StoreSnapshot* record = RecordWith("other", BoxedValue::Box<int32_t>(1));
    EXPECT_EQ(record->GetValue<int32_t>(LookupText("k"), 7), 7);
    EXPECT_FLOAT_EQ(record->GetValue<float>(LookupText("k"), 1.5f), 1.5f);
    EXPECT_EQ(record->GetValue<corvane::String*>(LookupText("k"), LookupText("d"))->ToUtf8(), "d");
    EXPECT_TRUE(record->GetValue<bool>(LookupText("k"), true));
    EXPECT_EQ(EntriesContaining(StoreSnapshot::kUnconvertibleValue), 0);
    // A missing key gives the default, but a missing dictionary does not: the read raises instead
    // of returning 7.
    record->Values = nullptr;
    EXPECT_THROW(record->GetValue<int32_t>(LookupText("k"), 7), corvane::ScriptThrow) << "no values at all";
}
}
