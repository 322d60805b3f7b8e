/*
 * Checks the collection of TimedStock entries held by TimedStockModel: looking entries up by key,
 * stocking and collecting them, and saving and loading them through the progress store. An entry
 * saves after a change only while a model holds it, which the tests follow by counting the saves
 * of the store. The clock stands still for a whole test, so ready times can be compared to the
 * tick.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/TimedStockModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int64_t kTimedStockNow = 638'000'000'000'000'000; // a fixed UTC instant, in ticks

class TimedStockModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        corvane::SetClockForTests(kTimedStockNow);
        m_Model = TimedStockModel::New(m_ProgressStore, false);
    }
    void TearDown() override
    {
        // The model is let go while the fixture's store still exists, before the base TearDown.
        if (m_Model != nullptr)
            m_Model->Release();
        m_Model = nullptr;
        // These three are static and outlive the fixture, so each test hands them on empty.
        TimedStock::Stocked = nullptr;
        TimedStock::Collected = nullptr;
        TimedStock::Counted = nullptr;
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    static corvane::String* Key(const char* text) { return corvane::String::New(text); }
    // The store may have been saved before a test takes its first count, so tests compare this
    // number before and after a call and not with a fixed total.
    size_t Saves() const { return SavesOf(m_ProgressStore).size(); }

    TimedStockModel* m_Model = nullptr;
};

TEST_F(TimedStockModelTest, AFreshEntryIsDueAtOnceAndHeldUnderItsKey)
{
    TimedStock* entry = m_Model->GetOrCreate(Key("mill"));
    ASSERT_NE(entry, nullptr);
    // The smallest date lies before the fixed clock, which is what makes a new entry due without
    // waiting.
    EXPECT_EQ(entry->readyTime.get_Ticks(), System::DateTime::get_MinValue().get_Ticks());
    EXPECT_EQ(entry->stock, 0);
    EXPECT_EQ(entry->uses, 0);
    EXPECT_EQ(entry->get_Key()->ToUtf8(), "mill");
    EXPECT_EQ(m_Model->GetOrCreate(Key("mill")), entry) << "one entry per key";
    EXPECT_EQ(m_Model->TryGet(Key("mill")), entry);
    EXPECT_EQ(m_Model->TryGet(Key("well")), nullptr);
    // A null key finds nothing and creates nothing; both methods answer null instead of raising an
    // exception.
    EXPECT_EQ(m_Model->TryGet(nullptr), nullptr);
    EXPECT_EQ(m_Model->GetOrCreate(nullptr), nullptr);
    EXPECT_TRUE(m_Model->Contains(entry));
    EXPECT_FALSE(m_Model->Contains(nullptr));
}

TEST_F(TimedStockModelTest, CollectHandsOverTheStockAndSetsTheNextTimeAhead)
{
    TimedStock* entry = m_Model->GetOrCreate(Key("mill"));
    entry->AddStock(4, System::TimeSpan::FromMinutes(2));
    // The ready time counts from now: two minutes past the fixed clock.
    EXPECT_EQ(entry->readyTime.get_Ticks(), kTimedStockNow + 2 * System::TimeSpan::kTicksPerMinute);
    entry->AddStock(3, System::TimeSpan::FromMinutes(1));
    // Stock adds up over calls, 4 and 3 making 7; the second call does not replace the first.
    EXPECT_EQ(entry->stock, 7);
    // The argument is the wait in minutes until the next time, not an amount. The whole stock is
    // handed over whatever the number is.
    EXPECT_EQ(entry->Collect(30), 7);
    EXPECT_EQ(entry->stock, 0);
    EXPECT_EQ(entry->readyTime.get_Ticks(), kTimedStockNow + 30 * System::TimeSpan::kTicksPerMinute);
    EXPECT_EQ(entry->Collect(5), 0) << "nothing is left to collect";
    entry->CountUse();
    entry->CountUse();
    EXPECT_EQ(entry->uses, 2);
}

TEST_F(TimedStockModelTest, EveryChangeOfAHeldEntrySavesAndForeignEntriesDoNot)
{
    TimedStock* held = m_Model->GetOrCreate(Key("mill"));
    // Carries the same key as the held entry but is another object, which shows that holding goes
    // by the entry itself and not by an equal key.
    TimedStock* detached = TimedStock::New(Key("mill"));
    TimedStockModel* other = TimedStockModel::New(m_ProgressStore, false);
    TimedStock* foreign = other->GetOrCreate(Key("well"));
    // The released model shares the store with m_Model. Its entry must have lost the link to it,
    // otherwise its changes would still show up as saves.
    other->Release();

    struct ChangeCase
    {
        const char* what;
        TimedStock* entry;
        // How much one change raises the number of saves: one for a held entry, none for the
        // others.
        size_t saves;
    };
    const ChangeCase cases[] = {
        {"held", held, 1}, {"detached with a held key", detached, 0}, {"of another model", foreign, 0}};
    for (const ChangeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        size_t before = Saves();
        c.entry->AddStock(1, System::TimeSpan::FromMinutes(1));
        EXPECT_EQ(Saves(), before + c.saves) << "stocked";
        // Counted anew before each change, so a change that saved twice could not make up for one
        // that did not save.
        before = Saves();
        c.entry->Collect(1);
        EXPECT_EQ(Saves(), before + c.saves) << "collected";
        before = Saves();
        c.entry->CountUse();
        EXPECT_EQ(Saves(), before + c.saves) << "counted";
    }
}

TEST_F(TimedStockModelTest, EntriesRoundTripAndTakeTheirKeysFromTheCollection)
{
    TimedStock* mill = m_Model->GetOrCreate(Key("mill"));
    mill->AddStock(5, System::TimeSpan::FromMinutes(10));
    mill->CountUse();
    // Set gives an entry the key it is placed under, so this first key is replaced by "well".
    TimedStock* placed = TimedStock::New(Key("not its key"));
    placed->stock = 2;
    m_Model->Set(Key("well"), placed);
    EXPECT_EQ(placed->get_Key()->ToUtf8(), "well");
    // Storage carrying another key than the collection's: the collection's wins.
    placed->key = Key("stale");
    // The key was assigned straight to the field, which saves nothing by itself, so the model is
    // written by hand.
    m_Model->Write();

    TimedStockModel* loaded = TimedStockModel::New(m_ProgressStore, true);
    loaded->Load();
    TimedStock* millAgain = loaded->TryGet(Key("mill"));
    ASSERT_NE(millAgain, nullptr);
    EXPECT_EQ(millAgain->stock, 5);
    EXPECT_EQ(millAgain->uses, 1);
    // The ready time comes back as an absolute instant, ten minutes past the fixed clock.
    EXPECT_EQ(millAgain->readyTime.get_Ticks(), kTimedStockNow + 10 * System::TimeSpan::kTicksPerMinute);
    EXPECT_EQ(millAgain->get_Key()->ToUtf8(), "mill");
    TimedStock* wellAgain = loaded->TryGet(Key("well"));
    ASSERT_NE(wellAgain, nullptr);
    EXPECT_EQ(wellAgain->stock, 2);
    EXPECT_EQ(wellAgain->get_Key()->ToUtf8(), "well");
}

TEST_F(TimedStockModelTest, SetWithoutAnEntryDoesNothingAndDeleteEmptiesTheModel)
{
    const size_t before = Saves();
    m_Model->Set(Key("mill"), nullptr);
    EXPECT_EQ(m_Model->TryGet(Key("mill")), nullptr);
    m_Model->GetOrCreate(Key("mill"))->AddStock(3, System::TimeSpan::FromMinutes(1));
    // Shows that something was stored, so the empty store after Delete is a result and not the
    // starting state.
    EXPECT_GT(Saves(), before);

    m_Model->Delete();
    EXPECT_EQ(m_Model->TryGet(Key("mill")), nullptr);
    // Searches for the storage key inside each key, so keys made by extending it are caught as
    // well.
    for (const std::string& key : KeysOf(m_ProgressStore))
        EXPECT_EQ(key.find(TimedStockModel::kStorageKey), std::string::npos) << key;
    TimedStockModel* loaded = TimedStockModel::New(m_ProgressStore, true);
    loaded->Load();
    EXPECT_EQ(loaded->TryGet(Key("mill")), nullptr);
}
}
