#pragma once

#include "Platform/Corvane/System/Delegate.h"

namespace corvane
{
template<class T>
class Array;
}

namespace KestrumEngine
{
// Told when the list of displays changes.
class DisplaysUpdatedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(DisplaysUpdatedHandler, System::MulticastDelegate)
};

// One of the platform's displays. The list starts as one placeholder display (handle 0) and is
// replaced whenever the engine reports its displays.
class Display : public corvane::Object
{
    CORVANE_CLASS(Display, corvane::Object)
    void* nativeDisplay = nullptr;

    static Display* New(void* handle);
    // A new list with one display per platform handle; the first becomes the main display. An
    // empty list raises the index-out-of-range exception.
    static void RecreateDisplayList(corvane::Array<void*>* nativeDisplays);
    static void FireDisplaysUpdated();
    static void Initialize();

    static corvane::Array<Display*>* displays;
    static Display* mainDisplay;
    static DisplaysUpdatedHandler* displaysUpdated;
};
}
