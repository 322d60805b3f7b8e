/*
 * Moves values between boxed objects and the raw memory that methods and fields use.
 * ConvertBoxedValue does the checking and conversion for both sides: ReflectionArguments calls it
 * for each argument of an invoke, and SetFieldValueBoxed for the value to store. An invoke builds
 * the ReflectionArguments, runs the method with its pointers, and then calls
 * StoreByReferenceValues.
 */
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Reflection.h"

#include <cstring>
#include <string>

namespace corvane
{
namespace
{
// The value must not be null, as its class is named in the message; both callers check that first.
[[noreturn]] void RaiseCannotConvert(Object* value, const Class& expected)
{
    const std::string text = std::string("Object of type '") + value->GetClass().GetFullName() +
                             "' cannot be converted to type '" + expected.GetFullName() + "'.";
    RaiseException(CoreLibrary().GetImage(), "System", "ArgumentException", text.c_str());
}

// A boxed value fits a value-type slot of its own class, or an enum's slot of the enum's
// underlying class and the other way round.
bool BoxFits(const Class& boxed, const Class& expected)
{
    if (&boxed == &expected)
        return true;
    // There is no widening: a boxed int16 does not fit an int32 slot, while a boxed int32 fits an
    // enum whose underlying class is int32.
    const Class* boxedUnderlying = boxed.IsEnum() ? boxed.GetElementClass() : &boxed;
    const Class* expectedUnderlying = expected.IsEnum() ? expected.GetElementClass() : &expected;
    return boxedUnderlying == expectedUnderlying;
}

// The address of the field's value in the target, or of the static value.
void* FieldAddress(const Field& field, Object* target)
{
    if (field.IsStatic())
    {
        // Must come before the address is used, so that the static value is not read or written
        // ahead of the class's initialization.
        EnsureClassInitialized(*field.declaringClass);
        return const_cast<void*>(field.GetStaticValueAddress());
    }
    if (target == nullptr)
        RaiseException(CoreLibrary().GetImage(), "System.Reflection", "TargetException",
                       "Non-static field requires a target.");
    // Guards the offset arithmetic below, which would point into unrelated memory on an object of
    // another class.
    if (!target->GetClass().IsSubclassOf(*field.declaringClass, false))
    {
        const std::string text =
            std::string("Field '") + field.name + "' defined on type '" + field.declaringClass->GetFullName() +
            "' is not a field on the target object which is of type '" + target->GetClass().GetFullName() + "'.";
        RaiseException(CoreLibrary().GetImage(), "System", "ArgumentException", text.c_str());
    }
    // Offsets count the header, for the fields of boxed values too.
    return reinterpret_cast<char*>(target) + field.offset;
}
}

// The holder is written only when a new object is made, so callers set it to null beforehand.
void* ConvertBoxedValue(Object* value, const Type& type, Object** holder)
{
    const Class& expected = type.GetClass();
    if (!expected.IsValueType())
    {
        if (value != nullptr && !ParameterAccepts(expected.GetType(), &value->GetClass()))
            RaiseCannotConvert(value, expected);
        if (!type.IsByReference())
            return value;
        // A by-reference parameter of a reference type: the address of a slot holding it.
        auto* slot = Array<Object*>::New(1);
        slot->UncheckedAt(0) = value;
        *holder = slot;
        return slot->Data();
    }
    if (value != nullptr && !BoxFits(value->GetClass(), expected))
        RaiseCannotConvert(value, expected);
    // A private copy: the method may write through a by-reference parameter, and null reads as
    // the zero value.
    Object* copy = Box(expected, value != nullptr ? Unbox(value) : nullptr);
    *holder = copy;
    return Unbox(copy);
}

ReflectionArguments::ReflectionArguments(const Method& method, Array<Object*>* values)
    : m_Method(method),
      m_Values(values),
      m_Holders(nullptr),
      m_Pointers(nullptr)
{
    // A null array counts as no arguments, so it suits a method without parameters but raises for
    // one that takes two.
    const size_t count = values != nullptr ? values->GetLength() : 0;
    if (count != static_cast<size_t>(method.GetParameterCount()))
        RaiseException(CoreLibrary().GetImage(), "System.Reflection", "TargetParameterCountException",
                       "Parameter count mismatch.");
    m_Holders = Array<Object*>::New(static_cast<int64_t>(count));
    m_Pointers = Array<void*>::New(static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        Object* holder = nullptr;
        m_Pointers->UncheckedAt(i) = ConvertBoxedValue(values->UncheckedAt(i), method.parameters[i].Resolve(), &holder);
        m_Holders->UncheckedAt(i) = holder;
    }
}

// Call it after the method has run. With a null argument array the count was zero, so the loop
// never touches m_Values.
void ReflectionArguments::StoreByReferenceValues()
{
    for (size_t i = 0; i < m_Holders->GetLength(); ++i)
    {
        const Type& type = m_Method.parameters[i].Resolve();
        if (!type.IsByReference())
            continue;
        Object* holder = m_Holders->UncheckedAt(i);
        // For a value type the private box becomes the new element: if the array held a box of 5
        // and the method wrote 7, the element is now another box with 7 and the old box still
        // holds 5.
        m_Values->UncheckedAt(i) =
            type.GetClass().IsValueType() ? holder : static_cast<Array<Object*>*>(holder)->UncheckedAt(0);
    }
}

Object* GetFieldValueBoxed(const Field& field, Object* target)
{
    const Class& type = field.GetType().GetClass();
    void* address = FieldAddress(field, target);
    if (!type.IsValueType())
        return *static_cast<Object**>(address);
    // The box is a copy, so changing it does not change the field.
    return Box(type, address);
}

void SetFieldValueBoxed(const Field& field, Object* target, Object* value)
{
    // Checked first, so a literal field raises whatever the target and value are.
    if (field.IsLiteral())
        RaiseException(CoreLibrary().GetImage(), "System", "FieldAccessException", "Cannot set a constant field.");
    void* address = FieldAddress(field, target);
    const Class& type = field.GetType().GetClass();
    Object* holder = nullptr;
    void* converted = ConvertBoxedValue(value, type.GetType(), &holder);
    // For a value type the converted pointer is the address of the bytes to copy; for a reference
    // it is the object itself and is stored as such.
    if (type.IsValueType())
        memcpy(address, converted, type.GetArrayElementSize());
    else
        *static_cast<Object**>(address) = static_cast<Object*>(converted);
}
}
