#pragma once

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <memory>
#include <string>

// Script classes the scripting-layer tests call into, in their own compiled-in assembly
// "ScriptingTests.dll". The KestrumEngine ones stand where the engine's script API puts them.
namespace ScriptingTestClasses
{
corvane::Assembly& ScriptingTestsAssembly();

// Installs a class lookup over the core library, this assembly and the engine API fixture, and
// builds the core class table from them; removes both when it goes.
class ScriptingTestScope
{
public:
    ScriptingTestScope();
    ~ScriptingTestScope();
    ScriptingTestScope(const ScriptingTestScope&) = delete;
    ScriptingTestScope& operator=(const ScriptingTestScope&) = delete;
};

// Tests over the scripting layer: the runtime started and a ScriptingTestScope around each test.
class ScriptingTest : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        m_Scope = std::make_unique<ScriptingTestScope>();
    }
    void TearDown() override { m_Scope.reset(); }

    std::unique_ptr<ScriptingTestScope> m_Scope;
};

class Target : public corvane::Object
{
    CORVANE_CLASS(Target, corvane::Object)
    void Throws();
    int32_t Doubled(int32_t value) { return value * 2; }
    int16_t Negated(int32_t value) { return static_cast<int16_t>(-value); }
    corvane::Object* BoxedDoubled(int32_t value)
    {
        const int32_t doubled = value * 2;
        return corvane::Box(corvane::ClassOf<int32_t>(), &doubled);
    }
    bool IsPositive(int32_t value) { return value > 0; }
    int32_t Sum3(int32_t a, int32_t b, int32_t c) { return a + b + c; }
    static int32_t StaticSum(int32_t a, int32_t b) { return a + b; }
    void Overloaded() {}
    static void Overloaded(int32_t) {}
    bool Describe(bool flag, float number, corvane::String* text, int64_t wide);

    // A script field: script objects own no native memory, their destructors never run.
    corvane::String* m_Described = nullptr;
};

// Its script constructor raises.
class Fragile : public corvane::Object
{
    CORVANE_CLASS(Fragile, corvane::Object)
    void Construct();
};

class DerivedTarget : public Target
{
    CORVANE_CLASS(DerivedTarget, Target)
    void Own() {}
};

class KestrumException : public System::Exception
{
    CORVANE_CLASS(KestrumException, System::Exception)
};

// What the engine's script API gives the stack-trace steps; switches let tests make them fail.
class StackTraceUtility : public corvane::Object
{
    CORVANE_CLASS(StackTraceUtility, corvane::Object)
    static corvane::String* ExtractStackTrace();
    static void ExtractStringFromExceptionInternal(corvane::Object* exception, corvane::String*& message,
                                                   corvane::String*& stackTrace);
    static corvane::String* PostprocessStacktrace(corvane::String* text, bool strip);
    static void SetProjectFolder(corvane::String* folder);

    static inline const char* s_StackTrace = "";
    static inline bool s_ExtractFails = false;
    static inline bool s_ExtractStringFails = false;
    static inline bool s_PostprocessFails = false;
    static inline int s_SetProjectFolderCalls = 0;
    static inline std::string s_ProjectFolder;
};

class UnhandledExceptionHandler : public corvane::Object
{
    CORVANE_CLASS(UnhandledExceptionHandler, corvane::Object)
    static void RegisterUECatcher() { ++s_Registered; }
    static inline int s_Registered = 0;
};
}
