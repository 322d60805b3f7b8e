/*
 * Drives enumerators written as coroutines. Calling one creates a frame in collector memory and an
 * IteratorBlock holding its handle, while the promise points back to the block. MoveNext resumes
 * the body, which leaves a yielded value in the block or an exception in the promise. However the
 * enumeration ends, DestroyFrame clears the handle, which later calls test.
 */
#include "Platform/Corvane/IteratorBlock.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/System/Interfaces.h"

#include <new>
#include <utility>

namespace corvane
{
void* AllocateCoroutineFrame(size_t size)
{
    // Scanned like any script object: the frame's locals may be script references.
    void* frame = GC_MALLOC(size);
    // Must throw: the promise defines no fallback for failed allocation, so the coroutine would
    // use a null frame unchecked.
    if (frame == nullptr)
        throw std::bad_alloc();
    CountScriptAllocation();
    return frame;
}

void FreeCoroutineFrame(void* frame) noexcept
{
    GC_FREE(frame);
}

Enumerator EnumeratorPromise::get_return_object()
{
    auto* block = static_cast<IteratorBlock*>(NewObject(ClassOf<IteratorBlock>()));
    block->m_Frame = IteratorBlock::Frame::from_promise(*this);
    owner = block;
    return Enumerator(block);
}

std::suspend_always EnumeratorPromise::yield_value(Object* value) noexcept
{
    owner->m_Current = value;
    return {};
}

bool IteratorBlock::MoveNext()
{
    if (!m_Frame)
        return false;
    m_Frame.resume();
    // Moved out before DestroyFrame, because the promise that holds the exception is destroyed
    // together with the frame.
    if (std::exception_ptr failure = std::exchange(m_Frame.promise().failure, nullptr))
    {
        DestroyFrame();
        SuppressFinalize(this);
        std::rethrow_exception(failure);
    }
    if (!m_Frame.done())
        return true;
    // Ended: the locals go now rather than at finalization, which then has nothing to do.
    DestroyFrame();
    SuppressFinalize(this);
    return false;
}

void IteratorBlock::Reset()
{
    RaiseException(CoreLibrary().GetImage(), "System", "NotSupportedException",
                   "An enumerator coroutine cannot be reset.");
}

void IteratorBlock::Dispose()
{
    DestroyFrame();
    SuppressFinalize(this);
}

void IteratorBlock::DestroyFrame()
{
    // The handle is cleared before the frame goes, so a second Dispose or a later Finalize finds
    // null and destroys nothing twice.
    if (Frame frame = std::exchange(m_Frame, nullptr))
        frame.destroy();
}
}

using namespace corvane;

CORVANE_DEFINE_CLASS(corvane::IteratorBlock, CoreLibrary, "System.Runtime.CompilerServices", "IteratorBlock",
                     kClassNotPublic | kClassSealed,
                     Implements<System::Collections::IEnumerator, System::IDisposable>(), WithFinalizer(),
                     CORVANE_METHOD(MoveNext, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(get_Current, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(Reset, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(Dispose, kMethodPublic | kMethodVirtual))
