/*
 * Makes playables on the heap and lists each in m_Live until DestroyPlayableTree frees it. Every
 * creating method goes through Make, so LiveCount shows what a test has left over. The destructor
 * frees the motion set mixers, then whatever is still listed.
 */
#include "Tests/Support/Animation/StatePlayableDoubles.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>

template<class T, class... Arguments>
T* StatePlayableAllocatorDouble::Make(Arguments... arguments)
{
    T* playable = KS_NEW_ALIGNED(T, MemoryLabel::Director, 16)(arguments...);
    m_Live.push_back(playable);
    return playable;
}

Playable* StatePlayableAllocatorDouble::CreateMixerPlayable()
{
    return Make<Playable>(nullptr);
}

StateClipPlayable* StatePlayableAllocatorDouble::CreateClipPlayable(AnimationClip* clip)
{
    return Make<ClipPlayableDouble>(clip);
}

Playable* StatePlayableAllocatorDouble::CreateCapturePosePlayable()
{
    ++posesMade;
    return Make<PosePlayableDouble>();
}

void StatePlayableAllocatorDouble::DestroyPlayableTree(Playable* playable)
{
    if (playable == nullptr)
        return;
    // Inputs go first, while the parent that leads to them still exists. Empty slots arrive here
    // as null and end the recursion.
    for (size_t i = 0; i < playable->GetInputCount(); ++i)
        DestroyPlayableTree(playable->GetInput(i));
    m_Live.erase(std::remove(m_Live.begin(), m_Live.end(), playable), m_Live.end());
    Playable::Destroy(playable);
}

std::vector<Playable*>& StatePlayableAllocatorDouble::MakeMotionSetMixers(uint32_t count)
{
    // Mixers add up over calls: asking for 2 and then 3 returns 5.
    for (uint32_t i = 0; i < count; ++i)
    {
        Playable* mixer = Make<Playable>(nullptr);
        mixer->SetInput(nullptr, -1);
        mixer->SetInput(nullptr, -1);
        m_MotionSetMixers.push_back(mixer);
    }
    return m_MotionSetMixers;
}

StatePlayableAllocatorDouble::~StatePlayableAllocatorDouble()
{
    for (Playable* mixer : m_MotionSetMixers)
        DestroyPlayableTree(mixer);
    // Each call removes at least the last entry, so the loop ends.
    while (!m_Live.empty())
        DestroyPlayableTree(m_Live.back());
}
