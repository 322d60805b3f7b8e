#include "Platform/Corvane/Collector.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Diagnostics.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/ReleaseFinalizers.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/Threads.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

// The linker's bounds of the fuzzers' coverage tables, in a build instrumented for them (null
// otherwise): counters and code addresses, never a script object's, yet writable data the
// collector would scan with the rest: a fifth to a third of it in such a build's programs.
extern "C" char __start___sancov_cntrs[] __attribute__((weak));
extern "C" char __stop___sancov_cntrs[] __attribute__((weak));
extern "C" char __start___sancov_pcs[] __attribute__((weak));
extern "C" char __stop___sancov_pcs[] __attribute__((weak));

namespace corvane
{
namespace
{
std::once_flag s_InitOnce;
std::atomic<bool> s_Initialized{false};
std::atomic<bool> s_CollectOnEveryAllocation{false};
constinit thread_local uint64_t t_Allocations = 0;
// Chosen with Benchmarks/CollectorPauseBenchmarks.cpp for the shortest worst frame on a game's heap
// (tens of MB live): one marker, the world stopped, the collector's own heap growth. The
// incremental and generational modes find changed pages by write-protecting the heap on this
// platform: every frame pays for the page faults (about 2 ms a frame in the benchmark), their worst
// frames at 10 MB live are two to five times longer, and a kernel write into a protected page
// (a file read straight into a script array) fails. Parallel markers gain nothing while the other
// cores are busy, which in a game they are. The collector can track changed pages with the kernel's
// soft-dirty bits instead of write protection, but the kernels these programs run on here refuse
// them ("Soft-dirty bit is not supported by kernel"), so the incremental mode keeps its page faults
// and its refused kernel writes. The pause benchmark's game frame (20 MB live) measures the trade:
// incremental steps of 4 ms bring the worst frame from about 23 ms to about 6 ms (the collector's
// own share 5 ms), at a quarter more on every frame and threefold on the 99th-percentile one; the
// refused kernel writes keep it out of the default.
// The heap starts at 16 MB. The player collects after every scene load, so a collection during one
// walks the roots once more (1 to 1.5 ms here, mostly the program's static data, whatever the
// garbage) and finds the load's objects alive; from the collector's 64 KB start the game's loads
// grew the heap in about ten steps and collected two or three times on the way. Start-up makes
// about 1.5 MB of script objects and a load of every scene of the game about 1 MB: both fit many
// times over. The heap's pages are touched only as blocks are handed out, so a game that collects
// after its loads stays near its old size (the battle's resident size grew by under 2 MB).
constexpr size_t kInitialHeapBytes = 16u << 20;
constexpr CollectorSettings kDefaultSettings{CollectorSettings::Mode::kStopTheWorld, 1, 0, 3, kInitialHeapBytes};
CollectorSettings s_Settings = kDefaultSettings;

// Objects the collector found unreachable, in the order found, each kept alive by the queue (it
// is rooted) until its finalizer has run. The collector hands them over only when asked
// (RunPendingFinalizers), and they run in bounded batches so that no frame takes them all.
struct FinalizerQueue
{
    std::mutex mutex;
    RootedVector<Object*> objects;
    size_t next = 0;
    bool running = false;
};

FinalizerQueue& Finalizers()
{
    // Never destroyed: finalizers may be queued while static destructors run.
    static FinalizerQueue& queue = *new FinalizerQueue;
    return queue;
}

// The finalizer trampoline: nothing a finalizer raises may unwind into the collector or the loop
// that runs finalizers.
void RunFinalizer(Object* object)
{
    try
    {
        object->Finalize();
    }
    catch (...)
    {
        ReportCurrentExceptionAtBoundary("finalizer");
    }
}

// Called by the collector, from GC_invoke_finalizers, for each object it found unreachable.
void QueueFinalizer(void* object, void*)
{
    FinalizerQueue& queue = Finalizers();
    try
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.objects.push_back(static_cast<Object*>(object));
        return;
    }
    catch (...)
    {
    }
    // No memory to queue it: run it now rather than lose it.
    RunFinalizer(static_cast<Object*>(object));
}

// Moves what the collector has found into the queue.
void TakeFinalizersFromCollector()
{
    if (GC_should_invoke_finalizers())
        GC_invoke_finalizers();
}

Object* NextFinalizer(FinalizerQueue& queue)
{
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (queue.next == queue.objects.size())
    {
        queue.objects.clear();
        queue.next = 0;
        return nullptr;
    }
    Object* object = std::exchange(queue.objects[queue.next], nullptr);
    ++queue.next;
    // Drop the run prefix now and then, so that the queue does not grow with every frame.
    if (queue.next >= 4096 && queue.next * 2 >= queue.objects.size())
    {
        queue.objects.erase(queue.objects.begin(), queue.objects.begin() + static_cast<ptrdiff_t>(queue.next));
        queue.next = 0;
    }
    return object;
}

void ExcludeCoverageTablesFromRoots()
{
    const std::pair<char*, char*> tables[] = {{__start___sancov_cntrs, __stop___sancov_cntrs},
                                              {__start___sancov_pcs, __stop___sancov_pcs}};
    for (const auto& [start, stop] : tables)
    {
        if (start != nullptr && stop > start)
            GC_exclude_static_roots(start, stop);
    }
}

void ApplySettings(const CollectorSettings& settings)
{
    if (settings.markerCount > 0)
        GC_set_markers_count(static_cast<unsigned>(settings.markerCount));
    GC_INIT();
    ExcludeCoverageTablesFromRoots();
    // The heap of objects whose finalizers only release (ReleaseFinalizers.h).
    InitializeReleaseFinalizers();
    GC_allow_register_threads();
    // Finalizers run only when asked, on the thread that asks (the main thread).
    GC_set_finalize_on_demand(1);
    if (settings.freeSpaceDivisor > 0)
        GC_set_free_space_divisor(static_cast<GC_word>(settings.freeSpaceDivisor));
    // Counted as asked for: the collector holds off collecting until the heap is that full.
    const size_t heapSize = GC_get_heap_size();
    if (settings.initialHeapBytes > heapSize && GC_expand_hp(settings.initialHeapBytes - heapSize) == 0)
        ReportRuntimeError("the script heap could not start at %zu bytes; it grows as it needs",
                           settings.initialHeapBytes);
    // Marker threads start only when asked: threads attach without the collector's thread
    // creation hooks, which would otherwise start them.
    if (settings.markerCount != 1)
        GC_start_mark_threads();
    if (settings.mode != CollectorSettings::Mode::kStopTheWorld)
    {
        GC_set_time_limit(settings.mode == CollectorSettings::Mode::kIncremental && settings.pauseLimitMilliseconds > 0
                              ? static_cast<unsigned long>(settings.pauseLimitMilliseconds)
                              : GC_TIME_UNLIMITED);
        GC_enable_incremental();
    }
}
}

CollectorSettings GetDefaultCollectorSettings()
{
    return kDefaultSettings;
}

void InitializeCollector()
{
    InitializeCollector(s_Settings);
}

void InitializeCollector(const CollectorSettings& settings)
{
    std::call_once(s_InitOnce, [&settings] {
        s_Settings = settings;
        ApplySettings(settings);
        s_Initialized.store(true, std::memory_order_release);
    });
}

bool IsCollectorInitialized()
{
    return s_Initialized.load(std::memory_order_acquire);
}

CollectorSettings GetCollectorSettings()
{
    return s_Settings;
}

void Collect()
{
    if (CurrentThread() != nullptr)
    {
        GC_gcollect();
        return;
    }
    // The collector stops and scans only the threads it knows: a thread it does not know cannot
    // ask it for a collection.
    Thread* thread = AttachThread(GetDomain());
    GC_gcollect();
    DetachThread(thread);
}

int RunPendingFinalizers()
{
    return RunPendingFinalizers(std::numeric_limits<int>::max(), -1);
}

int RunPendingFinalizers(int maxCount, int64_t maxMicroseconds)
{
    FinalizerQueue& queue = Finalizers();
    // A finalizer that asks for finalizers again gets none: the outer call goes on with them.
    if (queue.running)
        return 0;
    queue.running = true;
    TakeFinalizersFromCollector();
    MakeRoomForReleasedObjects();
    const auto start = std::chrono::steady_clock::now();
    int ran = 0;
    // Objects whose finalizers only release come first: they hold engine records.
    bool releasedLeft = true;
    while (ran < maxCount)
    {
        Object* object = releasedLeft ? TakeReleasedObject() : nullptr;
        releasedLeft = object != nullptr;
        if (object == nullptr)
            object = NextFinalizer(queue);
        if (object == nullptr)
            break;
        RunFinalizer(object);
        ++ran;
        // The clock is read every few finalizers: most take far less than a microsecond.
        if (maxMicroseconds >= 0 && ran % 16 == 0 &&
            std::chrono::steady_clock::now() - start >= std::chrono::microseconds(maxMicroseconds))
            break;
    }
    queue.running = false;
    return ran;
}

size_t GetPendingFinalizerCount()
{
    TakeFinalizersFromCollector();
    const size_t released = GetReleasedObjectCount();
    FinalizerQueue& queue = Finalizers();
    std::lock_guard<std::mutex> lock(queue.mutex);
    return released + queue.objects.size() - queue.next;
}

uint64_t GetThreadAllocationCount()
{
    return t_Allocations;
}

void CountScriptAllocation()
{
    ++t_Allocations;
}

void SetCollectOnEveryAllocation(bool enabled)
{
    s_CollectOnEveryAllocation.store(enabled, std::memory_order_relaxed);
}

size_t GetHeapSize()
{
    return GC_get_heap_size();
}

size_t GetReservedHeapSize()
{
    return GC_get_heap_size() + GC_get_unmapped_bytes();
}

uint64_t GetCollectionCount()
{
    return GC_get_gc_no();
}

namespace
{
// How instances of a class are allocated; worked out on its first allocation and kept in the
// class (Class::AllocationKind).
enum class AllocationKind : uint8_t
{
    kUnknown = 0,
    // Scanned for references.
    kScanned,
    // Without references (strings, arrays of numbers): not scanned, and cleared here.
    kUnscanned,
    kTableFinalizer,
    kReleaseFinalizer,
};

AllocationKind AllocationKindOf(const Class& klass)
{
    const auto known = static_cast<AllocationKind>(klass.AllocationKind().load(std::memory_order_relaxed));
    if (known != AllocationKind::kUnknown)
        return known;
    AllocationKind kind = klass.HasReferences() ? AllocationKind::kScanned : AllocationKind::kUnscanned;
    if (klass.HasReleaseFinalizer())
        kind = AllocationKind::kReleaseFinalizer;
    else if (klass.HasFinalizer())
        kind = AllocationKind::kTableFinalizer;
    klass.AllocationKind().store(static_cast<uint8_t>(kind), std::memory_order_relaxed);
    return kind;
}
}

void* AllocateObjectMemory(const Class& klass, size_t size)
{
    // An allocation may collect, and the new object must be seen on the allocating thread's stack.
    EnsureCallingThreadAttached("A script object was made");
    if (s_CollectOnEveryAllocation.load(std::memory_order_relaxed)) [[unlikely]]
        GC_gcollect();
    void* memory = nullptr;
    switch (AllocationKindOf(klass))
    {
    case AllocationKind::kUnknown:
    case AllocationKind::kScanned: memory = GC_MALLOC(size); break;
    case AllocationKind::kUnscanned:
        memory = GC_MALLOC_ATOMIC(size);
        if (memory != nullptr)
            memset(memory, 0, size);
        break;
    case AllocationKind::kTableFinalizer:
        memory = GC_MALLOC(size);
        if (memory != nullptr)
            GC_register_finalizer_no_order(memory, &QueueFinalizer, nullptr, nullptr, nullptr);
        break;
    case AllocationKind::kReleaseFinalizer: memory = AllocateWithReleaseFinalizer(size); break;
    }
    if (memory == nullptr)
        throw std::bad_alloc();
    ++t_Allocations;
    return memory;
}

void SuppressFinalize(Object* object)
{
    switch (AllocationKindOf(object->GetClass()))
    {
    case AllocationKind::kTableFinalizer:
        GC_register_finalizer_no_order(object, nullptr, nullptr, nullptr, nullptr);
        break;
    case AllocationKind::kReleaseFinalizer: MarkReleaseFinalized(object); break;
    default: break;
    }
}

Object* NewObject(const Class& klass)
{
    ObjectConstructor construct = klass.GetConstructor();
    if (construct == nullptr)
        return nullptr;
    EnsureClassInitialized(klass);
    Object* object = construct(AllocateObjectMemory(klass, klass.GetInstanceSize()));
    object->InitializeClass(klass);
    return object;
}

namespace
{
// A boxed value: the header, then the value's bytes.
class BoxedValue final : public Object
{
public:
    bool Equals(Object* other) override
    {
        return other != nullptr && &other->GetClass() == &GetClass() &&
               memcmp(Unbox(this), Unbox(other), GetClass().GetInstanceSize() - kObjectHeaderSize) == 0;
    }
    int32_t GetHashCode() override
    {
        // FNV-1a over the value's bytes.
        uint32_t hash = 2166136261u;
        const auto* bytes = static_cast<const uint8_t*>(Unbox(this));
        for (size_t i = 0; i < GetClass().GetInstanceSize() - kObjectHeaderSize; ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
        return static_cast<int32_t>(hash);
    }
};
}

Object* Box(const Class& valueClass, const void* value)
{
    Object* boxed = new (AllocateObjectMemory(valueClass, valueClass.GetInstanceSize())) BoxedValue;
    boxed->InitializeClass(valueClass);
    if (value != nullptr) // else the value stays zeroed, for the caller to write
        memcpy(Unbox(boxed), value, valueClass.GetInstanceSize() - kObjectHeaderSize);
    return boxed;
}

int32_t Object::GetHashCode()
{
    // Objects never move, so the address identifies them for their lifetime.
    const uintptr_t address = reinterpret_cast<uintptr_t>(this);
    return static_cast<int32_t>((address >> 4) ^ (address >> 36));
}
}
