/*
 * Wraps the raw JNI calls so that a pending Java exception surfaces as a script exception. Each
 * wrapper hands its raw call to Guard, which runs it and then RaisePendingJavaException. That
 * method fetches and clears the throwable, reads its text and stack trace through the raw layer,
 * and raises an AndroidJavaCallException carrying both. The two delete methods stand apart: they
 * skip zero handles and make no exception check, which lets the cleanup here use them freely.
 */
#include "ScriptAPI/Android/AndroidJNIGuarded.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Android/AndroidJavaCallException.h"
#include "ScriptAPI/Android/ThenAlways.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
using corvane::String;
using System::IntPtr;

namespace
{
// The platform's Java classes and methods that render a throwable as text.
constexpr char kThrowableClass[] = "java/lang/Throwable";
constexpr char kThrowableTextMethod[] = "toString";
// JNI descriptor for no parameters and a String result; it must match the Java method exactly or
// the lookup fails.
constexpr char kThrowableTextSignature[] = "()Ljava/lang/String;";
constexpr char kLogClass[] = "android/util/Log";
constexpr char kStackTraceTextMethod[] = "getStackTraceString";
// One Throwable in, a String out. The method is static on the log class, so its ID comes from
// GetStaticMethodID.
constexpr char kStackTraceTextSignature[] = "(Ljava/lang/Throwable;)Ljava/lang/String;";

// Runs the call, then the exception check whether the call returned or raised: a pending Java
// exception replaces the call's own exception; otherwise the call's outcome stands.
template<class Call>
auto Guard(Call call) -> decltype(call())
{
    // The check runs before the result reaches the caller. When a method lookup fails, JNI returns
    // zero with NoSuchMethodError pending, so the caller gets an AndroidJavaCallException instead
    // of the zero ID. The return type follows the call, so void calls fit too.
    return ThenAlways(call, [] { AndroidJNIGuarded::RaisePendingJavaException(); });
}
}

// Returns quietly when nothing is pending; otherwise it ends by raising. Guard runs it after every
// wrapped call, so the usual path costs one ExceptionOccurred query.
void AndroidJNIGuarded::RaisePendingJavaException()
{
    IntPtr throwable = AndroidJNI::ExceptionOccurred();
    if (throwable == nullptr)
        return;
    // JNI allows few calls while an exception is pending, so it must be cleared before the class
    // and method lookups below. The throwable stays usable through its own local reference.
    AndroidJNI::ExceptionClear();
    // Both start at zero so the cleanup can tell what was obtained: if the first lookup raises,
    // both are still zero and their deletes do nothing.
    IntPtr throwableClass = nullptr;
    IntPtr logClass = nullptr;
    // The three local references go before the exception leaves, whatever raised it.
    ThenAlways(
        [&] {
            // The raw layer is used on purpose within this block: a guarded call would come back
            // into this method while it is still building the report.
            throwableClass = AndroidJNI::FindClass(String::New(kThrowableClass));
            logClass = AndroidJNI::FindClass(String::New(kLogClass));
            IntPtr textMethod = AndroidJNI::GetMethodID(throwableClass, String::New(kThrowableTextMethod),
                                                        String::New(kThrowableTextSignature));
            IntPtr traceMethod = AndroidJNI::GetStaticMethodID(logClass, String::New(kStackTraceTextMethod),
                                                               String::New(kStackTraceTextSignature));
            // Calls toString on the throwable itself; the method takes no parameters, so the
            // argument array has length 0.
            String* message = AndroidJNI::CallStringMethod(throwable, textMethod, JavaArguments::New(0));
            // The static trace method takes the throwable as its one argument, so it goes into
            // slot 0 of a one-element array.
            JavaArguments* traceArguments = JavaArguments::New(1);
            (*traceArguments)[0].Set(throwable);
            String* trace = AndroidJNI::CallStaticStringMethod(logClass, traceMethod, traceArguments);
            // Message and trace are already script strings, so the exception does not depend on
            // the Java references released as it leaves.
            corvane::Raise(AndroidJavaCallException::New(message, trace));
        },
        [&] {
            // Unqualified, these resolve to this class's own DeleteLocalRef, which skips zero
            // handles. JNI permits deleting local references even while an exception is pending.
            DeleteLocalRef(throwable);
            DeleteLocalRef(throwableClass);
            DeleteLocalRef(logClass);
        });
}

void AndroidJNIGuarded::DeleteLocalRef(IntPtr reference)
{
    if (reference != nullptr)
        AndroidJNI::DeleteLocalRef(reference);
}

// Skips zero like the local form, so a holder can release a field that was never filled.
void AndroidJNIGuarded::DeleteGlobalRef(IntPtr reference)
{
    if (reference != nullptr)
        AndroidJNI::DeleteGlobalRef(reference);
}

IntPtr AndroidJNIGuarded::NewStringUTF(String* text)
{
    return Guard([&] { return AndroidJNI::NewStringUTF(text); });
}

String* AndroidJNIGuarded::GetStringUTFChars(IntPtr string)
{
    return Guard([&] { return AndroidJNI::GetStringUTFChars(string); });
}

IntPtr AndroidJNIGuarded::GetObjectClass(IntPtr object)
{
    return Guard([&] { return AndroidJNI::GetObjectClass(object); });
}

IntPtr AndroidJNIGuarded::GetStaticMethodID(IntPtr klass, String* name, String* signature)
{
    return Guard([&] { return AndroidJNI::GetStaticMethodID(klass, name, signature); });
}

IntPtr AndroidJNIGuarded::GetMethodID(IntPtr klass, String* name, String* signature)
{
    return Guard([&] { return AndroidJNI::GetMethodID(klass, name, signature); });
}

IntPtr AndroidJNIGuarded::FromReflectedMethod(IntPtr reflectedMethod)
{
    return Guard([&] { return AndroidJNI::FromReflectedMethod(reflectedMethod); });
}

IntPtr AndroidJNIGuarded::FindClass(String* name)
{
    return Guard([&] { return AndroidJNI::FindClass(name); });
}

// Mirrors the raw layer's macro row by row: (Long, int64_t) gives CallLongMethod and
// CallStaticLongMethod, each forwarding to its raw namesake inside Guard. The lambda captures by
// reference, which is fine because Guard runs it before returning.
#define KS_DEFINE_GUARDED_CALLS(Name, Result)                                                                          \
    Result AndroidJNIGuarded::Call##Name##Method(IntPtr object, IntPtr methodID, JavaArguments* args)                  \
    {                                                                                                                  \
        return Guard([&] { return AndroidJNI::Call##Name##Method(object, methodID, args); });                          \
    }                                                                                                                  \
    Result AndroidJNIGuarded::CallStatic##Name##Method(IntPtr klass, IntPtr methodID, JavaArguments* args)             \
    {                                                                                                                  \
        return Guard([&] { return AndroidJNI::CallStatic##Name##Method(klass, methodID, args); });                     \
    }
KS_ANDROID_JNI_RESULT_TYPES(KS_DEFINE_GUARDED_CALLS)
#undef KS_DEFINE_GUARDED_CALLS

void AndroidJNIGuarded::CallVoidMethod(IntPtr object, IntPtr methodID, JavaArguments* args)
{
    // Guard's result type is void here; the check still runs, so an exception thrown by the Java
    // method is raised to the caller.
    Guard([&] { AndroidJNI::CallVoidMethod(object, methodID, args); });
}

// Both directions are guarded, since creating or reading a Java array can itself leave an
// exception pending. The script element name is not needed, as the raw layer holds the signature
// text.
#define KS_DEFINE_GUARDED_ARRAYS(Name, Element, scriptElement)                                                         \
    IntPtr AndroidJNIGuarded::To##Name##Array(corvane::Array<Element>* array)                                          \
    {                                                                                                                  \
        return Guard([&] { return AndroidJNI::To##Name##Array(array); });                                              \
    }                                                                                                                  \
    corvane::Array<Element>* AndroidJNIGuarded::From##Name##Array(IntPtr array)                                        \
    {                                                                                                                  \
        return Guard([&] { return AndroidJNI::From##Name##Array(array); });                                            \
    }
KS_ANDROID_JNI_ARRAY_TYPES(KS_DEFINE_GUARDED_ARRAYS)
#undef KS_DEFINE_GUARDED_ARRAYS

IntPtr AndroidJNIGuarded::ToObjectArray(corvane::Array<IntPtr>* elements, IntPtr elementClass)
{
    return Guard([&] { return AndroidJNI::ToObjectArray(elements, elementClass); });
}

IntPtr AndroidJNIGuarded::GetObjectArrayElement(IntPtr array, int32_t index)
{
    // An index outside the array therefore raises here instead of handing back zero; a zero result
    // means the slot holds null.
    return Guard([&] { return AndroidJNI::GetObjectArrayElement(array, index); });
}

int32_t AndroidJNIGuarded::GetArrayLength(IntPtr array)
{
    return Guard([&] { return AndroidJNI::GetArrayLength(array); });
}

// The trailing commas let the expanded rows run straight into the next table entry.
#define KS_LIST_GUARDED_CALLS(Name, Result)                                                                            \
    CORVANE_METHOD(Call##Name##Method), CORVANE_METHOD(CallStatic##Name##Method),
#define KS_LIST_GUARDED_ARRAYS(Name, Element, scriptElement)                                                           \
    CORVANE_METHOD(To##Name##Array), CORVANE_METHOD(From##Name##Array),

// Registers the same static-class flags as the raw layer but without the public one.
// RaisePendingJavaException is listed as well, though Guard calls it directly from C++.
CORVANE_DEFINE_CLASS(AndroidJNIGuarded, KestrumEngineAssembly, "KestrumEngine", "AndroidJNIGuarded",
                     corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(NewStringUTF),
                     CORVANE_METHOD(GetStringUTFChars), CORVANE_METHOD(GetObjectClass),
                     CORVANE_METHOD(GetStaticMethodID), CORVANE_METHOD(GetMethodID),
                     CORVANE_METHOD(FromReflectedMethod), CORVANE_METHOD(FindClass),
                     KS_ANDROID_JNI_RESULT_TYPES(KS_LIST_GUARDED_CALLS) CORVANE_METHOD(CallVoidMethod),
                     KS_ANDROID_JNI_ARRAY_TYPES(KS_LIST_GUARDED_ARRAYS) CORVANE_METHOD(ToObjectArray),
                     CORVANE_METHOD(GetArrayLength), CORVANE_METHOD(GetObjectArrayElement),
                     CORVANE_METHOD(DeleteLocalRef), CORVANE_METHOD(DeleteGlobalRef),
                     CORVANE_METHOD(RaisePendingJavaException))
#undef KS_LIST_GUARDED_CALLS
#undef KS_LIST_GUARDED_ARRAYS
}
