#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace KestrumEngine
{
class RectTransform;
}
class ILayoutElement;

// The sizes a rect wants along an axis (0 width, 1 height), asked of the active layout elements of
// its object: the highest priority with an opinion wins, the largest value among equal
// priorities. A rect nobody speaks for wants nothing (0).
class LayoutQuery : public corvane::Object
{
    CORVANE_CLASS(LayoutQuery, corvane::Object)
    using Property = float (ILayoutElement::*)();

    static float GetMinSize(KestrumEngine::RectTransform* rect, int32_t axis);
    // Never below the minimum.
    static float GetPreferredSize(KestrumEngine::RectTransform* rect, int32_t axis);
    static float GetFlexibleSize(KestrumEngine::RectTransform* rect, int32_t axis);
    static float GetMinWidth(KestrumEngine::RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(KestrumEngine::RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetMinHeight(KestrumEngine::RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(KestrumEngine::RectTransform* rect) { return GetPreferredSize(rect, 1); }

    // The winning value of the property and the element that gave it (none when the default
    // stands); a missing rect gives 0 whatever the default.
    static float GetLayoutProperty(KestrumEngine::RectTransform* rect, Property property, float defaultValue,
                                   ILayoutElement*& source);
    static float GetLayoutProperty(KestrumEngine::RectTransform* rect, Property property, float defaultValue);

    // The same queries under the names the rest of the layout system calls them by.
    static float GetMinimumSize(KestrumEngine::RectTransform* rect, int32_t axis) { return GetMinSize(rect, axis); }
    static float GetIdealSize(KestrumEngine::RectTransform* rect, int32_t axis) { return GetPreferredSize(rect, axis); }
    static float GetStretchSize(KestrumEngine::RectTransform* rect, int32_t axis)
    {
        return GetFlexibleSize(rect, axis);
    }
    static float GetMinimumWidth(KestrumEngine::RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetIdealWidth(KestrumEngine::RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetStretchWidth(KestrumEngine::RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinimumHeight(KestrumEngine::RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetIdealHeight(KestrumEngine::RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetStretchHeight(KestrumEngine::RectTransform* rect) { return GetFlexibleSize(rect, 1); }
    static float QueryProperty(KestrumEngine::RectTransform* rect, Property property, float defaultValue,
                               ILayoutElement*& source)
    {
        return GetLayoutProperty(rect, property, defaultValue, source);
    }
};
