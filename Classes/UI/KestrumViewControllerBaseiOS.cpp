#include "Classes/UI/KestrumViewControllerBaseiOS.h"

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/ShellNotifications.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/UI/BundleInfo.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// Rotations animate only when the system rotates the interface itself.
bool UseOSAutorotation()
{
    const PlayerSettings* settings = GetPlayerSettingsIfAny();
    return settings == nullptr || settings->useOSAutorotation;
}

void WillRotate(shell::ViewController& controller, KestrumViewHandling* delegate, int32_t orientation, double duration)
{
    shell::SetViewAnimationsEnabled(UseOSAutorotation());
    if (delegate != nullptr)
        delegate->interfaceWillChangeOrientationTo(orientation);
    KeyboardDelegate::StartReorientation();
    ShellPostViewNotification(kKestrumInterfaceWillChangeOrientation);
    controller.BaseWillRotate(orientation, duration);
}

// The end of a rotation, whichever way it was announced.
void FinishRotation(shell::ViewController& controller, KestrumViewHandling* delegate, int32_t fromOrientation)
{
    if (controller.GetView() != nullptr)
        controller.GetView()->LayoutSubviews();
    if (delegate != nullptr)
        delegate->interfaceDidChangeOrientationFrom(fromOrientation);
    KeyboardDelegate::FinishReorientation();
    shell::SetViewAnimationsEnabled(true);
}

void DidRotate(shell::ViewController& controller, KestrumViewHandling* delegate, int32_t fromOrientation)
{
    FinishRotation(controller, delegate, fromOrientation);
    ShellPostViewNotification(kKestrumInterfaceDidChangeOrientation);
    controller.BaseDidRotate(fromOrientation);
}

void WillTransition(shell::ViewController& controller, KestrumViewHandling* delegate, const shell::Size& size,
                    shell::TransitionCoordinator* coordinator)
{
    const int32_t current = ClampOrientation(controller.GetInterfaceOrientation());
    const shell::AffineTransform target =
        coordinator != nullptr ? coordinator->GetTargetTransform() : shell::AffineTransform{0, 0, 0, 0, 0, 0};
    const int32_t next = ClampOrientation(OrientationAfterTransform(current, target));
    // A turn to an orientation the controller does not take is not followed at all.
    if ((controller.SupportedInterfaceOrientations() & InterfaceOrientationMaskBit(next)) == 0)
        return;
    shell::SetViewAnimationsEnabled(UseOSAutorotation());
    KeyboardDelegate::StartReorientation();
    if (delegate != nullptr)
        delegate->interfaceWillChangeOrientationTo(next);
    if (coordinator != nullptr)
        coordinator->AnimateAlongside(
            [&controller, delegate, current] { FinishRotation(controller, delegate, current); });
    controller.BaseWillTransition(size, coordinator);
}

bool StatusBarHidden()
{
    const bool* hidden = GetBundleInfoBool("UIStatusBarHidden");
    return hidden == nullptr || *hidden;
}

int32_t StatusBarStyle()
{
    const std::string* style = GetBundleInfoString("UIStatusBarStyle");
    return style != nullptr && (*style == "UIStatusBarStyleBlackOpaque" || *style == "UIStatusBarStyleBlackTranslucent")
               ? 1
               : 0;
}
}

void AddViewControllerRotationHandling(shell::ViewController& controller,
                                       shell::ViewController::WillRotateHandler willRotate,
                                       shell::ViewController::DidRotateHandler didRotate,
                                       shell::ViewController::TransitionHandler transition)
{
    if (OSVersionFlags.atLeast8_0 && transition)
    {
        controller.SetTransitionHandler(std::move(transition));
        return;
    }
    controller.SetWillRotateHandler(std::move(willRotate));
    controller.SetDidRotateHandler(std::move(didRotate));
}

KestrumViewControllerBase::KestrumViewControllerBase(KestrumViewHandling* delegate) : m_Delegate(delegate)
{
    AddViewControllerRotationHandling(
        *this,
        [delegate](shell::ViewController& self, int32_t orientation, double duration) {
            WillRotate(self, delegate, orientation, duration);
        },
        [delegate](shell::ViewController& self, int32_t from) { DidRotate(self, delegate, from); },
        [delegate](shell::ViewController& self, const shell::Size& size, shell::TransitionCoordinator* coordinator) {
            WillTransition(self, delegate, size, coordinator);
        });
}

bool KestrumViewControllerBase::PrefersStatusBarHidden() const
{
    return StatusBarHidden();
}

int32_t KestrumViewControllerBase::PreferredStatusBarStyle() const
{
    return StatusBarStyle();
}

void KestrumViewControllerBase::ViewWillAppear()
{
    ShellPostViewNotification(kKestrumViewWillAppear);
}

void KestrumViewControllerBase::ViewDidAppear()
{
    ShellPostViewNotification(kKestrumViewDidAppear);
}

void KestrumViewControllerBase::ViewWillDisappear()
{
    ShellPostViewNotification(kKestrumViewWillDisappear);
}

void KestrumViewControllerBase::ViewDidDisappear()
{
    ShellPostViewNotification(kKestrumViewDidDisappear);
}

void KestrumViewControllerBase::ViewDidLayoutSubviews()
{
    ShellPostViewNotification(kKestrumViewDidLayoutSubviews);
}

int32_t KestrumDefaultViewController::SupportedInterfaceOrientations() const
{
    const ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManager());
    if (screen == nullptr || !screen->IsAutoRotationRequested())
        ShellAssertionFailure("KestrumDefaultViewController should be used only if kestrum is set to autorotate");
    if (screen == nullptr)
        return kInterfaceOrientationMaskAll;
    int32_t mask = 0;
    for (int32_t orientation = 1; orientation <= 4; ++orientation)
        if (screen->IsOrientationEnabled(orientation))
            mask |= InterfaceOrientationMaskBit(orientation);
    return mask;
}

KestrumLockedViewController::KestrumLockedViewController(KestrumViewHandling* delegate, int32_t orientation)
    : KestrumViewControllerBase(delegate),
      m_Orientation(orientation)
{
    // The interface of a controller locked to one orientation is shown in it.
    SetInterfaceOrientation(orientation);
}

int32_t KestrumLockedViewController::SupportedInterfaceOrientations() const
{
    return InterfaceOrientationMaskBit(m_Orientation);
}

void KestrumLockedViewController::ViewWillAppear()
{
    if (GetDelegate() != nullptr)
        GetDelegate()->updateAppOrientation(m_Orientation);
    KestrumViewControllerBase::ViewWillAppear();
}
