/*
 * Checks the map's notification badge by recording the animator flags it sets, and the map's link
 * by counting the scene loads a tap causes. The badge is built inactive beside a running timed
 * event, so each test can adjust the event first and then activate the host, which triggers the
 * first refresh. Later refreshes come from the badge's own polling as the loop runs frames. A
 * refresh writes two flags, the event before the collection, and the tests count and index the
 * recorded list on that basis.
 */
#include "Game/Views/SceneFlow/CollectionItemView.h"
#include "Game/Views/Scenes/WorldMap/MapNotificationBadge.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Screens/LinkRewardScreen.h"
#include "Game/Views/Screens/TimedEvents/EventBanner.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "Tests/Support/TimedEventTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace map_notification_badge_tests
{
using KestrumEngine::GameObject;

// The animator flags as the badge sets them, in order.
std::vector<std::string> s_BadgeFlags;

// Receives the animator's bool calls and stores them as text such as HasEvent=1, so both value and
// order can be compared.
void BadgeStandInSetBool(KestrumEngine::Animator*, corvane::String* name, bool value)
{
    s_BadgeFlags.push_back(name->ToUtf8() + (value ? "=1" : "=0"));
}

class MapNotificationBadgeTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Animator::SetBoolString(System.String,System.Boolean)",
                                              reinterpret_cast<const void*>(&BadgeStandInSetBool));
        // Calls already bound would keep their earlier target, so they are forgotten after the
        // recorder is registered and get looked up again.
        KestrumEngine::ForgetBoundInternalCalls();
        s_BadgeFlags.clear();
        WorldMap::ResetStarted = nullptr;
        m_Event = std::make_unique<kestrum::test::RunningTimedEvent>(m_WalletStore, m_ProgressStore, m_ExtraStore,
                                                                     m_LocalStore);
        m_Host = GameObject::New(corvane::String::New("Badge"));
        // Inactive until a test activates it, so no refresh happens before the animator and both
        // views are assigned.
        m_Host->SetActive(false);
        m_Badge = m_Host->AddComponent<MapNotificationBadge>();
        m_Badge->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        GameObject* banner = GameObject::New(corvane::String::New("Banner"));
        // As a child of the host, the banner object with its two views is destroyed along with it.
        banner->get_transform()->SetParent(m_Host->get_transform(), false);
        m_Badge->eventBanner = banner->AddComponent<EventBanner>();
        m_Badge->collectionView = banner->AddComponent<CollectionItemView>();
    }
    void TearDown() override
    {
        // The badge goes before the timed event it polls.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        WorldMap::ResetStarted = nullptr;
        m_Event.reset();
        KestrumEngine::ForgetBoundInternalCalls();
        GameFixture::TearDown();
    }

    std::unique_ptr<kestrum::test::RunningTimedEvent> m_Event;
    GameObject* m_Host = nullptr;
    MapNotificationBadge* m_Badge = nullptr;
};

TEST_F(MapNotificationBadgeTest, WithNeitherEventNorItemBothFlagsAreFalseAndTheViewsShowNothing)
{
    // The event runs by default; moving the day past its end before activation makes the very
    // first refresh find none.
    m_Event->SetDay(3.0);
    m_Host->SetActive(true);
    EXPECT_EQ(s_BadgeFlags, (std::vector<std::string>{"HasEvent=0", "HasCollection=0"}));
    EXPECT_FALSE(m_Badge->hasRunningEvent);
    EXPECT_FALSE(m_Badge->hasCollectionClaim);
    EXPECT_EQ(m_Badge->currentEvent, nullptr);
    EXPECT_EQ(m_Badge->eventBanner->event, nullptr);
    EXPECT_FALSE(m_Badge->eventBanner->isShown);
    EXPECT_EQ(m_Badge->collectionView->get_Item(), nullptr);
}

TEST_F(MapNotificationBadgeTest, ABadgeRefreshesWhenEnabledAndThenEveryHalfSecond)
{
    m_Host->SetActive(true);
    EXPECT_EQ(s_BadgeFlags, (std::vector<std::string>{"HasEvent=1", "HasCollection=0"}));
    EXPECT_NE(m_Badge->eventBanner->event, nullptr);
    EXPECT_TRUE(m_Badge->eventBanner->isShown);
    // Frames of a quarter second: one refresh (two flags) every second frame.
    const struct
    {
        int frames;
        size_t flagsSoFar;
    } steps[] = {{1, 2}, {1, 4}, {1, 4}, {1, 6}, {4, 10}};
    // The first pair of flags comes from activation. Frame 2 brings the total to 4, frame 4 to 6,
    // and the last four frames hold two more refreshes, giving 10.
    for (const auto& step : steps)
    {
        m_Loop->RunFrames(step.frames);
        EXPECT_EQ(s_BadgeFlags.size(), step.flagsSoFar);
    }
    m_Event->SetDay(2.5);
    // Frame 8 ended on a refresh, so the next one falls exactly two frames later.
    m_Loop->RunFrames(2);
    // The last entry is the collection flag, so the event flag of the same refresh is the one
    // before it.
    EXPECT_EQ(s_BadgeFlags[s_BadgeFlags.size() - 2], "HasEvent=0") << "the poll sees the event end";
}

TEST_F(MapNotificationBadgeTest, AProgressResetHidesTheBadgeUntilItIsActivatedAgain)
{
    m_Host->SetActive(true);
    // SetUp cleared the event, so it can be invoked only because the enabled badge has subscribed.
    WorldMap::ResetStarted->Invoke();
    EXPECT_FALSE(m_Host->get_activeSelf());
    // Removing the last handler leaves the event null.
    EXPECT_EQ(WorldMap::ResetStarted, nullptr) << "the disabled badge leaves the event";
}

class MapScreenLinkTest : public kestrum::test::ScreenFixture
{
};

TEST_F(MapScreenLinkTest, ATapOpensTheLinkRewardScreenAndIsTaken)
{
    auto* link = DestroyedAtTearDown(GameObject::New(corvane::String::New("Link")))->AddComponent<MapScreenLink>();
    EXPECT_TRUE(link->get_CanTap());
    // The true result tells the caller that the tap was used up here.
    EXPECT_TRUE(link->OnTap(true, KestrumEngine::Vector2{}));
    EXPECT_EQ(m_SceneLoads.LoadsOf(LinkRewardScreen::kSceneName), 1);
}
}
