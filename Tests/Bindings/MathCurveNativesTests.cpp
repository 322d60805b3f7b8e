#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/CullingGroup.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Bindings/NativeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

typedef void (*LookRotationFunction)(const Vector3f*, const Vector3f*, Quaternionf*);
typedef void (*SlerpFunction)(const Quaternionf*, const Quaternionf*, float, Quaternionf*);

constexpr float kInfinity = std::numeric_limits<float>::infinity();

ScriptingObjectPtr NewHolder()
{
    return corvane::NewObject(corvane::ClassOf<NativesTestClasses::RecordHolder>());
}

void ExpectQuaternionNear(const Quaternionf& actual, const Quaternionf& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    EXPECT_NEAR(actual.w, expected.w, 1e-5f);
}

class MathCurveNativesTest : public kestrum::test::ObjectNativesTest
{
};

TEST_F(MathCurveNativesTest, LookRotationFallsBackToTheForwardTurnAndLogsAZeroView)
{
    const auto lookRotation =
        RegisteredNative<LookRotationFunction>("KestrumEngine.Quaternion::INTERNAL_CALL_LookRotation");
    const float halfRoot = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        Vector3f forward;
        Vector3f up;
        Quaternionf expected;
        int zeroViewLogs;
    };
    const Case cases[] = {
        {"plain look along +x", {1, 0, 0}, {0, 1, 0}, {0, halfRoot, 0, halfRoot}, 0},
        {"forward parallel to up turns z onto forward", {0, 3, 0}, {0, 1, 0}, {-halfRoot, 0, 0, halfRoot}, 0},
        {"zero forward keeps the identity", {0, 0, 0}, {0, 1, 0}, {0, 0, 0, 1}, 1},
        {"a forward too short to normalise", {0, 0, 1e-6f}, {0, 1, 0}, {0, 0, 0, 1}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kestrum::test::LogRecorder log;
        Quaternionf result(9, 9, 9, 9);
        lookRotation(&c.forward, &c.up, &result);
        ExpectQuaternionNear(result, c.expected);
        EXPECT_EQ(log.Count("Look rotation viewing vector is zero"), c.zeroViewLogs);
        if (c.zeroViewLogs != 0)
        {
            EXPECT_EQ(log.Entries()[0].mode & kLogModeLog, kLogModeLog) << "a plain message, not an error";
        }
    }
}

TEST_F(MathCurveNativesTest, SlerpClampsItsParameterAndTheUnclampedFormExtrapolates)
{
    const auto slerp = RegisteredNative<SlerpFunction>("KestrumEngine.Quaternion::INTERNAL_CALL_Slerp");
    const auto unclamped = RegisteredNative<SlerpFunction>("KestrumEngine.Quaternion::INTERNAL_CALL_SlerpUnclamped");
    const Quaternionf a = Quaternionf::Identity();
    // 90 degrees about y.
    const Quaternionf b(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
    Quaternionf atOne, atTwo, beforeZero, extrapolated;
    slerp(&a, &b, 1.0f, &atOne);
    slerp(&a, &b, 2.0f, &atTwo);
    slerp(&a, &b, -1.0f, &beforeZero);
    unclamped(&a, &b, 2.0f, &extrapolated);
    ExpectQuaternionNear(atTwo, atOne);
    ExpectQuaternionNear(beforeZero, a);
    // Twice the turn: 180 degrees about y.
    ExpectQuaternionNear(extrapolated, Quaternionf(0, 1, 0, 0));
}

TEST_F(MathCurveNativesTest, InverseIsTheConjugateAndEulerConversionsRoundTrip)
{
    Quaternionf inverse;
    const Quaternionf longOne(1, 2, 3, 4);
    RegisteredNative<void (*)(const Quaternionf*, Quaternionf*)>("KestrumEngine.Quaternion::INTERNAL_CALL_Inverse")(
        &longOne, &inverse);
    ExpectQuaternionNear(inverse, Quaternionf(-1, -2, -3, 4));

    const auto toEuler = RegisteredNative<void (*)(const Quaternionf*, Vector3f*)>(
        "KestrumEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad");
    const auto fromEuler = RegisteredNative<void (*)(const Vector3f*, Quaternionf*)>(
        "KestrumEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad");
    const Vector3f angles(0.3f, 1.1f, 0.5f);
    Quaternionf rotation;
    fromEuler(&angles, &rotation);
    // Unnormalised input is normalised first; a zero quaternion counts as the identity.
    const Quaternionf scaled = rotation * 3.0f;
    Vector3f back;
    toEuler(&scaled, &back);
    EXPECT_NEAR(back.x, angles.x, 1e-4f);
    EXPECT_NEAR(back.y, angles.y, 1e-4f);
    EXPECT_NEAR(back.z, angles.z, 1e-4f);
    const Quaternionf zero(0, 0, 0, 0);
    toEuler(&zero, &back);
    EXPECT_EQ(back, Vector3f(0, 0, 0));
}

TEST_F(MathCurveNativesTest, ColourSpaceCurvesHitTheirEndCasesExactly)
{
    const auto toLinear = RegisteredNative<float (*)(float)>("KestrumEngine.Mathf::GammaToLinearSpace");
    const auto toGamma = RegisteredNative<float (*)(float)>("KestrumEngine.Mathf::LinearToGammaSpace");
    EXPECT_EQ(toLinear(1.0f), 1.0f);
    EXPECT_EQ(toGamma(1.0f), 1.0f);
    EXPECT_EQ(toGamma(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(toLinear(0.04045f), 0.04045f / 12.92f);
    EXPECT_FLOAT_EQ(toLinear(2.0f), std::pow(2.0f, 2.2f));
    EXPECT_FLOAT_EQ(toGamma(0.5f), 1.055f * std::pow(0.5f, 0.41666667f) - 0.055f);
}

TEST_F(MathCurveNativesTest, CurvesSortTheirKeysDropNonFiniteOnesAndRefuseEqualTimes)
{
    const auto init =
        RegisteredNative<void (*)(ScriptingObjectPtr, ScriptingArrayPtr)>("KestrumEngine.AnimationCurve::Init");
    const auto evaluate =
        RegisteredNative<float (*)(ScriptingObjectPtr, float)>("KestrumEngine.AnimationCurve::Evaluate");
    const auto addKey = RegisteredNative<int32_t (*)(ScriptingObjectPtr, const Keyframe*)>(
        "KestrumEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal");
    const auto getKeys =
        RegisteredNative<ScriptingArrayPtr (*)(ScriptingObjectPtr)>("KestrumEngine.AnimationCurve::GetKeys");
    const auto cleanup = RegisteredNative<void (*)(ScriptingObjectPtr)>("KestrumEngine.AnimationCurve::Cleanup");

    const Keyframe given[] = {Keyframe(1, 10), Keyframe(kInfinity, 5), Keyframe(0, 0), Keyframe(2, 20),
                              Keyframe(3, std::nanf(""))};
    ScriptingArrayPtr keys = ScriptingArrayNew(GetCoreScriptingClasses()->keyframe, std::size(given));
    for (size_t i = 0; i < std::size(given); ++i)
        *static_cast<Keyframe*>(ScriptingArrayElementAddressChecked(keys, i, sizeof(Keyframe), "")) = given[i];

    ScriptingObjectPtr curve = NewHolder();
    init(curve, keys);
    ScriptingArrayPtr stored = getKeys(curve);
    ASSERT_EQ(ScriptingArrayLength(stored), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<Keyframe*>(ScriptingArrayElementAddressChecked(stored, i, sizeof(Keyframe), ""))->time,
                  static_cast<float>(i));
    // Flat slopes: the midpoint between keys of 0 and 10 is 5.
    EXPECT_FLOAT_EQ(evaluate(curve, 0.5f), 5.0f);

    const Keyframe sameTime(1, 99);
    EXPECT_EQ(addKey(curve, &sameTime), -1);
    EXPECT_FLOAT_EQ(evaluate(curve, 1.0f), 10.0f) << "the refused key changed nothing";
    const Keyframe between(1.5f, 15);
    EXPECT_EQ(addKey(curve, &between), 2);
    EXPECT_EQ(ScriptingArrayLength(getKeys(curve)), 4u);

    // A curve made without keys answers an empty array.
    ScriptingObjectPtr empty = NewHolder();
    init(empty, nullptr);
    EXPECT_EQ(ScriptingArrayLength(getKeys(empty)), 0u);

    cleanup(curve);
    cleanup(curve);
    cleanup(empty);
    EXPECT_EQ(GetNativeRecord(curve), nullptr);
    const auto missing = CatchScriptException([&] { evaluate(curve, 0.0f); });
    EXPECT_EQ(missing.className, "System.NullReferenceException");
    EXPECT_EQ(missing.message, "GetRef");
}

TEST_F(MathCurveNativesTest, CurveKeyArraysOfAnotherElementTypeAreRefused)
{
    const auto init =
        RegisteredNative<void (*)(ScriptingObjectPtr, ScriptingArrayPtr)>("KestrumEngine.AnimationCurve::Init");
    ScriptingObjectPtr curve = NewHolder();
    ScriptingArrayPtr wrongKind = ScriptingArrayNew(GetCoreScriptingClasses()->vector3, 2);
    EXPECT_EQ(CatchScriptException([&] { init(curve, wrongKind); }).className, "System.ArgumentException");
    RegisteredNative<void (*)(ScriptingObjectPtr)>("KestrumEngine.AnimationCurve::Cleanup")(curve);
}

TEST_F(MathCurveNativesTest, RectOffsetsKeepFourBordersAndShrinkRectangles)
{
    typedef int32_t (*Getter)(ScriptingObjectPtr);
    typedef void (*Setter)(ScriptingObjectPtr, int32_t);
    ScriptingObjectPtr offset = NewHolder();
    RegisteredNative<void (*)(ScriptingObjectPtr)>("KestrumEngine.RectOffset::Init")(offset);
    const char* const sides[] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(sides[i]);
        const std::string getter = std::string("KestrumEngine.RectOffset::get_") + sides[i];
        EXPECT_EQ(RegisteredNative<Getter>(getter.c_str())(offset), 0) << "a new offset is all zeros";
        RegisteredNative<Setter>((std::string("KestrumEngine.RectOffset::set_") + sides[i]).c_str())(offset, i + 1);
        EXPECT_EQ(RegisteredNative<Getter>(getter.c_str())(offset), i + 1);
    }
    EXPECT_EQ(RegisteredNative<Getter>("KestrumEngine.RectOffset::get_horizontal")(offset), 3);
    EXPECT_EQ(RegisteredNative<Getter>("KestrumEngine.RectOffset::get_vertical")(offset), 7);

    const Rectf rect(10, 20, 100, 50);
    Rectf inner;
    RegisteredNative<void (*)(ScriptingObjectPtr, const Rectf*, Rectf*)>(
        "KestrumEngine.RectOffset::INTERNAL_CALL_Remove")(offset, &rect, &inner);
    EXPECT_EQ(inner.x, 11.0f);
    EXPECT_EQ(inner.y, 23.0f);
    EXPECT_EQ(inner.width, 97.0f);
    EXPECT_EQ(inner.height, 43.0f);

    RegisteredNative<void (*)(ScriptingObjectPtr)>("KestrumEngine.RectOffset::Cleanup")(offset);
    EXPECT_EQ(
        CatchScriptException([&] { RegisteredNative<Getter>("KestrumEngine.RectOffset::get_top")(offset); }).message,
        "GetRef");
}

TEST_F(MathCurveNativesTest, AnUndisposedCullingGroupIsReportedAndStillFreed)
{
    const size_t before = CullingGroupRegistry::GetCount();
    ScriptingObjectPtr scriptGroup = NewHolder();
    SetNativeRecord(scriptGroup, KS_NEW(CullingGroup, MemoryLabel::Culling)(scriptGroup));
    auto* other = KS_NEW(CullingGroup, MemoryLabel::Culling)(nullptr);
    ASSERT_EQ(CullingGroupRegistry::GetCount(), before + 2);

    kestrum::test::LogRecorder log;
    RegisteredNative<void (*)(ScriptingObjectPtr)>("KestrumEngine.CullingGroup::FinalizerFailure")(scriptGroup);
    EXPECT_EQ(log.Count("Culling group was not disposed. You have to call Dispose explicitly from the main thread. "
                        "This will likely result in a crash."),
              1);
    EXPECT_EQ(GetNativeRecord(scriptGroup), nullptr);
    ASSERT_EQ(CullingGroupRegistry::GetCount(), before + 1);
    EXPECT_EQ(CullingGroupRegistry::GetGroup(other->GetRegistryIndex()), other) << "the last group moved into the gap";

    // Disposing twice, or a group without a native side, does nothing.
    RegisteredNative<void (*)(ScriptingObjectPtr)>("KestrumEngine.CullingGroup::Dispose")(scriptGroup);
    EXPECT_EQ(log.Count("Culling group"), 1);
    KS_DELETE(other, MemoryLabel::Culling);
    EXPECT_EQ(CullingGroupRegistry::GetCount(), before);
}
}
