#pragma once

#include <cstdint>

namespace corvane
{
class Object;
}

namespace System::Threading
{
// System.Threading.Monitor: a re-entrant lock on any script object, owned by the thread that took
// it. A null object raises System.ArgumentNullException; Exit by a thread that does not hold the
// lock raises System.Threading.SynchronizationLockException. A held lock keeps its object alive.
struct Monitor
{
    static void Enter(corvane::Object* object);
    static void Enter(corvane::Object* object, bool& lockTaken);
    static bool TryEnter(corvane::Object* object);
    // Waits at most this long (-1: for ever); other negative values raise
    // System.ArgumentOutOfRangeException.
    static bool TryEnter(corvane::Object* object, int32_t millisecondsTimeout);
    static void Exit(corvane::Object* object);
    static bool IsEntered(corvane::Object* object);
};

// System.Threading.Interlocked: atomic operations on int32 and int64 fields. Sums wrap around, as
// the class library's do.
struct Interlocked
{
    static int32_t Increment(int32_t& location);
    static int64_t Increment(int64_t& location);
    static int32_t Decrement(int32_t& location);
    static int64_t Decrement(int64_t& location);
    static int32_t Add(int32_t& location, int32_t value);
    static int64_t Add(int64_t& location, int64_t value);
    static int32_t Exchange(int32_t& location, int32_t value);
    static int64_t Exchange(int64_t& location, int64_t value);
    static int32_t CompareExchange(int32_t& location, int32_t value, int32_t comparand);
    static int64_t CompareExchange(int64_t& location, int64_t value, int64_t comparand);
    static int64_t Read(int64_t& location);
};
}
