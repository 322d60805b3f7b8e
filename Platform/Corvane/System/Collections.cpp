/*
 * Implements an object list, a chained hash table and the enumerators that walk them and plain
 * arrays, then defines these classes for the core library. The list and the table make their
 * storage on the first insertion, so a null storage pointer means empty. Each change to a list or
 * table raises its version number; its enumerators copy that number when made and compare it in
 * MoveNext and Reset, so a walk over a changed collection raises. An enumerator starts before the
 * first element, so MoveNext must return true before the current element is read.
 */
#include "Platform/Corvane/System/Collections.h"

#include "Platform/Corvane/Exceptions.h"

#include <cstring>

namespace System::Collections
{
namespace
{
using corvane::Object;

[[noreturn]] void RaiseOutOfRange(const char* parameter)
{
    const std::string message =
        std::string("Index was out of range. Must be non-negative and less than the size of the collection.\n"
                    "Parameter name: ") +
        parameter;
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                            message.c_str());
}

[[noreturn]] void RaiseChangedDuringEnumeration()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                            "Collection was modified; enumeration operation may not execute.");
}

// Identity is tested first, which also makes two nulls equal and spares the virtual call. Equals
// is called on the first argument, so callers pass the stored object there; a null first argument
// matches nothing but null.
bool SameObject(Object* first, Object* second)
{
    return first == second || (first != nullptr && first->Equals(second));
}
}

Object* ArrayList::get_Item(int32_t index)
{
    // This check also covers a list without storage: _size is then 0, so every index raises before
    // _items is touched.
    if (index < 0 || index >= _size)
        RaiseOutOfRange("index");
    return _items->UncheckedAt(static_cast<size_t>(index));
}

void ArrayList::set_Item(int32_t index, Object* value)
{
    if (index < 0 || index >= _size)
        RaiseOutOfRange("index");
    _items->UncheckedAt(static_cast<size_t>(index)) = value;
    // Replacing an element counts as a change, so enumerators already running over the list raise
    // on their next MoveNext.
    ++_version;
}

// Makes room for count elements but leaves _size alone. Capacity goes from 0 to 4 and then
// doubles, so adding a fifth element to a full array of 4 makes one of 8.
void ArrayList::EnsureCapacity(int32_t count)
{
    const size_t capacity = _items != nullptr ? _items->GetLength() : 0;
    if (static_cast<size_t>(count) <= capacity)
        return;
    size_t grown = capacity == 0 ? 4 : capacity * 2;
    // Covers a request that doubling does not reach.
    if (grown < static_cast<size_t>(count))
        grown = static_cast<size_t>(count);
    // The new array replaces _items only after the old elements are copied into it. The _size test
    // keeps the copy from reading through a null _items.
    auto* items = corvane::Array<Object*>::New(static_cast<int64_t>(grown));
    if (_size > 0)
        memcpy(items->Data(), _items->Data(), static_cast<size_t>(_size) * sizeof(Object*));
    _items = items;
}

int32_t ArrayList::Add(Object* value)
{
    EnsureCapacity(_size + 1);
    _items->UncheckedAt(static_cast<size_t>(_size)) = value;
    ++_version;
    // Returns the index the value was stored at, which is the size before the increment.
    return _size++;
}

void ArrayList::Insert(int32_t index, Object* value)
{
    // An index equal to _size is allowed here and appends.
    if (index < 0 || index > _size)
        RaiseOutOfRange("index");
    EnsureCapacity(_size + 1);
    // Fetch the data pointer only after EnsureCapacity, which may have replaced the array.
    Object** items = _items->Data();
    // The ranges overlap, hence memmove. With 3 elements and index 1, the elements at 1 and 2 move
    // to 2 and 3, freeing slot 1; with index 3 nothing moves.
    memmove(items + index + 1, items + index, static_cast<size_t>(_size - index) * sizeof(Object*));
    items[index] = value;
    ++_size;
    ++_version;
}

void ArrayList::RemoveAt(int32_t index)
{
    if (index < 0 || index >= _size)
        RaiseOutOfRange("index");
    Object** items = _items->Data();
    memmove(items + index, items + index + 1, static_cast<size_t>(_size - index - 1) * sizeof(Object*));
    // After the shift the last slot still holds a duplicate reference. Nulling it keeps slots past
    // _size from holding on to removed objects.
    items[--_size] = nullptr;
    ++_version;
}

void ArrayList::Remove(Object* value)
{
    // Removes the first match only. A value that is not found leaves both the list and its version
    // unchanged, so running enumerators stay valid.
    const int32_t index = IndexOf(value);
    if (index >= 0)
        RemoveAt(index);
}

void ArrayList::Clear()
{
    // Drops the references but keeps the array, so refilling the list needs no new storage up to
    // the old capacity. The test also guards a null _items.
    if (_size > 0)
        memset(_items->Data(), 0, static_cast<size_t>(_size) * sizeof(Object*));
    _size = 0;
    ++_version;
}

int32_t ArrayList::IndexOf(Object* value)
{
    // A linear search from the front. A null value finds the first null element.
    for (int32_t i = 0; i < _size; ++i)
    {
        if (SameObject(_items->UncheckedAt(static_cast<size_t>(i)), value))
            return i;
    }
    return -1;
}

Object* ArrayList::GetEnumerator()
{
    return ArrayListEnumerator::New(this);
}

ArrayListEnumerator* ArrayListEnumerator::New(ArrayList* list)
{
    auto* enumerator = static_cast<ArrayListEnumerator*>(corvane::NewObject(corvane::ClassOf<ArrayListEnumerator>()));
    enumerator->_list = list;
    // Ties the enumerator to the list as it is now; Reset does not refresh this number, so after a
    // change a new enumerator is needed.
    enumerator->_version = list->_version;
    return enumerator;
}

bool ArrayListEnumerator::MoveNext()
{
    if (_version != _list->_version)
        RaiseChangedDuringEnumeration();
    // At the end the index is parked at _size, so get_Current raises and further calls keep
    // returning false. For 2 elements the index runs -1, 0, 1, then 2 with a false result.
    if (_index + 1 >= _list->_size)
    {
        _index = _list->_size;
        return false;
    }
    ++_index;
    return true;
}

Object* ArrayListEnumerator::get_Current()
{
    // Rejects both the start position -1 and the parked end position. The version is not compared
    // here, so the element is read from the list as it stands at the time of the call.
    if (_index < 0 || _index >= _list->_size)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "Enumeration has either not started or has already finished.");
    return _list->_items->UncheckedAt(static_cast<size_t>(_index));
}

void ArrayListEnumerator::Reset()
{
    if (_version != _list->_version)
        RaiseChangedDuringEnumeration();
    _index = -1;
}

// An array's length is fixed, so this enumerator keeps no version. Elements are read when asked
// for, so a write to the array during the walk shows in later reads.
ArrayEnumerator* ArrayEnumerator::New(corvane::ArrayBase* array)
{
    if (array == nullptr)
        corvane::Raise(nullptr);
    auto* enumerator = static_cast<ArrayEnumerator*>(corvane::NewObject(corvane::ClassOf<ArrayEnumerator>()));
    enumerator->_array = array;
    return enumerator;
}

bool ArrayEnumerator::MoveNext()
{
    const int32_t length = static_cast<int32_t>(_array->GetLength());
    if (_index + 1 >= length)
    {
        _index = length;
        return false;
    }
    ++_index;
    return true;
}

Object* ArrayEnumerator::get_Current()
{
    if (_index < 0 || _index >= static_cast<int32_t>(_array->GetLength()))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "Enumeration has either not started or has already finished.");
    const corvane::Class& element = _array->GetElementClass();
    void* address = _array->GetElementAddress(static_cast<size_t>(_index));
    // For a value type the address points at the value itself, which gets boxed on each call; for
    // a reference type it points at a slot holding the object pointer.
    return element.IsValueType() ? corvane::Box(element, address) : *static_cast<Object**>(address);
}

// Returns the entry for a key, or null. Reads, insertions and removals all go through here, so
// this is where a null key is rejected, even on an empty table.
HashtableEntry* Hashtable::Find(Object* key)
{
    if (key == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("key"));
    if (_buckets == nullptr)
        return nullptr;
    const int32_t hash = key->GetHashCode();
    // The cast to unsigned keeps a negative hash code from giving a negative bucket: -1 becomes
    // 4294967295, which in 11 buckets lands in bucket 3. Insert, Grow and Remove must reduce the
    // hash in the same way or entries are lost.
    const size_t bucket = static_cast<uint32_t>(hash) % _buckets->GetLength();
    for (HashtableEntry* entry = _buckets->UncheckedAt(bucket); entry != nullptr; entry = entry->next)
    {
        // Comparing stored hashes first limits Equals calls to likely matches. It also means that
        // a key whose hash code changes after insertion is no longer found.
        if (entry->hash == hash && SameObject(entry->key, key))
            return entry;
    }
    return nullptr;
}

// Moves all entries to a larger bucket array; the sizes run 11, 23, 47 and so on. Entries are
// relinked rather than copied, and their stored hashes are used, so no key code runs here. The
// version is left to Insert, the caller.
void Hashtable::Grow()
{
    const size_t capacity = _buckets != nullptr ? _buckets->GetLength() * 2 + 1 : 11;
    auto* buckets = corvane::Array<HashtableEntry*>::New(static_cast<int64_t>(capacity));
    if (_buckets != nullptr)
    {
        for (HashtableEntry* head : *_buckets)
        {
            while (head != nullptr)
            {
                // Save the successor first, because linking the entry into its new chain
                // overwrites next.
                HashtableEntry* next = head->next;
                HashtableEntry*& slot = buckets->UncheckedAt(static_cast<uint32_t>(head->hash) % capacity);
                head->next = slot;
                slot = head;
                head = next;
            }
        }
    }
    _buckets = buckets;
}

// Shared by Add and set_Item; the add flag decides whether an existing key is an error or has its
// value replaced.
void Hashtable::Insert(Object* key, Object* value, bool add)
{
    if (HashtableEntry* entry = Find(key))
    {
        if (add)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                    "Item has already been added.");
        entry->value = value;
        ++_version;
        return;
    }
    // Grows at three quarters full, before the new entry is linked. With 11 buckets the limit is
    // 33 / 4 = 8, so the ninth entry takes the table to 23 buckets.
    if (_buckets == nullptr || static_cast<size_t>(_count) >= _buckets->GetLength() * 3 / 4)
        Grow();
    auto* entry = static_cast<HashtableEntry*>(corvane::NewObject(corvane::ClassOf<HashtableEntry>()));
    entry->key = key;
    entry->value = value;
    entry->hash = key->GetHashCode();
    // The bucket must be worked out after Grow, since the bucket count may have changed. The new
    // entry goes to the head of its chain.
    HashtableEntry*& slot = _buckets->UncheckedAt(static_cast<uint32_t>(entry->hash) % _buckets->GetLength());
    entry->next = slot;
    slot = entry;
    ++_count;
    ++_version;
}

Object* Hashtable::get_Item(Object* key)
{
    // A null result can mean a missing key or a stored null; ContainsKey tells them apart.
    HashtableEntry* entry = Find(key);
    return entry != nullptr ? entry->value : nullptr;
}

void Hashtable::set_Item(Object* key, Object* value)
{
    Insert(key, value, false);
}

void Hashtable::Add(Object* key, Object* value)
{
    Insert(key, value, true);
}

void Hashtable::Remove(Object* key)
{
    HashtableEntry* entry = Find(key);
    if (entry == nullptr)
        return;
    // Walks the links rather than the entries, so unlinking the head of a chain needs no special
    // case. The loop ends because Find has just met the entry in this same bucket.
    HashtableEntry** link = &_buckets->UncheckedAt(static_cast<uint32_t>(entry->hash) % _buckets->GetLength());
    while (*link != entry)
        link = &(*link)->next;
    *link = entry->next;
    --_count;
    ++_version;
}

void Hashtable::Clear()
{
    // Drops the whole bucket array, so the next insertion starts again at 11 buckets.
    _buckets = nullptr;
    _count = 0;
    ++_version;
}

Object* Hashtable::GetEnumerator()
{
    return HashtableEnumerator::New(this);
}

HashtableEnumerator* HashtableEnumerator::New(Hashtable* table)
{
    auto* enumerator = static_cast<HashtableEnumerator*>(corvane::NewObject(corvane::ClassOf<HashtableEnumerator>()));
    enumerator->_table = table;
    enumerator->_version = table->_version;
    return enumerator;
}

// Finishes the current chain, then looks for the next bucket that is not empty. The order is thus
// by bucket, with the newest insertion first in a chain until Grow relinks it, and not the order
// of insertion.
bool HashtableEnumerator::MoveNext()
{
    if (_version != _table->_version)
        RaiseChangedDuringEnumeration();
    if (_entry != nullptr)
        _entry = _entry->next;
    const int32_t bucketCount = _table->_buckets != nullptr ? static_cast<int32_t>(_table->_buckets->GetLength()) : 0;
    while (_entry == nullptr && _bucket + 1 < bucketCount)
        _entry = _table->_buckets->UncheckedAt(static_cast<size_t>(++_bucket));
    // Parks the position past the last bucket, so later calls return false until Reset. A table
    // without buckets gets here on the first call.
    if (_entry == nullptr)
        _bucket = bucketCount;
    return _entry != nullptr;
}

HashtableEntry* HashtableEnumerator::CurrentEntry()
{
    // The entry is null both before the first MoveNext and after the last, so one test covers
    // both. The version is not compared here.
    if (_entry == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "Enumeration has either not started or has already finished.");
    return _entry;
}

Object* HashtableEnumerator::get_Current()
{
    // The key and value are copied into the box, so a box already handed out does not follow later
    // changes to the entry.
    const DictionaryEntry entry = get_Entry();
    return corvane::Box(corvane::ClassOf<DictionaryEntry>(), &entry);
}

Object* HashtableEnumerator::get_Key()
{
    return CurrentEntry()->key;
}

Object* HashtableEnumerator::get_Value()
{
    return CurrentEntry()->value;
}

DictionaryEntry HashtableEnumerator::get_Entry()
{
    HashtableEntry* entry = CurrentEntry();
    return DictionaryEntry{entry->key, entry->value};
}

void HashtableEnumerator::Reset()
{
    if (_version != _table->_version)
        RaiseChangedDuringEnumeration();
    _entry = nullptr;
    _bucket = -1;
}
}

using namespace corvane;
using namespace System::Collections;

// The quoted names are not always the C++ ones: ArrayListEnumerator is defined as
// ArrayListEnumeratorSimple, ArrayEnumerator as SZArrayEnumerator in System, and HashtableEntry as
// bucket. A renamed or added member has to be carried over to these lists by hand.
CORVANE_DEFINE_CLASS(
    ArrayList, CoreLibrary, "System.Collections", "ArrayList", kClassPublic | kClassSerializable, Implements<IList>(),
    CORVANE_FIELD(_items, kFieldPrivate), CORVANE_FIELD(_size, kFieldPrivate), CORVANE_FIELD(_version, kFieldPrivate),
    CORVANE_METHOD(get_Count, kMethodPublic | kMethodVirtual), CORVANE_METHOD(get_Item, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(set_Item, kMethodPublic | kMethodVirtual), CORVANE_METHOD(Add, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(Insert, kMethodPublic | kMethodVirtual), CORVANE_METHOD(RemoveAt, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(Remove, kMethodPublic | kMethodVirtual), CORVANE_METHOD(Clear, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(IndexOf, kMethodPublic | kMethodVirtual), CORVANE_METHOD(Contains, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(GetEnumerator, kMethodPublic | kMethodVirtual))
CORVANE_DEFINE_CLASS(ArrayListEnumerator, CoreLibrary, "System.Collections", "ArrayListEnumeratorSimple",
                     kClassNestedPrivate | kClassSealed, NestedIn<ArrayList>(), Implements<IEnumerator>(),
                     CORVANE_FIELD(_list, kFieldPrivate), CORVANE_FIELD(_index, kFieldPrivate),
                     CORVANE_FIELD(_version, kFieldPrivate), CORVANE_METHOD(MoveNext, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(get_Current, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(Reset, kMethodPublic | kMethodVirtual))
CORVANE_DEFINE_CLASS(ArrayEnumerator, CoreLibrary, "System", "SZArrayEnumerator", kClassNestedPrivate | kClassSealed,
                     Implements<IEnumerator>(), CORVANE_FIELD(_array, kFieldPrivate),
                     CORVANE_FIELD(_index, kFieldPrivate), CORVANE_METHOD(MoveNext, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(get_Current, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(Reset, kMethodPublic | kMethodVirtual))
CORVANE_DEFINE_CLASS(HashtableEntry, CoreLibrary, "System.Collections", "bucket", kClassNestedPrivate | kClassSealed,
                     NestedIn<Hashtable>(), CORVANE_FIELD(key, kFieldPublic), CORVANE_FIELD(value, kFieldPublic),
                     CORVANE_FIELD(next, kFieldPublic), CORVANE_FIELD(hash, kFieldPublic))
CORVANE_DEFINE_CLASS(
    Hashtable, CoreLibrary, "System.Collections", "Hashtable", kClassPublic | kClassSerializable,
    Implements<IDictionary>(), CORVANE_FIELD(_buckets, kFieldPrivate), CORVANE_FIELD(_count, kFieldPrivate),
    CORVANE_FIELD(_version, kFieldPrivate), CORVANE_METHOD(get_Count, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(get_Item, kMethodPublic | kMethodVirtual), CORVANE_METHOD(set_Item, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(Add, kMethodPublic | kMethodVirtual), CORVANE_METHOD(ContainsKey, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(Contains, kMethodPublic | kMethodVirtual), CORVANE_METHOD(Remove, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(Clear, kMethodPublic | kMethodVirtual),
    CORVANE_METHOD(GetEnumerator, kMethodPublic | kMethodVirtual))
CORVANE_DEFINE_CLASS(HashtableEnumerator, CoreLibrary, "System.Collections", "HashtableEnumerator",
                     kClassNestedPrivate | kClassSealed, NestedIn<Hashtable>(), Implements<IDictionaryEnumerator>(),
                     CORVANE_FIELD(_table, kFieldPrivate), CORVANE_FIELD(_entry, kFieldPrivate),
                     CORVANE_FIELD(_bucket, kFieldPrivate), CORVANE_FIELD(_version, kFieldPrivate),
                     CORVANE_METHOD(MoveNext, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(get_Current, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(get_Key, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(get_Value, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(get_Entry, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(Reset, kMethodPublic | kMethodVirtual))
