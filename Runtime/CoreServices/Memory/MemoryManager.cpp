/*
 * Routes each labelled memory request to the allocator bound to its label and finds a block's
 * owner when it is freed under a label that does not own it. The free functions at the end try a
 * direct, non-virtual call first and fall back to the manager's general methods, which handle
 * temporary labels, custom labels, odd sizes and failures. The first request builds the manager in
 * a static region with a bootstrap heap behind every built-in label. ThreadInitialize on the main
 * thread then creates the real allocators, and ThreadCleanup there destroys them and returns the
 * labels to the bootstrap heap. The active flag and the route pointers are the shared state that
 * says which phase applies, so the order in which they change matters.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/DebugAllocator.h"
#include "Runtime/CoreServices/Memory/DynamicHeapAllocator.h"
#include "Runtime/CoreServices/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/CoreServices/Memory/KestrumDefaultAllocator.h"
#include "Runtime/CoreServices/Memory/KestrumDefaultAllocatorImpl.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/StackAllocator.h"
#include "Runtime/CoreServices/Memory/TLSAllocator.h"
#include "Runtime/CoreServices/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace
{
// The manager and every allocator object it creates for itself live here, one after another.
constexpr size_t kStaticRegionSize = 160 * 1024;
alignas(64) unsigned char s_StaticRegion[kStaticRegionSize];
// Only ever grows: space taken here is not given back, even after an allocator's destructor has
// run. It is a plain integer, so two threads must not place objects at the same time.
size_t s_StaticRegionUsed = 0;

template<class T, class... Arguments>
T* PlaceInStaticRegion(Arguments&&... arguments)
{
    // Rounds the used size up to the type's alignment, which must be a power of two. With 10 bytes
    // used and an alignment of 8, (10 + 7) & ~7 gives offset 16.
    const size_t offset = (s_StaticRegionUsed + alignof(T) - 1) & ~(alignof(T) - 1);
    if (offset + sizeof(T) > kStaticRegionSize)
        __builtin_trap();
    // The space is claimed before the constructor runs because constructors can place objects too:
    // the manager's own constructor puts the bootstrap heap here, and it would otherwise land on
    // top of the manager.
    s_StaticRegionUsed = offset + sizeof(T);
    return new (s_StaticRegion + offset) T(std::forward<Arguments>(arguments)...);
}

// Stays null until the manager is fully constructed, so a non-null value is enough to use it
// without looking at the state below.
std::atomic<MemoryLabelManager*> s_Manager{nullptr};
enum class ManagerState
{
    // The state moves forward only, from kNone through kBeingBuilt to kReady; shutting the manager
    // down does not change it.
    kNone,
    kBeingBuilt,
    kReady,
};
std::atomic<ManagerState> s_ManagerState{ManagerState::kNone};

// The heap behind every request made before the allocators exist and after they are gone:
// 1 MiB pools, no small/large split, locking on.
BaseAllocator* CreateBootstrapAllocator()
{
    return PlaceInStaticRegion<DynamicHeapAllocator<LowLevelAllocator>>(1024 * 1024, 0, HeapLocking::kLocked,
                                                                        "ALLOC_FALLBACK");
}

// Slack kept below SIZE_MAX, so that a size plus its alignment plus up to 64 KiB more cannot wrap
// around.
constexpr size_t kOverflowMargin = 65536;
// Default temporary stack for the main thread, used when the call that creates the allocators
// passes a stack size of 0; in other calls 0 means kThreadStackSize.
constexpr size_t kMainThreadStackSize = 1024 * 1024;
constexpr size_t kThreadStackSize = 64 * 1024;
constexpr int32_t kJobBlockSize = 256 * 1024;
constexpr int32_t kJobMaxBlocks = 64;

inline int RoundAlignment(int alignment)
{
    // Setting the low four bits of alignment - 1 and adding one gives the next multiple of 16: 1
    // becomes 16, 17 becomes 32 and 32 stays 32. Zero and negative values come out at 0 or below
    // and are replaced by 16.
    const int rounded = ((alignment - 1) | 15) + 1;
    return rounded > 0 ? rounded : 16;
}

// Expects an alignment that RoundAlignment has already made positive; a negative one would turn
// into a huge unsigned number here. At alignment 16 the limit equals the one the direct paths
// test.
inline bool SizeOverflows(size_t size, int alignment)
{
    // The subtraction is done on the limit rather than adding to size, because the sum could
    // itself wrap and pass the test.
    return size > SIZE_MAX - static_cast<size_t>(alignment) - kOverflowMargin;
}

// The lines stored logs carry for the overflow reports: a caller that accepts null gets a warning,
// any other an error.
struct OverflowLogLines
{
    int32_t warning;
    int32_t error;
};
constexpr OverflowLogLines kAllocateOverflowLogLines = {1092, 1088};
constexpr OverflowLogLines kReallocateOverflowLogLines = {1170, 1166};
constexpr int32_t kOutOfMemoryLogLine = 1046;

void LogOverflow(int options, OverflowLogLines lines)
{
    if (options & kAllocateOptionReturnNullIfOutOfMemory)
        LogSink("Overflow in memory allocator.", 0, "", lines.warning, kLogModeWarning, 0, 0);
    else
        LogSink("Overflow in memory allocator.", 0, "", lines.error, kLogModeFatalError, 0, 0);
}

void LogInvalidLabel(MemoryLabel label)
{
    ErrorStringF("No allocator is bound to memory label %d.", ToInt(label));
}

// Kept out of line so that the usual case in Manager stays one load and one branch. Nothing the
// manager's constructor runs may allocate through a label: the building thread would come back
// here and wait for itself forever.
[[gnu::noinline]] MemoryLabelManager& CreateManager()
{
    ManagerState expected = ManagerState::kNone;
    // Exactly one thread wins this exchange and builds the manager; any other thread arriving
    // meanwhile skips the block and waits in the loop below.
    if (s_ManagerState.compare_exchange_strong(expected, ManagerState::kBeingBuilt, std::memory_order_acq_rel))
    {
        // The pointer is published before the state, so a waiter that sees kReady also reads a
        // non-null pointer.
        s_Manager.store(PlaceInStaticRegion<MemoryLabelManager>(), std::memory_order_release);
        s_ManagerState.store(ManagerState::kReady, std::memory_order_release);
    }
    while (s_ManagerState.load(std::memory_order_acquire) != ManagerState::kReady)
    {
    }
    return *s_Manager.load(std::memory_order_acquire);
}

inline MemoryLabelManager& Manager()
{
    // Pairs with the release store in CreateManager, so a thread that sees the pointer also sees
    // the constructed manager behind it.
    MemoryLabelManager* manager = s_Manager.load(std::memory_order_acquire);
    if (__builtin_expect(manager != nullptr, 1))
        return *manager;
    return CreateManager();
}
}

MemoryLabelManager& GetMemoryLabelManager()
{
    return Manager();
}

MemoryLabelManager::MemoryLabelManager()
    : m_AllocatorCount(0),
      m_Allocators(),
      m_AllocatorsCreated(false),
      m_Active(false),
      m_UsesDebugAllocator(false),
      m_TlsAllocator(nullptr),
      m_BootstrapAllocator(nullptr),
      m_BootstrapTempCount(0),
      m_CustomFreeHead(0),
      m_DefaultAllocators(),
      m_DefaultAllocatorCount(0)
{
    // Without routes the direct paths decline every request, which sends them on to the bootstrap
    // heap until CreateAllocators publishes some.
    for (std::atomic<DefaultAllocator*>& route : m_DefaultRoutes)
        route.store(nullptr, std::memory_order_relaxed);
    // Has to come before the loop that binds the labels, which copies this pointer into the table.
    m_BootstrapAllocator = CreateBootstrapAllocator();
    // Free slots form a linked list inside the array: slot 0 holds 1, slot 1 holds 2, and the last
    // slot holds kCustomMemoryLabelCount, which marks the end.
    for (int32_t i = 0; i < kCustomMemoryLabelCount; ++i)
        m_CustomLabels[i].store(static_cast<uintptr_t>(i + 1), std::memory_order_relaxed);
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = m_BootstrapAllocator;
}

BaseAllocator* MemoryLabelManager::GetAllocatorForLabel(int32_t label) const
{
    // The cast turns a negative label into a large number, so one comparison checks both ends of
    // the range.
    if (static_cast<uint32_t>(label) < static_cast<uint32_t>(kBuiltinMemoryLabelCount))
        return m_LabelAllocators[label];
    const int32_t slot = label - kFirstCustomMemoryLabel;
    if (slot < 0 || slot >= kCustomMemoryLabelCount)
        return nullptr;
    // A slot holds either a free-list link, at most kCustomMemoryLabelCount, or an allocator's
    // address, which is taken to be larger than that. A link means that no allocator is bound.
    const uintptr_t value = m_CustomLabels[slot].load(std::memory_order_acquire);
    return value <= static_cast<uintptr_t>(kCustomMemoryLabelCount) ? nullptr : reinterpret_cast<BaseAllocator*>(value);
}

BaseAllocator* MemoryLabelManager::GetAllocator(MemoryLabel label) const
{
    return GetAllocatorForLabel(ToInt(label));
}

[[gnu::always_inline]] inline void* MemoryLabelManager::AllocateDirect(size_t size, int alignment, MemoryLabel label)
{
    const uint32_t index = static_cast<uint32_t>(ToInt(label));
    // size - 1 wraps to SIZE_MAX for a size of 0, so one comparison turns away both empty and
    // oversized requests. These need the rules in AllocateGeneral.
    if (index >= static_cast<uint32_t>(kBuiltinMemoryLabelCount) || size - 1 >= SIZE_MAX - 16 - kOverflowMargin ||
        alignment > 16)
        return nullptr;
    if (index == static_cast<uint32_t>(ToInt(MemoryLabel::NewDelete)))
    {
        IphoneNewLabelAllocator* route = m_NewDeleteRoute.load(std::memory_order_acquire);
        // Naming the class in the call bypasses virtual dispatch and lets the compiler inline it.
        // The alignment passed is 16 whatever smaller value was asked for.
        return route != nullptr ? route->IphoneNewLabelAllocator::Allocate(size, 16) : nullptr;
    }
    // PublishDefaultRoutes starts at RegularLabels, so the temporary labels below it have no route
    // and always leave here with null.
    DefaultAllocator* route = m_DefaultRoutes[index].load(std::memory_order_acquire);
    return route != nullptr ? route->DefaultAllocator::Allocate(size, 16) : nullptr;
}

// Does not test for a null pointer; callers do that first. A true result means the block has been
// dealt with, even if that took the owner search.
[[gnu::always_inline]] inline bool MemoryLabelManager::FreeDirect(void* pointer, MemoryLabel label)
{
    const uint32_t index = static_cast<uint32_t>(ToInt(label));
    if (index >= static_cast<uint32_t>(kBuiltinMemoryLabelCount))
        return false;
    if (index == static_cast<uint32_t>(ToInt(MemoryLabel::NewDelete)))
    {
        IphoneNewLabelAllocator* route = m_NewDeleteRoute.load(std::memory_order_acquire);
        if (route == nullptr)
            return false;
        // The allocator declines a block it did not make, such as one handed out by the bootstrap
        // heap under the same label before the routes were published.
        if (__builtin_expect(!route->IphoneNewLabelAllocator::TryDeallocate(pointer), 0))
            FreeByOwner(pointer);
        return true;
    }
    DefaultAllocator* route = m_DefaultRoutes[index].load(std::memory_order_acquire);
    if (route == nullptr)
        return false;
    if (__builtin_expect(!route->DefaultAllocator::TryDeallocate(pointer), 0))
        FreeByOwner(pointer);
    return true;
}

void* MemoryLabelManager::Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file,
                                   int line)
{
    // The common request: a regular built-in label, alignment 16 or less and a size that needs
    // neither the zero-size nor the overflow rule. A label bound to a default allocator goes
    // straight into it; any other regular label takes one table load and one virtual call.
    const int32_t regular = ToInt(label) - ToInt(MemoryLabel::RegularLabels);
    // A label below RegularLabels gives a negative difference that becomes a large unsigned
    // number, so this single test excludes temporary, custom and invalid labels alike.
    if (__builtin_expect(static_cast<uint32_t>(regular) <
                                 kBuiltinMemoryLabelCount - ToInt(MemoryLabel::RegularLabels) &&
                             size - 1 < SIZE_MAX - 16 - kOverflowMargin && alignment <= 16,
                         1))
    {
        void* pointer;
        if (DefaultAllocator* route = m_DefaultRoutes[ToInt(label)].load(std::memory_order_acquire))
            pointer = route->DefaultAllocator::Allocate(size, 16);
        else if (m_Active.load(std::memory_order_acquire))
            pointer = m_LabelAllocators[ToInt(label)]->Allocate(size, 16);
        else
            return AllocateGeneral(size, alignment, label, options, file, line);
        if (__builtin_expect(pointer != nullptr, 1))
            return pointer;
        // Callers that passed the return-null option get null quietly; for others the failure is
        // reported before null is returned.
        if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            OutOfMemoryError(size, 16, label, line, file);
        return nullptr;
    }
    return AllocateGeneral(size, alignment, label, options, file, line);
}

void* MemoryLabelManager::AllocateGeneral(size_t size, int alignment, MemoryLabel label, int options, const char* file,
                                          int line)
{
    // A request for zero bytes becomes one byte, so it goes through the allocator like any other
    // and null keeps meaning failure.
    if (size == 0)
        size = 1;
    // Must precede the overflow test, which relies on a positive alignment.
    alignment = RoundAlignment(alignment);
    if (__builtin_expect(SizeOverflows(size, alignment), 0))
    {
        LogOverflow(options, kAllocateOverflowLogLines);
        return nullptr;
    }
    int32_t value = ToInt(label);
    if (__builtin_expect(!m_Active.load(std::memory_order_acquire), 0))
    {
        // Temporary blocks made in this phase are counted so that later frees know whether any may
        // still be in the bootstrap heap.
        if (value <= 3)
            m_BootstrapTempCount.fetch_add(1, std::memory_order_relaxed);
        return m_BootstrapAllocator->Allocate(size, alignment);
    }
    if (value == ToInt(MemoryLabel::TempAlloc))
    {
        // A null result is not a failure yet: the thread may have no temporary stack, or the stack
        // may be unable to serve the request. The request then moves to TempOverflow, and that is
        // also the label an out-of-memory report names.
        if (void* pointer = m_TlsAllocator->Allocate(size, alignment))
            return pointer;
        value = ToInt(MemoryLabel::TempOverflow);
    }
    BaseAllocator* allocator = GetAllocatorForLabel(value);
    // Happens for a label outside both ranges or a custom label whose slot is free.
    if (__builtin_expect(allocator == nullptr, 0))
    {
        LogInvalidLabel(label);
        return nullptr;
    }
    void* pointer = allocator->Allocate(size, alignment);
    if (__builtin_expect(pointer == nullptr, 0) && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemoryError(size, alignment, ToMemoryLabel(value), line, file);
    return pointer;
}

bool MemoryLabelManager::IsBootstrapTempBlock(const void* pointer) const
{
    // The count keeps the ownership test off the common path once every such block is gone.
    return m_BootstrapTempCount.load(std::memory_order_relaxed) > 0 && m_BootstrapAllocator->Contains(pointer);
}

// A false result leaves both the block and the count untouched, and the caller carries on with the
// label's own allocator.
bool MemoryLabelManager::FreeBootstrapTempBlock(void* pointer)
{
    if (!IsBootstrapTempBlock(pointer))
        return false;
    m_BootstrapTempCount.fetch_sub(1, std::memory_order_relaxed);
    m_BootstrapAllocator->Deallocate(pointer);
    return true;
}

// Finds the owner by address, which is slower than asking the label's allocator and so serves as
// the fallback. While the manager is active, a block that nobody claims goes to the C library's
// free.
void MemoryLabelManager::FreeByOwner(void* pointer)
{
    // ThreadCleanup empties the list of registered allocators, so after it this search no longer
    // finds the operator-new allocator; that is why the next branch asks it separately.
    if (BaseAllocator* owner = GetAllocatorContainingPtr(pointer))
        owner->Deallocate(pointer);
    // After the clean-up only the operator-new allocator is left to own a block; nothing allocates
    // through it any more, so the block goes back to the system rather than becoming a spare.
    else if (!IsActive() && m_NewDeleteAllocator != nullptr && m_NewDeleteAllocator->TryDeallocateToSystem(pointer))
        return;
    else if (IsActive())
        free(pointer);
}

void MemoryLabelManager::Deallocate(void* pointer, MemoryLabel label)
{
    if (pointer == nullptr)
        return;
    if (FreeDirect(pointer, label))
        return;
    int32_t value = ToInt(label);
    // The common free: a regular built-in label whose allocator owns the block.
    if (__builtin_expect(static_cast<uint32_t>(value - ToInt(MemoryLabel::RegularLabels)) <
                                 kBuiltinMemoryLabelCount - ToInt(MemoryLabel::RegularLabels) &&
                             m_Active.load(std::memory_order_acquire),
                         1))
    {
        // TryDeallocate combines the ownership test with the free, so the usual case needs one
        // virtual call and no search.
        if (__builtin_expect(!m_LabelAllocators[value]->TryDeallocate(pointer), 0))
            FreeByOwner(pointer);
        return;
    }
    // While inactive the label says nothing about where a block came from, so the owner is looked
    // up by address. The count is lowered to match the increment in AllocateGeneral.
    if (__builtin_expect(!m_Active.load(std::memory_order_acquire), 0))
    {
        if (value <= 3)
            m_BootstrapTempCount.fetch_sub(1, std::memory_order_relaxed);
        FreeByOwner(pointer);
        return;
    }
    // With the regular labels handled above, this takes custom labels and values outside the known
    // ranges; the latter have no allocator and depend on the owner search.
    if (value >= ToInt(MemoryLabel::RegularLabels) || value < 0)
    {
        BaseAllocator* allocator = GetAllocatorForLabel(value);
        if (allocator == nullptr || !allocator->TryDeallocate(pointer))
            FreeByOwner(pointer);
        return;
    }
    // Must run before the temporary allocators are asked, since a block made before set-up can be
    // freed long after it.
    if (FreeBootstrapTempBlock(pointer))
        return;
    if (value == ToInt(MemoryLabel::TempAlloc))
    {
        // If the thread's stack declines the block, it was served by the overflow route in
        // AllocateGeneral, so the free follows the same route.
        if (m_TlsAllocator->TryDeallocate(pointer))
            return;
        value = ToInt(MemoryLabel::TempOverflow);
    }
    if (value == ToInt(MemoryLabel::TempOverflow))
    {
        if (!m_LabelAllocators[value]->TryDeallocate(pointer))
            FreeByOwner(pointer);
        return;
    }
    m_LabelAllocators[value]->Deallocate(pointer);
}

// Follows the rules of the C realloc: a null pointer allocates and a size of 0 frees and returns
// null. If the new size overflows, or a move to another allocator cannot get memory, the old block
// is left as it was and still belongs to the caller.
void* MemoryLabelManager::Reallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options,
                                     const char* file, int line)
{
    if (pointer == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(pointer, label);
        return nullptr;
    }
    alignment = RoundAlignment(alignment);
    if (SizeOverflows(size, alignment))
    {
        LogOverflow(options, kReallocateOverflowLogLines);
        return nullptr;
    }
    if (!m_Active.load(std::memory_order_acquire))
        return m_BootstrapAllocator->Reallocate(pointer, size, alignment);

    const int32_t value = ToInt(label);
    const bool reportFailure = (options & kAllocateOptionReturnNullIfOutOfMemory) == 0;
    // Temporary labels skip the ownership test and the move used further down; the allocator is
    // picked from the label and the bootstrap count alone.
    if (value >= 0 && value <= 3)
    {
        // A temporary block from before set-up stays with the bootstrap heap that made it.
        BaseAllocator* allocator = IsBootstrapTempBlock(pointer)            ? m_BootstrapAllocator
                                   : value == ToInt(MemoryLabel::TempAlloc) ? m_TlsAllocator
                                                                            : m_LabelAllocators[value];
        void* result = allocator->Reallocate(pointer, size, alignment);
        // A thread without a temporary stack got its TempAlloc block from TempOverflow, so that
        // is where the block is resized. Other failures are final: the block belongs to the
        // first allocator, and the overflow allocator must not touch it.
        if (result == nullptr && value == ToInt(MemoryLabel::TempAlloc) && !m_TlsAllocator->IsAssigned())
            result = m_LabelAllocators[ToInt(MemoryLabel::TempOverflow)]->Reallocate(pointer, size, alignment);
        if (result == nullptr && reportFailure)
            OutOfMemoryError(size, alignment, label, line, file);
        return result;
    }

    BaseAllocator* allocator = GetAllocatorForLabel(value);
    // Resizing in the same allocator is possible only if it owns the block. A block made under
    // another label, or before set-up, is moved instead.
    if (allocator != nullptr && allocator->Contains(pointer))
    {
        void* result = allocator->Reallocate(pointer, size, alignment);
        if (result == nullptr && reportFailure)
            OutOfMemoryError(size, alignment, label, line, file);
        return result;
    }

    // The block moves between allocators.
    BaseAllocator* owner = GetAllocatorContainingPtr(pointer);
    KS_ERROR_RETURN_IF(owner == nullptr, nullptr, "Reallocate was given a block that no allocator owns.");
    // Allocate already reports its own failure, so none is reported here, and the old block has
    // not been touched yet.
    void* result = Allocate(size, alignment, label, options, file, line);
    if (result == nullptr)
        return nullptr;
    // The old size must be read before the block is freed. The smaller size limits the copy:
    // growing from 100 to 200 bytes copies 100, and shrinking from 100 to 40 copies 40.
    const size_t oldSize = owner->GetPtrSize(pointer);
    memcpy(result, pointer, oldSize < size ? oldSize : size);
    owner->Deallocate(pointer);
    return result;
}

// Asks the allocators one after another, so its cost grows with their number and it belongs on
// rare paths. Null means that none of them claims the address.
BaseAllocator* MemoryLabelManager::GetAllocatorContainingPtr(const void* pointer) const
{
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        // IsAssigned filters out the thread-local allocator on a thread that has no temporary
        // stack.
        if (allocator->IsAssigned() && allocator->Contains(pointer))
            return allocator;
    }
    if (m_BootstrapAllocator->Contains(pointer))
        return m_BootstrapAllocator;
    {
        // Holding the lock keeps RemoveCustomLabel from unbinding an allocator while it is being
        // asked, so its owner can destroy it once that call has returned.
        ScopedMutexLock lock(m_CustomLabelMutex);
        for (const std::atomic<uintptr_t>& slot : m_CustomLabels)
        {
            const uintptr_t value = slot.load(std::memory_order_acquire);
            if (value > static_cast<uintptr_t>(kCustomMemoryLabelCount))
            {
                BaseAllocator* allocator = reinterpret_cast<BaseAllocator*>(value);
                if (allocator->Contains(pointer))
                    return allocator;
            }
        }
    }
    if (m_TlsAllocator != nullptr && m_TlsAllocator->Contains(pointer))
        return m_TlsAllocator;
    return nullptr;
}

// Takes the first slot off the free list. On a new manager slot 0 is used, the head moves to 1 and
// the label is kFirstCustomMemoryLabel. The manager does not take ownership: the allocator must
// outlive its binding, because owner searches call into it.
MemoryLabel MemoryLabelManager::AddCustomLabel(BaseAllocator* allocator)
{
    ScopedMutexLock lock(m_CustomLabelMutex);
    if (allocator == nullptr || m_CustomFreeHead >= static_cast<uint32_t>(kCustomMemoryLabelCount))
        return ToMemoryLabel(-1);
    const uint32_t slot = m_CustomFreeHead;
    // The link to the next free slot sits in the same word that the allocator's address is about
    // to overwrite, so it is read first.
    m_CustomFreeHead = static_cast<uint32_t>(m_CustomLabels[slot].load(std::memory_order_relaxed));
    m_CustomLabels[slot].store(reinterpret_cast<uintptr_t>(allocator), std::memory_order_release);
    return ToMemoryLabel(kFirstCustomMemoryLabel + static_cast<int32_t>(slot));
}

void MemoryLabelManager::RemoveCustomLabel(MemoryLabel label)
{
    const int32_t slot = ToInt(label) - kFirstCustomMemoryLabel;
    if (slot < 0 || slot >= kCustomMemoryLabelCount)
        return;
    ScopedMutexLock lock(m_CustomLabelMutex);
    // The slot is already free. Adding it a second time would make the list loop and hand one
    // label to two allocators.
    if (m_CustomLabels[slot].load(std::memory_order_relaxed) <= static_cast<uintptr_t>(kCustomMemoryLabelCount))
        return;
    // Puts the slot at the front of the list: removing slot 5 while the head is 7 stores 7 in slot
    // 5 and makes 5 the head, so the next AddCustomLabel reuses it.
    m_CustomLabels[slot].store(m_CustomFreeHead, std::memory_order_release);
    m_CustomFreeHead = static_cast<uint32_t>(slot);
}

// The order of registration is the order in which owners are searched, and ThreadCleanup destroys
// in reverse. Exceeding the fixed table stops the process rather than writing past it.
void MemoryLabelManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_AllocatorCount >= kMaxAllocators)
        __builtin_trap();
    m_Allocators[m_AllocatorCount++] = allocator;
}

// Accepts built-in labels only, as the value indexes the table unchecked. The write is not atomic
// and leaves the direct routes alone, so bindings belong before m_Active is set and
// PublishDefaultRoutes runs.
void MemoryLabelManager::BindLabel(MemoryLabel label, BaseAllocator* allocator)
{
    m_LabelAllocators[ToInt(label)] = allocator;
}

void MemoryLabelManager::PublishDefaultRoutes(bool publish)
{
    for (int32_t label = ToInt(MemoryLabel::RegularLabels); label < kBuiltinMemoryLabelCount; ++label)
    {
        DefaultAllocator* route = nullptr;
        // With publish false the loop body never runs, so every route is stored as null. With it
        // true, Texture for instance gets the ALLOC_GFX allocator, while a label bound to
        // something other than a default allocator keeps null.
        for (int32_t i = 0; publish && i < m_DefaultAllocatorCount; ++i)
        {
            if (m_LabelAllocators[label] == m_DefaultAllocators[i])
                route = m_DefaultAllocators[i];
        }
        m_DefaultRoutes[label].store(route, std::memory_order_release);
    }
    // In the debug configuration no operator-new allocator exists, so NewDelete gets no direct
    // route and uses the label table.
    const bool newDeleteBound =
        m_NewDeleteAllocator != nullptr && m_LabelAllocators[ToInt(MemoryLabel::NewDelete)] == m_NewDeleteAllocator;
    m_NewDeleteRoute.store(publish && newDeleteBound ? m_NewDeleteAllocator : nullptr, std::memory_order_release);
}

// Runs on the main thread, from its first ThreadInitialize. Every label is first given a general
// allocator and some are then rebound, so the specific bindings must follow the loop that fills
// the table.
void MemoryLabelManager::CreateAllocators()
{
    LowLevelAllocator::KeepLargeFreedBlocks();
    if (HasCommandLineOption("debugallocator"))
    {
        DebugAllocator* debug = PlaceInStaticRegion<DebugAllocator>();
        const std::string value = GetFirstCommandLineValue("debugallocator");
        // Only the first character counts: a missing value means mode 2, "1" means mode 1, and
        // anything outside 0 to 2 selects kNoAccess.
        const char mode = value.empty() ? '2' : value[0];
        debug->SetProtectionMode(mode == '0' || mode == '1' || mode == '2'
                                     ? static_cast<GuardPageProtection>(mode - '0')
                                     : GuardPageProtection::kNoAccess);
        RegisterAllocator(debug);
        for (BaseAllocator*& allocator : m_LabelAllocators)
            allocator = debug;
        // ThreadInitialize reads this flag and gives no thread a temporary stack. TempAlloc
        // requests then fall through to TempOverflow, which is bound to the debug allocator.
        m_UsesDebugAllocator = true;
    }
    else if (!m_UsesDebugAllocator)
    {
        DefaultAllocator* defaultAllocator = CreateDefaultAllocator("ALLOC_DEFAULT");
        for (BaseAllocator*& allocator : m_LabelAllocators)
            allocator = defaultAllocator;

        BaseAllocator* jobAllocator =
            PlaceInStaticRegion<ThreadsafeLinearAllocator>(kJobBlockSize, kJobMaxBlocks, "ALLOC_TEMP_JOB");
        RegisterAllocator(jobAllocator);
        BindLabel(MemoryLabel::TempJobAlloc, jobAllocator);

        // Kept in its own member as well as in the list, because it has to outlive the other
        // allocators at clean-up.
        m_NewDeleteAllocator = PlaceInStaticRegion<IphoneNewLabelAllocator>();
        RegisterAllocator(m_NewDeleteAllocator);
        BindLabel(MemoryLabel::NewDelete, m_NewDeleteAllocator);

        DefaultAllocator* gameObject = CreateDefaultAllocator("ALLOC_GAMEOBJECT");
        DefaultAllocator* gfx = CreateDefaultAllocator("ALLOC_GFX");
        DefaultAllocator* profiler = CreateDefaultAllocator("ALLOC_PROFILER");

        for (MemoryLabel label : {MemoryLabel::DynamicGeometry, MemoryLabel::VertexData, MemoryLabel::ImmediateGeometry,
                                  MemoryLabel::Geometry, MemoryLabel::BatchedGeometry, MemoryLabel::Texture})
            BindLabel(label, gfx);
        BindLabel(MemoryLabel::BaseObject, gameObject);
        for (MemoryLabel label :
             {MemoryLabel::Profiler, MemoryLabel::MemoryProfiler, MemoryLabel::MemoryProfilerString})
            BindLabel(label, profiler);
    }

    m_TlsAllocator = PlaceInStaticRegion<TLSAllocator<StackAllocator>>("ALLOC_TEMP_THREAD");
    // Replaces the binding made by either branch above, so TempAlloc is tied to the thread-local
    // allocator in the debug configuration too.
    BindLabel(MemoryLabel::TempAlloc, m_TlsAllocator);
    RegisterAllocator(m_TlsAllocator);
    m_AllocatorsCreated = true;
    // The release store comes after every binding, so a thread that sees the manager active also
    // sees the complete label table. The routes are derived from that table and follow last.
    m_Active.store(true, std::memory_order_release);
    PublishDefaultRoutes(true);
}

MemoryLabelManager::DefaultAllocator* MemoryLabelManager::CreateDefaultAllocator(const char* name)
{
    DefaultAllocator* allocator = PlaceInStaticRegion<DefaultAllocator>(name);
    RegisterAllocator(allocator);
    // Needs no bounds check of its own: each default allocator is registered first, and
    // RegisterAllocator stops at the same limit of kMaxAllocators.
    m_DefaultAllocators[m_DefaultAllocatorCount++] = allocator;
    return allocator;
}

void MemoryLabelManager::ThreadInitialize(size_t stackSize)
{
    const bool mainThread = CurrentThreadIsMainThread();
    size_t defaultSize = kThreadStackSize;
    // m_AllocatorsCreated stays true after the clean-up, so a later call on the main thread does
    // not build the allocators again.
    if (mainThread && !m_AllocatorsCreated)
    {
        CreateAllocators();
        defaultSize = kMainThreadStackSize;
    }
    // The debug configuration gives no thread a stack; a shut-down manager has no allocator to
    // hand one to; a thread that already has a stack keeps it.
    if (m_UsesDebugAllocator || m_TlsAllocator == nullptr || m_TlsAllocator->IsAssigned())
        return;
    // Holds only the StackAllocator object itself. If this fails the thread simply has no stack,
    // and its TempAlloc requests are served from TempOverflow.
    void* memory = Allocate(sizeof(StackAllocator), 16, MemoryLabel::Manager, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return;
    StackAllocator* stack = new (memory)
        StackAllocator(stackSize != 0 ? stackSize : defaultSize,
                       mainThread ? MemoryLabel::TempJobAlloc : MemoryLabel::TempOverflow, "ALLOC_TEMP_THREAD");
    m_TlsAllocator->ThreadInitialize(stack);
}

// On any thread other than the main one this only lets each allocator drop its state for that
// thread. On the main thread it goes on to end the active phase, so other threads must have
// stopped using the allocators by then.
void MemoryLabelManager::ThreadCleanup()
{
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (!CurrentThreadIsMainThread())
        return;

    // Routes are cleared and the manager is marked inactive before any allocator is destroyed, so
    // new requests go to the bootstrap heap instead of a dead object.
    PublishDefaultRoutes(false);
    if (m_NewDeleteAllocator != nullptr)
        m_NewDeleteAllocator->GiveBackSpares();
    m_TlsAllocator = nullptr;
    m_Active.store(false, std::memory_order_release);
    // Destroys in reverse order of creation. The destructors are called explicitly because the
    // objects live in the static region and were never obtained from a heap.
    for (int32_t i = m_AllocatorCount - 1; i >= 0; --i)
    {
        if (m_Allocators[i] != m_NewDeleteAllocator)
            m_Allocators[i]->~BaseAllocator();
    }
    // Clearing the count keeps later owner searches and memory overviews away from the destroyed
    // objects.
    m_AllocatorCount = 0;
    m_DefaultAllocatorCount = 0;
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = m_BootstrapAllocator;
}

void MemoryLabelManager::FrameMaintenance(FrameMaintenanceMode mode)
{
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(mode);
}

void MemoryLabelManager::SetTempAllocatorSize(size_t size)
{
    // Does nothing on a thread that was given no temporary stack.
    if (StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator())
        stack->ResizeBlock(size);
}

void MemoryLabelManager::ThreadTempAllocFrameMaintenance()
{
    if (StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator())
        stack->FrameMaintenance(FrameMaintenanceMode::kFrame);
}

size_t MemoryLabelManager::FormatMemoryOverview(char* buffer, size_t capacity) const
{
    size_t length = 0;
    // snprintf returns the length the full text would have had. With a capacity of 100 and 90
    // characters written, a 60-character line gives 150, which is cut to 99, the index of the
    // terminator; later calls then have room for the terminator only.
    auto append = [&](int written) {
        if (written > 0)
            length += static_cast<size_t>(written);
        if (length >= capacity)
            length = capacity > 0 ? capacity - 1 : 0;
    };
    // Must come before the first write, since a buffer of capacity 0 has no room even for the
    // terminator.
    if (capacity == 0)
        return 0;
    buffer[0] = '\0';
    append(snprintf(buffer, capacity, "Memory overview\n\n"));
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
    {
        const BaseAllocator* allocator = m_Allocators[i];
        append(snprintf(buffer + length, capacity - length, "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n",
                        allocator->GetName(), allocator->GetAllocatedMemorySize(),
                        allocator->GetPeakAllocatedMemorySize(), allocator->GetReservedMemorySize()));
    }
    return length;
}

void MemoryLabelManager::PrintMemoryOverview(std::string& text) const
{
    // The overview is built on the stack and cut at 4095 characters, so formatting it needs no
    // block from the allocators being described.
    char buffer[4096];
    const size_t length = FormatMemoryOverview(buffer, sizeof(buffer));
    text.append(buffer, length);
}

// Reports the failed request and the state of the allocators to the console and the log, then
// returns to its caller, which still has to hand back null.
void OutOfMemoryError(size_t size, int alignment, MemoryLabel label, int line, const char* file)
{
    constexpr size_t kReportCapacity = 30720;
    char fallback[1024];
    // The return-null option is essential: without it a failure here would call this function
    // again, without end. If no memory is left, the smaller array on the stack holds a shortened
    // report.
    char* text = static_cast<char*>(AllocateWithLabel(kReportCapacity, 16, MemoryLabel::TempAlloc,
                                                      kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    const size_t capacity = text != nullptr ? kReportCapacity : sizeof(fallback);
    char* report = text != nullptr ? text : fallback;

    int length = snprintf(report, capacity,
                          "Could not allocate memory: System out of memory!\n"
                          "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                          "Allocation happend at: Line:%d in %s\n",
                          size, alignment, GetMemoryLabelName(label), line, file != nullptr ? file : "");
    if (length < 0)
        length = 0;
    // A header that was cut, for instance by a very long file path, returns a length of at least
    // the capacity. The overview is then left out, as the subtraction would wrap.
    if (static_cast<size_t>(length) < capacity)
        GetMemoryLabelManager().FormatMemoryOverview(report + length, capacity - static_cast<size_t>(length));

    // The report is passed as an argument and not as the format, so a percent sign in a file path
    // is printed as it is.
    PrintConsole("%s", report);
    LogSink(report, 0, "", kOutOfMemoryLogLine, kLogModeInternalError, 0, 0);
    if (text != nullptr)
        FreeWithLabel(text, MemoryLabel::TempAlloc);
}

void* AllocateWithLabel(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    MemoryLabelManager* manager = s_Manager.load(std::memory_order_acquire);
    if (__builtin_expect(manager != nullptr, 1))
    {
        // Null covers both an unsuitable request and an exhausted allocator. Allocate below tries
        // again in full and is the one to report a failure, so nothing is logged at this point.
        if (void* pointer = manager->AllocateDirect(size, alignment, label))
            return pointer;
    }
    return Manager().Allocate(size, alignment, label, options, file, line);
}

// Failure is reported but not thrown, so null can still reach the caller.
void* AllocateForNewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    return AllocateWithLabel(size, alignment, label, kAllocateOptionNone, file, line);
}

void* ReallocateWithLabel(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                          int line)
{
    return Manager().Reallocate(pointer, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* pointer, MemoryLabel label)
{
    // Tested before FreeDirect, which passes the pointer straight to the allocator.
    if (pointer == nullptr)
        return;
    MemoryLabelManager* manager = s_Manager.load(std::memory_order_acquire);
    if (__builtin_expect(manager != nullptr, 1) && manager->FreeDirect(pointer, label))
        return;
    Manager().Deallocate(pointer, label);
}

// The size matters only for NewDelete while its route is published, where the operator-new
// allocator receives it along with the pointer. Other cases ignore it and are freed by label
// alone.
void FreeWithLabelSized(void* pointer, size_t size, MemoryLabel label)
{
    MemoryLabelManager* manager = s_Manager.load(std::memory_order_acquire);
    if (__builtin_expect(manager != nullptr && pointer != nullptr && label == MemoryLabel::NewDelete, 1))
    {
        if (IphoneNewLabelAllocator* route = manager->m_NewDeleteRoute.load(std::memory_order_acquire))
        {
            if (__builtin_expect(!route->IphoneNewLabelAllocator::TryDeallocateSized(pointer, size), 0))
                manager->FreeByOwner(pointer);
            return;
        }
    }
    // Also takes null pointers and frees that arrive before the manager exists or while NewDelete
    // has no route.
    FreeWithLabel(pointer, label);
}

void FreeWithLabelNoThrow(void* pointer, MemoryLabel label) noexcept
{
    FreeWithLabel(pointer, label);
}
