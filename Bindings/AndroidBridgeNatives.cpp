// The Android bridge classes exist in the script API on every platform; on this one they have
// nothing to bridge to. Each native answers the zero of its result type (0, false, 0.0, a null
// object or pointer) and reads none of its arguments, so a call with any arguments is harmless.

#include "Bindings/NativeFamilies.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

#include <cstdint>

namespace
{
// There is one instance per result type because the caller reads the result as that type: on
// common calling conventions a float comes back in a different register from an integer, so a
// single integer zero could not serve them all.
template<class Result>
Result AndroidBridgeZero()
{
    // The braces value-initialise the result; a plain local of a built-in type would hold an
    // indeterminate value.
    return Result{};
}

// Stands in for the natives that return nothing, for which the template has no value to build.
void AndroidBridgeNothing() {}

// Gives the address of the matching instance without calling it: Zero<bool>() is the address of
// AndroidBridgeZero<bool>, ready for a table entry.
template<class Result>
const void* Zero()
{
    return reinterpret_cast<const void*>(&AndroidBridgeZero<Result>);
}

const void* const kNothing = reinterpret_cast<const void*>(&AndroidBridgeNothing);
using JavaPointer = void*; // jclass, jobject, jmethodID... are native pointers to script code
using ScriptArray = ScriptingArrayPtr;

// Relies on the joining of adjacent string literals, so the argument must itself be a literal:
// "FindClass" becomes "KestrumEngine.AndroidJNI::FindClass".
#define KS_ANDROID_JNI(name) "KestrumEngine.AndroidJNI::" name

const InternalCallEntry kAndroidBridgeNatives[] = {
    {KS_ANDROID_JNI("FindClass"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("FromReflectedMethod"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ExceptionOccurred"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ExceptionClear"), kNothing},
    {KS_ANDROID_JNI("NewGlobalRef"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("DeleteGlobalRef"), kNothing},
    {KS_ANDROID_JNI("DeleteLocalRef"), kNothing},
    {KS_ANDROID_JNI("GetObjectClass"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("GetMethodID"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("GetStaticMethodID"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("NewStringUTF"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("GetStringUTFChars"), Zero<ScriptingStringPtr>()},
    {KS_ANDROID_JNI("CallStringMethod"), Zero<ScriptingStringPtr>()},
    {KS_ANDROID_JNI("CallObjectMethod"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("CallIntMethod"), Zero<int32_t>()},
    {KS_ANDROID_JNI("CallBooleanMethod"), Zero<bool>()},
    {KS_ANDROID_JNI("CallShortMethod"), Zero<int16_t>()},
    {KS_ANDROID_JNI("CallByteMethod"), Zero<uint8_t>()},
    {KS_ANDROID_JNI("CallCharMethod"), Zero<char16_t>()},
    {KS_ANDROID_JNI("CallFloatMethod"), Zero<float>()},
    {KS_ANDROID_JNI("CallDoubleMethod"), Zero<double>()},
    {KS_ANDROID_JNI("CallLongMethod"), Zero<int64_t>()},
    {KS_ANDROID_JNI("CallVoidMethod"), kNothing},
    {KS_ANDROID_JNI("CallStaticStringMethod"), Zero<ScriptingStringPtr>()},
    {KS_ANDROID_JNI("CallStaticObjectMethod"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("CallStaticIntMethod"), Zero<int32_t>()},
    {KS_ANDROID_JNI("CallStaticBooleanMethod"), Zero<bool>()},
    {KS_ANDROID_JNI("CallStaticShortMethod"), Zero<int16_t>()},
    {KS_ANDROID_JNI("CallStaticByteMethod"), Zero<uint8_t>()},
    {KS_ANDROID_JNI("CallStaticCharMethod"), Zero<char16_t>()},
    {KS_ANDROID_JNI("CallStaticFloatMethod"), Zero<float>()},
    {KS_ANDROID_JNI("CallStaticDoubleMethod"), Zero<double>()},
    {KS_ANDROID_JNI("CallStaticLongMethod"), Zero<int64_t>()},
    {KS_ANDROID_JNI("ToBooleanArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ToByteArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ToCharArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ToShortArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ToIntArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ToLongArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ToFloatArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ToDoubleArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("ToObjectArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("FromBooleanArray"), Zero<ScriptArray>()},
    {KS_ANDROID_JNI("FromByteArray"), Zero<ScriptArray>()},
    {KS_ANDROID_JNI("FromCharArray"), Zero<ScriptArray>()},
    {KS_ANDROID_JNI("FromShortArray"), Zero<ScriptArray>()},
    {KS_ANDROID_JNI("FromIntArray"), Zero<ScriptArray>()},
    {KS_ANDROID_JNI("FromLongArray"), Zero<ScriptArray>()},
    {KS_ANDROID_JNI("FromFloatArray"), Zero<ScriptArray>()},
    {KS_ANDROID_JNI("FromDoubleArray"), Zero<ScriptArray>()},
    {KS_ANDROID_JNI("GetArrayLength"), Zero<int32_t>()},
    {KS_ANDROID_JNI("NewObjectArray"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("GetObjectArrayElement"), Zero<JavaPointer>()},
    {KS_ANDROID_JNI("SetObjectArrayElement"), kNothing},
    {"KestrumEngine.AndroidJNIHelper::CreateJavaProxy", Zero<JavaPointer>()},
};

#undef KS_ANDROID_JNI
}

// The table is local to this translation unit, so other code reaches it through this function.
InternalCallFamily GetAndroidBridgeNatives()
{
    return MakeInternalCallFamily(kAndroidBridgeNatives);
}
