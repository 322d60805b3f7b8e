#include "Classes/UI/KestrumUserInterface.h"

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/BundleInfo.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/SyntheticKeyboard.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/SdlHost.h"
#include "Runtime/Settings/ScreenManager.h"

#include <memory>

namespace
{
// Owned, and never destroyed by the exit path, whose order of static destruction is not ours.
KestrumUserInterface* g_UserInterface = nullptr;

// The main screen is the host's window: its size in points and the drawable's pixels per point.
// A host without a window has a drawable of pixels that are points. False without a host.
bool HostScreen(shell::Rect& bounds, double& scale)
{
    const shell::HeadlessHost* host = shell::HeadlessHost::Get();
    if (host == nullptr)
        return false;
    bounds = {0, 0, static_cast<double>(host->GetSurfaceWidth()), static_cast<double>(host->GetSurfaceHeight())};
    scale = 1.0;
    int width = 0, height = 0;
    if (const auto* window = dynamic_cast<const shell::SdlHost*>(host))
        SDL_GetWindowSize(window->GetWindow(), &width, &height);
    if (width > 0 && height > 0)
    {
        scale = bounds.width / width;
        bounds = {0, 0, static_cast<double>(width), static_cast<double>(height)};
    }
    return true;
}
}

KestrumUserInterface::KestrumUserInterface(const shell::Rect& screenBounds, double scale)
    : m_Window(screenBounds),
      m_KestrumView(screenBounds, scale),
      m_Views(m_Window, m_KestrumView)
{
    m_Views.onViewWillRotate = [this](int32_t to, int32_t from) { m_KestrumView.WillRotateToOrientation(to, from); };
    m_Views.onViewDidRotate = [this] { m_KestrumView.DidRotate(); };
    m_Window.SetContentScaleFactor(scale);
    m_Window.MakeKeyAndVisible();
    SetKestrumViewHandling(&m_Views);
    SetTouchMainView(&m_KestrumView);
}

KestrumUserInterface::~KestrumUserInterface()
{
    HideActivityIndicator();
    HideLaunchScreen();
    if (GetKestrumViewHandling() == &m_Views)
        SetKestrumViewHandling(nullptr);
    if (GetTouchMainView() == &m_KestrumView)
        SetTouchMainView(nullptr);
}

void KestrumUserInterface::createUI()
{
    KestrumViewControllerBase* root = m_Views.createRootViewController();
    if (root == nullptr)
    {
        ShellAssertionFailure("_rootController should be inited at this point");
        return;
    }
    m_Views.setRootController(root);
    m_Views.willStartWithViewController(*root);
    // Nothing animates until the game view is shown.
    shell::SetViewAnimationsEnabled(false);
    ShowLaunchScreen(m_Window);
    const int64_t* style = GetBundleInfoInteger("Kestrum_LoadingActivityIndicatorStyle");
    if (style != nullptr && SplashScreen::Instance() != nullptr)
        ShowActivityIndicator(*SplashScreen::Instance(), static_cast<int32_t>(*style));
}

void KestrumUserInterface::showGameUI()
{
    HideActivityIndicator();
    HideLaunchScreen();
    // Rebuilt with the loaded settings while the engine is not yet ready, so the rebuild draws no
    // frame of its own and the game's first frame already has the surface it is shown on.
    m_KestrumView.RecreateGLESSurface();
    shell::View* rootView = m_Views.rootView();
    shell::ViewController* rootController = m_Views.rootController();
    if (rootView == nullptr || rootController == nullptr)
        return;
    m_Window.AddSubview(*rootView);
    m_Window.SetRootViewController(rootController);
    m_Window.BringSubviewToFront(*rootView);
}

void ShellCreateUserInterface()
{
    shell::Rect bounds;
    double scale = 1.0;
    if (!HostScreen(bounds, scale))
    {
        if (const ScreenManager* screen = GetScreenManager())
            bounds = {0, 0, static_cast<double>(screen->GetWidth()), static_cast<double>(screen->GetHeight())};
    }
    delete g_UserInterface;
    g_UserInterface = nullptr;
    g_UserInterface = new KestrumUserInterface(bounds, scale);
    g_UserInterface->createUI();
}

void ShellResizeUserInterface()
{
    shell::Rect bounds;
    double scale = 1.0;
    if (g_UserInterface == nullptr || !HostScreen(bounds, scale))
        return;
    shell::Window& window = g_UserInterface->window();
    window.SetContentScaleFactor(scale);
    if (!(window.GetFrame() == bounds))
    {
        window.SetFrame(bounds);
        shell::SyntheticKeyboardWindowResized();
    }
}

void ShellShowGameUserInterface()
{
    if (g_UserInterface != nullptr)
        g_UserInterface->showGameUI();
}

void ShellDestroyUserInterface()
{
    delete g_UserInterface;
    g_UserInterface = nullptr;
}

KestrumUserInterface* GetKestrumUserInterface()
{
    return g_UserInterface;
}
