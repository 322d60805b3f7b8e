/*
 * Keeps one game view inside whichever root controller fits the engine's orientation mode, moving
 * the view between controllers instead of making another. checkOrientationRequest chooses the
 * path: a fixed orientation goes through orientInterface, which swaps in a locked controller,
 * while automatic rotation installs the slot 0 controller and lets ShellAttemptRotation turn it in
 * place. Both end in will-rotate and did-rotate steps, which keep m_CurOrientation and the game
 * view in step. willStartWithViewController has to run before a transition, since it sets the root
 * view that transitions hand over.
 */
#include "Classes/UI/KestrumAppControllerViewHandling.h"

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"

namespace
{
KestrumViewHandling* g_ViewHandling = nullptr;
// 0 until the host reports one.
int32_t g_DeviceOrientation = 0;

ScreenManagerIPhone* PhoneScreenManager()
{
    // The cast gives null when there is no screen manager or it is of another kind, so callers
    // check the result.
    return dynamic_cast<ScreenManagerIPhone*>(GetScreenManager());
}
}

KestrumViewHandling* GetKestrumViewHandling()
{
    return g_ViewHandling;
}

void SetKestrumViewHandling(KestrumViewHandling* handling)
{
    g_ViewHandling = handling;
}

shell::View* ShellMainView()
{
    return g_ViewHandling != nullptr ? g_ViewHandling->rootView() : nullptr;
}

shell::ViewController* ShellRootViewController()
{
    return g_ViewHandling != nullptr ? g_ViewHandling->window().GetRootViewController() : nullptr;
}

void ShellSetDeviceOrientation(int32_t orientation)
{
    // A value outside 1 to 4 leaves the last reported orientation in place.
    if (orientation < 1 || orientation > 4)
        return;
    // Stored even if the turn is refused now, so that a later attempt, such as the one in
    // checkOrientationRequest, can still follow it.
    g_DeviceOrientation = orientation;
    ShellAttemptRotation();
}

int32_t ShellGetDeviceOrientation()
{
    return g_DeviceOrientation;
}

void ShellAttemptRotation()
{
    if (g_ViewHandling == nullptr || g_DeviceOrientation == 0)
        return;
    shell::Window& window = g_ViewHandling->window();
    shell::ViewController* root = window.GetRootViewController();
    if (root == nullptr || !root->ShouldAutorotate())
        return;
    const int32_t current = root->GetInterfaceOrientation();
    const int32_t target = g_DeviceOrientation;
    // Nothing to do when already turned that way, and an orientation missing from the controller's
    // mask is refused before the window is touched.
    if (current == target || (root->SupportedInterfaceOrientations() & InterfaceOrientationMaskBit(target)) == 0)
        return;
    // A quarter turn swaps the window's sides.
    const shell::Rect bounds = window.GetBounds();
    // Orientations 1 and 2 share one shape, 3 and 4 the other. Going from 1 to 3 compares true
    // with false, so a 320 by 480 window becomes 480 by 320; going from 3 to 4 keeps its sides.
    const bool quarterTurn = (current <= 2) != (target <= 2);
    if (quarterTurn)
        window.SetBounds({0, 0, bounds.height, bounds.width});
    if (OSVersionFlags.atLeast8_0 && root->HasTransitionHandler())
    {
        shell::TransitionCoordinator coordinator(RelativeOrientationTransform(ClampOrientation(current), target));
        // The size passed is read after the swap above, so the controller hears of the new size
        // while it still reports the old orientation.
        root->ViewWillTransitionToSize({window.GetBounds().width, window.GetBounds().height}, &coordinator);
        root->SetInterfaceOrientation(target);
        window.SetStatusBarOrientation(target);
        // Completed last, when the controller and the status bar already hold the new orientation.
        coordinator.Complete();
        return;
    }
    root->WillRotateToInterfaceOrientation(target, 0.3);
    root->SetInterfaceOrientation(target);
    window.SetStatusBarOrientation(target);
    root->DidRotateFromInterfaceOrientation(current);
}

KestrumViewHandling::KestrumViewHandling(shell::Window& window, shell::View& kestrumView)
    : m_Window(window),
      m_KestrumView(kestrumView)
{
}

KestrumViewHandling::~KestrumViewHandling()
{
    // Unregisters only itself: if another handling has been registered since, that one stays.
    if (g_ViewHandling == this)
        g_ViewHandling = nullptr;
}

KestrumViewControllerBase* KestrumViewHandling::createRootViewController()
{
    ScreenManagerIPhone* screen = PhoneScreenManager();
    KestrumViewControllerBase* controller = nullptr;
    if (screen != nullptr && screen->IsAutoRotationRequested())
    {
        if (m_Controllers[0] == nullptr)
            m_Controllers[0] = createAutorotatingKestrumViewController();
        controller = m_Controllers[0].get();
    }
    else
    {
        // Without a phone screen manager the interface is locked to orientation 1.
        const int32_t requested = screen != nullptr ? screen->GetPhoneRequestedOrientation() : 1;
        controller = createRootViewControllerForOrientation(ClampOrientation(requested));
    }
    // Runs only while no orientation is known, so asking for the controller again later does not
    // repeat the rotation callbacks.
    if (m_CurOrientation == 0 && controller != nullptr)
    {
        // A controller not shown yet is in the window's orientation.
        const int32_t shown = controller->GetInterfaceOrientation() != 0 ? controller->GetInterfaceOrientation()
                                                                         : m_Window.GetStatusBarOrientation();
        updateAppOrientation(ClampOrientation(shown));
    }
    return controller;
}

KestrumViewControllerBase* KestrumViewHandling::createRootViewControllerForOrientation(int32_t orientation)
{
    if (orientation == 0)
        ShellAssertionFailure("Bad UIInterfaceOrientation provided");
    // Keeps the index within the five slots of the array.
    if (orientation < 0 || orientation > 4)
        return nullptr;
    // Made on first use and owned by the array from then on, so the raw pointer returned stays
    // valid after another controller is swapped in.
    if (m_Controllers[orientation] == nullptr)
        m_Controllers[orientation] = createKestrumViewControllerForOrientation(orientation);
    return m_Controllers[orientation].get();
}

std::unique_ptr<KestrumViewControllerBase> KestrumViewHandling::createKestrumViewControllerForOrientation(
    int32_t orientation)
{
    switch (orientation)
    {
    case 1: return std::make_unique<KestrumPortraitOnlyViewController>(this);
    case 2: return std::make_unique<KestrumPortraitUpsideDownOnlyViewController>(this);
    case 3: return std::make_unique<KestrumLandscapeRightOnlyViewController>(this);
    case 4: return std::make_unique<KestrumLandscapeLeftOnlyViewController>(this);
    default: ShellAssertionFailure("bad UIInterfaceOrientation provided"); return nullptr;
    }
}

std::unique_ptr<KestrumViewControllerBase> KestrumViewHandling::createAutorotatingKestrumViewController()
{
    return std::make_unique<KestrumDefaultViewController>(this);
}

void KestrumViewHandling::willStartWithViewController(shell::ViewController& controller)
{
    m_KestrumView.SetContentScaleFactor(m_Window.GetContentScaleFactor());
    m_KestrumView.SetAutoresizingMask(shell::kViewAutoresizingFlexibleSize);
    m_RootView = &m_KestrumView;
    controller.SetView(m_RootView);
    controller.SetWantsFullScreenLayout(true);
}

void KestrumViewHandling::willTransitionToViewController(shell::ViewController& to, shell::ViewController* from)
{
    // The old controller lets go of the view before the new one takes it. If both are the same
    // controller, it still ends up holding the view.
    if (from != nullptr)
        from->SetView(nullptr);
    to.SetView(m_RootView);
}

void KestrumViewHandling::transitionToViewController(shell::ViewController& controller)
{
    // Must come before m_RootController is overwritten, as it needs the outgoing controller.
    willTransitionToViewController(controller, m_RootController);
    m_RootController = &controller;
    m_Window.SetRootViewController(&controller);
    // Laying out here lets the game view notice a changed size before the did-rotate step, which
    // rebuilds its surface only if one was noticed.
    if (m_RootView != nullptr)
        m_RootView->LayoutSubviews();
}

void KestrumViewHandling::interfaceWillChangeOrientationTo(int32_t orientation)
{
    const int32_t previous = m_CurOrientation;
    // Set before the callback, so code called from it already reads the new orientation.
    m_CurOrientation = orientation;
    if (onViewWillRotate)
        onViewWillRotate(orientation, previous);
}

void KestrumViewHandling::interfaceDidChangeOrientationFrom(int32_t)
{
    if (onViewDidRotate)
        onViewDidRotate();
}

void KestrumViewHandling::updateAppOrientation(int32_t orientation)
{
    m_CurOrientation = orientation;
    // A previous orientation of 0 means there was none: the game view then adopts the orientation
    // directly instead of turning its content.
    if (onViewWillRotate)
        onViewWillRotate(orientation, 0);
    if (onViewDidRotate)
        onViewDidRotate();
}

void KestrumViewHandling::orientInterface(int32_t orientation)
{
    // Matching orientation is not enough under the autorotating controller: with 3 showing there
    // and 3 requested, the swap still happens, because only the locked controller holds the
    // interface at 3.
    if (orientation == m_CurOrientation && m_RootController != m_Controllers[0].get())
        return;
    KestrumViewControllerBase* target = createRootViewControllerForOrientation(orientation);
    if (target == nullptr)
        return;
    if (engineReady && finishRendering)
        finishRendering();
    // The early returns lie above this call, so each start is paired with the finish below.
    KeyboardDelegate::StartReorientation();
    const int32_t previous = m_CurOrientation;
    interfaceWillChangeOrientationTo(orientation);
    // The window shows its root in the status bar's orientation: set it before the swap.
    m_Window.SetStatusBarOrientation(orientation);
    transitionToViewController(*target);
    interfaceDidChangeOrientationFrom(previous);
    KeyboardDelegate::FinishReorientation();
}

void KestrumViewHandling::checkOrientationRequest()
{
    ScreenManagerIPhone* screen = PhoneScreenManager();
    if (screen == nullptr)
        return;
    if (screen->IsAutoRotationRequested())
    {
        // The null check matters: with no root and slot 0 still empty, the two pointers would
        // compare equal and the controller would not be installed.
        if (m_RootController != nullptr && m_RootController == m_Controllers[0].get())
            return;
        if (KestrumViewControllerBase* controller = createRootViewController())
            transitionToViewController(*controller);
        // The device may have been turned while the interface was locked, so the interface catches
        // up at once.
        ShellAttemptRotation();
        return;
    }
    // Cheap to repeat every frame, since orientInterface returns early once the locked orientation
    // is showing.
    orientKestrum(ClampOrientation(screen->GetPhoneRequestedOrientation()));
}

shell::ViewController* KestrumViewHandling::topMostController() const
{
    shell::ViewController* top = m_Window.GetRootViewController();
    // Follows the chain of presented controllers to its end; without a root controller the result
    // is null.
    while (top != nullptr && top->GetPresentedViewController() != nullptr)
        top = top->GetPresentedViewController();
    return top;
}
