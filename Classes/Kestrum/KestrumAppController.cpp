/*
 * Turns the host's life-cycle events into an ordered start, pause, resume and shutdown of the
 * engine. Launching starts the player without graphics and chooses the rendering API; the first
 * activation queues startKestrum, which brings up the graphics, the first scene, the game's
 * interface and the display link. Process-wide shell flags carry the state between these events
 * and the frame code, which neither runs link frames nor presents while resignedActive is set.
 * URLs and notifications that come in are posted again on the notification centre with the
 * controller as object.
 */
#include "Classes/Kestrum/KestrumAppController.h"

#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/Notifications.h"
#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/Kestrum/ShellNotifications.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/UI/BundleInfoFile.h"
#include "Classes/UI/KestrumUserInterface.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/AudioSession.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{
// Life-cycle trace lines go straight to standard output, one line each.
void PrintTrace(const char* line)
{
    std::printf("%s\n", line);
    // Standard output may be buffered when it is not a terminal; the flush makes each line appear
    // at once, in step with the events.
    std::fflush(stdout);
}

// The background behaviours that pause the player on resignation.
bool PausesInBackground(int32_t behaviour)
{
    // With any other value the player runs on, unpaused, after resignation.
    return behaviour == 0 || behaviour == 1;
}
}

void ShellAssertionFailure(const char* description)
{
    // The file and line logged are those of this function, so the description has to name the
    // place that failed.
    LogAtF(kLogModeAssert, __FILE__, __LINE__, "%s", description);
}

KestrumAppController::KestrumAppController(shell::HeadlessHost& host, IPlayerEntryPoints& player,
                                           IRenderingAPIProbe& probe, std::string bundlePath)
    : m_Host(host),
      m_Player(player),
      m_Probe(probe),
      m_BundlePath(std::move(bundlePath))
{
    // These flags are not members, so values of an earlier controller would live on. An
    // engineReady left true, for example, would make the first activation skip the start.
    engineReady = false;
    renderingReady = false;
    suppressPresent = false;
    resignedActive = false;
}

KestrumAppController::~KestrumAppController()
{
    // After WillTerminate these two calls run a second time, so both have to accept being
    // repeated.
    ShellDestroyUserInterface();
    KeyboardDelegate::Destroy();
}

bool KestrumAppController::DidFinishLaunching(const shell::LaunchOptions&)
{
    PrintTrace("-> applicationDidFinishLaunching()");
    // The information keys the launch reads (orientations, status bar, launch screen) come first.
    LoadBundleInfo(m_BundlePath);
    // The player comes before the API choice, which asks it for the list of APIs to try.
    m_Player.PlayerInitNoGraphics(m_BundlePath.c_str());
    selectRenderingAPI();
    ShellCreateUserInterface();
    preStartKestrum();
    KeyboardDelegate::Initialize();
    return true;
}

void KestrumAppController::DidBecomeActive()
{
    PrintTrace("-> applicationDidBecomeActive()");
    removeSnapshotView();
    if (engineReady)
    {
        // Only a pause made by WillResignActive is undone. If the game was already paused when the
        // application resigned, m_PausedBeforeResign is true and the player stays paused, though
        // it still gets the focus back.
        if (m_Player.PlayerIsPaused() && !m_PausedBeforeResign)
        {
            m_Player.PlayerWillResume();
            m_Player.PlayerSetPaused(false);
        }
        m_Player.PlayerSetFocus(true);
    }
    else if (!m_StartScheduled)
    {
        // The graphics start runs once, after this activation has returned.
        m_StartScheduled = true;
        m_Host.GetMainQueue().Post([this] { startKestrum(); });
    }
    // The queued start runs after this, so its first frames find the flag cleared and can be
    // presented.
    resignedActive = false;
}

void KestrumAppController::startKestrum()
{
    if (engineReady)
    {
        ShellAssertionFailure("[KestrumAppController startKestrum:] called after Kestrum has been initialized");
        return;
    }
    // A failed category change is no reason not to start: the session keeps its category.
    std::string categoryError;
    shell::AudioSession::SharedInstance().SetCategory(
        shell::AudioSession::kCategoryPlayAndRecord, shell::AudioSession::kCategoryOptionMixWithOthers, &categoryError);
    m_Player.PlayerInitGraphics();
    DisplayManager::Instance().UpdateDisplayListInKestrum();
    m_Player.PlayerLoadFirstScene();
    showGameUI();
    // The link is made after showGameUI has set engineReady and drawn, so its frames follow the
    // first picture.
    createDisplayLink();
    m_Player.PlayerSetFocus(true);
}

void KestrumAppController::showGameUI()
{
    ShellShowGameUserInterface();
    // From here on the activation, resignation and foreground handlers act on the engine instead
    // of skipping it.
    engineReady = true;
    // The first frame is run but not shown: the next repaint presents the first picture.
    suppressPresent = true;
    if (!m_Player.PlayerIsPaused())
        KestrumRepaint();
    suppressPresent = false;
    // Unlike the direct KestrumRepaint call above, this also checks the orientation, the surface
    // and the deferred keyboard. A paused player draws in neither.
    repaint();
    shell::SetViewAnimationsEnabled(true);
}

void KestrumAppController::WillResignActive()
{
    PrintTrace("-> applicationWillResignActive()");
    if (engineReady)
    {
        m_Player.PlayerSetFocus(false);
        // Taken before the pause below, because DidBecomeActive uses it to tell the game's own
        // pause from this one.
        m_PausedBeforeResign = m_Player.PlayerIsPaused();
        if (!m_PausedBeforeResign && PausesInBackground(m_Player.PlayerGetAppBackgroundBehavior()))
        {
            // Scripts get "OnApplicationPause"(true) inside this last frame.
            m_Player.PlayerWillPause();
            // This frame has to run before PlayerSetPaused, since repaint runs no frame for a
            // paused player, and before resignedActive is set, since callbackPresent would then
            // drop the picture.
            repaint();
            m_Player.PlayerSetPaused(true);
            m_Host.GetMainQueue().Post([this] {
                // The application may have become active again before the queue got here; then no
                // snapshot is wanted.
                if (resignedActive)
                    m_SnapshotShown = createSnapshotView();
            });
        }
    }
    resignedActive = true;
}

bool KestrumAppController::createSnapshotView() const
{
    return OSVersionFlags.atLeast8_0;
}

void KestrumAppController::removeSnapshotView()
{
    m_Host.GetMainQueue().Post([this] { m_SnapshotShown = false; });
}

void KestrumAppController::DidEnterBackground()
{
    PrintTrace("-> applicationDidEnterBackground()");
}

void KestrumAppController::WillEnterForeground()
{
    PrintTrace("-> applicationWillEnterForeground()");
    // The surface may have been let go while the application was in the background.
    if (engineReady)
        if (KestrumUserInterface* ui = GetKestrumUserInterface())
            ui->kestrumView().RecreateGLESSurfaceIfNeeded();
}

void KestrumAppController::DidReceiveMemoryWarning()
{
    PrintTrace("WARNING -> applicationDidReceiveMemoryWarning()");
}

void KestrumAppController::WillTerminate()
{
    PrintTrace("-> applicationWillTerminate()");
    // The shell's views and keyboard go before the engine's clean-up, which may end the process.
    ShellDestroyUserInterface();
    KeyboardDelegate::Destroy();
    m_Player.PlayerCleanup();
}

bool KestrumAppController::OpenURL(const std::string& url, const std::string& sourceApplication,
                                   const std::string& annotation)
{
    std::map<std::string, std::string> userInfo;
    // An empty argument leaves its key out, so listeners must look for a key and not count on it.
    // A URL opened without an annotation, for example, gives a map without "annotation".
    if (!url.empty())
        userInfo["url"] = url;
    if (!sourceApplication.empty())
        userInfo["sourceApplication"] = sourceApplication;
    if (!annotation.empty())
        userInfo["annotation"] = annotation;
    ShellPostAppNotification(kKestrumOnOpenURL, std::move(userInfo));
    return true;
}

void KestrumAppController::DidReceiveLocalNotification(const services::LocalNotification& notification)
{
    ShellPostAppNotification(kKestrumDidReceiveLocalNotification, notification);
    NotificationsAddReceivedLocal(notification);
}

void KestrumAppController::DidReceiveRemoteNotification(const services::PlatformValue& userInfo,
                                                        const std::function<void(int32_t)>& completion)
{
    ShellPostAppNotification(kKestrumDidReceiveRemoteNotification, userInfo);
    NotificationsAddReceivedRemote(userInfo);
    // Calling an empty std::function throws, so the completion is tested first.
    if (completion)
        completion(shell::kBackgroundFetchResultNoData);
}

void KestrumAppController::DidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& token)
{
    ShellPostAppNotification(kKestrumDidRegisterForRemoteNotificationsWithDeviceToken, token);
    NotificationsSetDeviceToken(token);
}

void KestrumAppController::DidFailToRegisterForRemoteNotificationsWithError(const std::string& description)
{
    ShellPostAppNotification(kKestrumDidFailToRegisterForRemoteNotificationsWithError, description);
    NotificationsSetRegistrationError(description.c_str());
}

bool KestrumAppController::paused() const
{
    return m_Player.PlayerIsPaused();
}

void KestrumAppController::setPaused(bool paused)
{
    m_Player.PlayerSetPaused(paused);
}

KestrumAppController* GetKestrumAppController()
{
    shell::HeadlessHost* host = shell::HeadlessHost::Get();
    // The cast gives null for a delegate of another class as well, so callers have a single
    // pointer to test.
    return host != nullptr ? dynamic_cast<KestrumAppController*>(host->GetDelegate()) : nullptr;
}

RenderPluginDelegate* GetRenderPluginDelegate()
{
    const KestrumAppController* controller = GetKestrumAppController();
    return controller != nullptr ? controller->renderDelegate() : nullptr;
}

void ShellPostAppNotification(const char* name, std::any userInfo)
{
    // Without a controller the notification is still posted, with null as its object.
    shell::DefaultNotificationCenter().Post(name, GetKestrumAppController(), std::move(userInfo));
}

void ShellPostViewNotification(const char* name)
{
    shell::DefaultNotificationCenter().Post(name, GetKestrumAppController());
}

void ShellQuitApplication()
{
    // Set first, because a quit handler may return with the process still running: link frames and
    // presents then stop anyway.
    resignedActive = true;
    KestrumAppController* controller = GetKestrumAppController();
    if (controller != nullptr && controller->quitHandler())
    {
        // With a handler this function returns to its caller, so code after a quit request can
        // still run.
        controller->quitHandler()();
        return;
    }
    std::fflush(nullptr);
    std::exit(0);
}
