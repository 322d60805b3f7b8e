#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"

#include <cstddef>
#include <vector>

class Behaviour;
class BehaviourList;

// A behaviour's membership in one manager list. The node lives inside the behaviour and belongs to
// at most one list at a time; leaving a list is O(1) and needs no manager.
class BehaviourListNode
{
public:
    explicit BehaviourListNode(Behaviour* owner = nullptr) : m_Owner(owner) {}
    ~BehaviourListNode() { RemoveFromList(); }
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;

    bool IsInList() const { return m_List != nullptr; }
    void RemoveFromList();
    Behaviour* GetData() const { return m_Owner; }

private:
    friend class BehaviourList;

    BehaviourList* m_List = nullptr;
    size_t m_Slot = 0;
    Behaviour* m_Owner;
};

// Behaviours in the order they joined, kept in one array so that a pass reads them in sequence
// rather than chasing pointers through the behaviours. A node that leaves empties its slot, so the
// slots of the others stay put while a pass walks them; Compact closes the gaps.
class BehaviourList
{
public:
    BehaviourList() = default;
    // The nodes still in the list are let go, so that none points at a list that is gone.
    ~BehaviourList() { clear(); }
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;

    bool empty() const { return m_Entries.size() == m_EmptySlots; }
    size_t size() const { return m_Entries.size() - m_EmptySlots; }

    // Slots, empty ones included, and the behaviour in one (null when its node left).
    size_t SlotCount() const { return m_Entries.size(); }
    Behaviour* OwnerAt(size_t slot) const { return m_Entries[slot].owner; }

    // Appends the node, taking it out of any list it is in.
    void push_back(BehaviourListNode& node);
    // Moves every node of the other list, in order, to the end of this one.
    void append(BehaviourList& other);
    // Closes the empty slots, keeping the order. Never while a pass walks the slots.
    void Compact();
    // True when most slots are empty.
    bool IsSparse() const { return m_EmptySlots > 8 && m_EmptySlots * 2 > m_Entries.size(); }
    // Lets every node go.
    void clear();

private:
    friend class BehaviourListNode;

    struct Entry
    {
        Behaviour* owner;
        BehaviourListNode* node;
    };

    void Add(BehaviourListNode& node);
    void Vacate(size_t slot)
    {
        m_Entries[slot] = Entry{nullptr, nullptr};
        ++m_EmptySlots;
    }

    std::vector<Entry, stl_allocator<Entry, MemoryLabel::NewDelete>> m_Entries;
    size_t m_EmptySlots = 0;
};

inline void BehaviourListNode::RemoveFromList()
{
    if (m_List == nullptr)
        return;
    m_List->Vacate(m_Slot);
    m_List = nullptr;
}
