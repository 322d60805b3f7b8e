/*
 * Holds the GUI state of each display and answers what a control asks while GUI code runs: its ID,
 * the event type it sees and where tab moves the focus. A pass pushes its display, BeginOnGUI
 * attaches an ID list, GetControlID walks that list, and EndOnGUI and PopCurrentDisplay undo the
 * two steps. On key-down events the ID requests also record the tab neighbours that NextTabControl
 * reads later. The displays share one record for the ID counter and the hot control.
 */
#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/IMGUI/GUIWindows.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/InputEvent.h"

#include <array>

namespace
{
constexpr int32_t kStateEventMouseDown = 0;
constexpr int32_t kStateEventMouseDrag = 3;
constexpr int32_t kStateEventKeyDown = 4;
constexpr int32_t kStateEventScrollWheel = 6;
constexpr int32_t kStateEventRepaint = 7;
constexpr int32_t kStateEventLayout = 8;
constexpr int32_t kStateEventIgnore = 11;
constexpr int32_t kStateEventUsed = 12;

// Deeper re-entrant GUI passes than this are refused.
constexpr int32_t kCurrentDisplayStackCapacity = 128;

// Main thread only, like every GUI pass.
std::array<DisplayGUIState*, DisplayGUIState::kDisplayCount> s_DisplayStates = {};
SharedControlState* s_SharedControlState = nullptr;
std::array<int32_t, kCurrentDisplayStackCapacity> s_CurrentDisplayStack = {};
int32_t s_CurrentDisplayStackDepth = 0;

// Rejects just 0 and 2, so 1 and values such as 3 count as focusable.
bool IsFocusable(int32_t focusType)
{
    return focusType != kGUIFocusNative && focusType != kGUIFocusPassive;
}

// Finds the hint from the scan position on, or appends a new entry; the entry's index.
size_t MatchControlEntry(ControlIDList& list, int32_t hint, bool focusable)
{
    for (size_t i = list.scanPosition; i < list.entries.size(); ++i)
    {
        if (list.entries[i].hint != hint)
            continue;
        // The scan only moves forward. With hints A, B, C and the scan at 0, asking for C returns
        // index 2 and moves the scan to 3, so A and B cannot be matched again until the list is
        // rewound. This is also what gives two controls with equal hints separate entries.
        list.scanPosition = i + 1;
        if (list.entries[i].controlID != 0)
            return i;
        // An entry whose ID is 0 is not reused: the search ends here and a new entry goes on the
        // end.
        break;
    }
    SharedControlState& shared = *s_SharedControlState;
    list.entries.push_back({hint, shared.nextControlID++, focusable, Rectf(-1.0f, -1.0f, -1.0f, -1.0f)});
    // Nothing is left to scan after an append, so further requests append too until the list is
    // rewound.
    list.scanPosition = list.entries.size();
    return list.entries.size() - 1;
}

// Called once per focusable control in drawing order, it notes the neighbours of the focused one.
// For controls 5, 6, 7 with focus on 6, a list that starts out looking ends with first 5, previous
// 5, next 7 and last 7. If the focus is not in this list, previous ends as the last control and
// next is not set.
void TrackTabOrder(ControlIDList& list, int32_t controlID, int32_t keyboardControl)
{
    if (list.tabState == ControlIDList::kKeyboardControlSeen)
    {
        list.nextKeyboardControl = controlID;
        list.tabState = ControlIDList::kControlAfterKeyboardControlSeen;
    }
    else if (list.tabState == ControlIDList::kLookingForKeyboardControl)
    {
        if (list.firstKeyboardControl == -1)
            list.firstKeyboardControl = controlID;
        if (controlID == keyboardControl)
        {
            list.tabState = ControlIDList::kKeyboardControlSeen;
            list.hasKeyboardControl = true;
        }
        else
            list.previousKeyboardControl = controlID;
    }
    list.lastKeyboardControl = controlID;
}

int32_t GetControlIDImpl(int32_t hint, int32_t focusType, const Rectf* rect)
{
    DisplayGUIState& state = GetCurrentDisplayGUIState();
    ControlIDList* list = state.idList;
    // Outside a GUI call the ID is not remembered.
    if (list == nullptr)
        return state.shared->nextControlID++;
    const int32_t type = state.currentEvent->type;
    // Returns before the scan moves or an ID is drawn, so a used event leaves the list as it was.
    if (type == kStateEventUsed)
        return -1;
    const bool focusable = IsFocusable(focusType);
    const size_t index = MatchControlEntry(*list, hint, focusable);
    const int32_t controlID = list->entries[index].controlID;
    // A disabled control still gets its ID, but is left out of the tab order.
    if (type == kStateEventKeyDown && state.enabled && focusable)
        TrackTabOrder(*list, controlID, state.keyboardControl);
    if (rect != nullptr && type != kStateEventLayout && focusable)
        list->entries[index].rect = *rect;
    return controlID;
}
}

void CreateDisplayStates()
{
    if (s_SharedControlState != nullptr)
        return;
    // A non-null shared record is also the sign that the states exist, which DisplayStatesExist
    // and the check above rely on.
    s_SharedControlState = KS_NEW(SharedControlState, MemoryLabel::Utility)();
    for (int32_t i = 0; i < DisplayGUIState::kDisplayCount; ++i)
    {
        DisplayGUIState* state = KS_NEW(DisplayGUIState, MemoryLabel::Utility)();
        state->displayIndex = i;
        state->shared = s_SharedControlState;
        state->currentEvent = KS_NEW(InputEvent, MemoryLabel::Utility)();
        state->currentEvent->Init(i);
        state->ownsEvent = true;
        s_DisplayStates[i] = state;
    }
}

void DestroyDisplayStates()
{
    for (DisplayGUIState*& state : s_DisplayStates)
    {
        if (state == nullptr)
            continue;
        // A record handed in through SetNativeEvent is not owned by the state and is left alone.
        if (state->ownsEvent)
            KS_DELETE(state->currentEvent, MemoryLabel::Utility);
        if (state->windowList != nullptr)
            KS_DELETE(state->windowList, MemoryLabel::Utility);
        KS_DELETE(state, MemoryLabel::Utility);
        state = nullptr;
    }
    KS_DELETE(s_SharedControlState, MemoryLabel::Utility);
    s_SharedControlState = nullptr;
    // Indices still on the stack would otherwise select a display for the next set of states.
    s_CurrentDisplayStackDepth = 0;
}

bool DisplayStatesExist()
{
    return s_SharedControlState != nullptr;
}

DisplayGUIState* GetDisplayGUIState(int32_t displayIndex)
{
    if (displayIndex < 0 || displayIndex >= DisplayGUIState::kDisplayCount)
        return nullptr;
    return s_DisplayStates[displayIndex];
}

DisplayGUIState& GetCurrentDisplayGUIState()
{
    CreateDisplayStates();
    // PushCurrentDisplay has already range-checked what is on the stack, so the index is used
    // directly.
    const int32_t display = s_CurrentDisplayStackDepth > 0 ? s_CurrentDisplayStack[s_CurrentDisplayStackDepth - 1] : 0;
    return *s_DisplayStates[display];
}

bool PushCurrentDisplay(int32_t displayIndex)
{
    if (displayIndex < 0 || displayIndex >= DisplayGUIState::kDisplayCount)
    {
        ErrorStringF("GUI pass refused: display index %d is outside 0 to 7", displayIndex);
        return false;
    }
    if (s_CurrentDisplayStackDepth >= kCurrentDisplayStackCapacity)
    {
        ErrorStringF("GUI pass refused: more than %d GUI passes are running inside each other",
                     kCurrentDisplayStackCapacity);
        return false;
    }
    s_CurrentDisplayStack[s_CurrentDisplayStackDepth++] = displayIndex;
    return true;
}

void PopCurrentDisplay()
{
    if (s_CurrentDisplayStackDepth > 0)
        --s_CurrentDisplayStackDepth;
}

int32_t GetCurrentDisplayStackDepth()
{
    return s_CurrentDisplayStackDepth;
}

void SetNativeEvent(DisplayGUIState& state, InputEvent* event)
{
    // Setting the same record again must stop here: going on would free an owned record and then
    // keep its dangling pointer.
    if (event == state.currentEvent)
        return;
    if (state.ownsEvent)
        KS_DELETE(state.currentEvent, MemoryLabel::Utility);
    // From here on the state only borrows the record, so the caller must keep it alive while it is
    // current.
    state.ownsEvent = false;
    state.currentEvent = event;
}

void BeginOnGUI(DisplayGUIState& state, ControlIDList& list)
{
    // The state keeps the list's address until EndOnGUI, so the list must live at least that long.
    state.idList = &list;
    state.color = state.backgroundColor = state.contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    state.enabled = true;
    state.changed = false;
    state.depth = 1;
    list.Rewind();
    ++state.guiDepth;
}

void EndOnGUI(DisplayGUIState& state)
{
    state.idList = nullptr;
    --state.guiDepth;
}

int32_t GetControlID(int32_t hint, int32_t focusType)
{
    return GetControlIDImpl(hint, focusType, nullptr);
}

int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf& rect)
{
    return GetControlIDImpl(hint, focusType, &rect);
}

int32_t NextTabControl(std::span<ControlIDList* const> lists, bool forward)
{
    const size_t count = lists.size();
    if (count == 0)
        return 0;
    // The value count, one past the last index, stands for no list having the focus.
    size_t focused = count;
    for (size_t i = 0; i < count; ++i)
    {
        if (lists[i]->hasKeyboardControl)
        {
            focused = i;
            break;
        }
    }
    const bool hasFocused = focused != count;
    if (forward)
    {
        if (hasFocused && lists[focused]->nextKeyboardControl != -1)
            return lists[focused]->nextKeyboardControl;
        // Starts at the list after the focused one and wraps, reaching the focused list last. With
        // 3 lists and focus in list 2 the order is 0, 1, 2, so a single list wraps to its own
        // first control.
        const size_t start = hasFocused ? (focused + 1) % count : 0;
        for (size_t step = 0; step < count; ++step)
        {
            const ControlIDList& list = *lists[(start + step) % count];
            if (list.firstKeyboardControl != -1)
                return list.firstKeyboardControl;
        }
        return 0;
    }
    if (hasFocused && lists[focused]->previousKeyboardControl != -1)
        return lists[focused]->previousKeyboardControl;
    const size_t start = hasFocused ? (focused + count - 1) % count : count - 1;
    for (size_t step = 0; step < count; ++step)
    {
        // Adding count before subtracting keeps the unsigned index from wrapping below zero: with
        // 3 lists, start 0 and step 1 it gives (0 + 3 - 1) % 3 = 2.
        const ControlIDList& list = *lists[(start + count - step) % count];
        if (list.lastKeyboardControl != -1)
            return list.lastKeyboardControl;
    }
    return 0;
}

int32_t FilteredEventType(const DisplayGUIState& state, const InputEvent& event)
{
    const int32_t type = event.type;
    // Repaint and layout still reach disabled controls so they can be placed and drawn; other
    // types except used turn into ignore.
    if (!state.enabled)
        return type == kStateEventRepaint || type == kStateEventLayout || type == kStateEventUsed ? type
                                                                                                  : kStateEventIgnore;
    if (state.clipStack.IsMouseInside() || type > 16)
        return type;
    // Pointer presses outside the visible rect are hidden from the controls.
    switch (type)
    {
    case 0:
    case 1:
    case 9:
    case 10:
    case 16: return kStateEventIgnore;
    default: return type;
    }
}

int32_t TypeForControl(const DisplayGUIState& state, const InputEvent& event, int32_t controlID)
{
    const int32_t hot = state.shared->hotControl;
    if (hot == 0)
        return FilteredEventType(state, event);
    const int32_t type = event.type;
    // Repaint, layout and the higher types skip the enabled and mouse tests while a control is
    // hot.
    if (type >= kStateEventRepaint)
        return type;
    if (!state.enabled)
        return kStateEventIgnore;
    const bool inside = state.clipStack.IsMouseInside();
    // With hot control 7, keyboard control 9 and the mouse outside, a key-down reads as 4 for
    // controls 7 and 9 and as 11 for control 3. A mouse drag, tested next, would get through to 7
    // alone.
    if (type >= kStateEventKeyDown && type <= kStateEventScrollWheel)
        return inside || controlID == hot || controlID == state.keyboardControl ? type : kStateEventIgnore;
    if (type >= kStateEventMouseDown && type <= kStateEventMouseDrag)
        return inside || controlID == hot ? type : kStateEventIgnore;
    // Types 0 to 6 and those from 7 up have returned by now, so only a negative type gets this
    // far.
    return type;
}
