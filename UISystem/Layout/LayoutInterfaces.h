#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// A component that sets the sizes or positions of rect transforms: SetLayoutHorizontal, then
// SetLayoutVertical, in the layout stage.
struct ILayoutController
{
    CORVANE_INTERFACE(ILayoutController)
    static constexpr const char* kHorizontal = "SetLayoutHorizontal";
    static constexpr const char* kVertical = "SetLayoutVertical";
};

// A layout controller that arranges its children: a change below it is laid out from it.
struct ILayoutGroup
{
    CORVANE_INTERFACE(ILayoutGroup)
};
