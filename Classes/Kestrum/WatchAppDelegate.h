#pragma once

#include "Classes/Kestrum/KestrumAppController.h"

// The application's delegate when the game has its companion watch application: the shell's
// controller that also takes the watch extension's requests and passes them to the native half
// that handles them. It is the application's controller class from program start on.
class WatchAppDelegate : public KestrumAppController
{
public:
    static constexpr char kClassName[] = "WatchAppDelegate";
    using KestrumAppController::KestrumAppController;

    // Nothing to do before launching finishes, and no URL is taken here.
    bool WillFinishLaunching(const shell::LaunchOptions&) override { return false; }
    void HandleWatchExtensionRequest(const services::PlatformValue& request,
                                     const std::function<void(const services::PlatformValue&)>& reply) override;
};
