/*
 * Tests the model that offers the player up to two heroes, each paired with an effect, and applies
 * the accepted one. The fixture installs four heroes, three effect rows and a fixed random draw,
 * so each offer is predictable. Tests choose the owned heroes with Own, name the next hero, force
 * a refresh and then read or accept the offer. Handlers note the calls they get in a shared list,
 * and saved state is checked by reading the same store again. Much of the setup is static and has
 * to be undone after each test.
 */
#include "Game/Creatures/Common/GameClock.h"
#include "Game/Creatures/Common/RandomPickTable.h"
#include "Game/Creatures/Heroes/HeroCatalog.h"
#include "Game/Creatures/Heroes/HeroDefinition.h"
#include "Game/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Creatures/Heroes/HeroRoster.h"
#include "Game/Creatures/Heroes/HeroState.h"
#include "Game/Creatures/Heroes/HeroTable.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Rewards/TextOfferEffect.h"
#include "Game/GameAssembly.h"
#include "Game/GameData/GameData.h"
#include "Game/GameData/TableRowLookup.h"
#include "Game/Presentation/Localization.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hero_offer_tests
{
// An effect handler that notes what the offer asks of it.
class NotingEffectHandler : public corvane::Object
{
    CORVANE_CLASS(NotingEffectHandler, corvane::Object)
    static NotingEffectHandler* New(int32_t id)
    {
        auto* handler = static_cast<NotingEffectHandler*>(corvane::NewObject(corvane::ClassOf<NotingEffectHandler>()));
        handler->id = id;
        return handler;
    }
    int32_t GetId() { return id; }
    // Writes "preview 2", or "preview 2 boosted" when the flag is set, so one string tells both
    // who was asked and how.
    void Preview(PlayerProgress*, bool boosted)
    {
        s_Notes.push_back("preview " + std::to_string(id) + (boosted ? " boosted" : ""));
    }
    void Activate(PlayerProgress*) { s_Notes.push_back("activate " + std::to_string(id)); }
    // Returns a fixed word for each flag, which shows that the text came from the handler and not
    // from the effect's table row.
    corvane::String* GetText(bool boosted, int32_t) { return corvane::String::New(boosted ? "double" : "single"); }

    int32_t id = 0;
    // Shared by all handlers, so the order of calls between different handlers can be checked too.
    // It outlives a test, and SetUp empties it.
    static inline std::vector<std::string> s_Notes;
};
}

// The C++ class does not derive from OfferEffectHandler. The interface and its methods are
// declared here, which is how the script type system knows the class as a handler.
CORVANE_DEFINE_CLASS(hero_offer_tests::NotingEffectHandler, GameAssembly, "Tests", "NotingEffectHandler",
                     corvane::kClassPublic, corvane::Implements<OfferEffectHandler>(), CORVANE_METHOD(GetId),
                     CORVANE_METHOD(Preview), CORVANE_METHOD(Activate), CORVANE_METHOD(GetText))

namespace hero_offer_tests
{
// A constant in place of a random draw. It lies below one half, which puts the permanent effect on
// the first side of an offer with two heroes.
float NoDraw()
{
    return 0.25f;
}

std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

// Heroes Aldric (first kind) and Brenna, Corwin, Dalia (second kind); Aldric and Brenna are the
// active heroes of their kinds, so the other owned heroes are the eligible ones. Effects
// 1 (temporary, 60 s) and 2 (permanent); the offer refreshes every 100 s.
class HeroOfferModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        NotingEffectHandler::s_Notes.clear();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 4);
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        GameConfig::get_Instance()->gameplaySettings->heroOfferRefreshSeconds = 100.0f;
        const char* ids[] = {"Aldric", "Brenna", "Corwin", "Dalia"};
        auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        catalog->definitions = corvane::Array<HeroDefinition*>::New(4);
        for (int32_t i = 0; i < 4; ++i)
        {
            HeroRow* row = m_Installed->SetHeroRow(i, 100.0, 1.25f, 10.0, 2.0, {});
            // Three of the four heroes share the second kind. With Brenna active, Corwin and Dalia
            // remain to be offered.
            row->kind = static_cast<int32_t>(i == 0 ? HeroKind::First : HeroKind::Second);
            m_Heroes[i] = kestrum::test::NewHeroDefinition(ids[i]);
            (*catalog->definitions)[i] = m_Heroes[i];
        }
        HeroCatalog::instance = catalog;
        // Cleared together with the catalogue, so no index made for an earlier set of definitions
        // is used with this one.
        HeroCatalog::definitionIndex = nullptr;
        // Writes into the installed game data, so it can only run after m_Installed has been
        // created.
        InstallEffects();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        GameDataLookup::SetRandomValueSource(&NoDraw);
        m_Model = FeatureModel::Create<HeroOfferModel>(m_ExtraStore, false);
        // Leaves the refresh timer at the full 100 seconds, from which the tick test counts down.
        m_Model->ResetState();
    }
    void TearDown() override
    {
        // The random source, callbacks, clock values and catalogue are static and would leak into
        // the next test if they were not put back here.
        GameDataLookup::SetRandomValueSource(nullptr);
        HeroOfferModel::Accepted = nullptr;
        HeroOfferModel::OfferChanged = nullptr;
        GameClock::timesLoaded = false;
        GameClock::awayTime = System::TimeSpan::get_Zero();
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Installed.reset();
        GameFixture::TearDown();
    }
    void InstallEffects()
    {
        auto* table = static_cast<RandomPickTable*>(corvane::NewObject(corvane::ClassOf<RandomPickTable>()));
        table->rows = corvane::Array<RandomPickRow*>::New(3);
        table->weights = corvane::Array<float>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* row = static_cast<RandomPickRow*>(corvane::NewObject(corvane::ClassOf<RandomPickRow>()));
            // The id equals the index in the table. Row 1 is the temporary effect, whose group
            // value 60 comes back as its remaining seconds; row 2 is the only one with the flag
            // set and is the permanent effect.
            row->id = i;
            row->pickValue = i == 0 ? 0.0f : 1.0f;
            row->flag = i == 2;
            row->group = i == 1 ? 60 : 0;
            // A fraction, shown as a percentage: 0.25 appears as 25, and as 50 when the offer is
            // boosted.
            row->amount = 0.25;
            row->nameKey = corvane::String::New(i == 2 ? "offer.permanent" : "offer.bonus");
            (*table->rows)[i] = row;
            (*table->weights)[i] = 1.0f;
        }
        m_Installed->data->randomPickTable = table;
    }
    // Adds the heroes by index and then makes Aldric and Brenna active, so callers include 0 and 1
    // in the list. Only the heroes beyond those two can be offered.
    void Own(std::initializer_list<int32_t> heroes)
    {
        HeroRoster* roster = m_Progress->get_Heroes();
        for (int32_t i : heroes)
            roster->AddHero(m_Heroes[i], 1)->RecomputeStats();
        roster->SetActive(HeroKind::First, Id("Aldric"));
        roster->SetActive(HeroKind::Second, Id("Brenna"));
    }
    corvane::String* Id(const char* id) { return corvane::String::New(id); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    HeroDefinition* m_Heroes[4] = {};
    PlayerProgress* m_Progress = nullptr;
    HeroOfferModel* m_Model = nullptr;
};

TEST_F(HeroOfferModelTest, EligibilitySkipsTheActiveHeroesAndTheSearchWrapsRound)
{
    Own({0, 1, 2, 3});
    // The search starts after the given hero. From Dalia it wraps past Aldric and Brenna, both
    // active, to Corwin; from Aldric it skips Brenna. The unknown name "Nobody" yields the first
    // eligible hero.
    const struct
    {
        const char* from;
        const char* next;
    } cases[] = {{"Corwin", "Dalia"}, {"Dalia", "Corwin"}, {"", "Corwin"}, {"Nobody", "Corwin"}, {"Aldric", "Corwin"}};
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(m_Model->NextEligible(Id(c.from))), c.next) << c.from;
    EXPECT_FALSE(m_Model->IsEligible(Id("Aldric"))) << "the active hero of the first kind";
    EXPECT_FALSE(m_Model->IsEligible(Id("Brenna"))) << "the active hero of the second kind";
    EXPECT_TRUE(m_Model->HasSharedGroup()) << "Corwin and Dalia are both of the second kind";
}

TEST_F(HeroOfferModelTest, OneEligibleHeroIsOfferedAloneWithoutAPermanentEffect)
{
    // Dalia is not owned, so Corwin is the only eligible hero. Looking for a second one comes
    // round to him again, which is why both sides name him but only the first is available.
    Own({0, 1, 2});
    m_Model->SetNextHero(Id("Corwin"));
    m_Model->ForceRefresh();
    HeroOffer* offer = m_Model->GetOffer();
    EXPECT_EQ(Utf8(offer->first), "Corwin");
    EXPECT_EQ(Utf8(offer->second), "Corwin");
    EXPECT_TRUE(offer->firstAvailable);
    EXPECT_FALSE(offer->secondAvailable);
    // With two heroes the fixed draw would have put effect 2 here.
    EXPECT_EQ(offer->firstEffect, 1) << "no second hero: no permanent effect";
    EXPECT_EQ(offer->secondEffect, 1);
    // Compares pointers, so even a new offer with equal contents would fail.
    EXPECT_EQ(m_Model->GetOffer(), offer) << "kept while the timer runs";
    EXPECT_FALSE(m_Model->HasSharedGroup());
}

TEST_F(HeroOfferModelTest, AcceptingActivatesTheEffectSavesAndMovesOnToTheNextHero)
{
    Own({0, 1, 2, 3});
    m_Model->RegisterHandler(NotingEffectHandler::New(1));
    m_Model->RegisterHandler(NotingEffectHandler::New(2));
    // Id 1 is taken already, so this registration must be reported, and exactly once.
    m_Model->RegisterHandler(NotingEffectHandler::New(1));
    EXPECT_EQ(EntriesContaining(HeroOfferModel::kDuplicateHandler), 1);
    m_Model->SetNextHero(Id("Corwin"));
    m_Model->ForceRefresh();
    HeroOffer* offer = m_Model->GetOffer();
    ASSERT_TRUE(offer->secondAvailable);
    EXPECT_EQ(Utf8(offer->second), "Dalia");
    EXPECT_EQ(offer->firstEffect, 2) << "a draw below one half puts the permanent effect first";
    EXPECT_EQ(offer->secondEffect, 1);
    // One note for each side, in offer order and without the boosted suffix: every effect is
    // previewed once, before any boost.
    EXPECT_EQ(NotingEffectHandler::s_Notes, (std::vector<std::string>{"preview 2", "preview 1"}));

    EXPECT_TRUE(m_Model->SetBoosted(true));
    // The refused call must not switch the boost off again; activeBoosted is still true after the
    // offer is accepted.
    EXPECT_FALSE(m_Model->SetBoosted(false)) << "boosted once per offer";
    EXPECT_EQ(Utf8(m_Model->GetEffectText(1, true)), "double");

    // Drops the previews, so the first note afterwards belongs to accepting. Only front() is
    // checked, which leaves room for notes that follow the activation.
    NotingEffectHandler::s_Notes.clear();
    m_Model->AcceptSecond();
    EXPECT_EQ(NotingEffectHandler::s_Notes.front(), "activate 1");
    EXPECT_TRUE(m_Model->IsEffectActive());
    // Dalia came with effect 1, so the time left is the 60 from that effect's row.
    EXPECT_EQ(m_Model->get_ActiveRemaining(), 60.0f);
    EXPECT_TRUE(m_Model->activeBoosted);
    EXPECT_FALSE(m_Model->get_IsBoosted()) << "the next offer starts unboosted";
    EXPECT_EQ(Utf8(m_Model->activeEffectName), "CoinPouch");
    // The search goes on from the accepted hero, not from the first one offered, and wraps from
    // Dalia to Corwin.
    EXPECT_EQ(Utf8(m_Model->nextHero), "Corwin") << "the hero after Dalia";
    EXPECT_EQ(m_Model->refreshTimer, 100.0f);
    // The test itself never calls Write, so an entry in the store shows that accepting saved the
    // model. The null default makes a missing entry fail the next check.
    auto* stored = m_ExtraStore->Get<HeroOfferModel*>(Id(HeroOfferModel::kStoreKey), nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Utf8(stored->activeHero), "Dalia");
}

TEST_F(HeroOfferModelTest, TicksCountDownOnlyWhileGameplayIsUnlockedAndThePauseTakesTheAwayTime)
{
    Own({0, 1, 2, 3});
    m_Model->activeRemaining = 30.0f;
    GameplayLocks* locks = m_Progress->get_GameplayLocks();
    locks->Acquire(Id("test"));
    // While the lock is held neither timer may move. After its release the same tick takes 10
    // seconds off both: 100 becomes 90 and 30 becomes 20.
    m_Model->Tick(10.0f);
    EXPECT_EQ(m_Model->refreshTimer, 100.0f);
    EXPECT_EQ(m_Model->activeRemaining, 30.0f);
    locks->Release(Id("test"));
    m_Model->Tick(10.0f);
    EXPECT_EQ(m_Model->refreshTimer, 90.0f);
    EXPECT_EQ(m_Model->activeRemaining, 20.0f);
    // Only the first call may count: 90 - 40 = 50. Taking the time off again on the second call
    // would leave 10, and accepting the negative time would give 55.
    m_Model->OnPauseChanged(true, 40.0);
    m_Model->OnPauseChanged(false, 40.0);
    m_Model->OnPauseChanged(true, -5.0);
    EXPECT_EQ(m_Model->refreshTimer, 50.0f);
}

TEST_F(HeroOfferModelTest, LoadingTakesTheAwayTimeOffAndAnUnknownEffectNameIsEffectZero)
{
    m_Model->refreshTimer = 80.0f;
    m_Model->activeRemaining = 12.0f;
    m_Model->activeEffectName = Id("NoSuchEffect");
    m_Model->activeHero = Id("Dalia");
    // Saves the values before the away time is set, so only the load below can take that time into
    // account.
    m_Model->Write();
    GameClock::timesLoaded = true;
    GameClock::awayTime = System::TimeSpan::FromSeconds(30.0);

    HeroOfferModel* loaded = FeatureModel::Create<HeroOfferModel>(m_ExtraStore, false);
    loaded->RegisterHandler(NotingEffectHandler::New(1));
    loaded->Load();
    EXPECT_EQ(loaded->activeEffect, 0);
    // The 30 seconds away come off the refresh timer, 80 - 30 = 50, but not off the active effect,
    // which keeps its 12 seconds.
    EXPECT_EQ(loaded->refreshTimer, 50.0f);
    EXPECT_EQ(loaded->activeRemaining, 12.0f);
    EXPECT_EQ(Utf8(loaded->activeHero), "Dalia");
    // Handlers therefore have to be registered after Load, or the effects are left without them.
    EXPECT_EQ(loaded->handlers->get_Count(), 0) << "handlers registered before the load are dropped";

    loaded->Clear();
    auto* stored = m_ExtraStore->Get<HeroOfferModel*>(Id(HeroOfferModel::kStoreKey), nullptr);
    ASSERT_NE(stored, nullptr) << "a cleared model is saved in its start state";
    EXPECT_EQ(stored->refreshTimer, 100.0f);
    EXPECT_EQ(Utf8(stored->activeHero), "");
    EXPECT_EQ(stored->activeRemaining, 0.0f);
}
}

namespace hero_offer_tests
{
TEST_F(HeroOfferModelTest, ATextEffectShowsItsLocalizedDescriptionAndAnEffectWithoutHandlerItsBonus)
{
    auto* texts = Localization::Texts::New();
    texts->Add(corvane::String::New("offer.permanent"), corvane::String::New("Forever stronger"));
    texts->Add(corvane::String::New("offer.bonus"), corvane::String::New("+{0} damage"));
    kestrum::test::UseLocalizedTexts(texts);
    // Only effect 2 gets a handler. Effect 1 has none, so its text must come from its row's name
    // key, with the bonus put in place of {0}.
    m_Model->RegisterHandler(TextOfferEffect::New(2));
    EXPECT_EQ(Utf8(m_Model->GetEffectText(2, true)), "Forever stronger") << "the flags are not used";
    const std::string single = Utf8(m_Model->GetEffectText(1, false));
    const std::string doubled = Utf8(m_Model->GetEffectText(1, true));
    // Searches for the digits only, so the formatting around the number is left open.
    EXPECT_NE(single.find("25"), std::string::npos) << single;
    EXPECT_NE(doubled.find("50"), std::string::npos) << "boosted doubles the bonus: " << doubled;
    EXPECT_TRUE(TextOfferEffect::New(2)->IsAvailable());
    // TearDown does not touch the localization, so the test that installed the texts removes them
    // itself.
    kestrum::test::ForgetLocalization();
}
}
