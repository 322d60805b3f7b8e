#pragma once

#include <any>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace shell
{
// One posted notification: its name, the object that posted it and what it carries.
struct Notification
{
    std::string name;
    const void* object = nullptr;
    std::any userInfo;
};

using NotificationHandler = std::function<void(const Notification&)>;

// The process's notification centre: observers register a handler for a name, identified by an
// owner pointer so that they can be removed again; a post calls, on the posting thread and in
// registration order, every handler registered for its name when the post began. An observer may
// register for the same name more than once and is then called once per registration.
class NotificationCenter
{
public:
    void AddObserver(const void* observer, std::string name, NotificationHandler handler);
    // Removes every registration of the observer for the name.
    void RemoveObserver(const void* observer, const std::string& name);
    // Removes every registration of the observer.
    void RemoveObserver(const void* observer);
    void Post(const std::string& name, const void* object, std::any userInfo = {});

    // How many registrations the observer holds (for the name, when one is given).
    size_t CountObservations(const void* observer, const char* name = nullptr) const;

private:
    struct Observation
    {
        const void* observer;
        std::string name;
        NotificationHandler handler;
    };
    mutable std::mutex m_Lock;
    std::vector<Observation> m_Observations;
};

// The default centre that the shell posts on.
NotificationCenter& DefaultNotificationCenter();
}
