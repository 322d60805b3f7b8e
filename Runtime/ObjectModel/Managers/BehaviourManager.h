#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/ObjectModel/Managers/BehaviourList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

// An ordered set of behaviours called once per pass, in ascending execution order and, within one
// order, in the order they were added. Behaviours own their list nodes (one per manager) and leave a
// manager by unlinking their node. Safe against additions and removals during a pass: a behaviour
// removed before its turn is not called, one added during a pass is first called in the next pass.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager();
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // Runs one pass.
    virtual void Update() = 0;

    // Puts the node, taken out of any list, at the end of the order's pending list.
    void EnqueueBehaviour(BehaviourListNode& node, int32_t executionOrder);

protected:
    // Integrates the pending lists, then calls the operation on every active behaviour in order.
    template<class Operation>
    void CommonUpdate(Operation operation);

private:
    struct Lists
    {
        BehaviourList active;
        BehaviourList pending;
    };
    typedef std::map<int32_t, Lists*, std::less<int32_t>,
                     stl_allocator<std::pair<const int32_t, Lists*>, MemoryLabel::NewDelete>>
        ListsByOrder;

    ListsByOrder m_Lists;
    // Passes running now: more than one when a behaviour's call runs a pass of the same manager.
    int32_t m_PassDepth = 0;
};

// Calls Update on script behaviours that have an Update method, once per frame.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls FixedUpdate, once per fixed step.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls LateUpdate, once per frame after the behaviour manager.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Update like the behaviour manager; run by the player loop after the late manager.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The four managers: created by the Behaviour class's post-initialisation and destroyed by its
// clean-up; null outside that span.
BehaviourManager* GetBehaviourManager();
FixedBehaviourManager* GetFixedBehaviourManager();
LateBehaviourManager* GetLateBehaviourManager();
UpdateManager* GetUpdateManager();
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
