/*
 * Checks the purchase screen of a single shop offer and the list row that leads to it. OpenOffer
 * passes the arguments to OfferScreen::Open, then builds the screen object by hand, wires its
 * labels and runs a frame; after that the tests call OnBuy, OnCancel or Refresh directly and read
 * the labels. How a screen closed is heard through TaggedArgs, which notes its tag with true or
 * false in the static list s_Heard. Row toggles travel through the static event OfferRow::Toggled
 * to OfferToggleProbe, so both SetUp and TearDown clear that event.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ShopOffer.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Screens/OfferScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace offer_screen_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;
using ::testing::ElementsAre;

corvane::String* OfferStr(const char* text)
{
    return corvane::String::New(text);
}

// A null text reads "(none)", so it cannot pass for the empty text that a test expects of an
// unfilled label.
std::string OfferShown(::Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(none)";
}

// Notes every toggle record as "<offer name> <on>".
class OfferToggleProbe : public corvane::Object
{
    CORVANE_CLASS(OfferToggleProbe, corvane::Object)

public:
    static void OnToggled(OfferRowToggle* toggle)
    {
        s_Toggles.push_back(toggle->offer->get_Name()->ToUtf8() + (toggle->isOn ? " on" : " off"));
    }
    // Static because the handler is connected without a target object; SetUp empties it for each
    // test.
    static inline std::vector<std::string> s_Toggles;
};

class OfferScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
        Game::set_Progress(m_Progress);
        OfferRow::Toggled = nullptr;
        OfferToggleProbe::s_Toggles.clear();
    }
    void TearDown() override
    {
        OfferRow::Toggled = nullptr;
        Game::set_Progress(nullptr);
        m_GameData.reset();
        ScreenFixture::TearDown();
    }
    template<class T>
    T* OfferPart(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(OfferStr(name));
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }
    // Open has to come first, since nothing else here gives the screen its arguments. The object
    // is made by the test and not by a scene load, and the labels are wired before the frame runs.
    OfferScreen* OpenOffer(ScreenArgs* args)
    {
        OfferScreen::Open(args);
        GameObject* host = DestroyedAtTearDown(GameObject::New(OfferStr("Offer")));
        auto* screen = host->AddComponent<OfferScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->icon = OfferPart<KestrumEngine::UI::Image>("Icon", host);
        screen->priceLabel = OfferPart<::Text>("Price", host);
        screen->nameLabel = OfferPart<::Text>("Name", host);
        screen->bonusLabel = OfferPart<::Text>("Bonus", host);
        // The marker is the label's own object, so a hidden marker hides the text but leaves its
        // content readable for the checks.
        screen->bonusMarker = screen->bonusLabel->get_gameObject();
        m_Buy = OfferPart<Selectable>("Buy", host);
        m_Cancel = OfferPart<Selectable>("Cancel", host);
        Frame();
        return screen;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    Selectable* m_Buy = nullptr;
    Selectable* m_Cancel = nullptr;
};

TEST_F(OfferScreenTest, TheScreenShowsTheOfferAndItsBonusOnlyWhenItHasOne)
{
    // The percentage is the factor less 1, times 100: 1.25 gives 25. With 1.005 and 1.125 the
    // result is about 0.5 and exactly 12.5, and the half is not rounded up. A factor above 1 shows
    // the marker even when the number reads 0.
    const struct
    {
        const char* name;
        double factor;
        bool bonus;
        const char* bonusText;
    } cases[] = {{"plain", 1.0, false, "untouched"},
                 {"quarter", 1.25, true, "+25%"},
                 {"half", 1.005, true, "+0%"},
                 {"even", 1.125, true, "+12%"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OfferScreen* screen = OpenOffer(OfferScreenArgs::New(ShopOffer::New(OfferStr(c.name), nullptr, 40, 1, c.factor),
                                                             TaggedArgs::New(c.name)->onClosed));
        // A known text is put in and Refresh run again, so the plain case shows that an offer
        // without a bonus leaves the label alone rather than clearing it.
        screen->bonusLabel->set_text(OfferStr("untouched"));
        screen->Refresh();
        EXPECT_EQ(OfferShown(screen->nameLabel), c.name);
        EXPECT_EQ(OfferShown(screen->priceLabel), "40");
        EXPECT_EQ(screen->bonusMarker->get_activeSelf(), c.bonus);
        EXPECT_EQ(OfferShown(screen->bonusLabel), c.bonusText);
        screen->OnCancel();
    }
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("plain false", "quarter false", "half false", "even false"));
}

TEST_F(OfferScreenTest, AFreeOfferSucceedsAtOnceAndClosesWithTrue)
{
    OfferScreen* screen = OpenOffer(
        OfferScreenArgs::New(ShopOffer::New(OfferStr("gift"), nullptr, 0, 1, 1.0), TaggedArgs::New("free")->onClosed));
    // No frame runs between this call and the checks: at price 0 the success and the closing both
    // happen inside OnBuy.
    screen->OnBuy();
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("free true"));
    EXPECT_TRUE(m_Buy->get_interactable()) << "the controls are enabled again after the success";
}

TEST_F(OfferScreenTest, AFailedPurchaseLeavesTheScreenOpenWithItsControlsEnabled)
{
    OfferScreen* screen = OpenOffer(OfferScreenArgs::New(ShopOffer::New(OfferStr("dear"), nullptr, 500, 1, 1.0),
                                                         TaggedArgs::New("failed")->onClosed));
    screen->OnBuy();
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
    EXPECT_TRUE(m_Buy->get_interactable());
    EXPECT_TRUE(m_Cancel->get_interactable());
    // A failure closes nothing, so onClosed hears neither true nor false.
    EXPECT_TRUE(TaggedArgs::s_Heard.empty());

    // Without a running game nothing is paid: a failure too, logged.
    Game::set_Progress(nullptr);
    screen->OnBuy();
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
    // Exactly one: the first failure, with a wallet that could not pay 500, does not log this
    // message.
    EXPECT_EQ(ErrorsContaining(ShopOffer::kNoWalletMessage), 1);
}

TEST_F(OfferScreenTest, WithoutAnOfferBuyingDoesNothingAndForeignArgumentsAreIgnored)
{
    // TaggedArgs carry no offer for the screen, so it opens with offer null, and both OnBuy and
    // Refresh have to cope with that.
    OfferScreen* screen = OpenOffer(TaggedArgs::New("foreign"));
    EXPECT_EQ(screen->offer, nullptr);
    screen->OnBuy();
    screen->Refresh();
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
    EXPECT_TRUE(m_Buy->get_interactable());
    EXPECT_EQ(OfferShown(screen->nameLabel), "");
}

TEST_F(OfferScreenTest, ARowShowsItsOfferOpensItsScreenAndTellsItsToggle)
{
    GameObject* host = DestroyedAtTearDown(GameObject::New(OfferStr("Row")));
    auto* row = host->AddComponent<OfferRow>();
    row->nameLabel = OfferPart<::Text>("Name", host);
    row->priceLabel = OfferPart<::Text>("Price", host);
    row->bonusLabel = OfferPart<::Text>("Bonus", host);
    row->bonusMarker = row->bonusLabel->get_gameObject();
    row->OnClick();
    EXPECT_EQ(m_SceneLoads.LoadsOf(OfferScreen::kSceneName), 0) << "a row without an offer opens nothing";
    row->Set(ShopOffer::New(OfferStr("bundle"), nullptr, 75, 1, 1.5));
    EXPECT_EQ(OfferShown(row->nameLabel), "bundle");
    EXPECT_EQ(OfferShown(row->priceLabel), "75");
    EXPECT_EQ(OfferShown(row->bonusLabel), "+50%");
    EXPECT_TRUE(row->bonusMarker->get_activeSelf());
    row->OnClick();
    EXPECT_EQ(m_SceneLoads.LoadsOf(OfferScreen::kSceneName), 1);

    // Nobody listens yet, and Toggled is null. The call must pass quietly, and its toggle must be
    // missing from the list checked below, which holds two records for three calls.
    row->OnToggle(true);
    EventSubscription::Connect(OfferRow::Toggled, EventSubscription::HandlerOf<OfferToggleProbe>(
                                                      corvane::ClassOf<OfferRowToggled>(), nullptr, "OnToggled", 1));
    row->OnToggle(true);
    row->OnToggle(false);
    EXPECT_THAT(OfferToggleProbe::s_Toggles, ElementsAre("bundle on", "bundle off"));
}
}

// OnToggled is listed here so that it can be found by name; HandlerOf is given that name as plain
// text, so a rename has to change both places.
CORVANE_DEFINE_CLASS(offer_screen_tests::OfferToggleProbe, GameAssembly, "Tests", "OfferToggleProbe",
                     corvane::kClassPublic, CORVANE_METHOD(OnToggled))
