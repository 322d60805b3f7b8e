#pragma once

#include "Game/Model/Screens/ScreenArgs.h"

// What a coroutine that opened a screen waits on: set once the screen reports closed, whichever
// way.
class ScreenCloseWait : public corvane::Object
{
    CORVANE_CLASS(ScreenCloseWait, corvane::Object)

public:
    static ScreenCloseWait* New();
    // The close callback to open the screen with.
    ScreenClosedCallback* Callback();
    void OnClosed(bool result);
    bool get_Closed() { return closed; }

    bool closed = false;
};
