#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Threads/SpinLock.h"

#include <cstdint>

// Logs the registration failure of a full callback list.
void ReportCallbackRegistrationFailure();

// A fixed list of up to 64 functions of one event's signature, called in registration order.
// Lists live in static storage and start empty.
//
// Any thread may raise a list while another changes it: the log-message list is raised by every
// thread that logs. A change takes the list's lock, held only while entries move and never while a
// function runs; a raise takes no lock and reads the count and each entry atomically, so it never
// calls a half-written or cleared entry. A raise walks the list by position and reads the count
// again after each call: a function that a callback adds is called in the same pass, one that a
// callback removes is not called after its removal, and a callback removing itself or an earlier
// entry makes no later function miss the pass. A raise on another thread sees each change between two of its calls; when an entry
// before its position is removed meanwhile, it may miss or repeat one of the later functions.
template<class... Args>
class CallbackArray
{
public:
    typedef void (*Function)(Args...);
    static constexpr uint32_t kMaxCallback = 64;

    constexpr CallbackArray() : m_Callbacks(), m_Count(0) {}
    CallbackArray(const CallbackArray&) = delete;
    CallbackArray& operator=(const CallbackArray&) = delete;

    // Appends the function (the same function may be registered twice and is then called
    // twice). A full list logs an error and keeps its functions.
    bool Register(Function function)
    {
        if (Append(function))
            return true;
        // Logged without the lock: logging raises the log-message list, whose callbacks may change it.
        ReportCallbackRegistrationFailure();
        return false;
    }

    // Removes the first occurrence of the function, keeping the order of the others.
    void Unregister(Function function)
    {
        ScopedSpinLock lock(m_ChangeLock);
        // Only changes write the entries and the count, and they hold the lock: plain reads do here.
        const uint32_t count = m_Count;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (m_Callbacks[i] != function)
                continue;
            for (uint32_t j = i + 1; j < count; ++j)
                __atomic_store_n(&m_Callbacks[j - 1], m_Callbacks[j], __ATOMIC_RELEASE);
            __atomic_store_n(&m_Count, count - 1, __ATOMIC_RELEASE);
            __atomic_store_n(&m_Callbacks[count - 1], nullptr, __ATOMIC_RELEASE);
            return;
        }
    }

    // Calls every registered function in order; the count is read again after each call.
    void Invoke(Args... arguments) const
    {
        for (uint32_t i = 0; i < GetCount();)
        {
            // Null when a removal on another thread has just cleared the place.
            const Function function = __atomic_load_n(&m_Callbacks[i], __ATOMIC_ACQUIRE);
            if (function != nullptr)
                function(arguments...);
            // A callback that removed itself or an earlier entry moved the later ones down one place:
            // the next function to call now stands where this one stood.
            if (__atomic_load_n(&m_Callbacks[i], __ATOMIC_ACQUIRE) == function)
                ++i;
        }
    }

    uint32_t GetCount() const { return __atomic_load_n(&m_Count, __ATOMIC_ACQUIRE); }
    Function Get(uint32_t index) const
    {
        KS_ASSERT(index < GetCount());
        return __atomic_load_n(&m_Callbacks[index], __ATOMIC_ACQUIRE);
    }

private:
    bool Append(Function function)
    {
        ScopedSpinLock lock(m_ChangeLock);
        const uint32_t count = m_Count;
        if (count >= kMaxCallback)
            return false;
        // The entry first: a raise that reads the new count finds it.
        __atomic_store_n(&m_Callbacks[count], function, __ATOMIC_RELEASE);
        __atomic_store_n(&m_Count, count + 1, __ATOMIC_RELEASE);
        return true;
    }

    Function m_Callbacks[kMaxCallback];
    uint32_t m_Count;
    // Taken by changes only; it sits in what would be the padding after the count.
    SpinLock m_ChangeLock;
};
