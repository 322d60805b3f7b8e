#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <coroutine>
#include <exception>

// Script methods that hand out an IEnumerator (coroutines of behaviours, lazy sequences) are
// written as C++20 coroutines returning corvane::Enumerator:
//
//   corvane::Enumerator Blink(float seconds)
//   {
//       co_yield KestrumEngine::WaitForSeconds::New(seconds);
//       ...
//   }
//   corvane::Object* StartBlinking() { return Blink(0.5f); }
//
// The coroutine's frame, which keeps the body's locals across a yield, is allocated from the
// collector and scanned, so the script references held there stay alive. The frame belongs to an
// IteratorBlock, the script object implementing IEnumerator that the caller receives: each MoveNext
// runs the body to its next co_yield, whose value becomes Current. A frame dropped before the body
// ended is destroyed (its locals' destructors run) when the IteratorBlock is finalized.

namespace corvane
{
class IteratorBlock;
class Enumerator;

// Frames of enumerator coroutines, in scanned collector memory. Throws std::bad_alloc.
void* AllocateCoroutineFrame(size_t size);
void FreeCoroutineFrame(void* frame) noexcept;

struct EnumeratorPromise
{
    static void* operator new(size_t size) { return AllocateCoroutineFrame(size); }
    static void operator delete(void* frame) noexcept { FreeCoroutineFrame(frame); }

    Enumerator get_return_object();
    // The body starts with the first MoveNext, as an iterator's does.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Object* value) noexcept;
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    IteratorBlock* owner = nullptr;
    // What the body raised, raised again by MoveNext.
    std::exception_ptr failure;
};

// System.Collections.IEnumerator (and IDisposable) over a coroutine body.
class IteratorBlock final : public Object
{
    CORVANE_CLASS(IteratorBlock, Object)

    using Frame = std::coroutine_handle<EnumeratorPromise>;

    // Runs the body to its next yield: true with Current set, false once the body has ended. What
    // the body raises passes to the caller, and the enumerator is then finished.
    bool MoveNext();
    Object* get_Current() { return m_Current; }
    // A coroutine body cannot run again from its start: raises NotSupportedException.
    void Reset();
    // Finishes the enumerator where it stands (its locals go now); MoveNext then answers false.
    void Dispose();
    void Finalize() override { DestroyFrame(); }

private:
    friend struct EnumeratorPromise;
    void DestroyFrame();

    Frame m_Frame;
    Object* m_Current = nullptr;
};

// The return type of an enumerator coroutine: the IteratorBlock, handed on as a script object.
class Enumerator
{
public:
    using promise_type = EnumeratorPromise;

    explicit Enumerator(IteratorBlock* block) : m_Block(block) {}
    IteratorBlock* Get() const { return m_Block; }
    operator IteratorBlock*() const { return m_Block; }
    operator Object*() const { return m_Block; }

private:
    IteratorBlock* m_Block;
};
}
