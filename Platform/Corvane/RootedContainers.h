#pragma once

#include "Platform/Corvane/GCHeap.h"

#include <gc/gc_allocator.h>

#include <map>
#include <unordered_map>
#include <vector>

// Containers for script references kept in native memory: their storage comes from the
// collector's uncollectable heap, so it is scanned for references but never collected. Use them
// wherever engine code keeps script objects in a container; a std container with the standard
// allocator hides its elements from the collector.

namespace corvane
{
template<class T>
using RootedVector = std::vector<T, traceable_allocator<T>>;

template<class Key, class Value, class Less = std::less<Key>>
using RootedMap = std::map<Key, Value, Less, traceable_allocator<std::pair<const Key, Value>>>;

template<class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
using RootedUnorderedMap =
    std::unordered_map<Key, Value, Hash, Equal, traceable_allocator<std::pair<const Key, Value>>>;
}
