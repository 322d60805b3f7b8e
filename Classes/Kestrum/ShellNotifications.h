#pragma once

// Names of the notifications the shell posts on the default notification centre; each value
// equals its name.

// Posted by the view controllers, with the root view controller as object.
inline constexpr const char* kKestrumViewWillAppear = "kKestrumViewWillAppear";
inline constexpr const char* kKestrumViewDidAppear = "kKestrumViewDidAppear";
inline constexpr const char* kKestrumViewWillDisappear = "kKestrumViewWillDisappear";
inline constexpr const char* kKestrumViewDidDisappear = "kKestrumViewDidDisappear";
inline constexpr const char* kKestrumViewDidLayoutSubviews = "kKestrumViewDidLayoutSubviews";
inline constexpr const char* kKestrumInterfaceWillChangeOrientation = "kKestrumInterfaceWillChangeOrientation";
inline constexpr const char* kKestrumInterfaceDidChangeOrientation = "kKestrumInterfaceDidChangeOrientation";

// Posted by the application controller, with the application's delegate as object.
inline constexpr const char* kKestrumDidReceiveLocalNotification = "kKestrumDidReceiveLocalNotification";
inline constexpr const char* kKestrumDidReceiveRemoteNotification = "kKestrumDidReceiveRemoteNotification";
inline constexpr const char* kKestrumDidRegisterForRemoteNotificationsWithDeviceToken =
    "kKestrumDidRegisterForRemoteNotificationsWithDeviceToken";
inline constexpr const char* kKestrumDidFailToRegisterForRemoteNotificationsWithError =
    "kKestrumDidFailToRegisterForRemoteNotificationsWithError";
inline constexpr const char* kKestrumOnOpenURL = "kKestrumOnOpenURL";

// Posted by the host for the application's life cycle and system events.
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
