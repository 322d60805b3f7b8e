// The device natives and the Android bridge natives, looked up by their registered names.

#include "Classes/Kestrum/InstallIdentifier.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "NativeTestSupport.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// Named apart from the other natives tests compiled in the same batch.
template<class Function>
Function DeviceBridgeNative(const char* name)
{
    // Function can't be deduced from the name, so the caller spells it out. It has to match the
    // native's real signature, because a lookup by string gives the compiler nothing to check.
    return kestrum::test::Native<Function>(name);
}

// The empty fixture gives these tests their own suite name while keeping the set-up of
// NativesTest.
class DeviceNativesTest : public kestrum::test::NativesTest
{
};

TEST_F(DeviceNativesTest, NoBackupFlagMarksTheFileExcludedFromBackups)
{
    kestrum::test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/progress.sav";
    // The file has to exist before it can be marked. Opening it for writing and closing it at once
    // leaves an empty file, which is enough because the flag doesn't depend on the contents.
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // Checking the starting state first means that the later true can be put down to the native
    // call.
    ASSERT_FALSE(IsExcludedFromBackup(path.c_str()));

    DeviceBridgeNative<void (*)(ScriptingStringPtr)>("KestrumEngine.iOS.Device::SetNoBackupFlag")(
        corvane::String::New(path.c_str()));
    EXPECT_TRUE(IsExcludedFromBackup(path.c_str()));

    // A missing file or a null path is left alone without a failure reaching the script.
    DeviceBridgeNative<void (*)(ScriptingStringPtr)>("KestrumEngine.iOS.Device::SetNoBackupFlag")(
        corvane::String::New("/nonexistent/device-natives.sav"));
    // There is nothing to compare here: the test passes when the call returns without raising.
    DeviceBridgeNative<void (*)(ScriptingStringPtr)>("KestrumEngine.iOS.Device::SetNoBackupFlag")(nullptr);
}

TEST_F(DeviceNativesTest, IdentifiersComeFromTheDevice)
{
    using StringNative = ScriptingStringPtr (*)();
    auto vendor = DeviceBridgeNative<StringNative>("KestrumEngine.iOS.Device::get_vendorIdentifier");
    // The expected value is asked of the host instead of being written down, since it differs
    // between machines and may be missing. Null must then reach the script as a null string, not
    // an empty one.
    const char* expected = ShellVendorIdentifier();
    ScriptingStringPtr first = vendor();
    if (expected == nullptr)
    {
        EXPECT_EQ(first, nullptr);
    }
    else
    {
        // The conversions below need a real string, so a null here ends the test at once.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(ScriptingStringToStdString(first), expected);
        EXPECT_TRUE(IsUUIDText(ScriptingStringToStdString(first)));
        // A second call must give the same text, so an identifier generated anew on each call
        // would fail.
        EXPECT_EQ(ScriptingStringToStdString(vendor()), expected);
    }

    // This host has no advertising identifier service: no identifier, and tracking is off, on
    // every call.
    auto advertising = DeviceBridgeNative<StringNative>("KestrumEngine.iOS.Device::GetAdvertisingIdentifier");
    EXPECT_EQ(advertising(), nullptr);
    EXPECT_EQ(advertising(), nullptr);
    EXPECT_FALSE(DeviceBridgeNative<bool (*)()>("KestrumEngine.iOS.Device::get_advertisingTrackingEnabled")());
}

TEST_F(DeviceNativesTest, AndroidBridgeAnswersZeroForEveryNative)
{
    // The names are grouped by return type, because each loop calls all its natives through one
    // function type. A native that returns something else belongs in another group.
    const char* const pointerNatives[] = {"FindClass",
                                          "FromReflectedMethod",
                                          "ExceptionOccurred",
                                          "NewGlobalRef",
                                          "GetObjectClass",
                                          "GetMethodID",
                                          "GetStaticMethodID",
                                          "NewStringUTF",
                                          "CallObjectMethod",
                                          "CallStaticObjectMethod",
                                          "ToBooleanArray",
                                          "ToByteArray",
                                          "ToCharArray",
                                          "ToShortArray",
                                          "ToIntArray",
                                          "ToLongArray",
                                          "ToFloatArray",
                                          "ToDoubleArray",
                                          "ToObjectArray",
                                          "NewObjectArray",
                                          "GetObjectArrayElement"};
    // The joined name is a temporary string that lives until the end of the full expression, so
    // its c_str() stays valid through the lookup and the call.
    for (const char* name : pointerNatives)
        EXPECT_EQ(DeviceBridgeNative<void* (*)()>(("KestrumEngine.AndroidJNI::" + std::string(name)).c_str())(),
                  nullptr)
            << name;
    EXPECT_EQ(DeviceBridgeNative<void* (*)()>("KestrumEngine.AndroidJNIHelper::CreateJavaProxy")(), nullptr);

    // These natives return script objects such as strings and arrays, so they are called through
    // an object pointer type instead of void*.
    const char* const objectNatives[] = {"GetStringUTFChars", "CallStringMethod", "CallStaticStringMethod",
                                         "FromBooleanArray",  "FromByteArray",    "FromCharArray",
                                         "FromShortArray",    "FromIntArray",     "FromLongArray",
                                         "FromFloatArray",    "FromDoubleArray"};
    for (const char* name : objectNatives)
        EXPECT_EQ(
            DeviceBridgeNative<corvane::Object* (*)()>(("KestrumEngine.AndroidJNI::" + std::string(name)).c_str())(),
            nullptr)
            << name;

    // Instance and static calls differ in the prefix alone: "Call" with "IntMethod" gives
    // CallIntMethod, and "CallStatic" gives CallStaticIntMethod. Eight return types under two
    // prefixes make sixteen checks.
    for (const char* prefix : {"Call", "CallStatic"})
    {
        const std::string base = std::string("KestrumEngine.AndroidJNI::") + prefix;
        // Each return type needs its own function type, because a value read through the wrong one
        // could come from another register or have another width.
        EXPECT_EQ(DeviceBridgeNative<int32_t (*)()>((base + "IntMethod").c_str())(), 0);
        EXPECT_FALSE(DeviceBridgeNative<bool (*)()>((base + "BooleanMethod").c_str())());
        EXPECT_EQ(DeviceBridgeNative<int16_t (*)()>((base + "ShortMethod").c_str())(), 0);
        EXPECT_EQ(DeviceBridgeNative<uint8_t (*)()>((base + "ByteMethod").c_str())(), 0);
        EXPECT_EQ(DeviceBridgeNative<char16_t (*)()>((base + "CharMethod").c_str())(), 0);
        EXPECT_EQ(DeviceBridgeNative<float (*)()>((base + "FloatMethod").c_str())(), 0.0f);
        EXPECT_EQ(DeviceBridgeNative<double (*)()>((base + "DoubleMethod").c_str())(), 0.0);
        EXPECT_EQ(DeviceBridgeNative<int64_t (*)()>((base + "LongMethod").c_str())(), 0);
    }
    // This name has no instance and static pair, so it stands outside the prefix loop.
    EXPECT_EQ(DeviceBridgeNative<int32_t (*)()>("KestrumEngine.AndroidJNI::GetArrayLength")(), 0);
    // These return nothing, so what is tested is that the name can be looked up and that the call
    // comes back.
    for (const char* name :
         {"ExceptionClear", "DeleteGlobalRef", "DeleteLocalRef", "CallVoidMethod", "SetObjectArrayElement"})
        DeviceBridgeNative<void (*)()>(("KestrumEngine.AndroidJNI::" + std::string(name)).c_str())();
}

TEST_F(DeviceNativesTest, DestroyingAnAdvertisingViewWithoutAWrapperDoesNothing)
{
    // Null stands for a view that has no wrapper. Both natives must accept it and return without
    // raising, which is all that is checked.
    DeviceBridgeNative<void (*)(void*)>("KestrumEngine.iOS.ADBannerView::Native_DestroyBanner")(nullptr);
    DeviceBridgeNative<void (*)(void*)>("KestrumEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial")(nullptr);
}
}
