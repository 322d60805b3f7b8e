// The application controller on the headless host, with a recording player: which engine calls a
// life-cycle script produces, when frames run and are presented, and when the snapshot is shown.

#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/GlesHelper.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/Notifications.h"
#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/Kestrum/ProcessEntry.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Classes/Kestrum/ShellNotifications.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/Kestrum/WatchAppDelegate.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/BundleInfo.h"
#include "Classes/UI/KestrumUserInterface.h"
#include "Classes/UI/KestrumView.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/Services/CompanionChannelStandIn.h"
#include "Platform/Shell/AudioSession.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Tests/Classes/Kestrum/RecordingPlayer.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using kestrum::test::RecordingPlayer;

namespace
{
// Every GLES context request succeeds whatever version is asked for, and Metal is refused, so the
// controller's selection ends at GLES 3 without depending on the machine's graphics.
class AlwaysProbe : public IRenderingAPIProbe
{
public:
    bool CreateGLESContext(int32_t) override { return true; }
    bool CreateMetalDevice() override { return false; }
};

// Puts the separator before an item only once some text exists, so {"frame", "Focus"} gives "frame
// Focus" and an empty list gives "". Tests compare whole call sequences as one string this way,
// which checks order and count together.
std::string Join(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : " ") + item;
    return text;
}

// Each test gets its own host, player and controller, but state such as OSVersionFlags,
// engineReady and the screen manager is global to the process. Tests that change other globals put
// them back themselves.
class KestrumAppControllerTest : public testing::Test
{
protected:
    KestrumAppControllerTest() : m_Controller(m_Host, m_Player, m_Probe, "/bundle")
    {
        // Set before any event runs. The frame rate test relies on 10.0 here for its expectation
        // that input is not pumped between frames.
        OSVersionFlags = OSVersionFlagsFromVersion("10.0");
        m_Host.SetDelegate(&m_Controller);
    }

    // Runs the space-separated events ("pause" is a script pausing the player) and returns the
    // engine calls they made.
    std::string Run(const std::string& script)
    {
        // Clearing first makes the result cover this script alone, so a second Run("activate") can
        // be compared with just "Focus".
        m_Player.calls.clear();
        std::istringstream words(script);
        std::string word;
        while (words >> word)
        {
            // The word is handled before parsing because it is not a host event: it calls the
            // controller directly, between the events on either side of it.
            if (word == "pause")
            {
                m_Controller.setPaused(true);
                continue;
            }
            shell::HostEvent event;
            // A non-fatal check, because gtest's ASSERT macros can only return from void functions
            // and this one returns a string. After an unknown word the test is marked failed but
            // the script carries on.
            EXPECT_TRUE(shell::ParseHostEvent(word, event)) << word;
            m_Host.Inject(event);
            // Each event is run before the next word is read, so events and direct pauses take
            // effect in script order.
            m_Host.RunInjected();
        }
        return Join(m_Player.calls);
    }

    // The declaration order matters: the controller is constructed with the host, player and
    // probe, so they must be built before it and destroyed after it.
    shell::HeadlessHost m_Host;
    RecordingPlayer m_Player;
    AlwaysProbe m_Probe;
    KestrumAppController m_Controller;
};

TEST_F(KestrumAppControllerTest, LaunchAndFirstActivationStartTheEngineOnce)
{
    testing::internal::CaptureStdout();
    // Launch initialises the engine without graphics, yet the rendering API is already chosen.
    // Graphics, the first scene and engineReady wait for the first activation.
    EXPECT_EQ(Run("launch"), "InitNoGraphics");
    EXPECT_EQ(m_Controller.renderingAPI(), kShellRenderingAPIGLES3);
    EXPECT_FALSE(engineReady);
    // The first frame is not presented; the second is.
    EXPECT_EQ(Run("activate"), "InitGraphics LoadFirstScene frame frame Focus");
    EXPECT_TRUE(engineReady);
    EXPECT_TRUE(renderingReady);
    // Activation ran two frames and presented one. The two refreshes below present one each, so
    // the count goes 1, then 3.
    EXPECT_EQ(m_Controller.GetPresentedFrameCount(), 1);
    // The start happens on the first activation only; a repeated one reports focus and runs no
    // frame by itself.
    EXPECT_EQ(Run("activate"), "Focus");
    EXPECT_EQ(Run("refresh refresh"), "frame frame");
    EXPECT_EQ(m_Controller.GetPresentedFrameCount(), 3);
    EXPECT_EQ(Run("terminate"), "Cleanup");
    // Read only after the terminate event, since the last line searched for is printed then.
    // Searching with find lets other output stand between the three lines.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("-> applicationDidFinishLaunching()\n"), std::string::npos);
    EXPECT_NE(printed.find("-> applicationDidBecomeActive()\n"), std::string::npos);
    EXPECT_NE(printed.find("-> applicationWillTerminate()\n"), std::string::npos);
}

// The main display surface's size, "none" without one.
std::string MainSurfaceSize()
{
    // Both steps can come up empty: there may be no main display, or a display that has no surface
    // yet. Either case gives "none" rather than a dereferenced null.
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const KestrumDisplaySurfaceGLES* surface = main != nullptr ? main->Surface() : nullptr;
    return surface != nullptr ? std::to_string(surface->targetWidth) + "x" + std::to_string(surface->targetHeight)
                              : "none";
}

// Notes the main display surface's size when the first scene loads and at each frame; the host's
// drawable may take another size while the first scene loads.
class SurfaceSizeRecordingPlayer : public RecordingPlayer
{
public:
    void PlayerLoadFirstScene() override
    {
        RecordingPlayer::PlayerLoadFirstScene();
        // The size is taken before the host is resized below, so it shows the surface the load
        // began with, even in the case where the drawable changes during the load.
        sizeWhenLoading = MainSurfaceSize();
        // A zero width means the drawable keeps its size; a null host also skips the resize.
        if (host != nullptr && sizeAtLoad.width > 0)
            host->ResizeSurface(static_cast<int32_t>(sizeAtLoad.width), static_cast<int32_t>(sizeAtLoad.height));
    }
    void PlayerLoopTick() override
    {
        // Noted before the base class records the frame, so the entry is the size the surface had
        // as the frame began.
        sizes.push_back(MainSurfaceSize());
        RecordingPlayer::PlayerLoopTick();
    }
    shell::HeadlessHost* host = nullptr;
    shell::Rect sizeAtLoad;
    std::string sizeWhenLoading;
    std::vector<std::string> sizes;
};

TEST(KestrumAppControllerStart, EveryFrameDrawsOnASurfaceOfTheViewsSizeAndOnlyTheFirstIsNotShown)
{
    // Real surfaces need a working context. The skip comes before any global is replaced, so there
    // is nothing to restore on that path.
    if (!AcquireMainContextGLES(3))
        GTEST_SKIP() << "no OpenGL ES 3 on this machine";
    ScreenManagerIPhone screen;
    // The screen manager below is a local object, so the previous one is kept and put back before
    // this function ends.
    ScreenManager* previous = GetScreenManager();
    SetScreenManager(&screen);
    // The first case leaves the drawable at 320x200 throughout. The second shrinks it to 240x160
    // while the first scene loads, and each frame must already use the new size.
    const struct
    {
        shell::Rect sizeAtLoad;
        const char* drawn;
    } rows[] = {{{}, "320x200"}, {{0, 0, 240, 160}, "240x160"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.drawn);
        shell::HeadlessHost host;
        SurfaceSizeRecordingPlayer player;
        player.host = &host;
        player.sizeAtLoad = row.sizeAtLoad;
        AlwaysProbe probe;
        KestrumAppController controller(host, player, probe, "/bundle");
        host.SetDelegate(&controller);
        // Sized before launch, so the view has its real size by the time graphics start.
        host.ResizeSurface(320, 200);
        testing::internal::CaptureStdout();
        for (const char* word : {"launch", "activate", "refresh"})
        {
            shell::HostEvent event;
            ASSERT_TRUE(shell::ParseHostEvent(word, event)) << word;
            host.Inject(event);
            host.RunInjected();
        }
        testing::internal::GetCapturedStdout();
        // The first scene loads with the surface of the view's size, not the graphics start's
        // small probe; no frame draws on a surface of the size before the load, and no rebuild
        // at the first repaint adds a frame of its own.
        EXPECT_EQ(player.sizeWhenLoading, "320x200");
        // Three frames are expected: two from the activation and one from the refresh. In the
        // second case the load sees 320x200 and all three frames see 240x160. An extra frame from
        // a rebuild would make the list longer and fail here.
        EXPECT_EQ(player.sizes, std::vector<std::string>(3, row.drawn));
        EXPECT_EQ(player.framesWithoutPresent, 1);
        // Three frames less the one that was not presented leaves 2.
        EXPECT_EQ(controller.GetPresentedFrameCount(), 2);
        // The controller is destroyed before the host at the end of each pass, so the host gives
        // up its pointer to it first.
        host.SetDelegate(nullptr);
    }
    SetScreenManager(previous);
    // Pairs with the acquire at the top of the test.
    ReleaseMainContextGLES();
}

TEST_F(KestrumAppControllerTest, TheEngineScreenAndTheViewsFollowTheDrawable)
{
    ScreenManagerIPhone screen;
    SetScreenManager(&screen);
    // Portrait is requested before the drawable has a size, so the landscape result further down
    // comes from the drawable's shape overriding it.
    screen.RequestOrientation(kPortrait);
    m_Host.ResizeSurface(750, 1334);
    // Resizing before launch does not reach the engine's screen, whose width stays 0 until
    // graphics start.
    EXPECT_EQ(screen.GetWidth(), 0);
    testing::internal::CaptureStdout();
    Run("launch activate");
    testing::internal::GetCapturedStdout();
    // From the graphics start on, the drawable's size is the screen's, turned by its shape.
    const struct
    {
        // Taller than wide gives portrait, wider than tall gives landscape left, and a square such
        // as 600x600 counts as portrait.
        int32_t width;
        int32_t height;
        int32_t orientation;
    } rows[] = {{750, 1334, kPortrait}, {1334, 750, kLandscapeLeft}, {600, 600, kPortrait}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.width);
        // The 750 row was sized before launch, so it checks that the graphics start hands over the
        // existing size. The other rows check a resize while the engine is running.
        if (row.width != 750)
            m_Host.ResizeSurface(row.width, row.height);
        EXPECT_EQ(screen.GetWidth(), row.width);
        EXPECT_EQ(screen.GetHeight(), row.height);
        EXPECT_EQ(screen.GetScreenOrientation(), row.orientation);
        // The window, and the game view that touches are measured in, take the new size.
        ASSERT_NE(GetKestrumUserInterface(), nullptr);
        const shell::Rect bounds{0, 0, static_cast<double>(row.width), static_cast<double>(row.height)};
        // Window and game view must match exactly, origin included, because touch positions are
        // measured in the view's bounds.
        EXPECT_EQ(GetKestrumUserInterface()->window().GetBounds(), bounds);
        EXPECT_EQ(GetKestrumUserInterface()->kestrumView().GetBounds(), bounds);
        EXPECT_EQ(GetTouchMainView(), &GetKestrumUserInterface()->kestrumView());
    }
    // Clears the global pointer before the local screen goes out of scope.
    SetScreenManager(nullptr);
}

TEST_F(KestrumAppControllerTest, ResignationPausesResumesAndShowsTheSnapshotByBehaviour)
{
    const struct
    {
        const char* name;
        int32_t behaviour;
        // An extra script run between activation and resignation; an empty one runs nothing.
        const char* beforeResign;
        const char* resign;
        bool snapshot;
        const char* reactivate;
    } rows[] = {
        {"running, pause in background", 0, "", "Unfocus WillPause frame+OnApplicationPause(true) Pause", true,
         "WillResume Resume Focus"},
        {"running, behaviour 1", 1, "", "Unfocus WillPause frame+OnApplicationPause(true) Pause", true,
         "WillResume Resume Focus"},
        {"running, keep running", 2, "", "Unfocus", false, "Focus"},
        {"paused by a script stays paused", 0, "pause", "Unfocus", false, "Focus"},
    };
    testing::internal::CaptureStdout();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh host, player and controller per row keep one row's pause or behaviour from
        // reaching the next. Only the probe, which holds no state, is shared.
        shell::HeadlessHost host;
        RecordingPlayer player;
        KestrumAppController controller(host, player, m_Probe, "/bundle");
        host.SetDelegate(&controller);
        // Set before the first event so that the behaviour is in force from launch.
        player.backgroundBehaviour = row.behaviour;
        // Does the work of Run for this row's own objects. It returns nothing, which permits the
        // fatal check inside, and it also clears the calls after a pause so that only host events
        // are counted.
        const auto run = [&](const std::string& script) {
            player.calls.clear();
            std::istringstream words(script);
            std::string word;
            while (words >> word)
            {
                if (word == "pause")
                {
                    controller.setPaused(true);
                    player.calls.clear();
                    continue;
                }
                shell::HostEvent event;
                ASSERT_TRUE(shell::ParseHostEvent(word, event));
                host.Inject(event);
                host.RunInjected();
            }
        };
        run("launch activate");
        run(row.beforeResign);
        run("resign");
        // When the controller pauses the player itself, one last frame runs to deliver
        // OnApplicationPause(true) before the pause takes hold. A player that keeps running, or is
        // already paused by a script, only loses focus.
        EXPECT_EQ(Join(player.calls), row.resign);
        EXPECT_TRUE(resignedActive);
        EXPECT_EQ(controller.IsSnapshotShown(), row.snapshot);
        const int64_t presented = controller.GetPresentedFrameCount();
        // No frame runs or is presented between resignation and activation, and this holds even
        // for the row that keeps running in the background.
        run("refresh refresh");
        EXPECT_TRUE(player.calls.empty()) << Join(player.calls);
        EXPECT_EQ(controller.GetPresentedFrameCount(), presented);
        run("activate");
        // Only a pause made by the resignation is undone. The script's pause survives, so that row
        // reports "Focus" without WillResume or Resume.
        EXPECT_EQ(Join(player.calls), row.reactivate);
        EXPECT_FALSE(resignedActive);
        EXPECT_FALSE(controller.IsSnapshotShown());
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(KestrumAppControllerTest, FrameRateSetsTheIntervalAndInputPumping)
{
    // Set before launch so that the display link is created for this rate.
    m_Player.targetFrameRate = 30;
    testing::internal::CaptureStdout();
    Run("launch activate");
    ASSERT_NE(m_Controller.GetDisplayLink(), nullptr);
    // A target of 30 gives an interval of 2, so the four refreshes below make two frames.
    EXPECT_EQ(m_Controller.GetDisplayLink()->GetFrameInterval(), 2);
    EXPECT_EQ(Run("refresh refresh refresh refresh"), "frame frame");
    EXPECT_FALSE(m_Controller.AcceptsInputBetweenFrames());
    // Changes the rate while the player runs. A target of 45 gives an interval of 1, so every
    // refresh then makes a frame.
    ShellNotifyFramerateChange(45);
    EXPECT_EQ(m_Controller.GetDisplayLink()->GetFrameInterval(), 1);
    // From 10.0 on, input is not pumped between frames.
    EXPECT_FALSE(m_Controller.AcceptsInputBetweenFrames());
    EXPECT_EQ(Run("refresh refresh"), "frame frame");
    testing::internal::GetCapturedStdout();
}

TEST_F(KestrumAppControllerTest, SecondSelectionAndStartAreProgrammingErrors)
{
    testing::internal::CaptureStdout();
    Run("launch activate");
    testing::internal::GetCapturedStdout();
    // Created after the regular start, so the log holds only what the two repeated calls report.
    kestrum::test::LogEntryRecorder log;
    m_Controller.selectRenderingAPI();
    m_Controller.startKestrum();
    // Fatal because the entries are indexed below.
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "[KestrumAppController selectRenderingApi] called twice");
    EXPECT_EQ(log.Entries()[1].message,
              "[KestrumAppController startKestrum:] called after Kestrum has been initialized");
    // The repeated selection is refused with a log entry and leaves the API chosen at launch in
    // place.
    EXPECT_EQ(KestrumSelectedRenderingAPI(), kShellRenderingAPIGLES3);
}

TEST_F(KestrumAppControllerTest, QuitWithAHandlerKeepsTheProcessButRunsNoFrames)
{
    testing::internal::CaptureStdout();
    Run("launch activate");
    int quits = 0;
    // With a handler set, the quit request calls it once and returns to the caller instead of
    // ending the process.
    m_Controller.setQuitHandler([&] { ++quits; });
    ShellQuitApplication();
    EXPECT_EQ(quits, 1);
    // The display link may still be refreshed after the quit, but no engine call follows.
    EXPECT_EQ(Run("refresh refresh"), "");
    testing::internal::GetCapturedStdout();
}

TEST_F(KestrumAppControllerTest, QuitWithoutAHandlerExitsWithStatusZero)
{
    // gtest runs this block in a child process, so the exit does not end the test run and this
    // process's controller is never launched. Returning normally from the quit would fail the
    // test. The empty pattern accepts whatever the child writes to the error stream.
    EXPECT_EXIT(
        {
            Run("launch activate");
            ShellQuitApplication();
        },
        testing::ExitedWithCode(0), "");
}

// The category setter the shell reaches, whatever implementation code loaded into the process
// put under its selector.
std::vector<std::string> s_CategoryRequests;
// Has to be a plain function to be installed as a method, so it records into a file-level list. It
// returns true and leaves the error string alone, so the caller sees a successful request.
bool RecordCategoryRequest(shell::AudioSession&, const std::string& category, uint64_t options, std::string*)
{
    s_CategoryRequests.push_back(category + " " + std::to_string(options));
    return true;
}

TEST_F(KestrumAppControllerTest, TheGraphicsStartSetsTheAudioSessionAndForegroundRebuildsAStaleSurface)
{
    constexpr char kRecorder[] = "recordCategoryRequest:withOptions:error:";
    // The method table lasts as long as the process, so when the test is repeated the recorder is
    // already there and must not be added again.
    ASSERT_TRUE(shell::AudioSession::HasMethod(kRecorder) ||
                shell::AudioSession::AddMethod(kRecorder, &RecordCategoryRequest));
    // Swaps the real setter with the recorder, so requests made through the usual selector land in
    // the list. The same exchange further down swaps them back.
    ASSERT_TRUE(shell::AudioSession::ExchangeImplementations(shell::AudioSession::kSetCategoryWithOptions, kRecorder));
    s_CategoryRequests.clear();
    Run("launch");
    KestrumView& view = GetKestrumUserInterface()->kestrumView();
    // Before the engine runs, coming to the foreground leaves the view alone.
    view.SetBounds({0, 0, 61, 99});
    // Confirms that the new bounds really made the surface stale; otherwise the checks after the
    // foreground event would prove nothing.
    ASSERT_TRUE(view.NeedsRecreate());
    Run("foreground");
    EXPECT_TRUE(view.NeedsRecreate());
    // Launch and foreground make no audio request; it belongs to the graphics start.
    EXPECT_TRUE(s_CategoryRequests.empty());

    // The start asks once to play along with other applications' sound and to record.
    Run("activate activate");
    // Exactly one entry although two activations ran, because only the first one starts graphics.
    // The entry is the category, a space and the option value, as the recorder builds it.
    EXPECT_EQ(s_CategoryRequests,
              (std::vector<std::string>{std::string(shell::AudioSession::kCategoryPlayAndRecord) + " " +
                                        std::to_string(shell::AudioSession::kCategoryOptionMixWithOthers)}));
    ASSERT_TRUE(shell::AudioSession::ExchangeImplementations(shell::AudioSession::kSetCategoryWithOptions, kRecorder));

    Run("resign background");
    // The size differs from the 61x99 used before, so the surface is stale again, this time with
    // the engine running. Coming to the foreground must now rebuild it.
    view.SetBounds({0, 0, 62, 98});
    ASSERT_TRUE(view.NeedsRecreate());
    Run("foreground");
    EXPECT_FALSE(view.NeedsRecreate());
}

TEST_F(KestrumAppControllerTest, NotificationsAreAnnouncedToListenersAndThenKeptByTheEngine)
{
    // The received lists belong to the process, so they are emptied here and again at the end to
    // keep the counts independent of other tests.
    NotificationsClearReceivedLocal();
    NotificationsClearReceivedRemote();
    // What a listener had heard when the engine's records were read, notification by notification.
    std::vector<std::string> heard;
    // Only its address is used, as the key under which all four registrations are removed
    // together.
    int observer = 0;
    for (const char* name : {kKestrumDidReceiveLocalNotification, kKestrumDidReceiveRemoteNotification,
                             kKestrumDidRegisterForRemoteNotificationsWithDeviceToken,
                             kKestrumDidFailToRegisterForRemoteNotificationsWithError})
    {
        // The callback refers to locals of this test, so it must be removed before they go out of
        // scope.
        shell::DefaultNotificationCenter().AddObserver(&observer, name, [&](const shell::Notification& n) {
            EXPECT_EQ(n.object, &m_Controller);
            std::string line = n.name;
            // The cast throws if the payload has another type, so it checks the type as well as
            // the text. "kept 0" shows that listeners run before the engine stores the
            // notification; the list holds 1 once the announcement is over.
            if (n.name == kKestrumDidReceiveLocalNotification)
                line += " " + *std::any_cast<services::LocalNotification>(n.userInfo).alertBody + " kept " +
                        std::to_string(NotificationsReceivedLocal().size());
            if (n.name == kKestrumDidReceiveRemoteNotification)
                line += " kept " + std::to_string(NotificationsReceivedRemote().size());
            if (n.name == kKestrumDidRegisterForRemoteNotificationsWithDeviceToken)
                line += " " + std::to_string(std::any_cast<std::vector<uint8_t>>(n.userInfo).size()) + " bytes";
            if (n.name == kKestrumDidFailToRegisterForRemoteNotificationsWithError)
                line += " " + std::any_cast<std::string>(n.userInfo);
            heard.push_back(line);
        });
    }
    std::string error;
    // One event per line: the first word names the event and the rest of the line is its text,
    // spaces included.
    ASSERT_TRUE(m_Host.InjectScript("local-notification Energy full\nremote-notification Boss ahead\n", error))
        << error;
    m_Host.RunInjected();
    // The host has no push service: a token request is refused through the delegate, and a token
    // a push service would send comes the same way.
    NotificationsRegister(6, true);
    // Three bytes are delivered, which the listener reports as "3 bytes" and the engine returns
    // unchanged below.
    services::NotificationServiceStandIn::Get().DeliverDeviceToken({7, 7, 7});
    shell::DefaultNotificationCenter().RemoveObserver(&observer);

    // The whole list is compared, so the order of the four announcements and the absence of extra
    // ones are checked too.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         std::string(kKestrumDidReceiveLocalNotification) + " Energy full kept 0",
                         std::string(kKestrumDidReceiveRemoteNotification) + " kept 0",
                         std::string(kKestrumDidFailToRegisterForRemoteNotificationsWithError) + " " +
                             services::NotificationServiceStandIn::kNoPushServiceMessage,
                         std::string(kKestrumDidRegisterForRemoteNotificationsWithDeviceToken) + " 3 bytes",
                     }));
    ASSERT_EQ(NotificationsReceivedLocal().size(), 1u);
    EXPECT_EQ(NotificationsReceivedLocal()[0]->notification->alertBody, "Energy full");
    ASSERT_EQ(NotificationsReceivedRemote().size(), 1u);
    EXPECT_EQ(NotificationsReceivedRemote()[0]->alertBody, "Boss ahead");
    // The remote notification's background fetch finishes with "no data" although nothing in the
    // test answers it.
    EXPECT_EQ(m_Host.GetLastBackgroundFetchResult(), shell::kBackgroundFetchResultNoData);
    EXPECT_EQ(NotificationsGetRegistrationError(), services::NotificationServiceStandIn::kNoPushServiceMessage);
    EXPECT_EQ(NotificationsGetDeviceToken(), (std::vector<uint8_t>{7, 7, 7}));
    NotificationsClearReceivedLocal();
    NotificationsClearReceivedRemote();
    // The notification service is shared by the process, so the token and refusal produced here
    // are cleared for later tests.
    services::NotificationServiceStandIn::Get().Reset();
}

TEST_F(KestrumAppControllerTest, OpeningAURLPostsOnlyTheArgumentsGiven)
{
    std::vector<std::map<std::string, std::string>> posted;
    int observer = 0;
    shell::DefaultNotificationCenter().AddObserver(&observer, kKestrumOnOpenURL, [&](const shell::Notification& n) {
        posted.push_back(std::any_cast<std::map<std::string, std::string>>(n.userInfo));
    });
    // Empty source and annotation must leave their keys out altogether: the first map holds only
    // "url", the second holds three entries.
    EXPECT_TRUE(m_Controller.OpenURL("tapper://x", "", ""));
    EXPECT_TRUE(m_Controller.OpenURL("tapper://y", "mail", "note"));
    shell::DefaultNotificationCenter().RemoveObserver(&observer);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (std::map<std::string, std::string>{{"url", "tapper://x"}}));
    EXPECT_EQ(posted[1].size(), 3u);
    EXPECT_EQ(posted[1]["sourceApplication"], "mail");
    // Opening a URL only posts a notification and makes no engine call, even on a controller that
    // has not been launched.
    EXPECT_TRUE(m_Player.calls.empty());
}
}

namespace
{
class NamedController : public KestrumAppController
{
public:
    using KestrumAppController::KestrumAppController;
    void preStartKestrum() override { ++preStarts; }
    // Static because KestrumMain creates the controller itself and the test never holds the
    // instance to ask it.
    static inline int preStarts = 0;
};

TEST(ProcessEntry, RunsTheRegisteredControllerThroughLaunchActivationAndFrames)
{
    RegisterAppControllerClass("TestAppDelegate",
                               [](shell::HeadlessHost& host, IPlayerEntryPoints& player, IRenderingAPIProbe& probe) {
                                   return std::make_unique<NamedController>(host, player, probe, "/bundle");
                               });
    // The class name is a process-wide setting that the watch delegate's test expects at its own
    // value, so it is restored once the run is over.
    const char* const previousName = AppControllerClassName;
    AppControllerClassName = "TestAppDelegate";
    shell::HeadlessHost host;
    RecordingPlayer player;
    AlwaysProbe probe;
    const char* arguments[] = {"kestrum-player", "-batchmode"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(KestrumMain(2, arguments, host, player, probe, 3), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    AppControllerClassName = previousName;
    EXPECT_EQ(NamedController::preStarts, 1);
    // The first two frames come from the activation and the last three from the 3 refreshes passed
    // to KestrumMain. The command line is parsed before the engine is initialised, and cleanup
    // comes last.
    EXPECT_EQ(
        Join(player.calls),
        "ParseCommandLine InitNoGraphics InitGraphics LoadFirstScene frame frame Focus frame frame frame Cleanup");
    // Searching backwards from position 0 can only match at the very start, so this requires the
    // launch line, with its leading newline, to be the first thing printed.
    EXPECT_EQ(printed.rfind("\n-> applicationDidFinishLaunching()\n", 0), 0u) << printed;
    // KestrumMain must detach its controller from the caller's host, which outlives the call.
    EXPECT_EQ(host.GetDelegate(), nullptr);

    // An unregistered name gives null and a single log entry rather than a default controller.
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(CreateAppController("NoSuchDelegate", host, player, probe), nullptr);
    EXPECT_EQ(log.Count(), 1);
}

TEST(KestrumAppControllerLaunch, TheLaunchScreenFollowsTheBundlesInformationFile)
{
    kestrum::test::TemporaryFolder bundle;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the controller reads the folder.
    std::ofstream(bundle.Path() + "/Info.plist")
        << "<plist version=\"1.0\"><dict>\n"
           "<key>UISupportedInterfaceOrientations</key><array>\n"
           "<string>UIInterfaceOrientationPortrait</string><string>UIInterfaceOrientationLandscapeLeft</string>\n"
           "</array>\n<key>Kestrum_LoadingActivityIndicatorStyle</key><integer>1</integer>\n</dict></plist>\n";
    OSVersionFlags = OSVersionFlagsFromVersion("10.0");
    shell::HeadlessHost host;
    RecordingPlayer player;
    AlwaysProbe probe;
    {
        // Kept in an inner block so that the controller is gone before the bundle information is
        // reset.
        KestrumAppController controller(host, player, probe, bundle.Path());
        host.SetDelegate(&controller);
        testing::internal::CaptureStdout();
        host.Inject(shell::HostEvent::kLaunch);
        host.RunInjected();
        testing::internal::GetCapturedStdout();
        ASSERT_NE(SplashScreenController::Instance(), nullptr);
        // Both portrait and a landscape orientation are named; the phone's launch picture keeps
        // to portrait.
        EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2);
        ASSERT_NE(ActivityIndicator::Instance(), nullptr);
        // The style is the integer 1 written in the information file above.
        EXPECT_EQ(ActivityIndicator::Instance()->GetStyle(), 1);
        host.SetDelegate(nullptr);
    }
    // Bundle information is global, so it is emptied to keep this folder's settings out of later
    // tests.
    SetBundleInfo({});
}
}

namespace
{
TEST(WatchAppDelegate, IsTheApplicationsControllerAndPassesTheWatchsRequestsToTheNativeHalf)
{
    // Compares the text rather than the pointers. It holds only while every test that changes the
    // name restores it.
    EXPECT_STREQ(AppControllerClassName, WatchAppDelegate::kClassName) << "named at class load";
    shell::HeadlessHost host;
    RecordingPlayer player;
    AlwaysProbe probe;
    std::unique_ptr<KestrumAppController> controller = CreateAppController(AppControllerClassName, host, player, probe);
    ASSERT_NE(dynamic_cast<WatchAppDelegate*>(controller.get()), nullptr);
    EXPECT_FALSE(controller->WillFinishLaunching({}));

    std::vector<std::string> handled;
    // The handler stores into a local list, so it is removed before the list goes out of scope. It
    // answers each request at once with a step count of 12.
    services::CompanionChannelStandIn::Get().SetRequestHandler(
        [&](const services::PlatformValue& request, const services::CompanionChannelStandIn::Reply& reply) {
            handled.push_back(request.Find("request")->Text());
            reply(services::PlatformValue::Dictionary(
                {{services::PlatformValue::String("steps"), services::PlatformValue::Int32(12)}}));
        });
    const services::PlatformValue request = services::PlatformValue::Dictionary(
        {{services::PlatformValue::String("request"), services::PlatformValue::String("queryPedometer")}});
    // Until the controller is the host's delegate, a request gets an empty dictionary back and
    // does not reach the handler.
    EXPECT_EQ(services::CompanionChannelStandIn::Get().Send(request), services::PlatformValue::Dictionary())
        << "no delegate takes it yet";
    host.SetDelegate(controller.get());
    // The answer arrives within the call, so the delegate can be detached directly afterwards.
    const services::PlatformValue reply = services::CompanionChannelStandIn::Get().Send(request);
    host.SetDelegate(nullptr);
    services::CompanionChannelStandIn::Get().SetRequestHandler(nullptr);
    // Two requests were sent but one is listed, which confirms that the one sent before the
    // delegate was set never reached the handler.
    EXPECT_EQ(handled, std::vector<std::string>{"queryPedometer"});
    ASSERT_NE(reply.Find("steps"), nullptr);
    EXPECT_EQ(reply.Find("steps")->IntValue(), 12);
}
}
