/*
 * Keeps input events in arrival order in a deque: QueueEvent filters what enters at the back, and
 * the other methods take, inspect or remove what is there. Callers reach the one shared instance
 * through GetGUIEventManager, which needs the runtime statics to be initialised first.
 */
#include "Runtime/IMGUI/GUIEventManager.h"

#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
// The type of events nothing handles; like fresh records (InputEvent::kTypeIgnore) they are dropped.
constexpr int32_t kTypeUnhandled = 16;

RuntimeStatic<GUIEventManager> s_GUIEventManager(MemoryLabel::Input, 16, "GUIEventManager", "Input",
                                                 kRuntimeStaticCreateOnInitialize, 0);
}

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    if (event.type == InputEvent::kTypeIgnore || event.type == kTypeUnhandled)
        return;
    m_Events.push_back(event);
}

bool GUIEventManager::PopEvent(InputEvent& event)
{
    if (m_Events.empty())
        return false;
    event = m_Events.front();
    m_Events.pop_front();
    return true;
}

InputEvent* GUIEventManager::GetEvent(size_t index)
{
    KS_ERROR_RETURN_IF(index >= m_Events.size(), nullptr, "GUI event %zu requested of %zu", index, m_Events.size());
    // Points into the deque: a later push_back leaves it valid, but an erase from the middle may
    // not, so fetch it again after RemoveEvent.
    return &m_Events[index];
}

void GUIEventManager::RemoveEvent(size_t index)
{
    KS_ERROR_RETURN_IF(index >= m_Events.size(), , "GUI event %zu removed of %zu", index, m_Events.size());
    // Later events move down one place: after removing index 1 of 3, the old event 2 is at 1, so a
    // forward loop must test the same index again.
    m_Events.erase(m_Events.begin() + static_cast<std::ptrdiff_t>(index));
}

InputEvent* GUIEventManager::FindLastEventForDisplay(int32_t displayIndex)
{
    for (auto event = m_Events.rbegin(); event != m_Events.rend(); ++event)
    {
        if (event->displayIndex == displayIndex)
            return &*event;
    }
    return nullptr;
}

void GUIEventManager::Clear()
{
    m_Events.clear();
}

GUIEventManager& GetGUIEventManager()
{
    KS_ASSERT(s_GUIEventManager.Get() != nullptr);
    return *s_GUIEventManager;
}
