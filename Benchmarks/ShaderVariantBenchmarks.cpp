// Variant lookup as every draw does it: a pass program of many keyword variants asked again and
// again for the few keyword masks a frame uses, so nearly every lookup is a cache hit. Baseline:
// the same masks in a standard unordered map keyed by both words.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderSubProgram.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

namespace
{
constexpr int kVariantCount = 64;
constexpr int kRequestCount = 8;

ShaderKeywordMask MaskOf(int bits)
{
    ShaderKeywordMask mask;
    for (int keyword = 0; keyword < 6; ++keyword)
    {
        if ((bits >> keyword) & 1)
            mask.Enable(20 + keyword);
    }
    return mask;
}

struct MaskWordsHash
{
    size_t operator()(const ShaderKeywordMask& mask) const
    {
        return std::hash<uint64_t>()(mask.words[0]) ^ (std::hash<uint64_t>()(mask.words[1]) << 1);
    }
};

void ProgramFindVariantCached(benchmark::State& state)
{
    SetCurrentThreadAsMainThread();
    Vellumor::Program* program = KS_NEW(Vellumor::Program, MemoryLabel::Shader)(kVariantCount, 1);
    for (int i = 0; i < kVariantCount; ++i)
    {
        Vellumor::SubProgram* subProgram = KS_NEW(Vellumor::SubProgram, MemoryLabel::Shader)(0, "", 0, nullptr);
        subProgram->SetKeywordMask(MaskOf(i));
        program->AddSubProgram(subProgram);
    }
    std::vector<ShaderKeywordMask> requests;
    for (int i = 0; i < kRequestCount; ++i)
        requests.push_back(MaskOf(i * 7 % kVariantCount));
    size_t next = 0;
    for (auto _ : state)
    {
        ShaderKeywordMask chosen;
        Vellumor::VariantStatus status;
        benchmark::DoNotOptimize(program->FindVariant(requests[next], chosen, status));
        next = (next + 1) % requests.size();
    }
    program->Release();
}

void UnorderedMapFindVariant(benchmark::State& state)
{
    std::unordered_map<ShaderKeywordMask, int, MaskWordsHash> cache;
    std::vector<ShaderKeywordMask> requests;
    for (int i = 0; i < kRequestCount; ++i)
    {
        requests.push_back(MaskOf(i * 7 % kVariantCount));
        cache.emplace(requests.back(), i);
    }
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cache.find(requests[next]));
        next = (next + 1) % requests.size();
    }
}
}

BENCHMARK(ProgramFindVariantCached);
BENCHMARK(UnorderedMapFindVariant);
KS_BENCHMARK_RATIO(ProgramFindVariantCached, UnorderedMapFindVariant);
