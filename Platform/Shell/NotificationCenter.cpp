/*
 * Keeps a flat list of registrations in the order they were added and scans it for each post,
 * removal or count. The mutex covers the list alone; handlers are called after it is released, so
 * they can call back into the centre.
 */
#include "Platform/Shell/NotificationCenter.h"

#include <algorithm>

namespace shell
{
void NotificationCenter::AddObserver(const void* observer, std::string name, NotificationHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Observations.push_back(Observation{observer, std::move(name), std::move(handler)});
}

void NotificationCenter::RemoveObserver(const void* observer, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Both the owner and the name must match, so other owners' handlers for this name stay, as do
    // this owner's for other names.
    std::erase_if(m_Observations,
                  [&](const Observation& entry) { return entry.observer == observer && entry.name == name; });
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::erase_if(m_Observations, [&](const Observation& entry) { return entry.observer == observer; });
}

void NotificationCenter::Post(const std::string& name, const void* object, std::any userInfo)
{
    // Handlers run outside the lock on a copy, so that they may add or remove observers.
    std::vector<NotificationHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (const Observation& entry : m_Observations)
        {
            if (entry.name == name)
                handlers.push_back(entry.handler);
        }
    }
    const Notification notification{name, object, std::move(userInfo)};
    // The handlers share one notification. One removed by an earlier handler of this post still
    // runs, since the copy was taken before, so what it captures must stay alive until the post
    // returns.
    for (const NotificationHandler& handler : handlers)
        handler(notification);
}

size_t NotificationCenter::CountObservations(const void* observer, const char* name) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // A null name matches every name; an empty string matches just registrations under the empty
    // name.
    return static_cast<size_t>(std::count_if(m_Observations.begin(), m_Observations.end(), [&](const Observation& e) {
        return e.observer == observer && (name == nullptr || e.name == name);
    }));
}

NotificationCenter& DefaultNotificationCenter()
{
    static NotificationCenter center;
    return center;
}
}
