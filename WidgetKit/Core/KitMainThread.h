#pragma once

#include "Platform/Corvane/Threads.h"

#include <cassert>

// The event camera's pointer records and the kit's current references are plain class-wide
// state: another thread calling in would corrupt them without a trace, so debug builds stop it at
// every entry.
inline void AssertKitMainThread()
{
    assert(corvane::CurrentThread() != nullptr && corvane::CurrentThread()->IsMainThread() &&
           "the widget kit's event handling runs on the main thread only");
}
