#pragma once

#include "Runtime/Animation/AnimationBinding.h"

#include <cstdint>

// Lets animation clips drive twelve light properties by their attribute hashes (CRC-32 of the names).
class LightPropertyBinding : public IAnimationBinding
{
public:
    static constexpr int kAttributeCount = 12;
    static constexpr int32_t kCustomBindingType = 25;

    LightPropertyBinding();

    float GetFloatValue(const BoundCurve& bind) const override;
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    int32_t BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
    AnimationBindingList GetAllAnimatableProperties(Object&) const override { return {}; }
    AnimationBindingList GetAnimatableProperty(Object&) const override { return {}; }

    // The row of the hash, or -1.
    int FindAttribute(uint32_t hash) const;

private:
    uint32_t m_Hashes[kAttributeCount];
};

// Creates the binding and registers it for lights when the animation module exists.
void RegisterLightPropertyBinding();
void CleanupLightPropertyBinding();
