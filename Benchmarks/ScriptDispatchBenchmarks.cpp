// Calls from the engine into script code: a prepared call of a method that returns a value (read
// from a result slot, not boxed) against the same call of a method that returns nothing, and the
// message lookup by name that SendMessage does for every receiver (remembered per class) against
// the walk of the class hierarchy it replaced. Floor of the prepared call: the same method called
// as a plain C++ virtual call on an object of the system heap.

#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Runtime/Scripting/Behaviours/MessageMethodCache.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace DispatchBenchmarkScripts
{
corvane::Assembly& DispatchBenchmarkAssembly();

// Four levels of classes with a dozen methods each, as a game behaviour sits under the engine's
// behaviour classes.
class Level0 : public corvane::Object
{
    CORVANE_CLASS(Level0, corvane::Object)
    void A0() {}
    void A1() {}
    void A2() {}
    void A3() {}
    void A4() {}
    void A5() {}
    void A6() {}
    void A7() {}
    void A8() {}
    void A9() {}
    void OnHit(int32_t) {}
};

class Level1 : public Level0
{
    CORVANE_CLASS(Level1, Level0)
    void B0() {}
    void B1() {}
    void B2() {}
    void B3() {}
    void B4() {}
    void B5() {}
    void B6() {}
    void B7() {}
    void B8() {}
    void B9() {}
};

class Level2 : public Level1
{
    CORVANE_CLASS(Level2, Level1)
    void C0() {}
    void C1() {}
    void C2() {}
    void C3() {}
    void C4() {}
    void C5() {}
    void C6() {}
    void C7() {}
    void C8() {}
    void C9() {}
};

class Player : public Level2
{
    CORVANE_CLASS(Player, Level2)
    void Update() { ++m_Frames; }
    int32_t Step(int32_t amount) { return m_Position += amount; }
    void Move(int32_t amount) { m_Position += amount; }
    int32_t m_Position = 0;
    int32_t m_Frames = 0;
};

CORVANE_ASSEMBLY(DispatchBenchmarkAssembly, "DispatchBenchmarks.dll")
}

using namespace corvane;
using namespace DispatchBenchmarkScripts;

CORVANE_DEFINE_CLASS(DispatchBenchmarkScripts::Level0, DispatchBenchmarkAssembly, "Bench", "Level0", kClassPublic,
                     CORVANE_METHOD(A0), CORVANE_METHOD(A1), CORVANE_METHOD(A2), CORVANE_METHOD(A3), CORVANE_METHOD(A4),
                     CORVANE_METHOD(A5), CORVANE_METHOD(A6), CORVANE_METHOD(A7), CORVANE_METHOD(A8), CORVANE_METHOD(A9),
                     CORVANE_METHOD(OnHit))
CORVANE_DEFINE_CLASS(DispatchBenchmarkScripts::Level1, DispatchBenchmarkAssembly, "Bench", "Level1", kClassPublic,
                     CORVANE_METHOD(B0), CORVANE_METHOD(B1), CORVANE_METHOD(B2), CORVANE_METHOD(B3), CORVANE_METHOD(B4),
                     CORVANE_METHOD(B5), CORVANE_METHOD(B6), CORVANE_METHOD(B7), CORVANE_METHOD(B8), CORVANE_METHOD(B9))
CORVANE_DEFINE_CLASS(DispatchBenchmarkScripts::Level2, DispatchBenchmarkAssembly, "Bench", "Level2", kClassPublic,
                     CORVANE_METHOD(C0), CORVANE_METHOD(C1), CORVANE_METHOD(C2), CORVANE_METHOD(C3), CORVANE_METHOD(C4),
                     CORVANE_METHOD(C5), CORVANE_METHOD(C6), CORVANE_METHOD(C7), CORVANE_METHOD(C8), CORVANE_METHOD(C9))
CORVANE_DEFINE_CLASS(DispatchBenchmarkScripts::Player, DispatchBenchmarkAssembly, "Bench", "Player", kClassPublic,
                     CORVANE_FIELD(m_Position, kFieldPublic), CORVANE_METHOD(Update), CORVANE_METHOD(Step),
                     CORVANE_METHOD(Move))

namespace
{
Player* NewPlayer()
{
    kestrum::test::EnsureCorvaneStarted();
    return static_cast<Player*>(NewObject(ClassOf<Player>()));
}

void BM_InvokeReturningInt(benchmark::State& state)
{
    Player* player = NewPlayer();
    const ScriptingMethodPtr step = ScriptingFindMethod(&ClassOf<Player>(), "Step", 1, kFindMethodAnyFlags);
    int64_t sum = 0;
    for (auto _ : state)
    {
        ScriptingInvocation invocation(step);
        invocation.object = player;
        invocation.arguments.AddInt(1);
        ScriptingExceptionPtr exception = nullptr;
        sum += invocation.InvokeReturningInt(&exception);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_InvokeReturningInt);

void BM_InvokeReturningNothing(benchmark::State& state)
{
    Player* player = NewPlayer();
    const ScriptingMethodPtr move = ScriptingFindMethod(&ClassOf<Player>(), "Move", 1, kFindMethodAnyFlags);
    for (auto _ : state)
    {
        ScriptingInvocation invocation(move);
        invocation.object = player;
        invocation.arguments.AddInt(1);
        ScriptingExceptionPtr exception = nullptr;
        benchmark::DoNotOptimize(invocation.Invoke(&exception));
    }
    benchmark::DoNotOptimize(player->m_Position);
}
BENCHMARK(BM_InvokeReturningNothing);
KS_BENCHMARK_RATIO(BM_InvokeReturningInt, BM_InvokeReturningNothing);

// The floor's receiver: what the script method does, behind a call the compiler cannot inline.
class PlainMover
{
public:
    virtual ~PlainMover() = default;
    virtual void Move(int32_t amount) { m_Position += amount; }
    int32_t m_Position = 0;
};

void BM_PlainMoveCallFloor(benchmark::State& state)
{
    std::unique_ptr<PlainMover> mover = std::make_unique<PlainMover>();
    PlainMover* receiver = mover.get();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(receiver);
        receiver->Move(1);
    }
    benchmark::DoNotOptimize(mover->m_Position);
}
BENCHMARK(BM_PlainMoveCallFloor);
KS_BENCHMARK_RATIO(BM_InvokeReturningNothing, BM_PlainMoveCallFloor);

// The names a scene's SendMessage calls ask for: one the class has near the root of its hierarchy,
// one it has at the top, one it lacks.
const char* const kMessageNames[] = {"OnHit", "Update", "OnDamage"};

void BM_MessageLookupWalk(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    const Class& klass = ClassOf<Player>();
    size_t index = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(FindScriptMethodByName(&klass, kMessageNames[index], kFindMethodNoStatic));
        index = index == 2 ? 0 : index + 1;
    }
}
BENCHMARK(BM_MessageLookupWalk);

void BM_MessageLookupCached(benchmark::State& state)
{
    kestrum::test::EnsureCorvaneStarted();
    MessageMethodCache cache(&ClassOf<Player>());
    size_t index = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cache.Find(kMessageNames[index]));
        index = index == 2 ? 0 : index + 1;
    }
}
BENCHMARK(BM_MessageLookupCached);
KS_BENCHMARK_RATIO(BM_MessageLookupCached, BM_MessageLookupWalk);
}
