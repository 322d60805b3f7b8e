#pragma once

#include "ScriptAPI/Android/AndroidJNI.h"

// The JNI calls the bridge makes through a check for a pending Java exception after each one: a
// pending exception is cleared and raised as AndroidJavaCallException, replacing whatever the call
// itself raised.

namespace KestrumEngine
{
class AndroidJNIGuarded : public corvane::Object
{
    CORVANE_CLASS(AndroidJNIGuarded, corvane::Object)

    static System::IntPtr NewStringUTF(corvane::String* text);
    static corvane::String* GetStringUTFChars(System::IntPtr string);
    static System::IntPtr GetObjectClass(System::IntPtr object);
    static System::IntPtr GetStaticMethodID(System::IntPtr klass, corvane::String* name, corvane::String* signature);
    static System::IntPtr GetMethodID(System::IntPtr klass, corvane::String* name, corvane::String* signature);
    static System::IntPtr FromReflectedMethod(System::IntPtr reflectedMethod);
    static System::IntPtr FindClass(corvane::String* name);

#define KS_DECLARE_GUARDED_CALLS(Name, Result)                                                                         \
    static Result Call##Name##Method(System::IntPtr object, System::IntPtr methodID, JavaArguments* args);             \
    static Result CallStatic##Name##Method(System::IntPtr klass, System::IntPtr methodID, JavaArguments* args);
    KS_ANDROID_JNI_RESULT_TYPES(KS_DECLARE_GUARDED_CALLS)
#undef KS_DECLARE_GUARDED_CALLS
    static void CallVoidMethod(System::IntPtr object, System::IntPtr methodID, JavaArguments* args);

#define KS_DECLARE_GUARDED_ARRAYS(Name, Element, scriptElement)                                                        \
    static System::IntPtr To##Name##Array(corvane::Array<Element>* array);                                             \
    static corvane::Array<Element>* From##Name##Array(System::IntPtr array);
    KS_ANDROID_JNI_ARRAY_TYPES(KS_DECLARE_GUARDED_ARRAYS)
#undef KS_DECLARE_GUARDED_ARRAYS
    static System::IntPtr ToObjectArray(corvane::Array<System::IntPtr>* elements, System::IntPtr elementClass);
    static int32_t GetArrayLength(System::IntPtr array);

    // A zero handle is ignored; no exception check follows.
    static void DeleteLocalRef(System::IntPtr reference);
    static void DeleteGlobalRef(System::IntPtr reference);

    // When a Java exception is pending: clears it and raises it as AndroidJavaCallException with
    // the throwable's text and Java stack trace. Only raw calls are made, so it cannot recurse.
    static void RaisePendingJavaException();
};
}
