#pragma once

#include "Platform/Services/NotificationServiceStandIn.h"
#include "Platform/Services/PlatformValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace shell
{
// What a background fetch found, as a remote notification's completion is told.
constexpr int32_t kBackgroundFetchResultNewData = 0;
constexpr int32_t kBackgroundFetchResultNoData = 1;
constexpr int32_t kBackgroundFetchResultFailed = 2;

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
    // A local notification that fired while the application ran.
    virtual void DidReceiveLocalNotification(const services::LocalNotification& /*notification*/) {}
    // A remote notification's payload. The completion, when given, takes the result of the
    // background fetch the notification allows (kBackgroundFetchResult... below).
    virtual void DidReceiveRemoteNotification(const services::PlatformValue& /*userInfo*/,
                                              const std::function<void(int32_t)>& /*completion*/)
    {
    }
    // The answers to a request for a remote-notification device token.
    virtual void DidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& /*token*/) {}
    virtual void DidFailToRegisterForRemoteNotificationsWithError(const std::string& /*description*/) {}
    // A request of the companion watch application's extension; a delegate that handles them
    // calls reply once with its answer. The others leave the request unanswered.
    virtual void HandleWatchExtensionRequest(const services::PlatformValue& /*request*/,
                                             const std::function<void(const services::PlatformValue&)>& /*reply*/)
    {
    }
};
}
