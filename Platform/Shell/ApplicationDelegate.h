#pragma once

#include "Platform/Services/PlatformValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace shell
{
// Launch options: "localNotification" / "remoteNotification" and the like, as texts.
using LaunchOptions = std::map<std::string, std::string>;

// What the host tells the application about its life: the delegate's callbacks, each called on the
// main thread while the host handles one event.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool WillFinishLaunching(const LaunchOptions&) { return true; }
    virtual bool DidFinishLaunching(const LaunchOptions& options) = 0;
    virtual void DidBecomeActive() = 0;
    virtual void WillResignActive() = 0;
    virtual void DidEnterBackground() = 0;
    virtual void WillEnterForeground() = 0;
    virtual void DidReceiveMemoryWarning() = 0;
    virtual void WillTerminate() = 0;
    // The main drawable has a new pixel size.
    virtual void DidResizeSurface(int32_t /*width*/, int32_t /*height*/) {}
    // A URL handed to the application; source and annotation may be empty.
    virtual bool OpenURL(const std::string& url, const std::string& sourceApplication,
                         const std::string& annotation) = 0;
    // A request of the companion watch application's extension; a delegate that handles them
    // calls reply once with its answer. The others leave the request unanswered.
    virtual void HandleWatchExtensionRequest(const services::PlatformValue& /*request*/,
                                             const std::function<void(const services::PlatformValue&)>& /*reply*/)
    {
    }
};
}
