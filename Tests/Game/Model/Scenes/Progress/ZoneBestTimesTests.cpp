/*
 * Checks how best times are submitted, repaired when read, and carried through the store. Some
 * tests work on a bare record; the others go through a model over m_ExtraStore with Set and Save,
 * then let a second model Load from the same store, so what they compare has passed through its
 * stored form. BestTimeKeyOf searches the raw keys, which lets a test replace a saved time with
 * text that Submit would not write.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace
{
class ZoneBestTimesTest : public kestrum::test::GameFixture
{
protected:
    // The store key of the zone's best time, as the model wrote it.
    std::string BestTimeKeyOf(ZoneId zone)
    {
        const std::string name = System::EnumServices::ToString(zone)->ToUtf8();
        for (const std::string& key : KeysOf(m_ExtraStore))
        {
            // A zone's record is kept under three keys, so the zone's name alone does not single
            // out the best time.
            if (key.find(ZoneBestTimes::kRecordsKey) != std::string::npos && key.find(name) != std::string::npos &&
                key.find("bestTime") != std::string::npos)
                return key;
        }
        // An empty string means the zone has no stored best time; the caller checks for it before
        // writing to the key.
        return {};
    }
};

TEST_F(ZoneBestTimesTest, OnlyAStrictlyFasterTimeImprovesAndNoTimeIsUnderOneSecond)
{
    ZoneTimeRecord* record = ZoneTimeRecord::New();
    EXPECT_FALSE(record->get_HasBestTime());
    const struct
    {
        float submitted;
        bool improved;
        float best;
    } steps[] = {{5.0f, true, 5.0f}, {7.0f, false, 5.0f}, {5.0f, false, 5.0f}, {0.4f, true, 1.0f}, {1.0f, false, 1.0f}};
    // The steps share one record, so their order counts. 0.4 beats 5 and is kept as 1, after which
    // a submitted 1.0 merely equals the best and is no improvement.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.submitted);
        EXPECT_EQ(record->Submit(step.submitted), step.improved);
        EXPECT_FLOAT_EQ(record->get_BestTime(), step.best);
        EXPECT_TRUE(record->get_HasBestTime());
    }
    record->ClearBest();
    EXPECT_FALSE(record->get_HasBestTime());
    EXPECT_TRUE(record->Submit(30.0f)) << "the first time after a clear improves";
}

TEST_F(ZoneBestTimesTest, StoredTimesAreRepairedWhenRead)
{
    // 0.05 is too small to count and becomes 0, meaning no time, while 0.5 counts and is raised to
    // 1. Negative times and NaN also become 0.
    const struct
    {
        float stored;
        bool hasBest;
        float best;
    } cases[] = {
        {0.05f, false, 0.0f}, {0.5f, true, 1.0f}, {-3.0f, false, 0.0f}, {NAN, false, 0.0f}, {2.5f, true, 2.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        ZoneTimeRecord* record = ZoneTimeRecord::New();
        // Written straight to the field, past Submit, so the repair has to come from the getters.
        record->bestTime = c.stored;
        // This call comes before the field is compared, because it is the read that writes the
        // repaired value back.
        EXPECT_EQ(record->get_HasBestTime(), c.hasBest);
        EXPECT_FLOAT_EQ(record->bestTime, c.best) << "the repair is kept";
        EXPECT_FLOAT_EQ(record->get_BestTime(), c.best);
    }
}

TEST_F(ZoneBestTimesTest, TheFullRunKeepsItsLastTimeOfAtLeastOneSecond)
{
    FullRunTimeRecord* run = FullRunTimeRecord::New();
    EXPECT_TRUE(run->Submit(0.2f));
    EXPECT_FLOAT_EQ(run->lastTime, 1.0f);
    // The slower 12 replaces the last time but not the best, which stays at the 1 that 0.2 was
    // raised to.
    EXPECT_FALSE(run->Submit(12.0f));
    EXPECT_FLOAT_EQ(run->lastTime, 12.0f);
    EXPECT_FLOAT_EQ(run->get_BestTime(), 1.0f);
    run->RaiseHighest(4);
    // A lower mark after a higher one is ignored, so 4 stays.
    run->RaiseHighest(2);
    EXPECT_EQ(run->highest, 4);
    EXPECT_TRUE(run->get_HasHighest());
}

TEST_F(ZoneBestTimesTest, RecordsAndTheFullRunSurviveAReload)
{
    ZoneBestTimes* model = ZoneBestTimes::New(m_ExtraStore, false);
    EXPECT_EQ(model->Get(ZoneId::Woods), nullptr);
    ZoneTimeRecord* fresh = model->GetOrNew(ZoneId::Woods);
    EXPECT_FALSE(fresh->get_HasBestTime());
    EXPECT_EQ(model->Get(ZoneId::Woods), nullptr) << "the fallback record is not stored";
    fresh->Submit(42.0f);
    // The submit above changed a record the model does not hold yet; without this Set, Save would
    // have no Woods time to write.
    model->Set(ZoneId::Woods, fresh);
    // The full run's record belongs to the model, so it needs no Set.
    model->get_FullRun()->Submit(300.0f);
    model->Save();

    ZoneBestTimes* reloaded = ZoneBestTimes::New(m_ExtraStore, false);
    reloaded->Load();
    ASSERT_NE(reloaded->Get(ZoneId::Woods), nullptr);
    EXPECT_FLOAT_EQ(reloaded->Get(ZoneId::Woods)->get_BestTime(), 42.0f);
    EXPECT_FLOAT_EQ(reloaded->get_FullRun()->get_BestTime(), 300.0f);
    EXPECT_FLOAT_EQ(reloaded->get_FullRun()->lastTime, 300.0f);

    // Clear keeps the record and drops its time, while Set with null removes the record itself.
    reloaded->Clear(ZoneId::Woods);
    EXPECT_FALSE(reloaded->Get(ZoneId::Woods)->get_HasBestTime());
    reloaded->Set(ZoneId::Woods, nullptr);
    EXPECT_EQ(reloaded->Get(ZoneId::Woods), nullptr);

    reloaded->DeleteSaved();
    // A new model is needed to look at the store, since the reloaded one could still answer from
    // memory.
    ZoneBestTimes* empty = ZoneBestTimes::New(m_ExtraStore, false);
    empty->Load();
    EXPECT_EQ(empty->Get(ZoneId::Woods), nullptr);
    EXPECT_FALSE(empty->get_FullRun()->get_HasBestTime());
}

TEST_F(ZoneBestTimesTest, AStoredTimeOutOfRangeOrNotANumberLoadsRepaired)
{
    const struct
    {
        const char* storedText;
        bool hasBest;
        float best;
    } cases[] = {{"0.05", false, 0.0f}, {"0.5", true, 1.0f}, {"-7", false, 0.0f}, {"fast", false, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storedText);
        ZoneBestTimes* model = ZoneBestTimes::New(m_ExtraStore, false);
        ZoneTimeRecord* record = ZoneTimeRecord::New();
        // A valid time is saved first so that the key exists just as the model writes it; then its
        // value alone is replaced.
        record->Submit(9.0f);
        model->Set(ZoneId::Hills, record);
        model->Save();
        const std::string key = BestTimeKeyOf(ZoneId::Hills);
        ASSERT_FALSE(key.empty());
        m_ExtraStore->SetPrimitive(corvane::String::New(key.c_str()), corvane::String::New(c.storedText));

        ZoneBestTimes* reloaded = ZoneBestTimes::New(m_ExtraStore, false);
        reloaded->Load();
        ZoneTimeRecord* loaded = reloaded->GetOrNew(ZoneId::Hills);
        EXPECT_EQ(loaded->get_HasBestTime(), c.hasBest);
        EXPECT_FLOAT_EQ(loaded->get_BestTime(), c.best);
        // The cases share one store, so each removes what it saved before the next begins.
        reloaded->DeleteSaved();
    }
}
}

namespace
{
TEST_F(ZoneBestTimesTest, TheStoredKeysOfAZoneAreTheKeysItsRecordIsKeptUnder)
{
    ZoneBestTimes* model = ZoneBestTimes::New(m_ExtraStore, false);
    ZoneTimeRecord* record = ZoneTimeRecord::New();
    record->Submit(9.0f);
    model->Set(ZoneId::Hills, record);
    model->Save();
    std::set<std::string> stored;
    for (const std::string& key : KeysOf(m_ExtraStore))
    {
        if (key.find(System::EnumServices::ToString(ZoneId::Hills)->ToUtf8()) != std::string::npos)
            stored.insert(key);
    }
    std::set<std::string> named;
    for (corvane::String* key : *ZoneBestTimes::GetStoredKeys(ZoneId::Hills))
        named.insert(key->ToUtf8());
    // Two empty sets would be equal too, so the count keeps the comparison below from passing on
    // nothing.
    EXPECT_EQ(named.size(), 3u);
    EXPECT_EQ(named, stored);
    // The sets ignore order, but the position matters here: index 1 has to be the best time's key.
    EXPECT_EQ(ZoneBestTimes::GetStoredKeys(ZoneId::Hills)->get_Item(1)->ToUtf8(), BestTimeKeyOf(ZoneId::Hills));
}
}
