#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

// A text that the shell answers once and keeps for the life of the process, safe to read from any
// thread. A query that finds no answer is asked again on the next call; the first answer found
// stays. The returned pointer stays valid until the process ends.
class ProcessText
{
public:
    template<typename Query>
    const char* Get(Query&& query)
    {
        if (const char* text = m_Text.load(std::memory_order_acquire))
            return text;
        std::lock_guard<std::mutex> lock(m_Lock);
        if (const char* text = m_Text.load(std::memory_order_relaxed))
            return text;
        const std::optional<std::string> answer = query();
        if (!answer)
            return nullptr;
        m_Storage = *answer;
        m_Text.store(m_Storage.c_str(), std::memory_order_release);
        return m_Storage.c_str();
    }

private:
    std::atomic<const char*> m_Text{nullptr};
    std::mutex m_Lock;
    std::string m_Storage;
};
