/*
 * Copies values between native objects and the script wrappers that stand for them, one at a time
 * or as whole arrays, by going through the address in the wrapper's first field. The helpers in
 * wrapped_conversion do the counting, creating and copying, and the four global templates combine
 * them for each direction. A missing wrapper is created on demand everywhere except when an array
 * is read, where a null element just leaves a default value. Native must be default-constructible
 * and copy-assignable.
 */
#pragma once

#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldConversion.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The conversions of the engine's wrapped types, for the files that instantiate them for their
// own native type (KS_INSTANTIATE_WRAPPED_CONVERSIONS): a wrapper keeps its native object's
// address in its first field, and its constructor makes that object.
namespace wrapped_conversion
{
// A null array or a negative count reads as empty. The test comes before the cast because a count
// of -1 would turn into an enormous size_t.
inline size_t HolderCount(const ScriptArrayHolder& holder)
{
    return holder.count > 0 && holder.array != nullptr ? static_cast<size_t>(holder.count) : 0;
}

// A new wrapper whose constructor made its native object; null when the runtime could not make one.
inline ScriptingObjectPtr NewConstructedWrapper(ScriptingClassPtr klass)
{
    ScriptingObjectPtr wrapper = ScriptingObjectNew(klass);
    if (wrapper != nullptr)
        ScriptingObjectInvokeDefaultConstructor(wrapper);
    return wrapper;
}

template<class Native>
Native* WrappedNative(ScriptingObjectPtr wrapper)
{
    return static_cast<Native*>(GetNativeRecord(wrapper));
}

// Copies into the wrapper's native object; a wrapper without one (its constructor failed) keeps nothing.
template<class Native>
void StoreIntoWrapper(ScriptingObjectPtr wrapper, const Native& native)
{
    if (Native* target = WrappedNative<Native>(wrapper))
        *target = native;
}

// Leaves native untouched when the wrapper holds no record, so the caller's earlier value or
// default survives.
template<class Native>
void CopyFromWrapper(ScriptingObjectPtr wrapper, Native& native)
{
    if (const Native* source = WrappedNative<Native>(wrapper))
    {
        // The requires test below is settled at compile time, so types without a ResetCache still
        // instantiate.
        native = *source;
        // A copied curve searches its segment afresh.
        if constexpr (requires { native.ResetCache(); })
            native.ResetCache();
    }
}
}

// Old elements are discarded first. A holder of three with null at index 1 gives three elements,
// the middle one being Native().
template<class Native>
void ConvertWrappedArrayToNative(NativeElementVector<Native>& native, const ScriptArrayHolder& holder)
{
    const size_t count = wrapped_conversion::HolderCount(holder);
    native.elements.assign(count, Native());
    for (size_t i = 0; i < count; ++i)
    {
        if (ScriptingObjectPtr wrapper = ScriptingArrayGetObject(holder.array, i))
            wrapped_conversion::CopyFromWrapper(wrapper, native.elements[i]);
    }
}

// A wrapper already in its slot is overwritten in place, so script code that holds it sees the new
// value; just the empty slots get new wrappers.
template<class Native>
void ConvertNativeToWrappedArray(const NativeElementVector<Native>& native, ScriptArrayHolder& holder,
                                 ScriptingClassPtr elementClass)
{
    detail::ResizeScriptArrayHolder(holder, elementClass, native.elements.size());
    for (size_t i = 0; i < native.elements.size(); ++i)
    {
        ScriptingObjectPtr wrapper = ScriptingArrayGetObject(holder.array, i);
        if (wrapper == nullptr)
        {
            wrapper = wrapped_conversion::NewConstructedWrapper(elementClass);
            // If creation failed this stores null, and the test below then skips the copy.
            ScriptingArraySetReference(holder.array, i, wrapper);
        }
        if (wrapper != nullptr)
            wrapped_conversion::StoreIntoWrapper(wrapper, native.elements[i]);
    }
}

// Reading can also write: a null reference is replaced by a newly constructed wrapper, and native
// then receives the values its constructor set.
template<class Native>
void ConvertScriptObjectToNative(ScriptingClassPtr elementClass, ScriptingObjectPtr* reference, Native& native)
{
    if (*reference == nullptr)
        *reference = wrapped_conversion::NewConstructedWrapper(elementClass);
    if (*reference != nullptr)
        wrapped_conversion::CopyFromWrapper(*reference, native);
}

template<class Native>
void ConvertNativeToScriptObject(ScriptingClassPtr elementClass, const Native& native, ScriptingObjectPtr* reference)
{
    if (*reference == nullptr)
        *reference = wrapped_conversion::NewConstructedWrapper(elementClass);
    if (*reference != nullptr)
        wrapped_conversion::StoreIntoWrapper(*reference, native);
}

// Belongs at global scope, where the four templates live, in a file that sees Native's full
// definition. The last line carries its own semicolon.
#define KS_INSTANTIATE_WRAPPED_CONVERSIONS(Native)                                                                     \
    template void ConvertWrappedArrayToNative<Native>(NativeElementVector<Native>&, const ScriptArrayHolder&);         \
    template void ConvertNativeToWrappedArray<Native>(const NativeElementVector<Native>&, ScriptArrayHolder&,          \
                                                      ScriptingClassPtr);                                              \
    template void ConvertScriptObjectToNative<Native>(ScriptingClassPtr, ScriptingObjectPtr*, Native&);                \
    template void ConvertNativeToScriptObject<Native>(ScriptingClassPtr, const Native&, ScriptingObjectPtr*);
