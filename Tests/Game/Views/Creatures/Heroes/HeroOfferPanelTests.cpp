/*
 * Runs a HeroOfferPanel with its model, wallet, gameplay lock and ads, and checks what the player
 * would see and what the game state becomes. SetUp builds a running game, binds its offer model to
 * the game-wide holder and only then builds the panel, which is not handed the model itself. The
 * tests call the panel's methods as taps or animation steps would and read back labels, active
 * flags, animator parameters and the model. Events, holder, input lock and counters are
 * class-wide, so SetUp and TearDown must leave none of them set for the next test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/CoinOfferEffect.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/ICurrency.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/HeroOfferHolder.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Ads/AdManager.h"
#include "Game/Views/Creatures/Heroes/HeroOfferCard.h"
#include "Game/Views/Creatures/Heroes/HeroOfferPanel.h"
#include "Game/Views/Creatures/Heroes/HeroOfferScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Game/Model/Ads/AdTestRig.h"
#include "Tests/Game/Model/Creatures/Heroes/HeroOfferTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hero_offer_panel_tests
{
using KestrumEngine::GameObject;

// Counts the panel's class-wide announcements.
class HeroOfferPanelNotes : public corvane::Object
{
    CORVANE_CLASS(HeroOfferPanelNotes, corvane::Object)
    static void OnOpened() { ++s_Opened; }
    static void OnBadgeShown() { ++s_BadgeShown; }
    static inline int s_Opened = 0;
    static inline int s_BadgeShown = 0;
};
}

// Registers both handlers by name, which is how SetUp finds them through FindMethod when it builds
// the delegates.
CORVANE_DEFINE_CLASS(hero_offer_panel_tests::HeroOfferPanelNotes, GameAssembly, "Tests", "HeroOfferPanelNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnOpened), CORVANE_METHOD(OnBadgeShown))

namespace hero_offer_panel_tests
{
corvane::String* PanelText(const char* text)
{
    return corvane::String::New(text);
}

// A tick is a ten-millionth of a second. The countdown test adds multiples of this to kStartTicks,
// so 30 seconds are 300000000 ticks.
constexpr int64_t kTicksPerSecond = 10000000;

// Replaces the random value source with a constant, so that picks drawn through it come out the
// same in each run.
float FirstDraw()
{
    return 0.25f;
}

// The panel over a running game that owns all four offer heroes (Corwin and Dalia are on offer),
// the model in the game-wide holder, an ad manager with the offer's placement (two views, one more
// every minute), and every part of the panel on objects of its own.
class HeroOfferPanelTest : public kestrum::test::AdManagerTest
{
protected:
    // The order counts: the currencies are added to the data of the installed offer heroes, the
    // progress runs on that data, the model has its pair before the holder gets it, and the
    // counters are zeroed before BuildPanel, whose frame may already announce the badge.
    void SetUp() override
    {
        AdManagerTest::SetUp();
        m_Offer = std::make_unique<kestrum::test::InstalledOfferHeroes>();
        auto* texts = Localization::Texts::New();
        // The shown name differs from the hero's key "Corwin", so a card showing "Corwin the Bold"
        // proves that it went through the localization and did not print the key.
        texts->set_Item(PanelText("hero.Corwin"), PanelText("Corwin the Bold"));
        texts->set_Item(PanelText("hero.Dalia"), PanelText("Dalia"));
        kestrum::test::UseLocalizedTexts(texts);
        // The wallet's accounts find their currencies by id 100 + kind.
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_Offer->installed->data,
            std::initializer_list<kestrum::test::CurrencyRowValues>{{100}, {101}, {102}, {103}, {104}, {106}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        GameDataLookup::SetRandomValueSource(&FirstDraw);
        m_Offer->Own(m_Progress, {0, 1, 2, 3});
        m_Model = FeatureModel::Create<HeroOfferModel>(m_ExtraStore, false);
        m_Model->ResetState();
        // Asks for Corwin before the refresh, so the pair has him on the first card and the tests
        // can expect a fixed name on each.
        m_Model->SetNextHero(PanelText("Corwin"));
        m_Model->ForceRefresh();
        // Replaces whatever model the holder would make for itself, so a change made through
        // m_Model is a change to the pair the panel shows.
        HeroOfferHolder::get_Instance()->Bind(m_Progress, m_Model);
        // The handlers are static, hence the null target; they are looked up by name and by their
        // number of arguments, 0.
        HeroOfferPanel::Opened = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<HeroOfferPanelNotes>().FindMethod("OnOpened", 0)));
        HeroOfferPanel::BadgeShown = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<HeroOfferPanelNotes>().FindMethod("OnBadgeShown", 0)));
        HeroOfferPanelNotes::s_Opened = 0;
        HeroOfferPanelNotes::s_BadgeShown = 0;
        m_Icon = NewSprite("effect-1");
        BuildPanel();
    }
    // Takes things down while what they depend on still stands: the panel before the holder and
    // its model, the tap model and the roster before the currencies and hero data.
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        // The holder, the panel's events, its ad callback and the input lock belong to classes and
        // not to the fixture, so they would otherwise reach into the next test.
        HeroOfferHolder::Reset();
        HeroOfferPanel::AdResultShown = nullptr;
        HeroOfferPanel::BadgeShown = nullptr;
        HeroOfferPanel::Opened = nullptr;
        HeroOfferPanel::adCallback = nullptr;
        InputFocus::set_Locked(false);
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        // The currencies go before the offer heroes, since they were installed into the data that
        // m_Offer owns.
        m_Currencies.reset();
        m_Offer.reset();
        kestrum::test::ForgetLocalization();
        AdManagerTest::TearDown();
    }
    static KestrumEngine::Sprite* NewSprite(const char* name)
    {
        KestrumEngine::Sprite* sprite = KestrumEngine::Sprite::Create(
            KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4), KestrumEngine::Vector2(0.5f, 0.5f));
        sprite->set_name(PanelText(name));
        return sprite;
    }
    // Needs m_Host to exist. The parts hang below the host, so TearDown has only the host to
    // destroy.
    GameObject* Child(const char* name)
    {
        GameObject* child = GameObject::New(PanelText(name));
        child->get_transform()->SetParent(m_Host->get_transform(), false);
        return child;
    }
    ::Text* TextChild(const char* name)
    {
        auto* text = Child(name)->AddComponent<::Text>();
        text->set_text(PanelText(""));
        return text;
    }
    // The labels and images become children of the host, beside the card and not below it. Hiding
    // the card therefore leaves their own active flags alone, and tests of a hidden card look at
    // the card's object.
    HeroOfferCard* Card(const char* name)
    {
        auto* card = Child(name)->AddComponent<HeroOfferCard>();
        card->nameLabel = TextChild("Name");
        card->descriptionLabel = TextChild("Description");
        card->spareImage = Child("Spare")->AddComponent<KestrumEngine::UI::Image>();
        card->portrait = Child("Portrait")->AddComponent<KestrumEngine::UI::Image>();
        card->effectIcon = Child("Effect icon")->AddComponent<KestrumEngine::UI::Image>();
        // One icon only, the sprite named "effect-1": an offer with another effect finds none
        // here, which the opening test relies on.
        card->icons = corvane::Array<KestrumEngine::Sprite*>::New(1);
        (*card->icons)[0] = m_Icon;
        return card;
    }
    void BuildPanel()
    {
        m_Host = GameObject::New(PanelText("Hero offer"));
        // Stays inactive while the fields are filled in, so that the panel's enable code first
        // runs at SetActive(true) below and finds all its parts.
        m_Host->SetActive(false);
        m_Panel = m_Host->AddComponent<HeroOfferPanel>();
        m_Panel->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        m_Panel->badgeAnimator = Child("Badge")->AddComponent<KestrumEngine::Animator>();
        m_Panel->activeRoot = Child("Active");
        m_Panel->activeTimeLabel = TextChild("Active time");
        m_Panel->firstCard = Card("First card");
        m_Panel->firstFollower = Child("First follower");
        m_Panel->secondCard = Card("Second card");
        m_Panel->secondFollower = Child("Second follower");
        m_Panel->boostedHidden = Child("Boost offer");
        m_Panel->adButton = Child("Ad button")->AddComponent<::Button>();
        m_Panel->priceLabel = TextChild("Price");
        m_Panel->adCountdown = Child("Ad countdown");
        m_Panel->adCountdownLabel = TextChild("Ad countdown label");
        m_Panel->effectIcon = Child("Active icon")->AddComponent<KestrumEngine::UI::Image>();
        m_Panel->defaultIcon = NewSprite("default");
        m_Panel->newPairButton = Child("New pair")->AddComponent<::Button>();
        m_Panel->noOfferLabel = TextChild("No offer");
        m_Host->SetActive(true);
        // One frame lets the panel get past its start before a test calls it.
        Frame();
    }
    // Crosses from the scripting object to the runtime animator by instance id, because the
    // parameters are read from the latter. The animator must be alive: a failed lookup gives null,
    // which the callers do not test for.
    static ::Animator* Native(KestrumEngine::Animator* animator)
    {
        return dynamic_cast<::Animator*>(InstanceIDToObject(animator->GetInstanceID()));
    }
    // Gives -1 for a missing parameter, so a check for 0, the value of a closed panel, cannot pass
    // just because nothing was ever set.
    int32_t Cards() const
    {
        const AnimatorParameter* parameter = Native(m_Panel->animator)->FindParameter(HeroOfferPanel::cardsHash);
        return parameter != nullptr ? parameter->intValue : -1;
    }
    // Unlike Cards, a missing parameter and a false one read the same here: both mean that no
    // badge is shown.
    bool Badge() const
    {
        const AnimatorParameter* parameter =
            Native(m_Panel->badgeAnimator)
                ->FindParameter(KestrumEngine::Animator::StringToHash(PanelText(HeroOfferPanel::kBadgeParameter)));
        return parameter != nullptr && parameter->boolValue;
    }
    bool Locked() { return m_Progress->get_GameplayLocks()->get_IsLocked(); }
    double Premium() { return m_Progress->get_Wallet()->GetCurrency(HeroOfferPanel::kPriceKind)->get_Balance(); }
    static std::string Shown(::Text* text) { return text->get_text()->ToUtf8(); }
    void Frame() { m_Loop->RunFrame(); }
    // Takes the card whose effect is the timed one, effect 1.
    void TakeTimedEffect()
    {
        // Which card carries effect 1 depends on the draw, so the offer is asked. If it is not the
        // first, the second is taken without a check; callers that depend on the effect assert
        // IsEffectActive afterwards.
        if (m_Model->GetOffer()->firstEffect == 1)
            m_Panel->TakeFirst();
        else
            m_Panel->TakeSecond();
    }
    // A manager over a client that fills and answers a rewarded video by the script.
    void StartAds(const services::AdMediationStandIn::Script& script)
    {
        Client().SetScript(script);
        RunUntilReady(StartManager("hero-offer-tests",
                                   {AdPlacementConfig::New(PanelText(HeroOfferPanel::kAdPlacement), 2, 1, 1, 10)}));
    }

    std::unique_ptr<kestrum::test::InstalledOfferHeroes> m_Offer;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    HeroOfferModel* m_Model = nullptr;
    KestrumEngine::Sprite* m_Icon = nullptr;
    GameObject* m_Host = nullptr;
    HeroOfferPanel* m_Panel = nullptr;
};

TEST_F(HeroOfferPanelTest, OpeningLocksGameplayAndShowsBothHeroesAndClosingLetsGo)
{
    EXPECT_EQ(Cards(), 0) << "closed";
    m_Panel->Open();
    EXPECT_TRUE(Locked());
    EXPECT_EQ(HeroOfferPanelNotes::s_Opened, 1);
    EXPECT_EQ(Cards(), 2);
    HeroOffer* offer = m_Model->GetOffer();
    // The names and texts below mean something only with a full pair, so the test stops here if
    // either hero is lacking.
    ASSERT_TRUE(offer->firstAvailable && offer->secondAvailable);
    EXPECT_EQ(Shown(m_Panel->firstCard->nameLabel), "Corwin the Bold");
    EXPECT_EQ(Shown(m_Panel->secondCard->nameLabel), "Dalia");
    EXPECT_EQ(Shown(m_Panel->firstCard->descriptionLabel), m_Model->GetEffectText(offer->firstEffect, false)->ToUtf8());
    // Compares with the offer and not with a fixed value, as the test does not settle which effect
    // the first card got.
    EXPECT_EQ(m_Panel->firstCard->effectIcon->get_gameObject()->get_activeSelf(), offer->firstEffect == 1)
        << "only effect 1 has an icon among the card's";
    EXPECT_EQ(Shown(m_Panel->priceLabel), "10");
    EXPECT_FALSE(m_Panel->firstFollower->get_activeSelf()) << "the followers hide on enable";
    m_Panel->Close();
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(m_Panel->get_IsOpen());
    EXPECT_EQ(Cards(), 0);
}

TEST_F(HeroOfferPanelTest, APanelOpenedWithNothingToOfferLetsTheBattleGoOnAndDisablingAlwaysLetsGo)
{
    // Nobody is hired any more.
    std::vector<int32_t> levels;
    for (HeroState* hero : *m_Progress->get_Heroes()->get_Heroes())
    {
        // Kept in roster order, so that the second half of the test can hire the same heroes again
        // at their old levels.
        levels.push_back(hero->level);
        hero->level = 0;
    }
    // Drops the pair made in SetUp; the refresh then has to choose among heroes of level 0 and
    // finds nobody.
    m_Model->ResetState();
    m_Model->ForceRefresh();
    ASSERT_FALSE(m_Model->GetOffer()->firstAvailable);
    m_Panel->Open();
    EXPECT_FALSE(Locked()) << "with nobody to offer the lock would never be let go";
    EXPECT_FALSE(m_Panel->get_IsOpen());
    EXPECT_EQ(Cards(), 0);
    // Closing a panel that never took the lock must not upset it either.
    m_Panel->Close();
    EXPECT_FALSE(Locked());

    size_t hired = 0;
    // Walks the roster in the same order as above, so levels[0] returns to the first hero,
    // levels[1] to the second and so on.
    for (HeroState* hero : *m_Progress->get_Heroes()->get_Heroes())
        hero->level = levels[hired++];
    m_Model->ResetState();
    m_Model->SetNextHero(PanelText("Corwin"));
    m_Model->ForceRefresh();
    ASSERT_TRUE(m_Model->GetOffer()->firstAvailable);
    m_Panel->Open();
    ASSERT_TRUE(Locked());
    // Switches the object off without a Close: the disable alone has to give the gameplay lock
    // back, or the battle would stay locked with no panel to close.
    m_Host->SetActive(false);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(m_Panel->get_IsOpen());
}

TEST_F(HeroOfferPanelTest, APanelEnabledBeforeItStartsSetsItsAnimatorsParametersByTheirNames)
{
    // The hashes are static and were filled in when BuildPanel enabled the panel. Zeroing them
    // brings back the state before any panel ran, so the off and on below must work them out
    // again.
    HeroOfferPanel::cardsHash = 0;
    HeroOfferPanel::transitionHash = 0;
    m_Host->SetActive(false);
    m_Host->SetActive(true);
    EXPECT_EQ(HeroOfferPanel::cardsHash,
              KestrumEngine::Animator::StringToHash(PanelText(HeroOfferPanel::kCardsParameter)));
    EXPECT_EQ(HeroOfferPanel::transitionHash,
              KestrumEngine::Animator::StringToHash(PanelText(HeroOfferPanel::kTransitionTrigger)));
}

TEST_F(HeroOfferPanelTest, WithoutAPairTheCardsHideAndTheNoteSaysWhyOrWhenTheNextPairComes)
{
    m_Panel->Open();
    EXPECT_TRUE(m_Panel->firstCard->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Panel->secondCard->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(m_Panel->noOfferLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Panel->newPairButton->get_interactable());

    // A pair taken: the next one waits for the refresh time, which the note counts down.
    TakeTimedEffect();
    EXPECT_FALSE(m_Panel->firstCard->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(m_Panel->secondCard->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Panel->noOfferLabel->get_gameObject()->get_activeSelf());
    // Builds the expected note from the model's own timer. No frame runs between taking the card
    // and this check, so the note and the timer still agree to the second.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = TimeFormat::FormatClock(System::TimeSpan::FromSeconds(m_Model->refreshTimer));
    EXPECT_EQ(Shown(m_Panel->noOfferLabel),
              Localization::Format(PanelText(HeroOfferPanel::kNextPairKey), arguments)->ToUtf8());
    EXPECT_TRUE(m_Panel->newPairButton->get_interactable()) << "a new pair can be asked for at once";

    // Nobody hired: nothing to offer and no new pair to ask for.
    for (HeroState* hero : *m_Progress->get_Heroes()->get_Heroes())
        hero->level = 0;
    // The levels were written straight into the hero states, so the panel is told to look again.
    m_Panel->Refresh();
    EXPECT_EQ(Shown(m_Panel->noOfferLabel), Localization::Get(PanelText(HeroOfferPanel::kHireFirstKey))->ToUtf8());
    EXPECT_FALSE(m_Panel->newPairButton->get_interactable());
    EXPECT_FALSE(m_Panel->firstCard->get_gameObject()->get_activeSelf());
}

TEST_F(HeroOfferPanelTest, ItsScreenOpensThePanelOnEveryShowAndClosesItWithTheScreen)
{
    auto* screen = m_Host->AddComponent<HeroOfferScreen>();
    screen->panel = m_Panel;
    screen->OnShown();
    EXPECT_TRUE(m_Panel->get_IsOpen());
    EXPECT_TRUE(Locked());
    EXPECT_EQ(Cards(), 2);
    screen->OnClose(false);
    EXPECT_FALSE(m_Panel->get_IsOpen());
    EXPECT_FALSE(Locked());
    screen->OnShown();
    EXPECT_TRUE(Locked()) << "shown again";
    // Ends the second show with the other argument. Its effect on the lock is seen in the check
    // for an unlocked game further down, since the screen has no panel by then that could release
    // it.
    screen->OnClose(true);

    // A screen without its panel says so and opens nothing.
    screen->panel = nullptr;
    const int logged = m_Log->Count();
    screen->OnShown();
    screen->OnClose(false);
    EXPECT_FALSE(Locked());
    // One entry from OnShown and one from OnClose.
    EXPECT_EQ(m_Log->Count(), logged + 2);
}

TEST_F(HeroOfferPanelTest, TakingAnOfferStartsItsEffectAndTheActiveTimeShowsWhileItRuns)
{
    m_Panel->Open();
    // The active time and its icon are compared only after a frame has run, here with no effect
    // and below with one.
    Frame();
    EXPECT_FALSE(m_Panel->activeRoot->get_activeSelf());
    EXPECT_EQ(m_Panel->effectIcon->get_sprite(), m_Panel->defaultIcon) << "no effect: the default icon";
    TakeTimedEffect();
    ASSERT_TRUE(m_Model->IsEffectActive());
    Frame();
    EXPECT_TRUE(m_Panel->activeRoot->get_activeSelf());
    // Read after the frame, so the expected text comes from the same remaining time that the label
    // was written from.
    EXPECT_EQ(Shown(m_Panel->activeTimeLabel),
              TimeFormat::FormatClock(System::TimeSpan::FromSeconds(m_Model->get_ActiveRemaining()))->ToUtf8());
    EXPECT_EQ(m_Panel->effectIcon->get_sprite(), m_Icon) << "the active effect's icon";
}

TEST_F(HeroOfferPanelTest, ASecondTapOnACardDuringTheTransitionIsIgnoredAndTheRerollShowsTheNewPair)
{
    m_Panel->Open();
    m_Panel->StartTransition();
    // A repeated start must leave the transition running; if it toggled the flag, the takes below
    // would go through.
    m_Panel->StartTransition();
    EXPECT_TRUE(m_Panel->transitionBusy);
    m_Panel->TakeFirst();
    m_Panel->TakeSecond();
    EXPECT_FALSE(m_Model->IsEffectActive()) << "nothing taken during the transition";
    // Null and the empty string both count as no active hero.
    EXPECT_EQ(m_Model->activeHero == nullptr || m_Model->activeHero->get_Length() == 0, true);
    // Stands for the moment within the transition at which the pair is swapped; the cards must
    // then show the effect text of the model's present offer.
    m_Panel->ApplyReroll();
    HeroOffer* offer = m_Model->GetOffer();
    ASSERT_TRUE(offer->firstAvailable);
    EXPECT_EQ(Shown(m_Panel->firstCard->descriptionLabel), m_Model->GetEffectText(offer->firstEffect, false)->ToUtf8());
    m_Panel->EndTransition();
    // With the transition ended the same call must do nothing, so the model has to return the very
    // same offer object as before.
    m_Panel->ApplyReroll();
    EXPECT_EQ(m_Model->GetOffer(), offer) << "no reroll outside the transition";
    // Taps count again once the transition is over, which shows that the earlier ones were refused
    // because of it and not for want of an offer.
    m_Panel->TakeFirst();
    EXPECT_FALSE(m_Model->activeHero == nullptr || m_Model->activeHero->get_Length() == 0);
}

TEST_F(HeroOfferPanelTest, BuyingTheBoostSpendsTenOnceAndBoostsWithoutTheAdValue)
{
    // The wallet starts with none of this currency: 15 added less the price of 10 leaves the 5
    // expected below.
    m_Progress->get_Wallet()->Add(CurrencyAmount::New(HeroOfferPanel::kPriceKind, 15.0), PanelText("test"));
    m_Panel->Open();
    EXPECT_TRUE(m_Panel->boostedHidden->get_activeSelf());
    m_Panel->BuyBoost();
    EXPECT_DOUBLE_EQ(Premium(), 5.0);
    EXPECT_TRUE(m_Model->get_IsBoosted());
    // boostValue tells the two ways of boosting apart: it stays false for a bought boost and
    // becomes true for a watched video.
    EXPECT_FALSE(m_Model->boostValue);
    EXPECT_FALSE(m_Panel->boostedHidden->get_activeSelf());
    HeroOffer* offer = m_Model->GetOffer();
    EXPECT_EQ(Shown(m_Panel->firstCard->descriptionLabel), m_Model->GetEffectText(offer->firstEffect, true)->ToUtf8())
        << "the cards show the doubled bonus";
    m_Panel->BuyBoost();
    EXPECT_DOUBLE_EQ(Premium(), 5.0) << "boosted already: nothing is spent";
}

TEST_F(HeroOfferPanelTest, OnlyACompletedVideoBoostsAndOnlyOnceAndInputIsUnlockedWhateverTheResult)
{
    // Goes through the result codes 0 to 9 one by one; 6 is the only one that may boost.
    for (int32_t code = 0; code <= 9; ++code)
    {
        SCOPED_TRACE("result " + std::to_string(code));
        m_Model->ResetState();
        m_Model->SetNextHero(PanelText("Corwin"));
        // Each code starts without a boost. Otherwise code 7 would still see the one given by code
        // 6 and fail the check.
        m_Model->boosted = false;
        m_Model->boostValue = false;
        m_Panel->Open();
        // A marker that only a refresh overwrites: the label reads "10" afterwards if the panel
        // refreshed and still "marked" if it did not.
        m_Panel->priceLabel->set_text(PanelText("marked"));
        // No video runs in this test, so the lock that WatchAd would have set is set by hand.
        InputFocus::set_Locked(true);
        HeroOfferPanel::OnAdResult(code);
        EXPECT_FALSE(InputFocus::get_Locked());
        EXPECT_EQ(m_Model->get_IsBoosted(), code == 6);
        EXPECT_EQ(m_Model->boostValue, code == 6);
        EXPECT_EQ(Shown(m_Panel->priceLabel), HeroOfferPanel::RefreshesAfter(code) ? "10" : "marked");
        m_Panel->Close();
    }
    m_Model->boosted = false;
    // Boosts first without the ad value. If the result 6 that follows were taken as a second
    // boost, it would turn boostValue to true.
    m_Panel->ApplyBoost(false);
    HeroOfferPanel::OnAdResult(6);
    EXPECT_FALSE(m_Model->boostValue) << "a second boost changes nothing";
    // The loop takes its expectation from RefreshesAfter itself, so two of its answers are pinned
    // down here on their own.
    EXPECT_FALSE(HeroOfferPanel::RefreshesAfter(0));
    EXPECT_FALSE(HeroOfferPanel::RefreshesAfter(2));
}

TEST_F(HeroOfferPanelTest, AWatchedVideoBoostsThroughTheManagerAndUsesAView)
{
    services::AdMediationStandIn::Script script;
    script.fill = true;
    StartAds(script);
    m_Panel->Open();
    EXPECT_TRUE(m_Panel->adButton->get_interactable());
    corvane::String* placement = PanelText(HeroOfferPanel::kAdPlacement);
    // Read before the video, so that the check below measures the one view used and not a fixed
    // number.
    const int32_t views = AdManager::GetViewsLeft(placement);
    m_Panel->WatchAd();
    EXPECT_TRUE(InputFocus::get_Locked()) << "no input while the video plays";
    // Lets the frames run until the video has ended and its result has reached the panel.
    RunSeconds(10.0);
    EXPECT_FALSE(InputFocus::get_Locked());
    EXPECT_TRUE(m_Model->get_IsBoosted());
    EXPECT_TRUE(m_Model->boostValue);
    EXPECT_EQ(AdManager::GetViewsLeft(placement), views - 1);
    EXPECT_FALSE(AdManager::IsRewardPending(placement)) << "the reward was claimed";
}

TEST_F(HeroOfferPanelTest, AFailedVideoNeverBoostsAndWithoutViewsTheButtonWaitsOutTheCountdown)
{
    services::AdMediationStandIn::Script script;
    script.fill = true;
    // The video is loaded, so the button works, but showing it fails; the input lock must still be
    // lifted and no boost given.
    script.showFails = true;
    StartAds(script);
    m_Panel->Open();
    m_Panel->WatchAd();
    RunSeconds(5.0);
    EXPECT_FALSE(InputFocus::get_Locked());
    EXPECT_FALSE(m_Model->get_IsBoosted());
    m_Panel->Close();

    corvane::String* placement = PanelText(HeroOfferPanel::kAdPlacement);
    // Uses up what is left, however many views the failed video took.
    while (AdManager::HasViewsLeft(placement))
        AdManager::RecordView(placement);
    m_Panel->Open();
    EXPECT_FALSE(m_Panel->adButton->get_interactable());
    EXPECT_TRUE(m_Panel->adCountdown->get_activeSelf());
    EXPECT_EQ(Shown(m_Panel->adCountdownLabel), "01:00");
    // The wait is measured by this clock, which RunSeconds does not move. Set 30 seconds on, it
    // leaves 60 - 30 = 30 seconds, and the second of frames gives the label time to be rewritten.
    corvane::SetClockForTests(kStartTicks + 30 * kTicksPerSecond);
    RunSeconds(1.0);
    EXPECT_EQ(Shown(m_Panel->adCountdownLabel), "00:30") << "the label follows the wait once a second";
    EXPECT_TRUE(m_Panel->adCountdown->get_activeSelf());
    // One second past the full minute, so that the refill is certainly due.
    corvane::SetClockForTests(kStartTicks + 61 * kTicksPerSecond);
    RunSeconds(1.0);
    EXPECT_TRUE(m_Panel->adButton->get_interactable()) << "a view came back after the refill";
    EXPECT_FALSE(m_Panel->adCountdown->get_activeSelf());
}

TEST_F(HeroOfferPanelTest, TheBadgeShowsAWaitingOfferWhileClosedAndAnnouncesOnlyTheChange)
{
    Frame();
    EXPECT_TRUE(Badge());
    EXPECT_EQ(HeroOfferPanelNotes::s_BadgeShown, 1);
    // A few more frames with the badge already up: a refresh that finds it unchanged must not
    // raise BadgeShown again.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(HeroOfferPanelNotes::s_BadgeShown, 1) << "refreshes every half second, announced once";
    m_Panel->Open();
    EXPECT_FALSE(Badge());
    m_Panel->Close();
    // Refreshes at once instead of waiting for the panel's next timed refresh.
    m_Panel->Refresh();
    EXPECT_TRUE(Badge());
    // Opening hid the badge, so this is a second change from hidden to shown and is announced
    // again, making 2.
    EXPECT_EQ(HeroOfferPanelNotes::s_BadgeShown, 2);
}

TEST_F(HeroOfferPanelTest, TheHoldersModelCountsDownWithTheClockUntilItsGameEnds)
{
    m_Panel->Open();
    TakeTimedEffect();
    m_Panel->Close();
    ASSERT_TRUE(m_Model->IsEffectActive());
    const float before = m_Model->get_ActiveRemaining();
    // The time is passed on by the session clock's event and not by frames, so the expected loss
    // is exactly the 10 seconds raised.
    SessionClock::RaiseTicked(10.0f);
    EXPECT_FLOAT_EQ(m_Model->get_ActiveRemaining(), before - 10.0f);
    // Ends the running game. The next tick must take nothing more off, which is why the last
    // comparison still expects 10 seconds less and not 20.
    kestrum::test::InstalledGameData::Run(nullptr);
    SessionClock::RaiseTicked(10.0f);
    EXPECT_EQ(HeroOfferHolder::get_Instance()->model, nullptr) << "let go once its game is over";
    EXPECT_FLOAT_EQ(m_Model->get_ActiveRemaining(), before - 10.0f);
    kestrum::test::InstalledGameData::Run(m_Progress);
    EXPECT_NE(HeroOfferHolder::get_Instance()->get_Model(), m_Model) << "the running game gets a model of its own";
}

TEST_F(HeroOfferPanelTest, TheHoldersOwnModelPaysTheCoinPouchThroughTheCoinEffectOnce)
{
    // Lets go of the model that SetUp bound, so that get_Model has to make one of its own and
    // register the effects on it.
    HeroOfferHolder::Reset();
    HeroOfferModel* model = HeroOfferHolder::get_Instance()->get_Model();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model, m_Model);
    ASSERT_EQ(model->handlers->get_Count(), 1);
    corvane::Object* handler = nullptr;
    ASSERT_TRUE(model->handlers->TryGetValue(static_cast<int32_t>(RandomPickId::CoinPouch), &handler));
    // Compares the exact class by address before the cast below, which checks nothing itself.
    ASSERT_EQ(&handler->GetClass(), &corvane::ClassOf<CoinOfferEffect>());
    EXPECT_EQ(static_cast<CoinOfferEffect*>(handler)->GetId(), static_cast<int32_t>(RandomPickId::CoinPouch));
    EXPECT_EQ(HeroOfferHolder::get_Instance()->get_Model(), model) << "asked again: the same model";
    // Asking again must not register again: the count stays at 1 and no duplicate has been logged
    // so far.
    EXPECT_EQ(model->handlers->get_Count(), 1);
    EXPECT_EQ(EntriesContaining(HeroOfferModel::kDuplicateHandler), 0);
    // Registers by hand a second time. The model refuses the second handler for the same id with
    // one log entry and keeps a single one.
    HeroOfferHolder::RegisterEffects(model);
    EXPECT_EQ(EntriesContaining(HeroOfferModel::kDuplicateHandler), 1) << "one handler per effect";
    EXPECT_EQ(model->handlers->get_Count(), 1);
    model->Load();
    EXPECT_EQ(model->handlers->get_Count(), 0) << "a load drops them, so the holder registers after its load";
}
}
