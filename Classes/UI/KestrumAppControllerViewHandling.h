#pragma once

#include "Classes/UI/KestrumViewControllerBaseiOS.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// The application controller's handling of the game view's root controller: one lazily made
// controller per slot (0 the autorotating one, 1 to 4 the one locked to that orientation), the
// switch between them when the engine asks for a fixed orientation or for automatic rotation, and
// the interface orientation the application is in. Main thread only.
class KestrumViewHandling
{
public:
    // The window shows the root controller; the game view goes into every root controller.
    KestrumViewHandling(shell::Window& window, shell::View& kestrumView);
    ~KestrumViewHandling();
    KestrumViewHandling(const KestrumViewHandling&) = delete;
    KestrumViewHandling& operator=(const KestrumViewHandling&) = delete;

    // The controller for the screen manager's mode: the autorotating one, or the one locked to the
    // requested orientation; sets the application's orientation from it when none is known yet.
    KestrumViewControllerBase* createRootViewController();
    KestrumViewControllerBase* createRootViewControllerForOrientation(int32_t orientation);
    // A new controller locked to the orientation; null for a value outside 1 to 4.
    std::unique_ptr<KestrumViewControllerBase> createKestrumViewControllerForOrientation(int32_t orientation);
    std::unique_ptr<KestrumViewControllerBase> createAutorotatingKestrumViewController();

    void willStartWithViewController(shell::ViewController& controller);
    void willTransitionToViewController(shell::ViewController& to, shell::ViewController* from);
    void transitionToViewController(shell::ViewController& controller);
    void interfaceWillChangeOrientationTo(int32_t orientation);
    void interfaceDidChangeOrientationFrom(int32_t orientation);
    void updateAppOrientation(int32_t orientation);
    // Turns the interface to a fixed orientation by swapping in its locked controller.
    void orientInterface(int32_t orientation);
    void orientKestrum(int32_t orientation) { orientInterface(orientation); }
    // At the start of every frame: follows the engine's orientation request or automatic rotation.
    void checkOrientationRequest();
    shell::ViewController* topMostController() const;

    // The root controller the user interface starts with, before any transition.
    void setRootController(shell::ViewController* controller) { m_RootController = controller; }
    int32_t curOrientation() const { return m_CurOrientation; }
    shell::ViewController* rootController() const { return m_RootController; }
    shell::View* rootView() const { return m_RootView; }
    shell::Window& window() const { return m_Window; }
    KestrumViewControllerBase* viewControllerForOrientation(int32_t slot) const { return m_Controllers[slot].get(); }

    // The game view's own rotation steps (to, from) and (), and the wait for the GPU before a
    // fixed-orientation switch; each may stay empty.
    std::function<void(int32_t, int32_t)> onViewWillRotate;
    std::function<void()> onViewDidRotate;
    std::function<void()> finishRendering;

private:
    shell::Window& m_Window;
    shell::View& m_KestrumView;
    shell::View* m_RootView = nullptr;
    shell::ViewController* m_RootController = nullptr;
    int32_t m_CurOrientation = 0;
    std::array<std::unique_ptr<KestrumViewControllerBase>, 5> m_Controllers;
};

// The application's view handling, null before the user interface is made.
KestrumViewHandling* GetKestrumViewHandling();
void SetKestrumViewHandling(KestrumViewHandling* handling);

// The view the game's view and the keyboard's edit line are shown in; null before the user
// interface is made.
shell::View* ShellMainView();
// The application window's root view controller, which presents the platform's own views; null
// before the user interface is made.
shell::ViewController* ShellRootViewController();

// The device's physical orientation (1 to 4), as the host reports it; the interface turns to it
// when the root controller allows.
void ShellSetDeviceOrientation(int32_t orientation);
int32_t ShellGetDeviceOrientation();
// Turns the interface to the device's orientation when the root controller now allows it: a
// rotation transition from systems 8.0 on, the will-rotate and did-rotate calls before.
void ShellAttemptRotation();
