#pragma once

#include "Runtime/Animation/AnimationBinding.h"

#include <cstdint>

// Lets animation clips drive a skinned mesh renderer's blend-shape weights: "blendShape.<channel>"
// binds the channel whose name hash is the CRC-32 of <channel>.
class SkinnedMeshBlendShapeBinding : public IAnimationBinding
{
public:
    static constexpr int32_t kCustomBindingType = 20;

    float GetFloatValue(const BoundCurve& bind) const override;
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    // The float type for a channel of the target's mesh; -1 without mesh or channel.
    int32_t BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
    AnimationBindingList GetAllAnimatableProperties(Object&) const override { return {}; }
    AnimationBindingList GetAnimatableProperty(Object&) const override { return {}; }
};

// Creates the binding and registers it for skinned mesh renderers when the animation module exists.
void RegisterSkinnedMeshBlendShapeBinding();
void CleanupSkinnedMeshBlendShapeBinding();
