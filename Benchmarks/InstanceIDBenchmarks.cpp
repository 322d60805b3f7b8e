// The step under every reference: instance ID -> object over 1 M live objects, against a standard
// unordered map holding the same objects; and object creation plus destruction through the class
// registry against allocating, entering, removing and freeing an object of the same size by hand.

#include "Benchmarks/BenchmarkObjectModel.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/ObjectModel/Object.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kLiveObjects = 1000000;

struct LiveObjects
{
    std::vector<Object*> objects;
    // The IDs in a fixed random order, so that lookups do not walk memory in allocation order.
    std::vector<int32_t> lookupOrder;
    std::unordered_map<int32_t, Object*> standardMap;
};

const LiveObjects& GetLiveObjects()
{
    static const LiveObjects live = [] {
        StartBenchmarkObjectModel();
        LiveObjects result;
        result.objects.reserve(kLiveObjects);
        result.standardMap.reserve(kLiveObjects);
        for (int i = 0; i < kLiveObjects; ++i)
        {
            Object* object =
                ClassRegistry::Produce(EditorExtension::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
            result.objects.push_back(object);
            result.lookupOrder.push_back(object->GetInstanceID());
            result.standardMap.emplace(object->GetInstanceID(), object);
        }
        std::shuffle(result.lookupOrder.begin(), result.lookupOrder.end(), std::mt19937(20240611));
        return result;
    }();
    return live;
}

void InstanceIDToObject_1M(benchmark::State& state)
{
    const LiveObjects& live = GetLiveObjects();
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(InstanceIDToObject(live.lookupOrder[next]));
        next = next + 1 == kLiveObjects ? 0 : next + 1;
    }
}

void UnorderedMapLookup_1M(benchmark::State& state)
{
    const LiveObjects& live = GetLiveObjects();
    size_t next = 0;
    for (auto _ : state)
    {
        const auto found = live.standardMap.find(live.lookupOrder[next]);
        benchmark::DoNotOptimize(found != live.standardMap.end() ? found->second : nullptr);
        next = next + 1 == kLiveObjects ? 0 : next + 1;
    }
}

void ProduceAndDelete(benchmark::State& state)
{
    GetLiveObjects();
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

// The same work by hand: a 40-byte object from the system allocator, an ID, an entry in a standard
// map already holding the live objects, then removal and free.
void NewAndUnorderedMap(benchmark::State& state)
{
    struct Plain
    {
        void* words[5];
    };
    std::unordered_map<int32_t, Plain*> map;
    map.reserve(kLiveObjects);
    for (int i = 0; i < kLiveObjects; ++i)
        map.emplace(-2 * i - 12, nullptr);
    int32_t nextID = -2 * kLiveObjects - 12;
    for (auto _ : state)
    {
        Plain* object = new Plain();
        benchmark::DoNotOptimize(object);
        const int32_t instanceID = nextID;
        nextID -= 2;
        map.emplace(instanceID, object);
        map.erase(instanceID);
        delete object;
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
