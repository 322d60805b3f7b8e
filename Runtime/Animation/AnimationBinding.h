#pragma once

#include <cstdint>

class Object;

// A curve bound to a property of one object: the property's attribute hash and the target.
struct BoundCurve
{
    uint32_t attribute = 0;
    Object* targetObject = nullptr;
};

// A property named by its attribute hash before it is bound.
struct GenericBinding
{
    uint32_t attribute = 0;
    // The curve animates object references rather than floats.
    uint8_t isPPtrCurve = 0;
};

// Value types of animated properties.
constexpr int32_t kBindFloatToBool = 100001;
constexpr int32_t kBindFloat = 100002;

// An empty list answer of a binding (the two list queries have nothing to give).
struct AnimationBindingList
{
    uint8_t bytes[24] = {};
};

// How the animation module reads and writes the properties of one custom binding type.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bind) const = 0;
    virtual void SetFloatValue(const BoundCurve& bind, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bind, int32_t value) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bind) const = 0;
    // Stores the name's hash in the binding; true when the name is a property of this binding.
    virtual bool GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const = 0;
    // A value-type tag, or -1 for none.
    virtual int32_t BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const = 0;
    virtual AnimationBindingList GetAllAnimatableProperties(Object& target) const = 0;
    virtual AnimationBindingList GetAnimatableProperty(Object& target) const = 0;
};

// The animation module as other subsystems see it.
class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // Stores the binding for the custom binding type; properties of the class go through it.
    virtual void RegisterAnimationBinding(int32_t classID, int32_t customBindingType, IAnimationBinding* binding) = 0;
};
