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
    // Every one but the two deletes runs the exception check after the raw call; the deletes
    // ignore a zero handle and check nothing.
    KS_ANDROID_JNI_SHARED_DECLARATIONS
    // The element's local reference, checked like the others.
    static System::IntPtr GetObjectArrayElement(System::IntPtr array, int32_t index);

    // When a Java exception is pending: clears it and raises it as AndroidJavaCallException with
    // the throwable's text and Java stack trace. Only raw calls are made, so it cannot recurse.
    static void RaisePendingJavaException();
};
}
