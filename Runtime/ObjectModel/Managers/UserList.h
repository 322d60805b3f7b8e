#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Object;
class UserList;
struct MessageData;
struct MessageIdentifier;

// The user end of a one-way link: an object that uses another records itself in that object's
// list through its node.
class UserListNode
{
public:
    explicit UserListNode(Object* target) : m_List(nullptr), m_Index(-1), m_Target(target) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    // Unlinks the node from its list.
    void Clear();
    bool IsConnected() const { return m_List != nullptr; }
    UserList* GetList() const { return m_List; }
    Object* GetTarget() const { return m_Target; }

private:
    friend class UserList;
    UserList* m_List;
    // Position of the node's entry in the list, -1 when unlinked.
    int32_t m_Index;
    Object* m_Target;
};

// The objects linked to an object: user nodes and peer lists. Every link is recorded at both ends,
// so either side can be removed in constant time and the other fixed. Main thread only.
class UserList
{
public:
    UserList(Object* target, MemoryLabel label) : m_Entries(label), m_Target(target) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // Links the node to this list, unlinking it from a list it was in.
    void AddUser(UserListNode& node);
    // Links the two lists to each other.
    void AddPeer(UserList& other);
    // Unlinks the entry at the position, moving the last entry into its place.
    void RemoveAt(int32_t index);
    // Unlinks every entry at both ends and frees the storage.
    void Clear();
    void Reserve(size_t count);
    // Sends the message to the object of every entry, from the last to the first. Entries that
    // handlers unlink (themselves or others) are neither skipped while linked nor visited twice.
    void SendMessage(const MessageIdentifier& message, MessageData& data);

    int32_t GetSize() const { return static_cast<int32_t>(m_Entries.size()); }
    Object* GetTarget() const { return m_Target; }

private:
    // A peer index of -1 marks a user node; otherwise the peer is a list and the index is the
    // position of the matching entry there.
    struct Entry
    {
        void* peer;
        int32_t peerIndex;
        // The send that last reached this entry: removal moves already reached entries from the
        // end into places the send has still to visit.
        uint32_t delivery;
    };
    static constexpr int32_t kNodeEntry = -1;

    void Append(void* peer, int32_t peerIndex);
    Object* TargetOf(const Entry& entry) const;

    dynamic_array<Entry> m_Entries;
    Object* m_Target;
};
