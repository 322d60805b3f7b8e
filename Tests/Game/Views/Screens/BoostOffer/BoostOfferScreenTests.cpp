/*
 * Runs the boost offer screen against the real offer model, ad manager and daily allowance, and
 * checks how it closes, doubles the offer and counts ad views. Open builds the screen by hand
 * after asking the loader for it, so closing reports to a noting callback. Ad results are passed
 * to the static OnAdFinished, which works with or without an open screen. The open screen, the ad
 * callback and the input lock are static state, so they are reset both before and after each test.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Stats/DailyAdAllowance.h"
#include "Game/Views/Ads/AdManager.h"
#include "Game/Views/Screens/BoostOffer/BoostChoiceCard.h"
#include "Game/Views/Screens/BoostOffer/BoostOfferScreen.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Ads/AdTestRig.h"
#include "Tests/Game/Model/Screens/BoostOffer/BoostOfferTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace boost_offer_tests
{
using KestrumEngine::GameObject;

// The offer screen built as its scene holds it, opened through the loader with a noting controller.
class BoostOfferScreenTest : public BoostOfferFixture
{
protected:
    void SetUp() override
    {
        BoostOfferFixture::SetUp();
        AdManager::Reset();
        // The store may already be registered, so it is added only when the lookup finds none. The
        // pending-reward test needs it to save and reload the ad states.
        if (StoreRegistry::Find(StoreRegistry::SettingsStoreName()) == nullptr)
            StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        // The offer's placement, with views enough for every case; no ad client answers here.
        m_AdManager = kestrum::test::StartAdManager(
            *m_Loop, "", {AdPlacementConfig::New(corvane::String::New(BoostOfferModel::kFeatureKey), 10, 60, 1, 10)});
        InputFocus::set_Locked(false);
        BoostOfferScreen::openInstance = nullptr;
        BoostOfferScreen::adCallback = nullptr;
    }
    void TearDown() override
    {
        // The manager may already be gone, and m_AdManager is used only while an instance still
        // exists.
        if (AdManager::get_Instance() != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_AdManager->get_gameObject());
        AdManager::Reset();
        InputFocus::set_Locked(false);
        BoostChoiceCard::CardChosen = nullptr;
        BoostOfferScreen::openInstance = nullptr;
        BoostOfferScreen::adCallback = nullptr;
        BoostOfferFixture::TearDown();
    }
    GameObject* Part(const char* name) { return DestroyedAtTearDown(GameObject::New(corvane::String::New(name))); }
    ::Text* TextPart(const char* name)
    {
        auto* text = Part(name)->AddComponent<::Text>();
        text->set_text(corvane::String::New(""));
        return text;
    }
    BoostChoiceCard* Card(const char* name)
    {
        auto* card = Part(name)->AddComponent<BoostChoiceCard>();
        card->titleText = TextPart("Title");
        card->descriptionText = TextPart("Description");
        card->durationText = TextPart("Duration");
        return card;
    }
    // Opens the screen and lets it start.
    BoostOfferScreen* Open()
    {
        // The loader is asked first, so the screen has its arguments, with the closing callback,
        // by the time it starts.
        ScreenLoader::Open(BoostOfferScreen::get_StaticSceneName(),
                           ScreenArgs::New(BoostNotes::Handler<ScreenClosedCallback>("OnScreenClosed", 1)));
        GameObject* host = Part(BoostOfferScreen::kSceneName);
        // The host stays inactive until every part is assigned; activating it earlier would start
        // the screen with empty references.
        host->SetActive(false);
        auto* screen = host->AddComponent<BoostOfferScreen>();
        screen->cardA = Card("Card A");
        screen->cardB = Card("Card B");
        screen->buyControl = Part("Buy");
        screen->doubledMark = Part("Doubled");
        screen->adButton = Part("Ad Button")->AddComponent<::Button>();
        screen->adLabel = TextPart("Ad Label");
        screen->remainingCounter = TextPart("Views Left");
        screen->priceText = TextPart("Price");
        host->SetActive(true);
        // One frame lets the screen start; an offer that is not ready makes it close within this
        // call.
        Frame();
        return screen;
    }
    // The date goes with the count: uses belong to a day, so a positive count is stamped with the
    // present time, and none with the minimum date.
    void UsedToday(int32_t uses)
    {
        DailyAdAllowance* allowance = m_Progress->get_DailyAdAllowance();
        allowance->uses = uses;
        allowance->lastUse = uses > 0 ? System::DateTime::get_UtcNow() : System::DateTime::get_MinValue();
    }
    static std::string Localized(const char* key) { return Localization::Get(corvane::String::New(key))->ToUtf8(); }

    AdManager* m_AdManager = nullptr;
};

TEST_F(BoostOfferScreenTest, OpeningWhileTheOfferIsNotReadyClosesAtOnceWithFalse)
{
    // The offer was never brought to ready, so a single false is noted and no further call is
    // needed.
    Open();
    EXPECT_EQ(BoostNotes::s_Closed, std::vector<bool>{false});
}

TEST_F(BoostOfferScreenTest, TheAdButtonFollowsTheAllowanceAndTheAdsAndOnlyAWatchedVideoDoublesAndCountsAUse)
{
    ReachReady();
    BoostOfferScreen* screen = Open();
    ASSERT_TRUE(BoostNotes::s_Closed.empty());
    EXPECT_EQ(screen->priceText->get_text()->ToUtf8(), "10");
    EXPECT_TRUE(screen->buyControl->get_activeSelf());
    EXPECT_FALSE(screen->doubledMark->get_activeSelf());

    // With the limit of 8 that the rows imply, 4 uses leave 4 and a reward raises the count to 5.
    // At 8 uses the button is disabled, yet a delivered result of 6 still doubles while the count
    // stays at 8. Result 12 neither doubles nor counts.
    const struct
    {
        int32_t usesToday;
        bool adAvailable;
        int32_t result;
        bool interactable;
        const char* label;
        bool doubled;
        int32_t usesAfter;
    } cases[] = {
        // 4 left: no counter; 3 left: the counter; none left: the none-left text, no use counted.
        {0, true, 7, true, BoostOfferScreen::kAdAvailableKey, false, 0},
        {4, true, 6, true, BoostOfferScreen::kAdAvailableKey, true, 5},
        {5, true, 6, true, BoostOfferScreen::kAdAvailableKey, true, 6},
        {8, true, 6, false, BoostOfferScreen::kAdLimitKey, true, 8},
        {2, false, 0, false, BoostOfferScreen::kAdUnavailableKey, false, 2},
        {2, true, 12, true, BoostOfferScreen::kAdAvailableKey, false, 2},
    };
    for (int32_t code = 0; code <= 9; ++code)
        EXPECT_EQ(BoostOfferScreen::IsRewarded(code), code == 6) << code;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.usesToday) + " uses, result " + std::to_string(c.result));
        // The previous row may have left the offer doubled, so that is undone and shown before
        // this row's state is set up.
        m_Model->doubled = false;
        screen->Refresh();
        UsedToday(c.usesToday);
        AdManager::OnRewardedAvailability(c.adAvailable);
        // The button is refreshed only after both the allowance and the ad availability are in
        // place, since its state depends on the two together.
        screen->RefreshAdButton();
        const int32_t left = DailyAdAllowance::kDailyLimit - c.usesToday;
        EXPECT_EQ(screen->adButton->get_interactable(), c.interactable);
        EXPECT_EQ(screen->adLabel->get_text()->ToUtf8(), Localized(c.label));
        // The counter also stays visible with nothing left, where it carries the none-left text
        // instead of a number.
        EXPECT_EQ(screen->remainingCounter->get_gameObject()->get_activeSelf(), left <= 3);
        if (left == 0)
        {
            EXPECT_EQ(screen->remainingCounter->get_text()->ToUtf8(), Localized(BoostOfferScreen::kNoViewsLeftKey));
        }

        // The watch: the manager has no app key, so the request ends at once as not initialised;
        // the result is then delivered as the client would.
        screen->WatchAd();
        EXPECT_FALSE(InputFocus::get_Locked()) << "unlocked after the request's own answer";
        // The result is delivered in every row, even where the button is disabled, so the doubling
        // depends on the result and not on the button.
        BoostOfferScreen::OnAdFinished(c.result);
        EXPECT_FALSE(InputFocus::get_Locked());
        EXPECT_EQ(m_Model->get_IsDoubled(), c.doubled);
        EXPECT_EQ(m_Progress->get_DailyAdAllowance()->get_UsesToday(), c.usesAfter);
        EXPECT_EQ(screen->doubledMark->get_activeSelf(), c.doubled);
    }
}

TEST_F(BoostOfferScreenTest, AResultArrivingAfterTheScreenClosedStillDoublesButUsesNoAllowance)
{
    ReachReady();
    BoostOfferScreen* screen = Open();
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_EQ(BoostOfferScreen::get_OpenInstance(), nullptr);
    // Locked by hand to stand for a video still running when its screen disappears; the late
    // result must give the input back even without a screen.
    InputFocus::set_Locked(true);
    BoostOfferScreen::OnAdFinished(6);
    EXPECT_FALSE(InputFocus::get_Locked());
    EXPECT_TRUE(m_Model->get_IsDoubled());
    // The use is counted by the open screen, so a reward that arrives after it closed costs
    // nothing.
    EXPECT_EQ(m_Progress->get_DailyAdAllowance()->get_UsesToday(), 0);
}

TEST_F(BoostOfferScreenTest, APendingRewardDoublesWithoutAVideoAndAFailedPurchaseLeavesTheOfferUndoubled)
{
    ReachReady();
    BoostOfferScreen* screen = Open();
    // The failed purchase must also leave the input unlocked, or the screen could not be used
    // afterwards.
    screen->BuyDouble();
    EXPECT_FALSE(m_Model->get_IsDoubled()) << "no premium currency and no purchase screen";
    EXPECT_FALSE(InputFocus::get_Locked());

    // A reward the client granted in an earlier run, kept in the settings store.
    AdManager::OnRewardedAvailability(true);
    m_AdManager->FindState(corvane::String::New(BoostOfferModel::kFeatureKey))->rewardPending = true;
    // Saving and loading again makes the flag come from the store, as it would after a restart,
    // and not from the object changed above.
    AdManager::SaveStates();
    AdManager::LoadStates();
    // The pending reward is used up in place of a video: the offer doubles, the flag is cleared
    // and the allowance stays untouched.
    screen->WatchAd();
    EXPECT_TRUE(m_Model->get_IsDoubled());
    EXPECT_TRUE(m_Model->get_DoubledByAd());
    EXPECT_FALSE(AdManager::IsRewardPending(corvane::String::New(BoostOfferModel::kFeatureKey)));
    EXPECT_EQ(m_Progress->get_DailyAdAllowance()->get_UsesToday(), 0);
    screen->BuyDouble();
    EXPECT_TRUE(m_Model->get_DoubledByAd()) << "a doubled offer is not bought again";
}

// A card says how long a timed boost runs, also for a row that the hero offer treats as permanent:
// the boost ends after its duration all the same, in the units' own case ("5M" would read as five
// million). Instant rewards and untimed rows say so instead.
TEST_F(BoostOfferScreenTest, ACardShowsATimedBoostsDurationWhateverTheRowsPermanentFlag)
{
    auto* texts = Localization::Texts::New();
    // The permanent text is supplied as well, so a card that wrongly honoured the flag would show
    // it and fail the comparison.
    texts->Add(corvane::String::New(RandomPickRow::kDurationKey), corvane::String::New("For {0}"));
    texts->Add(corvane::String::New(RandomPickRow::kPermanentKey), corvane::String::New("Permanent"));
    texts->Add(corvane::String::New(BoostChoiceCard::kInstantKey), corvane::String::New("Now"));
    kestrum::test::UseLocalizedTexts(texts);
    kestrum::test::UseShortTimeLabels();
    // The first row only fills index 0, so that a row's id equals its index and rows[2] below is
    // the row with id 2.
    SetRows({{0, 0, 0, 0.0, 0, 0.0f},
             {1, 8, 0, 2.0, 300, 1.0f},
             {2, 40, 0, 3.0, 3900, 1.0f},
             {3, 2, 0, 2.0, 0, 1.0f},
             {4, 29, 5, 2.0, 900, 1.0f}});
    (*m_Installed->data->randomPickTable->rows)[2]->flag = true;
    // 300 seconds read as 5m, and 3900 = 3600 + 300 as 1h 5m, despite the permanent flag on that
    // row. Row 3 has no duration; row 4 has 900 but is an instant reward, so both show the instant
    // text.
    const struct
    {
        int32_t id;
        const char* text;
    } cases[] = {{1, "For [b]5m[/b]"}, {2, "For [b]1h 5m[/b]"}, {3, "[b]Now[/b]"}, {4, "[b]Now[/b]"}};
    BoostChoiceCard* card = Card("Card");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        card->Show(c.id, false);
        EXPECT_EQ(card->durationText->get_text()->ToUtf8(), c.text);
    }
    // The texts are shared by all tests, so they are dropped again here.
    kestrum::test::ForgetLocalization();
}

TEST_F(BoostOfferScreenTest, PickingACardOfThisScreenChoosesAndClosesWithTrue)
{
    ReachReady();
    BoostOfferScreen* screen = Open();
    const int32_t choice = m_Model->get_ChoiceA();
    EXPECT_EQ(screen->cardA->rowId, choice);
    // This card belongs to no screen. Its click still reaches the model and starts the boost, but
    // the open screen must ignore it.
    BoostChoiceCard* stranger = Card("Other Card");
    stranger->rowId = m_Model->get_ChoiceB();
    stranger->OnClick();
    EXPECT_TRUE(BoostNotes::s_Closed.empty()) << "a card of another screen does not close this one";
    EXPECT_TRUE(m_Model->get_IsActive());

    // The stranger's boost has to run out and the cooldown end before the offer is ready again;
    // otherwise the click on the screen's own card could not choose anything.
    m_Model->Tick(1000.0f);
    m_Model->FinishCooldown();
    m_Model->Tick(0.0f);
    ASSERT_TRUE(m_Model->get_IsReady());
    screen->cardA->OnClick();
    EXPECT_EQ(BoostNotes::s_Closed, std::vector<bool>{true});
    // The last noted choice is compared, because the stranger's click chose a boost earlier in
    // this test.
    EXPECT_EQ(BoostNotes::s_Chosen.back().id, screen->cardA->rowId);
}
}
