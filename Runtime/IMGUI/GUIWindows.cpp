/*
 * Keeps the script windows of a display and runs their functions at the right moment of each
 * event. DoWindow only records a window and what its function needs; the function runs later, from
 * BeginWindows for input, from EndWindows for layout and repaint, or from DrawModalWindow. At
 * layout, BeginWindows clears the used marks, the script's DoWindow calls set them again, and
 * EndWindows deletes the windows left unmarked. The handles kept from layout let the next input
 * event reach a window before the script has called it again. The state's matrix, colors and
 * enabled flag change during a pass and are restored from a snapshot.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/IMGUI/GUIEventType.h"
#include "Runtime/IMGUI/GUIScriptMethods.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIStyleRecords.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <algorithm>

namespace
{
// A normal handle keeps the object alive for the garbage collector until it is freed; 0 stands for
// no object.
ScriptingGCHandle HoldObject(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingGCHandleNew(object, GCHandleKind::kNormal) : 0;
}

void FreeHandle(ScriptingGCHandle& handle)
{
    if (handle != 0)
        ScriptingGCHandleFree(handle);
    // Zeroing makes a second release harmless: the destructor releases again after a pass has
    // already done so.
    handle = 0;
}

ScriptingObjectPtr TargetOf(ScriptingGCHandle handle)
{
    return handle != 0 ? ScriptingGCHandleGetTarget(handle) : nullptr;
}

bool Contains(const Rectf& rect, const Vector2f& point)
{
    return GUIRectContains(rect, point.x, point.y);
}

// What a window pass changes on the state and puts back.
struct WindowPassSnapshot
{
    explicit WindowPassSnapshot(const DisplayGUIState& state)
        : matrix(state.clipStack.GetMatrix()),
          color(state.color),
          backgroundColor(state.backgroundColor),
          contentColor(state.contentColor),
          enabled(state.enabled)
    {
    }
    void Restore(DisplayGUIState& state) const
    {
        // The matrix is set together with the current event, as it was when changed, so the event
        // follows the matrix back.
        state.clipStack.SetMatrix(*state.currentEvent, matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }

    Matrix4x4f matrix;
    ColorRGBAf color;
    ColorRGBAf backgroundColor;
    ColorRGBAf contentColor;
    bool enabled;
};

// Finds the window for the pointer: the modal one first, then the array front to back, where the
// first hit wins and covers those behind it.
GUIWindow* WindowUnderMouse(const GUIWindowList& list, DisplayGUIState& state)
{
    InputEvent probe = *state.currentEvent;
    if (list.modal != nullptr && Contains(list.modal->rect, probe.mousePosition))
        return list.modal;
    for (GUIWindow* window : list.windows)
    {
        // Each window may have its own matrix, so each test starts from a fresh copy of the event
        // and the current event stays as it is. The state's matrix is left changed, and the
        // caller's snapshot restores it.
        InputEvent event = probe;
        state.clipStack.SetMatrix(event, window->matrix);
        if (Contains(window->rect, event.mousePosition))
            return window;
    }
    return nullptr;
}

// Runs the window's function through the script side, inside a clip of its rect.
void DoWindowGUI(GUIWindow& window, GUIWindowList& list, DisplayGUIState& state)
{
    state.color = window.color;
    state.backgroundColor = window.backgroundColor;
    state.contentColor = window.contentColor;
    state.enabled = window.enabled;
    // Must come before the hit test below, which compares the mouse position with the rect under
    // this window's matrix.
    state.clipStack.SetMatrix(*state.currentEvent, window.matrix);
    // Marks that a window function is running, which makes DoWindow refuse nested windows until it
    // is cleared at the end.
    list.current = &window;
    InputEvent& event = *state.currentEvent;
    const bool inside = Contains(window.rect, event.mousePosition);
    if (event.type == kGUIEventRepaint && inside)
        state.mouseOverGUI = true;
    const bool keptFocus = state.keyboardFocus;
    const bool focused = window.id == list.focusedID;
    ScriptingObjectPtr styleObject = TargetOf(window.style);
    void* style = styleObject != nullptr ? GetNativeRecord(styleObject) : nullptr;
    // A missing style object or a record that is no longer live costs the window its background;
    // its function still runs.
    if (style != nullptr && IsLiveGUIStyleRecord(style) && event.type == kGUIEventRepaint)
    {
        // The frame looks focused only if the surrounding GUI has keyboard focus too, while the
        // function below gets the window's own focus alone.
        state.keyboardFocus = keptFocus && focused;
        DrawGUIStyle(*static_cast<GUIStyle*>(style), state, window.rect, window.title, inside, false, focused, false);
    }
    Vector2f scroll(0.0f, 0.0f);
    state.clipStack.Push(event, window.rect, scroll, Vector2f(0.0f, 0.0f), false);
    // The window counts its controls in its own ID list, so the list of the surrounding GUI is
    // kept here and put back after the pass.
    ControlIDList* keptList = state.idList;
    BeginOnGUI(state, window.idList);
    state.keyboardFocus = focused;

    const GUIScriptMethods& methods = GetGUIScriptMethods();
    if (methods.callWindowDelegate != nullptr)
    {
        ScriptingInvocation call(methods.callWindowDelegate);
        call.arguments.AddObject(TargetOf(window.function));
        call.arguments.AddInt(window.id);
        call.arguments.AddObject(TargetOf(window.skin));
        call.arguments.AddInt(window.forceRect);
        call.arguments.AddFloat(window.rect.width);
        call.arguments.AddFloat(window.rect.height);
        call.arguments.AddObject(styleObject);
        // Logging waits until the script side has had its say: an exception it accepts as its way
        // out of the GUI stays silent, any other is logged below.
        call.logException = false;
        ScriptingExceptionPtr raised = nullptr;
        call.Invoke(&raised);
        bool accepted = false;
        if (raised != nullptr && methods.endGUIFromException != nullptr)
        {
            ScriptingInvocation end(methods.endGUIFromException);
            end.arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(raised));
            ScriptingExceptionPtr endRaised = nullptr;
            accepted = end.InvokeReturningBool(&endRaised);
        }
        if (raised != nullptr && !accepted)
            LogScriptingException(raised, 0, nullptr);
    }
    // Reached after an exception as well, since Invoke hands it back through a pointer; the steps
    // undo the setup in reverse order.
    EndOnGUI(state);
    state.idList = keptList;
    state.clipStack.Pop(event);
    list.current = nullptr;
    state.keyboardFocus = keptFocus;
}

// False once the handles have been released and the script hasn't called the window again, which
// keeps BeginWindows from running it.
bool HasLiveFunction(const GUIWindow& window)
{
    return TargetOf(window.function) != nullptr;
}
}

GUIWindow::GUIWindow()
{
    matrix.SetIdentity();
}

GUIWindow::~GUIWindow()
{
    ReleaseHandles();
}

void GUIWindow::ReleaseHandles()
{
    FreeHandle(function);
    FreeHandle(skin);
    FreeHandle(style);
}

// The list owns its windows. The modal one is kept out of the array, so no window is deleted
// twice.
GUIWindowList::~GUIWindowList()
{
    for (GUIWindow* window : windows)
        KS_DELETE(window, MemoryLabel::Utility);
    if (modal != nullptr)
        KS_DELETE(modal, MemoryLabel::Utility);
}

GUIWindow* GUIWindowList::Find(int32_t id) const
{
    for (GUIWindow* window : windows)
    {
        if (window->id == id)
            return window;
    }
    return modal != nullptr && modal->id == id ? modal : nullptr;
}

// Lets go of the script objects but keeps the windows with their rects, depths and ID lists.
void GUIWindowList::ReleaseHandles()
{
    for (GUIWindow* window : windows)
        window->ReleaseHandles();
    if (modal != nullptr)
        modal->ReleaseHandles();
}

void GUIWindowList::Sort()
{
    // Depth -1 sorts to the front and equal depths keep their order. Clicking the last of A 0, B
    // 1, C 2 makes C -1, and the sort gives C 0, A 1, B 2.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->depth = static_cast<int32_t>(i);
    changed = false;
}

Rectf DoWindow(DisplayGUIState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function,
               const GUIContentData& title, ScriptingObjectPtr style, ScriptingObjectPtr skin, int32_t forceRect,
               bool modal)
{
    // Created by the first window call; until then the passes find no list and return at once.
    if (state.windowList == nullptr)
        state.windowList = KS_NEW(GUIWindowList, MemoryLabel::Utility)();
    GUIWindowList& list = *state.windowList;
    // EndWindows walks the array while window functions run, so a call from inside one is refused
    // before it can add to or reorder the array.
    if (list.current != nullptr)
    {
        ErrorString("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a "
                    "OnGUI code path.");
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
    GUIWindow* window = list.Find(id);
    const bool inArray = window != nullptr && window != list.modal;
    if (window == nullptr)
    {
        // A second new modal window isn't registered at all; the caller gets its own rect back.
        if (modal && list.modal != nullptr)
        {
            ErrorString("You cannot show two modal windows at once");
            return rect;
        }
        window = KS_NEW(GUIWindow, MemoryLabel::Utility)();
        window->id = id;
        if (modal)
            list.modal = window;
        else
        {
            list.windows.push_back(window);
            list.changed = true;
        }
    }
    else if (inArray && modal)
    {
        // The window stays an ordinary one in the array, and its record is still refreshed below.
        if (list.modal != nullptr)
            ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
        else
        {
            // It must leave the array as it becomes modal, or it would be walked and deleted in
            // both places.
            list.windows.erase(std::find(list.windows.begin(), list.windows.end(), window));
            list.modal = window;
            list.changed = true;
        }
    }
    // After MoveWindow took a window from x 10 to 50, a call that still passes 10 returns 50. The
    // flag is then spent, and the following call's rect counts again.
    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;
    window->title = title;
    // The old handles must be freed before new ones overwrite them, or their objects would stay
    // held.
    window->ReleaseHandles();
    window->function = HoldObject(function);
    window->style = HoldObject(style);
    window->skin = HoldObject(skin);
    window->used = true;
    // The function runs later, when the state may differ, so the look and matrix at the time of
    // the call are kept with the window.
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->enabled = state.enabled;
    window->matrix = state.clipStack.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

void MoveWindow(DisplayGUIState& state, int32_t id, const Rectf& rect)
{
    GUIWindow* window = state.windowList != nullptr ? state.windowList->Find(id) : nullptr;
    if (window == nullptr)
        return;
    const Rectf& old = window->rect;
    // An unchanged rect doesn't set the flag, so the script's next rect is still taken.
    if (old.x != rect.x || old.y != rect.y || old.width != rect.width || old.height != rect.height)
    {
        window->rect = rect;
        window->moved = true;
    }
}

Rectf GetWindowRect(const DisplayGUIState& state, int32_t id)
{
    const GUIWindow* window = state.windowList != nullptr ? state.windowList->Find(id) : nullptr;
    return window != nullptr ? window->rect : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

// Null when the focused ID names no window.
GUIWindow* FocusedWindow(const DisplayGUIState& state)
{
    return state.windowList != nullptr ? state.windowList->Find(state.windowList->focusedID) : nullptr;
}

bool HasModalWindow(const DisplayGUIState& state)
{
    return state.windowList != nullptr && state.windowList->modal != nullptr;
}

void BeginWindows(DisplayGUIState& state, bool withClip, bool modalAbsent)
{
    if (state.windowList == nullptr)
        return;
    GUIWindowList& list = *state.windowList;
    const WindowPassSnapshot snapshot(state);
    InputEvent& event = *state.currentEvent;
    if (withClip)
        state.clipStack.Begin(event);
    if (list.changed)
        list.Sort();
    GUIWindow* modal = modalAbsent ? nullptr : list.modal;
    // Read before any window runs: a hot control in the focused window keeps receiving drags and
    // the release after the pointer has left it.
    const bool hot = state.shared != nullptr && state.shared->hotControl != 0;
    GUIWindow* target = nullptr;
    switch (event.type)
    {
    case kGUIEventMouseDown:
        // A press outside every window leaves none focused.
        list.focusedID = -1;
        target = modal != nullptr ? modal : WindowUnderMouse(list, state);
        if (target != nullptr)
        {
            // Sorting at once brings the pressed window to the front and renumbers the others
            // behind it.
            target->depth = -1;
            list.focusedID = target->id;
            list.Sort();
        }
        break;
    case kGUIEventMouseUp:
    case kGUIEventMouseMove:
    case kGUIEventMouseDrag:
        if (list.modal != nullptr)
            target = list.modal;
        else
            target = hot ? list.Find(list.focusedID) : WindowUnderMouse(list, state);
        break;
    case kGUIEventScrollWheel:
    case 9:
    case 10:
    case 15: target = list.modal != nullptr ? list.modal : WindowUnderMouse(list, state); break;
    case kGUIEventRepaint:
        // No window is drawn here. The pass just decides whether the GUI behind the windows may
        // show hover, which it may not where a window lies under the mouse.
        if (state.shared != nullptr)
            state.shared->hoverAllowed =
                (modalAbsent || list.modal == nullptr) ? WindowUnderMouse(list, state) == nullptr : false;
        return;
    case kGUIEventLayout:
        // Starts the count anew: windows the script doesn't call before EndWindows are deleted
        // there.
        for (GUIWindow* window : list.windows)
            window->used = false;
        if (list.modal != nullptr)
            list.modal->used = false;
        break;
    // Other events, with no place on the screen to go by, go to the modal window or else the
    // focused one.
    default: target = list.modal != nullptr ? list.modal : list.Find(list.focusedID); break;
    }
    if (target != nullptr && HasLiveFunction(*target))
        DoWindowGUI(*target, list, state);
    if (list.modal != nullptr)
    {
        // Whether a control is hot now: the window's GUI may just have released it.
        const bool stillHot = state.shared != nullptr && state.shared->hotControl != 0;
        // Read after the window's function, so a type that it changed is tested as it now stands.
        // Presses and scrolls are kept from the GUI behind a modal window; releases, moves and
        // drags still pass while a control is hot.
        const int32_t type = event.type;
        if (type == kGUIEventMouseDown || type == kGUIEventScrollWheel ||
            (!stillHot && type >= kGUIEventMouseUp && type <= kGUIEventMouseDrag))
            event.type = kGUIEventIgnore;
    }
    snapshot.Restore(state);
    if (withClip)
        state.clipStack.End(event);
}

void EndWindows(DisplayGUIState& state)
{
    if (state.windowList == nullptr)
        return;
    GUIWindowList& list = *state.windowList;
    const WindowPassSnapshot snapshot(state);
    InputEvent& event = *state.currentEvent;
    if (event.type == kGUIEventRepaint)
    {
        GUIWindow* pointed = list.modal != nullptr ? list.modal : WindowUnderMouse(list, state);
        // The array is front-most first, so walking it from the end paints the front window last.
        for (size_t i = list.windows.size(); i-- > 0;)
        {
            GUIWindow* window = list.windows[i];
            // Hover is allowed in the window under the mouse alone, and in none of the array while
            // a modal window is up.
            if (state.shared != nullptr)
                state.shared->hoverAllowed = window == pointed && list.modal == nullptr;
            DoWindowGUI(*window, list, state);
        }
        if (state.shared != nullptr)
            state.shared->hoverAllowed = list.modal == nullptr;
    }
    else if (event.type == kGUIEventLayout)
    {
        // Walking from the end keeps the remaining indices valid after an erase.
        for (size_t i = list.windows.size(); i-- > 0;)
        {
            if (list.windows[i]->used)
                continue;
            KS_DELETE(list.windows[i], MemoryLabel::Utility);
            list.windows.erase(list.windows.begin() + i);
            list.changed = true;
        }
        const bool focusedRemains = std::any_of(list.windows.begin(), list.windows.end(),
                                                [&](const GUIWindow* window) { return window->id == list.focusedID; });
        if (!focusedRemains)
            list.focusedID = -1;
        if (list.modal != nullptr && !list.modal->used)
        {
            KS_DELETE(list.modal, MemoryLabel::Utility);
            list.modal = nullptr;
        }
        // Deletions leave gaps in the depths; sorting here closes them before the windows are laid
        // out.
        if (list.changed)
            list.Sort();
        if (list.modal != nullptr)
            DoWindowGUI(*list.modal, list, state);
        for (GUIWindow* window : list.windows)
            DoWindowGUI(*window, list, state);
    }
    snapshot.Restore(state);
    // Handles outlive the layout pass for the input event that follows. With a modal window up
    // they are also kept, because DrawModalWindow still needs its function and releases them
    // afterwards.
    if (event.type != kGUIEventLayout && list.modal == nullptr)
        list.ReleaseHandles();
}

void DrawModalWindow(DisplayGUIState& state)
{
    if (state.windowList == nullptr)
        return;
    GUIWindowList& list = *state.windowList;
    // Taken before the window runs, since its function may change the event's type.
    const int32_t type = state.currentEvent->type;
    // Undoes the hover ban that EndWindows leaves behind when a modal window is up.
    if (type == kGUIEventRepaint && state.shared != nullptr)
        state.shared->hoverAllowed = true;
    if (list.modal == nullptr)
    {
        list.ReleaseHandles();
        return;
    }
    DoWindowGUI(*list.modal, list, state);
    if (type != kGUIEventLayout)
        list.ReleaseHandles();
}
