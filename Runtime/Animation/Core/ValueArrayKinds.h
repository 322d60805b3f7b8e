#pragma once

#include "Runtime/Animation/Core/ValueArray.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

// The walks over the six kinds of value array records that the operations share (this folder's
// own helpers). Kinds come in record order: bools, ints, floats, positions, quaternions, scales.
namespace halvorn
{
constexpr int kValueKindCount = 6;

// fn(kind index, count, array) for each kind.
template<class Record, class Fn>
void ForEachValueKind(Record& record, Fn&& fn)
{
    fn(0, record.m_BoolCount, record.m_BoolValues);
    fn(1, record.m_IntCount, record.m_IntValues);
    fn(2, record.m_FloatCount, record.m_FloatValues);
    fn(3, record.m_PositionCount, record.m_PositionValues);
    fn(4, record.m_QuaternionCount, record.m_QuaternionValues);
    fn(5, record.m_ScaleCount, record.m_ScaleValues);
}

// Records made from one description have equal counts; a walk over several never passes the
// shortest of them.
inline uint32_t ShortestValueCount(std::initializer_list<uint32_t> counts)
{
    return std::min(counts);
}

// fn(shortest count, array of each record...) for each kind of several records.
template<class Fn, class... Records>
void ForEachValueKindOf(Fn&& fn, Records&... records)
{
    fn(ShortestValueCount({records.m_BoolCount...}), records.m_BoolValues.Get()...);
    fn(ShortestValueCount({records.m_IntCount...}), records.m_IntValues.Get()...);
    fn(ShortestValueCount({records.m_FloatCount...}), records.m_FloatValues.Get()...);
    fn(ShortestValueCount({records.m_PositionCount...}), records.m_PositionValues.Get()...);
    fn(ShortestValueCount({records.m_QuaternionCount...}), records.m_QuaternionValues.Get()...);
    fn(ShortestValueCount({records.m_ScaleCount...}), records.m_ScaleValues.Get()...);
}

template<class Pointer>
using ValueKindElement = std::remove_pointer_t<decltype(std::declval<Pointer>().Get())>;

// One header allocation (alignment 8) plus one zeroed array per non-empty kind, each aligned to
// its element; null, with nothing kept, when the allocator cannot serve a part or a size overflows.
template<class Record>
Record* CreateValueKindRecord(const uint32_t (&counts)[kValueKindCount], memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Record), 8);
    if (memory == nullptr)
        return nullptr;
    Record* record = new (memory) Record{};
    bool failed = false;
    ForEachValueKind(*record, [&](int kind, uint32_t& count, auto& values) {
        using Element = ValueKindElement<decltype(values)>;
        if (failed || counts[kind] == 0)
            return;
        uint64_t bytes = 0;
        void* elements = __builtin_mul_overflow(uint64_t(counts[kind]), sizeof(Element), &bytes)
                             ? nullptr
                             : allocator.Allocate(bytes, alignof(Element));
        if (elements == nullptr)
        {
            failed = true;
            return;
        }
        memset(elements, 0, bytes);
        values = static_cast<Element*>(elements);
        count = counts[kind];
    });
    if (!failed)
        return record;
    ForEachValueKind(*record, [&](int, uint32_t&, auto& values) { allocator.Deallocate(values.Get()); });
    allocator.Deallocate(record);
    return nullptr;
}

template<class Record>
void DestroyValueKindRecord(Record* record, memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    ForEachValueKind(*record, [&](int, uint32_t&, auto& values) { allocator.Deallocate(values.Get()); });
    allocator.Deallocate(record);
}
}
