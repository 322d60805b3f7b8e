#pragma once

#include "Runtime/Animation/AnimationBinding.h"

#include <cstdint>

// A binding that animates an object reference: its float slots read 0 and write nothing, and it
// lists no properties.
class ReferenceAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    AnimationBindingList GetAllAnimatableProperties(Object&) const override { return {}; }
    AnimationBindingList GetAnimatableProperty(Object&) const override { return {}; }
};

// Animation of which material sits in a renderer's material slot. The binding attribute is the
// slot index; slots beyond the renderer's materials read as no material and are never written.
class RendererAnimationBinding : public ReferenceAnimationBinding
{
public:
    static constexpr int32_t kCustomBindingType = 21;

    void SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundCurve& bind) const override;
    // "m_Materials.Array.data[<index>]" on a reference curve.
    bool GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    int32_t BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
};

// Animation of shader properties as one renderer sees them: values go into the renderer's own
// property sheet, so the shared materials stay as they are. The attribute holds the property in bits
// 0-27, the component in bits 28-29, bit 30 when the component was named by a colour letter and bit
// 31 for a whole float.
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    static constexpr int32_t kCustomBindingType = 22;
    static constexpr uint32_t kPropertyMask = 0x0FFFFFFFu;
    static constexpr int kComponentShift = 28;
    static constexpr uint32_t kComponentMask = 0x30000000u;
    static constexpr uint32_t kColorComponentBit = 0x40000000u;
    static constexpr uint32_t kWholeFloatBit = 0x80000000u;

    float GetFloatValue(const BoundCurve& bind) const override;
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    // "material.<name>" for a float, "material.<name>.<letter>" for one component of a vector.
    bool GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    // Swaps the name hash for the property's identifier; no binding when no registered name has it.
    int32_t BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
    AnimationBindingList GetAllAnimatableProperties(Object&) const override { return {}; }
    AnimationBindingList GetAnimatableProperty(Object&) const override { return {}; }
};

// Animation of the sprite a sprite renderer shows ("m_Sprite" on a reference curve).
class SpriteRendererAnimationBinding : public ReferenceAnimationBinding
{
public:
    static constexpr int32_t kCustomBindingType = 23;

    void SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundCurve& bind) const override;
    bool GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    int32_t BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const override;
};

// The animation module's start-up and clean-up: the bindings exist only while the module does.
void RegisterRendererAnimationBindings();
void UnregisterRendererAnimationBindings();
void RegisterSpriteRendererAnimationBinding();
void UnregisterSpriteRendererAnimationBinding();
