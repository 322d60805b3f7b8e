#pragma once

#include "Platform/Shell/ApplicationDelegate.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IPlayerEntryPoints;
class IRenderingAPIProbe;
class RenderPluginDelegate;
namespace shell
{
class DisplayLink;
class HeadlessHost;
}

// The application's delegate: decides the order in which the engine starts (without graphics when
// launching finishes, with graphics on the first activation), reacts to the life-cycle events,
// drives one engine frame per display-link call and ends the process when the engine asks to quit.
// Main thread only. The shell flags it keeps are those of ShellState.h; a new controller starts
// them afresh.
class KestrumAppController : public shell::ApplicationDelegate
{
public:
    KestrumAppController(shell::HeadlessHost& host, IPlayerEntryPoints& player, IRenderingAPIProbe& probe,
                         std::string bundlePath);
    ~KestrumAppController() override;

    // Life cycle.
    bool DidFinishLaunching(const shell::LaunchOptions& options) override;
    void DidBecomeActive() override;
    void WillResignActive() override;
    void DidEnterBackground() override;
    void WillEnterForeground() override;
    void DidReceiveMemoryWarning() override;
    void WillTerminate() override;
    // Posts kKestrumOnOpenURL with the arguments that are given ("url", "sourceApplication",
    // "annotation"); the engine itself is not called.
    bool OpenURL(const std::string& url, const std::string& sourceApplication, const std::string& annotation) override;
    // Each notification callback posts its kKestrum... notification with its argument as user
    // info, then hands the argument to the engine's notification records. A remote notification's
    // completion is always told that no new data came.
    void DidReceiveLocalNotification(const services::LocalNotification& notification) override;
    void DidReceiveRemoteNotification(const services::PlatformValue& userInfo,
                                      const std::function<void(int32_t)>& completion) override;
    void DidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& token) override;
    void DidFailToRegisterForRemoteNotificationsWithError(const std::string& description) override;
    // Once rendering is ready, the engine's screen follows the main drawable's size.
    void DidResizeSurface(int32_t width, int32_t height) override;

    void startKestrum();
    void showGameUI();
    // Hooks for subclasses.
    virtual void preStartKestrum() {}
    virtual void shouldAttachRenderDelegate() {}

    // Rendering and frame driving.
    void selectRenderingAPI();
    int32_t renderingAPI() const;
    // The selected API without the check that one was selected.
    int32_t selectedRenderingAPI() const { return m_SelectedRenderingAPI; }
    void createDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void callbackGfxInited();
    void callbackPresent();
    void callbackFramerateChange(int32_t framesPerSecond);

    bool paused() const;
    void setPaused(bool paused);
    // Replaces the process exit of a quit request.
    void setQuitHandler(std::function<void()> handler) { m_QuitHandler = std::move(handler); }
    const std::function<void()>& quitHandler() const { return m_QuitHandler; }
    // The rendering plug-in told about the main surface; none by default.
    RenderPluginDelegate* renderDelegate() const { return m_RenderDelegate.get(); }
    void setRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate) { m_RenderDelegate = std::move(delegate); }

    bool IsSnapshotShown() const { return m_SnapshotShown; }
    bool AcceptsInputBetweenFrames() const { return m_AcceptInputBetweenFrames; }
    shell::DisplayLink* GetDisplayLink() const { return m_DisplayLink; }
    int64_t GetPresentedFrameCount() const { return m_PresentedFrames; }
    IPlayerEntryPoints& GetPlayer() const { return m_Player; }

private:
    // Tells the screen manager the drawable's size, in the orientation of its shape.
    void reportMainSurface(int32_t width, int32_t height);
    bool createSnapshotView() const;
    void removeSnapshotView();

    shell::HeadlessHost& m_Host;
    IPlayerEntryPoints& m_Player;
    IRenderingAPIProbe& m_Probe;
    std::string m_BundlePath;
    shell::DisplayLink* m_DisplayLink = nullptr;
    std::function<void()> m_QuitHandler;
    std::shared_ptr<RenderPluginDelegate> m_RenderDelegate;
    bool m_SnapshotShown = false;
    bool m_PausedBeforeResign = false;
    bool m_StartScheduled = false;
    bool m_AcceptInputBetweenFrames = false;
    int64_t m_PresentedFrames = 0;
    int32_t m_SelectedRenderingAPI = 0;
};

// One engine frame: input, the player loop (which renders and presents), and input pumping
// between frames when the frame rate allows it.
void KestrumRepaint();

// The controller the host's delegate is, null when it is none.
KestrumAppController* GetKestrumAppController();
// The controller's render delegate, null without a controller or delegate.
RenderPluginDelegate* GetRenderPluginDelegate();
// Sets resignedActive; exits the process with status 0 (output flushed first) unless the
// controller has a quit handler, which is called instead.
void ShellQuitApplication();
// The engine's calls into the controller's frame driving.
void ShellNotifyGfxInited();
void ShellNotifyPresent();
void ShellNotifyFramerateChange(int32_t framesPerSecond);
int32_t KestrumSelectedRenderingAPI();

// Posts the name on the default notification centre with the application's delegate as object and
// the user info given.
void ShellPostAppNotification(const char* name, std::any userInfo);
// Posts the name with the root view controller as object; this host has no view controllers, so
// the object is the application's delegate.
void ShellPostViewNotification(const char* name);

// Logs a programming error of the shell as an assertion with its description; the caller decides
// whether to go on.
void ShellAssertionFailure(const char* description);
