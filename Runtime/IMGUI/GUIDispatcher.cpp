/*
 * Drives script GUI code through passes, one per queued input event and one per repaint. A pass
 * copies the event into the display's state, lends that state the saved keyboard focus and window
 * list, runs the behaviours without layout, then sends a layout event to the others and sorts them
 * by the depth they leave. The sorted list is walked front to back for input and back to front for
 * drawing. At the end the focus and windows go back to the saved record and the event's type to
 * the caller, which is how the input pass learns what to remove from the queue.
 */
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIEventType.h"

#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIScriptMethods.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/ScreenManager.h"

#include <algorithm>
#include <new>

namespace
{
constexpr int32_t kNoLayout = 0;
constexpr int32_t kWithLayout = 1;
constexpr int32_t kSkinMode = 0;
constexpr int32_t kShiftModifier = 1;

GUIDispatcher* s_Dispatcher = nullptr;

float RealtimeSinceStartup()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartup()) : 0.0f;
}

int32_t TabDirectionOf(const InputEvent& event)
{
    // The result is 1 for forward, -1 with shift held and 0 for any other event; the pass takes 0
    // as no request to move the focus.
    if (event.type != kGUIEventKeyDown || (event.keyCode != 9 && event.keyCode != 25))
        return 0;
    return (event.modifiers & kShiftModifier) != 0 ? -1 : 1;
}

// Binds the display's current event to the script side's master event, when the script side has one.
void MakeMasterEventCurrent(int32_t displayIndex)
{
    ScriptingMethodPtr method = GetGUIScriptMethods().makeMasterEventCurrent;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddInt(displayIndex);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

// Tells the pointer-event sender that the pointer moved over GUI, so it looks again.
void NotifyMouseMovedOverGUI()
{
    ScriptingMethodPtr method =
        FindScriptingMethod("KestrumEngine.dll", "KestrumEngine", "SendMouseEvents", "SetMouseMoved");
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(method);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

// The display's pushed index, popped on every way out of the pass.
class CurrentDisplayScope
{
public:
    explicit CurrentDisplayScope(int32_t displayIndex) : m_Pushed(PushCurrentDisplay(displayIndex)) {}
    ~CurrentDisplayScope()
    {
        // Pops only what this scope pushed; after a refused push the top index belongs to someone
        // else.
        if (m_Pushed)
            PopCurrentDisplay();
    }
    CurrentDisplayScope(const CurrentDisplayScope&) = delete;
    CurrentDisplayScope& operator=(const CurrentDisplayScope&) = delete;
    bool Pushed() const { return m_Pushed; }

private:
    bool m_Pushed;
};

// GUI points are screen pixels from the upper left while the repaint pass draws; the device's
// matrices are put back afterwards.
class GUIScreenProjectionScope
{
public:
    GUIScreenProjectionScope() : m_Device(GetGfxDevice())
    {
        if (m_Device == nullptr)
            return;
        m_Projection = m_Device->GetProjectionMatrix();
        m_View = m_Device->GetViewMatrix();
        m_World = m_Device->GetWorldMatrix();
        const ScreenManager* screen = GetScreenManager();
        const float width = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
        const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
        Matrix4x4f projection;
        // Bottom is the height and top is 0, so y grows downwards: on a 1920 by 1080 screen (0, 0)
        // is the upper left corner and (1920, 1080) the lower right.
        projection.SetOrtho(0.0f, width, height, 0.0f, -1.0f, 100.0f);
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device->SetProjectionMatrix(projection);
        m_Device->SetViewMatrix(identity);
        m_Device->SetWorldMatrix(identity);
    }
    ~GUIScreenProjectionScope()
    {
        if (m_Device == nullptr)
            return;
        m_Device->SetProjectionMatrix(m_Projection);
        m_Device->SetViewMatrix(m_View);
        m_Device->SetWorldMatrix(m_World);
    }
    GUIScreenProjectionScope(const GUIScreenProjectionScope&) = delete;
    GUIScreenProjectionScope& operator=(const GUIScreenProjectionScope&) = delete;

private:
    GfxDevice* m_Device;
    Matrix4x4f m_Projection;
    Matrix4x4f m_View;
    Matrix4x4f m_World;
};

// Only script behaviours join the GUI list.
CorvaneBehaviour* GUIBehaviourOf(Behaviour* behaviour)
{
    // The cast is unchecked, so it relies on whoever adds to the list adding nothing but
    // CorvaneBehaviour objects. A null slot stays null.
    return static_cast<CorvaneBehaviour*>(behaviour);
}
}

GUIDispatcher::GUIDispatcher()
{
    for (int32_t i = 0; i < DisplayGUIState::kDisplayCount; ++i)
        m_LastEvents[i].Init(i);
}

GUIDispatcher::~GUIDispatcher()
{
    // Between passes the saved records own the window lists, so they are deleted here and not by
    // the display states.
    for (SavedKeyboardRecord& saved : m_Saved)
    {
        if (saved.windowList != nullptr)
            KS_DELETE(saved.windowList, MemoryLabel::Utility);
    }
    // The nodes live in the pool's memory and must go back before the pool is deleted below.
    ClearLayout();
    m_Behaviours.clear();
    if (m_LayoutPool != nullptr)
        KS_DELETE(m_LayoutPool, MemoryLabel::PoolAlloc);
}

ControlIDList& GUIDispatcher::GetControlIDList(int32_t behaviourID)
{
    // Creates the list when the ID is new. Map entries do not move when others are added, so the
    // pointers the tab handling collects stay good until the ID is forgotten.
    return m_IDLists[behaviourID];
}

void GUIDispatcher::ForgetControlIDList(int32_t behaviourID)
{
    m_IDLists.erase(behaviourID);
}

float GUIDispatcher::GetCursorFlashBaseTime(int32_t displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= DisplayGUIState::kDisplayCount)
        return 0.0f;
    return m_CursorFlashBase[displayIndex];
}

void GUIDispatcher::ClearLayout()
{
    // Nodes hold two integers and need no destructor call; handing the block back is enough.
    // Without a pool there are no nodes, so the null pool is not touched.
    for (GUILayoutNode* node : m_Layout)
        m_LayoutPool->Deallocate(node);
    m_Layout.clear();
}

bool GUIDispatcher::CallLayoutNode(const GUILayoutNode& node, int32_t displayIndex)
{
    CorvaneBehaviour* behaviour = CorvaneBehaviour::FindLivingWithInstance(node.behaviourID);
    return behaviour != nullptr && behaviour->DoGUI(kWithLayout, kSkinMode, displayIndex);
}

GUILayoutNode* GUIDispatcher::NewLayoutNode(int32_t depth, int32_t behaviourID)
{
    // Made on the first node and kept for later passes, which take and return nodes every time.
    if (m_LayoutPool == nullptr)
        m_LayoutPool = KS_NEW(MemoryPool, MemoryLabel::PoolAlloc)(false, "mempoolalloc", sizeof(GUILayoutNode),
                                                                  kLayoutChunkBytes, MemoryLabel::PoolAlloc);
    void* block = m_LayoutPool->Allocate();
    if (block == nullptr)
        return nullptr;
    return new (block) GUILayoutNode{depth, behaviourID};
}

void GUIDispatcher::RunInputPass()
{
    GUIEventManager& queue = GetGUIEventManager();
    // Taken before any pass runs, and mouse moves count too: they get no pass of their own below,
    // but the next repaint sees their position.
    for (int32_t display = 0; display < DisplayGUIState::kDisplayCount; ++display)
    {
        if (const InputEvent* last = queue.FindLastEventForDisplay(display))
            m_LastEvents[display] = *last;
    }
    // The events that leave the queue: used ones and those of no display.
    dynamic_array<size_t> used(MemoryLabel::TempAlloc);
    for (size_t j = 0; j < queue.GetEventCount(); ++j)
    {
        const InputEvent* queued = queue.GetEvent(j);
        if (queued == nullptr)
            continue;
        // The display index selects entries of the per-display tables: no display, no event.
        if (queued->displayIndex < 0 || queued->displayIndex >= DisplayGUIState::kDisplayCount)
        {
            WarningStringF("Dropping a GUI event of display %d: displays are 0 to %d", queued->displayIndex,
                           DisplayGUIState::kDisplayCount - 1);
            used.push_back(j);
            continue;
        }
        if (queued->type == kGUIEventMouseMove)
            continue;
        // The pass works on a copy, so the queued entry keeps its type; the copy's final type
        // tells whether the event was used.
        InputEvent event = *queued;
        if (event.type == kGUIEventMouseDown || event.type == kGUIEventMouseUp || event.type == kGUIEventKeyDown)
            m_CursorFlashBase[event.displayIndex] = RealtimeSinceStartup();
        RunGUIPass(event);
        if (event.type == kGUIEventUsed)
            used.push_back(j);
    }
    // Removes from the back so the remaining indices still fit. With used events 1 and 3, removing
    // 1 first would shift event 3 to index 2.
    for (size_t i = used.size(); i-- > 0;)
        queue.RemoveEvent(used[i]);
}

void GUIDispatcher::RunRepaintPass(int32_t displayIndex)
{
    if (displayIndex < 0 || displayIndex >= DisplayGUIState::kDisplayCount)
        return;
    if (InputManager* input = GetInputManagerIfAny())
        input->textFieldInput = false;
    // A copy again: the remembered event must keep its own type and not turn into a repaint.
    InputEvent event = m_LastEvents[displayIndex];
    event.type = kGUIEventRepaint;
    event.displayIndex = displayIndex;
    RunGUIPass(event);
}

void GUIDispatcher::RunGUIPass(InputEvent& event)
{
    const int32_t display = event.displayIndex;
    // The states may have been destroyed since the module made them; they are made again.
    CreateDisplayStates();
    DisplayGUIState* state = GetDisplayGUIState(display);
    if (state == nullptr)
        return;
    MakeMasterEventCurrent(display);
    *state->currentEvent = event;
    // From here on the pass and the controls share the state's event, not the caller's; a control
    // that uses it changes this type.
    InputEvent& current = *state->currentEvent;
    const CurrentDisplayScope displayScope(display);
    // Leaves before the saved record is touched, so there is nothing to store back.
    if (!displayScope.Pushed())
        return;

    SavedKeyboardRecord& saved = m_Saved[display];
    state->keyboardControl = saved.keyboardControl;
    state->keyboardFocus = saved.keyboardFocus != 0;
    state->windowList = saved.windowList;
    // The state owns the list now. Clearing this pointer keeps a single owner while scripts run.
    saved.windowList = nullptr;
    state->pixelsPerPoint = 1.0f;
    // Every way out after this point has to call this. Otherwise the list would stay with the
    // state, and the next pass would overwrite its pointer with the record's null.
    auto storeKeyboard = [&]() {
        saved.keyboardControl = state->keyboardControl;
        saved.keyboardFocus = state->keyboardFocus ? 1 : 0;
        saved.windowList = state->windowList;
        state->windowList = nullptr;
        if (saved.windowList != nullptr)
            saved.windowList->ReleaseHandles();
    };

    Behaviour* dialog = GetUserAuthorizationDialog();
    if (dialog == nullptr && m_Behaviours.empty())
    {
        storeKeyboard();
        m_MouseOverGUI = false;
        event.type = current.type;
        return;
    }
    // Both are read now because the layout pass overwrites the type and a control may later mark
    // the event used.
    const int32_t incomingType = current.type;
    const int32_t tabDirection = TabDirectionOf(current);

    // Behaviours may join or leave while their GUI runs: the walk reads the slots there were at its
    // start, and a slot a behaviour left reads null.
    dynamic_array<int32_t> layoutCallers(MemoryLabel::TempAlloc);
    bool used = false;
    // While the dialog exists it has the pass to itself; the listed behaviours are not called.
    if (dialog != nullptr)
        layoutCallers.push_back(dialog->GetInstanceID());
    else
    {
        const size_t slotCount = m_Behaviours.SlotCount();
        for (size_t slot = 0; slot < slotCount; ++slot)
        {
            CorvaneBehaviour* behaviour = GUIBehaviourOf(m_Behaviours.OwnerAt(slot));
            // Bit n stands for display n: a mask of 5 covers displays 0 and 2, and display 2 tests
            // bit value 4.
            if (behaviour == nullptr || (behaviour->GetGUIDisplays() & (1u << display)) == 0)
                continue;
            // Behaviours with layout are only noted here and run later in depth order. The others
            // run at once in list order with the real event, until one uses it.
            if (behaviour->GetUseGUILayout())
                layoutCallers.push_back(behaviour->GetInstanceID());
            else if (!used)
                used = behaviour->DoGUI(kNoLayout, kSkinMode, display);
        }
        // Waits until the walk is over, because closing gaps would move behaviours to other slots
        // under the loop.
        if (m_Behaviours.IsSparse())
            m_Behaviours.Compact();
    }
    const bool hasModal = HasModalWindow(*state);
    // Drops the previous pass's nodes even if nobody wants layout this time, so the loops below
    // find an empty list and call nobody.
    ClearLayout();

    if (!layoutCallers.empty())
    {
        current.type = kGUIEventLayout;
        BeginWindows(*state, true, !hasModal);
        for (int32_t callerID : layoutCallers)
        {
            // The depth is a placeholder; the call reads only the ID. The real depth is known
            // after the behaviour has run.
            const GUILayoutNode probe{0, callerID};
            CallLayoutNode(probe, display);
            // The call may have destroyed its behaviour (or an earlier call this one).
            if (CorvaneBehaviour::FindLivingWithInstance(callerID) == nullptr)
                continue;
            // Read straight after the call, since the next behaviour may set the state's depth to
            // its own value.
            if (GUILayoutNode* node = NewLayoutNode(state->depth, callerID))
                m_Layout.push_back(node);
        }
        state->clipStack.Begin(current);
        EndWindows(*state);
        state->clipStack.End(current);
        // Lowest depth, the front, comes first, and equal depths keep their calling order: A at 2,
        // B at 0 and C at 0 become B, C, A.
        std::stable_sort(m_Layout.begin(), m_Layout.end(),
                         [](const GUILayoutNode* a, const GUILayoutNode* b) { return a->depth < b->depth; });
        // Brings back the real event type for the walk below, whatever the layout calls left
        // there.
        current.type = incomingType;
    }

    if (incomingType != kGUIEventRepaint)
    {
        // Input passes start from the last result and may only be turned on here; the repaint pass
        // is what resets it.
        state->mouseOverGUI = m_MouseOverGUI;
        bool windowsHadEvent = false;
        for (size_t i = 0; i < m_Layout.size() && !used; ++i)
        {
            // The windows take the event before the first behaviour drawn above them.
            const bool windowsNow =
                !windowsHadEvent && (hasModal || i + 1 == m_Layout.size() || m_Layout[i]->depth >= 1);
            // With depths -1, 0, 3 the windows get their turn at index 2, the first depth of 1 or
            // more. With -1, 0 it is the last index, 1, and with a modal window index 0. If an
            // earlier behaviour uses the event, the loop ends before that.
            if (windowsNow)
            {
                BeginWindows(*state, true, !hasModal);
                windowsHadEvent = true;
            }
            used = CallLayoutNode(*m_Layout[i], display);
            if (windowsNow)
                EndWindows(*state);
        }
        // A mouse-down that no behaviour reports as used takes the keyboard control away.
        if (incomingType == kGUIEventMouseDown && !used)
            state->keyboardControl = 0;
        if ((incomingType == kGUIEventMouseDown || incomingType == kGUIEventMouseUp) && used)
            state->mouseOverGUI = true;
    }
    else
    {
        state->mouseOverGUI = false;
        m_MouseOverGUI = false;
        BeginWindows(*state, true, !hasModal);
        // Back to front: the deepest GUI draws first, so the one in front covers it; the windows
        // draw right after the last behaviour below them.
        bool windowsDrawn = false;
        for (size_t i = m_Layout.size(); i-- > 0;)
        {
            CallLayoutNode(*m_Layout[i], display);
            // With depths -1, 0, 3, index 2 draws first and the windows follow, because index 1
            // has a depth below 1; then 0 and -1 draw over them. If all depths are 1 or more, the
            // windows come after index 0.
            if (!windowsDrawn && (i == 0 || m_Layout[i - 1]->depth < 1))
            {
                state->clipStack.Begin(current);
                EndWindows(*state);
                state->clipStack.End(current);
                windowsDrawn = true;
            }
        }
        // Drawn after everything else, so it covers all behaviours and the ordinary windows.
        if (hasModal)
        {
            state->clipStack.Begin(current);
            DrawModalWindow(*state);
            state->clipStack.End(current);
        }
    }

    // The key moves the focus only if no behaviour used it, so a control can keep it for itself.
    if (tabDirection != 0 && !used && !m_Layout.empty())
    {
        // A focused window keeps the search among its own controls; otherwise the behaviours'
        // lists are joined in sorted order, front first.
        dynamic_array<ControlIDList*> lists(MemoryLabel::TempAlloc);
        if (GUIWindow* focused = FocusedWindow(*state))
            lists.push_back(&focused->idList);
        else
        {
            for (GUILayoutNode* node : m_Layout)
            {
                lists.push_back(&GetControlIDList(node->behaviourID));
            }
        }
        state->keyboardControl =
            NextTabControl(std::span<ControlIDList* const>(lists.data(), lists.size()), tabDirection > 0);
    }
    // Comes after the tab handling so that the newly chosen control is what gets saved.
    storeKeyboard();
    m_MouseOverGUI = state->mouseOverGUI;
    if (m_MouseOverGUI)
        NotifyMouseMovedOverGUI();
    // Only the type goes back; other changes to the state's copy do not reach the caller.
    event.type = current.type;
}

void CreateGUIDispatcher()
{
    // A second call keeps the existing dispatcher and the behaviours registered with it.
    if (s_Dispatcher == nullptr)
        s_Dispatcher = KS_NEW(GUIDispatcher, MemoryLabel::Utility)();
}

void DestroyGUIDispatcher()
{
    if (s_Dispatcher == nullptr)
        return;
    KS_DELETE(s_Dispatcher, MemoryLabel::Utility);
    s_Dispatcher = nullptr;
}

GUIDispatcher* GetGUIDispatcher()
{
    return s_Dispatcher;
}

void GUIInputPass()
{
    if (s_Dispatcher != nullptr)
        s_Dispatcher->RunInputPass();
}

void GUIRepaintPass(int32_t displayIndex)
{
    if (s_Dispatcher == nullptr)
        return;
    // Lives until the function returns, so the device's matrices come back after the whole pass
    // has drawn.
    const GUIScreenProjectionScope projection;
    s_Dispatcher->RunRepaintPass(displayIndex);
}
