// Pausing, resuming and focus: the state table with its callbacks and effects, and the focus
// message by the version the data was built with.

#include "Classes/ScreenManagerIPhone.h"
#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Player/Lifecycle/PlayerPause.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The pause callback and the platform hook write to the same list, which lets a test see which of
// them came first.
std::vector<std::string>& Notifications()
{
    static std::vector<std::string> notifications;
    return notifications;
}

void RecordPauseChange(bool paused)
{
    Notifications().push_back(paused ? "paused" : "running");
}

class PlayerPauseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureSceneGraphStarted();
        InitializeManagerSlotTable();
        ClearManagerTable();
        // The build settings have to be in their slot for a state change to happen at all; one
        // test below empties the slot to show this.
        m_Build = ProduceManager<BuildSettings>();
        SetManagerInSlot(kBuildSettingsSlot, m_Build);
        m_Screen.UpdateScreenFromSurface(640, 480, kLandscapeLeft);
        SetScreenManager(&m_Screen);
        GetEngineCallbackRegistry().playerPaused.Register(&RecordPauseChange);
        GetPlayerPlatformHooks().resume = [] { Notifications().push_back("platform resume"); };
        // The player state is global and outlives a test, so it is put back here and in TearDown
        // without triggering callbacks. The lists are cleared after that.
        SetPlayerStateWithoutEffects(kPlayerRunning);
        Notifications().clear();
        SceneGraphEvents().clear();
    }

    void TearDown() override
    {
        // Unregister needs the same function pointer that SetUp registered; left in place, it
        // would go on recording for later tests.
        GetEngineCallbackRegistry().playerPaused.Unregister(&RecordPauseChange);
        GetPlayerPlatformHooks() = PlayerPlatformHooks{};
        SetPlayerStateWithoutEffects(kPlayerRunning);
        SetScreenManager(nullptr);
        ClearManagerTable();
        DeleteObjectImmediately(m_Build);
    }

    // The text is stored before AwakeFromLoad runs, so that anything this call works out from the
    // version uses the new one.
    void SetDataVersion(const char* version)
    {
        m_Build->m_Version = CoreString(version);
        m_Build->AwakeFromLoad(0);
    }

    BuildSettings* m_Build = nullptr;
    ScreenManagerIPhone m_Screen;
};

TEST_F(PlayerPauseTest, TheStateChangesFollowTheTable)
{
    // On resuming, the platform hook comes before the callbacks, hence "platform resume" ahead of
    // "running". Entering kPlayerPausing reports nothing; the callback waits for kPlayerPaused.
    // With notify false the state changes silently.
    const struct
    {
        PlayerState from;
        PlayerState to;
        bool notify;
        PlayerState result;
        std::vector<std::string> notifications;
    } rows[] = {
        {kPlayerRunning, kPlayerPaused, true, kPlayerPaused, {"paused"}},
        {kPlayerPaused, kPlayerRunning, true, kPlayerRunning, {"platform resume", "running"}},
        {kPlayerRunning, kPlayerPaused, false, kPlayerPaused, {}},
        {kPlayerRunning, kPlayerPausing, true, kPlayerPausing, {}},
        {kPlayerPausing, kPlayerPaused, true, kPlayerPaused, {"paused"}},
        // Pausing while paused, and the same state again, do nothing.
        {kPlayerPaused, kPlayerPausing, true, kPlayerPaused, {}},
        {kPlayerPaused, kPlayerPaused, true, kPlayerPaused, {}},
        {kPlayerRunning, kPlayerRunning, true, kPlayerRunning, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to << (row.notify ? " notified" : ""));
        // The starting state is forced without effects and the list cleared, so each row records
        // its own transition and nothing from the row before.
        SetPlayerStateWithoutEffects(row.from);
        Notifications().clear();
        SetPlayerPause(row.to, row.notify);
        EXPECT_EQ(GetPlayerPause(), row.result);
        EXPECT_EQ(Notifications(), row.notifications);
    }
}

TEST_F(PlayerPauseTest, PausingTakesTheCursorOutOfTheWindowAndForbidsLockingIt)
{
    // Both flags are raised first, because a screen that starts with them down would pass without
    // the pause doing anything.
    m_Screen.SetCursorInsideWindow(true);
    m_Screen.SetAllowCursorLock(true);
    SetPlayerPause(kPlayerPaused, true);
    EXPECT_FALSE(m_Screen.GetCursorInsideWindow());
    EXPECT_FALSE(m_Screen.GetAllowCursorLock());
}

TEST_F(PlayerPauseTest, NothingChangesBeforeTheManagersAreLoaded)
{
    // With this slot empty the request is ignored entirely: the state stays kPlayerRunning, and no
    // callback is made up for later in this test.
    SetManagerInSlot(kBuildSettingsSlot, nullptr);
    SetPlayerPause(kPlayerPaused, true);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(PlayerPauseTest, FocusIsSentOnlyForDataNewerThanTheFirstVersionWithoutIt)
{
    Kestrum::GameObject* gameObject = NewGameObject("Focused");
    AddNewComponent(*gameObject, RecordingComponent::kClassID);
    // The boundary lies inside one release: 2.6.1f3 itself gets no message and 2.6.1f4 does, so
    // the comparison has to reach the final number. The trailing 1 in the expected message is the
    // focus value true.
    const struct
    {
        const char* version;
        std::vector<std::string> messages;
    } rows[] = {
        {"2.6.1f3", {}},
        {"2.5.0f1", {}},
        {"2.6.1f4", {"OnApplicationFocus Focused 1"}},
        {"3.1.0f1", {"OnApplicationFocus Focused 1"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.version);
        SetDataVersion(row.version);
        // Clearing for each row keeps a message sent for one version from being counted for the
        // next.
        SceneGraphEvents().clear();
        SetPlayerFocus(true);
        EXPECT_EQ(SceneGraphEventsStartingWith("OnApplicationFocus"), row.messages);
    }
    DestroyHierarchy(gameObject);
}
}
