/*
 * Backs an animator controller with a constant built from a plan. The holder creates the
 * controller, registers it and deletes it again, while PrepareNextFrame drives a playable through
 * one frame without a scheduler.
 */
#include "Tests/Runtime/Animation/Playables/PlanController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

PlanController::PlanController(const ControllerPlan& plan)
    : RuntimeAnimatorController(MemoryLabel::BaseObject, kCreateObjectDefault),
      built(std::make_unique<BuiltController>(plan))
{
}

const halvorn::ControllerConstant* PlanController::GetControllerConstant()
{
    // Null after a test has reset built, which leaves the player with a controller that has no
    // constant.
    return built != nullptr ? &built->Get() : nullptr;
}

AnimationClipList PlanController::GetAnimationClipsCopy() const
{
    AnimationClipList copy(MemoryLabel::DynamicArray);
    for (const PPtr<AnimationClip>& clip : clips)
        copy.push_back(clip);
    return copy;
}

PlanControllerHolder::PlanControllerHolder(const ControllerPlan& plan)
    : m_Controller(KS_NEW(PlanController, MemoryLabel::BaseObject)(plan))
{
    Object::RegisterWithNewInstanceID(m_Controller);
}

PlanControllerHolder::~PlanControllerHolder()
{
    DeleteObjectImmediately(m_Controller);
}

void PrepareNextFrame(Playable& playable, DirectorFrameData& frame, float deltaTime)
{
    // Saved before the delta is added: from time 1, a delta of 0.25 gives a frame from 1 to 1.25.
    frame.previousTime = frame.time;
    frame.time += deltaTime;
    ++frame.frameId;
    playable.PrepareFrame(frame);
}
