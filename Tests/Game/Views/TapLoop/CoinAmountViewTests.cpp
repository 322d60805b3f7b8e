/*
 * Checks the label that writes a coin amount in the units of a coin type. Amounts arrive through
 * SetAmount, whose first argument forces a write; a coin refresh makes an enabled view rewrite the
 * amount it already has. The tests compare the label with FormattedAs, which takes the index of
 * the expected coin type and the amount in base coins. To see whether a write took place at all,
 * they first overwrite the label with a marker.
 */
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/CoinAmountView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Game/Model/TapLoop/CoinViewFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace coin_amount_view_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Coin types worth 1, 10^3 and 10^6 base coins; the label as a scene wires it, enabled.
class CoinAmountViewTest : public kestrum::test::CoinViewFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        InstallCoinTypes(false);
        // The host stays inactive until label and icon are assigned, because enabling already
        // writes to the label.
        m_Host = NewInactiveCoinHost();
        m_View = m_Host->AddComponent<CoinAmountView>();
        m_View->label = m_Host->AddComponent<::Text>();
        m_View->icon = m_Host->AddComponent<KestrumEngine::UI::Image>();
        m_Host->SetActive(true);
    }
    void TearDown() override
    {
        // The coin types go first, while the base fixture is still in place.
        RemoveCoinTypes();
        ScreenFixture::TearDown();
    }

    std::string Label() { return m_View->label->get_text()->ToUtf8(); }
    // Writing the same amount twice would give the same text, so a marker that survives is the
    // proof that nothing was written.
    void MarkLabel() { m_View->label->set_text(Str("marked")); }

    GameObject* m_Host = nullptr;
    CoinAmountView* m_View = nullptr;
};

TEST_F(CoinAmountViewTest, NoCoinsShowTheNoCoinsText)
{
    EXPECT_EQ(Label(), CoinAmountView::kNoCoinsKey) << "the key's text; no language table";
    m_View->SetAmount(false, 250.0);
    EXPECT_EQ(Label(), FormattedAs(0, 250.0));
}

TEST_F(CoinAmountViewTest, TheSameAmountIsWrittenOnceExceptRightAfterEnabling)
{
    m_View->SetAmount(false, 40.0);
    MarkLabel();
    m_View->SetAmount(false, 40.0);
    EXPECT_EQ(Label(), "marked") << "the same amount, not forced";
    m_View->SetAmount(true, 40.0);
    EXPECT_EQ(Label(), FormattedAs(0, 40.0)) << "forced";

    m_Host->SetActive(false);
    m_Host->SetActive(true);
    // The marker is set after enabling, so that whatever enabling writes cannot be mistaken for
    // the effect of SetAmount.
    MarkLabel();
    m_View->SetAmount(false, 40.0);
    EXPECT_EQ(Label(), FormattedAs(0, 40.0)) << "the first amount after enabling is written";
    MarkLabel();
    m_View->SetAmount(false, 40.0);
    EXPECT_EQ(Label(), "marked");
}

TEST_F(CoinAmountViewTest, ACoinRefreshRewritesTheShownAmountInTheNewUnit)
{
    m_View->SetAmount(false, 5000000.0);
    // Type 1 is worth 10^3, so 5,000,000 base coins become 5,000 units. SetAmount is not called
    // again: the view must have kept the amount.
    m_Coins->tier = 1;
    m_Coins->NotifyRefresh();
    EXPECT_EQ(Label(), FormattedAs(1, 5000000.0));
    m_Host->SetActive(false);
    m_Coins->tier = 0;
    m_Coins->NotifyRefresh();
    EXPECT_EQ(Label(), FormattedAs(1, 5000000.0)) << "a disabled label does not listen";
}

TEST_F(CoinAmountViewTest, AnAutomaticLabelShowsTheAmountsOwnCoinOnceAHigherCoinWasReached)
{
    m_View->autoTier = true;
    m_View->SetAmount(true, 5000000.0);
    EXPECT_EQ(Label(), FormattedAs(0, 5000000.0)) << "no higher coin reached yet";
    // The highest tier opens the automatic choice but does not cap it: with tier 1 reached,
    // 5,000,000 = 5 x 10^6 is shown in type 2, whose exponent is 6.
    m_Coins->highestTier = 1;
    m_View->SetAmount(true, 5000000.0);
    EXPECT_EQ(Label(), FormattedAs(2, 5000000.0)) << "the coin whose exponent is at most 6";
}
}
