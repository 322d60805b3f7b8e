/*
 * Runs HeroOfferModel through the life of an offer: finding eligible heroes, building a pair,
 * boosting, accepting, rerolling, counting down, and saving and loading. Heroes and effects come
 * from InstalledOfferHeroes, and Own decides who can be offered. The random source always returns
 * the same value, so the order of the effects is known. Handlers that write notes show which
 * effects the model previews or activates, and in what order.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/TextOfferEffect.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Creatures/Heroes/HeroOfferTestSupport.h"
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
    void Preview(PlayerProgress*, bool boosted)
    {
        s_Notes.push_back("preview " + std::to_string(id) + (boosted ? " boosted" : ""));
    }
    void Activate(PlayerProgress*) { s_Notes.push_back("activate " + std::to_string(id)); }
    corvane::String* GetText(bool boosted, int32_t) { return corvane::String::New(boosted ? "double" : "single"); }

    // The model tells handlers apart by this number, which is the id of the effect they serve.
    int32_t id = 0;
    // Shared by all handlers, so the notes keep the order of calls across different effects. SetUp
    // empties it.
    static inline std::vector<std::string> s_Notes;
};
}

// Declares the class to the runtime as implementing OfferEffectHandler, which lets the model take
// it as a handler and call the listed methods.
CORVANE_DEFINE_CLASS(hero_offer_tests::NotingEffectHandler, GameAssembly, "Tests", "NotingEffectHandler",
                     corvane::kClassPublic, corvane::Implements<OfferEffectHandler>(), CORVANE_METHOD(GetId),
                     CORVANE_METHOD(Preview), CORVANE_METHOD(Activate), CORVANE_METHOD(GetText))

namespace hero_offer_tests
{
// A constant draw below one half, which puts the permanent effect in first place when a pair is
// built.
float NoDraw()
{
    return 0.25f;
}

// A null text reads as "(null)", so a comparison with "" passes only for a text that exists and is
// empty.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

// The offer's heroes and effects (InstalledOfferHeroes): the owned heroes other than the active
// Aldric and Brenna are the eligible ones.
class HeroOfferModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        NotingEffectHandler::s_Notes.clear();
        // The game data has to be in place before the progress and the model are created, as they
        // work on it.
        m_Offer = std::make_unique<kestrum::test::InstalledOfferHeroes>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        GameDataLookup::SetRandomValueSource(&NoDraw);
        m_Model = FeatureModel::Create<HeroOfferModel>(m_ExtraStore, false);
        // Brings the model to its start state, with the refresh timer at the 100 s of the
        // installed settings.
        m_Model->ResetState();
    }
    void TearDown() override
    {
        // Clears the random source and the statics that point into the game data while the fixture
        // is still up.
        m_Offer.reset();
        GameFixture::TearDown();
    }
    void Own(std::initializer_list<int32_t> heroes) { m_Offer->Own(m_Progress, heroes); }
    corvane::String* Id(const char* id) { return corvane::String::New(id); }

    std::unique_ptr<kestrum::test::InstalledOfferHeroes> m_Offer;
    PlayerProgress* m_Progress = nullptr;
    HeroOfferModel* m_Model = nullptr;
};

TEST_F(HeroOfferModelTest, EligibilitySkipsTheActiveHeroesAndTheSearchWrapsRound)
{
    Own({0, 1, 2, 3});
    // From Dalia the search wraps past Aldric and Brenna, both active, to Corwin. An empty or
    // unknown id starts at the front, which also ends at Corwin.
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
    Own({0, 1, 2});
    m_Model->SetNextHero(Id("Corwin"));
    m_Model->ForceRefresh();
    HeroOffer* offer = m_Model->GetOffer();
    EXPECT_EQ(Utf8(offer->first), "Corwin");
    // The second place repeats the only hero and is marked unavailable, so readers must look at
    // the flag and not test the name for null.
    EXPECT_EQ(Utf8(offer->second), "Corwin");
    EXPECT_TRUE(offer->firstAvailable);
    EXPECT_FALSE(offer->secondAvailable);
    EXPECT_EQ(offer->firstEffect, 1) << "no second hero: no permanent effect";
    EXPECT_EQ(offer->secondEffect, 1);
    EXPECT_EQ(m_Model->GetOffer(), offer) << "kept while the timer runs";
    EXPECT_FALSE(m_Model->HasSharedGroup());
}

TEST_F(HeroOfferModelTest, AcceptingActivatesTheEffectSavesAndMovesOnToTheNextHero)
{
    Own({0, 1, 2, 3});
    m_Model->RegisterHandler(NotingEffectHandler::New(1));
    m_Model->RegisterHandler(NotingEffectHandler::New(2));
    // A second handler for effect 1 only logs the duplicate; the previews below still come once
    // per effect.
    m_Model->RegisterHandler(NotingEffectHandler::New(1));
    EXPECT_EQ(EntriesContaining(HeroOfferModel::kDuplicateHandler), 1);
    m_Model->SetNextHero(Id("Corwin"));
    m_Model->ForceRefresh();
    HeroOffer* offer = m_Model->GetOffer();
    ASSERT_TRUE(offer->secondAvailable);
    EXPECT_EQ(Utf8(offer->second), "Dalia");
    EXPECT_EQ(offer->firstEffect, 2) << "a draw below one half puts the permanent effect first";
    EXPECT_EQ(offer->secondEffect, 1);
    // Building the offer previews both effects in the order of the places, without the boost.
    EXPECT_EQ(NotingEffectHandler::s_Notes, (std::vector<std::string>{"preview 2", "preview 1"}));

    EXPECT_TRUE(m_Model->SetBoosted(true));
    EXPECT_FALSE(m_Model->SetBoosted(false)) << "boosted once per offer";
    EXPECT_EQ(Utf8(m_Model->GetEffectText(1, true)), "double");

    // Boosting may add notes of its own; with the list emptied, the first note must come from
    // accepting. Only that one is checked, since the move to the next offer can add more.
    NotingEffectHandler::s_Notes.clear();
    m_Model->AcceptSecond();
    EXPECT_EQ(NotingEffectHandler::s_Notes.front(), "activate 1");
    EXPECT_TRUE(m_Model->IsEffectActive());
    // The 60 s come from the table row of effect 1, the temporary one that stood in second place.
    EXPECT_EQ(m_Model->get_ActiveRemaining(), 60.0f);
    EXPECT_TRUE(m_Model->activeBoosted);
    EXPECT_FALSE(m_Model->get_IsBoosted()) << "the next offer starts unboosted";
    EXPECT_EQ(Utf8(m_Model->activeEffectName), "CoinPouch");
    // Dalia is the last hero, so the search wraps round.
    EXPECT_EQ(Utf8(m_Model->nextHero), "Corwin") << "the hero after Dalia";
    EXPECT_EQ(m_Model->refreshTimer, 100.0f);
    // Reading the store shows that accepting saved the model without a separate call to Write.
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
    // With a lock held, neither the refresh timer nor the running effect may lose time.
    m_Model->Tick(10.0f);
    EXPECT_EQ(m_Model->refreshTimer, 100.0f);
    EXPECT_EQ(m_Model->activeRemaining, 30.0f);
    locks->Release(Id("test"));
    m_Model->Tick(10.0f);
    EXPECT_EQ(m_Model->refreshTimer, 90.0f);
    EXPECT_EQ(m_Model->activeRemaining, 20.0f);
    m_Model->OnPauseChanged(true, 40.0);
    m_Model->OnPauseChanged(false, 40.0);
    m_Model->OnPauseChanged(true, -5.0);
    // The timer stood at 90, so just one of the two 40 s calls has counted, and the negative time
    // has not pushed it up to 55.
    EXPECT_EQ(m_Model->refreshTimer, 50.0f);
}

TEST_F(HeroOfferModelTest, ARerollAfterAPairWasShownRollsANewPairOfEligibleHeroes)
{
    Own({0, 1, 2, 3});
    m_Model->SetNextHero(Id("Corwin"));
    m_Model->ForceRefresh();
    // Asking for the offer first matters, as the case tested is a reroll after a pair has been
    // shown.
    ASSERT_TRUE(m_Model->GetOffer()->firstAvailable);
    m_Model->Reroll();
    HeroOffer* rerolled = m_Model->GetOffer();
    EXPECT_TRUE(rerolled->firstAvailable) << "a bought reroll never leaves the offer empty";
    EXPECT_TRUE(rerolled->secondAvailable);
    EXPECT_TRUE(m_Model->IsEligible(rerolled->first));
}

TEST_F(HeroOfferModelTest, LoadingTakesTheAwayTimeOffAndAnUnknownEffectNameIsEffectZero)
{
    m_Model->refreshTimer = 80.0f;
    m_Model->activeRemaining = 12.0f;
    m_Model->activeEffectName = Id("NoSuchEffect");
    m_Model->activeHero = Id("Dalia");
    m_Model->Write();
    // Marking the times as loaded makes the clock use the away time set here instead of reading
    // the store.
    SessionClock::timesLoaded = true;
    SessionClock::awayTime = System::TimeSpan::FromSeconds(30.0);

    // A second model on the same store, so that its values can come only from what was written.
    HeroOfferModel* loaded = FeatureModel::Create<HeroOfferModel>(m_ExtraStore, false);
    // Registered too early on purpose: loading replaces the handlers, so they have to be
    // registered after Load.
    loaded->RegisterHandler(NotingEffectHandler::New(1));
    loaded->Load();
    EXPECT_EQ(loaded->activeEffect, 0);
    // The 30 s away shorten the refresh timer from 80 to 50, but the running effect keeps its full
    // 12 s.
    EXPECT_EQ(loaded->refreshTimer, 50.0f);
    EXPECT_EQ(loaded->activeRemaining, 12.0f);
    EXPECT_EQ(Utf8(loaded->activeHero), "Dalia");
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
    m_Model->RegisterHandler(TextOfferEffect::New(2));
    EXPECT_EQ(Utf8(m_Model->GetEffectText(2, true)), "Forever stronger") << "the flags are not used";
    // Effect 1 has no handler here, so its text is built from the bonus of its row, 0.25, shown as
    // 25 and as 50 when boosted. Searching for the digits leaves the rest of the format open.
    const std::string single = Utf8(m_Model->GetEffectText(1, false));
    const std::string doubled = Utf8(m_Model->GetEffectText(1, true));
    EXPECT_NE(single.find("25"), std::string::npos) << single;
    EXPECT_NE(doubled.find("50"), std::string::npos) << "boosted doubles the bonus: " << doubled;
    EXPECT_TRUE(TextOfferEffect::New(2)->IsAvailable());
    // The texts are set outside the fixture's own state and would otherwise stay for later tests.
    kestrum::test::ForgetLocalization();
}
}
