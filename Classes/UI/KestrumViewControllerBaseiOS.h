#pragma once

#include "Platform/Shell/ViewTree.h"

#include <cstdint>

class KestrumViewHandling;

// Gives the controller the rotation handlers: on systems from 8.0 with a transition handler, the
// transition one; otherwise the will-rotate and did-rotate ones. Installing again replaces them.
void AddViewControllerRotationHandling(shell::ViewController& controller,
                                       shell::ViewController::WillRotateHandler willRotate,
                                       shell::ViewController::DidRotateHandler didRotate,
                                       shell::ViewController::TransitionHandler transition);

// The root controllers of the game view. Each announces its view events as notifications, and
// rotations to the view handling it belongs to (none for the launch screen's controller).
class KestrumViewControllerBase : public shell::ViewController
{
public:
    explicit KestrumViewControllerBase(KestrumViewHandling* delegate);

    // "UIStatusBarHidden" of the bundle information; hidden when the key is absent.
    bool PrefersStatusBarHidden() const override;
    // Light content (1) for the black status bar styles, else the default (0).
    int32_t PreferredStatusBarStyle() const override;
    void ViewWillAppear() override;
    void ViewDidAppear() override;
    void ViewWillDisappear() override;
    void ViewDidDisappear() override;
    void ViewDidLayoutSubviews() override;

protected:
    KestrumViewHandling* GetDelegate() const { return m_Delegate; }

private:
    KestrumViewHandling* m_Delegate;
};

// Follows the device within the orientations the screen manager lets it turn to.
class KestrumDefaultViewController : public KestrumViewControllerBase
{
public:
    using KestrumViewControllerBase::KestrumViewControllerBase;
    int32_t SupportedInterfaceOrientations() const override;
};

// Locked to one orientation: on appearing it sets the application's orientation to it.
class KestrumLockedViewController : public KestrumViewControllerBase
{
public:
    KestrumLockedViewController(KestrumViewHandling* delegate, int32_t orientation);
    int32_t SupportedInterfaceOrientations() const override;
    void ViewWillAppear() override;
    int32_t GetLockedOrientation() const { return m_Orientation; }

private:
    int32_t m_Orientation;
};

class KestrumPortraitOnlyViewController : public KestrumLockedViewController
{
public:
    explicit KestrumPortraitOnlyViewController(KestrumViewHandling* delegate) : KestrumLockedViewController(delegate, 1)
    {
    }
};

class KestrumPortraitUpsideDownOnlyViewController : public KestrumLockedViewController
{
public:
    explicit KestrumPortraitUpsideDownOnlyViewController(KestrumViewHandling* delegate)
        : KestrumLockedViewController(delegate, 2)
    {
    }
};

class KestrumLandscapeRightOnlyViewController : public KestrumLockedViewController
{
public:
    explicit KestrumLandscapeRightOnlyViewController(KestrumViewHandling* delegate)
        : KestrumLockedViewController(delegate, 3)
    {
    }
};

class KestrumLandscapeLeftOnlyViewController : public KestrumLockedViewController
{
public:
    explicit KestrumLandscapeLeftOnlyViewController(KestrumViewHandling* delegate)
        : KestrumLockedViewController(delegate, 4)
    {
    }
};
