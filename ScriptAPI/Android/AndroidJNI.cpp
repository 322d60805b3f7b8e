/*
 * Forwards the script-facing JNI operations to the engine's internal calls, passing arguments and
 * results through unchanged. Every method pairs a script signature text with a C++ function type,
 * and the two have to describe the same call. The typed method calls and the primitive array
 * conversions are stamped out by macros from the type lists in the header, and the same lists fill
 * the class table at the end. Nothing here looks for a pending Java exception; that is left to the
 * caller or to the guarded layer.
 */
#include "ScriptAPI/Android/AndroidJNI.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

// Adjacent literals join at compile time, so KS_JNI("ExceptionClear()") becomes
// "KestrumEngine.AndroidJNI::ExceptionClear()". The argument must therefore be a string literal,
// not a variable.
#define KS_JNI(signature) "KestrumEngine.AndroidJNI::" signature
// The parameter list shared by the instance, static and void method calls: target handle, method
// ID, argument array. It must stay in step with the function types used beside it.
#define KS_JNI_CALL_ARGUMENTS "(System.IntPtr,System.IntPtr,KestrumEngine.jvalue[])"

namespace KestrumEngine
{
using corvane::String;
using System::IntPtr;

IntPtr AndroidJNI::FindClass(String* name)
{
    return KS_INTERNAL_CALL(KS_JNI("FindClass(System.String)"), IntPtr(String*))(name);
}

// Turns a java.lang.reflect Method or Constructor object into the method ID that the Call methods
// take.
IntPtr AndroidJNI::FromReflectedMethod(IntPtr reflectedMethod)
{
    return KS_INTERNAL_CALL(KS_JNI("FromReflectedMethod(System.IntPtr)"), IntPtr(IntPtr))(reflectedMethod);
}

// Gives a reference to the pending throwable, or zero when none is pending. Asking does not clear
// it, so ExceptionClear has to follow before ordinary JNI work goes on.
IntPtr AndroidJNI::ExceptionOccurred()
{
    return KS_INTERNAL_CALL(KS_JNI("ExceptionOccurred()"), IntPtr())();
}

void AndroidJNI::ExceptionClear()
{
    KS_INTERNAL_CALL(KS_JNI("ExceptionClear()"), void())();
}

// A global reference keeps its object alive beyond the current native call and on other threads,
// until DeleteGlobalRef releases it. The reference passed in stays the caller's to release.
IntPtr AndroidJNI::NewGlobalRef(IntPtr reference)
{
    return KS_INTERNAL_CALL(KS_JNI("NewGlobalRef(System.IntPtr)"), IntPtr(IntPtr))(reference);
}

void AndroidJNI::DeleteGlobalRef(IntPtr reference)
{
    KS_INTERNAL_CALL(KS_JNI("DeleteGlobalRef(System.IntPtr)"), void(IntPtr))(reference);
}

// Local references occupy a limited table, so long-running native code releases them early instead
// of waiting for the return to Java.
void AndroidJNI::DeleteLocalRef(IntPtr reference)
{
    KS_INTERNAL_CALL(KS_JNI("DeleteLocalRef(System.IntPtr)"), void(IntPtr))(reference);
}

IntPtr AndroidJNI::GetObjectClass(IntPtr object)
{
    return KS_INTERNAL_CALL(KS_JNI("GetObjectClass(System.IntPtr)"), IntPtr(IntPtr))(object);
}

// The signature is a JNI descriptor: "()Ljava/lang/String;" means no parameters and a String
// result. The resulting ID belongs with the instance Call methods, not the CallStatic ones.
IntPtr AndroidJNI::GetMethodID(IntPtr klass, String* name, String* signature)
{
    return KS_INTERNAL_CALL(KS_JNI("GetMethodID(System.IntPtr,System.String,System.String)"),
                            IntPtr(IntPtr, String*, String*))(klass, name, signature);
}

IntPtr AndroidJNI::GetStaticMethodID(IntPtr klass, String* name, String* signature)
{
    return KS_INTERNAL_CALL(KS_JNI("GetStaticMethodID(System.IntPtr,System.String,System.String)"),
                            IntPtr(IntPtr, String*, String*))(klass, name, signature);
}

IntPtr AndroidJNI::NewStringUTF(String* text)
{
    return KS_INTERNAL_CALL(KS_JNI("NewStringUTF(System.String)"), IntPtr(String*))(text);
}

String* AndroidJNI::GetStringUTFChars(IntPtr string)
{
    return KS_INTERNAL_CALL(KS_JNI("GetStringUTFChars(System.IntPtr)"), String * (IntPtr))(string);
}

// One list row yields an instance and a static call. The row (Int, int32_t) defines CallIntMethod
// and CallStaticIntMethod, and the first binds to
// "KestrumEngine.AndroidJNI::CallIntMethod(System.IntPtr,System.IntPtr,KestrumEngine.jvalue[])".
#define KS_DEFINE_JNI_CALLS(Name, Result)                                                                              \
    Result AndroidJNI::Call##Name##Method(IntPtr object, IntPtr methodID, JavaArguments* args)                         \
    {                                                                                                                  \
        return KS_INTERNAL_CALL(KS_JNI("Call" #Name "Method" KS_JNI_CALL_ARGUMENTS),                                   \
                                Result(IntPtr, IntPtr, JavaArguments*))(object, methodID, args);                       \
    }                                                                                                                  \
    Result AndroidJNI::CallStatic##Name##Method(IntPtr klass, IntPtr methodID, JavaArguments* args)                    \
    {                                                                                                                  \
        return KS_INTERNAL_CALL(KS_JNI("CallStatic" #Name "Method" KS_JNI_CALL_ARGUMENTS),                             \
                                Result(IntPtr, IntPtr, JavaArguments*))(klass, methodID, args);                        \
    }
// Ten result types give twenty definitions here; a row added to the header's list reaches this
// point, the declarations and the class table together.
KS_ANDROID_JNI_RESULT_TYPES(KS_DEFINE_JNI_CALLS)
#undef KS_DEFINE_JNI_CALLS

void AndroidJNI::CallVoidMethod(IntPtr object, IntPtr methodID, JavaArguments* args)
{
    // Void is not a row of the result list, so this call is written by hand, in its instance form.
    KS_INTERNAL_CALL(KS_JNI("CallVoidMethod" KS_JNI_CALL_ARGUMENTS), void(IntPtr, IntPtr, JavaArguments*))
    (object, methodID, args);
}

// The script element name goes into the signature text and the C++ type into the function type.
// The row (Byte, uint8_t, "System.Byte") binds ToByteArray to "ToByteArray(System.Byte[])" and
// FromByteArray to "FromByteArray(System.IntPtr)".
#define KS_DEFINE_JNI_ARRAYS(Name, Element, scriptElement)                                                             \
    IntPtr AndroidJNI::To##Name##Array(corvane::Array<Element>* array)                                                 \
    {                                                                                                                  \
        return KS_INTERNAL_CALL(KS_JNI("To" #Name "Array(" scriptElement "[])"),                                       \
                                IntPtr(corvane::Array<Element>*))(array);                                              \
    }                                                                                                                  \
    corvane::Array<Element>* AndroidJNI::From##Name##Array(IntPtr array)                                               \
    {                                                                                                                  \
        return KS_INTERNAL_CALL(KS_JNI("From" #Name "Array(System.IntPtr)"),                                           \
                                corvane::Array<Element> * (IntPtr))(array);                                            \
    }
KS_ANDROID_JNI_ARRAY_TYPES(KS_DEFINE_JNI_ARRAYS)
#undef KS_DEFINE_JNI_ARRAYS

IntPtr AndroidJNI::ToObjectArray(corvane::Array<IntPtr>* elements, IntPtr elementClass)
{
    // Object arrays need the element class as well, because the handles alone do not tell Java
    // what type of array to create.
    return KS_INTERNAL_CALL(KS_JNI("ToObjectArray(System.IntPtr[],System.IntPtr)"),
                            IntPtr(corvane::Array<IntPtr>*, IntPtr))(elements, elementClass);
}

int32_t AndroidJNI::GetArrayLength(IntPtr array)
{
    return KS_INTERNAL_CALL(KS_JNI("GetArrayLength(System.IntPtr)"), int32_t(IntPtr))(array);
}

// JNI puts the initial element in every slot of the new array; zero leaves the slots null.
IntPtr AndroidJNI::NewObjectArray(int32_t length, IntPtr elementClass, IntPtr initialElement)
{
    return KS_INTERNAL_CALL(KS_JNI("NewObjectArray(System.Int32,System.IntPtr,System.IntPtr)"),
                            IntPtr(int32_t, IntPtr, IntPtr))(length, elementClass, initialElement);
}

// The element comes back as a new local reference, so a loop over a large array should release
// each one as it goes.
IntPtr AndroidJNI::GetObjectArrayElement(IntPtr array, int32_t index)
{
    return KS_INTERNAL_CALL(KS_JNI("GetObjectArrayElement(System.IntPtr,System.Int32)"),
                            IntPtr(IntPtr, int32_t))(array, index);
}

// Java checks the store: a bad index or an element of the wrong class leaves an exception pending,
// which this method does not report.
void AndroidJNI::SetObjectArrayElement(IntPtr array, int32_t index, IntPtr element)
{
    KS_INTERNAL_CALL(KS_JNI("SetObjectArrayElement(System.IntPtr,System.Int32,System.IntPtr)"),
                     void(IntPtr, int32_t, IntPtr))
    (array, index, element);
}

// Each row ends in its own comma, which is why the class table continues straight after the
// expanded list with no separator.
#define KS_LIST_JNI_CALLS(Name, Result) CORVANE_METHOD(Call##Name##Method), CORVANE_METHOD(CallStatic##Name##Method),
#define KS_LIST_JNI_ARRAYS(Name, Element, scriptElement)                                                               \
    CORVANE_METHOD(To##Name##Array), CORVANE_METHOD(From##Name##Array),

// Abstract together with sealed is how .NET metadata marks a static class, one that can be neither
// instantiated nor derived from.
CORVANE_DEFINE_CLASS(AndroidJNI, KestrumEngineAssembly, "KestrumEngine", "AndroidJNI",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(FindClass),
                     CORVANE_METHOD(FromReflectedMethod), CORVANE_METHOD(ExceptionOccurred),
                     CORVANE_METHOD(ExceptionClear), CORVANE_METHOD(NewGlobalRef), CORVANE_METHOD(DeleteGlobalRef),
                     CORVANE_METHOD(DeleteLocalRef), CORVANE_METHOD(GetObjectClass), CORVANE_METHOD(GetMethodID),
                     CORVANE_METHOD(GetStaticMethodID), CORVANE_METHOD(NewStringUTF), CORVANE_METHOD(GetStringUTFChars),
                     KS_ANDROID_JNI_RESULT_TYPES(KS_LIST_JNI_CALLS) CORVANE_METHOD(CallVoidMethod),
                     KS_ANDROID_JNI_ARRAY_TYPES(KS_LIST_JNI_ARRAYS) CORVANE_METHOD(ToObjectArray),
                     CORVANE_METHOD(GetArrayLength), CORVANE_METHOD(NewObjectArray),
                     CORVANE_METHOD(GetObjectArrayElement), CORVANE_METHOD(SetObjectArrayElement))
#undef KS_LIST_JNI_CALLS
#undef KS_LIST_JNI_ARRAYS
}
