// One system's frame step over its flat particle arrays (ageing, motion, the per-step velocity
// cleared, the dead swapped out) against a plain loop doing the same work over an array of
// particle records. Both keep every particle alive, so each iteration is the same work.

#include "Benchmarks/BenchmarkObjectModel.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr float kStep = 1.0f / 60.0f;
// Long enough that nobody dies during a run.
constexpr float kLifetime = 1e9f;

void ParticleSystemUpdateStep(benchmark::State& state)
{
    StartBenchmarkObjectModel();
    auto* system = static_cast<ParticleSystem*>(
        ClassRegistry::Produce(ParticleSystem::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    const int32_t count = static_cast<int32_t>(state.range(0));
    system->GetInitialModule().SetMaxNumParticles(count);
    system->GetInitialModule().startLifetime.SetScalar(kLifetime);
    system->Emit(count);
    // Without a game object nothing plays it: the step is run as a playing system's.
    system->GetState().playing = 1;
    system->SetEmissionEnabled(false);
    for (auto _ : state)
    {
        system->UpdateStep(system->GetMainBuffer(), false, false, 0, kStep);
        benchmark::DoNotOptimize(system->GetMainBuffer().position.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    DeleteObjectImmediately(system);
}

struct PlainParticle
{
    Vector3f position, velocity, animatedVelocity;
    float rotation, size, agePercent, invStartLifetime;
    uint32_t color, seed;
};

void PlainParticleLoop(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<PlainParticle> particles(count);
    for (PlainParticle& particle : particles)
    {
        particle = {};
        particle.velocity = Vector3f(0.0f, 5.0f, 0.0f);
        particle.invStartLifetime = 1.0f / kLifetime;
    }
    for (auto _ : state)
    {
        for (PlainParticle& particle : particles)
        {
            particle.agePercent += kStep * particle.invStartLifetime * 100.0f;
            particle.position = particle.position + (particle.velocity + particle.animatedVelocity) * kStep;
            particle.animatedVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        }
        size_t alive = particles.size();
        for (size_t i = 0; i < alive;)
        {
            if (particles[i].agePercent > 100.0f)
                particles[i] = particles[--alive];
            else
                ++i;
        }
        particles.resize(alive);
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
}

BENCHMARK(ParticleSystemUpdateStep)->Arg(1000)->Arg(10000);
BENCHMARK(PlainParticleLoop)->Arg(1000)->Arg(10000);
KS_BENCHMARK_RATIO(ParticleSystemUpdateStep, PlainParticleLoop);
KS_BENCHMARK_SCALING(ParticleSystemUpdateStep, 1000, 10000);
