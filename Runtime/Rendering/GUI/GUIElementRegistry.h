#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <functional>
#include <set>

// The enabled GUI elements by instance ID, ascending. Enabling and disabling queue changes that
// the next GUI layer render applies in order, so a hit test between the two sees the set as it
// was. Main thread.
class GUIElementRegistry
{
public:
    typedef std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, MemoryLabel::PoolAlloc>> ElementSet;

    void QueueChange(bool add, int32_t instanceID);
    // Adds the IDs not in the set, removes those in it, in the order queued; empties the queue.
    void ApplyPendingChanges();

    const ElementSet& GetElements() const { return m_Elements; }
    size_t GetPendingChangeCount() const { return m_Pending.size(); }

private:
    struct Change
    {
        uint8_t add;
        int32_t instanceID;
    };

    ElementSet m_Elements;
    dynamic_array<Change> m_Pending{MemoryLabel::PoolAlloc};
};

// Null outside CreateGUIElementRegistry .. DestroyGUIElementRegistry (the GUI layer's class hooks).
GUIElementRegistry* GetGUIElementRegistry();
void CreateGUIElementRegistry();
void DestroyGUIElementRegistry();
