/*
 * Runs the label and the button against the display state's current event. A button press spans
 * several events: the mouse-down stores the control's ID as the shared hot control, and later
 * drags and the mouse-up are matched against that ID, wherever the pointer is by then. An event a
 * control acts on is changed to the used type, which later readers of the same event see.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIEventType.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace
{
constexpr uint16_t kSpaceCharacter = 32;
}

void DoGUILabel(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style)
{
    if (state.currentEvent != nullptr && state.currentEvent->type == kGUIEventRepaint)
        DrawGUIStyle(style, state, rect, content, false, false, false, false);
}

bool DoGUIButton(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style)
{
    const int32_t id = GetControlID(kGUIButtonHint, kGUIFocusNative, rect);
    InputEvent& event = *state.currentEvent;
    int32_t& hot = state.shared->hotControl;
    bool clicked = false;
    switch (TypeForControl(state, event, id))
    {
    case kGUIEventMouseDown:
        if (GUIRectContains(rect, event.mousePosition.x, event.mousePosition.y))
        {
            hot = id;
            event.type = kGUIEventUsed;
        }
        break;
    case kGUIEventMouseUp:
        if (hot == id)
        {
            // The release ends the press and uses the event even outside the rect; it counts as a
            // click only if the pointer is back inside.
            hot = 0;
            event.type = kGUIEventUsed;
            clicked = GUIRectContains(rect, event.mousePosition.x, event.mousePosition.y);
        }
        break;
    case kGUIEventMouseDrag:
        if (hot == id)
            event.type = kGUIEventUsed;
        break;
    case kGUIEventKeyDown:
        if (event.character == kSpaceCharacter && state.keyboardControl == id)
        {
            event.type = kGUIEventUsed;
            clicked = true;
        }
        break;
    case kGUIEventRepaint: DrawGUIStyleWithControlID(style, state, rect, content, id, false); break;
    default: break;
    }
    if (clicked)
        state.changed = true;
    return clicked;
}
