/*
 * Keeps each node's list pointer and slot index in step with the entry array, so that a node can
 * later vacate its own slot without a search.
 */
#include "Runtime/ObjectModel/Managers/BehaviourList.h"

void BehaviourList::Add(BehaviourListNode& node)
{
    node.m_List = this;
    node.m_Slot = m_Entries.size();
    m_Entries.push_back(Entry{node.m_Owner, &node});
}

void BehaviourList::push_back(BehaviourListNode& node)
{
    node.RemoveFromList();
    Add(node);
}

void BehaviourList::append(BehaviourList& other)
{
    if (&other == this || other.m_Entries.empty())
        return;
    for (const Entry& entry : other.m_Entries)
    {
        // Add repoints the node without vacating its old slot, because the whole old array is
        // cleared below.
        if (entry.node != nullptr)
            Add(*entry.node);
    }
    // The array keeps its capacity: a list refilled every frame allocates nothing.
    other.m_Entries.clear();
    other.m_EmptySlots = 0;
}

void BehaviourList::Compact()
{
    if (m_EmptySlots == 0)
        return;
    size_t kept = 0;
    for (const Entry& entry : m_Entries)
    {
        if (entry.node == nullptr)
            continue;
        // Slots A, gap, B become A, B, and B's index drops from 2 to 1; no unread slot is
        // overwritten.
        entry.node->m_Slot = kept;
        m_Entries[kept++] = entry;
    }
    m_Entries.resize(kept);
    m_EmptySlots = 0;
}

void BehaviourList::clear()
{
    for (const Entry& entry : m_Entries)
    {
        if (entry.node != nullptr)
            entry.node->m_List = nullptr;
    }
    m_Entries.clear();
    m_EmptySlots = 0;
}
