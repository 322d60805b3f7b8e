#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Conversions between a script field's managed value and the native temporary a transfer reads or
// writes: managed arrays and lists (through their holder) to native vectors and back, and the
// managed wrappers of the engine's curve, gradient and rect offset to their native objects.

// The native temporary of an array or list field, with the element class new managed arrays and
// elements are made of.
template<class Element>
struct NativeElementVector
{
    std::vector<Element> elements;
    ScriptingClassPtr elementClass = nullptr;
};

// An object reference element: the referenced object's instance ID (0 for none).
struct ScriptReferenceRecord
{
    int32_t instanceID = 0;
    int32_t reserved[2] = {};
};

namespace detail
{
void* ScriptArrayElements(ScriptingArrayPtr array);
size_t ScriptArrayElementSize(ScriptingArrayPtr array);
// Gives the holder a new array of the class and length when its count differs.
void ResizeScriptArrayHolder(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, size_t length);
}

// Basic and value-type elements (numbers, bool, char, the engine's value records) are copied as
// bytes: no allocation per element. The holder's count is what is converted, so a list gives its
// size, not its item array's length.
template<class Element>
void ConvertScriptArrayToNative(NativeElementVector<Element>& native, const ScriptArrayHolder& holder)
{
    static_assert(std::is_trivially_copyable_v<Element>);
    const size_t count = holder.count > 0 && holder.array != nullptr ? static_cast<size_t>(holder.count) : 0;
    native.elements.resize(count);
    if (count == 0)
        return;
    KS_ASSERT(detail::ScriptArrayElementSize(holder.array) == sizeof(Element));
    memcpy(native.elements.data(), detail::ScriptArrayElements(holder.array), count * sizeof(Element));
}

// Fills the holder from the vector; the holder's array is replaced only when the lengths differ
// (a list keeps its item array and capacity).
template<class Element>
void ConvertNativeToScriptArray(const NativeElementVector<Element>& native, ScriptArrayHolder& holder,
                                ScriptingClassPtr elementClass)
{
    static_assert(std::is_trivially_copyable_v<Element>);
    detail::ResizeScriptArrayHolder(holder, elementClass, native.elements.size());
    if (native.elements.empty())
        return;
    KS_ASSERT(detail::ScriptArrayElementSize(holder.array) == sizeof(Element));
    memcpy(detail::ScriptArrayElements(holder.array), native.elements.data(), native.elements.size() * sizeof(Element));
}

// Strings: a null element becomes an empty text; texts are converted leniently between UTF-16 and
// UTF-8, so a lone surrogate survives as its own three-byte sequence.
void ConvertScriptArrayToNative(NativeElementVector<std::string>& native, const ScriptArrayHolder& holder);
void ConvertNativeToScriptArray(const NativeElementVector<std::string>& native, ScriptArrayHolder& holder,
                                ScriptingClassPtr elementClass);

// The script object a stored reference names, as the transfer's options say to find it; null for
// 0, for an object that cannot be found, and for one the field's class cannot hold.
ScriptingObjectPtr ResolveScriptReference(int32_t instanceID, ScriptingClassPtr fieldClass, uint32_t transferOptions);

// Object references: a null element is instance ID 0; back, the script object of each ID (null for
// 0, and for an object the element class cannot hold), resolved as the transfer's options say.
void ConvertScriptArrayToNative(NativeElementVector<ScriptReferenceRecord>& native, const ScriptArrayHolder& holder);
void ConvertNativeToScriptArray(const NativeElementVector<ScriptReferenceRecord>& native, ScriptArrayHolder& holder,
                                ScriptingClassPtr elementClass, uint32_t transferOptions);

// The engine's wrapped types (AnimationCurve, Gradient, RectOffset): a null managed element leaves
// the native default; back, a null element gets a new constructed wrapper and every wrapper's
// native object is overwritten in place.
template<class Native>
void ConvertWrappedArrayToNative(NativeElementVector<Native>& native, const ScriptArrayHolder& holder);
template<class Native>
void ConvertNativeToWrappedArray(const NativeElementVector<Native>& native, ScriptArrayHolder& holder,
                                 ScriptingClassPtr elementClass);

// A single field of a wrapped type, at the address of its managed reference: a null reference is
// first replaced by a new constructed wrapper stored into the field, in both directions.
template<class Native>
void ConvertScriptObjectToNative(ScriptingClassPtr elementClass, ScriptingObjectPtr* reference, Native& native);
template<class Native>
void ConvertNativeToScriptObject(ScriptingClassPtr elementClass, const Native& native, ScriptingObjectPtr* reference);

// Runs the GUI style's "InternalOnAfterDeserialize" (looked up in the style class the immediate-mode
// GUI module reports, bases included); exceptions are logged.
void InvokeGUIStyleAfterDeserialize(ScriptingObjectPtr style);
