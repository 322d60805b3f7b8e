#include "Classes/UI/KestrumUserInterface.h"

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/BundleInfo.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Runtime/Player/ScreenManager.h"

#include <memory>

namespace
{
// Owned, and never destroyed by the exit path, whose order of static destruction is not ours.
KestrumUserInterface* g_UserInterface = nullptr;
}

KestrumUserInterface::KestrumUserInterface(const shell::Rect& screenBounds, double scale)
    : m_Window(screenBounds),
      m_KestrumView(screenBounds),
      m_Views(m_Window, m_KestrumView)
{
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
    // The main screen is the host's drawable, else what the screen manager knows of it.
    shell::Rect bounds;
    if (const shell::HeadlessHost* host = shell::HeadlessHost::Get())
        bounds = {0, 0, static_cast<double>(host->GetSurfaceWidth()), static_cast<double>(host->GetSurfaceHeight())};
    else if (const ScreenManager* screen = GetScreenManager())
        bounds = {0, 0, static_cast<double>(screen->GetWidth()), static_cast<double>(screen->GetHeight())};
    delete g_UserInterface;
    g_UserInterface = nullptr;
    g_UserInterface = new KestrumUserInterface(bounds, 1.0);
    g_UserInterface->createUI();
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
