/*
 * Maintains links whose two ends store each other's position, so that unlinking needs no search.
 * Appending records the positions, and removal fills the gap with the last entry and corrects the
 * index held by that entry's other end. Entry order is therefore not stable, which is why sending
 * stamps entries with a delivery number instead of trusting positions.
 */
#include "Runtime/ObjectModel/Managers/UserList.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <algorithm>

void UserListNode::Clear()
{
    if (m_List != nullptr)
        m_List->RemoveAt(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void UserList::Append(void* peer, int32_t peerIndex)
{
    // Grow by doubling: Reserve may have sized the storage exactly.
    if (m_Entries.size() == m_Entries.capacity())
        m_Entries.reserve(std::max<size_t>(1, m_Entries.capacity() * 2));
    m_Entries.push_back(Entry{peer, peerIndex, 0});
}

void UserList::AddUser(UserListNode& node)
{
    // Only the old list's entry needs removing; the node's own fields are overwritten next.
    if (node.m_List != nullptr)
        node.m_List->RemoveAt(node.m_Index);
    node.m_List = this;
    node.m_Index = GetSize();
    Append(&node, kNodeEntry);
}

void UserList::AddPeer(UserList& other)
{
    KS_ASSERT(&other != this);
    // Both positions are read before the append that fills them. With sizes 2 and 5, entry 2 here
    // stores 5 and entry 5 there stores 2.
    const int32_t indexHere = GetSize();
    Append(&other, other.GetSize());
    other.Append(this, indexHere);
}

// Edits this list only; callers reset or remove the other end of the removed entry themselves.
void UserList::RemoveAt(int32_t index)
{
    KS_ASSERT(index >= 0 && index < GetSize());
    const int32_t last = GetSize() - 1;
    if (index != last)
    {
        const Entry moved = m_Entries[static_cast<size_t>(last)];
        m_Entries[static_cast<size_t>(index)] = moved;
        if (moved.peerIndex == kNodeEntry)
            static_cast<UserListNode*>(moved.peer)->m_Index = index;
        else
            static_cast<UserList*>(moved.peer)->m_Entries[static_cast<size_t>(moved.peerIndex)].peerIndex = index;
    }
    m_Entries.resize_uninitialized(static_cast<size_t>(last));
}

void UserList::Clear()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        // Read afresh on each pass: a peer's RemoveAt may rewrite peerIndex in later entries here
        // when the two lists are linked more than once.
        const Entry entry = m_Entries[i];
        if (entry.peerIndex == kNodeEntry)
        {
            auto* node = static_cast<UserListNode*>(entry.peer);
            node->m_List = nullptr;
            node->m_Index = -1;
        }
        else
        {
            static_cast<UserList*>(entry.peer)->RemoveAt(entry.peerIndex);
        }
    }
    m_Entries.clear();
    m_Entries.shrink_to_fit();
}

void UserList::Reserve(size_t count)
{
    m_Entries.reserve(count);
}

Object* UserList::TargetOf(const Entry& entry) const
{
    if (entry.peerIndex == kNodeEntry)
        return static_cast<const UserListNode*>(entry.peer)->GetTarget();
    return static_cast<const UserList*>(entry.peer)->GetTarget();
}

void UserList::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    // Main thread only, so a plain counter numbers the sends; 0 is never a send.
    static uint32_t s_LastDelivery = 0;
    if (++s_LastDelivery == 0)
        ++s_LastDelivery;
    // A local copy, because a send started by a handler advances the static counter.
    const uint32_t delivery = s_LastDelivery;
    for (int32_t position = GetSize() - 1; position >= 0;)
    {
        Entry& entry = m_Entries[static_cast<size_t>(position)];
        if (entry.delivery != delivery)
        {
            // Stamped before sending, as a handler may move the entry or reallocate the storage.
            // If entry 4 moves to place 0 while position 2 is handled, its stamp prevents a second
            // delivery.
            entry.delivery = delivery;
            if (Object* target = TargetOf(entry))
                SendMessageToObject(*target, message, data);
        }
        // Handling may have unlinked users, this one or others.
        position = std::min(position - 1, GetSize() - 1);
    }
}
