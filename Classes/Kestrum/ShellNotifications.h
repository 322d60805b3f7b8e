#pragma once

#include "Platform/Shell/ApplicationNotifications.h"

// Names of the notifications the shell posts on the default notification centre; each value
// equals its name. The host's own life-cycle notifications are those of ApplicationNotifications.h.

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
