#pragma once

#include <cstdint>
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// A {pointer, tag} pair written as one 16-byte unit with the processor's 16-byte compare-and-swap
// (cmpxchg16b; the build passes -mcx16) and read a half at a time. The tag changes with every
// update of the lock-free containers, so a pointer that comes back between a read and a store
// does not fool the store.
class alignas(16) AtomicPair
{
public:
    struct Value
    {
        void* pointer;
        uint64_t tag;
    };

    AtomicPair() { Clear(); }
    AtomicPair(const AtomicPair&) = delete;
    AtomicPair& operator=(const AtomicPair&) = delete;

    // Stores {null, 0}.
    void Clear() { Store(nullptr, 0); }
    // One half (acquire).
    void* LoadPointer() const
    {
        void* pointer = reinterpret_cast<void*>(__atomic_load_n(&Words()[0], __ATOMIC_ACQUIRE));
        SanitizerAcquire();
        return pointer;
    }
    uint64_t LoadTag() const
    {
        const uint64_t tag = __atomic_load_n(&Words()[1], __ATOMIC_ACQUIRE);
        SanitizerAcquire();
        return tag;
    }
    // Both halves (acquire), read one after the other: confirm with a compare-and-swap.
    Value Load() const;
    void Store(void* pointer, uint64_t tag);
    // Stores {null, tag} and returns the old pointer.
    void* TakeAndSetTag(uint64_t tag);
    // While the tag equals the given one: writes the current pointer into *previous and tries to
    // store {newPointer, tag}. True on success; false as soon as the tag differs.
    bool ReplaceIfTag(void* newPointer, void** previous, uint64_t tag);
    // If the pair is {pointer, tag}: stores {null, tag + 1} and returns the pointer; else null.
    void* TakeIfEqual(void* pointer, uint64_t tag);
    // Strong compare-and-swap of both halves; on failure `expected` receives the current value.
    bool CompareExchange(Value& expected, Value desired);

private:
    // The thread sanitizer orders atomic accesses by their address, so it would not see that a
    // half read at the tag's address acquires what a 16-byte exchange of the whole pair released:
    // a thread that waits for a tag would seem to race with the thread that set it. Each exchange
    // releases, and each read acquires, the pair's own address (nothing in other builds).
    void SanitizerAcquire() const
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(&m_Bits);
#endif
    }
    void SanitizerRelease() const
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(&m_Bits);
#endif
    }

    // The pointer is the low word, the tag the high one.
    const uint64_t* Words() const
    {
        return reinterpret_cast<const uint64_t*>(&m_Bits);
    }
    static unsigned __int128 Pack(Value value)
    {
        return (static_cast<unsigned __int128>(value.tag) << 64) | reinterpret_cast<uintptr_t>(value.pointer);
    }
    static Value Unpack(unsigned __int128 bits)
    {
        return Value{reinterpret_cast<void*>(static_cast<uintptr_t>(bits)), static_cast<uint64_t>(bits >> 64)};
    }

    mutable unsigned __int128 m_Bits;
};
