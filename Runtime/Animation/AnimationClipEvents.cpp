#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventDispatch.h"

#include <algorithm>

namespace
{
// Walks the events of a clip for one move of the play head. A handler may change the clip's
// event list: the walk keeps within the count it started with and within the list as it is now,
// and fires a copy, so no fire reads past the end of a list that shrank or moved.
class EventWalk
{
public:
    EventWalk(std::vector<AnimationEvent>& events, Kestrum::Component& sender, const AnimatorStateInfo* stateInfo,
              const AnimatorClipInfo* clipInfo)
        : m_Events(events),
          m_Count(events.size()),
          m_Sender(sender),
          m_StateInfo(stateInfo),
          m_ClipInfo(clipInfo)
    {
    }

    // Upwards from the first event; `fires` decides, `stops` ends the walk after the event.
    template<class Fires, class Stops>
    void Upwards(Fires fires, Stops stops)
    {
        for (size_t i = 0; i < Limit(); ++i)
        {
            const float time = m_Events[i].time;
            if (fires(time))
                Fire(i);
            if (stops(time))
                return;
        }
    }

    // Downwards from the last event.
    template<class Fires, class Stops>
    void Downwards(Fires fires, Stops stops)
    {
        for (size_t next = Limit(); next > 0;)
        {
            const size_t i = next - 1;
            const float time = m_Events[i].time;
            if (fires(time))
                Fire(i);
            if (stops(time))
                return;
            next = std::min(i, Limit());
        }
    }

private:
    size_t Limit() const { return std::min(m_Count, m_Events.size()); }

    void Fire(size_t index)
    {
        AnimationEvent event = m_Events[index];
        DispatchAnimationEvent(event, m_Sender, nullptr, m_StateInfo, m_ClipInfo);
    }

    std::vector<AnimationEvent>& m_Events;
    const size_t m_Count;
    Kestrum::Component& m_Sender;
    const AnimatorStateInfo* m_StateInfo;
    const AnimatorClipInfo* m_ClipInfo;
};

constexpr auto kNever = [](float) { return false; };
}

void AnimationClip::SendEventsInRange(Kestrum::Component& sender, const AnimatorStateInfo* stateInfo,
                                      const AnimatorClipInfo* clipInfo, bool reverse, float from, float to)
{
    if (from == to || m_Events.empty())
        return;
    EventWalk walk(m_Events, sender, stateInfo, clipInfo);
    if (!reverse && from < to)
    {
        walk.Upwards([=](float t) { return from < t && t <= to; }, [=](float t) { return t > to; });
    }
    else if (!reverse)
    {
        // Wrapped past the end: the rest of this loop, then the start of the next.
        walk.Upwards([=](float t) { return t > from; }, kNever);
        walk.Upwards([=](float t) { return t < to; }, kNever);
    }
    else if (to < from)
    {
        walk.Downwards([=](float t) { return to <= t && t < from; }, [=](float t) { return t <= to; });
    }
    else
    {
        // Wrapped past the start while going backwards.
        walk.Downwards([=](float t) { return t < from; }, kNever);
        walk.Downwards([=](float t) { return t > to; }, kNever);
    }
}
