/*
 * Keeps elements in a circular doubly linked ring entered through head, so the last node is
 * head->prev and no tail is stored. Insertions check the nodes they are given and then link them
 * through InsertIntoEmpty or InsertBefore; removals go through Unlink, except Clear, which
 * detaches the nodes itself. These paths keep head, count and the nodes' list pointers in step and
 * raise version, which a Walker compares to notice changes. A node belongs to at most one list at
 * a time, and its list pointer is what the checks read.
 */
#pragma once

#include "Platform/Corvane/System/CollectionErrors.h"
#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/Interfaces.h"

namespace System::Collections::Generic
{
// Stands for the open generic type; the class built for each LinkedList<T> names it in
// GenericInstanceOf.
class LinkedListDefinition : public corvane::Object
{
    CORVANE_CLASS(LinkedListDefinition, corvane::Object)
};
class LinkedListNodeDefinition : public corvane::Object
{
    CORVANE_CLASS(LinkedListNodeDefinition, corvane::Object)
};

namespace detail
{
[[noreturn]] void RaiseForeignNode();
[[noreturn]] void RaiseNodeInAnotherList();
[[noreturn]] void RaiseEmptyLinkedList();
}

// Declared ahead because a node points back to its list, while the list in turn is built from
// nodes.
template<class T>
class LinkedList;

// System.Collections.Generic.LinkedListNode`1: one element of a linked list, or a detached value
// (no list, no neighbours) before it is added and after it is removed.
template<class T>
class LinkedListNode final : public corvane::Object
{
public:
    using CorvaneSelf = LinkedListNode<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    // The new node has no list and no links, which is the state CheckDetached requires before an
    // insertion.
    static LinkedListNode* New(T value)
    {
        auto* node = static_cast<LinkedListNode*>(corvane::NewObject(CorvaneStaticClass()));
        node->item = value;
        return node;
    }

    LinkedList<T>* get_List() { return list; }
    // Null past either end of the list and for a detached node.
    LinkedListNode* get_Next() { return next == nullptr || next == list->head ? nullptr : next; }
    // The head test is needed because the first node's prev is the last node, not null. For a
    // detached node the null test answers first, so list is not read.
    LinkedListNode* get_Previous() { return prev == nullptr || this == list->head ? nullptr : prev; }
    T get_Value() { return item; }
    // Leaves the list's version alone, so changing a value during a walk does not end the walk.
    void set_Value(T value) { item = value; }

    // The ring links: the last node's next is the first, the first's previous the last.
    LinkedList<T>* list = nullptr;
    LinkedListNode* next = nullptr;
    LinkedListNode* prev = nullptr;
    T item{};
};

// System.Collections.Generic.LinkedList`1: a doubly linked list whose nodes can be kept and
// used for insertion and removal in constant time. A node of another list or of none where a
// member of this list is expected raises InvalidOperationException, as does removing from an
// empty list; a null node raises ArgumentNullException.
template<class T>
class LinkedList final : public corvane::Object
{
public:
    using CorvaneSelf = LinkedList<T>;
    using Super = corvane::Object;
    using Node = LinkedListNode<T>;
    static const corvane::Class& CorvaneStaticClass();

    static LinkedList* New() { return static_cast<LinkedList*>(corvane::NewObject(CorvaneStaticClass())); }

    int32_t get_Count() { return count; }
    Node* get_First() { return head; }
    // With one element, head->prev is the head itself, so first and last are the same node.
    Node* get_Last() { return head != nullptr ? head->prev : nullptr; }

    Node* AddFirst(T value)
    {
        Node* node = Node::New(value);
        AddFirst(node);
        return node;
    }
    void AddFirst(Node* node)
    {
        CheckDetached(node);
        if (head == nullptr)
            InsertIntoEmpty(node);
        else
        {
            InsertBefore(head, node);
            // InsertBefore has put the node between the last and the first, which is the tail
            // position. Moving head onto it is what makes it the first.
            head = node;
        }
    }
    Node* AddLast(T value)
    {
        Node* node = Node::New(value);
        AddLast(node);
        return node;
    }
    // Inserting before head without moving head leaves the node at the end of the ring: with A, B
    // and new X, the order becomes A, B, X.
    void AddLast(Node* node)
    {
        CheckDetached(node);
        if (head == nullptr)
            InsertIntoEmpty(node);
        else
            InsertBefore(head, node);
    }
    Node* AddBefore(Node* node, T value)
    {
        // Checked before the allocation, so a bad anchor raises without creating a node.
        CheckMember(node);
        Node* added = Node::New(value);
        AddBefore(node, added);
        return added;
    }
    void AddBefore(Node* node, Node* newNode)
    {
        CheckMember(node);
        CheckDetached(newNode, "newNode");
        InsertBefore(node, newNode);
        // Without this, a node put before the first one would count as the last.
        if (node == head)
            head = newNode;
    }
    Node* AddAfter(Node* node, T value)
    {
        CheckMember(node);
        Node* added = Node::New(value);
        AddAfter(node, added);
        return added;
    }
    void AddAfter(Node* node, Node* newNode)
    {
        CheckMember(node);
        CheckDetached(newNode, "newNode");
        // After the last node, node->next is head, so the new node lands between the last and the
        // first. Head stays put and the new node becomes the last.
        InsertBefore(node->next, newNode);
    }

    // The first node holding the value by the element type's default equality, or null.
    Node* Find(T value)
    {
        // get_Next gives null on reaching head again, which is what ends the loop in a ring.
        for (Node* node = head; node != nullptr; node = node->get_Next())
        {
            if (DefaultEquals(node->item, value))
                return node;
        }
        return nullptr;
    }
    // Searches from the end backwards, so among duplicates the one nearest the end is returned.
    Node* FindLast(T value)
    {
        for (Node* node = get_Last(); node != nullptr; node = node->get_Previous())
        {
            if (DefaultEquals(node->item, value))
                return node;
        }
        return nullptr;
    }
    bool Contains(T value) { return Find(value) != nullptr; }

    // Removes the first node holding the value; false when there is none.
    bool Remove(T value)
    {
        Node* node = Find(value);
        if (node != nullptr)
            Unlink(node);
        return node != nullptr;
    }
    void Remove(Node* node)
    {
        CheckMember(node);
        Unlink(node);
    }
    void RemoveFirst()
    {
        if (head == nullptr)
            detail::RaiseEmptyLinkedList();
        Unlink(head);
    }
    void RemoveLast()
    {
        if (head == nullptr)
            detail::RaiseEmptyLinkedList();
        Unlink(head->prev);
    }
    // Every node is detached, so nodes kept elsewhere no longer lead into the list.
    void Clear()
    {
        Node* node = head;
        while (node != nullptr)
        {
            // Read before Detach, which wipes the links. Head must also keep its value until the
            // loop is over, since get_Next compares against it to recognise the last node.
            Node* following = node->get_Next();
            Detach(node);
            node = following;
        }
        head = nullptr;
        count = 0;
        ++version;
    }

    // Walks the values first to last; a change to the list after the walk began raises
    // InvalidOperationException at the next step.
    class Walker
    {
    public:
        // Copies the list's version at creation; operator!= compares this copy with the current
        // one.
        Walker(LinkedList* owner, Node* node, int32_t position)
            : m_Owner(owner),
              m_Node(node),
              m_Position(position),
              m_Version(owner->version)
        {
        }
        T operator*() const { return m_Node->item; }
        Walker& operator++()
        {
            // Follows the raw link, which wraps to head after the last node. If the current node
            // was removed meanwhile, this yields null, and the version check in operator!= raises
            // before the loop reads a value.
            m_Node = m_Node->next;
            ++m_Position;
            return *this;
        }
        bool operator!=(const Walker& other) const
        {
            if (m_Version != m_Owner->version)
                detail::RaiseChangedDuringEnumeration();
            // Positions are compared because a ring has no end node: in a list of three, the third
            // step brings m_Node back to head while m_Position becomes 3 and equals that of end().
            return m_Position != other.m_Position;
        }

    private:
        LinkedList* m_Owner;
        Node* m_Node;
        int32_t m_Position;
        int32_t m_Version;
    };
    Walker begin() { return Walker(this, head, 0); }
    Walker end() { return Walker(this, nullptr, count); }
    // Script code's walk: the elements as they were when it started.
    corvane::Object* GetEnumerator() { return SnapshotEnumerator<T>(*this); }

    // Null exactly when count is 0; otherwise the entry point of the ring.
    Node* head = nullptr;
    int32_t count = 0;
    // Raised by each insertion and removal, and by Clear even when the list is already empty.
    int32_t version = 0;

private:
    // Comparing the owner pointer makes this a constant-time test; a detached node fails it too,
    // because its list is null.
    void CheckMember(Node* node)
    {
        if (node == nullptr)
            detail::RaiseArgumentNull("node");
        if (node->list != this)
            detail::RaiseForeignNode();
    }
    // Also refuses a node already in this same list, since linking it twice would break the ring.
    // The parameter name is the one reported for a null node.
    static void CheckDetached(Node* node, const char* parameter = "node")
    {
        if (node == nullptr)
            detail::RaiseArgumentNull(parameter);
        if (node->list != nullptr)
            detail::RaiseNodeInAnotherList();
    }
    // A lone node links to itself both ways, so InsertBefore and Unlink never meet a null
    // neighbour.
    void InsertIntoEmpty(Node* node)
    {
        node->list = this;
        node->next = node;
        node->prev = node;
        head = node;
        ++count;
        ++version;
    }
    void InsertBefore(Node* at, Node* node)
    {
        node->list = this;
        node->next = at;
        node->prev = at->prev;
        // Must come before at->prev is overwritten, as it reaches the old predecessor through it.
        // With a single node, at->prev is at itself, and the two writes close a ring of two.
        at->prev->next = node;
        at->prev = node;
        ++count;
        ++version;
    }
    // Expects a member of this list. Removing A from the ring A, B, C joins C to B and moves head
    // to B; a node that is its own next was the only one, so head becomes null.
    void Unlink(Node* node)
    {
        if (node->next == node)
            head = nullptr;
        else
        {
            node->next->prev = node->prev;
            node->prev->next = node->next;
            if (head == node)
                head = node->next;
        }
        // Done last, because the relinking above reads the node's own links.
        Detach(node);
        --count;
        ++version;
    }
    // Leaves item untouched, so a removed node keeps its value and can be inserted again.
    static void Detach(Node* node)
    {
        node->list = nullptr;
        node->next = nullptr;
        node->prev = nullptr;
    }
};

template<class T>
const corvane::Class& LinkedListNode<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<LinkedListNode>(
        &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "LinkedListNode`1",
        corvane::kClassPublic | corvane::kClassSealed,
        CORVANE_DESCRIBE(LinkedListNode, CORVANE_FIELD(list, corvane::kFieldPrivate),
                         CORVANE_FIELD(next, corvane::kFieldPrivate), CORVANE_FIELD(prev, corvane::kFieldPrivate),
                         CORVANE_FIELD(item, corvane::kFieldPrivate), CORVANE_METHOD(get_List),
                         CORVANE_METHOD(get_Next), CORVANE_METHOD(get_Previous), CORVANE_METHOD(get_Value),
                         CORVANE_METHOD(set_Value)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<LinkedListNodeDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

// The static local builds the class once per element type, on the first call, and later calls
// return the same object.
template<class T>
const corvane::Class& LinkedList<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<LinkedList>(
        &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "LinkedList`1",
        corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(LinkedList, corvane::Implements<ICollection>(), CORVANE_FIELD(head, corvane::kFieldPrivate),
                         CORVANE_FIELD(count, corvane::kFieldPrivate), CORVANE_FIELD(version, corvane::kFieldPrivate),
                         CORVANE_METHOD(get_Count), CORVANE_METHOD(get_First), CORVANE_METHOD(get_Last),
                         CORVANE_METHOD(Contains), CORVANE_METHOD(Clear), CORVANE_METHOD(RemoveFirst),
                         CORVANE_METHOD(RemoveLast),
                         CORVANE_METHOD(GetEnumerator, corvane::kMethodPublic | corvane::kMethodVirtual)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<LinkedListDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}
