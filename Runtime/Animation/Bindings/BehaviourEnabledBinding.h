#pragma once

#include "Runtime/Animation/AnimationBinding.h"

#include <cstdint>

// Animation curves on "m_Enabled" of a script behaviour: custom binding type 24 of behaviours,
// over the behaviour's own enabled-state property.
class BehaviourEnabledBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kCustomBindingType = 24;

    float GetFloatValue(const BoundCurve& bind) const override;
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    int32_t BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
    AnimationBindingList GetAllAnimatableProperties(Object&) const override { return {}; }
    AnimationBindingList GetAnimatableProperty(Object&) const override { return {}; }
};

// Registers the binding for behaviours (class 114) with the registry, once.
void RegisterBehaviourEnabledBinding();
