/*
 * Thins the host's display refreshes into target calls: with an interval of 3 and no pause,
 * refreshes 3, 6 and 9 reach the target.
 */
#include "Platform/Shell/DisplayLink.h"

namespace shell
{
DisplayLink::DisplayLink(std::function<void()> target) : m_Target(std::move(target)) {}

void DisplayLink::SetFrameInterval(int32_t refreshesPerCall)
{
    m_FrameInterval = refreshesPerCall < 1 ? 1 : refreshesPerCall;
}

void DisplayLink::OnRefresh()
{
    if (m_Paused)
        return;
    if (++m_RefreshesSinceCall < m_FrameInterval)
        return;
    m_RefreshesSinceCall = 0;
    ++m_Calls;
    m_Target();
}
}
