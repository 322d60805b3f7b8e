/*
 * Drives a whole hero roster through buying, saving, loading, resetting, attacking and earning
 * coins. The fixture installs game data, coin types and a catalogue of three heroes, then runs a
 * player progress and takes its roster. Coins come from that progress's wallet, and saved rosters
 * are read back by a second progress over the same stores. The roster and hero events and the
 * catalogue are static, so teardown clears them. Several queries fill in missing state as they
 * answer, which makes the order of some checks matter.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/ActiveHeroEntry.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroMilestone.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Stats/HeroKindEntry.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace HeroRosterProbe
{
// Notes the roster's and the heroes' events in the order they were raised.
class RosterListener : public corvane::Object
{
    // The handlers are static and append to one shared list, which SetUp empties for each test.
    CORVANE_CLASS(RosterListener, corvane::Object)
    static void OnUnlocked(HeroUnlockedArgs* args)
    {
        s_Events.push_back(std::string(args->isFirstUnlock ? "first unlock " : "unlock ") +
                           args->hero->get_Definition()->id->ToUtf8());
    }
    static void OnLevelBought(HeroState* hero) { s_Events.push_back("bought " + hero->get_Definition()->id->ToUtf8()); }
    static void OnAttack(HeroState* hero) { s_Events.push_back("attack " + hero->get_Definition()->id->ToUtf8()); }
    static inline std::vector<std::string> s_Events;
};
}

// Listen finds handlers by name, so a new one must be registered here too.
CORVANE_DEFINE_CLASS(HeroRosterProbe::RosterListener, GameAssembly, "Tests", "RosterListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnUnlocked), CORVANE_METHOD(OnLevelBought), CORVANE_METHOD(OnAttack))

namespace
{
using HeroRosterProbe::RosterListener;
using KestrumEngine::ScriptableObject;

// Takes the event field by reference and stores the combined delegate back, so handlers already
// there stay. The null target fits the static handlers, and the 1 asks for the overload with one
// parameter. The name is not checked: an unregistered one would be dereferenced.
template<class Event>
void Listen(Event*& event, const char* method)
{
    event = static_cast<Event*>(System::MulticastDelegate::Combine(
        event, System::MulticastDelegate::New(corvane::ClassOf<Event>(), nullptr,
                                              *corvane::ClassOf<RosterListener>().FindMethod(method, 1))));
}

// Three heroes over tiers of 50 levels: the starter "Aldric" of the first kind, "Brenna" and
// "Corwin" of the second; first levels cost 100, 200 and 300 coins.
class HeroRosterTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 3);
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        const char* ids[] = {"Aldric", "Brenna", "Corwin"};
        m_Catalog = ScriptableObject::CreateInstance<HeroCatalog>();
        m_Catalog->definitions = corvane::Array<HeroDefinition*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            // No upgrades, so below level 50 damage is simply 10 + 2 x (level - 1). First prices
            // are 100, 200 and 300.
            HeroRow* row = m_Installed->SetHeroRow(i, 100.0 * (i + 1), 1.25f, 10.0, 2.0, {});
            row->kind = static_cast<int32_t>(i == 0 ? HeroKind::First : HeroKind::Second);
            m_Heroes[i] = kestrum::test::NewHeroDefinition(ids[i]);
            (*m_Catalog->definitions)[i] = m_Heroes[i];
        }
        // Installed before the progress is created, so that its roster can already find the
        // definitions.
        InstallCatalog(m_Catalog);
        m_Progress = NewProgress();
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Roster = m_Progress->get_Heroes();
        RosterListener::s_Events.clear();
    }
    void TearDown() override
    {
        // Handlers added by Listen would otherwise still be called in later tests.
        HeroRoster::HeroUnlocked = nullptr;
        HeroRoster::HeroLevelBought = nullptr;
        HeroState::AttackDue = nullptr;
        InstallCatalog(nullptr);
        m_CoinTypes.reset();
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Also drops the static index, which is needed even for the same catalogue object once its
    // definitions have changed.
    static void InstallCatalog(HeroCatalog* catalog)
    {
        HeroCatalog::instance = catalog;
        HeroCatalog::definitionIndex = nullptr;
    }
    // Each progress uses the fixture's same stores, so a new one can load what an earlier one
    // wrote.
    PlayerProgress* NewProgress()
    {
        return PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    }
    Currency* Coins() { return m_Progress->get_Wallet()->get_Coins(); }
    static double FirstCost(HeroDefinition* definition) { return definition->GetFirstLevelStats()->get_Cost(); }
    // Adds a hero without charging coins and brings its stats up to its level. Despite the name,
    // level 0 gives a hero that is known but not owned.
    HeroState* Owned(int32_t index, int32_t level)
    {
        HeroState* hero = m_Roster->AddHero(m_Heroes[index], level);
        hero->RecomputeStats();
        return hero;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    HeroCatalog* m_Catalog = nullptr;
    HeroDefinition* m_Heroes[3] = {};
    PlayerProgress* m_Progress = nullptr;
    HeroRoster* m_Roster = nullptr;
};

TEST_F(HeroRosterTest, UnlockingPaysTheFirstLevelOnceAndLevellingUpUnlocksAHeroNotOwned)
{
    Listen(HeroRoster::HeroUnlocked, "OnUnlocked");
    Listen(HeroRoster::HeroLevelBought, "OnLevelBought");
    const double aldric = FirstCost(m_Heroes[0]);
    EXPECT_FALSE(m_Roster->Unlock(m_Heroes[0], false)) << "no coins";
    // A refused unlock must leave no entry behind.
    EXPECT_EQ(m_Roster->GetHero(m_Heroes[0]), nullptr);
    Coins()->Add(aldric + 5.0);
    EXPECT_TRUE(m_Roster->Unlock(m_Heroes[0], false));
    EXPECT_EQ(Coins()->get_Balance(), 5.0);
    EXPECT_FALSE(m_Roster->Unlock(m_Heroes[0], false)) << "already owned";
    EXPECT_EQ(Coins()->get_Balance(), 5.0);
    EXPECT_TRUE(m_Roster->Unlock(m_Heroes[1], true));
    EXPECT_EQ(Coins()->get_Balance(), 5.0) << "a free unlock takes nothing";

    // Tops the balance of 5 up to exactly Corwin's first price of 300, so success must bring it to
    // 0.
    Coins()->Add(FirstCost(m_Heroes[2]) - 5.0);
    EXPECT_TRUE(m_Roster->LevelUp(m_Heroes[2]));
    EXPECT_EQ(Coins()->get_Balance(), 0.0);
    EXPECT_EQ(m_Roster->GetHero(m_Heroes[2])->get_Level(), 1);
    // Levelling up a hero not yet owned raises both events, the unlock first; a plain unlock
    // raises no "bought".
    EXPECT_EQ(RosterListener::s_Events, (std::vector<std::string>{"first unlock Aldric", "first unlock Brenna",
                                                                  "first unlock Corwin", "bought Corwin"}));

    HeroState* aldricState = m_Roster->GetHero(m_Heroes[0]);
    // From level 1 to 2 costs 100 x 1.25 = 125 coins. The refusal at 124 shows that the full price
    // is needed.
    const double price = aldricState->GetStats()->get_NextCost();
    Coins()->Add(price - 1.0);
    EXPECT_FALSE(m_Roster->LevelUp(m_Heroes[0])) << "one coin short";
    EXPECT_EQ(aldricState->get_Level(), 1);
    Coins()->Add(1.0);
    EXPECT_TRUE(m_Roster->LevelUp(m_Heroes[0]));
    EXPECT_EQ(aldricState->get_Level(), 2);
    EXPECT_EQ(Coins()->get_Balance(), 0.0);
    EXPECT_TRUE(m_Roster->levelledSinceStart->Contains(aldricState));
    EXPECT_EQ(m_Roster->get_OwnedCount(), 3);
    // Aldric at 2 plus Brenna and Corwin at 1 each make 4; the second kind holds only the latter
    // two.
    EXPECT_EQ(HeroRoster::SumLevels(m_Roster), 4);
    EXPECT_EQ(m_Roster->SumLevelsOfKind(HeroKind::Second), 2);
}

TEST_F(HeroRosterTest, AnUnlockSavesWithinOneSecondAndABoughtLevelWithinTwo)
{
    Coins()->Add(1e6);
    const auto saves = [this] { return SavesOf(m_ProgressStore).size(); };
    // Counted before the purchases so that later checks measure only the saves they cause.
    const size_t before = saves();
    // Frames of 0.25 s: the unlock's save comes within 1.25 s, the level's after 1.25 s.
    ASSERT_TRUE(m_Roster->Unlock(m_Heroes[0], false));
    m_Loop->RunFrames(2);
    EXPECT_EQ(saves(), before) << "0.5 s after the unlock";
    m_Loop->RunFrames(3);
    EXPECT_EQ(saves(), before + 1) << "1.25 s after the unlock";
    ASSERT_TRUE(m_Roster->LevelUp(m_Heroes[0]));
    // Still no save after the same 1.25 s that were enough for the unlock, so the longer delay of
    // a bought level is visible.
    m_Loop->RunFrames(5);
    EXPECT_EQ(saves(), before + 1) << "1.25 s after the level";
    m_Loop->RunFrames(4);
    EXPECT_EQ(saves(), before + 2) << "2.25 s after the level";
}

TEST_F(HeroRosterTest, TheStoredRosterComesBackInOrderWithItsActiveHeroes)
{
    Owned(1, 7)->resetCount = 2;
    Owned(0, 3);
    // Level 0 with one reset: a hero from an earlier run that is not owned now. It must still come
    // back from the store.
    HeroState* known = Owned(2, 0);
    known->resetCount = 1;
    // Makes a hero of level 0 active on purpose; loading has to drop it from the line-up.
    m_Roster->SetActive(HeroKind::Second, m_Heroes[2]->id);
    m_Roster->SetActive(HeroKind::First, m_Heroes[0]->id);
    m_Roster->Write();

    HeroRoster* loaded = NewProgress()->get_Heroes();
    loaded->Load();
    ASSERT_EQ(loaded->get_Heroes()->get_Count(), 3);
    const char* order[] = {"Brenna", "Aldric", "Corwin"};
    const int32_t levels[] = {7, 3, 0};
    for (int32_t i = 0; i < 3; ++i)
    {
        HeroState* hero = loaded->get_Heroes()->get_Item(i);
        EXPECT_EQ(hero->get_Definition()->id->ToUtf8(), order[i]);
        EXPECT_EQ(hero->get_Level(), levels[i]);
        EXPECT_EQ(loaded->GetHero(hero->get_Definition()->id), hero);
    }
    EXPECT_EQ(loaded->GetHero(m_Heroes[1])->get_ResetCount(), 2);
    // The highest level was never set by hand; it follows the level of 7.
    EXPECT_EQ(loaded->GetHero(m_Heroes[1])->get_HighestLevel(), 7);
    EXPECT_EQ(loaded->GetActiveEntry(HeroKind::First)->activeHeroId->ToUtf8(), "Aldric");
    EXPECT_EQ(loaded->GetActiveEntry(HeroKind::First)->get_Kind(), HeroKind::First);
    // Must come before the GetActiveId call below, which fills the empty entry with an owned hero.
    EXPECT_TRUE(corvane::String::IsNullOrEmpty(loaded->GetActiveEntry(HeroKind::Second)->activeHeroId))
        << "Corwin is level 0";
    EXPECT_EQ(loaded->GetActiveId(HeroKind::Second)->ToUtf8(), "Brenna") << "the first owned hero of the kind";
    // The id chosen by the query was also written into the entry.
    EXPECT_EQ(loaded->GetActiveEntry(HeroKind::Second)->activeHeroId->ToUtf8(), "Brenna");
    // No hero of the third kind exists, so there is nothing to choose and the id stays empty.
    EXPECT_TRUE(corvane::String::IsNullOrEmpty(loaded->GetActiveId(HeroKind::Third)));

    loaded->Delete();
    EXPECT_EQ(loaded->get_Heroes()->get_Count(), 0);
    // A fresh roster over the same stores shows that the saved entries are gone too, not just
    // those in memory.
    HeroRoster* emptied = NewProgress()->get_Heroes();
    emptied->Load();
    EXPECT_EQ(emptied->get_Heroes()->get_Count(), 0);
}

TEST_F(HeroRosterTest, ADamagedStoredRosterIsRepairedAndAnUnknownHeroAddsNothing)
{
    Owned(0, 1);
    m_Roster->AddHero(m_Heroes[1], 1);
    m_Roster->Write();
    // The stored levels are damaged, and Brenna's definition leaves the catalogue.
    HeroState* damaged = HeroState::New(-5);
    damaged->resetCount = -1;
    // Overwrites the stored entry directly, so the bad numbers get into the store and are met only
    // on loading.
    m_Roster->heroes->WriteEntry(m_Heroes[0]->id, damaged);
    (*m_Catalog->definitions)[1] = nullptr;
    // Without dropping the index, Brenna would still be found through the old lookup.
    InstallCatalog(m_Catalog);

    HeroRoster* loaded = NewProgress()->get_Heroes();
    loaded->Load();
    ASSERT_EQ(loaded->get_Heroes()->get_Count(), 2);
    EXPECT_EQ(loaded->GetHero(m_Heroes[0])->get_Level(), 0);
    EXPECT_EQ(loaded->GetHero(m_Heroes[0])->get_ResetCount(), 0);
    HeroState* orphan = loaded->GetHero(corvane::String::New("Brenna"));
    ASSERT_NE(orphan, nullptr);
    // The entry is kept though its definition is gone, so code that walks the roster must expect a
    // null definition.
    EXPECT_EQ(orphan->get_Definition(), nullptr);
    // Aldric was repaired to level 0 and Brenna has no stats, so neither adds damage.
    EXPECT_EQ(loaded->GetTotalBaseDamage(), 0.0);
    EXPECT_EQ(loaded->GetTotalDamage(), 0.0);
    EXPECT_EQ(loaded->GetKindRawDamage(HeroKind::Second), 0.0);
}

TEST_F(HeroRosterTest, ANewRunKeepsEveryKnownHeroAtLevelZeroWithOneMoreReset)
{
    (*m_Installed->data->stageTable->rows)[0]->unlocksHero = m_Heroes[2];
    HeroState* starter = Owned(0, 12);
    HeroState* strong = Owned(1, 50);
    m_Roster->Reset();
    ASSERT_EQ(m_Roster->get_Heroes()->get_Count(), 3);
    HeroState* aldric = m_Roster->GetHero(m_Heroes[0]);
    HeroState* brenna = m_Roster->GetHero(m_Heroes[1]);
    HeroState* corwin = m_Roster->GetHero(m_Heroes[2]);
    // A reset puts new state objects in place; pointers taken beforehand no longer refer to the
    // roster's heroes.
    EXPECT_NE(aldric, starter);
    EXPECT_EQ(aldric->get_Level(), 1);
    EXPECT_EQ(aldric->get_ResetCount(), 1);
    // The best level of the earlier run survives the reset, although the level itself starts again
    // at 1.
    EXPECT_EQ(aldric->get_HighestLevel(), 12);
    EXPECT_NE(brenna, strong);
    // Only the starter and the stage's reward hero begin owned; Brenna stays in the roster at
    // level 0.
    EXPECT_EQ(brenna->get_Level(), 0);
    EXPECT_EQ(brenna->get_ResetCount(), 1);
    EXPECT_GE(brenna->get_HighestLevel(), 50);
    EXPECT_EQ(corwin->get_Level(), 1) << "the first stage's reward hero";
    // Brenna is no longer owned, which leaves Corwin as the second kind's only candidate.
    EXPECT_EQ(m_Roster->GetActiveId(HeroKind::Second)->ToUtf8(), "Corwin");
    EXPECT_EQ(m_Roster->get_Heroes()->get_Item(0), aldric);
}

TEST_F(HeroRosterTest, AMissingStarterHeroIsLoggedAndNothingTakesItsPlace)
{
    (*m_Catalog->definitions)[0] = nullptr;
    // Rebuilds the lookup without Aldric, so the starter cannot be found.
    InstallCatalog(m_Catalog);
    m_Roster->ResetForRebirth();
    EXPECT_EQ(m_Roster->get_Heroes()->get_Count(), 0);
    EXPECT_EQ(ErrorsContaining(std::string(HeroRoster::kMissingStarterError) + HeroRoster::kStarterHeroId), 1)
        << "the error names the missing hero";
}

TEST_F(HeroRosterTest, QueriesOverAnEmptyAndAFullRoster)
{
    EXPECT_EQ(m_Roster->GetRandomHero(), nullptr);
    EXPECT_EQ(m_Roster->GetStrongestHero(), nullptr);
    EXPECT_FALSE(m_Roster->get_AnyOwned());
    // With nothing owned, the cheapest unlock and the cheapest price are the same: Aldric's 100.
    EXPECT_EQ(m_Roster->GetCheapestUnlockCost(), FirstCost(m_Heroes[0]));
    EXPECT_EQ(m_Roster->GetCheapestPrice(), FirstCost(m_Heroes[0]));

    Owned(0, 0);
    HeroState* brenna = Owned(1, 5);
    Owned(2, 5);
    // Both stand at level 5 with 10 + 2 x 4 = 18 damage, so the tie goes to the one added earlier.
    EXPECT_EQ(m_Roster->GetStrongestHero(), brenna) << "the first of equal heroes";
    EXPECT_EQ(m_Roster->GetCheapestUnlockCost(), FirstCost(m_Heroes[0])) << "level 0 counts as not owned";
    m_Roster->GetHero(m_Heroes[0])->level = 1;
    // Writing the level field directly does not update the stats, and the price check below reads
    // them.
    m_Roster->GetHero(m_Heroes[0])->RecomputeStats();
    // The largest finite double stands for "nothing left to unlock", so a comparison with any
    // balance below it fails.
    EXPECT_EQ(m_Roster->GetCheapestUnlockCost(), 1.7976931348623157e308);
    // Aldric's next level costs 125, below Brenna's price of about 610 for level 6.
    EXPECT_EQ(m_Roster->GetCheapestPrice(), m_Roster->GetHero(m_Heroes[0])->GetStats()->get_NextCost());
    HeroState* picked = m_Roster->GetRandomHero();
    EXPECT_NE(picked, nullptr);
    EXPECT_TRUE(m_Roster->get_AnyOwned());
    EXPECT_TRUE(m_Roster->IsOwned(corvane::String::New("Brenna")));
    EXPECT_FALSE(m_Roster->IsOwned(corvane::String::New("Dalia")));
    EXPECT_EQ(m_Roster->GetHero(corvane::String::Empty()), nullptr);
    EXPECT_EQ(m_Roster->GetOwnedHero(m_Heroes[1]), brenna);
}

TEST_F(HeroRosterTest, TheWalletAffordsTheCheapestHeroOnceItsCoinsCoverTheLowestPrice)
{
    Wallet* wallet = m_Progress->get_Wallet();
    const double unlock = FirstCost(m_Heroes[0]);
    Coins()->Add(unlock - 1.0);
    EXPECT_FALSE(wallet->CanAffordCheapestHero());
    Coins()->Add(1.0);
    EXPECT_TRUE(wallet->CanAffordCheapestHero()) << "exactly the cheapest unlock";
    // Adds Aldric without spending, so the balance is still 100 while the cheapest price rises to
    // 125, the lower of his next level and Brenna's 200.
    Owned(0, 1);
    const double nextLevel = m_Roster->GetHero(m_Heroes[0])->GetStats()->get_NextCost();
    const double lowest = std::min(nextLevel, FirstCost(m_Heroes[1]));
    // Guards the next check: if the price had not risen, refusing the same balance would prove
    // nothing.
    ASSERT_GT(lowest, unlock);
    EXPECT_FALSE(wallet->CanAffordCheapestHero()) << "Aldric's unlock is no price any more";
    Coins()->Add(lowest - unlock);
    EXPECT_TRUE(wallet->CanAffordCheapestHero());
}

TEST_F(HeroRosterTest, KindDamageSumsTheOwnedHeroesOfTheKindTimesItsMultiplier)
{
    HeroKindEntry* entry = HeroKindEntry::New(HeroKind::Second);
    entry->attackInterval = 0.5f;
    entry->damageMultiplier = 1.5f;
    m_Progress->get_Stats()->SetKindEntry(entry);
    Owned(0, 1);
    HeroState* brenna = Owned(1, 1);
    Owned(2, 0);
    // Brenna's 10 x 1.5 = 15. Corwin has the same kind but level 0.
    EXPECT_EQ(m_Roster->GetKindRawDamage(HeroKind::Second), 15.0) << "no interval, level-0 heroes add nothing";
    EXPECT_EQ(brenna->GetKindDamage(), 15.0);
    EXPECT_EQ(m_Roster->GetKindBaseDamage(HeroKind::Second), 30.0) << "the interval of 0.5 s doubles it";
    // 30 from the second kind plus Aldric's 10, whose kind has no entry set here.
    EXPECT_EQ(m_Roster->GetTotalBaseDamage(), 40.0);
    // The kind's own multiplier of 1.5 does not count as a boost; the global factor set next does.
    EXPECT_TRUE(HeroRoster::get_IsUnboosted());
    m_Progress->get_Stats()->SetGlobalFactors(2.0f, 1.0f);
    EXPECT_FALSE(HeroRoster::get_IsUnboosted());
}

TEST_F(HeroRosterTest, CoinsOverASpanCountTheCapAndRoundTenthsUp)
{
    (*m_Installed->values->rows)[Progression::kElapsedTimeCapRow]->value = 99.0;
    m_Progress->get_Stats()->SetEntry(StatEntry::New(HeroRoster::kSecondCoinStat, 2.0f, 1.0f, false));
    HeroState* hero = Owned(0, 1);
    double gain = 0.0;
    const double perSecond = hero->GetBaseDamage(gain);
    ASSERT_EQ(perSecond, 10.0);
    const System::DateTime from = System::DateTime::get_UtcNow();
    double raw = 0.0;
    // A span that runs backwards gives 0, not a negative amount.
    EXPECT_EQ(m_Roster->GetDamageBetween(from, from.AddSeconds(-5.0), raw), 0.0);
    // The row value of 99 makes a cap of 100 s, so 500 s at 10 damage a second give only 1000.
    EXPECT_EQ(m_Roster->GetDamageBetween(from, from.AddSeconds(500.0), raw), 1000.0) << "a cap of 100 s";
    EXPECT_EQ(m_Roster->GetCoinFactor(false), 2.0);
    EXPECT_EQ(m_Roster->GetCoinsBetween(from, from.AddSeconds(1.1), raw), 4.0) << "2 * ceil(11 / 10)";
    EXPECT_DOUBLE_EQ(raw, 4.0);
    // The cap's 1000 damage, divided by ten and doubled by the coin factor.
    EXPECT_EQ(m_Roster->GetMaxOfflineCoins(), 200.0);
    // A given span is not divided by ten: 3 s x 10 damage x 2 = 60.
    EXPECT_EQ(m_Roster->GetCoinsForSpan(System::TimeSpan::FromSeconds(3.0)), 60.0);
}

TEST_F(HeroRosterTest, OnlyTheActiveOwnedHeroOfAKindAttacksAndNoneWhileLocked)
{
    Listen(HeroState::AttackDue, "OnAttack");
    Owned(0, 1);
    Owned(1, 1);
    Owned(2, 1);
    m_Roster->SetActive(HeroKind::Second, m_Heroes[2]->id);
    m_Progress->get_GameplayLocks()->locked = true;
    m_Roster->Tick(0.5f);
    EXPECT_TRUE(RosterListener::s_Events.empty());
    EXPECT_EQ(m_Roster->GetHero(m_Heroes[1])->attackTimer, 0.0f) << "timers stand still while locked";
    m_Progress->get_GameplayLocks()->locked = false;
    m_Progress->get_GameplayLocks()->halted = true;
    m_Roster->Tick(0.5f);
    EXPECT_TRUE(RosterListener::s_Events.empty()) << "the halt flag stops automatic play too";
    m_Progress->get_GameplayLocks()->halted = false;
    // Goes through the progress this time, which shows that its tick reaches the roster.
    m_Progress->Tick(0.5f);
    EXPECT_EQ(RosterListener::s_Events, (std::vector<std::string>{"attack Corwin"}))
        << "Aldric has no active entry yet, Brenna is not active";
    // Timers of owned heroes run down even while they are not active, so Brenna is already due but
    // does not attack.
    EXPECT_LT(m_Roster->GetHero(m_Heroes[1])->attackTimer, 0.0f);
    // Called for its side effect: it enters Aldric as the first kind's active hero, and his timer
    // is already due. Corwin's was restarted by his attack, so 0.1 s brings no second one.
    m_Roster->GetActiveId(HeroKind::First);
    m_Roster->Tick(0.1f);
    EXPECT_EQ(RosterListener::s_Events, (std::vector<std::string>{"attack Corwin", "attack Aldric"}));
    EXPECT_EQ(m_Roster->GetActiveHeroes()->get_Count(), 2);
}
}

namespace
{
TEST_F(HeroRosterTest, CoinsForDaysAndTheTimeToEarnFollowTheBaseDamageAndTheCap)
{
    EXPECT_EQ(m_Roster->GetCoinsForDays(3.0), 0.0) << "no owned hero earns nothing";
    // Even an amount of 0 has no time when there is no income.
    EXPECT_EQ(m_Roster->GetTimeToEarn(0.0), System::TimeSpan::get_MaxValue()) << "nothing is earned a second";

    (*m_Installed->values->rows)[Progression::kElapsedTimeCapRow]->value = 99.0;
    m_Progress->get_Stats()->SetEntry(StatEntry::New(HeroRoster::kSecondCoinStat, 2.0f, 1.0f, false));
    Owned(0, 1);
    const struct
    {
        double days;
        double coins;
    } days[] = {{1.0, 2.0 * 86400.0}, {0.00001, 2.0}, {0.0, 0.0}};
    // Not limited by the 100 s cap: one day gives 86400 x 2. A tiny span still rounds up: 0.864 s
    // make 8.64 damage, ceil(0.864) = 1, doubled to 2.
    for (const auto& c : days)
        EXPECT_EQ(m_Roster->GetCoinsForDays(c.days), c.coins) << c.days;

    // 2 coins a second, at most 200 over the capped absence.
    const struct
    {
        double amount;
        // Whole seconds, so 101 / 2 = 50.5 becomes 50. Amounts above the capped 200 can never be
        // reached in one absence and give the maximum value.
        System::TimeSpan expected;
    } amounts[] = {{100.0, System::TimeSpan::FromSeconds(50.0)},
                   {101.0, System::TimeSpan::FromSeconds(50.0)},
                   {200.0, System::TimeSpan::FromSeconds(100.0)},
                   {201.0, System::TimeSpan::get_MaxValue()}};
    for (const auto& c : amounts)
        EXPECT_EQ(m_Roster->GetTimeToEarn(c.amount), c.expected) << c.amount;
}

TEST_F(HeroRosterTest, TheBestMilestoneOfferIsAtMostEightLevelsAwayAndGivesTheMostDamage)
{
    m_Installed->SetBonus(0, HeroDefinition::kDamageBonusKind, 0.5f);
    // Base damage now grows with the index, so the same upgrade is worth more on a later hero.
    for (int32_t i = 0; i < 3; ++i)
        m_Installed->SetHeroRow(i, 100.0 * (i + 1), 1.25f, 10.0 * (i + 1), 2.0, {0, 0, 0});
    EXPECT_EQ(m_Roster->GetBestMilestoneOffer(), nullptr);
    Owned(0, 1);
    EXPECT_EQ(m_Roster->GetBestMilestoneOffer(), nullptr) << "the milestone at 10 is 9 levels away";
    // The list has no limit on distance; only the choice of the best offer applies the eight
    // levels.
    ASSERT_EQ(m_Roster->GetMilestoneOffers()->get_Count(), 1);
    m_Roster->GetHero(m_Heroes[0])->level = 2;
    m_Roster->GetHero(m_Heroes[0])->RecomputeStats();
    HeroMilestone* first = m_Roster->GetBestMilestoneOffer();
    ASSERT_NE(first, nullptr) << "8 levels away";
    EXPECT_EQ(first->definition, m_Heroes[0]);

    Owned(1, 3);
    // Corwin has the highest base damage, but at level 0 he may not win or even appear in the
    // list.
    Owned(2, 0);
    HeroMilestone* best = m_Roster->GetBestMilestoneOffer();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->definition, m_Heroes[1]) << "Brenna's milestone gives more damage";
    EXPECT_EQ(m_Roster->GetMilestoneOffers()->get_Count(), 2) << "only owned heroes offer";
}
}
