/*
 * Registers listeners on the default notification centre from constant tables that pair a handler
 * field with a notification name. Observe walks a table and adds an observer for each handler that
 * is set, with the listener's address as its identity. Removing a view listener walks the same
 * table with the same address, so the listener must not be copied or moved in between.
 */
#include "Classes/Kestrum/LifeCycleListeners.h"

#include "Classes/Kestrum/ShellNotifications.h"

namespace
{
// Holds a pointer to the field and not a handler, so one constant table serves every listener of
// its type.
template<typename Listener>
struct Observation
{
    shell::NotificationHandler Listener::*handler;
    const char* name;
};

// Listener is deduced from both the listener and the table, so the two types must match exactly.
// An AppDelegateListener with the life-cycle table would not compile, which is why it goes through
// AddLifeCycleListener as its base type.
template<typename Listener, size_t Count>
void Observe(const Listener& listener, const void* observer, const Observation<Listener> (&table)[Count])
{
    shell::NotificationCenter& center = shell::DefaultNotificationCenter();
    for (const Observation<Listener>& row : table)
    {
        // The member access in row.handler binds first, then the field is picked from the
        // listener: the viewDidAppear row yields listener.viewDidAppear.
        const shell::NotificationHandler& handler = listener.*row.handler;
        // Tested at registration only: a handler that is set later is not observed.
        if (handler)
            center.AddObserver(observer, row.name, handler);
    }
}

using ViewRow = Observation<KestrumViewControllerListener>;
// Used for adding and for removing, so a new row is covered by both.
constexpr ViewRow kViewObservations[] = {
    {&KestrumViewControllerListener::viewDidLayoutSubviews, kKestrumViewDidLayoutSubviews},
    {&KestrumViewControllerListener::viewDidDisappear, kKestrumViewDidDisappear},
    {&KestrumViewControllerListener::viewWillDisappear, kKestrumViewWillDisappear},
    {&KestrumViewControllerListener::viewDidAppear, kKestrumViewDidAppear},
    {&KestrumViewControllerListener::viewWillAppear, kKestrumViewWillAppear},
    {&KestrumViewControllerListener::interfaceWillChangeOrientation, kKestrumInterfaceWillChangeOrientation},
    {&KestrumViewControllerListener::interfaceDidChangeOrientation, kKestrumInterfaceDidChangeOrientation},
};

using LifeCycleRow = Observation<LifeCycleListener>;
constexpr LifeCycleRow kLifeCycleObservations[] = {
    {&LifeCycleListener::didFinishLaunching, shell::kApplicationDidFinishLaunchingNotification},
    {&LifeCycleListener::didBecomeActive, shell::kApplicationDidBecomeActiveNotification},
    {&LifeCycleListener::willResignActive, shell::kApplicationWillResignActiveNotification},
    {&LifeCycleListener::didEnterBackground, shell::kApplicationDidEnterBackgroundNotification},
    {&LifeCycleListener::willEnterForeground, shell::kApplicationWillEnterForegroundNotification},
    {&LifeCycleListener::willTerminate, shell::kApplicationWillTerminateNotification},
};

using AppRow = Observation<AppDelegateListener>;
// The user info differs by row: the controller posts a byte vector for a device token, a string
// for a failed registration and a string map for an opened URL. A handler has to cast to the
// matching type.
constexpr AppRow kAppDelegateObservations[] = {
    {&AppDelegateListener::didRegisterForRemoteNotificationsWithDeviceToken,
     kKestrumDidRegisterForRemoteNotificationsWithDeviceToken},
    {&AppDelegateListener::didFailToRegisterForRemoteNotificationsWithError,
     kKestrumDidFailToRegisterForRemoteNotificationsWithError},
    {&AppDelegateListener::didReceiveRemoteNotification, kKestrumDidReceiveRemoteNotification},
    {&AppDelegateListener::didReceiveLocalNotification, kKestrumDidReceiveLocalNotification},
    {&AppDelegateListener::onOpenURL, kKestrumOnOpenURL},
    {&AppDelegateListener::applicationDidReceiveMemoryWarning, shell::kApplicationDidReceiveMemoryWarningNotification},
    {&AppDelegateListener::applicationSignificantTimeChange, shell::kApplicationSignificantTimeChangeNotification},
    {&AppDelegateListener::applicationWillChangeStatusBarFrame,
     shell::kApplicationWillChangeStatusBarFrameNotification},
    {&AppDelegateListener::applicationWillChangeStatusBarOrientation,
     shell::kApplicationWillChangeStatusBarOrientationNotification},
};
}

void AddViewControllerListener(const KestrumViewControllerListener& listener)
{
    Observe(listener, &listener, kViewObservations);
}

void RemoveViewControllerListener(const KestrumViewControllerListener& listener)
{
    shell::NotificationCenter& center = shell::DefaultNotificationCenter();
    // Goes by address and name without looking at the handlers, so it works even if they were
    // changed after registration.
    for (const ViewRow& row : kViewObservations)
        center.RemoveObserver(&listener, row.name);
}

void AddLifeCycleListener(const LifeCycleListener& listener)
{
    Observe(listener, &listener, kLifeCycleObservations);
}

void AddAppDelegateListener(const AppDelegateListener& listener)
{
    // The base part goes first, so the life-cycle handlers are registered ahead of the application
    // ones.
    AddLifeCycleListener(listener);
    Observe(listener, &listener, kAppDelegateObservations);
}
