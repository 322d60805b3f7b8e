/*
 * Calls the whole raw bridge, and the guarded versions of its typed calls, with live off, and
 * expects the zero of each result type and no exception. Two macros are handed to the bridge's own
 * lists of result and element types, so a type added to a list is checked here without further
 * work.
 */
#include "FakeJavaBridge.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Android/AndroidJNIGuarded.h"
#include "ScriptAPI/Android/AndroidJNIHelper.h"

#include <gtest/gtest.h>

using namespace KestrumEngine;

namespace
{
// Value-initialisation gives null for pointers, false for bool and 0 for numbers, so one
// expression serves for each result type in the list.
template<class T>
T ZeroOf()
{
    return T{};
}

// The bridge over this platform's inert side: every wrapper binds to its native by its full
// signature and gets the zero of its result, whatever it is given. The calls the fake side
// stands for (registered under the same names) answer as the inert natives do; the others reach
// the platform's own natives.
class InertAndroidBridgeTest : public FakeJavaBridge::BridgeTest
{
protected:
    // Nonzero on purpose: a zero answer then cannot be explained by a null argument. It must not
    // be dereferenced.
    static void* Junk() { return reinterpret_cast<void*>(0x1234); }
    static corvane::String* Text() { return corvane::String::New("com/example/Thing"); }
};

TEST_F(InertAndroidBridgeTest, EveryRawCallAnswersZeroAndRaisesNothing)
{
    // Must not be empty, because the fake's static string call reads slot 0.
    JavaArguments* args = JavaArguments::New(2);
    EXPECT_EQ(AndroidJNI::FindClass(Text()), nullptr);
    EXPECT_EQ(AndroidJNI::FromReflectedMethod(Junk()), nullptr);
    EXPECT_EQ(AndroidJNI::ExceptionOccurred(), nullptr);
    AndroidJNI::ExceptionClear();
    EXPECT_EQ(AndroidJNI::NewGlobalRef(Junk()), nullptr);
    AndroidJNI::DeleteGlobalRef(Junk());
    AndroidJNI::DeleteLocalRef(Junk());
    EXPECT_EQ(AndroidJNI::GetObjectClass(Junk()), nullptr);
    EXPECT_EQ(AndroidJNI::GetMethodID(Junk(), Text(), Text()), nullptr);
    EXPECT_EQ(AndroidJNI::GetStaticMethodID(Junk(), Text(), Text()), nullptr);
    EXPECT_EQ(AndroidJNI::NewStringUTF(Text()), nullptr);
    EXPECT_EQ(AndroidJNI::GetStringUTFChars(Junk()), nullptr);
// Four checks for each type: instance and static, raw and guarded. The name is pasted in, so Int
// gives CallIntMethod and CallStaticIntMethod, and it is also printed when a check fails.
#define KS_EXPECT_ZERO_CALLS(Name, Result)                                                                             \
    EXPECT_EQ(AndroidJNI::Call##Name##Method(Junk(), Junk(), args), ZeroOf<Result>()) << #Name;                        \
    EXPECT_EQ(AndroidJNI::CallStatic##Name##Method(Junk(), Junk(), args), ZeroOf<Result>()) << #Name;                  \
    EXPECT_EQ(AndroidJNIGuarded::Call##Name##Method(Junk(), Junk(), args), ZeroOf<Result>()) << #Name;                 \
    EXPECT_EQ(AndroidJNIGuarded::CallStatic##Name##Method(Junk(), Junk(), args), ZeroOf<Result>()) << #Name;
    KS_ANDROID_JNI_RESULT_TYPES(KS_EXPECT_ZERO_CALLS)
#undef KS_EXPECT_ZERO_CALLS
    AndroidJNI::CallVoidMethod(Junk(), Junk(), args);
// Checks both directions, raw and guarded. The source array has three elements, so the null result
// does not come from an empty input. The third parameter is unused but has to be there, since the
// list passes three.
#define KS_EXPECT_ZERO_ARRAYS(Name, Element, scriptElement)                                                            \
    EXPECT_EQ(AndroidJNI::To##Name##Array(corvane::Array<Element>::New(3)), nullptr) << #Name;                         \
    EXPECT_EQ(AndroidJNI::From##Name##Array(Junk()), nullptr) << #Name;                                                \
    EXPECT_EQ(AndroidJNIGuarded::To##Name##Array(corvane::Array<Element>::New(3)), nullptr) << #Name;                  \
    EXPECT_EQ(AndroidJNIGuarded::From##Name##Array(Junk()), nullptr) << #Name;
    KS_ANDROID_JNI_ARRAY_TYPES(KS_EXPECT_ZERO_ARRAYS)
#undef KS_EXPECT_ZERO_ARRAYS
    EXPECT_EQ(AndroidJNI::ToObjectArray(corvane::Array<void*>::New(2), Junk()), nullptr);
    EXPECT_EQ(AndroidJNI::GetArrayLength(Junk()), 0);
    EXPECT_EQ(AndroidJNI::NewObjectArray(4, Junk(), Junk()), nullptr);
    EXPECT_EQ(AndroidJNI::GetObjectArrayElement(Junk(), 3), nullptr);
    AndroidJNI::SetObjectArrayElement(Junk(), 3, Junk());
    EXPECT_EQ(AndroidJNIHelper::CreateJavaProxy(nullptr), nullptr);
}

TEST_F(InertAndroidBridgeTest, NoCallOnThisPlatformEverRaisesAJavaException)
{
    // Nothing is pending in a fresh state, so this must simply return; an exception here would end
    // the test as a failure.
    AndroidJNIGuarded::RaisePendingJavaException();
    EXPECT_EQ(AndroidJNIGuarded::FindClass(Text()), nullptr);
    EXPECT_EQ(AndroidJNIHelper::FindMethodID(nullptr, Text(), Text(), true), nullptr);
    // An empty name means nothing was raised, even for a null array.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { AndroidJNIGuarded::GetArrayLength(nullptr); }), "");
}
}
