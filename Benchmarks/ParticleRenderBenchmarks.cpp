// The particle geometry job's hot paths against plain loops doing the same work: camera-facing
// quads for 100k billboards against a loop writing four 52-byte vertices per particle from the
// same arrays, and the distance sort of 10k particles against std::sort of an index array by depth
// followed by a gather of every channel into sorted order.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSorting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace
{
// Particles scattered in front of a camera at the origin looking down -z.
void FillBenchmarkParticles(ParticleBuffer& buffer, size_t count, uint32_t seed)
{
    // The seed alone decides the sequence of draws. Both quad benchmarks pass 1 and so work on the
    // same particles.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
    std::uniform_real_distribution<float> depth(-60.0f, -2.0f);
    buffer.Resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        buffer.position[i] = Vector3f(spread(random), spread(random), depth(random));
        buffer.velocity[i] = Vector3f(0, 1, 0);
        buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
        buffer.rotation[i] = 0.0f;
        buffer.size[i] = 1.0f;
        buffer.color[i] = ColorRGBA32(255, 200, 100, 255);
        // Ages run from 0 to 99 and repeat, so particle 250 gets 50 and no age reaches 100.
        buffer.agePercent[i] = float(i % 100);
        buffer.randomSeed[i] = static_cast<uint32_t>(i);
        buffer.invStartLifetime[i] = 1.0f;
    }
}

// With each matrix the identity, simulation, world and camera space coincide, so a particle's
// position is also its place relative to the camera, which is how the plain loop uses it.
ParticleRenderParams BenchmarkParams()
{
    ParticleRenderParams params;
    params.worldToCamera.SetIdentity();
    params.simToWorld.SetIdentity();
    params.systemRotation.SetIdentity();
    params.SetSizeLimits(ParticleRenderSettings(), false, 100.0f, 100.0f);
    return params;
}

// Filling the particles and allocating the output happen before the timed loop, so the time covers
// setting up the parameters, preparing them and writing the vertices.
void ParticleBillboardQuads(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    ParticleBuffer buffer;
    FillBenchmarkParticles(buffer, count, 1);
    ParticleRenderSettings settings;
    ParticleRenderData modules;
    ParticleRenderValues values;
    values.Allocate(count, false);
    // Four vertices per particle: 100000 particles need room for 400000.
    std::vector<ParticleVertex> vertices(4 * count);
    for (auto _ : state)
    {
        // Made anew in each pass, so that the preparation starts from the same parameters and
        // nothing it changes in them carries over.
        ParticleRenderParams params = BenchmarkParams();
        PrepareParticleRenderParams(params, settings, buffer, modules, values);
        BuildParticleQuads(params, settings, buffer, values, vertices.data());
        benchmark::DoNotOptimize(vertices.data());
        // Makes the compiler treat the vertices as read, so it cannot drop these stores because
        // the next iteration overwrites them.
        benchmark::ClobberMemory();
    }
    values.Free();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

// The same four vertices of an unturned camera-facing quad, without the engine's parameters.
void PlainQuadLoop(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    ParticleBuffer buffer;
    FillBenchmarkParticles(buffer, count, 1);
    std::vector<ParticleVertex> vertices(4 * count);
    const Vector3f right(1, 0, 0), up(0, 1, 0), normal(0, 0, 1);
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f c = buffer.position[i];
            const float h = buffer.size[i] * 0.5f;
            // Two offsets give all four corners, since opposite corners are negatives of each
            // other. With size 1, h is 0.5, o0 is (-0.5, 0.5, 0) and o1 is (0.5, 0.5, 0), so the
            // quad runs top left, top right, bottom right, bottom left, with texture coordinates
            // to match.
            const Vector3f o0 = (up - right) * h, o1 = (up + right) * h;
            const ColorRGBA32 color = buffer.color[i];
            ParticleVertex* quad = &vertices[4 * i];
            quad[0] = ParticleVertex{c + o0, normal, color, {0, 1}, {0, 1, 0, 0}};
            quad[1] = ParticleVertex{c + o1, normal, color, {1, 1}, {1, 1, 0, 0}};
            quad[2] = ParticleVertex{c - o0, normal, color, {1, 0}, {1, 0, 0, 0}};
            quad[3] = ParticleVertex{c - o1, normal, color, {0, 0}, {0, 0, 0, 0}};
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

Matrix4x4f IdentityMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Each iteration sorts a freshly shuffled buffer (the shuffle is outside the timing).
void ParticleDistanceSort(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    ParticleBuffer buffer;
    // Raised before each fill, so the first pass uses seed 2 and the second 3. The index sort
    // counts the same way, which gives both benchmarks the same particles pass by pass.
    uint32_t seed = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The sort reorders the buffer itself, so without a refill the second iteration would
        // start from ordered particles.
        FillBenchmarkParticles(buffer, count, ++seed);
        state.ResumeTiming();
        SortParticles(IdentityMatrix(), IdentityMatrix(), buffer, kParticleSortByDistance);
        benchmark::DoNotOptimize(buffer.position.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

// Reorders one channel so that element k comes from channel[order[k]]: order {2, 0, 1} turns {a,
// b, c} into {c, a, b}. The order must hold one valid index for each element, because the scratch
// array starts uninitialized and an element left out would keep garbage.
template<class T>
void GatherChannel(dynamic_array<T>& channel, const std::vector<uint32_t>& order, dynamic_array<T>& scratch)
{
    scratch.resize_uninitialized(channel.size());
    for (size_t k = 0; k < order.size(); ++k)
        scratch[k] = channel[order[k]];
    // The channel takes the sorted storage and the scratch array keeps the old one, ready for the
    // next channel of the same type.
    std::swap(channel, scratch);
}

// Indices sorted by depth, then every channel the buffer holds copied into that order.
void PlainIndexSortAndGather(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    ParticleBuffer buffer;
    std::vector<uint32_t> order(count);
    dynamic_array<Vector3f> vectors;
    dynamic_array<float> floats;
    dynamic_array<ColorRGBA32> colors;
    dynamic_array<uint32_t> seeds;
    uint32_t seed = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        FillBenchmarkParticles(buffer, count, ++seed);
        state.ResumeTiming();
        // The previous pass left the indices permuted, so they are reset to 0, 1, 2 and so on.
        std::iota(order.begin(), order.end(), 0u);
        const dynamic_array<Vector3f>& position = buffer.position;
        // Ascending z puts the farthest particle first, as the camera looks down -z: -60 comes
        // before -2. The comparison reads positions through the indices, so no channel may move
        // until the sort is done.
        std::sort(order.begin(), order.end(),
                  [&position](uint32_t a, uint32_t b) { return position[a].z < position[b].z; });
        GatherChannel(buffer.position, order, vectors);
        GatherChannel(buffer.velocity, order, vectors);
        GatherChannel(buffer.animatedVelocity, order, vectors);
        GatherChannel(buffer.rotation, order, floats);
        GatherChannel(buffer.size, order, floats);
        GatherChannel(buffer.agePercent, order, floats);
        GatherChannel(buffer.invStartLifetime, order, floats);
        GatherChannel(buffer.color, order, colors);
        GatherChannel(buffer.randomSeed, order, seeds);
        benchmark::DoNotOptimize(buffer.position.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
}

BENCHMARK(ParticleBillboardQuads)->Arg(100000);
BENCHMARK(PlainQuadLoop)->Arg(100000);
KS_BENCHMARK_RATIO(ParticleBillboardQuads, PlainQuadLoop);
BENCHMARK(ParticleDistanceSort)->Arg(10000);
BENCHMARK(PlainIndexSortAndGather)->Arg(10000);
KS_BENCHMARK_RATIO(ParticleDistanceSort, PlainIndexSortAndGather);
