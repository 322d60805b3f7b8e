/*
 * Plays the free reward's claim, its refusals and its countdown through a real panel and model,
 * then checks the badge that announces the reward. The fixture installs game data with a one-entry
 * loot table, creates a player progress on top of it and builds the panel on an inactive host. A
 * test first decides whether the reward is unlocked, then activates the host, calls Claim() and
 * moves time on with Frame(). Results are read from three places: the wallet, the panel's busy
 * flag and the objects that are showing. The model's events, the routes and the opened screens are
 * static state, so they are cleared around the tests that use them.
 */
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Rewards/FreeRewardBadge.h"
#include "Game/Views/Creatures/Rewards/FreeRewardPanel.h"
#include "Game/Views/Scenes/Rewards/RewardFlyOut.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace free_reward_panel_tests
{
using KestrumEngine::GameObject;

corvane::String* RewardText(const char* text)
{
    return corvane::String::New(text);
}

// A running game whose loot entry 0 pays stage coins; the panel with its objects and a fly-out of
// half a second, on frames of 0.25 s.
class FreeRewardPanelTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Runs before any game object exists, so no text from an earlier test's localization is
        // carried into this one.
        kestrum::test::ForgetLocalization();
        m_Data = std::make_unique<kestrum::test::InstalledGameData>();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        InstallCoinLoot();
        // The progress is created only once game data, coin types and loot are in place, and is
        // then made the running one. TearDown takes this apart the other way round, with the game
        // data going last.
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Both events are static and outlive a test. They are cleared here and again in TearDown,
        // so a handler left by one test is not called in the next.
        FreeRewardModel::Restarted = nullptr;
        FreeRewardModel::Ready = nullptr;

        GameObject* host = DestroyedAtTearDown(GameObject::New(RewardText("Free reward")));
        // The host stays inactive while components are added and their fields assigned. Each panel
        // test activates it itself, after choosing between a locked and an unlocked reward, so the
        // panel's first refresh sees finished wiring and the intended state.
        host->SetActive(false);
        m_Panel = host->AddComponent<FreeRewardPanel>();
        m_Panel->presenter = host->AddComponent<RewardFlyOut>();
        // At 0.25 s a frame the flight spans two frames: after one it is halfway, and after three
        // it has certainly landed.
        m_Panel->presenter->flightSeconds = 0.5f;
        m_Panel->readyObject = Child("Ready", host);
        m_Panel->readyDetail = Child("Ready detail", host);
        m_Panel->waitingObject = Child("Waiting", host);
        m_Panel->countdownText = Child("Countdown", host)->AddComponent<::Text>();
        m_Host = host;
    }
    void TearDown() override
    {
        // The models are released while their progress is still the running one; only afterwards
        // is the running progress set to null and the data under it dropped.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        FreeRewardModel::Restarted = nullptr;
        FreeRewardModel::Ready = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Data.reset();
        ScreenFixture::TearDown();
    }
    // Only the host is handed to DestroyedAtTearDown. Children hang below it in the hierarchy and
    // are destroyed with it, so they need no registration of their own.
    static GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* child = GameObject::New(RewardText(name));
        child->get_transform()->SetParent(parent->get_transform(), false);
        return child;
    }
    // Builds two tables of one row each, joined by group key 0: the drop row leads to the group
    // and the entry row says what it gives. With a single tier and a single entry, both of weight
    // 1, a roll has one candidate, so the tests do not depend on chance.
    void InstallCoinLoot()
    {
        auto* drops = static_cast<DropTable*>(corvane::NewObject(corvane::ClassOf<DropTable>()));
        drops->rows = corvane::Array<DropTableRow*>::New(1);
        auto* drop = static_cast<DropTableRow*>(corvane::NewObject(corvane::ClassOf<DropTableRow>()));
        drop->groupKey = 0;
        drop->tierWeights = corvane::Array<float>::New(1);
        (*drop->tierWeights)[0] = 1.0f;
        (*drops->rows)[0] = drop;
        auto* entries = static_cast<DropEntryTable*>(corvane::NewObject(corvane::ClassOf<DropEntryTable>()));
        entries->rows = corvane::Array<DropEntry*>::New(1);
        auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        entry->groupKey = 0;
        entry->kind = DropEntry::kStageCoins;
        entry->target = 1;
        entry->weight = 1.0f;
        (*entries->rows)[0] = entry;
        m_Data->data->dropTable = drops;
        m_Data->data->dropEntryTable = entries;
    }
    // One count on the unlock key is enough to make the reward ready in these tests; without it
    // the reward counts as locked and the panel shows its waiting state.
    void Unlock() { m_Progress->get_KeyedCounts()->CountUp(FreeRewardModel::kUnlockKey); }
    // Ready, waiting: which of the panel's two states shows.
    std::string Shows()
    {
        // Ready counts only when both of its objects are active, so the detail left off while the
        // rest is on reads as "nothing". If both states were on, the result would be "ready
        // waiting", which equals none of the expected strings; one comparison therefore checks
        // what shows and what does not.
        std::string shown;
        if (m_Panel->readyObject->get_activeSelf() && m_Panel->readyDetail->get_activeSelf())
            shown += "ready";
        if (m_Panel->waitingObject->get_activeSelf())
            shown += shown.empty() ? "waiting" : " waiting";
        return shown.empty() ? "nothing" : shown;
    }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }

    // Held by pointer so that TearDown can drop the data and coin types at a chosen moment, before
    // the base fixture is torn down, and not when the fixture object is destroyed.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Data;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    FreeRewardPanel* m_Panel = nullptr;
};

TEST_F(FreeRewardPanelTest, AClaimPresentsTheRewardIgnoresASecondClaimAndGrantsWhenTheFlightLands)
{
    Unlock();
    m_Host->SetActive(true);
    EXPECT_EQ(Shows(), "ready");
    const double before = Coins();
    m_Panel->Claim();
    EXPECT_TRUE(m_Panel->busy);
    EXPECT_EQ(Shows(), "nothing") << "while presenting neither state shows";
    // Made while busy is still set from the first claim. Its effect could only show later, as a
    // second payment, which is why the test goes on running frames after the first grant.
    m_Panel->Claim();
    // 0.25 s of the 0.5 s flight have passed: the presenter is still at work and the coins must be
    // unchanged.
    Frame();
    EXPECT_TRUE(m_Panel->presenter->get_IsPresenting());
    EXPECT_DOUBLE_EQ(Coins(), before) << "nothing granted before the flight lands";
    Frame();
    Frame();
    EXPECT_FALSE(m_Panel->busy);
    EXPECT_GT(Coins(), before);
    // Taken after the first grant. The two frames that follow add another 0.5 s, a whole flight,
    // so a second reward would have had time to land and change the amount.
    const double once = Coins();
    Frame();
    Frame();
    EXPECT_DOUBLE_EQ(Coins(), once) << "the second claim granted nothing";
    EXPECT_FALSE(m_Progress->get_FreeReward()->IsReady()) << "the wait started again";
    EXPECT_EQ(Shows(), "waiting");
    EXPECT_FALSE(m_Panel->presenter->get_IsPresenting());
}

TEST_F(FreeRewardPanelTest, AClaimAfterTheRewardStoppedBeingReadyOnlyRefreshes)
{
    // Activated without Unlock(), so the panel comes up with the reward locked.
    m_Host->SetActive(true);
    ASSERT_FALSE(m_Progress->get_FreeReward()->IsReady()) << "locked";
    const double before = Coins();
    m_Panel->Claim();
    EXPECT_FALSE(m_Panel->busy);
    EXPECT_EQ(Shows(), "waiting");
    // Three frames are 0.75 s, longer than a flight. Unchanged coins after them show that the
    // claim started no presentation at all, not merely that none has landed yet.
    Frame();
    Frame();
    Frame();
    EXPECT_DOUBLE_EQ(Coins(), before);
}

TEST_F(FreeRewardPanelTest, ALootEntryThatGivesNothingLeavesTheRewardReady)
{
    // Empties the drop rows but leaves the entry table alone, so the entry still exists and no row
    // leads to it. The claim then has nothing to present, and the reward must stay ready so that
    // the player does not lose it.
    m_Data->data->dropTable->rows = corvane::Array<DropTableRow*>::New(0);
    Unlock();
    m_Host->SetActive(true);
    m_Panel->Claim();
    EXPECT_FALSE(m_Panel->busy);
    EXPECT_TRUE(m_Progress->get_FreeReward()->IsReady());
    EXPECT_EQ(Shows(), "ready");
}

TEST_F(FreeRewardPanelTest, TheCountdownIsWrittenAtMostOnceASecond)
{
    m_Host->SetActive(true);
    Frame();
    // Makes sure the panel does not already show the marker word, as the later comparisons would
    // then prove nothing.
    ASSERT_NE(m_Panel->countdownText->get_text()->ToUtf8(), "marked");
    // The marker takes the place of the panel's own text. As long as it survives, the panel has
    // not written; once it is gone, the panel has. Three frames make 0.75 s and leave it, the
    // fourth completes 1 s and replaces it.
    m_Panel->countdownText->set_text(RewardText("marked"));
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(m_Panel->countdownText->get_text()->ToUtf8(), "marked") << "0.75 s";
    Frame();
    EXPECT_NE(m_Panel->countdownText->get_text()->ToUtf8(), "marked") << "1 s";
}

TEST_F(FreeRewardPanelTest, TheBadgeFollowsTheModelsReadyAndRestartEvents)
{
    GameObject* badgeHost = DestroyedAtTearDown(GameObject::New(RewardText("Badge")));
    // Inactive until the animator is assigned, as with the panel's host.
    badgeHost->SetActive(false);
    auto* badge = badgeHost->AddComponent<FreeRewardBadge>();
    badge->animator = badgeHost->AddComponent<KestrumEngine::Animator>();
    badgeHost->SetActive(true);
    // The badge holds the script-side animator, while the parameter's value lives in the native
    // one, reached through the instance ID. A parameter that is not found reads as not lit.
    const auto lit = [badge] {
        auto* native = dynamic_cast<::Animator*>(InstanceIDToObject(badge->animator->GetInstanceID()));
        const AnimatorParameter* parameter = native->FindParameter(FreeRewardBadge::ReadyHash());
        return parameter != nullptr && parameter->boolValue;
    };
    EXPECT_FALSE(lit());
    Unlock();
    FreeRewardModel* model = m_Progress->get_FreeReward();
    // Unlocking by itself tells the badge nothing here, so the countdown's event is delivered by
    // hand, without waiting through frames; the model then finds the reward ready and raises
    // Ready.
    model->OnCountdownEvent(model->get_Countdown());
    EXPECT_TRUE(lit()) << "Ready raised";
    // Claims on the model directly, with no panel involved. The assertion stops the test if the
    // claim is refused, since the check after it relies on a restart.
    ASSERT_TRUE(model->Claim());
    EXPECT_FALSE(lit()) << "Restarted raised";
    badgeHost->SetActive(false);
    // Resets the countdown and delivers the same event that lit the badge before, this time with
    // the badge's object inactive, so its parameter must stay off.
    model->get_Countdown()->Reset();
    model->OnCountdownEvent(model->get_Countdown());
    EXPECT_FALSE(lit()) << "a disabled badge does not listen";
}

// The badge's tap runs the shop's command, the registry's built-in route, which opens the shop at
// its free reward section.
TEST_F(FreeRewardPanelTest, TheBadgesRouteOpensTheShopAtTheFreeRewardSection)
{
    // Starts with no registered routes, so the command has to be answered by the route that the
    // registry brings itself.
    RouteRegistry::routes = nullptr;
    FreeRewardBadge::OpenRewardRoute();
    ScreenEntry* entry = ScreenLoader::GetEntry(RewardText(ShopScreen::SceneName), false);
    ASSERT_NE(entry, nullptr) << "the shop is opening";
    // No frame has run since the route was opened, so the screen is still loading and its
    // arguments wait on the entry. The cast also checks that they are the shop's own kind.
    auto* args = dynamic_cast<ShopScreenArgs*>(entry->pendingArgs);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->Section->ToUtf8(), "freereward") << "the route's words are lower case";
    EXPECT_EQ(args->Source->ToUtf8(), ShopScreen::kLinkSource);
    // Routes and the opening shop are static state, which the fixture's own TearDown does not
    // name, so they are cleared here.
    RouteRegistry::Clear();
    ScreenLoader::CloseAll();
}
}
