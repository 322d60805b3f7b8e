/*
 * Checks the claim counters of a PlayerProgress: five claims per id, a save for every claim,
 * loading by key, and zero after a progress reset. The fixture puts a probe on the class-level
 * ClaimCounter::Changed, then builds the progress and takes its counters. Tests compare the
 * probe's count with the saves of m_ProgressStore, and use a second model loaded from that store
 * to see what was written.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts the Changed announcements of every counter.
class ClaimProbe : public corvane::Object
{
    CORVANE_CLASS(ClaimProbe, corvane::Object)
    static void OnChanged(ClaimCounter*) { ++s_Changes; }
    // Shared by all tests of the process, so SetUp has to zero it before the probe is attached.
    static inline int s_Changes = 0;
};

class ClaimCountersTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        ClaimProbe::s_Changes = 0;
        m_Probe = System::MulticastDelegate::New(corvane::ClassOf<ClaimCounterChanged>(), nullptr,
                                                 *corvane::ClassOf<ClaimProbe>().FindMethod("OnChanged", 1));
        // The assignment replaces whatever was on the event. It therefore has to come before the
        // progress is created, or handlers added during that creation would be lost.
        ClaimCounter::Changed = static_cast<ClaimCounterChanged*>(m_Probe);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Counters = m_Progress->get_ClaimCounters();
    }
    void TearDown() override
    {
        // The progress's tap model and hero roster listen to class-level events that outlive the test.
        if (m_Progress != nullptr)
        {
            m_Progress->get_TapModel()->Release();
            m_Progress->get_Heroes()->Release();
        }
        ClaimCounter::Changed = nullptr;
        PlayerProgress::ResetDone = nullptr;
        // The game data goes after the progress's listeners have been released and before the base
        // fixture is torn down, the reverse of the order in SetUp.
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // A second model over the same store, loaded from it.
    ClaimCounters* Reloaded()
    {
        ClaimCounters* other = ClaimCounters::New(m_ProgressStore, true);
        other->Load();
        return other;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    System::MulticastDelegate* m_Probe = nullptr;
    PlayerProgress* m_Progress = nullptr;
    ClaimCounters* m_Counters = nullptr;
};

TEST_F(ClaimCountersTest, FiveClaimsAndNoMore)
{
    // Get makes the counter on first use, so id 7 needs no preparation. It starts at 0 claims with
    // 5 - 0 = 5 remaining.
    ClaimCounter* counter = m_Counters->Get(7);
    EXPECT_EQ(m_Counters->Get(7), counter) << "one counter per id";
    EXPECT_TRUE(counter->get_CanClaim());
    EXPECT_EQ(counter->get_Remaining(), 5);
    const size_t savesBefore = SavesOf(m_ProgressStore).size();
    for (int i = 0; i < 5; ++i)
        counter->Increment();
    EXPECT_FALSE(counter->get_CanClaim());
    EXPECT_EQ(counter->get_Remaining(), 0);
    EXPECT_EQ(ClaimProbe::s_Changes, 5);
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore + 5) << "every claim is saved at once";
    // At the limit, Increment does nothing: the count stays at 5, so the remaining claims cannot
    // fall below 0.
    counter->Increment();
    EXPECT_EQ(counter->count, 5);
    EXPECT_EQ(ClaimProbe::s_Changes, 5) << "a sixth claim raises nothing";
}

TEST_F(ClaimCountersTest, CountersComeBackWithTheirIdsFromTheKeys)
{
    m_Counters->Get(3)->Increment();
    m_Counters->Get(9)->Increment();
    m_Counters->Get(9)->Increment();
    // Counter 4 is created but not claimed, and has to read 0 after loading.
    m_Counters->Get(4);
    // A damaged stored id does not matter: the key names the counter.
    m_ProgressStore->Set<int32_t>(
        KeyValueStore::RecordFieldKey(StoredDictionaryTexts::EntryKey(corvane::String::New(ClaimCounters::kStorageKey),
                                                                      corvane::String::New("9")),
                                      corvane::String::New("id")),
        55);
    // Counter 9 must come back with id 9 and not the 55 written above, and its count of 2 must be
    // unharmed by the changed field.
    ClaimCounters* reloaded = Reloaded();
    EXPECT_EQ(reloaded->Get(3)->count, 1);
    EXPECT_EQ(reloaded->Get(9)->count, 2);
    EXPECT_EQ(reloaded->Get(9)->get_Id(), 9);
    EXPECT_EQ(reloaded->Get(4)->count, 0);
}

TEST_F(ClaimCountersTest, ACounterOfAnotherModelIsIgnoredAndMakesNoEntry)
{
    // This model shares the store but does not belong to the progress. Its counter still raises
    // the class-level event, which the running model hears and has to ignore.
    ClaimCounters* other = ClaimCounters::New(m_ProgressStore, true);
    ClaimCounter* foreign = other->Get(12);
    const size_t savesBefore = SavesOf(m_ProgressStore).size();
    foreign->Increment();
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore) << "the running model does not hold it";
    // A claim of its own makes the running model save. Had counter 12 slipped into it, this save
    // would write that counter too and the reload below would find a count of 1.
    m_Counters->Get(1)->Increment();
    EXPECT_EQ(Reloaded()->Get(12)->count, 0);
    // ContainsKey looks without creating, whereas Get(12) would itself make the entry whose
    // absence is being checked.
    EXPECT_FALSE(m_Counters->counters->ClaimCounters::Counters::Base::ContainsKey(12));
}

TEST_F(ClaimCountersTest, AfterAProgressResetEveryCounterReadsZero)
{
    m_Counters->Get(2)->Increment();
    m_Counters->Get(5)->Increment();
    m_Progress->Reset();
    // The counters are fetched again by id, because a pointer taken before the reset need not be
    // the one the model holds now.
    EXPECT_EQ(m_Counters->Get(2)->count, 0);
    EXPECT_EQ(m_Counters->Get(5)->count, 0);
    EXPECT_EQ(Reloaded()->Get(2)->count, 0) << "the store holds no counters either";
}
}

CORVANE_DEFINE_CLASS(ClaimProbe, GameAssembly, "Tests", "ClaimProbe", corvane::kClassPublic, CORVANE_METHOD(OnChanged))
