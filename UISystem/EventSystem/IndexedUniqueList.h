#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "UISystem/UISystemAssembly.h"

// A list that never holds an item twice, with constant-time membership and removal through a
// dictionary from item to position. Removal moves the last item into the gap, so order is kept
// only by adding and sorting. Iterate by position and count: enumeration is not offered.

class IndexedUniqueListDefinition : public corvane::Object
{
    CORVANE_CLASS(IndexedUniqueListDefinition, corvane::Object)
};

namespace detail
{
[[noreturn]] void RaisePositionalInsertNotSupported();
[[noreturn]] void RaiseEnumerationNotImplemented();
}

template<class T>
class IndexedUniqueList : public corvane::Object
{
public:
    using CorvaneSelf = IndexedUniqueList;
    using Super = corvane::Object;
    using Items = System::Collections::Generic::List<T>;
    using Positions = System::Collections::Generic::Dictionary<T, int32_t>;
    static const corvane::Class& CorvaneStaticClass();

    static IndexedUniqueList* New()
    {
        auto* made = static_cast<IndexedUniqueList*>(corvane::NewObject(CorvaneStaticClass()));
        made->m_List = Items::New();
        made->m_Index = Positions::New();
        return made;
    }

    // An item already present raises the dictionary's duplicate-key error and changes nothing.
    void Add(T item)
    {
        m_Index->Add(item, m_List->get_Count());
        m_List->Add(item);
    }
    bool AddUnique(T item)
    {
        if (m_Index->ContainsKey(item))
            return false;
        Add(item);
        return true;
    }
    bool Remove(T item)
    {
        int32_t position = 0;
        if (!m_Index->TryGetValue(item, &position))
            return false;
        RemoveAt(position);
        return true;
    }
    // Moves the last item into the position, so removal costs constant time.
    void RemoveAt(int32_t position)
    {
        T removed = m_List->get_Item(position);
        m_Index->Remove(removed);
        const int32_t last = m_List->get_Count() - 1;
        if (position != last)
        {
            T moved = m_List->get_Item(last);
            m_List->set_Item(position, moved);
            m_Index->set_Item(moved, position);
        }
        m_List->RemoveAt(last);
    }
    bool Contains(T item) { return m_Index->ContainsKey(item); }
    int32_t IndexOf(T item)
    {
        int32_t position = -1;
        return m_Index->TryGetValue(item, &position) ? position : -1;
    }
    int32_t get_Count() { return m_List->get_Count(); }
    bool get_IsReadOnly() { return false; }
    T get_Item(int32_t position) { return m_List->get_Item(position); }
    // The value takes the place of the item at the position. A value held elsewhere in the list
    // raises the duplicate-key error and changes nothing.
    void set_Item(int32_t position, T value)
    {
        T replaced = m_List->get_Item(position);
        if (replaced == value)
            return;
        m_Index->Add(value, position);
        m_Index->Remove(replaced);
        m_List->set_Item(position, value);
    }
    void CopyTo(corvane::Array<T>* array, int32_t start)
    {
        if (array == nullptr)
            System::Collections::Generic::detail::RaiseArgumentNull("array");
        const int32_t count = m_List->get_Count();
        if (start < 0 || static_cast<int64_t>(start) + count > static_cast<int64_t>(array->GetLength()))
            System::Collections::Generic::detail::RaiseArgument(
                "Destination array was not long enough. Check destIndex and length, and the array's lower bounds.");
        for (int32_t i = 0; i < count; ++i)
            (*array)[static_cast<size_t>(start + i)] = m_List->get_Item(i);
    }
    void Clear()
    {
        m_List->Clear();
        m_Index->Clear();
    }
    // Removes every item the predicate holds for; a removal refills the position from the end,
    // so the same position is tested again.
    void RemoveAll(System::Predicate<T>* match)
    {
        auto holds = System::Collections::Generic::Calling(match);
        for (int32_t position = 0; position < m_List->get_Count();)
        {
            T item = m_List->get_Item(position);
            if (holds(item))
                Remove(item);
            else
                ++position;
        }
    }
    void Sort(System::Comparison<T>* comparison)
    {
        m_List->Sort(System::Collections::Generic::Calling(comparison));
        for (int32_t position = 0; position < m_List->get_Count(); ++position)
            m_Index->set_Item(m_List->get_Item(position), position);
    }
    [[noreturn]] void Insert(int32_t, T) { detail::RaisePositionalInsertNotSupported(); }
    [[noreturn]] corvane::Object* GetEnumerator() { detail::RaiseEnumerationNotImplemented(); }

    Items* m_List = nullptr;
    Positions* m_Index = nullptr;
};

template<class T>
const corvane::Class& IndexedUniqueList<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<IndexedUniqueList>(
        &UISystemAssembly().GetImage(), "KestrumEngine.UI.Collections", "IndexedUniqueList`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(IndexedUniqueList, CORVANE_FIELD(m_List, corvane::kFieldPrivate),
                         CORVANE_FIELD(m_Index, corvane::kFieldPrivate), CORVANE_METHOD(Add), CORVANE_METHOD(AddUnique),
                         CORVANE_METHOD(Remove), CORVANE_METHOD(RemoveAt), CORVANE_METHOD(Contains),
                         CORVANE_METHOD(IndexOf), CORVANE_METHOD(get_Count), CORVANE_METHOD(get_IsReadOnly),
                         CORVANE_METHOD(get_Item), CORVANE_METHOD(set_Item), CORVANE_METHOD(Clear)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<IndexedUniqueListDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
