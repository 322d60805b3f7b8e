/*
 * Moves strings, object references and raw elements between managed arrays and native vectors.
 * Going to native, a vector is reset to the holder's count and null elements keep the default;
 * going back, ResizeScriptArrayHolder settles the array first and then each slot is set.
 * References travel as instance IDs and come back through ResolveScriptReference, which also
 * guards the field's class.
 */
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
#include "Runtime/Scripting/FieldSerialization/WrappedValueConversion.h"

using wrapped_conversion::HolderCount;

namespace detail
{
void* ScriptArrayElements(ScriptingArrayPtr array)
{
    return ScriptingArrayElementAddress(array, 0, ScriptArrayElementSize(array));
}

// The size comes from the array's own class, so the asserts before the byte copies compare the
// real stride with sizeof(Element).
size_t ScriptArrayElementSize(ScriptingArrayPtr array)
{
    return static_cast<size_t>(
        ScriptingArrayClassElementSize(ScriptingObjectGetClass(reinterpret_cast<ScriptingObjectPtr>(array))));
}

void ResizeScriptArrayHolder(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, size_t length)
{
    // The sign test comes before the cast, as a count of -1 would turn into a huge size. A null
    // array never matches, so even length 0 gets a new, empty array; a list of 3 items whose item
    // array holds 8 is kept for length 3.
    if (holder.array != nullptr && holder.count >= 0 && static_cast<size_t>(holder.count) == length)
        return;
    holder.array = ScriptingArrayNew(elementClass, static_cast<int64_t>(length));
    holder.count = static_cast<int32_t>(length);
}
}

void ConvertScriptArrayToNative(NativeElementVector<std::string>& native, const ScriptArrayHolder& holder)
{
    const size_t count = HolderCount(holder);
    // Assigning rather than resizing clears texts left from earlier use, which null elements would
    // otherwise keep.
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
        // The length is passed with the pointer, so a zero byte inside the text need not end it.
        ScriptingArraySetReference(
            holder.array, i, reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewLength(text.data(), text.size())));
    }
}

ScriptingObjectPtr ResolveScriptReference(int32_t instanceID, ScriptingClassPtr fieldClass, uint32_t transferOptions)
{
    if (instanceID == 0)
        return nullptr;
    // With a null fieldClass the check below is skipped and the object found is returned as it is.
    ScriptingObjectPtr object = ScriptingObjectFromInstanceID(instanceID, fieldClass, transferOptions);
    // An object of another class never lands in a typed field.
    if (object != nullptr && fieldClass != nullptr &&
        !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), fieldClass))
        return nullptr;
    return object;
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
        // Null results are stored too; in an array that was kept, skipping them would leave the
        // old reference in the slot.
        ScriptingArraySetReference(
            holder.array, i, ResolveScriptReference(native.elements[i].instanceID, elementClass, transferOptions));
    }
}

// The header only declares the wrapped conversion templates, so other files rely on these
// instantiations.
KS_INSTANTIATE_WRAPPED_CONVERSIONS(AnimationCurve)
KS_INSTANTIATE_WRAPPED_CONVERSIONS(Gradient)
KS_INSTANTIATE_WRAPPED_CONVERSIONS(RectOffset)

void InvokeGUIStyleAfterDeserialize(ScriptingObjectPtr style)
{
    IIMGUI* imgui = GetIMGUIModule();
    // Without the module there is no style class, and the call is silently skipped.
    ScriptingClassPtr styleClass = imgui != nullptr ? imgui->GetGUIStyleClass() : nullptr;
    if (style == nullptr || styleClass == nullptr)
        return;
    ScriptingInvocation invocation(styleClass, "InternalOnAfterDeserialize");
    invocation.object = style;
    invocation.InvokeWithoutExceptionOut();
}
