// The controller's frame driving: the rendering-API choice, the display link and its frame
// interval, and one engine frame per display-link call.

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/FramePolicy.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/Kestrum/RenderPluginDelegate.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Classes/UI/KestrumUserInterface.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/HeadlessHost.h"

namespace
{
// The engine offers at most this many APIs to try.
constexpr int32_t kRenderingAPICapacity = 3;
}

int32_t KestrumSelectedRenderingAPI()
{
    const KestrumAppController* controller = GetKestrumAppController();
    // Reads the choice without the check in renderingAPI, so asking too early gives none and logs
    // no assertion.
    return controller != nullptr ? controller->selectedRenderingAPI() : kShellRenderingAPINone;
}

void KestrumAppController::selectRenderingAPI()
{
    // The choice is made once; a second call logs and leaves the first result in place.
    if (m_SelectedRenderingAPI != kShellRenderingAPINone)
    {
        ShellAssertionFailure("[KestrumAppController selectRenderingApi] called twice");
        return;
    }
    int32_t apis[kRenderingAPICapacity];
    // The array starts uninitialised, so the count goes along to say how many entries may be read.
    const int32_t count = m_Player.PlayerGetRenderingAPIs(kRenderingAPICapacity, apis);
    m_SelectedRenderingAPI = SelectRenderingAPIFrom(apis, count, OSVersionFlags, m_Probe);
}

int32_t KestrumAppController::renderingAPI() const
{
    // The assertion only logs; the caller still receives the none value.
    if (m_SelectedRenderingAPI == kShellRenderingAPINone)
        ShellAssertionFailure(
            "[KestrumAppController renderingAPI] called before [KestrumAppController selectRenderingApi]");
    return m_SelectedRenderingAPI;
}

void KestrumAppController::createDisplayLink()
{
    // The pointer must be set before the next call, which passes the interval on only when there
    // is a link. A rate change reported earlier changed just the input flag, so the player's rate
    // is asked for again here.
    m_DisplayLink = &m_Host.CreateDisplayLink([this] { repaintDisplayLink(); });
    callbackFramerateChange(m_Player.PlayerGetTargetFrameRate());
}

void KestrumAppController::callbackFramerateChange(int32_t framesPerSecond)
{
    const int32_t interval = FrameIntervalForFrameRate(framesPerSecond);
    m_AcceptInputBetweenFrames =
        ShouldAcceptInputBetweenFrames(interval, ShellProcessorCount(), OSVersionFlags.atLeast10_0);
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetFrameInterval(interval);
}

void KestrumAppController::repaintDisplayLink()
{
    // One frame per call and no catch-up: the link waits while the frame runs.
    m_DisplayLink->SetPaused(true);
    // While the application is resigned the link keeps calling, but no frame is run.
    if (!resignedActive)
        repaint();
    // Also needed when the frame was skipped, or the link would stay paused for good.
    m_DisplayLink->SetPaused(false);
}

void KestrumAppController::repaint()
{
    // The upkeep steps before the pause test run for a paused player too. The surface check comes
    // before the frame, which then draws into the current surface.
    if (KestrumViewHandling* views = GetKestrumViewHandling())
        views->checkOrientationRequest();
    if (KestrumUserInterface* ui = GetKestrumUserInterface())
        ui->kestrumView().RecreateGLESSurfaceIfNeeded();
    m_Player.PlayerRunDeferredKeyboardShow();
    if (!m_Player.PlayerIsPaused())
        KestrumRepaint();
}

void KestrumAppController::callbackGfxInited()
{
    renderingReady = true;
    // The hook runs before the delegate is tested, so a subclass can set one here and it is still
    // told about the main display.
    shouldAttachRenderDelegate();
    if (m_RenderDelegate != nullptr)
    {
        const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
        m_RenderDelegate->mainDisplayInited(main != nullptr ? main->Surface() : nullptr);
    }
    // Sizes that came while renderingReady was false were not passed on, so the present one is
    // reported now.
    reportMainSurface(m_Host.GetSurfaceWidth(), m_Host.GetSurfaceHeight());
    // The probe's small surface gives way to one of the view's size before anything draws.
    if (KestrumUserInterface* ui = GetKestrumUserInterface())
        ui->kestrumView().RecreateGLESSurface();
}

void KestrumAppController::DidResizeSurface(int32_t width, int32_t height)
{
    // The interface follows each resize, whether or not rendering is ready; only the engine's
    // screen has to wait.
    ShellResizeUserInterface();
    if (renderingReady)
        reportMainSurface(width, height);
}

void KestrumAppController::reportMainSurface(int32_t width, int32_t height)
{
    // Null when there is no screen manager or it is of another class; the size is then dropped.
    auto* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManager());
    if (screen == nullptr)
        return;
    // A square surface counts as portrait: 800 by 800 gives kPortrait, 1280 by 720 gives
    // kLandscapeLeft.
    screen->UpdateScreenFromSurface(width, height, height >= width ? kPortrait : kLandscapeLeft);
}

void KestrumAppController::callbackPresent()
{
    // Dropped frames are not counted either, so m_PresentedFrames leaves out the hidden first
    // frame of showGameUI.
    if (suppressPresent || resignedActive)
        return;
    DisplayManager::Instance().Present();
    ++m_PresentedFrames;
}

void KestrumRepaint()
{
    KestrumAppController* controller = GetKestrumAppController();
    if (controller == nullptr)
        return;
    IPlayerEntryPoints& player = controller->GetPlayer();
    // Input is updated before the tick, so the frame works with the newest state.
    player.PlayerUpdateInput();
    player.PlayerLoopTick();
    // Input that arrived during the frame is handled before the next one, without waiting.
    if (controller->AcceptsInputBetweenFrames())
        shell::HeadlessHost::Get()->GetMainQueue().RunPending();
}

void ShellNotifyGfxInited()
{
    // Engine calls that arrive while there is no controller are ignored.
    if (KestrumAppController* controller = GetKestrumAppController())
        controller->callbackGfxInited();
}

void ShellNotifyPresent()
{
    if (KestrumAppController* controller = GetKestrumAppController())
        controller->callbackPresent();
}

void ShellNotifyFramerateChange(int32_t framesPerSecond)
{
    if (KestrumAppController* controller = GetKestrumAppController())
        controller->callbackFramerateChange(framesPerSecond);
}
