/*
 * Covers how script methods and classes are found by name. ScriptingFindMethod is tested with a
 * table of flag and parameter count combinations, and the later tests cover the wrappers around
 * it. Lookups come in two kinds: the Find functions fail silently with null, while the OrLog
 * functions also write an entry. The last test follows the walk up the base classes, including
 * where it stops and how generic definitions are passed over.
 */
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <cstring>

namespace
{
using namespace ScriptingTestClasses;
using kestrum::test::LogEntryRecorder;

class ScriptingMethodLookup : public ScriptingTest
{
};

TEST_F(ScriptingMethodLookup, FlagsNarrowTheMatch)
{
    const corvane::Class* target = &corvane::ClassOf<Target>();
    const corvane::Class* derived = &corvane::ClassOf<DerivedTarget>();
    struct Case
    {
        const char* name;
        ScriptingClassPtr klass;
        const char* method;
        int parameterCount;
        int flags;
        bool found;
        bool expectStatic;
    };
    // As the cases show, flag 1 rejects static methods, 2 rejects instance methods, 4 rejects
    // methods with parameters and 8 stops the search at the class itself. A count of -1 accepts
    // any number of parameters. Filters skip a candidate and go on: with flag 2 the instance
    // overload is passed over and the static one found.
    const Case cases[] = {
        {"first overload", target, "Overloaded", -1, 0, true, false},
        {"no static skips to the instance overload", target, "Overloaded", -1, 1, true, false},
        {"no instance finds the static overload", target, "Overloaded", -1, 2, true, true},
        {"parameter count picks the overload", target, "Overloaded", 1, 0, true, true},
        {"parameterless rejects methods with parameters", target, "Doubled", -1, 4, false, false},
        {"no instance rejects instance methods", target, "Doubled", -1, 2, false, false},
        {"bases searched", derived, "Doubled", 1, 0, true, false},
        {"flag 8 keeps to the class", derived, "Doubled", -1, 8, false, false},
        {"flag 8 still finds own methods", derived, "Own", -1, 8, true, false},
        {"generic definitions never match", target, "Generic", -1, 0, false, false},
        {"wrong count", target, "Sum3", 2, 0, false, false},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        ScriptingMethodPtr method = ScriptingFindMethod(item.klass, item.method, item.parameterCount, item.flags);
        // Ends the test on a mismatch, so the name and kind queries below never run on a null
        // method.
        ASSERT_EQ(!method.IsNull(), item.found);
        if (item.found)
        {
            EXPECT_STREQ(ScriptingMethodGetName(method), item.method);
            EXPECT_EQ(!ScriptingMethodIsInstance(method), item.expectStatic);
            EXPECT_EQ(method.flag, 0);
        }
    }
    // "Own" is declared twice in DerivedTarget: the generic definition first, then the method.
    EXPECT_NE(ScriptingFindMethod(derived, "Own", -1, 8).method->invoker, nullptr);
}

TEST_F(ScriptingMethodLookup, ClassesAndMethodsAreFoundByNameOrLogged)
{
    // The assembly name doesn't restrict the search: the same "Any.dll" finds Target from the test
    // assembly and String from the core library.
    EXPECT_EQ(FindScriptingClass("Any.dll", "Tests", "Target"), &corvane::ClassOf<Target>());
    EXPECT_EQ(FindScriptingClass("Any.dll", "System", "String"), &corvane::ClassOf<corvane::String>());
    EXPECT_FALSE(FindScriptingMethod("ScriptingTests.dll", "Tests", "Target", "Doubled").IsNull());

    LogEntryRecorder log;
    EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "Tests", "Nothing"), nullptr);
    EXPECT_TRUE(FindScriptingMethod("ScriptingTests.dll", "Tests", "Nothing", "Doubled").IsNull());
    // Both failed lookups above were silent, so the two entries expected later can come only from
    // the OrLog calls.
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(GetScriptingClassOrLog("ScriptingTests.dll", "Tests", "Nothing"), nullptr);
    // Here the type exists, so the entry names the missing method and not the type.
    EXPECT_TRUE(GetScriptingMethodOrLog("ScriptingTests.dll", "Tests", "Target", "Nothing").IsNull());
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "Unable to find type [ScriptingTests.dll]Tests.Nothing");
    EXPECT_EQ(log.Entries()[1].message, "Unable to find method Nothing in [ScriptingTests.dll]Tests.Target");
    // Only the lowest bit of the mode is checked; the others are left open.
    EXPECT_EQ(log.Entries()[1].mode & 1, 1);
}

TEST_F(ScriptingMethodLookup, HelpersWalkTheBasesAsTold)
{
    const corvane::Class* target = &corvane::ClassOf<Target>();
    const corvane::Class* derived = &corvane::ClassOf<DerivedTarget>();
    // A null class is allowed and gives a null method, so a failed class lookup can be passed
    // straight in.
    EXPECT_TRUE(FindScriptMethodByName(nullptr, "Doubled", 0).IsNull());
    // The last argument is the flags value, not a parameter count: 0 still finds Doubled although
    // it takes one parameter, and 8 keeps the search out of the base class.
    EXPECT_FALSE(FindScriptMethodByName(derived, "Doubled", 0).IsNull());
    EXPECT_TRUE(FindScriptMethodByName(derived, "Doubled", 8).IsNull());
    EXPECT_FALSE(FindMethodUpToClass("Doubled", derived, nullptr).IsNull());
    EXPECT_TRUE(FindMethodUpToClass("Doubled", derived, target).IsNull()); // stops before Target
    // A class that isn't a generic definition is returned as it is.
    EXPECT_EQ(SkipGenericDefinitions(derived, nullptr), derived);
    // The backtick and 1 are part of the metadata name of a generic type with one parameter.
    const corvane::Class* listDefinition =
        corvane::CoreLibrary().GetImage().FindClass("System.Collections.Generic", "List`1");
    ASSERT_NE(listDefinition, nullptr);
    // The definition is skipped and the walk ends at its base, Object.
    EXPECT_EQ(SkipGenericDefinitions(listDefinition, nullptr), &corvane::ClassOf<corvane::Object>());
    // Reaching the limit class ends the walk even if that class is itself a generic definition.
    EXPECT_EQ(SkipGenericDefinitions(listDefinition, listDefinition), listDefinition);
}
}
