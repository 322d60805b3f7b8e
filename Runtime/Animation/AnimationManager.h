#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Modules/IAnimationStateNetworkProvider.h"

class Animation;

// The legacy animation components to advance: one list on the frame clock, one inside each fixed
// step. The player loop's animation hook updates the list of the current phase.
class AnimationManager
{
public:
    typedef List<Animation> AnimationList;

    static void StaticInitialize();
    static void StaticDestroy();

    // Advances every component of the phase's list once. A component unlinked during the pass is not
    // updated again; one linked during the pass waits for the next.
    void Update();

    AnimationList& GetNormalList() { return m_NormalList; }
    AnimationList& GetPhysicsList() { return m_PhysicsList; }

private:
    AnimationList m_NormalList;
    AnimationList m_PhysicsList;
};

// Null outside the animation class's life.
AnimationManager* GetAnimationManager();
// The clock the states run on: the time manager's current time (0 without one).
double GetAnimationTime();

// The network view's access to the states of a component.
class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetNetworkStateCount(Object& animation) override;
    // Counts above the states are clamped to them.
    void RetrieveNetworkStates(Object& animation, NetworkAnimationState* states, int32_t count) override;
    void AssignNetworkStates(Object& animation, const NetworkAnimationState* states, int32_t count) override;
};

void CreateAnimationStateNetworkProvider();
void DestroyAnimationStateNetworkProvider();
