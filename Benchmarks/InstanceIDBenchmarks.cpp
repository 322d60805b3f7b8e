// The step under every reference: instance ID -> object over 1 M live objects, against a standard
// unordered map holding the same objects; and object creation plus destruction through the class
// registry against allocating, entering, removing and freeing an object of the same size by hand.
// Each benchmark makes its live objects and destroys them again, so no later benchmark runs
// beside them.

#include "Benchmarks/BenchmarkObjectModel.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/SystemAllocator.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kLiveObjects = 1000000;

template<class Value>
using SystemUnorderedMap = std::unordered_map<int32_t, Value, std::hash<int32_t>, std::equal_to<int32_t>,
                                              SystemAllocator<std::pair<const int32_t, Value>>>;

// 1 M registered engine objects for as long as it lives.
class LiveObjects
{
public:
    LiveObjects()
    {
        StartBenchmarkObjectModel();
        m_Objects.reserve(kLiveObjects);
        for (int i = 0; i < kLiveObjects; ++i)
            m_Objects.push_back(
                ClassRegistry::Produce(EditorExtension::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    }
    ~LiveObjects()
    {
        for (Object* object : m_Objects)
            DeleteObjectImmediately(object);
    }
    LiveObjects(const LiveObjects&) = delete;
    LiveObjects& operator=(const LiveObjects&) = delete;

    const std::vector<Object*, SystemAllocator<Object*>>& Objects() const { return m_Objects; }

    // The IDs in a fixed random order, so that lookups do not walk memory in allocation order.
    std::vector<int32_t, SystemAllocator<int32_t>> ShuffledIDs() const
    {
        std::vector<int32_t, SystemAllocator<int32_t>> ids;
        ids.reserve(m_Objects.size());
        for (const Object* object : m_Objects)
            ids.push_back(object->GetInstanceID());
        std::shuffle(ids.begin(), ids.end(), std::mt19937(20240611));
        return ids;
    }

private:
    std::vector<Object*, SystemAllocator<Object*>> m_Objects;
};

void InstanceIDToObject_1M(benchmark::State& state)
{
    const LiveObjects live;
    const auto ids = live.ShuffledIDs();
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(InstanceIDToObject(ids[next]));
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
    // The lookups found the objects they were asked for.
    if (InstanceIDToObject(ids[0]) == nullptr || InstanceIDToObject(ids[0])->GetInstanceID() != ids[0])
        state.SkipWithError("an instance ID did not find its object");
}

void UnorderedMapLookup_1M(benchmark::State& state)
{
    const LiveObjects live;
    const auto ids = live.ShuffledIDs();
    SystemUnorderedMap<Object*> map;
    map.reserve(live.Objects().size());
    for (Object* object : live.Objects())
        map.emplace(object->GetInstanceID(), object);
    size_t next = 0;
    for (auto _ : state)
    {
        const auto found = map.find(ids[next]);
        benchmark::DoNotOptimize(found != map.end() ? found->second : nullptr);
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}

void ProduceAndDelete(benchmark::State& state)
{
    const LiveObjects live;
    for (auto _ : state)
    {
        // Both calls go into the engine, so nothing here can be optimised away. DoNotOptimize on the
        // pointer is left out: GCC 12 miscompiles its read-write form under ASan with UBSan and hands
        // the delete a pointer that was never stored.
        DeleteObjectImmediately(
            ClassRegistry::Produce(EditorExtension::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    }
    state.SetItemsProcessed(state.iterations());
}

// The same work by hand, on the system heap: a 40-byte object, an ID, an entry in a standard map
// already holding 1 M live objects, then removal and free.
void NewAndUnorderedMap(benchmark::State& state)
{
    struct Plain
    {
        void* words[5];
    };
    SystemUnorderedMap<Plain*> map;
    map.reserve(kLiveObjects);
    for (int i = 0; i < kLiveObjects; ++i)
        map.emplace(-2 * i - 12, nullptr);
    int32_t nextID = -2 * kLiveObjects - 12;
    for (auto _ : state)
    {
        Plain* object = SystemNew<Plain>();
        benchmark::DoNotOptimize(object);
        const int32_t instanceID = nextID;
        nextID -= 2;
        map.emplace(instanceID, object);
        map.erase(instanceID);
        SystemDelete(object);
    }
    state.SetItemsProcessed(state.iterations());
}
}

BENCHMARK(InstanceIDToObject_1M);
BENCHMARK(UnorderedMapLookup_1M);
BENCHMARK(ProduceAndDelete);
BENCHMARK(NewAndUnorderedMap);

KS_BENCHMARK_RATIO(InstanceIDToObject_1M, UnorderedMapLookup_1M);
KS_BENCHMARK_RATIO(ProduceAndDelete, NewAndUnorderedMap);
