#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Analytics/AnalyticsEventsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analytics_session_events_tests
{
using analytics_events_tests::AnalyticsEventsTest;
using analytics_events_tests::EventsText;
using services::ProductAnalyticsStandIn;

// The three notifications start and end empty: what earlier tests left on them is not heard.
class AnalyticsSessionEventsTest : public AnalyticsEventsTest
{
protected:
    void SetUp() override
    {
        AnalyticsEventsTest::SetUp();
        // This drops whatever the base set-up attached, so a test has to call EnableBuilders in
        // its own body before it invokes a notification.
        ForgetNotifications();
    }
    void TearDown() override
    {
        // The account and the open screens go before the base fixture is torn down. The
        // notifications are cleared last, so nothing attached during the tear-down reaches the
        // next test.
        AccountRecord::ResetForNewSession();
        ScreenLoader::CloseAll();
        AnalyticsEventsTest::TearDown();
        ForgetNotifications();
    }
    static void ForgetNotifications()
    {
        PlayerProgress::ResetDone = nullptr;
        Game::SyncStarted = nullptr;
        Game::SyncFinished = nullptr;
        FreeRewardModel::Restarted = nullptr;
    }
    // Gives an empty text for an account without an identifier, so the identifier is not
    // dereferenced when there is none.
    static std::string InstallIdShown()
    {
        AccountRecord* account = AccountRecord::get_Instance();
        return account->HasInstallId() ? account->get_InstallId()->ToUtf8() : std::string();
    }
};

TEST_F(AnalyticsSessionEventsTest, AProgressResetSendsTheStageWithItsTypeAndThePlayersState)
{
    StartProgress();
    ReachStage(3, true);
    EnableBuilders();
    // SetUp left this null, so a value here shows that EnableBuilders attached a handler. The
    // assertion also stops the test before the next line would dereference null.
    ASSERT_NE(PlayerProgress::ResetDone, nullptr);
    PlayerProgress::ResetDone->Invoke();
    EXPECT_EQ(Sent(AnalyticsEvents::kStageStateEvent),
              std::vector<std::string>{R"({"stage_group":"Main","stage":"3","stage_type":"Normal","heroes":"0",)"
                                       R"("hero_damage_log":"0","tap_log":"0","currency1":"0","currency0":"0",)"
                                       R"("count0":"0"})"});
}

TEST_F(AnalyticsSessionEventsTest, TheSessionsSynchronisationStartAndEndAreSentWithTheInstallId)
{
    StartProgress();
    // This is where "count14":"1" in the end event comes from; key 0 is left alone and is sent as
    // "0".
    m_Progress->get_KeyedCounts()->Increment(14);
    EnableBuilders();
    // Counted after EnableBuilders, so that just the calls caused by the two notifications are
    // measured.
    const size_t bagsBefore = ProductAnalyticsStandIn::Get().UserPropertyCalls().size();
    Game::SyncStarted->Invoke(true);
    Game::SyncFinished->Invoke(false, CloudSyncState::Failed);
    // The identifier is not fixed by the test, so the expected texts are built from the one the
    // account shows after both notifications.
    const std::string installId = InstallIdShown();
    EXPECT_EQ(Sent(AnalyticsEvents::kSessionFlagEvent),
              std::vector<std::string>{R"({"session_flag":"True","install_id":")" + installId + R"(","count0":"0"})"});
    EXPECT_EQ(Sent(AnalyticsEvents::kSessionStatusEvent),
              std::vector<std::string>{R"({"status_flag":"False","session_status":"Failed","count14":"1",)"
                                       R"("install_id":")" +
                                       installId + R"(","count0":"0"})"});
    // The two notifications together add one user property call, not one each. The assertion
    // guards the call to back() below.
    ASSERT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().size(), bagsBefore + 1);
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().back(), "{}") << "properties 8 and 9 hold nothing";
}

TEST_F(AnalyticsSessionEventsTest, WithoutARunningGameTheSessionBuildersLoseTheirEventsOnly)
{
    EnableBuilders();
    EXPECT_NO_THROW({
        PlayerProgress::ResetDone->Invoke();
        Game::SyncStarted->Invoke(false);
        Game::SyncFinished->Invoke(true, CloudSyncState::Succeeded);
    });
    // One failure for each of the three notifications: a failing builder does not keep the later
    // ones from running.
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 3);
    EXPECT_TRUE(Sent(AnalyticsEvents::kSessionFlagEvent).empty());
}

// Claiming the free reward starts its next wait: the event names where the open shop came from,
// and the empty text while no shop is open; the second claim right after is refused and sends nothing.
TEST_F(AnalyticsSessionEventsTest, ClaimingTheFreeRewardSendsItsCountdownWithTheShopsSource)
{
    StartProgress();
    ReachStage(4, true);
    // Makes the reward claimable, and shows up as "count0":"1" in the expected text.
    m_Progress->get_KeyedCounts()->Increment(FreeRewardModel::kUnlockKey);
    EnableBuilders();
    ASSERT_TRUE(m_Progress->get_FreeReward()->Claim());
    EXPECT_FALSE(m_Progress->get_FreeReward()->Claim());
    // The part both expected events share; the texts below differ in the source member put in
    // front of it.
    const std::string standard = R"("stage_group":"Main","stage":"4","heroes":"0","hero_damage_log":"0",)"
                                 R"("tap_log":"0","currency1":"0","currency0":"0","count0":"1"})";
    EXPECT_EQ(Sent(AnalyticsEvents::kBonusCountdownEvent), std::vector<std::string>{R"({"source":"",)" + standard});

    // The shop opened from the menu, as the screen loader opens it; the wait is claimable again a
    // day later, and the throttle has long let the name through.
    KestrumEngine::GameObject* object = KestrumEngine::GameObject::New(EventsText("Shop"));
    // The object stays inactive until pendingArgs is filled in, so the screen finds its arguments
    // when it is activated. On an active object the component would start before they exist.
    object->SetActive(false);
    object->AddComponent<ShopScreen>();
    ScreenLoader::GetEntry(EventsText(ShopScreen::SceneName), true)->pendingArgs =
        ShopScreenArgs::New(EventsText("menu"), nullptr);
    object->SetActive(true);
    m_Loop->RunFrame();
    ASSERT_EQ(ShopScreen::GetOpenSource()->ToUtf8(), "menu");
    // One day in ticks of 100 nanoseconds: 86,400 seconds times 10,000,000 is 864,000,000,000. The
    // LL suffixes keep the product out of 32-bit arithmetic.
    corvane::SetClockForTests(kStart + 86400LL * 10000000LL);
    ASSERT_TRUE(m_Progress->get_FreeReward()->Claim());
    // Sent still holds the first claim's event, so the list has two entries in the order of the
    // claims.
    EXPECT_EQ(Sent(AnalyticsEvents::kBonusCountdownEvent),
              (std::vector<std::string>{R"({"source":"",)" + standard, R"({"source":"menu",)" + standard}));
}

TEST_F(AnalyticsSessionEventsTest, WithoutARunningGameTheCountdownBuilderLosesItsEventOnly)
{
    EnableBuilders();
    ASSERT_NE(FreeRewardModel::Restarted, nullptr);
    // Invoked directly, because without a started progress there is no reward model to claim from.
    EXPECT_NO_THROW(FreeRewardModel::Restarted->Invoke());
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 1);
    EXPECT_TRUE(Sent(AnalyticsEvents::kBonusCountdownEvent).empty());
}
}
