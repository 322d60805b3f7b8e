#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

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

// A layout controller that sizes its own rect: it runs before the other controllers of its object,
// so that a group lays out its children in the size it was given.
struct ILayoutSelfController
{
    CORVANE_INTERFACE(ILayoutSelfController)
};

// A component that reports the sizes its rect wants: minimum, preferred, and flexible (its share of
// leftover space), per axis; a negative value means no opinion. The layout pass asks it to work its
// numbers out for one axis (children first) before they are read. Of several on one object the
// highest priority wins. Implemented by script classes next to their script base.
class ILayoutElement
{
public:
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float get_minWidth() = 0;
    virtual float get_preferredWidth() = 0;
    virtual float get_flexibleWidth() = 0;
    virtual float get_minHeight() = 0;
    virtual float get_preferredHeight() = 0;
    virtual float get_flexibleHeight() = 0;
    virtual int32_t get_layoutPriority() = 0;

protected:
    ~ILayoutElement() = default;
};

// A component that may take its rect out of the parent group's layout.
class ILayoutIgnorer
{
public:
    virtual bool get_ignoreLayout() = 0;

protected:
    ~ILayoutIgnorer() = default;
};
