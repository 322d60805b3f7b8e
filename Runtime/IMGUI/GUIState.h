#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/IMGUI/ControlIDList.h"
#include "Runtime/IMGUI/GUIClipStack.h"

#include <cstdint>
#include <span>

struct GUIWindowList;
struct InputEvent;

// What every display's GUI shares: the pointer owner and the counter control IDs come from.
struct SharedControlState
{
    // Only counts up: IDs are never reused.
    int32_t nextControlID = 1;
    // The control that owns the pointer (for example a pressed button); 0 for none.
    int32_t hotControl = 0;
    // False while the pointer is over a window that hides the control being drawn.
    bool hoverAllowed = true;
};

// One display's immediate-mode GUI: the event being handled, keyboard focus, the tints and enabled
// flag controls draw with, the clip stack, and the ID list of the GUI code that runs.
struct DisplayGUIState
{
    static constexpr int32_t kDisplayCount = 8;

    int32_t keyboardControl = 0;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // False draws controls disabled and hides input from them.
    bool enabled = true;
    // Set when a control changed its value.
    bool changed = false;
    // Ordering value of the behaviour in the pass's ordered layout list.
    int32_t depth = 0;
    // Whether keyboard focus may be shown on this display.
    bool keyboardFocus = true;
    // The list of the behaviour or window whose GUI code runs; null outside it.
    ControlIDList* idList = nullptr;
    GUIClipStack clipStack;
    // Set when a control or window under the pointer was drawn, or the GUI used a mouse press.
    bool mouseOverGUI = false;
    SharedControlState* shared = nullptr;
    // Owned until the script's master event record replaces it.
    InputEvent* currentEvent = nullptr;
    bool ownsEvent = false;
    // Number of GUI calls running on this display.
    int32_t guiDepth = 0;
    float pixelsPerPoint = 1.0f;
    int32_t displayIndex = 0;
    // The display's windows while a pass runs; kept by the GUI module between passes.
    GUIWindowList* windowList = nullptr;
};

// Focus kinds of GetControlID: kPassive never takes part in tab order; kKeyboard and every value
// above kPassive are focusable.
enum GUIFocusType : int32_t
{
    kGUIFocusNative = 0,
    kGUIFocusKeyboard = 1,
    kGUIFocusPassive = 2,
};

// The eight display states and their shared record. Creating twice keeps the first set.
void CreateDisplayStates();
void DestroyDisplayStates();
bool DisplayStatesExist();
// Null for an index outside 0 to 7 or before CreateDisplayStates.
DisplayGUIState* GetDisplayGUIState(int32_t displayIndex);
// The state of the display on top of the current-display stack, or of display 0 when it is empty;
// the states are made on first use.
DisplayGUIState& GetCurrentDisplayGUIState();

// The displays whose GUI passes are running, innermost on top. A push past the stack's depth or of
// an index outside 0 to 7 is refused with a logged error and gives false (then do not pop).
bool PushCurrentDisplay(int32_t displayIndex);
void PopCurrentDisplay();
int32_t GetCurrentDisplayStackDepth();

// Makes the record the state's current event, freeing the state's own record when it had one.
void SetNativeEvent(DisplayGUIState& state, InputEvent* event);

// Bracket one GUI call: reset the tints, enabled flag and the list's scan, count the call.
void BeginOnGUI(DisplayGUIState& state, ControlIDList& list);
void EndOnGUI(DisplayGUIState& state);

// An ID that stays the same for the same hint in the same order on every event; -1 during a used
// event. The rect form remembers where a focusable control is for events that are not layout.
int32_t GetControlID(int32_t hint, int32_t focusType);
int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf& rect);

// The control keyboard focus moves to from the current one, across the lists in order; 0 when no
// list has a focusable control.
int32_t NextTabControl(std::span<ControlIDList* const> lists, bool forward);

// The event type a control sees: input outside the visible rect or while disabled reads as ignore.
int32_t FilteredEventType(const DisplayGUIState& state, const InputEvent& event);
// As FilteredEventType, except that while a control is hot it alone (and the keyboard control for
// key and wheel events) still sees input outside the visible rect.
int32_t TypeForControl(const DisplayGUIState& state, const InputEvent& event, int32_t controlID);
