/*
 * Forwards the transform's script methods to engine calls bound by signature text, and walks its
 * children for script code. Vectors, quaternions and matrices cross the boundary by address: a
 * getter or conversion lends the engine a local to fill and then returns it by value. Re-parenting
 * through the parent property adds a warning for rect transforms before it reaches the engine. The
 * enumerator keeps only its transform and an index, and asks the transform for the count and the
 * child as it goes. The class definitions at the end register these methods under their script
 * names.
 */
#include "ScriptAPI/Objects/Transform.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/ObjectWarnings.h"

#include <cstring>

namespace KestrumEngine
{
namespace
{
constexpr char kRectTransformParentWarning[] =
    "The parent of a RectTransform is being set through the parent property, which keeps its world orientation and "
    "scale. Call SetParent with worldPositionStays set to false to keep its local orientation and scale instead; "
    "this avoids common UI scaling problems.";

// The engine writes through the Value pointer, so the script-side getters can return a plain
// value.
template<class Value>
using Getter = void(Transform*, Value*);
// Has the same shape as Getter but the opposite direction: here the pointer leads to the value to
// store.
template<class Value>
using Setter = void(Transform*, Value*);
using Conversion = void(Transform*, Vector3*, Vector3*);

// A value the engine fills into a zeroed local.
template<class Value>
Value Filled(Getter<Value>* native, Transform* self)
{
    Value value{};
    native(self, &value);
    return value;
}

Vector3 Converted(Conversion* native, Transform* self, Vector3 input)
{
    // The input is this function's own copy, so the engine gets an address that stays valid for
    // the call and the caller's vector cannot be changed through it.
    Vector3 result{};
    native(self, &input, &result);
    return result;
}
}

// Makes a getter and setter pair whose engine signatures are joined from adjacent string literals:
// "position" with "Vector3" gives
// "KestrumEngine.Transform::INTERNAL_get_position(KestrumEngine.Vector3&)". Type shapes the C++
// call and typeName the engine's signature, so the two must name the same type. The setter passes
// the address of its own parameter, which is gone once the call returns.
#define KS_TRANSFORM_VALUE(Type, getter, setter, name, typeName)                                                       \
    Type Transform::getter()                                                                                           \
    {                                                                                                                  \
        return Filled(KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_get_" name "(KestrumEngine." typeName "&)",  \
                                       Getter<Type>),                                                                  \
                      this);                                                                                           \
    }                                                                                                                  \
    void Transform::setter(Type value)                                                                                 \
    {                                                                                                                  \
        KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_set_" name "(KestrumEngine." typeName "&)", Setter<Type>)  \
        (this, &value);                                                                                                \
    }

// The rotation pair also carries the header's set_eulerAngles, get_up and get_forward, so a change
// to it reaches those too.
KS_TRANSFORM_VALUE(Vector3, get_position, set_position, "position", "Vector3")
KS_TRANSFORM_VALUE(Vector3, get_localPosition, set_localPosition, "localPosition", "Vector3")
KS_TRANSFORM_VALUE(Quaternion, get_rotation, set_rotation, "rotation", "Quaternion")
KS_TRANSFORM_VALUE(Quaternion, get_localRotation, set_localRotation, "localRotation", "Quaternion")
KS_TRANSFORM_VALUE(Vector3, get_localScale, set_localScale, "localScale", "Vector3")
#undef KS_TRANSFORM_VALUE

Vector3 Transform::get_lossyScale()
{
    // Written out by hand because the macro would also define a setter, and this scale is
    // read-only.
    return Filled(
        KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_get_lossyScale(KestrumEngine.Vector3&)", Getter<Vector3>),
        this);
}

Matrix4x4 Transform::get_worldToLocalMatrix()
{
    return Filled(KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_get_worldToLocalMatrix(KestrumEngine.Matrix4x4&)",
                                   Getter<Matrix4x4>),
                  this);
}

Matrix4x4 Transform::get_localToWorldMatrix()
{
    return Filled(KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_get_localToWorldMatrix(KestrumEngine.Matrix4x4&)",
                                   Getter<Matrix4x4>),
                  this);
}

Transform* Transform::get_parentInternal()
{
    return KS_INTERNAL_CALL("KestrumEngine.Transform::get_parentInternal()", Transform * (Transform*))(this);
}

void Transform::set_parent(Transform* parent)
{
    // The runtime class is matched by name and namespace, so this file needs no RectTransform
    // declaration. Only that exact class matches; a class derived from it would report its own
    // name and get no warning.
    const corvane::Class& type = GetClass();
    if (std::strcmp(type.GetName(), "RectTransform") == 0 && std::strcmp(type.GetNamespace(), "KestrumEngine") == 0)
        LogObjectWarning(corvane::String::New(kRectTransformParentWarning), this);
    // The warning does not stop the change: the parent is set in either case, and a null parent is
    // passed on as it is.
    set_parentInternal(parent);
}

// Calling this directly bypasses the rect transform check in set_parent.
void Transform::set_parentInternal(Transform* parent)
{
    KS_INTERNAL_CALL("KestrumEngine.Transform::set_parentInternal(KestrumEngine.Transform)",
                     void(Transform*, Transform*))
    (this, parent);
}

// Goes straight to the engine without the rect transform warning, since this is the call which
// that warning recommends, with worldPositionStays set to false.
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    KS_INTERNAL_CALL("KestrumEngine.Transform::SetParent(KestrumEngine.Transform,System.Boolean)",
                     void(Transform*, Transform*, bool))
    (this, parent, worldPositionStays);
}

// The engine call takes the transform as an explicit first argument, then the input, then the
// result; Converted passes them in that order, and swapping the two vectors would still compile.
Vector3 Transform::TransformPoint(Vector3 point)
{
    return Converted(
        KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_CALL_TransformPoint(KestrumEngine.Transform,KestrumEngine."
                         "Vector3&,KestrumEngine.Vector3&)",
                         Conversion),
        this, point);
}

Vector3 Transform::InverseTransformPoint(Vector3 point)
{
    return Converted(
        KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_CALL_InverseTransformPoint(KestrumEngine.Transform,"
                         "KestrumEngine.Vector3&,KestrumEngine.Vector3&)",
                         Conversion),
        this, point);
}

Vector3 Transform::TransformDirection(Vector3 direction)
{
    return Converted(
        KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_CALL_TransformDirection(KestrumEngine.Transform,"
                         "KestrumEngine.Vector3&,KestrumEngine.Vector3&)",
                         Conversion),
        this, direction);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction)
{
    return Converted(
        KS_INTERNAL_CALL("KestrumEngine.Transform::INTERNAL_CALL_InverseTransformDirection(KestrumEngine.Transform,"
                         "KestrumEngine.Vector3&,KestrumEngine.Vector3&)",
                         Conversion),
        this, direction);
}

// The enumerator calls this on each step, so its cost is paid once per child visited and once more
// at the end.
int32_t Transform::get_childCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.Transform::get_childCount()", int32_t(Transform*))(this);
}

// Valid indices run from 0 to get_childCount() - 1. The enumerator's get_Current lands here, so
// reading it before the first MoveNext asks for child -1, which is out of bounds.
Transform* Transform::GetChild(int32_t index)
{
    return KS_INTERNAL_CALL("KestrumEngine.Transform::GetChild(System.Int32)",
                            Transform * (Transform*, int32_t))(this, index);
}

void Transform::SetAsFirstSibling()
{
    KS_INTERNAL_CALL("KestrumEngine.Transform::SetAsFirstSibling()", void(Transform*))(this);
}

void Transform::SetAsLastSibling()
{
    KS_INTERNAL_CALL("KestrumEngine.Transform::SetAsLastSibling()", void(Transform*))(this);
}

void Transform::SetSiblingIndex(int32_t index)
{
    KS_INTERNAL_CALL("KestrumEngine.Transform::SetSiblingIndex(System.Int32)", void(Transform*, int32_t))(this, index);
}

bool Transform::IsChildOf(Transform* parent)
{
    return KS_INTERNAL_CALL("KestrumEngine.Transform::IsChildOf(KestrumEngine.Transform)",
                            bool(Transform*, Transform*))(this, parent);
}

bool Transform::get_hasChanged()
{
    return KS_INTERNAL_CALL("KestrumEngine.Transform::get_hasChanged()", bool(Transform*))(this);
}

void Transform::set_hasChanged(bool changed)
{
    KS_INTERNAL_CALL("KestrumEngine.Transform::set_hasChanged(System.Boolean)", void(Transform*, bool))(this, changed);
}

Transform::Enumerator* Transform::GetEnumerator()
{
    // The new enumerator must start at index -1, because MoveNext advances before it compares.
    // Every call makes a separate object, so nested walks over the same transform do not disturb
    // each other.
    auto* enumerator = static_cast<Enumerator*>(corvane::NewObject(corvane::ClassOf<Enumerator>()));
    enumerator->m_Outer = this;
    return enumerator;
}

bool Transform::Enumerator::MoveNext()
{
    // An enumerator that was never given a transform raises here, before its index moves.
    if (m_Outer == nullptr)
        corvane::Raise(nullptr);
    // The count is read before the index advances, so if that call raises, the enumerator stays at
    // its old position.
    const int32_t count = m_Outer->get_childCount();
    ++m_CurrentIndex;
    // With two children the index goes from -1 to 0 and 1, both true, then to 2, which ends the
    // walk. With no children the first step gives 0 < 0, which is false.
    return m_CurrentIndex < count;
}
}

using KestrumEngine::Transform;
using PointConversion = KestrumEngine::Vector3 (Transform::*)(KestrumEngine::Vector3);

// TransformPoint also has a three-float overload, so its address is ambiguous without the cast;
// the cast registers the Vector3 form. A method added to the class needs its own entry in this
// list to be registered.
CORVANE_DEFINE_CLASS(KestrumEngine::Transform, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Transform",
                     corvane::kClassPublic, corvane::Implements<System::Collections::IEnumerable>(),
                     CORVANE_METHOD(get_position), CORVANE_METHOD(set_position), CORVANE_METHOD(get_localPosition),
                     CORVANE_METHOD(set_localPosition), CORVANE_METHOD(get_rotation), CORVANE_METHOD(set_rotation),
                     CORVANE_METHOD(get_localRotation), CORVANE_METHOD(set_localRotation),
                     CORVANE_METHOD(set_eulerAngles), CORVANE_METHOD(get_localScale), CORVANE_METHOD(set_localScale),
                     CORVANE_METHOD(get_lossyScale), CORVANE_METHOD(get_up), CORVANE_METHOD(get_forward),
                     CORVANE_METHOD(get_parent), CORVANE_METHOD(set_parent), CORVANE_METHOD(get_parentInternal),
                     CORVANE_METHOD(set_parentInternal), CORVANE_METHOD(SetParent),
                     CORVANE_METHOD(get_worldToLocalMatrix), CORVANE_METHOD(get_localToWorldMatrix),
                     CORVANE_METHOD_NAMED("TransformPoint", static_cast<PointConversion>(&Transform::TransformPoint)),
                     CORVANE_METHOD(InverseTransformPoint), CORVANE_METHOD(TransformDirection),
                     CORVANE_METHOD(InverseTransformDirection), CORVANE_METHOD(get_childCount),
                     CORVANE_METHOD(GetChild), CORVANE_METHOD(SetAsFirstSibling), CORVANE_METHOD(SetAsLastSibling),
                     CORVANE_METHOD(SetSiblingIndex), CORVANE_METHOD(IsChildOf), CORVANE_METHOD(get_hasChanged),
                     CORVANE_METHOD(set_hasChanged), CORVANE_METHOD(GetEnumerator))
CORVANE_DEFINE_CLASS(KestrumEngine::Transform::Enumerator, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "Enumerator", corvane::kClassNestedPrivate, corvane::NestedIn<KestrumEngine::Transform>(),
                     corvane::Implements<System::Collections::IEnumerator>(),
                     CORVANE_FIELD(m_Outer, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CurrentIndex, corvane::kFieldPrivate), CORVANE_METHOD(get_Current),
                     CORVANE_METHOD(MoveNext), CORVANE_METHOD(Reset))
