/*
 * Checks how a reward bundle gathers currencies and features and what granting it does. Grant
 * mends the multiplier, raises the static Granted event and unlocks features through the
 * registered handlers; when nothing listens, the running game's wallet is credited instead. The
 * event, the handler registry and the probe's notes are all static, so the fixture resets them
 * around each test. ScriptedUnlock and GrantProbe stand at the two ends and record what reached
 * them.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Rewards/RewardBundle.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// An unlock handler that answers as it was set and notes every unlock.
class ScriptedUnlock : public IFeatureUnlock
{
    CORVANE_CLASS(ScriptedUnlock, IFeatureUnlock)

    static ScriptedUnlock* New(FeatureId id, bool canUnlock)
    {
        // Created through the runtime's class object, which is why the class also has a
        // CORVANE_DEFINE_CLASS entry further down.
        auto* made = static_cast<ScriptedUnlock*>(corvane::NewObject(corvane::ClassOf<ScriptedUnlock>()));
        made->id = id;
        made->canUnlock = canUnlock;
        return made;
    }
    FeatureId get_Id() override { return id; }
    bool CanUnlock() override { return canUnlock; }
    // Reports success whatever canUnlock says, so a count of 0 proves that the caller held back
    // and not that the handler refused.
    bool Unlock() override
    {
        ++unlocks;
        return true;
    }

    FeatureId id = FeatureId::WorldMap;
    bool canUnlock = true;
    int32_t unlocks = 0;
};

// Notes the multiplier of every granted bundle.
class GrantProbe : public corvane::Object
{
    // The handler is a static method and has no object to keep its notes in, so they are static as
    // well.
    CORVANE_CLASS(GrantProbe, corvane::Object)
    static void OnGranted(RewardBundle* bundle) { s_Multipliers.push_back(bundle->multiplier); }
    static inline std::vector<int32_t> s_Multipliers;
};

class RewardBundleTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // With the registry dropped, the next get_Unlocks starts without the handlers of an
        // earlier test.
        RewardBundle::unlocks = nullptr;
        GrantProbe::s_Multipliers.clear();
        // The method is found by its name and its one argument. The null target fits a static
        // method.
        RewardBundle::Granted = static_cast<RewardBundleGranted*>(
            System::MulticastDelegate::New(corvane::ClassOf<RewardBundleGranted>(), nullptr,
                                           *corvane::ClassOf<GrantProbe>().FindMethod("OnGranted", 1)));
    }
    void TearDown() override
    {
        // The delegate and the registry are static and would otherwise reach into the next test.
        RewardBundle::Granted = nullptr;
        RewardBundle::unlocks = nullptr;
        GameFixture::TearDown();
    }
    // No field is filled in, so two results differ only as objects, which is enough for their
    // amounts to be kept apart.
    static CurrencyDefinition* NewCurrency()
    {
        return static_cast<CurrencyDefinition*>(corvane::NewObject(corvane::ClassOf<CurrencyDefinition>()));
    }
};

TEST_F(RewardBundleTest, ItemsAddUpPerCurrencyAndNothingIsAddedForNoneOrNoAmount)
{
    RewardBundle* bundle = RewardBundle::New();
    CurrencyDefinition* gems = NewCurrency();
    CurrencyDefinition* keys = NewCurrency();
    bundle->AddItem(gems, 0);
    bundle->AddItem(nullptr, 5);
    bundle->AddItem(gems, -2);
    EXPECT_EQ(bundle->get_Items(), nullptr) << "nothing was added, so no dictionary was made";
    EXPECT_FALSE(bundle->HasItem(gems));
    bundle->AddItem(gems, 3);
    bundle->AddItem(gems, 4);
    auto* list = RewardBundle::CurrencyList::New();
    // A list adds one per entry: keys is named twice and ends at 2, beside gems with 3 + 4 = 7.
    list->Add(keys);
    list->Add(keys);
    bundle->AddItems(list);
    EXPECT_EQ(bundle->get_Items()->get_Item(gems), 7);
    EXPECT_EQ(bundle->get_Items()->get_Item(keys), 2);
    EXPECT_FALSE(bundle->HasItem(nullptr));
    // Adding items leaves the coins and the multiplier at their starting values.
    EXPECT_EQ(bundle->coins, 0.0);
    EXPECT_EQ(bundle->multiplier, 1);
}

TEST_F(RewardBundleTest, AFeatureIsListedOnce)
{
    RewardBundle* bundle = RewardBundle::New();
    EXPECT_FALSE(bundle->HasFeature(FeatureId::Boosts));
    bundle->AddFeature(FeatureId::Boosts);
    // The repeat is dropped, so three calls leave two entries.
    bundle->AddFeature(FeatureId::Boosts);
    bundle->AddFeature(FeatureId::Friends);
    ASSERT_EQ(bundle->get_Features()->get_Count(), 2);
    EXPECT_TRUE(bundle->HasFeature(FeatureId::Boosts));
    EXPECT_TRUE(bundle->HasFeature(FeatureId::Friends));
}

TEST_F(RewardBundleTest, GrantingRaisesAMultiplierBelowOneAndUnlocksTheFeaturesInOrder)
{
    ScriptedUnlock* map = ScriptedUnlock::New(FeatureId::WorldMap, true);
    ScriptedUnlock* heroes = ScriptedUnlock::New(FeatureId::HeroRoster, false);
    RewardBundle::get_Unlocks()->Register(map);
    RewardBundle::get_Unlocks()->Register(heroes);
    RewardBundle* bundle = RewardBundle::New();
    bundle->multiplier = -3;
    bundle->AddFeature(FeatureId::WorldMap);
    bundle->AddFeature(FeatureId::HeroRoster);
    // This feature gets no handler on purpose; the grant has to pass over it without failing.
    bundle->AddFeature(FeatureId::TimedEvents);
    RewardBundle::Grant(bundle);
    EXPECT_EQ(bundle->multiplier, 1);
    ASSERT_EQ(GrantProbe::s_Multipliers, std::vector<int32_t>{1}) << "raised after the multiplier was mended";
    EXPECT_EQ(map->unlocks, 1);
    EXPECT_EQ(heroes->unlocks, 0) << "it cannot unlock now";
    EXPECT_EQ(EntriesContaining("TimedEvents"), 1) << "a feature without a handler is only logged";
    // A null bundle raises no event, so the probe still holds the one note from before.
    RewardBundle::Grant(nullptr);
    EXPECT_EQ(GrantProbe::s_Multipliers.size(), 1u);
}

TEST_F(RewardBundleTest, ASecondHandlerForOneFeatureIsAWarningAndTheFirstStays)
{
    ScriptedUnlock* first = ScriptedUnlock::New(FeatureId::Friends, true);
    ScriptedUnlock* second = ScriptedUnlock::New(FeatureId::Friends, true);
    FeatureUnlocks* unlocks = FeatureUnlocks::New();
    // Null is passed over and does not count as a duplicate; the one warning below belongs to the
    // second handler.
    unlocks->Register(nullptr);
    unlocks->Register(first);
    unlocks->Register(second);
    EXPECT_EQ(EntriesContaining(FeatureUnlocks::kDuplicateBefore), 1);
    EXPECT_TRUE(unlocks->Unlock(FeatureId::Friends));
    EXPECT_EQ(first->unlocks, 1);
    EXPECT_EQ(second->unlocks, 0);
    // Without a handler the answer is false.
    EXPECT_FALSE(unlocks->Unlock(FeatureId::Boosts));
}
}

// These stand outside the unnamed namespace. OnGranted is registered here under the name that
// SetUp looks up.
CORVANE_DEFINE_CLASS(ScriptedUnlock, GameAssembly, "Tests", "ScriptedUnlock", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(GrantProbe, GameAssembly, "Tests", "GrantProbe", corvane::kClassPublic, CORVANE_METHOD(OnGranted))

namespace
{
// A bundle granted where no battle scene hears it (the stage's tier rewards on the world map) still
// pays the player.
TEST_F(RewardBundleTest, AnUnheardBundleIsCreditedToTheRunningGamesWallet)
{
    // Takes away the probe that SetUp installed, because a bundle that is heard would not show the
    // wallet path.
    RewardBundle::Granted = nullptr;
    RewardBundle* bundle = RewardBundle::New();
    bundle->coins = 40.0;
    // The same bundle is granted again below, and a total of 40 rather than 80 shows that this
    // first call paid nothing.
    RewardBundle::Grant(bundle); // no running game: nothing, and no failure

    // The game data comes first, since the currencies are installed into it and the player's
    // progress is built on top.
    auto installed = std::make_unique<kestrum::test::InstalledGameData>();
    kestrum::test::InstalledCoinTypes coinTypes({0, 3, 6});
    kestrum::test::InstalledCurrencies currencies(installed->data, {{105}}, {});
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    // From here there is a running game, so the next Grant has a wallet to pay into.
    kestrum::test::InstalledGameData::Run(progress);
    CurrencyDefinition* currency = kestrum::test::InstalledCurrencies::Currency(105);
    bundle->AddItem(currency, 3);
    RewardBundle::Grant(bundle);
    EXPECT_EQ(progress->get_Wallet()->get_Coins()->get_Amount(), 40.0);
    EXPECT_EQ(progress->get_Wallet()->get_Balances()->GetBalance(currency), 3.0);
    auto* stored = m_WalletStore->Get<Currency*>(corvane::String::New(Wallet::kCoinsKey));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get_Amount(), 40.0) << "written into the wallet's store";
    // The running game is set through a static call and is not undone by leaving the test, so it
    // is taken back while the installed data still exists.
    kestrum::test::InstalledGameData::Run(nullptr);
}
}
