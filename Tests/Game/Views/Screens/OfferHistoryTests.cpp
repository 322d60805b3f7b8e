/*
 * Drives an OfferHistory through picking, showing, saving and deleting offers under a clock that
 * the tests set by hand. The fixture starts a PlayerProgress on installed game data and takes the
 * history from it; a test then builds offers, hands them over as one table and moves the time.
 * ShowRandomOffer records usage and asks for the reveal screen, while PickOffer tells what would
 * be drawn and counts nothing, so a pick can come before each show. The clock and the loader's
 * lists are static and outlive a test, which is why TearDown resets them.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/OfferHistory.h"
#include "Game/Model/Screens/OfferTable.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/RevealScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace
{
// maxCount takes effect only with hasMaxCount: an offer left at the defaults has a maxCount of 0
// and can still be drawn.
struct OfferValues
{
    const char* id;
    int32_t priority;
    bool hasMaxCount = false;
    int32_t maxCount = 0;
};

class OfferHistoryTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_History = m_Progress->get_OfferHistory();
        // Pinned before the test body runs, so a show without a call to At is recorded at exactly
        // m_Start, which the usage tests compare by ticks.
        corvane::SetClockForTests(m_Start.get_Ticks());
    }
    void TearDown() override
    {
        corvane::ClearClockForTests();
        m_History->Release();
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        // RevealRequested looks into the loader's entries; a request left over from one test would
        // pass for a request of the next.
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // Sets four fields and leaves the rest as construction made them, which is how the default
    // cooldown of 60 gets into the tests. Entry can be a derived type such as
    // ConditionalOfferEntry.
    template<class Entry = OfferEntry>
    Entry* NewOffer(const OfferValues& values)
    {
        auto* entry = static_cast<Entry*>(corvane::NewObject(corvane::ClassOf<Entry>()));
        entry->id = corvane::String::New(values.id);
        entry->priority = values.priority;
        entry->hasMaxCount = values.hasMaxCount;
        entry->maxCount = values.maxCount;
        return entry;
    }
    void UseTable(std::initializer_list<OfferEntry*> offers)
    {
        auto* table = static_cast<OfferTable*>(corvane::NewObject(corvane::ClassOf<OfferTable>()));
        table->entries = corvane::Array<OfferEntry*>::New(static_cast<int64_t>(offers.size()));
        size_t i = 0;
        for (OfferEntry* offer : offers)
            (*table->entries)[i++] = offer;
        m_History->set_Table(table);
    }
    // Counts from m_Start and not from the present test time, so At(59.0) followed by At(60.0)
    // stands at minute 60, not 119.
    void At(double minutes) { corvane::SetClockForTests(m_Start.AddMinutes(minutes).get_Ticks()); }
    static std::string IdOf(OfferEntry* entry) { return entry != nullptr ? entry->id->ToUtf8() : "(none)"; }
    static bool RevealRequested()
    {
        return ScreenLoader::GetEntry(RevealScreen::get_StaticSceneName(), false) != nullptr;
    }

    const System::DateTime m_Start = System::DateTime::Create(2026, 5, 1, 12, 0, 0);
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    OfferHistory* m_History = nullptr;
};

TEST_F(OfferHistoryTest, AShownOfferWaitsForItsCooldownAndStopsAtItsLimit)
{
    OfferEntry* limited = NewOffer({"limited", 1, true, 3});
    // Without a cooldown the limit alone decides; with the default 60 the second pick at the same
    // instant would already find nothing.
    limited->cooldownMinutes = 0;
    OfferEntry* plain = NewOffer({"plain", 2});
    UseTable({plain});
    EXPECT_EQ(plain->cooldownMinutes, 60);
    m_History->ShowRandomOffer();
    EXPECT_EQ(m_History->GetUsage(plain->id)->count, 1);
    struct Case
    {
        double minutes;
        const char* picked;
    };
    // Shown at minute 0 with a cooldown of 60: 59.99 still waits and 60.0 is free again, so the
    // bound itself counts as elapsed.
    for (const Case& c : {Case{59.0, "(none)"}, Case{59.99, "(none)"}, Case{60.0, "plain"}})
    {
        At(c.minutes);
        EXPECT_EQ(IdOf(m_History->PickOffer()), c.picked) << c.minutes << " minutes after";
    }

    UseTable({limited});
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(IdOf(m_History->PickOffer()), "limited");
        m_History->ShowRandomOffer();
    }
    EXPECT_EQ(m_History->PickOffer(), nullptr) << "shown three times";
    At(10000.0);
    EXPECT_EQ(m_History->PickOffer(), nullptr) << "never again";
}

TEST_F(OfferHistoryTest, OnlyTheOffersOfTheBestPriorityAreDrawn)
{
    UseTable({NewOffer({"two", 2}), NewOffer({"oneA", 1}), NewOffer({"oneB", 1}), NewOffer({"five", 5})});
    std::set<std::string> picked;
    // Fixed seeds make the draws repeatable, and forty of them let both offers tied at 1, the best
    // priority, turn up.
    for (int32_t seed = 1; seed <= 40; ++seed)
    {
        KestrumEngine::Random::set_seed(seed);
        picked.insert(IdOf(m_History->PickOffer()));
    }
    EXPECT_EQ(picked, (std::set<std::string>{"oneA", "oneB"}));
}

TEST_F(OfferHistoryTest, WithoutACandidateNothingOpensAndNoUsageChanges)
{
    OfferEntry* offer = NewOffer({"only", 1});
    UseTable({offer});
    m_History->ShowRandomOffer();
    EXPECT_TRUE(RevealRequested());
    ScreenLoader::entries = nullptr;
    At(30.0);
    m_History->ShowRandomOffer();
    EXPECT_FALSE(RevealRequested());
    OfferUsage* usage = m_History->GetUsage(offer->id);
    EXPECT_EQ(usage->count, 1);
    // Still the start and not minute 30: a show that finds nothing does not push the cooldown
    // back.
    EXPECT_EQ(usage->lastShown.get_Ticks(), m_Start.get_Ticks());
    UseTable({});
    m_History->ShowRandomOffer();
    EXPECT_FALSE(RevealRequested());
}

TEST_F(OfferHistoryTest, UsageComesBackFromTheStoreAndTheDeleteStepForgetsIt)
{
    OfferEntry* offer = NewOffer({"kept", 1});
    UseTable({offer});
    m_History->ShowRandomOffer();
    m_History->Write();
    OfferHistory* reloaded = OfferHistory::New(m_ProgressStore, true);
    reloaded->Load();
    ASSERT_NE(reloaded->GetUsage(offer->id), nullptr);
    EXPECT_EQ(reloaded->GetUsage(offer->id)->count, 1);
    EXPECT_EQ(reloaded->GetUsage(offer->id)->lastShown.get_Ticks(), m_Start.get_Ticks());
    m_History->Delete();
    EXPECT_EQ(m_History->GetUsage(offer->id), nullptr);
    // No Write follows the Delete, so a fresh history that finds nothing shows that Delete clears
    // the store as well as the memory.
    OfferHistory* afterDelete = OfferHistory::New(m_ProgressStore, true);
    afterDelete->Load();
    EXPECT_EQ(afterDelete->GetUsage(offer->id), nullptr);
}

TEST_F(OfferHistoryTest, ConditionalOffersFollowTheirConditions)
{
    // For condition 1 the stage bound is strict, 20 fails and 21 passes, and stage 100 without a
    // purchase fails too. For condition 2 it lies between 55 and 56. The values 0 and 7 restrict
    // nothing, so stage 1 without a purchase is enough.
    struct Case
    {
        int32_t condition;
        int32_t highestStage;
        int32_t purchases;
        bool available;
    };
    // The first condition needs a purchase and a stage past 20; this host has no companion
    // application, so the second depends on the stage alone.
    const Case cases[] = {{1, 100, 0, false}, {1, 21, 1, true}, {1, 20, 3, false}, {1, 100, 2, true},
                          {2, 55, 0, false},  {2, 56, 0, true}, {0, 1, 0, true},   {7, 1, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "condition " << c.condition << ", stage " << c.highestStage << ", "
                                        << c.purchases << " purchases");
        auto* offer = NewOffer<ConditionalOfferEntry>({"conditional", 1});
        offer->condition = c.condition;
        m_Progress->get_StageProgress()->highestStage = c.highestStage;
        m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), c.purchases);
        EXPECT_EQ(offer->IsAvailable(), c.available);
    }
}
}
