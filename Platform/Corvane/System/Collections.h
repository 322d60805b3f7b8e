#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Interfaces.h"

namespace System::Collections
{
// A growable list of objects.
class ArrayList : public corvane::Object
{
    CORVANE_CLASS(ArrayList, corvane::Object)

    int32_t get_Count() { return _size; }
    // Out-of-range indices raise System.ArgumentOutOfRangeException.
    corvane::Object* get_Item(int32_t index);
    void set_Item(int32_t index, corvane::Object* value);
    int32_t Add(corvane::Object* value);
    void Insert(int32_t index, corvane::Object* value);
    void RemoveAt(int32_t index);
    void Remove(corvane::Object* value);
    void Clear();
    // Equality as Object.Equals gives it.
    int32_t IndexOf(corvane::Object* value);
    bool Contains(corvane::Object* value) { return IndexOf(value) >= 0; }
    corvane::Object* GetEnumerator();

private:
    friend class ArrayListEnumerator;
    void EnsureCapacity(int32_t count);

    corvane::Array<corvane::Object*>* _items = nullptr;
    int32_t _size = 0;
    int32_t _version = 0;
};

class ArrayListEnumerator : public corvane::Object
{
    CORVANE_CLASS(ArrayListEnumerator, corvane::Object)

    static ArrayListEnumerator* New(ArrayList* list);
    // A list changed since the enumeration began raises System.InvalidOperationException.
    bool MoveNext();
    corvane::Object* get_Current();
    void Reset();

private:
    ArrayList* _list = nullptr;
    int32_t _index = -1;
    int32_t _version = 0;
};

// Walks the elements of a one-dimensional array in order; value-type elements come boxed.
class ArrayEnumerator : public corvane::Object
{
    CORVANE_CLASS(ArrayEnumerator, corvane::Object)

    // A null array raises System.NullReferenceException.
    static ArrayEnumerator* New(corvane::ArrayBase* array);
    bool MoveNext();
    corvane::Object* get_Current();
    void Reset() { _index = -1; }

private:
    corvane::ArrayBase* _array = nullptr;
    int32_t _index = -1;
};

// The enumerator script code gets from a generic collection that C++ code walks with begin and
// end: a copy of the elements taken when the walk starts, walked in the collection's order.
template<class T, class Collection>
corvane::Object* SnapshotEnumerator(Collection& collection)
{
    auto* copy = corvane::Array<T>::New(collection.get_Count());
    size_t index = 0;
    for (T value : collection)
        copy->UncheckedAt(index++) = value;
    return ArrayEnumerator::New(copy);
}

class HashtableEntry : public corvane::Object
{
    CORVANE_CLASS(HashtableEntry, corvane::Object)
    corvane::Object* key = nullptr;
    corvane::Object* value = nullptr;
    HashtableEntry* next = nullptr;
    int32_t hash = 0;
};

// Keys hashed and compared by Object.GetHashCode and Object.Equals; a null key raises
// System.ArgumentNullException.
class Hashtable : public corvane::Object
{
    CORVANE_CLASS(Hashtable, corvane::Object)

    int32_t get_Count() { return _count; }
    // Null for a key that is not there.
    corvane::Object* get_Item(corvane::Object* key);
    void set_Item(corvane::Object* key, corvane::Object* value);
    // A key already there raises System.ArgumentException.
    void Add(corvane::Object* key, corvane::Object* value);
    bool ContainsKey(corvane::Object* key) { return Find(key) != nullptr; }
    bool Contains(corvane::Object* key) { return ContainsKey(key); }
    void Remove(corvane::Object* key);
    void Clear();
    corvane::Object* GetEnumerator();

private:
    friend class HashtableEnumerator;
    HashtableEntry* Find(corvane::Object* key);
    void Insert(corvane::Object* key, corvane::Object* value, bool add);
    void Grow();

    corvane::Array<HashtableEntry*>* _buckets = nullptr;
    int32_t _count = 0;
    int32_t _version = 0;
};

class HashtableEnumerator : public corvane::Object
{
    CORVANE_CLASS(HashtableEnumerator, corvane::Object)

    static HashtableEnumerator* New(Hashtable* table);
    bool MoveNext();
    // The current entry, boxed as a DictionaryEntry.
    corvane::Object* get_Current();
    corvane::Object* get_Key();
    corvane::Object* get_Value();
    DictionaryEntry get_Entry();
    void Reset();

private:
    HashtableEntry* CurrentEntry();

    Hashtable* _table = nullptr;
    HashtableEntry* _entry = nullptr;
    int32_t _bucket = -1;
    int32_t _version = 0;
};
}
