#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Runtime/Serialization/Lifetime/CloneObject.h"

#include <utility>

// Each animator that runs a controller gets its own copy of the controller's state machine
// behaviours, so that fields a behaviour keeps belong to one animator, unless the behaviour's class
// asks to be shared between animators.

namespace
{
// Hidden from the hierarchy, never saved, not editable, never unloaded as unused.
constexpr int32_t kBehaviourCopyHideFlags = 61;

bool IsSharedBetweenAnimators(Object* object)
{
    auto* behaviour = dynamic_cast<CorvaneBehaviour*>(object);
    const CorvaneScriptCache* cache = behaviour != nullptr ? behaviour->GetScriptCache() : nullptr;
    return cache != nullptr && cache->IsSharedBetweenAnimators();
}
}

void AnimatorControllerPlayable::CreateStateMachineBehaviours(Animator& animator)
{
    if (m_Controller == nullptr || !m_StateMachineBehaviours.empty() ||
        m_Controller->GetControllerConstant() == nullptr)
        return;
    const dynamic_array<PPtr<CorvaneBehaviour>>& behaviours = m_Controller->GetBehaviours();
    m_StateMachineBehaviours.reserve(behaviours.size());
    m_BehaviourTarget.m_Animator = &animator;
    m_BehaviourTarget.m_ControllerPlayable = Playable::GetScriptObject(this);
    m_BehaviourTarget.m_Sender = this;
    for (const PPtr<CorvaneBehaviour>& reference : behaviours)
    {
        CorvaneBehaviour* behaviour = reference.Deref();
        if (behaviour == nullptr || IsSharedBetweenAnimators(behaviour))
        {
            m_StateMachineBehaviours.push_back(reference.GetInstanceID());
            continue;
        }
        Object* copy = CloneSingle(*behaviour);
        m_StateMachineBehaviours.push_back(dynamic_cast<CorvaneBehaviour*>(copy) != nullptr ? copy->GetInstanceID()
                                                                                            : 0);
        if (copy != nullptr)
            copy->SetHideFlags(kBehaviourCopyHideFlags);
    }
    AnimationPlayable::CreateStateMachineBehaviours(animator);
}

void AnimatorControllerPlayable::DestroyStateMachineBehaviours()
{
    // Taken out first: destroying a behaviour runs its script code, which may ask for the list.
    dynamic_array<int32_t> behaviours(std::move(m_StateMachineBehaviours));
    m_StateMachineBehaviours = dynamic_array<int32_t>(MemoryLabel::DynamicArray);
    for (int32_t instanceID : behaviours)
    {
        Object* object = PPtr<Object>(instanceID).Deref();
        if (object != nullptr && !IsSharedBetweenAnimators(object))
            DestroyObjectHighLevel(object);
    }
    AnimationPlayable::DestroyStateMachineBehaviours();
}

bool AnimatorControllerPlayable::HasStateMachineBehaviours() const
{
    return !m_StateMachineBehaviours.empty();
}

const dynamic_array<int32_t>& AnimatorControllerPlayable::GetStateMachineBehaviours() const
{
    return m_StateMachineBehaviours;
}

const StateMachineBehaviourVectorDescription& AnimatorControllerPlayable::GetStateMachineBehaviourRanges() const
{
    static const StateMachineBehaviourVectorDescription kNone;
    return m_Controller != nullptr ? m_Controller->GetBehaviourDescription() : kNone;
}
