/*
 * Checks when a coin label writes its text and which coin type it writes it in. The fixture puts
 * three coin types into the static CoinTypes::table, runs a new player progress and enables a view
 * wired to a text and an icon. Tests set amounts and compare the label with FormattedAs, which
 * asks the coin type itself for the text, so they pin the choice of coin and not the digits.
 * MarkLabel overwrites the text to reveal whether a later call wrote it again.
 */
#include "Game/Creatures/Heroes/HeroRoster.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Wallet/Wallet.h"
#include "Game/Presentation/Localization.h"
#include "Game/SceneFlow/CoinTypes.h"
#include "Game/TapLoop/CoinAmountView.h"
#include "Game/TapLoop/CoinType.h"
#include "Game/TapLoop/Currency.h"
#include "Game/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Graphics/Image.h"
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
class CoinAmountViewTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Refresh listeners earlier tests left until the collector finalizes them are not this test's.
        Currency::Refreshed = nullptr;
        kestrum::test::ForgetLocalization();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Coins = m_Progress->get_Wallet()->get_Coins();
        m_Table = KestrumEngine::ScriptableObject::CreateInstance<CoinTypeTable>();
        m_Table->types = corvane::Array<CoinType*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* type = static_cast<CoinType*>(corvane::NewObject(corvane::ClassOf<CoinType>()));
            // The exponent is three times the index: index 2 gets exponent 6, so 5000000 base
            // coins are 5 of that type.
            type->exponent = 3 * i;
            (*m_Table->types)[static_cast<size_t>(i)] = type;
        }
        CoinTypes::table = m_Table;
        m_Host = DestroyedAtTearDown(GameObject::New(Str("Coins")));
        m_Host->AddComponent<KestrumEngine::RectTransform>();
        m_Host->AddComponent<KestrumEngine::CanvasRenderer>();
        // Off before the view is added, so that its enable code first runs at SetActive(true),
        // when label and icon are in place.
        m_Host->SetActive(false);
        m_View = m_Host->AddComponent<CoinAmountView>();
        m_View->label = m_Host->AddComponent<::Text>();
        m_View->icon = m_Host->AddComponent<KestrumEngine::UI::Image>();
        m_Host->SetActive(true);
    }
    void TearDown() override
    {
        // The tap model and the hero roster listen to class-level events that outlive the test.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        // The table is static and would otherwise still be there for the next test.
        CoinTypes::table = nullptr;
        kestrum::test::ForgetLocalization();
        // The progress is taken out of the running game before the installed data is freed.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    std::string Label() { return m_View->label->get_text()->ToUtf8(); }
    // The view does not write this text for an amount, so a label that still shows it was not
    // rewritten.
    void MarkLabel() { m_View->label->set_text(Str("marked")); }
    // The type is an index into the table, 0 to 2.
    std::string FormattedAs(int32_t type, double x) { return (*m_Table->types)[type]->Format(true, x)->ToUtf8(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    Currency* m_Coins = nullptr;
    CoinTypeTable* m_Table = nullptr;
    GameObject* m_Host = nullptr;
    CoinAmountView* m_View = nullptr;
};

TEST_F(CoinAmountViewTest, NoCoinsShowTheNoCoinsText)
{
    // No amount has been set yet, so the text was written while SetUp enabled the view.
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

    // Switching the host off and on must make the view forget that 40 is already shown, so the
    // next unforced 40 is written over the mark.
    m_Host->SetActive(false);
    m_Host->SetActive(true);
    MarkLabel();
    m_View->SetAmount(false, 40.0);
    EXPECT_EQ(Label(), FormattedAs(0, 40.0)) << "the first amount after enabling is written";
    // The exception lasts for one call: the second 40 after enabling leaves the mark alone.
    MarkLabel();
    m_View->SetAmount(false, 40.0);
    EXPECT_EQ(Label(), "marked");
}

TEST_F(CoinAmountViewTest, ACoinRefreshRewritesTheShownAmountInTheNewUnit)
{
    m_View->SetAmount(false, 5000000.0);
    // Setting the tier does not announce itself, so the refresh is raised by hand. No SetAmount
    // follows, so the view must have kept 5000000 and now writes it in type 1, as 5000 units of
    // 10^3.
    m_Coins->tier = 1;
    m_Coins->NotifyRefresh();
    EXPECT_EQ(Label(), FormattedAs(1, 5000000.0));
    // With the host off, going back to tier 0 must not reach the label, which keeps the text of
    // type 1.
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
    // Tier 1 switches the automatic choice on but does not cap it: 5000000 is at least 10^6, so
    // type 2 is used although the highest tier reached is 1.
    m_Coins->highestTier = 1;
    m_View->SetAmount(true, 5000000.0);
    EXPECT_EQ(Label(), FormattedAs(2, 5000000.0)) << "the coin whose exponent is at most 6";
}
}
