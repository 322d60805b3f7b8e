// Renderer culling as a camera runs it every frame: a scene list of many nodes tested for layer,
// LOD level, six frustum planes and layer cull distance, in slices on the job queue. Baseline: one
// thread walking the same nodes with a plain plane-by-plane loop into a std::vector.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/Rendering/Culling/RendererCulling.h"
#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"
#include "Tests/Support/CullingTestScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// Active LOD levels of four groups, indexed by a node's lodGroupIndex. Group 2 (mask 3) passes
// nodes of level bit 1 or 2; group 3 (mask 0) hides every node that has a LOD mask.
const uint8_t kBenchmarkLODMasks[4] = {1, 2, 3, 0};

void EnsureCullingJobQueue()
{
    if (!JobQueueExists())
        CreateJobQueue("Kestrum Job System", "Worker Thread");
}

// Both benchmarks take their camera from here, so they test against the same planes and distances.
// The result keeps a pointer to lod, which must outlive it.
CullingParameters MakeBenchmarkParameters(const LODCullingData& lod)
{
    CullingParameters parameters;
    parameters.cullingMask = 0x7u;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    Matrix4x4f view;
    // The view matrix moves the world by the opposite of the camera position, so -5000 here has to
    // agree with the +5000 in parameters.position, from which layer distances are measured.
    view.SetTranslate(Vector3f(-5000.0f, 0.0f, 0.0f));
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(projection, view, viewProjection);
    Plane planes[kFrustumPlaneCount];
    ExtractProjectionPlanes(viewProjection, planes);
    SetCullingPlanes(parameters, planes, kFrustumPlaneCount);
    parameters.layerCullMode = kLayerCullSpherical;
    parameters.layerCullDistances[1] = 3000.0f;
    parameters.position = Vector3f(5000.0f, 0.0f, 0.0f);
    parameters.lodData = &lod;
    parameters.lodDataCount = 1;
    return parameters;
}

void RendererCullingJobs(benchmark::State& state)
{
    EnsureCullingJobQueue();
    const kestrum::test::CullingTestScene scene = kestrum::test::MakeGeneratedScene(static_cast<int>(state.range(0)));
    const LODCullingData lod{kBenchmarkLODMasks, nullptr, 4};
    CullingParameters parameters = MakeBenchmarkParameters(lod);
    parameters.renderers[0] = scene.AsList();
    // One slot for each node, so the list fits even when everything is visible; allocated once,
    // outside the timed loop.
    std::vector<int32_t> storage(scene.nodes.size());
    for (auto _ : state)
    {
        RendererCullList outputs[kRendererListCount];
        outputs[0].indices = storage.data();
        outputs[0].capacity = static_cast<int32_t>(storage.size());
        JobFence fence;
        CullRendererLists(fence, JobFence(), parameters, outputs);
        // The jobs write into outputs and storage, so the count may be read, and outputs may go
        // out of scope, only after this wait.
        SyncFence(fence);
        benchmark::DoNotOptimize(outputs[0].count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RendererCullingSerialLoop(benchmark::State& state)
{
    const kestrum::test::CullingTestScene scene = kestrum::test::MakeGeneratedScene(static_cast<int>(state.range(0)));
    const LODCullingData lod{kBenchmarkLODMasks, nullptr, 4};
    const CullingParameters parameters = MakeBenchmarkParameters(lod);
    for (auto _ : state)
    {
        // Built anew in every iteration, so the vector's growth is part of the measured time.
        std::vector<int32_t> visible;
        for (size_t i = 0; i < scene.nodes.size(); ++i)
        {
            const SceneNode& node = scene.nodes[i];
            if ((parameters.cullingMask & (1u << node.layer)) == 0)
                continue;
            // A node with LOD mask 0 belongs to no level and skips this test, so its group index
            // is never used.
            if (node.lodMask != 0 && (node.lodMask & kBenchmarkLODMasks[node.lodGroupIndex]) == 0)
                continue;
            bool inside = true;
            // Stops at the first plane that has the whole box outside.
            for (int p = 0; p < parameters.cullingPlaneCount && inside; ++p)
                inside = !IsBoxOutsidePlane(parameters.cullingPlanes[p], scene.bounds[i]);
            const float distance = parameters.layerCullDistances[node.layer];
            // A distance of 0 means no limit. Squares are compared to avoid a root: on layer 1, a
            // centre 3001 away gives 9006001 against 9000000 and is dropped.
            if (inside && (distance == 0.0f ||
                           SqrMagnitude(scene.bounds[i].m_Center - parameters.position) <= distance * distance))
                visible.push_back(static_cast<int32_t>(i));
        }
        benchmark::DoNotOptimize(visible.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
}

// Wall time is used because the culling may run on worker threads, whose CPU time the benchmark
// thread's own clock would not include.
BENCHMARK(RendererCullingJobs)->Arg(10000)->Arg(100000)->UseRealTime();
BENCHMARK(RendererCullingSerialLoop)->Arg(10000)->Arg(100000)->UseRealTime();
KS_BENCHMARK_RATIO(RendererCullingJobs, RendererCullingSerialLoop);
