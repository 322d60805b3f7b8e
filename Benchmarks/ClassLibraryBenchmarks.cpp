// The class library's dictionary against std::unordered_map doing the same lookups: integer
// keys, and string keys (the seeded hash against std::hash over the same UTF-16 units).

#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

namespace
{
using System::Collections::Generic::Dictionary;

constexpr int32_t kDictionaryKeyCount = 4096;

// The dictionary is filled before the timed loop, so only lookups are measured.
void BM_DictionaryIntLookup(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    auto* dictionary = Dictionary<int32_t, int32_t>::New();
    for (int32_t i = 0; i < kDictionaryKeyCount; ++i)
        dictionary->Add(i * 7, i);
    int32_t key = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(dictionary->ContainsKey(key));
        // The stored keys are the multiples of 7 from 0 to 28665. Stepping by 7 and wrapping at
        // 4096 * 7 = 28672 takes 28665 back to 0, so every lookup hits.
        key = (key + 7) % (kDictionaryKeyCount * 7);
    }
}
BENCHMARK(BM_DictionaryIntLookup);

// Uses the same keys in the same order as the dictionary's run, so the ratio compares equal work.
void BM_UnorderedMapIntLookup(benchmark::State& state)
{
    std::unordered_map<int32_t, int32_t> map;
    for (int32_t i = 0; i < kDictionaryKeyCount; ++i)
        map.emplace(i * 7, i);
    int32_t key = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.count(key));
        key = (key + 7) % (kDictionaryKeyCount * 7);
    }
}
BENCHMARK(BM_UnorderedMapIntLookup);
// The macro turns both function names into strings; they must match the names BENCHMARK registers,
// or no ratio is printed.
KS_BENCHMARK_RATIO(BM_DictionaryIntLookup, BM_UnorderedMapIntLookup);

// Widens char by char, which is correct because the text is plain ASCII: 12 gives "save.key.12".
std::u16string KeyText(int32_t i)
{
    const std::string text = "save.key." + std::to_string(i);
    return std::u16string(text.begin(), text.end());
}

void BM_DictionaryStringLookup(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    auto* dictionary = Dictionary<corvane::String*, int32_t>::New();
    auto* keys = corvane::Array<corvane::String*>::New(kDictionaryKeyCount);
    for (int32_t i = 0; i < kDictionaryKeyCount; ++i)
    {
        const std::u16string text = KeyText(i);
        // The lookup key and the stored key are separate strings with equal text, so a match can't
        // be settled by comparing pointers.
        keys->UncheckedAt(static_cast<size_t>(i)) = corvane::String::NewUtf16(text.data(), text.size());
        dictionary->Add(corvane::String::NewUtf16(text.data(), text.size()), i);
    }
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(dictionary->ContainsKey(keys->UncheckedAt(next)));
        next = (next + 1) % kDictionaryKeyCount;
    }
}
BENCHMARK(BM_DictionaryStringLookup);

void BM_UnorderedMapStringLookup(benchmark::State& state)
{
    std::unordered_map<std::u16string, int32_t> map;
    std::vector<std::u16string> keys;
    for (int32_t i = 0; i < kDictionaryKeyCount; ++i)
    {
        // KeyText runs twice per key, so here too the looked-up string and the stored one have
        // their own characters.
        keys.push_back(KeyText(i));
        map.emplace(KeyText(i), i);
    }
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.count(keys[next]));
        // Wraps from 4095 to 0, so lookups cycle through all the stored keys.
        next = (next + 1) % kDictionaryKeyCount;
    }
}
BENCHMARK(BM_UnorderedMapStringLookup);
KS_BENCHMARK_RATIO(BM_DictionaryStringLookup, BM_UnorderedMapStringLookup);
}
