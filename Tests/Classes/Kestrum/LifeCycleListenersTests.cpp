// Listeners observe the notifications of the methods they implement, and only those.

#include "Classes/Kestrum/LifeCycleListeners.h"
#include "Classes/Kestrum/ShellNotifications.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using shell::DefaultNotificationCenter;
using shell::Notification;

// The order of this list matters: the life cycle test below compares what its listener saw with an
// expected sequence, and that sequence is simply the posting order given here. A name added here
// reaches each test that posts the whole list.
std::vector<std::string> AllNames()
{
    return {kKestrumViewWillAppear,
            kKestrumViewDidAppear,
            kKestrumViewWillDisappear,
            kKestrumViewDidDisappear,
            kKestrumViewDidLayoutSubviews,
            kKestrumInterfaceWillChangeOrientation,
            kKestrumInterfaceDidChangeOrientation,
            kKestrumDidReceiveLocalNotification,
            kKestrumDidReceiveRemoteNotification,
            kKestrumDidRegisterForRemoteNotificationsWithDeviceToken,
            kKestrumDidFailToRegisterForRemoteNotificationsWithError,
            kKestrumOnOpenURL,
            shell::kApplicationDidFinishLaunchingNotification,
            shell::kApplicationDidBecomeActiveNotification,
            shell::kApplicationWillResignActiveNotification,
            shell::kApplicationDidEnterBackgroundNotification,
            shell::kApplicationWillEnterForegroundNotification,
            shell::kApplicationWillTerminateNotification,
            shell::kApplicationDidReceiveMemoryWarningNotification,
            shell::kApplicationSignificantTimeChangeNotification,
            shell::kApplicationWillChangeStatusBarFrameNotification,
            shell::kApplicationWillChangeStatusBarOrientationNotification};
}

TEST(LifeCycleListeners, AnOpenURLListenerGetsOnlyTheURLDictionary)
{
    // The handler captures these two locals by reference while the listener is static and outlives
    // them, so the test has to detach the handler before it returns.
    std::vector<std::string> seen;
    std::map<std::string, std::string> userInfo;
    static AppDelegateListener listener;
    listener.onOpenURL = [&](const Notification& notification) {
        seen.push_back(notification.name);
        // This cast throws std::bad_any_cast when the notification carries no string map, so the
        // handler can only run on posts that supply one.
        userInfo = std::any_cast<std::map<std::string, std::string>>(notification.userInfo);
    };
    AddAppDelegateListener(listener);
    for (const std::string& name : AllNames())
    {
        // The URL notification is held back from this round because here it would arrive without a
        // dictionary. The other names are posted to show that none of them reaches the listener.
        if (name != kKestrumOnOpenURL)
            DefaultNotificationCenter().Post(name, nullptr);
    }
    DefaultNotificationCenter().Post(kKestrumOnOpenURL, nullptr,
                                     std::map<std::string, std::string>{{"url", "tapper://level/3"}});
    EXPECT_EQ(seen, std::vector<std::string>{kKestrumOnOpenURL});
    EXPECT_EQ(userInfo.size(), 1u);
    EXPECT_EQ(userInfo["url"], "tapper://level/3");
    // One handler is set, so one observation is registered, although the listener type has more
    // methods to offer.
    EXPECT_EQ(DefaultNotificationCenter().CountObservations(&listener), 1u);
    listener.onOpenURL = nullptr;
    DefaultNotificationCenter().RemoveObserver(&listener);
}

TEST(LifeCycleListeners, ViewListenersCanBeRemovedAndRegisterOncePerCall)
{
    std::vector<std::string> seen;
    const auto record = [&](const Notification& notification) { seen.push_back(notification.name); };
    // This listener lives on the stack, and the centre knows it by address, so it has to be
    // removed before the test ends.
    KestrumViewControllerListener listener;
    listener.viewDidLayoutSubviews = record;
    listener.interfaceDidChangeOrientation = record;
    AddViewControllerListener(listener);
    AddViewControllerListener(listener);
    // Adding the same listener again is not merged with the first registration: two calls give two
    // observations of the layout notification, and the single post below is therefore recorded
    // twice.
    EXPECT_EQ(DefaultNotificationCenter().CountObservations(&listener, kKestrumViewDidLayoutSubviews), 2u);
    DefaultNotificationCenter().Post(kKestrumViewDidLayoutSubviews, nullptr);
    // No handler is set for this name, so the post adds nothing to the two entries.
    DefaultNotificationCenter().Post(kKestrumViewWillAppear, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{kKestrumViewDidLayoutSubviews, kKestrumViewDidLayoutSubviews}));

    // One removal undoes both earlier registrations, for both handled notifications, which is why
    // the total drops straight to zero.
    RemoveViewControllerListener(listener);
    EXPECT_EQ(DefaultNotificationCenter().CountObservations(&listener), 0u);
    seen.clear();
    for (const std::string& name : AllNames())
        DefaultNotificationCenter().Post(name, nullptr);
    EXPECT_TRUE(seen.empty());
}

TEST(LifeCycleListeners, AppDelegateListenersAlsoFollowTheLifeCycle)
{
    std::vector<std::string> seen;
    const auto record = [&](const Notification& notification) { seen.push_back(notification.name); };
    static AppDelegateListener listener;
    listener.didBecomeActive = record;
    listener.willTerminate = record;
    listener.applicationDidReceiveMemoryWarning = record;
    AddAppDelegateListener(listener);
    for (const std::string& name : AllNames())
        DefaultNotificationCenter().Post(name, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{shell::kApplicationDidBecomeActiveNotification,
                                              shell::kApplicationWillTerminateNotification,
                                              shell::kApplicationDidReceiveMemoryWarningNotification}));
    // Assigning an empty listener drops the lambdas that refer to the local vector but keeps the
    // address, so the removal on the next line still finds the observations.
    listener = AppDelegateListener();
    DefaultNotificationCenter().RemoveObserver(&listener);
}
}
