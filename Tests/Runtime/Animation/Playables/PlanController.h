#pragma once

#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/StateMachine/BehaviourMessages.h"
#include "Tests/Support/Animation/ControllerBuilder.h"

#include <memory>

class Playable;
struct DirectorFrameData;

// A controller asset over a planned constant, for the tests of what plays controllers. The constant
// it yields can be swapped or taken away, as a reload would; clips, behaviours, their states and
// the clip set are the test's to fill.
class PlanController final : public RuntimeAnimatorController
{
public:
    explicit PlanController(const ControllerPlan& plan);

    const halvorn::ControllerConstant* GetControllerConstant() override;
    ClipSetBindings* GetAnimationSetBindings() override { return bindings; }
    const AnimationClipList& GetAnimationClips() override { return clips; }
    CoreString StringFromID(uint32_t) const override { return CoreString(); }
    const dynamic_array<PPtr<CorvaneBehaviour>>& GetBehaviours() const override { return behaviours; }
    const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const override { return description; }
    AnimationClipList GetAnimationClipsCopy() const override;

    std::unique_ptr<BuiltController> built;
    AnimationClipList clips{MemoryLabel::DynamicArray};
    dynamic_array<PPtr<CorvaneBehaviour>> behaviours{MemoryLabel::DynamicArray};
    StateMachineBehaviourVectorDescription description;
    ClipSetBindings* bindings = nullptr;
};

// A registered controller, deleted with the holder.
class PlanControllerHolder
{
public:
    explicit PlanControllerHolder(const ControllerPlan& plan);
    ~PlanControllerHolder();
    PlanControllerHolder(const PlanControllerHolder&) = delete;
    PlanControllerHolder& operator=(const PlanControllerHolder&) = delete;

    PlanController& operator*() const { return *m_Controller; }
    PlanController* operator->() const { return m_Controller; }

private:
    PlanController* m_Controller;
};

// Moves the graph clock on by the delta (a new frame id) and prepares the playable for it.
void PrepareNextFrame(Playable& playable, DirectorFrameData& frame, float deltaTime);
