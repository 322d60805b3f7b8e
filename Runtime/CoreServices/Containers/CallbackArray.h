#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"

#include <cstdint>

// Logs the registration failure of a full callback list.
void ReportCallbackRegistrationFailure();

// A fixed list of up to 64 functions of one event's signature, called in registration order.
// Lists live in static storage and start empty; they must not be changed while another thread
// may raise them.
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
        if (m_Count >= kMaxCallback)
        {
            ReportCallbackRegistrationFailure();
            return false;
        }
        m_Callbacks[m_Count++] = function;
        return true;
    }

    // Removes the first occurrence of the function, keeping the order of the others.
    void Unregister(Function function)
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Callbacks[i] != function)
                continue;
            for (uint32_t j = i + 1; j < m_Count; ++j)
                m_Callbacks[j - 1] = m_Callbacks[j];
            --m_Count;
            m_Callbacks[m_Count] = nullptr;
            return;
        }
    }

    // Calls every registered function in order; the count is read again after each call.
    void Invoke(Args... arguments) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
            m_Callbacks[i](arguments...);
    }

    uint32_t GetCount() const { return m_Count; }
    Function Get(uint32_t index) const
    {
        KS_ASSERT(index < m_Count);
        return m_Callbacks[index];
    }

private:
    Function m_Callbacks[kMaxCallback];
    uint32_t m_Count;
};
