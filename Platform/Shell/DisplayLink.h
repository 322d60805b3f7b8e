#pragma once

#include <cstdint>
#include <functional>

namespace shell
{
// The frame timer: the host reports every display refresh, and the link calls its target once per
// frame interval refreshes unless it is paused.
class DisplayLink
{
public:
    explicit DisplayLink(std::function<void()> target);

    void SetFrameInterval(int32_t refreshesPerCall);
    int32_t GetFrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    // One display refresh.
    void OnRefresh();
    int64_t GetCallCount() const { return m_Calls; }

private:
    std::function<void()> m_Target;
    int32_t m_FrameInterval = 1;
    int32_t m_RefreshesSinceCall = 0;
    int64_t m_Calls = 0;
    bool m_Paused = false;
};
}
