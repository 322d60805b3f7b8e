/*
 * Declares the raw JNI layer and the lists that keep it and the guarded layer alike. Two lists
 * hold the result types and the primitive array types, and each takes a macro name that it applies
 * to every row. The shared declaration block runs those lists through the two declaring macros, so
 * a class that expands it gets the common set of static methods. The source files run the same
 * lists again for definitions and class tables, so a new row has to suit all of these uses.
 */
#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/BaseTypes.h"
#include "ScriptAPI/Android/JavaValue.h"

#include <cstdint>

namespace corvane
{
// A forward declaration is enough, since strings appear here as pointers; code that creates one
// includes the full header.
class String;
}

// The JNI operations the Android bridge uses, one internal call each. Handles (classes, objects,
// method IDs, Java arrays) are opaque pointers; zero means none. These raw calls report no Java
// exception: callers check, or use AndroidJNIGuarded.

// The calls that exist for every result type: X(ScriptName, C++ result type).
#define KS_ANDROID_JNI_RESULT_TYPES(X)                                                                                 \
    X(String, corvane::String*)                                                                                        \
    X(Object, System::IntPtr)                                                                                          \
    X(Int, int32_t)                                                                                                    \
    X(Boolean, bool)                                                                                                   \
    X(Short, int16_t)                                                                                                  \
    X(Byte, uint8_t)                                                                                                   \
    X(Char, char16_t)                                                                                                  \
    X(Float, float)                                                                                                    \
    X(Double, double)                                                                                                  \
    X(Long, int64_t)

// The primitive array conversions: X(ScriptName, C++ element type, script element type name).
#define KS_ANDROID_JNI_ARRAY_TYPES(X)                                                                                  \
    X(Boolean, bool, "System.Boolean")                                                                                 \
    X(Byte, uint8_t, "System.Byte")                                                                                    \
    X(Char, char16_t, "System.Char")                                                                                   \
    X(Short, int16_t, "System.Int16")                                                                                  \
    X(Int, int32_t, "System.Int32")                                                                                    \
    X(Long, int64_t, "System.Int64")                                                                                   \
    X(Float, float, "System.Single")                                                                                   \
    X(Double, double, "System.Double")

// The operations both layers have, with the same names, arguments and results; the guarded layer
// adds its exception check (its deletes skip zero handles instead).
#define KS_ANDROID_JNI_SHARED_DECLARATIONS                                                                             \
    static System::IntPtr FindClass(corvane::String* name);                                                            \
    static System::IntPtr FromReflectedMethod(System::IntPtr reflectedMethod);                                         \
    static void DeleteGlobalRef(System::IntPtr reference);                                                             \
    static void DeleteLocalRef(System::IntPtr reference);                                                              \
    static System::IntPtr GetObjectClass(System::IntPtr object);                                                       \
    static System::IntPtr GetMethodID(System::IntPtr klass, corvane::String* name, corvane::String* signature);        \
    static System::IntPtr GetStaticMethodID(System::IntPtr klass, corvane::String* name, corvane::String* signature);  \
    static System::IntPtr NewStringUTF(corvane::String* text);                                                         \
    static corvane::String* GetStringUTFChars(System::IntPtr string);                                                  \
    KS_ANDROID_JNI_RESULT_TYPES(KS_DECLARE_JNI_CALLS)                                                                  \
    static void CallVoidMethod(System::IntPtr object, System::IntPtr methodID, JavaArguments* args);                   \
    KS_ANDROID_JNI_ARRAY_TYPES(KS_DECLARE_JNI_ARRAYS)                                                                  \
    static System::IntPtr ToObjectArray(corvane::Array<System::IntPtr>* elements, System::IntPtr elementClass);        \
    static int32_t GetArrayLength(System::IntPtr array);
// Defined after the block that names it, which works because a macro is expanded where it is used.
// It has to exist before the first class that expands the block. The row (Float, float) declares
// CallFloatMethod and CallStaticFloatMethod, both returning float.
#define KS_DECLARE_JNI_CALLS(Name, Result)                                                                             \
    static Result Call##Name##Method(System::IntPtr object, System::IntPtr methodID, JavaArguments* args);             \
    static Result CallStatic##Name##Method(System::IntPtr klass, System::IntPtr methodID, JavaArguments* args);
// The script element name is ignored here but must stay a parameter, because the list passes three
// arguments per row. The row (Int, int32_t, "System.Int32") declares ToIntArray and FromIntArray.
#define KS_DECLARE_JNI_ARRAYS(Name, Element, scriptElement)                                                            \
    static System::IntPtr To##Name##Array(corvane::Array<Element>* array);                                             \
    static corvane::Array<Element>* From##Name##Array(System::IntPtr array);

namespace KestrumEngine
{
using JavaArguments = corvane::Array<jvalue>;

// Holds no state: its operations are static and work on handles the caller owns. Handles that come
// back as local references are valid on the thread that got them, until they are deleted or the
// native call returns.
class AndroidJNI : public corvane::Object
{
    // The shared block supplies most of the class. What is declared after it lies outside the
    // common set, so adding a method there does not add it to the guarded layer.
    CORVANE_CLASS(AndroidJNI, corvane::Object)
    KS_ANDROID_JNI_SHARED_DECLARATIONS

    static System::IntPtr ExceptionOccurred();
    // Discards the pending exception; fetch the throwable with ExceptionOccurred first if it is
    // still needed.
    static void ExceptionClear();
    // Pair every successful call with a DeleteGlobalRef, or the Java object can never be
    // collected.
    static System::IntPtr NewGlobalRef(System::IntPtr reference);
    // The length must not be negative; the initial element must be zero or an instance of the
    // element class.
    static System::IntPtr NewObjectArray(int32_t length, System::IntPtr elementClass, System::IntPtr initialElement);
    // Valid indexes run from 0 to GetArrayLength minus 1; for a length of 3 the last is 2.
    static System::IntPtr GetObjectArrayElement(System::IntPtr array, int32_t index);
    // The array keeps its own hold on the element, so the caller may release its local reference
    // afterwards.
    static void SetObjectArrayElement(System::IntPtr array, int32_t index, System::IntPtr element);
};
}
