#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <vector>

class IAnimationBinding;

// A curve bound to a property of one object: the property's attribute hash and the target; once
// resolved by the binding registry also where the value lives and how it is written (kind 0:
// unbound; 1 to 4 transform channels; 5 float field; 6 one-byte bool field; 7 active state of a game
// object; 9 object-reference field of a script; any other value the custom binding's type).
struct BoundCurve
{
    uint32_t attribute = 0;
    Object* targetObject = nullptr;
    void* targetPtr = nullptr;
    int32_t kind = 0;
    IAnimationBinding* customBinding = nullptr;
};

// A property named by its attribute hash before it is bound.
struct GenericBinding
{
    uint32_t attribute = 0;
    // The curve animates object references rather than floats.
    uint8_t isPPtrCurve = 0;
    // The bound object's path id, its script (or null), its class and the binding's sub-kind.
    uint32_t path = 0;
    PPtr<Object> script;
    uint16_t classID = 0;
    uint8_t customType = 0;

    static const char* GetTypeString() { return "GenericBinding"; }
    static constexpr size_t kMinimumStreamedSize = 24;
    // "path", "attribute", "script", "classID", "customType", "isPPtrCurve".
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};

// The bindings a compiled clip's values drive, and the object references of its reference curves.
struct AnimationClipBindingConstant
{
    std::vector<GenericBinding> genericBindings;
    std::vector<PPtr<Object>> pptrCurveMapping;

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    static constexpr size_t kMinimumStreamedSize = 8;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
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

class Animator;
struct JobFence;

// The animation module as other subsystems see it.
class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // Maps bones by their identifiers onto the nodes of an animator's skeleton (16-bit node
    // indices, -1 for the first identifier that is not found, where the lookup stops). False when
    // the animator keeps its transform hierarchy, has no skeleton or a bone is missing.
    virtual bool GetSkeletonBoneIndices(Animator& animator, const uint32_t* boneIDs, int32_t count,
                                        int16_t* outIndices) = 0;
    // Stores the binding for the custom binding type; properties of the class go through it.
    virtual void RegisterAnimationBinding(int32_t classID, int32_t customBindingType, IAnimationBinding* binding) = 0;
    // The fence of the animator's evaluation jobs of this frame, to wait on before reading its pose.
    virtual JobFence* GetAnimatorFence(Animator& animator) = 0;
    // The job that fills a skin-matrix request from the animator's pose and frees the request
    // (SkinMatrixRequest); null when the module computes none.
    virtual JobFunc* GetSkinMatricesJob() { return nullptr; }
};
