/*
 * Owns the single animation manager and drives it from the player loop's animation hook.
 * Components sit in one of two linked lists, and an update advances the list that matches the time
 * manager's current phase. The state provider for the network view is created and destroyed
 * together with the manager; it copies enabled flag, weight and time between a component's states
 * and plain records.
 */
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"

#include <algorithm>

namespace
{
AnimationManager* s_Manager = nullptr;

void UpdateAnimationManager()
{
    if (s_Manager != nullptr)
        s_Manager->Update();
}

int32_t ClampedCount(Animation& animation, int32_t count)
{
    // For a component with three states, a count of 5 becomes 3 and a count of -1 becomes 0, so
    // the loops below stay inside the state list.
    return std::clamp(count, 0, static_cast<int32_t>(animation.GetStates().size()));
}
}

AnimationManager* GetAnimationManager()
{
    return s_Manager;
}

double GetAnimationTime()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void AnimationManager::StaticInitialize()
{
    // A repeated call keeps the existing manager and its lists, and only sets the hook again.
    if (s_Manager == nullptr)
        s_Manager = KS_NEW_ALIGNED(AnimationManager, MemoryLabel::Animation, 16)();
    GetPlayerLoopHooks().animationUpdate = &UpdateAnimationManager;
    CreateAnimationStateNetworkProvider();
}

void AnimationManager::StaticDestroy()
{
    if (s_Manager != nullptr)
    {
        // Components still linked leave the lists now, so that none points at freed heads.
        s_Manager->m_NormalList.clear();
        s_Manager->m_PhysicsList.clear();
        KS_DELETE(s_Manager, MemoryLabel::Animation);
        s_Manager = nullptr;
    }
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // The hook is cleared only while it still points here, so a function installed by someone else
    // stays in place.
    if (hooks.animationUpdate == &UpdateAnimationManager)
        hooks.animationUpdate = nullptr;
    DestroyAnimationStateNetworkProvider();
}

void AnimationManager::Update()
{
    const TimeManager* time = GetTimeManagerIfAny();
    const double now = GetAnimationTime();
    AnimationList& chosen = time != nullptr && time->IsUsingFixedTimeStep() ? m_PhysicsList : m_NormalList;
    AnimationList pending;
    // All nodes move to a local list first. Components linked during the pass land in the chosen
    // list and are therefore not reached by this loop.
    pending.append(chosen);
    while (!pending.empty())
    {
        ListNode<Animation>& node = pending.front();
        // Back in its list before its update, which may unlink it for good.
        chosen.push_back(node);
        // Every component gets the same time, read once before the loop. Nothing touches the node
        // after this call, since the update may have unlinked it.
        node.GetData()->UpdateAnimation(now);
    }
}

int32_t AnimationStateNetworkProvider::GetNetworkStateCount(Object& animation)
{
    return static_cast<int32_t>(static_cast<Animation&>(animation).GetStates().size());
}

void AnimationStateNetworkProvider::RetrieveNetworkStates(Object& object, NetworkAnimationState* states, int32_t count)
{
    auto& animation = static_cast<Animation&>(object);
    const int32_t clamped = ClampedCount(animation, count);
    for (int32_t i = 0; i < clamped; ++i)
    {
        // Records and states are matched by position alone, so sender and receiver must hold their
        // states in the same order.
        const AnimationState& state = *animation.GetStates()[i];
        states[i].enabled = state.GetEnabled() ? 1 : 0;
        states[i].weight = state.GetWeight();
        states[i].time = static_cast<float>(state.GetTime());
    }
}

void AnimationStateNetworkProvider::AssignNetworkStates(Object& object, const NetworkAnimationState* states,
                                                        int32_t count)
{
    auto& animation = static_cast<Animation&>(object);
    const int32_t clamped = ClampedCount(animation, count);
    for (int32_t i = 0; i < clamped; ++i)
    {
        AnimationState& state = *animation.GetStates()[i];
        state.SetEnabled(states[i].enabled != 0);
        state.SetWeight(states[i].weight);
        state.SetTime(states[i].time);
    }
}

void CreateAnimationStateNetworkProvider()
{
    // An installed provider is kept, so repeated calls do not replace it.
    if (GetAnimationStateNetworkProvider() == nullptr)
        SetAnimationStateNetworkProvider(KS_NEW(AnimationStateNetworkProvider, MemoryLabel::Animation)());
}

void DestroyAnimationStateNetworkProvider()
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    // The slot is emptied before the object is deleted, so nobody can fetch a pointer to freed
    // memory.
    SetAnimationStateNetworkProvider(nullptr);
    if (provider != nullptr)
        KS_DELETE(provider, MemoryLabel::Animation);
}
