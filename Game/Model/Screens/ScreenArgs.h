#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

// Takes (the close result: true confirmed, false dismissed).
class ScreenClosedCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ScreenClosedCallback, System::MulticastDelegate)
    void Invoke(bool result);
};

// What an opener hands to a screen; each screen class derives its own arguments from it. The
// screen framework reads only the close callback, which runs at most once.
class ScreenArgs : public corvane::Object
{
    CORVANE_CLASS(ScreenArgs, corvane::Object)

    static ScreenArgs* New(ScreenClosedCallback* onClosed = nullptr);
    // Runs the close callback once: it is cleared before the call, so a callback that closes the
    // screen again is not told twice.
    void TellClosed(bool result);

    ScreenClosedCallback* onClosed = nullptr;
};
