#include "Runtime/CoreServices/Threads/AtomicPair.h"

// The __sync builtins compile to an inline lock cmpxchg16b with -mcx16 (the __atomic ones would
// go through a library call and are not lock-free). Each is a full barrier.

AtomicPair::Value AtomicPair::Load() const
{
    // Two 8-byte reads, the tag first: far cheaper than a locked 16-byte exchange, which every
    // thread polling the pair would fight over. The halves may come from two updates (an older
    // tag with a newer pointer); every decision taken on both is confirmed by a compare-and-swap,
    // which fails on such a pair and hands back the current one.
    const uint64_t tag = LoadTag();
    return Value{LoadPointer(), tag};
}

bool AtomicPair::CompareExchange(Value& expected, Value desired)
{
    const unsigned __int128 wanted = Pack(expected);
    SanitizerRelease();
    const unsigned __int128 found = __sync_val_compare_and_swap(&m_Bits, wanted, Pack(desired));
    SanitizerAcquire();
    if (found == wanted)
        return true;
    expected = Unpack(found);
    return false;
}

void AtomicPair::Store(void* pointer, uint64_t tag)
{
    Value current = Load();
    while (!CompareExchange(current, Value{pointer, tag}))
    {
    }
}

void* AtomicPair::TakeAndSetTag(uint64_t tag)
{
    Value current = Load();
    while (!CompareExchange(current, Value{nullptr, tag}))
    {
    }
    return current.pointer;
}

bool AtomicPair::ReplaceIfTag(void* newPointer, void** previous, uint64_t tag)
{
    Value current = Load();
    while (current.tag == tag)
    {
        *previous = current.pointer;
        if (CompareExchange(current, Value{newPointer, tag}))
            return true;
    }
    return false;
}

void* AtomicPair::TakeIfEqual(void* pointer, uint64_t tag)
{
    Value expected{pointer, tag};
    if (CompareExchange(expected, Value{nullptr, tag + 1}))
        return pointer;
    return nullptr;
}
