#pragma once

#include <cstdint>
#include <vector>

namespace shell
{
inline constexpr const char* kScreenDidConnectNotification = "ScreenDidConnect";
inline constexpr const char* kScreenDidDisconnectNotification = "ScreenDidDisconnect";

// A display the host can draw on: its size in points, its scales and its modes. Headless there is
// one, the main screen; tests and the windowed host connect more.
struct Screen
{
    double boundsWidth = 0.0;
    double boundsHeight = 0.0;
    double scale = 1.0;
    // Whether the screen answers the native-scale query, and its answer (which may be NaN).
    bool hasNativeScale = false;
    double nativeScale = 1.0;
    int32_t preferredModeWidth = 0;
    int32_t preferredModeHeight = 0;
    int32_t currentModeWidth = 0;
    int32_t currentModeHeight = 0;
    int32_t overscanCompensation = 0;
};

// The screens in the host's order, the main one first. Connecting and disconnecting post
// kScreenDidConnectNotification and kScreenDidDisconnectNotification, with the screen as the
// object, on the default notification centre. Main thread only.
std::vector<Screen*> Screens();
Screen& MainScreen();
void ConnectScreen(Screen& screen);
void DisconnectScreen(Screen& screen);
}
