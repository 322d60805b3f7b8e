// The script runtime's hot paths against the same work done directly: a script object made
// through its class against collector memory with a placement new, a script array against a
// bare collector block, a prepared script call against a direct C++ call, and reading an object
// through its handle against reading a plain pointer.

#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Handle.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <benchmark/benchmark.h>

namespace BenchmarkScripts
{
corvane::Assembly& BenchmarkAssembly();

class Mover : public corvane::Object
{
    CORVANE_CLASS(Mover, corvane::Object)
    void Step(int32_t amount) { m_Position += amount; }
    int32_t m_Position = 0;
    float m_Speed = 1.0f;
    Mover* m_Next = nullptr;
};

CORVANE_ASSEMBLY(BenchmarkAssembly, "Benchmarks.dll")
}

CORVANE_DEFINE_CLASS(BenchmarkScripts::Mover, BenchmarkScripts::BenchmarkAssembly, "Bench", "Mover",
                     corvane::kClassPublic, CORVANE_FIELD(m_Position, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Speed, corvane::kFieldPublic), CORVANE_FIELD(m_Next, corvane::kFieldPublic),
                     CORVANE_METHOD(Step))

namespace
{
using BenchmarkScripts::Mover;

void BM_ScriptObjectNew(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    const corvane::Class& klass = corvane::ClassOf<Mover>();
    for (auto _ : state)
        benchmark::DoNotOptimize(corvane::NewObject(klass));
}
BENCHMARK(BM_ScriptObjectNew);

void BM_CollectorPlacementNew(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    const corvane::Class& klass = corvane::ClassOf<Mover>();
    for (auto _ : state)
    {
        Mover* mover = new (GC_MALLOC(sizeof(Mover))) Mover;
        mover->InitializeClass(klass);
        benchmark::DoNotOptimize(mover);
    }
}
BENCHMARK(BM_CollectorPlacementNew);
KS_BENCHMARK_RATIO(BM_ScriptObjectNew, BM_CollectorPlacementNew);

void BM_ScriptArrayNew(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    for (auto _ : state)
        benchmark::DoNotOptimize(corvane::Array<int32_t>::New(16));
}
BENCHMARK(BM_ScriptArrayNew);

void BM_CollectorAtomicBlock(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    for (auto _ : state)
    {
        void* block = GC_MALLOC_ATOMIC(32 + 16 * sizeof(int32_t));
        memset(block, 0, 32 + 16 * sizeof(int32_t));
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(BM_CollectorAtomicBlock);
KS_BENCHMARK_RATIO(BM_ScriptArrayNew, BM_CollectorAtomicBlock);

void BM_ScriptInvocation(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    Mover* mover = static_cast<Mover*>(corvane::NewObject(corvane::ClassOf<Mover>()));
    const ScriptingMethodPtr step = ScriptingFindMethod(&corvane::ClassOf<Mover>(), "Step", 1, kFindMethodAnyFlags);
    for (auto _ : state)
    {
        ScriptingInvocation invocation(step);
        invocation.object = mover;
        invocation.arguments.AddInt(1);
        ScriptingExceptionPtr exception = nullptr;
        benchmark::DoNotOptimize(invocation.Invoke(&exception));
    }
    benchmark::DoNotOptimize(mover->m_Position);
}
BENCHMARK(BM_ScriptInvocation);

[[gnu::noinline]] void StepDirectly(Mover* mover, int32_t amount)
{
    mover->Step(amount);
}

void BM_DirectCall(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    Mover* mover = static_cast<Mover*>(corvane::NewObject(corvane::ClassOf<Mover>()));
    void (*volatile call)(Mover*, int32_t) = &StepDirectly;
    for (auto _ : state)
        call(mover, 1);
    benchmark::DoNotOptimize(mover->m_Position);
}
BENCHMARK(BM_DirectCall);
KS_BENCHMARK_RATIO(BM_ScriptInvocation, BM_DirectCall);

void BM_HandleRead(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    corvane::Handle<Mover> handle(static_cast<Mover*>(corvane::NewObject(corvane::ClassOf<Mover>())));
    for (auto _ : state)
        benchmark::DoNotOptimize(handle.Get()->m_Position);
}
BENCHMARK(BM_HandleRead);

void BM_PointerRead(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    Mover* mover = static_cast<Mover*>(corvane::NewObject(corvane::ClassOf<Mover>()));
    Mover* volatile pointer = mover;
    for (auto _ : state)
        benchmark::DoNotOptimize(pointer->m_Position);
}
BENCHMARK(BM_PointerRead);
KS_BENCHMARK_RATIO(BM_HandleRead, BM_PointerRead);
}
