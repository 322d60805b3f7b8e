#include "Runtime/Animation/Bindings/BehaviourEnabledBinding.h"

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"

namespace
{
const CorvaneBehaviourPropertyBinding s_EnabledProperty;
BehaviourEnabledBinding s_EnabledBinding;
}

float BehaviourEnabledBinding::GetFloatValue(const BoundCurve& bind) const
{
    return s_EnabledProperty.GetValue(*static_cast<const CorvaneBehaviour*>(bind.targetObject));
}

void BehaviourEnabledBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    s_EnabledProperty.SetValue(*static_cast<CorvaneBehaviour*>(bind.targetObject), value);
}

bool BehaviourEnabledBinding::GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const
{
    outBinding.attribute = AnimationNameHash(attribute);
    return s_EnabledProperty.GenerateBinding(attribute, pptrCurve);
}

int32_t BehaviourEnabledBinding::BindValue(Object&, const GenericBinding& inputBinding, BoundCurve& bound) const
{
    static const uint32_t kEnabledHash = AnimationNameHash("m_Enabled");
    if (inputBinding.isPPtrCurve != 0 || inputBinding.attribute != kEnabledHash)
        return -1;
    bound.attribute = inputBinding.attribute;
    return kBindFloatToBool;
}

void RegisterBehaviourEnabledBinding()
{
    AnimationBindingRegistry* registry = GetAnimationBindingRegistry();
    if (registry != nullptr && registry->GetCustomBinding(BehaviourEnabledBinding::kCustomBindingType) == nullptr)
        registry->RegisterCustomBinding(CorvaneBehaviour::kClassID, BehaviourEnabledBinding::kCustomBindingType,
                                        &s_EnabledBinding);
}
