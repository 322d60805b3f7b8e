/*
 * Implements the script classes that the scripting tests call, and registers them with the runtime
 * as a compiled-in assembly. ScriptingTestScope makes them findable by installing a lookup and
 * building the core class table through it. Several methods raise script exceptions, some
 * unconditionally and some when a static switch is set, so tests can drive the error paths. The
 * definitions at the end bind script names to the C++ functions.
 */
#include "ScriptingTestClasses.h"

#include "EngineApiFixture.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

using namespace corvane;

namespace ScriptingTestClasses
{
CORVANE_ASSEMBLY(ScriptingTestsAssembly, "ScriptingTests.dll")

namespace
{
[[noreturn]] void RaiseInvalid(const char* message)
{
    RaiseException(CoreLibrary().GetImage(), "System", "InvalidOperationException", message);
}

// Ignores the requested assembly name and returns the first match in the order core library, test
// assembly, engine, extras. A KestrumEngine class defined here therefore hides one of the same
// name in the engine fixture. Returns null if none has the class.
ScriptingClassPtr FindInTestAssemblies(const char*, const char* namespaceName, const char* className)
{
    for (Assembly* assembly : {&CoreLibrary(), &ScriptingTestsAssembly(), &EngineApiFixture::EngineAssembly(),
                               &EngineApiFixture::EngineExtrasAssembly()})
    {
        if (const Class* klass = assembly->GetImage().FindClass(namespaceName, className))
            return klass;
    }
    return nullptr;
}
}

ScriptingTestScope::ScriptingTestScope()
{
    // The table is built through this lookup, so it has to be installed first.
    SetScriptClassLookup(&FindInTestAssemblies);
    BuildCoreScriptingClasses();
    // These statics last for the whole process; resetting them keeps one test's failure switch
    // from reaching the next. The project folder and its call count are not reset and carry over.
    StackTraceUtility::s_StackTrace = "";
    StackTraceUtility::s_ExtractFails = false;
    StackTraceUtility::s_ExtractStringFails = false;
    StackTraceUtility::s_PostprocessFails = false;
}

ScriptingTestScope::~ScriptingTestScope()
{
    FreeCoreScriptingClasses();
    SetScriptClassLookup(nullptr);
}

void Target::Throws()
{
    RaiseInvalid("thrown by Target");
}

bool Target::Describe(bool flag, float number, String* text, int64_t wide)
{
    // std::to_string prints a float with six decimals: true, 1.5, null and 7 give "true 1.500000
    // null 7".
    const std::string described = std::string(flag ? "true" : "false") + " " + std::to_string(number) + " " +
                                  (text != nullptr ? text->ToUtf8() : "null") + " " + std::to_string(wide);
    m_Described = String::New(described.c_str(), described.size());
    return flag;
}

// Registered as ".ctor", so it raises when the script constructor is invoked, not when C++
// constructs the object.
void Fragile::Construct()
{
    RaiseInvalid("constructor failed");
}

String* StackTraceUtility::ExtractStackTrace()
{
    if (s_ExtractFails)
        RaiseInvalid("cannot extract");
    return String::New(s_StackTrace);
}

void StackTraceUtility::ExtractStringFromExceptionInternal(Object* exception, String*& message, String*& stackTrace)
{
    // Raises before either output is assigned, so the caller's message and stack trace keep their
    // previous values.
    if (s_ExtractStringFails)
        RaiseException(CoreLibrary().GetImage(), "System", "ArgumentException", "cannot read the exception");
    auto* thrown = static_cast<System::Exception*>(exception);
    message = thrown->get_Message();
    stackTrace = thrown->get_StackTrace();
}

String* StackTraceUtility::PostprocessStacktrace(String* text, bool strip)
{
    if (s_PostprocessFails)
        RaiseInvalid("cannot postprocess");
    // The prefix reveals which flag arrived: "at A" with strip set becomes "stripped:at A",
    // otherwise "kept:at A".
    return String::Concat(String::New(strip ? "stripped:" : "kept:"), text);
}

void StackTraceUtility::SetProjectFolder(String* folder)
{
    ++s_SetProjectFolderCalls;
    // Keeps a native copy, so tests can read it without holding the script string; folder must not
    // be null.
    s_ProjectFolder = folder->ToUtf8();
}
}

using namespace ScriptingTestClasses;

// The casts choose between the two Overloaded functions, whose bare address would be ambiguous.
// Generic is declared by definition alone, with no C++ function bound to it.
CORVANE_DEFINE_CLASS(ScriptingTestClasses::Target, ScriptingTestsAssembly, "Tests", "Target", kClassPublic,
                     CORVANE_METHOD(Throws), CORVANE_METHOD(Doubled), CORVANE_METHOD(Negated),
                     CORVANE_METHOD(BoxedDoubled), CORVANE_METHOD(IsPositive), CORVANE_METHOD(Sum3),
                     CORVANE_METHOD(StaticSum),
                     CORVANE_METHOD_NAMED("Overloaded", static_cast<void (Target::*)()>(&Target::Overloaded)),
                     CORVANE_METHOD_NAMED("Overloaded", static_cast<void (*)(int32_t)>(&Target::Overloaded)),
                     GenericMethodDefinition("Generic", 0), CORVANE_METHOD(Describe))
CORVANE_DEFINE_CLASS(ScriptingTestClasses::Fragile, ScriptingTestsAssembly, "Tests", "Fragile", kClassPublic,
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(ScriptingTestClasses::DerivedTarget, ScriptingTestsAssembly, "Tests", "DerivedTarget",
                     kClassPublic, GenericMethodDefinition("Own", 0), CORVANE_METHOD(Own))
CORVANE_DEFINE_CLASS(ScriptingTestClasses::KestrumException, ScriptingTestsAssembly, "KestrumEngine",
                     "KestrumException", kClassPublic | kClassSerializable)
CORVANE_DEFINE_CLASS(ScriptingTestClasses::StackTraceUtility, ScriptingTestsAssembly, "KestrumEngine",
                     "StackTraceUtility", kClassPublic | kClassSealed, CORVANE_METHOD(ExtractStackTrace),
                     CORVANE_METHOD(ExtractStringFromExceptionInternal), CORVANE_METHOD(PostprocessStacktrace),
                     CORVANE_METHOD(SetProjectFolder))
CORVANE_DEFINE_CLASS(ScriptingTestClasses::UnhandledExceptionHandler, ScriptingTestsAssembly, "KestrumEngine",
                     "UnhandledExceptionHandler", kClassPublic, CORVANE_METHOD(RegisterUECatcher))
