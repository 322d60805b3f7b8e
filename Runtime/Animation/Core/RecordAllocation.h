#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/OffsetPtr.h"

#include <cstring>
#include <new>

namespace halvorn::memory
{
// A value-initialised record (alignment 8) whose field points at count zeroed elements (left null
// for 0). Null, with nothing kept, when the allocator cannot serve either part or the size
// overflows: allocators that serve a fixed buffer run out as a matter of course.
template<class Record, class Element>
Record* CreateRecordWithArray(Allocator& allocator, OffsetPtr<Element> Record::*field, uint64_t count,
                              uint64_t alignment)
{
    uint64_t bytes;
    if (__builtin_mul_overflow(count, sizeof(Element), &bytes))
        return nullptr;
    void* memory = allocator.Allocate(sizeof(Record), 8);
    if (memory == nullptr)
        return nullptr;
    Record* record = new (memory) Record{};
    if (count == 0)
        return record;
    void* elements = allocator.Allocate(bytes, alignment);
    if (elements == nullptr)
    {
        allocator.Deallocate(record);
        return nullptr;
    }
    memset(elements, 0, bytes);
    (record->*field) = static_cast<Element*>(elements);
    return record;
}

// Frees what CreateRecordWithArray made; null is ignored.
template<class Record, class Element>
void DestroyRecordWithArray(Allocator& allocator, Record* record, OffsetPtr<Element> Record::*field)
{
    if (record == nullptr)
        return;
    allocator.Deallocate((record->*field).Get());
    allocator.Deallocate(record);
}
}
