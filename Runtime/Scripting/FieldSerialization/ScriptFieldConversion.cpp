#include "Runtime/Scripting/FieldSerialization/ScriptFieldConversion.h"

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/CoreServices/Modules/IIMGUI.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

namespace
{
size_t HolderCount(const ScriptArrayHolder& holder)
{
    return holder.count > 0 && holder.array != nullptr ? static_cast<size_t>(holder.count) : 0;
}

// A new wrapper whose constructor made its native object; null when the runtime could not make one.
ScriptingObjectPtr NewConstructedWrapper(ScriptingClassPtr klass)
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

template<class Native>
void CopyFromWrapper(ScriptingObjectPtr wrapper, Native& native)
{
    if (const Native* source = WrappedNative<Native>(wrapper))
        native = *source;
}

template<>
void CopyFromWrapper<AnimationCurve>(ScriptingObjectPtr wrapper, AnimationCurve& native)
{
    if (const AnimationCurve* source = WrappedNative<AnimationCurve>(wrapper))
    {
        native = *source;
        native.ResetCache();
    }
}
}

namespace detail
{
void* ScriptArrayElements(ScriptingArrayPtr array)
{
    return ScriptingArrayElementAddress(array, 0, ScriptArrayElementSize(array));
}

size_t ScriptArrayElementSize(ScriptingArrayPtr array)
{
    return static_cast<size_t>(
        ScriptingArrayClassElementSize(ScriptingObjectGetClass(reinterpret_cast<ScriptingObjectPtr>(array))));
}

void ResizeScriptArrayHolder(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, size_t length)
{
    if (holder.array != nullptr && holder.count >= 0 && static_cast<size_t>(holder.count) == length)
        return;
    holder.array = ScriptingArrayNew(elementClass, static_cast<int64_t>(length));
    holder.count = static_cast<int32_t>(length);
}
}

void ConvertScriptArrayToNative(NativeElementVector<std::string>& native, const ScriptArrayHolder& holder)
{
    const size_t count = HolderCount(holder);
    native.elements.assign(count, std::string());
    for (size_t i = 0; i < count; ++i)
    {
        auto text = reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObject(holder.array, i));
        if (text != nullptr)
            native.elements[i] = ScriptingStringToStdString(text);
    }
}

void ConvertNativeToScriptArray(const NativeElementVector<std::string>& native, ScriptArrayHolder& holder,
                                ScriptingClassPtr elementClass)
{
    detail::ResizeScriptArrayHolder(holder, elementClass, native.elements.size());
    for (size_t i = 0; i < native.elements.size(); ++i)
    {
        const std::string& text = native.elements[i];
        ScriptingArraySetReference(
            holder.array, i, reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewLength(text.data(), text.size())));
    }
}

void ConvertScriptArrayToNative(NativeElementVector<ScriptReferenceRecord>& native, const ScriptArrayHolder& holder)
{
    const size_t count = HolderCount(holder);
    native.elements.assign(count, ScriptReferenceRecord());
    for (size_t i = 0; i < count; ++i)
    {
        if (ScriptingObjectPtr wrapper = ScriptingArrayGetObject(holder.array, i))
            native.elements[i].instanceID = ScriptingObjectGetInstanceID(wrapper);
    }
}

void ConvertNativeToScriptArray(const NativeElementVector<ScriptReferenceRecord>& native, ScriptArrayHolder& holder,
                                ScriptingClassPtr elementClass, uint32_t transferOptions)
{
    detail::ResizeScriptArrayHolder(holder, elementClass, native.elements.size());
    for (size_t i = 0; i < native.elements.size(); ++i)
    {
        const int32_t instanceID = native.elements[i].instanceID;
        ScriptingArraySetReference(
            holder.array, i,
            instanceID != 0 ? ScriptingObjectFromInstanceID(instanceID, elementClass, transferOptions) : nullptr);
    }
}

template<class Native>
void ConvertWrappedArrayToNative(NativeElementVector<Native>& native, const ScriptArrayHolder& holder)
{
    const size_t count = HolderCount(holder);
    native.elements.assign(count, Native());
    for (size_t i = 0; i < count; ++i)
    {
        if (ScriptingObjectPtr wrapper = ScriptingArrayGetObject(holder.array, i))
            CopyFromWrapper(wrapper, native.elements[i]);
    }
}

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
            wrapper = NewConstructedWrapper(elementClass);
            ScriptingArraySetReference(holder.array, i, wrapper);
        }
        if (wrapper != nullptr)
            StoreIntoWrapper(wrapper, native.elements[i]);
    }
}

template<class Native>
void ConvertScriptObjectToNative(ScriptingClassPtr elementClass, ScriptingObjectPtr* reference, Native& native)
{
    if (*reference == nullptr)
        *reference = NewConstructedWrapper(elementClass);
    if (*reference != nullptr)
        CopyFromWrapper(*reference, native);
}

template<class Native>
void ConvertNativeToScriptObject(ScriptingClassPtr elementClass, const Native& native, ScriptingObjectPtr* reference)
{
    if (*reference == nullptr)
        *reference = NewConstructedWrapper(elementClass);
    if (*reference != nullptr)
        StoreIntoWrapper(*reference, native);
}

#define KS_INSTANTIATE_WRAPPED_CONVERSIONS(Native)                                                                     \
    template void ConvertWrappedArrayToNative<Native>(NativeElementVector<Native>&, const ScriptArrayHolder&);         \
    template void ConvertNativeToWrappedArray<Native>(const NativeElementVector<Native>&, ScriptArrayHolder&,          \
                                                      ScriptingClassPtr);                                              \
    template void ConvertScriptObjectToNative<Native>(ScriptingClassPtr, ScriptingObjectPtr*, Native&);                \
    template void ConvertNativeToScriptObject<Native>(ScriptingClassPtr, const Native&, ScriptingObjectPtr*);
KS_INSTANTIATE_WRAPPED_CONVERSIONS(AnimationCurve)
KS_INSTANTIATE_WRAPPED_CONVERSIONS(Gradient)
KS_INSTANTIATE_WRAPPED_CONVERSIONS(RectOffset)
#undef KS_INSTANTIATE_WRAPPED_CONVERSIONS

void InvokeGUIStyleAfterDeserialize(ScriptingObjectPtr style)
{
    IIMGUI* imgui = GetIMGUIModule();
    ScriptingClassPtr styleClass = imgui != nullptr ? imgui->GetGUIStyleClass() : nullptr;
    if (style == nullptr || styleClass == nullptr)
        return;
    ScriptingInvocation invocation(styleClass, "InternalOnAfterDeserialize");
    invocation.object = style;
    invocation.InvokeWithoutExceptionOut();
}
