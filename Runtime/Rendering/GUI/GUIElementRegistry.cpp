/*
 * Keeps one global registry whose queued changes reach the element set only when
 * ApplyPendingChanges runs.
 */
#include "Runtime/Rendering/GUI/GUIElementRegistry.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

namespace
{
GUIElementRegistry* gRegistry = nullptr;
}

void GUIElementRegistry::QueueChange(bool add, int32_t instanceID)
{
    m_Pending.push_back(Change{static_cast<uint8_t>(add ? 1 : 0), instanceID});
}

void GUIElementRegistry::ApplyPendingChanges()
{
    // Order decides the result: add then remove of one ID leaves it out, the reverse leaves it in.
    for (const Change& change : m_Pending)
    {
        if (change.add != 0)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_Pending.clear();
}

GUIElementRegistry* GetGUIElementRegistry()
{
    return gRegistry;
}

void CreateGUIElementRegistry()
{
    if (gRegistry == nullptr)
        gRegistry = KS_NEW(GUIElementRegistry, MemoryLabel::PoolAlloc)();
}

void DestroyGUIElementRegistry()
{
    KS_DELETE(gRegistry, MemoryLabel::PoolAlloc);
    // Cleared so that a later create call makes a new registry.
    gRegistry = nullptr;
}
