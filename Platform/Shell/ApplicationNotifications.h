#pragma once

// Names of the notifications the host posts for the application's life cycle and system events,
// after the application delegate has handled the event.
namespace shell
{
inline constexpr const char* kApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunching";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActive";
inline constexpr const char* kApplicationWillResignActiveNotification = "ApplicationWillResignActive";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackground";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForeground";
inline constexpr const char* kApplicationWillTerminateNotification = "ApplicationWillTerminate";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification = "ApplicationDidReceiveMemoryWarning";
inline constexpr const char* kApplicationSignificantTimeChangeNotification = "ApplicationSignificantTimeChange";
inline constexpr const char* kApplicationWillChangeStatusBarFrameNotification = "ApplicationWillChangeStatusBarFrame";
inline constexpr const char* kApplicationWillChangeStatusBarOrientationNotification =
    "ApplicationWillChangeStatusBarOrientation";
}
