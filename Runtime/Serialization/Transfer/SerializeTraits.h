#pragma once

// How each serializable type describes itself to the transfer kinds: its type name, whether it is
// a basic value, a container or a structure, and its transfer. A structure declares
//
//   static const char* GetTypeString();
//   template<class TransferFunction> void Transfer(TransferFunction& transfer);
//
// and may also declare kMinimumStreamedSize (its smallest streamed length in bytes, 1 unless
// given), kMemoryIsStreamLayout (its memory image is its streamed form) and
// kMightContainReferences (false when no reference can be inside it).

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace serialization_detail
{
template<class T>
constexpr size_t MinimumStreamedSizeOf()
{
    if constexpr (requires { T::kMinimumStreamedSize; })
        return T::kMinimumStreamedSize;
    else
        return 1;
}

template<class T>
constexpr bool MemoryIsStreamLayout()
{
    if constexpr (requires { T::kMemoryIsStreamLayout; })
        return T::kMemoryIsStreamLayout;
    else
        return false;
}

template<class T>
constexpr bool MightContainReferences()
{
    if constexpr (requires { T::kMightContainReferences; })
        return T::kMightContainReferences;
    else
        return true;
}
}

// What every traits record tells the transfer kinds: a basic value or not, whether the
// converting reader enters it whatever its stored type name (structures and containers, whose
// members are matched by name), whether a reference can be inside, whether its memory image is
// its streamed form, and its smallest streamed length.
template<bool kBasic, bool kAcceptAny, bool kReferences, bool kMemoryLayout, size_t kMinimumSize>
struct SerializeTraitsProperties
{
    static constexpr bool kIsBasicType = kBasic;
    static constexpr bool kAcceptAnyStoredType = kAcceptAny;
    static constexpr bool kMightContainReferences = kReferences;
    static constexpr bool kMemoryIsStreamLayout = kMemoryLayout;
    static constexpr size_t kMinimumStreamedSize = kMinimumSize;
};

// A structure with its own Transfer member.
template<class T, class Enable = void>
struct SerializeTraits : SerializeTraitsProperties<false, true, serialization_detail::MightContainReferences<T>(),
                                                   serialization_detail::MemoryIsStreamLayout<T>(),
                                                   serialization_detail::MinimumStreamedSizeOf<T>()>
{
    typedef T value_type;

    static const char* GetTypeString() { return T::GetTypeString(); }

    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// A basic value: one node of its width, read and written as its bytes.
template<class T, CommonStringOffset kTypeName>
struct BasicSerializeTraits : SerializeTraitsProperties<true, false, false, true, sizeof(T)>
{
    typedef T value_type;

    static const char* GetTypeString() { return GetCommonString(kTypeName); }

    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

template<>
struct SerializeTraits<bool> : BasicSerializeTraits<bool, kCommonBool>
{
};

// Stored bool bytes copied straight into bools made valid: any byte that is not 0 is true. Readers
// call it right after such a copy, before any of the values is used.
inline void MakeStoredBoolsValid(bool* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t byte;
        __builtin_memcpy(&byte, &values[i], 1);
        values[i] = byte != 0;
    }
}
template<>
struct SerializeTraits<char> : BasicSerializeTraits<char, kCommonChar>
{
};
template<>
struct SerializeTraits<int8_t> : BasicSerializeTraits<int8_t, kCommonSInt8>
{
};
template<>
struct SerializeTraits<uint8_t> : BasicSerializeTraits<uint8_t, kCommonUInt8>
{
};
template<>
struct SerializeTraits<int16_t> : BasicSerializeTraits<int16_t, kCommonSInt16>
{
};
template<>
struct SerializeTraits<uint16_t> : BasicSerializeTraits<uint16_t, kCommonUInt16>
{
};
template<>
struct SerializeTraits<int32_t> : BasicSerializeTraits<int32_t, kCommonInt>
{
};
template<>
struct SerializeTraits<uint32_t> : BasicSerializeTraits<uint32_t, kCommonUnsignedInt>
{
};
template<>
struct SerializeTraits<int64_t> : BasicSerializeTraits<int64_t, kCommonSInt64>
{
};
template<>
struct SerializeTraits<uint64_t> : BasicSerializeTraits<uint64_t, kCommonUInt64>
{
};
// int64_t is long here; long long values are stored the same way.
template<>
struct SerializeTraits<long long> : BasicSerializeTraits<long long, kCommonSInt64>
{
};
template<>
struct SerializeTraits<unsigned long long> : BasicSerializeTraits<unsigned long long, kCommonUInt64>
{
};
template<>
struct SerializeTraits<float> : BasicSerializeTraits<float, kCommonFloat>
{
};
template<>
struct SerializeTraits<double> : BasicSerializeTraits<double, kCommonDouble>
{
};

// What every container shares: a node of the container's type with one "Array" child holding
// "size" and one "data" element; arrays of one-byte elements are followed by 4-byte alignment.
template<class Container, class Element, CommonStringOffset kTypeName, uint32_t kArrayFlags = kNoTransferMetaFlags>
struct ContainerSerializeTraitsBase
    // At least the element count.
    : SerializeTraitsProperties<false, true, SerializeTraits<Element>::kMightContainReferences, false, 4>
{
    typedef Container value_type;
    typedef Element element_type;
    static constexpr bool kAlignAfterArray = SerializeTraits<Element>::kIsBasicType && sizeof(Element) == 1;

    static const char* GetTypeString() { return GetCommonString(kTypeName); }

    template<class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kArrayFlags);
        if constexpr (kAlignAfterArray)
            transfer.Align();
    }
};

// Sequences read in place: ResizeForRead leaves exactly count elements, the new ones
// value-initialised. kIsContiguous containers expose their elements as one block.
template<class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>>
    : ContainerSerializeTraitsBase<std::vector<T, Allocator>, T, kCommonVector>
{
    static constexpr bool kIsSequence = true;
    static constexpr bool kIsContiguous = !std::is_same_v<T, bool>;

    static size_t Size(const std::vector<T, Allocator>& data) { return data.size(); }
    static T* Data(std::vector<T, Allocator>& data) { return data.data(); }

    // The vector ends with capacity equal to the count: growing into storage of exactly that
    // capacity resizes in place, any other change moves the kept elements into exact storage.
    static void ResizeForRead(std::vector<T, Allocator>& data, size_t count, MemoryLabel)
    {
        if (data.capacity() == count)
        {
            data.resize(count);
            return;
        }
        std::vector<T, Allocator> exact(data.get_allocator());
        exact.reserve(count);
        const size_t kept = data.size() < count ? data.size() : count;
        for (size_t i = 0; i < kept; ++i)
            exact.push_back(std::move(data[i]));
        exact.resize(count);
        data.swap(exact);
    }
};

template<class T>
struct SerializeTraits<dynamic_array<T>> : ContainerSerializeTraitsBase<dynamic_array<T>, T, kCommonVector>
{
    static constexpr bool kIsSequence = true;
    static constexpr bool kIsContiguous = true;

    static size_t Size(const dynamic_array<T>& data) { return data.size(); }
    static T* Data(dynamic_array<T>& data) { return data.data(); }

    // An array without a buffer takes the transfer's label first; growth reserves exactly the
    // count; shrinking keeps the capacity.
    static void ResizeForRead(dynamic_array<T>& data, size_t count, MemoryLabel label)
    {
        const size_t oldSize = data.size();
        ResizeLeavingNewUnset(data, count, label);
        // One block operation for plain elements (a font's or a texture's bytes), not one call each.
        if (count > oldSize)
            std::uninitialized_value_construct_n(data.data() + oldSize, count - oldSize);
    }
    // As ResizeForRead, the new elements left unset: for a read that writes every one of them.
    static void ResizeForOverwrite(dynamic_array<T>& data, size_t count,
                                   MemoryLabel label) requires std::is_trivially_copyable_v<T>
    {
        ResizeLeavingNewUnset(data, count, label);
    }

private:
    static void ResizeLeavingNewUnset(dynamic_array<T>& data, size_t count, MemoryLabel label)
    {
        if (data.capacity() == 0)
            data.set_memory_label(label);
        if (count > data.capacity())
            data.reserve(count);
        data.resize_uninitialized(count);
    }
};

// Engine strings: "string" whose "Array" child carries kMetaHideInEditor and is aligned after.
template<MemoryLabel Label>
struct SerializeTraits<BasicCoreString<Label>>
    : ContainerSerializeTraitsBase<BasicCoreString<Label>, char, kCommonString, kMetaHideInEditor>
{
    static constexpr bool kIsSequence = true;
    static constexpr bool kIsContiguous = true;

    static size_t Size(const BasicCoreString<Label>& data) { return data.size(); }
    static char* Data(BasicCoreString<Label>& data) { return data.data(); }
    static void ResizeForRead(BasicCoreString<Label>& data, size_t count, MemoryLabel) { data.resize(count); }
    // The same outcome as ResizeForRead and a copy of the stored bytes, in one step.
    static void AssignForRead(BasicCoreString<Label>& data, const char* bytes, size_t count)
    {
        data.assign(bytes, count);
    }
};

// A pair: "pair" with "first" and "second".
template<class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
    : SerializeTraitsProperties<
          false, true,
          SerializeTraits<First>::kMightContainReferences || SerializeTraits<Second>::kMightContainReferences, false,
          SerializeTraits<First>::kMinimumStreamedSize + SerializeTraits<Second>::kMinimumStreamedSize>
{
    typedef std::pair<First, Second> value_type;

    static const char* GetTypeString() { return GetCommonString(kCommonPair); }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, GetCommonString(kCommonFirst));
        transfer.Transfer(data.second, GetCommonString(kCommonSecond));
    }
};

// Ordered sets: "set" of their elements; read by clearing and inserting.
template<class Key, class Compare, class Allocator>
struct SerializeTraits<std::set<Key, Compare, Allocator>>
    : ContainerSerializeTraitsBase<std::set<Key, Compare, Allocator>, Key, kCommonSet>
{
    typedef std::set<Key, Compare, Allocator> Set;
    static constexpr bool kIsSequence = false;
    static constexpr bool kIsContiguous = false;

    static size_t Size(const Set& data) { return data.size(); }
    static void Clear(Set& data) { data.clear(); }
    static void Insert(Set& data, Key&& element) { data.insert(std::move(element)); }
};

// Maps: "map" whose elements are "pair"s; read by clearing and inserting.
template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
    : ContainerSerializeTraitsBase<std::map<Key, Value, Compare, Allocator>, std::pair<Key, Value>, kCommonMap>
{
    typedef std::map<Key, Value, Compare, Allocator> Map;
    static constexpr bool kIsSequence = false;
    static constexpr bool kIsContiguous = false;

    static size_t Size(const Map& data) { return data.size(); }
    static void Clear(Map& data) { data.clear(); }
    static void Insert(Map& data, std::pair<Key, Value>&& element) { data.insert(std::move(element)); }
};

// Multimaps: stored as maps ("map" of "pair"s); equal keys keep their order both ways.
template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
    : ContainerSerializeTraitsBase<std::multimap<Key, Value, Compare, Allocator>, std::pair<Key, Value>, kCommonMap>
{
    typedef std::multimap<Key, Value, Compare, Allocator> Map;
    static constexpr bool kIsSequence = false;
    static constexpr bool kIsContiguous = false;

    static size_t Size(const Map& data) { return data.size(); }
    static void Clear(Map& data) { data.clear(); }
    static void Insert(Map& data, std::pair<Key, Value>&& element) { data.insert(std::move(element)); }
};
