/*
 * Checks the counter that shows the wallet's balance and rolls towards a new one over time. A
 * balance change sets a new target, and the shown value moves there frame by frame from wherever
 * it stands; a change of coin type switches icon and units without a roll. The icon changes as
 * soon as the event arrives, while the label is written in the next frame, so the tests run a
 * frame before reading the text. FakePlayerLoop supplies the frames, which makes the roll's timing
 * exact.
 */
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/CoinCounter.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Game/Model/TapLoop/CoinViewFixture.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace coin_counter_tests
{
using KestrumEngine::GameObject;

// Coin types worth 1, 10^3 and 10^6 base coins, each with a sprite of its own; a counter over the
// running game's wallet, enabled with its label and icon as a scene wires them; frames of 0.1 s.
class CoinCounterTest : public kestrum::test::CoinViewFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Reset listeners earlier tests left until the collector finalizes them are not this test's.
        PlayerProgress::ResetDone = nullptr;
        InstallCoinTypes(true);
        // The balance is in place before the counter is enabled, so the counter starts on 100 and
        // has nothing to roll.
        m_Coins->Add(100.0);
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(0.1f, 0.1f);
        m_Host = NewInactiveCoinHost();
        m_Counter = m_Host->AddComponent<CoinCounter>();
        m_Counter->label = m_Host->AddComponent<::Text>();
        // The icon sits on an object of its own, so destroying the host does not remove it and it
        // is registered for tear-down separately.
        m_Counter->icon = GameObject::New(corvane::String::New("Coin"))->AddComponent<KestrumEngine::UI::Image>();
        DestroyedAtTearDown(m_Counter->icon->get_gameObject());
        m_Host->SetActive(true);
    }
    void TearDown() override
    {
        // Disabled while the game still runs: a counter shows its final state when it goes.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        m_Loop.reset();
        RemoveCoinTypes();
        ScreenFixture::TearDown();
    }

    std::string Label() { return m_Counter->label->get_text()->ToUtf8(); }
    // The index into the type table is the same number the tests assign to m_Coins->tier.
    KestrumEngine::Object* IconOf(int32_t type) { return (*m_Table->types)[type]->icon; }

    std::unique_ptr<kestrum::test::FakePlayerLoop> m_Loop;
    GameObject* m_Host = nullptr;
    CoinCounter* m_Counter = nullptr;
};

TEST_F(CoinCounterTest, EnablingShowsTheBalanceInTheCurrentCoinWithItsIconAndNoRoll)
{
    EXPECT_EQ(m_Counter->coinType, (*m_Table->types)[0]);
    EXPECT_EQ(m_Counter->icon->get_sprite(), IconOf(0));
    // The shown value is right before any frame has run; the label is checked after one.
    EXPECT_DOUBLE_EQ(m_Counter->shownValue, 100.0);
    m_Loop->RunFrame();
    EXPECT_EQ(Label(), FormattedAs(0, 100.0));
    EXPECT_TRUE(m_Counter->get_IsFinished()) << "enabled on the balance: nothing to roll";
}

TEST_F(CoinCounterTest, ANewBalanceRollsAlongTheCurveInTheCoinsUnitsAndAMovingOneRestartsFromTheShownAmount)
{
    m_Coins->Add(900.0);
    // Frames of 0.1 s of the 1.5 s roll: slow at both ends, never past the balance.
    const struct
    {
        int frames;
        double low;
        // The frames add up to 2, 8, 14 and 17, that is 0.2, 0.8, 1.4 and 1.7 s. The last step
        // lies beyond the 1.5 s roll, so its bounds close on 1000 exactly.
        double high;
    } steps[] = {{2, 100.0, 160.0}, {6, 400.0, 700.0}, {6, 950.0, 1000.0}, {3, 1000.0, 1000.0}};
    for (const auto& step : steps)
    {
        m_Loop->RunFrames(step.frames);
        SCOPED_TRACE(m_Counter->elapsed);
        EXPECT_GE(m_Counter->shownValue, step.low);
        EXPECT_LE(m_Counter->shownValue, step.high);
        EXPECT_EQ(Label(), FormattedAs(0, m_Counter->shownValue));
    }
    EXPECT_EQ(Label(), FormattedAs(0, 1000.0)) << "the roll ends on the balance itself";

    m_Coins->Add(1000.0);
    // Seven frames are 0.7 s, less than half of the roll from 1000 to 2000, so the spending below
    // hits a moving counter.
    m_Loop->RunFrames(7);
    const double midway = m_Counter->shownValue;
    ASSERT_GT(midway, 1000.0);
    ASSERT_LT(midway, 2000.0);
    m_Coins->TrySpend(500.0);
    m_Loop->RunFrame();
    // The new roll must start from the amount on show, or the number would visibly jump. The
    // target is 2000 - 500 = 1500.
    EXPECT_DOUBLE_EQ(m_Counter->fromValue, midway) << "a balance changing mid-roll restarts from the amount shown";
    EXPECT_DOUBLE_EQ(m_Counter->targetValue, 1500.0);
    m_Loop->RunFrames(17);
    EXPECT_EQ(Label(), FormattedAs(0, 1500.0));
}

TEST_F(CoinCounterTest, ACoinChangeSwitchesIconAndUnitsAtOnceWithoutAnAmountChange)
{
    // Together with the 100 from SetUp this makes exactly 5,000,000, and 17 frames let the roll
    // finish before the coin changes.
    m_Coins->Add(5000000.0 - 100.0);
    m_Loop->RunFrames(17);
    ASSERT_EQ(Label(), FormattedAs(0, 5000000.0));
    const struct
    {
        const char* how;
        int32_t tier;
        // Two separate events lead to the same switch. The steps build on each other: type 1 shows
        // 5,000 units, then type 2 shows 5.
        bool byReset;
    } changes[] = {{"the coins' refresh", 1, false}, {"the progress reset's event", 2, true}};
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.how);
        m_Coins->tier = change.tier;
        if (change.byReset)
        {
            m_Coins->set_UnitTier(change.tier);
            // Invoked without a null check: SetUp cleared this event, so a null here would mean
            // the counter had not subscribed.
            PlayerProgress::ResetDone->Invoke();
        }
        else
            m_Coins->NotifyRefresh();
        EXPECT_EQ(m_Counter->coinType, (*m_Table->types)[change.tier]);
        EXPECT_EQ(m_Counter->icon->get_sprite(), IconOf(change.tier));
        m_Loop->RunFrame();
        EXPECT_EQ(Label(), FormattedAs(change.tier, 5000000.0)) << "the next frame, in the new units";
        EXPECT_DOUBLE_EQ(m_Counter->shownValue, 5000000.0) << "no roll";
    }

    m_Host->SetActive(false);
    // The missed refresh leaves the icon of type 2 in place, which is why enabling has to read the
    // current coin afresh.
    m_Coins->tier = 0;
    m_Coins->NotifyRefresh();
    EXPECT_EQ(m_Counter->icon->get_sprite(), IconOf(2)) << "a disabled counter does not listen";
    m_Host->SetActive(true);
    EXPECT_EQ(m_Counter->icon->get_sprite(), IconOf(0)) << "enabling takes the current coin";
}

TEST_F(CoinCounterTest, AChangeTooSmallToTellApartStartsNoRoll)
{
    m_Loop->RunFrames(2);
    // Adds 0.0000001 to 100. The target check would notice even that, since EXPECT_DOUBLE_EQ
    // allows 4 units in the last place, about 6e-14 here; so the target must really have stayed
    // put.
    m_Coins->Add(100.0 * 1e-9);
    m_Loop->RunFrame();
    EXPECT_DOUBLE_EQ(m_Counter->targetValue, 100.0);
    // An elapsed time beyond rollTime is how the counter marks that no roll is under way.
    EXPECT_GT(m_Counter->elapsed, m_Counter->rollTime) << "no roll runs";
    EXPECT_TRUE(m_Counter->get_IsFinished());
    EXPECT_EQ(Label(), FormattedAs(0, 100.0));
}
}

namespace coin_counter_tests
{
// A counter in the scene that starts the game is enabled before any game runs.
TEST_F(CoinCounterTest, ACounterEnabledBeforeTheGameRunsWaitsAndThenShowsTheCoinsInTheirUnits)
{
    m_Host->SetActive(false);
    m_Coins->tier = 1;
    m_Coins->NotifyRefresh();
    m_Coins->Add(2000.0);
    // Takes the running game away while the counter is disabled. SetUp had already enabled it
    // once, so its coin type is cleared and its label marked by hand to resemble a counter that
    // has never seen a game.
    kestrum::test::InstalledGameData::Run(nullptr);
    m_Counter->coinType = nullptr;
    m_Counter->label->set_text(corvane::String::New("-"));
    m_Host->SetActive(true);
    m_Loop->RunFrames(2);
    EXPECT_EQ(m_Counter->coinType, nullptr);
    EXPECT_EQ(Label(), "-") << "nothing to show without a game";

    // The same progress runs again, which TearDown also relies on. One frame is enough for the
    // counter to find it.
    kestrum::test::InstalledGameData::Run(m_Progress);
    m_Loop->RunFrame();
    EXPECT_EQ(m_Counter->coinType, (*m_Table->types)[1]);
    EXPECT_EQ(m_Counter->icon->get_sprite(), IconOf(1));
    // The balance is 100 + 2000 = 2100, or 2.1 units of 10^3. It appears after a single frame, so
    // it was not rolled up from zero.
    EXPECT_EQ(Label(), FormattedAs(1, 2100.0)) << "the balance at once, in the coin's units";
}
}
