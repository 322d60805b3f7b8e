// One headless frame of the player loop with 10 000 game objects in a hierarchy and 1 000
// behaviours in the update and late-update managers. Baseline: the same 2 000 Update and LateUpdate
// calls made as plain virtual calls over a std::vector. The idle frame shows the loop's own cost.
// Both report the blocks the engine's allocators gained per frame once the loop is warm
// ("engine_blocks_per_frame", 0 in steady state) and the script allocations the main thread made
// per frame, from the script runtime's statistics ("script_allocations_per_frame", 0 as well).

#include "Benchmarks/BenchmarkObjectModel.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/Corvane/Collector.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/BehaviourManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kGameObjectCount = 10000;
constexpr int kChildrenPerRoot = 99;
constexpr int kBehaviourCount = 1000;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Frames run before the measured ones: the first frames fill the behaviour lists and create the
// loop's services.
constexpr int kWarmUpFrames = 3;

double s_Now = 0.0;
double ReadClock()
{
    return s_Now;
}

// A native behaviour that counts its calls; it joins the managers directly.
class CountingBehaviour : public Behaviour
{
public:
    CountingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Update(this), m_Late(this)
    {
    }
    void Update() override { ++calls; }
    void LateUpdate() override { ++calls; }
    void Join()
    {
        GetBehaviourManager()->EnqueueBehaviour(m_Update, 0);
        GetLateBehaviourManager()->EnqueueBehaviour(m_Late, 0);
    }

    int64_t calls = 0;

protected:
    void AddToManager() override { Join(); }
    void RemoveFromManager() override
    {
        m_Update.RemoveFromList();
        m_Late.RemoveFromList();
    }

private:
    BehaviourListNode m_Update;
    BehaviourListNode m_Late;
};

// The same work without the engine: a virtual Update and LateUpdate per object.
class PlainUpdatable
{
public:
    virtual ~PlainUpdatable() = default;
    virtual void Update() { ++calls; }
    virtual void LateUpdate() { ++calls; }
    int64_t calls = 0;
};

// Blocks held by every allocator of the engine, the bootstrap one included.
int64_t EngineBlocks()
{
    const MemoryLabelManager& memory = GetMemoryLabelManager();
    const BaseAllocator* bootstrap = memory.GetBootstrapAllocator();
    int64_t blocks = 0;
    bool bootstrapCounted = false;
    for (int index = 0; index < memory.GetAllocatorCount(); ++index)
    {
        const BaseAllocator* allocator = memory.GetRegisteredAllocator(index);
        blocks += allocator->GetNumberOfAllocations();
        bootstrapCounted = bootstrapCounted || allocator == bootstrap;
    }
    if (bootstrap != nullptr && !bootstrapCounted)
        blocks += bootstrap->GetNumberOfAllocations();
    return blocks;
}

template<class T>
T* Produce(int32_t classID)
{
    T* object = static_cast<T*>(ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    object->Reset();
    return object;
}

// Game objects with transforms: roots of 99 children each.
std::vector<Kestrum::GameObject*> MakeHierarchy()
{
    std::vector<Kestrum::GameObject*> roots;
    Transform* root = nullptr;
    for (int i = 0; i < kGameObjectCount; ++i)
    {
        Kestrum::GameObject* gameObject = Produce<Kestrum::GameObject>(Kestrum::GameObject::kClassID);
        Transform* transform = Produce<Transform>(Transform::kClassID);
        gameObject->AddComponentInternal(transform);
        if (i % (kChildrenPerRoot + 1) == 0)
        {
            root = transform;
            roots.push_back(gameObject);
        }
        else
        {
            transform->SetParent(root, false);
        }
        gameObject->Activate();
    }
    return roots;
}

// Frames of the player loop over the hierarchy with the given number of counting behaviours.
void RunFrames(benchmark::State& state, int behaviourCount)
{
    StartBenchmarkObjectModel();
    InitializeManagerSlotTable();
    if (GetBehaviourManager() == nullptr)
        CreateBehaviourManagers();
    NullGfxDevice device;
    SetGfxDevice(&device);
    TimeManager* time = Produce<TimeManager>(TimeManager::kClassID);
    time->SetClock(&ReadClock);
    time->ResetTime();
    SetManagerInSlot(kTimeManagerSlot, time);
    std::vector<Kestrum::GameObject*> roots = MakeHierarchy();
    std::vector<CountingBehaviour*> behaviours;
    for (int i = 0; i < behaviourCount; ++i)
    {
        behaviours.push_back(
            KS_NEW(CountingBehaviour, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault));
        behaviours.back()->Join();
    }

    for (int frame = 0; frame < kWarmUpFrames; ++frame)
    {
        s_Now += kFrameSeconds;
        PlayerLoop(true, true);
    }
    const int64_t blocksBefore = EngineBlocks();
    const uint64_t scriptAllocationsBefore = corvane::GetThreadAllocationCount();
    for (auto _ : state)
    {
        s_Now += kFrameSeconds;
        PlayerLoop(true, true);
    }
    state.counters["engine_blocks_per_frame"] =
        benchmark::Counter(static_cast<double>(EngineBlocks() - blocksBefore), benchmark::Counter::kAvgIterations);
    state.counters["script_allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(corvane::GetThreadAllocationCount() - scriptAllocationsBefore),
                           benchmark::Counter::kAvgIterations);
    int64_t calls = 0;
    for (CountingBehaviour* behaviour : behaviours)
        calls += behaviour->calls;
    benchmark::DoNotOptimize(calls);

    for (CountingBehaviour* behaviour : behaviours)
        KS_DELETE(behaviour, MemoryLabel::BaseObject);
    for (Kestrum::GameObject* root : roots)
        DestroyGameObjectHierarchy(*root);
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    DeleteObjectImmediately(time);
    SetGfxDevice(nullptr);
    ReleasePreloadManager();
}

void BM_PlayerLoopFrame(benchmark::State& state)
{
    RunFrames(state, kBehaviourCount);
}
BENCHMARK(BM_PlayerLoopFrame)->Unit(benchmark::kMicrosecond);

// What the frame costs besides the behaviours: the loop's steps with nothing to do, the phase
// timers' clock reads among them.
void BM_PlayerLoopIdleFrame(benchmark::State& state)
{
    RunFrames(state, 0);
}
BENCHMARK(BM_PlayerLoopIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualCallsBaseline(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainUpdatable>> objects;
    for (int i = 0; i < kBehaviourCount; ++i)
        objects.push_back(std::make_unique<PlainUpdatable>());
    for (auto _ : state)
    {
        for (const auto& object : objects)
            object->Update();
        for (const auto& object : objects)
            object->LateUpdate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualCallsBaseline)->Unit(benchmark::kMicrosecond);

KS_BENCHMARK_RATIO(BM_PlayerLoopFrame, BM_PlainVirtualCallsBaseline);
}
