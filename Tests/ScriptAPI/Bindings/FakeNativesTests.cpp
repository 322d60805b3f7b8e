#include "Tests/Support/FakeNatives.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace
{
constexpr char kRegistered[] = "KestrumEngine.FakeProbe::Scale";
constexpr char kUnregistered[] = "KestrumEngine.FakeProbe::Missing";

int32_t EngineScale(int32_t value)
{
    return value * 2;
}

int32_t ScaleWrapper(int32_t value)
{
    return KS_INTERNAL_CALL("KestrumEngine.FakeProbe::Scale(System.Int32)", int32_t(int32_t))(value);
}

int32_t MissingWrapper(int32_t value)
{
    return KS_INTERNAL_CALL("KestrumEngine.FakeProbe::Missing(System.Int32)", int32_t(int32_t))(value);
}

std::string MissingMethodText(int32_t (*wrapper)(int32_t))
{
    try
    {
        wrapper(0);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        return std::string(thrown.GetException()->GetClass().GetName()) + ": " +
               thrown.GetException()->get_Message()->ToUtf8();
    }
    return "";
}

class FakeNativesTest : public CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        // What the engine's start-up registers for the probe.
        corvane::ScriptRuntimeAddInternalCall(kRegistered, reinterpret_cast<const void*>(&EngineScale));
    }
};

TEST_F(FakeNativesTest, AWrapperBoundToTheEngineNativeReachesTheFakeAndAfterwardsTheEngineNativeAgain)
{
    ASSERT_EQ(ScaleWrapper(5), 10);
    {
        FakeNatives fakes;
        int32_t seen = 0;
        fakes.Add<int32_t(int32_t)>(kRegistered, [&seen](int32_t value) {
            seen = value;
            return -1;
        });
        EXPECT_EQ(ScaleWrapper(7), -1);
        EXPECT_EQ(seen, 7);
    }
    EXPECT_EQ(ScaleWrapper(5), 10);
}

TEST_F(FakeNativesTest, AFakeOfAnUnregisteredNameIsGoneAfterTheTest)
{
    const std::string missing = "MissingMethodException: KestrumEngine.FakeProbe::Missing(System.Int32)";
    EXPECT_EQ(MissingMethodText(&MissingWrapper), missing);
    {
        FakeNatives fakes;
        fakes.Add<int32_t(int32_t)>(kUnregistered, [](int32_t value) { return value + 1; });
        EXPECT_EQ(MissingWrapper(1), 2);
    }
    EXPECT_EQ(MissingMethodText(&MissingWrapper), missing);
}

TEST_F(FakeNativesTest, FakesOfOneTypeStaySeparateAndANameFakedTwiceGetsItsFirstFunctionBack)
{
    FakeNatives outer;
    outer.Add<int32_t(int32_t)>(kUnregistered, [](int32_t value) { return value + 1; });
    {
        FakeNatives inner;
        inner.Add<int32_t(int32_t)>(kRegistered, [](int32_t value) { return value * 10; });
        inner.Add<int32_t(int32_t)>(kRegistered, [](int32_t value) { return value * 100; });
        EXPECT_EQ(MissingWrapper(1), 2);
        EXPECT_EQ(ScaleWrapper(1), 100);
    }
    EXPECT_EQ(ScaleWrapper(1), 2);
    EXPECT_EQ(MissingWrapper(1), 2);
}

TEST_F(FakeNativesTest, AFakeRaisingAScriptExceptionReachesTheCallerUnchanged)
{
    FakeNatives fakes;
    fakes.Add<int32_t(int32_t)>(kRegistered, [](int32_t) -> int32_t {
        corvane::Raise(corvane::NewMissingMethodException("raised by the native"));
    });
    EXPECT_EQ(MissingMethodText(&ScaleWrapper), "MissingMethodException: raised by the native");
}
}
