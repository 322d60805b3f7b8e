// The script runtime's hot paths against the same work done directly: a script object made
// through its class against collector memory with a placement new, a script array against a
// bare collector block, a prepared script call against a direct C++ call, and reading an object
// through its handle against reading a plain pointer. The runtime's own invoke (into a typed
// result slot, boxed, and of a void method) and a one-target delegate call against a direct C++
// call; a 48-byte object against the collector's own allocation; an object whose finalizer only
// releases what it holds against a plain one, with many more of them waiting to be finalized.

#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/Action.h"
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
    int32_t Advance(int32_t amount) { return m_Position += amount; }
    void Tick() { ++m_Position; }
    int32_t m_Position = 0;
    float m_Speed = 1.0f;
    Mover* m_Next = nullptr;
};

// 48 bytes: the header, two references and a payload.
class Particle : public corvane::Object
{
    CORVANE_CLASS(Particle, corvane::Object)
    Particle* m_Next = nullptr;
    corvane::Object* m_Owner = nullptr;
    int64_t m_Payload[2] = {};
};
static_assert(sizeof(Particle) == 48);

// As the engine's handles on its records (a coroutine, an operation): the finalizer only
// releases what the object holds.
class RecordHandle : public corvane::Object
{
    CORVANE_CLASS(RecordHandle, corvane::Object)
    void Finalize() override { m_Record = nullptr; }
    void* m_Record = nullptr;
};

// The same object without a finalizer.
class PlainRecordHolder : public corvane::Object
{
    CORVANE_CLASS(PlainRecordHolder, corvane::Object)
    void* m_Record = nullptr;
};

CORVANE_ASSEMBLY(BenchmarkAssembly, "Benchmarks.dll")
}

CORVANE_DEFINE_CLASS(BenchmarkScripts::Mover, BenchmarkScripts::BenchmarkAssembly, "Bench", "Mover",
                     corvane::kClassPublic, CORVANE_FIELD(m_Position, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Speed, corvane::kFieldPublic), CORVANE_FIELD(m_Next, corvane::kFieldPublic),
                     CORVANE_METHOD(Step), CORVANE_METHOD(Advance), CORVANE_METHOD(Tick))
CORVANE_DEFINE_CLASS(BenchmarkScripts::Particle, BenchmarkScripts::BenchmarkAssembly, "Bench", "Particle",
                     corvane::kClassPublic, CORVANE_FIELD(m_Next, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Owner, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BenchmarkScripts::RecordHandle, BenchmarkScripts::BenchmarkAssembly, "Bench", "RecordHandle",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::WithReleaseFinalizer())
CORVANE_DEFINE_CLASS(BenchmarkScripts::PlainRecordHolder, BenchmarkScripts::BenchmarkAssembly, "Bench",
                     "PlainRecordHolder", corvane::kClassPublic | corvane::kClassSealed)

namespace
{
using BenchmarkScripts::Mover;
using BenchmarkScripts::Particle;
using BenchmarkScripts::PlainRecordHolder;
using BenchmarkScripts::RecordHandle;

// Script objects of the class made by the runtime, and the floor: the same objects placed in
// collector memory by hand.
template<class T>
void MakeScriptObjects(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    const corvane::Class& klass = corvane::ClassOf<T>();
    for (auto _ : state)
        benchmark::DoNotOptimize(corvane::NewObject(klass));
}

template<class T>
void PlaceObjectsInCollectorMemory(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    const corvane::Class& klass = corvane::ClassOf<T>();
    for (auto _ : state)
    {
        T* object = new (GC_MALLOC(sizeof(T))) T;
        object->InitializeClass(klass);
        benchmark::DoNotOptimize(object);
    }
}

void BM_ScriptObjectNew(benchmark::State& state)
{
    MakeScriptObjects<Mover>(state);
}
BENCHMARK(BM_ScriptObjectNew);

void BM_CollectorPlacementNew(benchmark::State& state)
{
    PlaceObjectsInCollectorMemory<Mover>(state);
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

Mover* NewMover()
{
    kestrum::test::EnsureCorvaneStarted();
    return static_cast<Mover*>(corvane::NewObject(corvane::ClassOf<Mover>()));
}

const corvane::Method& MoverMethod(const char* name)
{
    return *corvane::ClassOf<Mover>().FindMethod(name, -1);
}

void BM_RuntimeInvokeIntoInt(benchmark::State& state)
{
    Mover* mover = NewMover();
    const corvane::Method& advance = MoverMethod("Advance");
    int32_t amount = 1;
    void* arguments[] = {&amount};
    int64_t sum = 0;
    for (auto _ : state)
    {
        corvane::ResultSlot slot;
        System::Exception* exception = nullptr;
        corvane::ScriptRuntimeInvokeInto(advance, mover, arguments, slot.bytes, &exception);
        int32_t result;
        memcpy(&result, slot.bytes, sizeof(result));
        sum += result;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RuntimeInvokeIntoInt);

void BM_RuntimeInvokeBoxedInt(benchmark::State& state)
{
    Mover* mover = NewMover();
    const corvane::Method& advance = MoverMethod("Advance");
    int32_t amount = 1;
    void* arguments[] = {&amount};
    int64_t sum = 0;
    for (auto _ : state)
    {
        System::Exception* exception = nullptr;
        corvane::Object* boxed = corvane::ScriptRuntimeInvoke(advance, mover, arguments, &exception);
        sum += *static_cast<int32_t*>(corvane::Unbox(boxed));
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RuntimeInvokeBoxedInt);

[[gnu::noinline]] int32_t AdvanceDirectly(Mover* mover, int32_t amount)
{
    return mover->Advance(amount);
}

void BM_DirectIntCall(benchmark::State& state)
{
    Mover* mover = NewMover();
    int32_t (*volatile call)(Mover*, int32_t) = &AdvanceDirectly;
    int64_t sum = 0;
    for (auto _ : state)
        sum += call(mover, 1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DirectIntCall);
KS_BENCHMARK_RATIO(BM_RuntimeInvokeIntoInt, BM_DirectIntCall);
KS_BENCHMARK_RATIO(BM_RuntimeInvokeBoxedInt, BM_DirectIntCall);

void BM_RuntimeInvokeVoid(benchmark::State& state)
{
    Mover* mover = NewMover();
    const corvane::Method& step = MoverMethod("Step");
    int32_t amount = 1;
    void* arguments[] = {&amount};
    for (auto _ : state)
    {
        System::Exception* exception = nullptr;
        corvane::ScriptRuntimeInvokeInto(step, mover, arguments, nullptr, &exception);
    }
    benchmark::DoNotOptimize(mover->m_Position);
}
BENCHMARK(BM_RuntimeInvokeVoid);
KS_BENCHMARK_RATIO(BM_RuntimeInvokeVoid, BM_DirectCall);

void BM_DelegateInvokeOneTarget(benchmark::State& state)
{
    Mover* mover = NewMover();
    auto* action = static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), mover, MoverMethod("Tick")));
    for (auto _ : state)
        action->Invoke();
    benchmark::DoNotOptimize(mover->m_Position);
}
BENCHMARK(BM_DelegateInvokeOneTarget);

[[gnu::noinline]] void TickDirectly(Mover* mover)
{
    mover->Tick();
}

void BM_DirectTickCall(benchmark::State& state)
{
    Mover* mover = NewMover();
    void (*volatile call)(Mover*) = &TickDirectly;
    for (auto _ : state)
        call(mover);
    benchmark::DoNotOptimize(mover->m_Position);
}
BENCHMARK(BM_DirectTickCall);
KS_BENCHMARK_RATIO(BM_DelegateInvokeOneTarget, BM_DirectTickCall);

void BM_ScriptObjectNew48(benchmark::State& state)
{
    MakeScriptObjects<Particle>(state);
}
BENCHMARK(BM_ScriptObjectNew48);

void BM_CollectorPlacementNew48(benchmark::State& state)
{
    PlaceObjectsInCollectorMemory<Particle>(state);
}
BENCHMARK(BM_CollectorPlacementNew48);
KS_BENCHMARK_RATIO(BM_ScriptObjectNew48, BM_CollectorPlacementNew48);

// Unreachable record handles, found by a collection and left waiting for their finalizers.
[[gnu::noinline]] void LeaveWaitingRecordHandles(int count)
{
    for (int i = 0; i < count; ++i)
        corvane::NewObject(corvane::ClassOf<RecordHandle>());
    kestrum::test::ClearStaleStack();
    corvane::Collect();
}

// A row of record handles made with the given number of others already waiting; finalizers run
// only after the row, so that what waits grows with it as in a frame that makes many.
void BM_RecordHandleNew(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    corvane::RunPendingFinalizers();
    LeaveWaitingRecordHandles(static_cast<int>(state.range(0)));
    const corvane::Class& klass = corvane::ClassOf<RecordHandle>();
    for (auto _ : state)
        benchmark::DoNotOptimize(corvane::NewObject(klass));
    state.counters["waiting"] = static_cast<double>(corvane::GetPendingFinalizerCount());
    corvane::RunPendingFinalizers();
}
BENCHMARK(BM_RecordHandleNew)->Arg(0)->Arg(100000);

// The floor: the same row and the same waiting handles, of a class without a finalizer.
void BM_PlainRecordHolderNew(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    corvane::RunPendingFinalizers();
    LeaveWaitingRecordHandles(static_cast<int>(state.range(0)));
    const corvane::Class& klass = corvane::ClassOf<PlainRecordHolder>();
    for (auto _ : state)
        benchmark::DoNotOptimize(corvane::NewObject(klass));
    corvane::RunPendingFinalizers();
}
BENCHMARK(BM_PlainRecordHolderNew)->Arg(0)->Arg(100000);
KS_BENCHMARK_RATIO(BM_RecordHandleNew, BM_PlainRecordHolderNew);
}
