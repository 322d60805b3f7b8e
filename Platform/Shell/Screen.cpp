/*
 * Keeps one process-wide list of screen pointers, built on first use with a built-in main screen
 * at its head. Connecting and disconnecting change the list first and post afterwards, so
 * observers that ask for the screens see the new state.
 */
#include "Platform/Shell/Screen.h"

#include "Platform/Shell/NotificationCenter.h"

#include <algorithm>

namespace shell
{
namespace
{
constexpr int32_t kHeadlessScreenSize = 256;

struct ScreenList
{
    Screen main;
    std::vector<Screen*> connected;
};

ScreenList& List()
{
    // Allocated once and never freed, so references to the main screen stay valid even while other
    // static objects are destroyed at exit.
    static ScreenList* const list = [] {
        auto* made = new ScreenList();
        made->main.boundsWidth = made->main.boundsHeight = kHeadlessScreenSize;
        made->main.preferredModeWidth = made->main.preferredModeHeight = kHeadlessScreenSize;
        made->main.currentModeWidth = made->main.currentModeHeight = kHeadlessScreenSize;
        made->connected.push_back(&made->main);
        return made;
    }();
    return *list;
}
}

std::vector<Screen*> Screens()
{
    // Returned as a copy, so a caller can loop over it while screens are connected or
    // disconnected.
    return List().connected;
}

Screen& MainScreen()
{
    return List().main;
}

void ConnectScreen(Screen& screen)
{
    std::vector<Screen*>& connected = List().connected;
    // A screen already listed is not added again and posts nothing. The list stores just the
    // address, so the caller must keep the screen alive while it is connected.
    if (std::find(connected.begin(), connected.end(), &screen) != connected.end())
        return;
    connected.push_back(&screen);
    DefaultNotificationCenter().Post(kScreenDidConnectNotification, &screen);
}

void DisconnectScreen(Screen& screen)
{
    std::vector<Screen*>& connected = List().connected;
    const auto found = std::find(connected.begin(), connected.end(), &screen);
    // The main screen is never removed, which keeps the list from becoming empty.
    if (found == connected.end() || &screen == &List().main)
        return;
    connected.erase(found);
    DefaultNotificationCenter().Post(kScreenDidDisconnectNotification, &screen);
}
}
