// The cached local-to-world matrix: a query after a change of the leaf recomputes one level from its
// father's cached matrix; after a change of the root it recomputes the whole chain once. Baseline:
// the product of every local matrix of the chain computed from scratch.

#include "Benchmarks/BenchmarkObjectModel.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kChainDepth = 24;

std::vector<Transform*> MakeChain()
{
    StartBenchmarkObjectModel();
    std::vector<Transform*> chain;
    Transform* father = nullptr;
    for (int depth = 0; depth < kChainDepth; ++depth)
    {
        Transform* link = static_cast<Transform*>(
            ClassRegistry::Produce(Transform::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        link->Reset();
        link->SetParent(father, false);
        const float angle = 0.1f * static_cast<float>(depth);
        link->SetLocalTRS(Vector3f(1.0f, 0.5f, 0.0f), Quaternionf(0.0f, std::sin(angle), 0.0f, std::cos(angle)),
                          Vector3f(1.0f, 1.0f + 0.01f * static_cast<float>(depth % 3), 1.0f));
        chain.push_back(link);
        father = link;
    }
    return chain;
}

void DestroyChain(std::vector<Transform*>& chain)
{
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        (*it)->RemoveFromParent(HierarchyMessages::kSuppress);
        DeleteObjectImmediately(*it);
    }
}

// Moves one link of the chain each iteration and queries the leaf's world matrix.
void QueryAfterMoving(benchmark::State& state, bool moveRoot)
{
    std::vector<Transform*> chain = MakeChain();
    Transform& moved = moveRoot ? *chain.front() : *chain.back();
    Transform& leaf = *chain.back();
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        moved.SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        benchmark::DoNotOptimize(leaf.GetLocalToWorldMatrix());
    }
    DestroyChain(chain);
}

void CachedMatrixAfterLeafChange(benchmark::State& state)
{
    QueryAfterMoving(state, false);
}

void CachedMatrixAfterRootChange(benchmark::State& state)
{
    QueryAfterMoving(state, true);
}

void ProductOfLocalMatrices(benchmark::State& state)
{
    std::vector<Transform*> chain = MakeChain();
    Transform& leaf = *chain.back();
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        leaf.SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        Matrix4x4f world;
        leaf.GetLocalMatrix(world);
        Matrix4x4f local;
        for (const Transform* ancestor = leaf.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        {
            ancestor->GetLocalMatrix(local);
            MultiplyMatrices3x4(local, world, world);
        }
        benchmark::DoNotOptimize(world);
    }
    DestroyChain(chain);
}
}

BENCHMARK(CachedMatrixAfterLeafChange);
BENCHMARK(CachedMatrixAfterRootChange);
BENCHMARK(ProductOfLocalMatrices);
KS_BENCHMARK_RATIO(CachedMatrixAfterLeafChange, ProductOfLocalMatrices);
KS_BENCHMARK_RATIO(CachedMatrixAfterRootChange, ProductOfLocalMatrices);
