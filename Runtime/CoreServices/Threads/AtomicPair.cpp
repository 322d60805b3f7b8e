#include "Runtime/CoreServices/Threads/AtomicPair.h"

// The __sync builtins compile to an inline lock cmpxchg16b with -mcx16 (the __atomic ones would
// go through a library call and are not lock-free). Each is a full barrier.

AtomicPair::Value AtomicPair::Load() const
{
    // A compare-and-swap of 0 with 0 reads the pair atomically (and writes nothing new).
    return Unpack(
        __sync_val_compare_and_swap(&m_Bits, static_cast<unsigned __int128>(0), static_cast<unsigned __int128>(0)));
}

bool AtomicPair::CompareExchange(Value& expected, Value desired)
{
    const unsigned __int128 wanted = Pack(expected);
    const unsigned __int128 found = __sync_val_compare_and_swap(&m_Bits, wanted, Pack(desired));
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
