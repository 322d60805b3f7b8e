#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/IMGUI/InputEvent.h"

#include <cstddef>
#include <deque>

// The input events waiting for the immediate-mode GUI, oldest first. The platform layer appends
// between frames, the GUI reads and removes what it used, and the player loop empties the queue at
// the end of every frame, so an event lives for at most one frame. Main thread only.
class GUIEventManager
{
public:
    // Queues a copy, except fresh records and events of the type nothing handles, which are dropped.
    void QueueEvent(const InputEvent& event);
    // Copies the oldest event out and removes it; false, leaving the record alone, when empty.
    bool PopEvent(InputEvent& event);
    size_t GetEventCount() const { return m_Events.size(); }
    // The event at the position from the oldest; null, with a logged error, past the end.
    InputEvent* GetEvent(size_t index);
    // Removes the event at the position, keeping the order of the rest; a position past the end
    // is logged and ignored.
    void RemoveEvent(size_t index);
    // The newest event of the display, or null.
    InputEvent* FindLastEventForDisplay(int32_t displayIndex);
    void Clear();

private:
    std::deque<InputEvent, stl_allocator<InputEvent, MemoryLabel::Input>> m_Events;
};

// The process-wide queue, created with the runtime initialisations.
GUIEventManager& GetGUIEventManager();
