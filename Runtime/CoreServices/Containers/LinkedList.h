#pragma once

#include <cstddef>

// Intrusive circular doubly linked lists. A node lives inside the object it links (its owner) and
// belongs to at most one list at a time; unlinking is O(1) and needs no list. A list is a sentinel
// node whose neighbours are itself while the list is empty. An unlinked node has null neighbours.
template<class T>
class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Previous(nullptr), m_Next(nullptr), m_Owner(owner) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Previous != nullptr; }
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        m_Previous->m_Next = m_Next;
        m_Next->m_Previous = m_Previous;
        m_Previous = nullptr;
        m_Next = nullptr;
    }

    T* GetData() const { return m_Owner; }
    void SetData(T* owner) { m_Owner = owner; }
    ListNode* GetPrevious() const { return m_Previous; }
    ListNode* GetNext() const { return m_Next; }

    // Links this node (unlinked first when needed) in front of the position.
    void InsertBefore(ListNode& position)
    {
        RemoveFromList();
        m_Previous = position.m_Previous;
        m_Next = &position;
        m_Previous->m_Next = this;
        position.m_Previous = this;
    }

private:
    template<class U>
    friend class List;

    ListNode* m_Previous;
    ListNode* m_Next;
    T* m_Owner;
};

template<class T>
class List
{
public:
    typedef ListNode<T> Node;

    class iterator
    {
    public:
        explicit iterator(Node* node) : m_Node(node) {}
        Node& operator*() const { return *m_Node; }
        Node* operator->() const { return m_Node; }
        iterator& operator++()
        {
            m_Node = m_Node->GetNext();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_Node == other.m_Node; }
        bool operator!=(const iterator& other) const { return m_Node != other.m_Node; }

    private:
        Node* m_Node;
    };

    List() { m_Root.m_Previous = m_Root.m_Next = &m_Root; }
    // The nodes still linked are unlinked, so that none points at a list that is gone.
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool empty() const { return m_Root.m_Next == &m_Root; }
    size_t size() const
    {
        size_t count = 0;
        for (const Node* node = m_Root.m_Next; node != &m_Root; node = node->m_Next)
            ++count;
        return count;
    }

    Node& front() { return *m_Root.m_Next; }
    Node& back() { return *m_Root.m_Previous; }
    iterator begin() { return iterator(m_Root.m_Next); }
    iterator end() { return iterator(&m_Root); }

    // Appends the node, taking it out of any list it is in.
    void push_back(Node& node) { node.InsertBefore(m_Root); }
    void push_front(Node& node) { node.InsertBefore(*m_Root.m_Next); }

    // Moves every node of the other list, in order, to the end of this one.
    void append(List& other)
    {
        if (other.empty() || &other == this)
            return;
        Node* first = other.m_Root.m_Next;
        Node* last = other.m_Root.m_Previous;
        first->m_Previous = m_Root.m_Previous;
        m_Root.m_Previous->m_Next = first;
        last->m_Next = &m_Root;
        m_Root.m_Previous = last;
        other.m_Root.m_Previous = other.m_Root.m_Next = &other.m_Root;
    }

    // Unlinks every node.
    void clear()
    {
        while (!empty())
            m_Root.m_Next->RemoveFromList();
    }

private:
    Node m_Root;
};
