#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/IMGUI/ControlIDList.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/ObjectModel/Managers/BehaviourList.h"

#include <cstdint>
#include <map>

class CorvaneBehaviour;
class MemoryPool;
struct GUIWindowList;

// One behaviour of the pass's ordered layout list, ordered by the GUI depth it left behind.
struct GUILayoutNode
{
    int32_t depth;
    // The behaviour is found again by ID before each call: a GUI call may destroy another's.
    int32_t behaviourID;
};

// Keyboard focus a display keeps between passes.
struct SavedKeyboardRecord
{
    int32_t keyboardControl = 0;
    int32_t keyboardFocus = 1;
    // Owned here between passes, by the display state during one.
    GUIWindowList* windowList = nullptr;
};

// Runs the OnGUI methods of the behaviours that have one: once per queued input event and once
// per display per frame for drawing. Main thread only.
class GUIDispatcher
{
public:
    static constexpr int32_t kLayoutChunkBytes = 32 * 1024;

    GUIDispatcher();
    ~GUIDispatcher();
    GUIDispatcher(const GUIDispatcher&) = delete;
    GUIDispatcher& operator=(const GUIDispatcher&) = delete;

    BehaviourList& GetBehaviours() { return m_Behaviours; }
    // The control IDs of a behaviour's OnGUI, made empty on first use; kept until forgotten.
    ControlIDList& GetControlIDList(int32_t behaviourID);
    void ForgetControlIDList(int32_t behaviourID);
    size_t GetControlIDListCount() const { return m_IDLists.size(); }

    // Every queued event but mouse moves goes through a pass; the used ones leave the queue.
    void RunInputPass();
    // The last event of the display, as a repaint.
    void RunRepaintPass(int32_t displayIndex);
    // One pass of the event on its display; the event's final type is written back.
    void RunGUIPass(InputEvent& event);

    bool IsMouseOverGUI() const { return m_MouseOverGUI; }
    // Real time of the display's last mouse-down, mouse-up or key-down; 0 for an index outside 0 to 7.
    float GetCursorFlashBaseTime(int32_t displayIndex) const;
    const InputEvent& GetLastEvent(int32_t displayIndex) const { return m_LastEvents[displayIndex]; }
    const SavedKeyboardRecord& GetSavedKeyboard(int32_t displayIndex) const { return m_Saved[displayIndex]; }
    // The pool the ordered layout list takes its nodes from; null before the first layout pass.
    const MemoryPool* GetLayoutNodePool() const { return m_LayoutPool; }
    size_t GetLayoutNodeCount() const { return m_Layout.size(); }

private:
    void ClearLayout();
    GUILayoutNode* NewLayoutNode(int32_t depth, int32_t behaviourID);
    // Runs the node's behaviour's GUI; false when the behaviour is gone.
    static bool CallLayoutNode(const GUILayoutNode& node, int32_t displayIndex);

    BehaviourList m_Behaviours;
    std::map<int32_t, ControlIDList, std::less<int32_t>,
             stl_allocator<std::pair<const int32_t, ControlIDList>, MemoryLabel::Utility>>
        m_IDLists;
    bool m_MouseOverGUI = false;
    MemoryPool* m_LayoutPool = nullptr;
    dynamic_array<GUILayoutNode*> m_Layout{MemoryLabel::Utility};
    float m_CursorFlashBase[8] = {};
    InputEvent m_LastEvents[8];
    SavedKeyboardRecord m_Saved[8];
};

void CreateGUIDispatcher();
void DestroyGUIDispatcher();
// Null outside the module's lifetime.
GUIDispatcher* GetGUIDispatcher();

// The player-loop hooks of the module.
void GUIInputPass();
void GUIRepaintPass(int32_t displayIndex);
