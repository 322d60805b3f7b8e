#pragma once

#include "Platform/Shell/NotificationCenter.h"

// Listeners that follow the application and the game's view without being called directly. A
// listener sets the handlers of the methods it implements; registration observes, on the default
// notification centre, the notification of each handler that is set, in the order of the fields.
// Registering the same listener twice observes every notification twice. The listener's address
// identifies it to the centre: it must outlive its registrations.

struct KestrumViewControllerListener
{
    shell::NotificationHandler viewDidLayoutSubviews;
    shell::NotificationHandler viewDidDisappear;
    shell::NotificationHandler viewWillDisappear;
    shell::NotificationHandler viewDidAppear;
    shell::NotificationHandler viewWillAppear;
    shell::NotificationHandler interfaceWillChangeOrientation;
    shell::NotificationHandler interfaceDidChangeOrientation;
};

struct LifeCycleListener
{
    shell::NotificationHandler didFinishLaunching;
    shell::NotificationHandler didBecomeActive;
    shell::NotificationHandler willResignActive;
    shell::NotificationHandler didEnterBackground;
    shell::NotificationHandler willEnterForeground;
    shell::NotificationHandler willTerminate;
};

struct AppDelegateListener : LifeCycleListener
{
    shell::NotificationHandler didRegisterForRemoteNotificationsWithDeviceToken;
    shell::NotificationHandler didFailToRegisterForRemoteNotificationsWithError;
    shell::NotificationHandler didReceiveRemoteNotification;
    shell::NotificationHandler didReceiveLocalNotification;
    shell::NotificationHandler onOpenURL;
    shell::NotificationHandler applicationDidReceiveMemoryWarning;
    shell::NotificationHandler applicationSignificantTimeChange;
    shell::NotificationHandler applicationWillChangeStatusBarFrame;
    shell::NotificationHandler applicationWillChangeStatusBarOrientation;
};

void AddViewControllerListener(const KestrumViewControllerListener& listener);
// Stops every observation of the seven view notifications by the listener.
void RemoveViewControllerListener(const KestrumViewControllerListener& listener);
// Life-cycle and application-delegate listeners stay registered for the life of the process.
void AddLifeCycleListener(const LifeCycleListener& listener);
void AddAppDelegateListener(const AppDelegateListener& listener);
