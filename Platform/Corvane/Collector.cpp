#include "Platform/Corvane/Collector.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace corvane
{
namespace
{
std::once_flag s_InitOnce;
std::atomic<bool> s_Initialized{false};
std::atomic<bool> s_CollectOnEveryAllocation{false};

void FinalizeObject(void* object, void*)
{
    // A script exception must not unwind into the collector; the runtime reports it instead.
    Object* target = static_cast<Object*>(object);
    try
    {
        target->Finalize();
    }
    catch (const ScriptThrow& thrown)
    {
        ReportUnhandledException(thrown.GetException(), "finalizer");
    }
}
}

void InitializeCollector()
{
    std::call_once(s_InitOnce, [] {
        GC_INIT();
        GC_allow_register_threads();
        // Finalizers run only when asked, on the thread that asks (the main thread).
        GC_set_finalize_on_demand(1);
        s_Initialized.store(true, std::memory_order_release);
    });
}

bool IsCollectorInitialized()
{
    return s_Initialized.load(std::memory_order_acquire);
}

void Collect()
{
    GC_gcollect();
}

int RunPendingFinalizers()
{
    return GC_invoke_finalizers();
}

void SetCollectOnEveryAllocation(bool enabled)
{
    s_CollectOnEveryAllocation.store(enabled, std::memory_order_relaxed);
}

size_t GetHeapSize()
{
    return GC_get_heap_size();
}

void* AllocateObjectMemory(const Class& klass, size_t size)
{
    if (s_CollectOnEveryAllocation.load(std::memory_order_relaxed))
        GC_gcollect();
    // Objects without references (strings, arrays of numbers) are not scanned.
    void* memory = klass.HasReferences() ? GC_MALLOC(size) : GC_MALLOC_ATOMIC(size);
    if (memory == nullptr)
        throw std::bad_alloc();
    if (!klass.HasReferences())
        memset(memory, 0, size);
    if (klass.HasFinalizer())
        GC_register_finalizer_no_order(memory, &FinalizeObject, nullptr, nullptr, nullptr);
    return memory;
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
