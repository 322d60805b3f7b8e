/*
 * Forwards script calls on a transform to the native Transform behind the wrapper. Each function
 * resolves its receiver through Self, makes one call or a short check and a call, and hands the
 * result back by value, by wrapper or through a result pointer. No state is kept here, so effects
 * such as a changed parent or sibling order live in Transform. The table at the end ties the
 * script names to the functions, and GetTransformNatives hands that table out.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/InternalCalls/ScriptReferenceResolution.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cstdint>
#include <limits>

// The script API's Transform: positions, rotations and scales travel by pointer; parents and
// children by their wrappers.
namespace
{
// Turns the receiver's wrapper into a reference, so the functions below carry no null test of
// their own. The dereference relies on ResolveNativeTransform handing back a transform whenever it
// returns.
Transform& Self(ScriptingObjectPtr self)
{
    return *ResolveNativeTransform(self);
}

// The caller supplies the storage and the value is copied into it. The table's INTERNAL_ entries
// pass vectors, quaternions and matrices this way, in both directions, so neither pointer may be
// null.
void GetPosition(ScriptingObjectPtr self, Vector3f* result)
{
    *result = Self(self).GetPosition();
}

void SetPosition(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).SetPosition(*value);
}

void GetLocalPosition(ScriptingObjectPtr self, Vector3f* result)
{
    *result = Self(self).GetLocalPosition();
}

void SetLocalPosition(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).SetLocalPosition(*value);
}

void GetRotation(ScriptingObjectPtr self, Quaternionf* result)
{
    *result = Self(self).GetRotation();
}

void SetRotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    // This calls plain SetRotation, not a Safe variant as SetLocalRotation does, so the quaternion
    // is handed on here exactly as the script gave it.
    Self(self).SetRotation(*value);
}

void GetLocalRotation(ScriptingObjectPtr self, Quaternionf* result)
{
    *result = Self(self).GetLocalRotation();
}

// Script code hands any quaternion: it is normalised, a near-zero one becomes the identity.
void SetLocalRotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    Self(self).SetLocalRotationSafe(*value);
}

void GetLocalScale(ScriptingObjectPtr self, Vector3f* result)
{
    *result = Self(self).GetLocalScale();
}

void SetLocalScale(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).SetLocalScale(*value);
}

ScriptingObjectPtr GetParent(ScriptingObjectPtr self)
{
    // Scripts can't use a native pointer, so the parent goes back as its wrapper, as a child does
    // in GetChild.
    return GetScriptingWrapper(Self(self).GetParent());
}

// Serves the parent property, whose setter has no room for a flag, so the flag is fixed to true.
// It does the same as SetParent with worldPositionStays set.
void SetParentKeepingWorldPosition(ScriptingObjectPtr self, ScriptingObjectPtr parent)
{
    Self(self).SetParent(static_cast<Transform*>(ScriptingObjectGetCachedPtr(parent)), true);
}

void SetParent(ScriptingObjectPtr self, ScriptingObjectPtr parent, bool worldPositionStays)
{
    // Unlike the receiver, the parent is read by ScriptingObjectGetCachedPtr, and whatever pointer
    // that yields, null included, goes on to Transform::SetParent. The static_cast does no check
    // at run time, so the argument has to wrap a Transform.
    Self(self).SetParent(static_cast<Transform*>(ScriptingObjectGetCachedPtr(parent)), worldPositionStays);
}

void GetWorldToLocalMatrix(ScriptingObjectPtr self, Matrix4x4f* result)
{
    *result = Self(self).GetWorldToLocalMatrix();
}

void GetLocalToWorldMatrix(ScriptingObjectPtr self, Matrix4x4f* result)
{
    *result = Self(self).GetLocalToWorldMatrix();
}

void TransformDirection(ScriptingObjectPtr self, const Vector3f* direction, Vector3f* result)
{
    *result = Self(self).TransformDirection(*direction);
}

void InverseTransformDirection(ScriptingObjectPtr self, const Vector3f* direction, Vector3f* result)
{
    *result = Self(self).InverseTransformDirection(*direction);
}

void TransformPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* result)
{
    *result = Self(self).TransformPoint(*point);
}

void InverseTransformPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* result)
{
    *result = Self(self).InverseTransformPoint(*point);
}

int32_t GetChildCount(ScriptingObjectPtr self)
{
    // The native count is converted to the signed int that scripts use; GetChild converts the
    // other way once it has ruled out negative indices.
    return static_cast<int32_t>(Self(self).GetChildrenCount());
}

void SetAsFirstSibling(ScriptingObjectPtr self)
{
    Self(self).SetSiblingIndex(0);
}

// An index past every sibling places the transform last.
void SetAsLastSibling(ScriptingObjectPtr self)
{
    Self(self).SetSiblingIndex(std::numeric_limits<int32_t>::max());
}

void SetSiblingIndex(ScriptingObjectPtr self, int32_t index)
{
    // No range check happens here, in contrast to GetChild: a negative or too large index reaches
    // Transform::SetSiblingIndex as it is.
    Self(self).SetSiblingIndex(index);
}

void GetLossyScale(ScriptingObjectPtr self, Vector3f* result)
{
    *result = Self(self).GetWorldScaleLossy();
}

bool IsChildOf(ScriptingObjectPtr self, ScriptingObjectPtr parent)
{
    // Resolving the receiver in its own statement fixes the order: self first, then parent. Within
    // a single call expression that order was unspecified before C++17.
    Transform& transform = Self(self);
    return transform.IsChildOf(ResolveNativeTransform(parent));
}

bool GetHasChanged(ScriptingObjectPtr self)
{
    // Nothing at this level clears the flag after the read; a script resets it by writing false
    // through SetHasChanged.
    return Self(self).GetHasChanged();
}

void SetHasChanged(ScriptingObjectPtr self, bool changed)
{
    Self(self).SetHasChanged(changed);
}

ScriptingObjectPtr GetChild(ScriptingObjectPtr self, int32_t index)
{
    Transform& transform = Self(self);
    // The sign is tested before the cast, since a negative int32_t turns into a huge size_t. With
    // 3 children, indices 0 to 2 pass, while -1 and 3 raise the exception.
    if (index < 0 || static_cast<size_t>(index) >= transform.GetChildrenCount())
        RaiseKestrumException("%s", "Transform child out of bounds");
    return GetScriptingWrapper(transform.GetChild(static_cast<size_t>(index)));
}

// The script name and the function are separate arguments because they often differ:
// get_parentInternal is served by GetParent. The method must be a string literal, as it is joined
// to the class prefix at compile time.
#define KS_TRANSFORM_NATIVE(method, function)                                                                          \
    {                                                                                                                  \
        "KestrumEngine.Transform::" method, reinterpret_cast<const void*>(&function)                                   \
    }

// The casts hide the signatures from the compiler, so a changed parameter list in a function above
// still builds and must be matched on the script side.
const InternalCallEntry kTransformNatives[] = {
    KS_TRANSFORM_NATIVE("INTERNAL_get_position", GetPosition),
    KS_TRANSFORM_NATIVE("INTERNAL_set_position", SetPosition),
    KS_TRANSFORM_NATIVE("INTERNAL_get_localPosition", GetLocalPosition),
    KS_TRANSFORM_NATIVE("INTERNAL_set_localPosition", SetLocalPosition),
    KS_TRANSFORM_NATIVE("INTERNAL_get_rotation", GetRotation),
    KS_TRANSFORM_NATIVE("INTERNAL_set_rotation", SetRotation),
    KS_TRANSFORM_NATIVE("INTERNAL_get_localRotation", GetLocalRotation),
    KS_TRANSFORM_NATIVE("INTERNAL_set_localRotation", SetLocalRotation),
    KS_TRANSFORM_NATIVE("INTERNAL_get_localScale", GetLocalScale),
    KS_TRANSFORM_NATIVE("INTERNAL_set_localScale", SetLocalScale),
    KS_TRANSFORM_NATIVE("get_parentInternal", GetParent),
    KS_TRANSFORM_NATIVE("set_parentInternal", SetParentKeepingWorldPosition),
    KS_TRANSFORM_NATIVE("SetParent", SetParent),
    KS_TRANSFORM_NATIVE("INTERNAL_get_worldToLocalMatrix", GetWorldToLocalMatrix),
    KS_TRANSFORM_NATIVE("INTERNAL_get_localToWorldMatrix", GetLocalToWorldMatrix),
    KS_TRANSFORM_NATIVE("INTERNAL_CALL_TransformDirection", TransformDirection),
    KS_TRANSFORM_NATIVE("INTERNAL_CALL_InverseTransformDirection", InverseTransformDirection),
    KS_TRANSFORM_NATIVE("INTERNAL_CALL_TransformPoint", TransformPoint),
    KS_TRANSFORM_NATIVE("INTERNAL_CALL_InverseTransformPoint", InverseTransformPoint),
    KS_TRANSFORM_NATIVE("get_childCount", GetChildCount),
    KS_TRANSFORM_NATIVE("SetAsFirstSibling", SetAsFirstSibling),
    KS_TRANSFORM_NATIVE("SetAsLastSibling", SetAsLastSibling),
    KS_TRANSFORM_NATIVE("SetSiblingIndex", SetSiblingIndex),
    KS_TRANSFORM_NATIVE("INTERNAL_get_lossyScale", GetLossyScale),
    KS_TRANSFORM_NATIVE("IsChildOf", IsChildOf),
    KS_TRANSFORM_NATIVE("get_hasChanged", GetHasChanged),
    KS_TRANSFORM_NATIVE("set_hasChanged", SetHasChanged),
    KS_TRANSFORM_NATIVE("GetChild", GetChild),
};
}

InternalCallFamily GetTransformNatives()
{
    return MakeInternalCallFamily(kTransformNatives);
}
