/*
 * Checks the two effects an offer can have, paying a currency or paying coins, and the presenter
 * that hands out a grant. An effect is created with the index of its row in the random pick table,
 * and Preview must come first: it fixes what GetText then shows and Activate then pays. The
 * fixture puts a running game with known data around this, and the tests compare balances before
 * and after. The presenter is driven separately, with hand-made grants and a callback that counts
 * its runs.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Rewards/CoinOfferEffect.h"
#include "Game/Model/Creatures/Rewards/CurrencyOfferEffect.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Rewards/CoinGrant.h"
#include "Game/Model/Scenes/Rewards/RewardPresenter.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace offer_effects_tests
{
// Counts the callbacks the presenter runs.
class Finished : public corvane::Object
{
    CORVANE_CLASS(Finished, corvane::Object)
    static void OnFinished() { ++s_Count; }
    static inline int s_Count = 0;
};
}

// The registration makes OnFinished known to the class by name, so that Callback can look it up
// and wrap it in a delegate.
CORVANE_DEFINE_CLASS(offer_effects_tests::Finished, GameAssembly, "Tests", "OfferEffectsFinished",
                     corvane::kClassPublic, CORVANE_METHOD(OnFinished))

namespace offer_effects_tests
{
// Turns a null text into an empty string, so a missing text can be compared like one that is there
// instead of being dereferenced.
std::string Utf8(corvane::String* text)
{
    return text == nullptr ? std::string() : text->ToUtf8();
}

// A running game with the wallet's six currencies, coin types, stat 8 at 1.5 and two offer effects:
// 0 pays the sixth currency ("{0} crystals"), 1 pays coins ("{0} coins").
class OfferEffectsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The game data comes first because the currencies are installed into it. The progress is
        // created after the data, coin types and currencies are in place, and only then is it made
        // the running game.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_Installed->data,
            std::initializer_list<kestrum::test::CurrencyRowValues>{{100}, {101}, {102}, {103}, {104}, {106}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The coin effect reads this stat as a factor, so 1.5 shows up in the multipliers the coin
        // test expects.
        m_Progress->get_Stats()->SetEntry(StatEntry::New(CoinOfferEffect::kCoinStat, 1.5f, 1.0f, false));
        // The table gets this very array, not a copy. Tests can therefore set an amount through
        // m_Bonuses just before Preview and the effect sees it.
        m_Bonuses = corvane::Array<RandomPickRow*>::New(2);
        (*m_Bonuses)[0] = Row("offer.crystals");
        (*m_Bonuses)[1] = Row("offer.coins");
        auto* table = static_cast<RandomPickTable*>(corvane::NewObject(corvane::ClassOf<RandomPickTable>()));
        table->rows = m_Bonuses;
        m_Installed->data->randomPickTable = table;
        auto* texts = Localization::Texts::New();
        texts->Add(corvane::String::New("offer.crystals"), corvane::String::New("{0} crystals"));
        texts->Add(corvane::String::New("offer.coins"), corvane::String::New("{0} coins"));
        kestrum::test::UseLocalizedTexts(texts);
        // The counter is static and would otherwise keep its value from an earlier test.
        Finished::s_Count = 0;
    }
    void TearDown() override
    {
        kestrum::test::ForgetLocalization();
        // The running game is cleared before the data under it goes, and the installed parts are
        // then reset in the reverse order of SetUp, the currencies before the data they were
        // installed into.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Currencies.reset();
        m_CoinTypes.reset();
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Makes a row with nothing but its name key set; the amount is filled in by each test that
    // needs one.
    static RandomPickRow* Row(const char* key)
    {
        auto* row = static_cast<RandomPickRow*>(corvane::NewObject(corvane::ClassOf<RandomPickRow>()));
        row->nameKey = corvane::String::New(key);
        return row;
    }
    // The sixth currency of the wallet is the one installed with 106, which the presenter test
    // pays by its key.
    double Crystals() { return m_Progress->get_Wallet()->get_CurrencyKind6()->get_Balance(); }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }
    static System::Action* Callback()
    {
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<Finished>().FindMethod("OnFinished", 0)));
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    corvane::Array<RandomPickRow*>* m_Bonuses = nullptr;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(OfferEffectsTest, TheCurrencyEffectPaysItsRoundedBonusAtLeastOneAndDoubledWhenBoosted)
{
    const struct
    {
        double bonus;
        bool boosted;
        // The bonus is rounded first and doubled afterwards: 2.4 becomes 2 and boosted 4, where
        // doubling first would give 4.8 and so 5. Halves go to the even neighbour, so 2.5 gives 2
        // and 3.5 gives 4. The minimum of one also applies before the doubling: 0.2 rounds to 0,
        // is raised to 1, and pays 2 when boosted.
        int count;
    } cases[] = {{2.4, false, 2}, {2.4, true, 4}, {2.5, false, 2}, {3.5, false, 4}, {0.2, false, 1}, {0.2, true, 2}};
    double paid = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bonus);
        (*m_Bonuses)[0]->amount = c.bonus;
        CurrencyOfferEffect* effect = CurrencyOfferEffect::New(0);
        // A new effect is made for each case, and the preview is taken after the amount was set,
        // as text and payment both rest on it.
        effect->Preview(m_Progress, c.boosted);
        EXPECT_EQ(Utf8(effect->GetText(c.boosted, 0)), std::to_string(c.count) + " crystals");
        // Style 1 puts the bold tags around the number alone and leaves the word after it plain.
        EXPECT_EQ(Utf8(effect->GetText(c.boosted, 1)), "[b]" + std::to_string(c.count) + "[/b] crystals");
        effect->Activate(m_Progress);
        // The wallet is not reset between cases, so the balance is compared with the running sum:
        // 2, 6, 8, 12, 13 and 15.
        paid += c.count;
        EXPECT_EQ(Crystals(), paid);
    }
}

TEST_F(OfferEffectsTest, AnEffectUsedBeforeItsPreviewGivesNothingAndSaysSo)
{
    CurrencyOfferEffect* currency = CurrencyOfferEffect::New(0);
    CoinOfferEffect* coins = CoinOfferEffect::New(1);
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(Utf8(currency->GetText(false, 0)), "");
    EXPECT_EQ(Utf8(coins->GetText(false, 0)), "");
    currency->Activate(m_Progress);
    coins->Activate(m_Progress);
    // Four calls without a preview leave four log entries, and neither the wallet's coins nor its
    // crystals change.
    EXPECT_EQ(log.Count(), 4);
    EXPECT_EQ(Crystals(), 0.0);
    EXPECT_EQ(Coins(), 0.0);
}

// The currency effect asks the running game for its flag, which is why the answer turns from false
// to true without any effect being created.
TEST_F(OfferEffectsTest, TheCurrencyEffectIsOfferedFromIdFlagSixteenOn)
{
    EXPECT_FALSE(CurrencyOfferEffect::IsAvailable());
    m_Progress->get_IdFlags()->Add(CurrencyOfferEffect::kAvailableFlag);
    EXPECT_TRUE(CurrencyOfferEffect::IsAvailable());
    EXPECT_TRUE(CoinOfferEffect::New(1)->IsAvailable());
}

// The coins are those of the stage the bonus lies ahead, scaled by stat 8 and twice when boosted.
TEST_F(OfferEffectsTest, TheCoinEffectPaysTheCoinsOfAStageItsBonusAhead)
{
    // With stage 3 as the current one, a bonus of 2.4 rounds to 2 and leads to stage 5. A bonus of
    // -4 would lead below the current stage and is held at 3. The stat's 1.5 is the multiplier,
    // and boosting doubles it to 3.0 without moving the stage.
    m_Progress->get_StageProgress()->currentStage = 3;
    const struct
    {
        double bonus;
        bool boosted;
        int32_t stage;
        float multiplier;
    } cases[] = {{2.4, false, 5, 1.5f}, {2.4, true, 5, 3.0f}, {-4.0, false, 3, 1.5f}};
    double paid = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bonus);
        (*m_Bonuses)[1]->amount = c.bonus;
        CoinOfferEffect* effect = CoinOfferEffect::New(1);
        effect->Preview(m_Progress, c.boosted);
        // Stops the test here if there is no preview, since the next lines read through the
        // pointer.
        ASSERT_NE(effect->preview, nullptr);
        EXPECT_EQ(effect->preview->stageNumber, c.stage);
        EXPECT_FLOAT_EQ(effect->preview->multiplier, c.multiplier);
        // The expected amount is worked out from the effect's own preview before Activate changes
        // the wallet. A zero amount would let the balance check pass without any payment, so it
        // must be positive.
        const double amount = Progression::GetGrantCoinAmount(effect->preview, m_Progress);
        ASSERT_GT(amount, 0.0);
        // Large amounts are written in the format of the current coin type, so the expected text
        // is built with the same formatter.
        CoinType* type = CoinTypes::GetCurrent(CoinTypes::get_Table());
        EXPECT_EQ(Utf8(effect->GetText(c.boosted, 1)), "[b]" + Utf8(type->Format(true, amount)) + "[/b] coins");
        effect->Activate(m_Progress);
        paid += amount;
        EXPECT_EQ(Coins(), paid);
    }
    // Reads the coins back from the store and not from the wallet object, which shows that the
    // payments reached it.
    auto* stored = m_WalletStore->Get<Currency*>(corvane::String::New(Wallet::kCoinsKey));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get_Amount(), paid) << "the coins are written into the wallet's store";
}

TEST_F(OfferEffectsTest, ThePresenterGivesWhatAGrantPaysAndAlwaysCallsBack)
{
    CurrencyDefinition* crystals = kestrum::test::InstalledCurrencies::Currency(106);
    const struct
    {
        const char* name;
        bool hasRecord;
        int32_t kind;
        double fixedAmount;
        int32_t count;
        // A null key stays null, an empty one stands for the crystals' own key, and any other text
        // is used as it is. The empty string is just a marker in this table and never reaches the
        // grant.
        const char* key;
        double coins;
        double crystals;
        int errors;
    } cases[] = {
        {"fixed coins", true, CoinGrantRecord::kCoins, 50.0, 0, nullptr, 50.0, 0.0, 0},
        {"a currency", true, CoinGrantRecord::kCurrency, 0.0, 3, "", 0.0, 3.0, 0},
        {"an unknown currency", true, CoinGrantRecord::kCurrency, 0.0, 3, "NoSuchCurrency", 0.0, 0.0, 1},
        {"an unknown kind", true, 7, 50.0, 3, nullptr, 0.0, 0.0, 1},
        {"no record", false, 0, 0.0, 0, nullptr, 0.0, 0.0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Balances add up over the cases, so each case looks at the difference. A case that fails
        // must leave both at 0.
        const double coinsBefore = Coins();
        const double crystalsBefore = Crystals();
        auto* grant = static_cast<CoinGrant*>(corvane::NewObject(corvane::ClassOf<CoinGrant>()));
        if (c.hasRecord)
        {
            grant->record = static_cast<CoinGrantRecord*>(corvane::NewObject(corvane::ClassOf<CoinGrantRecord>()));
            grant->record->kind = c.kind;
            grant->record->fixedAmount = c.fixedAmount;
            grant->record->count = c.count;
            grant->record->definitionKey =
                c.key == nullptr ? nullptr : (*c.key == '\0' ? crystals->Key : corvane::String::New(c.key));
        }
        // Counter and log recorder start anew in each case, so the one callback and the expected
        // errors belong to this grant alone.
        Finished::s_Count = 0;
        kestrum::test::LogEntryRecorder log;
        RewardPresenter::PresentGrant(grant, corvane::String::New("test"), Callback());
        EXPECT_EQ(Coins() - coinsBefore, c.coins);
        EXPECT_EQ(Crystals() - crystalsBefore, c.crystals);
        EXPECT_EQ(log.Count(), c.errors);
        // The callback runs exactly once, for failed grants too; a caller waiting for it would
        // otherwise never go on.
        EXPECT_EQ(Finished::s_Count, 1);
    }
    // With no grant, no text and no callback the call must simply return.
    RewardPresenter::PresentGrant(nullptr, nullptr, nullptr);
}
}
