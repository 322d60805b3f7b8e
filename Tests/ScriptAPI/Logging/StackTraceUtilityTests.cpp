#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Logging/KestrumException.h"
#include "ScriptAPI/Logging/StackTraceUtility.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace StackTraceTestClasses
{
CORVANE_ASSEMBLY(StackTraceTestsAssembly, "ScriptAPIStackTraceTests.dll")

// Script code that asks for its own stack trace from a marked line.
class Hero : public corvane::Object
{
    CORVANE_CLASS(Hero, corvane::Object)
    static corvane::String* Update(int32_t, corvane::String*)
    {
        s_Line = __LINE__ + 1;
        CORVANE_SOURCE_PLACE();
        return KestrumEngine::StackTraceUtility::ExtractStackTrace();
    }
    static inline int32_t s_Line = 0;
};
}

CORVANE_DEFINE_CLASS(StackTraceTestClasses::Hero, StackTraceTestClasses::StackTraceTestsAssembly, "Game", "Hero",
                     corvane::kClassPublic, CORVANE_METHOD(Update))

namespace
{
using KestrumEngine::StackTraceUtility;
using StackTraceTestClasses::Hero;

corvane::String* TraceText(const char* text)
{
    return corvane::String::New(text);
}

class StackTraceUtilityTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        StackTraceUtility::SetProjectFolder(TraceText("/home/dev/project/"));
    }
    void TearDown() override { StackTraceUtility::SetProjectFolder(corvane::String::Empty()); }

    static System::Exception* Thrown(const char* className, const char* message, const char* trace,
                                     System::Exception* inner = nullptr)
    {
        System::Exception* exception =
            corvane::CreateException(corvane::CoreLibrary().GetImage(), "System", className, message);
        exception->SetStackTrace(trace != nullptr ? TraceText(trace) : nullptr);
        exception->SetInnerException(inner);
        return exception;
    }
    static std::string Postprocessed(const char* text, bool strip)
    {
        return StackTraceUtility::PostprocessStacktrace(TraceText(text), strip)->ToUtf8();
    }
};

TEST_F(StackTraceUtilityTest, FramesNameTypeMethodParametersAndPlaceWithoutTheProjectFolder)
{
    const corvane::Method& update = *corvane::ClassOf<Hero>().FindMethod("Update", 2);
    const corvane::Method& log = *corvane::ClassOf<KestrumEngine::Debug>().FindMethod("LogWarning", 1);
    const std::vector<corvane::StackFrameInfo> frames = {
        {&log, "/home/dev/project/ScriptAPI/Logging/Debug.cpp", 40},
        {&update, "/home/dev/project/Game/Hero.cpp", 12},
        {&update, "/elsewhere/Hero.cpp", 7},
        {&update, nullptr, 0},
        {nullptr, nullptr, 0},
    };
    EXPECT_EQ(StackTraceUtility::FormatStackTrace(frames)->ToUtf8(),
              "KestrumEngine.Debug:LogWarning(Object)\n"
              "Game.Hero:Update(Int32, String) (at Game/Hero.cpp:12)\n"
              "Game.Hero:Update(Int32, String) (at /elsewhere/Hero.cpp:7)\n"
              "Game.Hero:Update(Int32, String)\n");
}

TEST_F(StackTraceUtilityTest, ExtractStackTraceNamesTheCallingScriptFrameAndLeavesItsOwnOut)
{
    const corvane::Method& update = *corvane::ClassOf<Hero>().FindMethod("Update", 2);
    int32_t level = 3;
    void* arguments[] = {&level, TraceText("fast")};
    corvane::String* trace = nullptr;
    corvane::InvokeMethod(update, nullptr, arguments, &trace);
    ASSERT_NE(trace, nullptr);
    const std::string expectedStart = "Game.Hero:Update(Int32, String) (at ";
    EXPECT_EQ(trace->ToUtf8().rfind(expectedStart, 0), 0u) << trace->ToUtf8();
    EXPECT_NE(trace->ToUtf8().find("StackTraceUtilityTests.cpp:" + std::to_string(Hero::s_Line) + ")"),
              std::string::npos)
        << trace->ToUtf8();
    EXPECT_EQ(trace->ToUtf8().find("StackTraceUtility:"), std::string::npos);
}

TEST_F(StackTraceUtilityTest, NestedExceptionsGiveTheInnermostMessageAndTheirFramesInnermostFirst)
{
    System::Exception* innermost = Thrown("InvalidOperationException", "the save failed", "Game.Store:Write()");
    System::Exception* middle = Thrown("ArgumentException", "   ", "Game.Store:Save()", innermost);
    System::Exception* outer = Thrown("NotSupportedException", "the shop closed", "Game.Shop:Close()", middle);
    corvane::String* message = nullptr;
    corvane::String* trace = nullptr;
    StackTraceUtility::ExtractStringFromExceptionInternal(outer, message, trace);
    EXPECT_EQ(message->ToUtf8(), "InvalidOperationException: the save failed");
    EXPECT_EQ(trace->ToUtf8(), "Game.Store:Write()\n"
                               "Rethrow as ArgumentException\n"
                               "Game.Store:Save()\n"
                               "Rethrow as NotSupportedException: the shop closed\n"
                               "Game.Shop:Close()\n");
}

TEST_F(StackTraceUtilityTest, ExtractingFromNothingOrFromAnotherObjectRaisesTheArgumentException)
{
    corvane::String* message = nullptr;
    corvane::String* trace = nullptr;
    for (corvane::Object* notAnException :
         {static_cast<corvane::Object*>(nullptr), static_cast<corvane::Object*>(TraceText("x"))})
    {
        EXPECT_EQ(kestrum::test::RaisedExceptionName(
                      [&] { StackTraceUtility::ExtractStringFromExceptionInternal(notAnException, message, trace); }),
                  "ArgumentException");
    }
    StackTraceUtility::ExtractStringFromExceptionInternal(Thrown("FormatException", nullptr, nullptr), message, trace);
    EXPECT_EQ(message->ToUtf8(), "FormatException");
    EXPECT_EQ(trace->ToUtf8(), "\n");
}

TEST_F(StackTraceUtilityTest, SystemFramesAreTheRuntimeLibraryAndTheLogClasses)
{
    struct Case
    {
        const char* line;
        bool system;
    };
    const Case cases[] = {
        {"System.Collections.Generic.List`1:Add(Object)", true},
        {"KestrumEngine.Debug:Log(Object)", true},
        {"KestrumEngine.DebugLogHandler:LogFormat(LogType, Object, String, Object[])", true},
        {"KestrumEngine.Transform:SetParent(Transform)", false},
        {"Game.Hero:Update()", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(StackTraceUtility::IsSystemFrame(TraceText(c.line)), c.system);
    }
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { StackTraceUtility::IsSystemFrame(nullptr); }),
              "NullReferenceException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [] { StackTraceUtility::IsSystemFrame(KestrumEngine::KestrumException::New()); }),
              "InvalidCastException");
}

TEST_F(StackTraceUtilityTest, PostprocessingCleansEachLine)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool strip;
        const char* expected;
    };
    const Case cases[] = {
        {"project folder and backslashes", "Game.Hero:Update() (at /home/dev/project/Game\\Hero.cpp:12)", false,
         "Game.Hero:Update() (at Game/Hero.cpp:12)\n"},
        {"trimmed, empty lines dropped", "  Game.A:B()  \n\n\r\n   \nGame.C:D()", false, "Game.A:B()\nGame.C:D()\n"},
        {"frame prefix, offset and file marker", "at Game.Hero:Jump () [0x0001c] in /home/dev/project/Game/Hero.cpp:30",
         false, "Game.Hero:Jump () (at Game/Hero.cpp:30)\n"},
        {"unknown file", "Game.Hero:Jump () [0x00000] in <unknown>:0", false, "Game.Hero:Jump ()  \n"},
        {"plumbing lines",
         "(runtime transition) Game.X:Y()\nKestrumEngine.StackTraceUtility:ExtractStackTrace()\nGame.Z:W()", false,
         "Game.Z:W()\n"},
        {"system frames folded when stripping",
         "System.A:B() (at a.cpp:1)\nSystem.C:D() (at c.cpp:2)\nGame.E:F() (at e.cpp:3)", true,
         "System.C:D()\nGame.E:F() (at e.cpp:3)\n"},
        {"system frames kept otherwise", "System.A:B() (at a.cpp:1)\nGame.E:F()", false,
         "System.A:B() (at a.cpp:1)\nGame.E:F()\n"},
        {"the coroutine driver ends a stripped trace",
         "Game.A:B()\nKestrumEngine.SetupCoroutine:InvokeMoveNext()\nGame.C:D()", true, "Game.A:B()\n"},
        {"native frames dropped when stripping", "[native frame 0x1f]\nGame.A:B()", true, "Game.A:B()\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Postprocessed(c.text, c.strip), c.expected);
    }
    for (bool strip : {false, true})
        EXPECT_EQ(StackTraceUtility::PostprocessStacktrace(nullptr, strip)->ToUtf8(), "");
}
}
