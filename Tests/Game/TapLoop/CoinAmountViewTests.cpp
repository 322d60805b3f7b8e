#include "Game/Creatures/Heroes/HeroRoster.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Wallet/Wallet.h"
#include "Game/Presentation/Localization.h"
#include "Game/SceneFlow/CoinTypes.h"
#include "Game/TapLoop/CoinAmountView.h"
#include "Game/TapLoop/CoinCounter.h"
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
            type->exponent = 3 * i;
            (*m_Table->types)[static_cast<size_t>(i)] = type;
        }
        CoinTypes::table = m_Table;
        m_Host = DestroyedAtTearDown(GameObject::New(Str("Coins")));
        m_Host->AddComponent<KestrumEngine::RectTransform>();
        m_Host->AddComponent<KestrumEngine::CanvasRenderer>();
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
        CoinTypes::table = nullptr;
        kestrum::test::ForgetLocalization();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    std::string Label() { return m_View->label->get_text()->ToUtf8(); }
    void MarkLabel() { m_View->label->set_text(Str("marked")); }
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
    m_Coins->highestTier = 1;
    m_View->SetAmount(true, 5000000.0);
    EXPECT_EQ(Label(), FormattedAs(2, 5000000.0)) << "the coin whose exponent is at most 6";
}

// The HUD's coin counter over the same label: it follows the wallet and rolls to a new balance.
TEST_F(CoinAmountViewTest, TheCoinCounterRollsTheLabelToTheWalletsNewBalance)
{
    m_Coins->Add(100.0);
    auto* counter = m_Host->AddComponent<CoinCounter>();
    counter->view = m_View;
    counter->Snap();
    EXPECT_EQ(Label(), FormattedAs(0, 100.0)) << "enabled on the balance, no roll";

    m_Coins->Add(900.0);
    counter->Tick(0.0f);
    EXPECT_EQ(counter->shownValue, 100.0) << "a new balance starts a roll from the amount shown";
    // Along the roll, one frame a tenth of its time: slow at both ends, never past the balance.
    const struct
    {
        float seconds;
        double low;
        double high;
    } frames[] = {{0.15f, 100.0, 130.0}, {0.6f, 400.0, 700.0}, {0.6f, 950.0, 1000.0}, {0.15f, 1000.0, 1000.0}};
    for (const auto& frame : frames)
    {
        counter->Tick(frame.seconds);
        SCOPED_TRACE(counter->elapsed);
        EXPECT_GE(counter->shownValue, frame.low);
        EXPECT_LE(counter->shownValue, frame.high);
        EXPECT_EQ(Label(), FormattedAs(0, counter->shownValue));
    }
    EXPECT_EQ(Label(), FormattedAs(0, 1000.0)) << "the roll ends on the balance itself";

    m_Coins->Add(1000.0);
    counter->Tick(0.75f);
    const double midway = counter->shownValue;
    ASSERT_GT(midway, 1000.0);
    ASSERT_LT(midway, 2000.0);
    m_Coins->TrySpend(500.0);
    counter->Tick(0.0f);
    EXPECT_EQ(counter->fromValue, midway) << "a balance changing mid-roll restarts from the amount shown";
    EXPECT_EQ(counter->targetValue, 1500.0);
    counter->Tick(CoinCounter::kRollSeconds);
    EXPECT_EQ(Label(), FormattedAs(0, 1500.0));
    MarkLabel();
    m_Coins->Add(1500.0 * 1e-9);
    counter->Tick(0.1f);
    EXPECT_EQ(Label(), "marked") << "a change too small to tell apart starts no roll";
}
}
