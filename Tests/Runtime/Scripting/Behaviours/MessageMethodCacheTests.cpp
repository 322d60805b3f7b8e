/*
 * Checks that a per-class cache of message methods gives the same answers as the uncached lookup.
 * One test asks for the same names twice and compares each answer with FindScriptMethodByName; the
 * other asks for more distinct names than kMaxNames and then for a method that exists.
 */
#include "Runtime/Scripting/Behaviours/MessageMethodCache.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <string>

namespace
{
using namespace ScriptingTestClasses;

class MessageMethodCacheTest : public ScriptingTest
{
};

TEST_F(MessageMethodCacheTest, FindsWhatTheHierarchyWalkFindsAndRemembersIt)
{
    MessageMethodCache cache(&corvane::ClassOf<DerivedTarget>());
    struct Case
    {
        const char* name;
        const char* method;
        bool found;
    };
    const Case cases[] = {
        {"own method", "Own", true},
        {"a base's method", "Doubled", true},
        {"static methods receive no messages", "StaticSum", false},
        {"the instance overload of a name a static shares", "Overloaded", true},
        {"a name the class lacks", "OnDamage", false},
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string(test.name) + (pass == 0 ? ", first" : ", remembered"));
            // The key is copied: the caller's text may go away after the call.
            std::string name = test.method;
            const ScriptingMethodPtr found = cache.Find(name.c_str());
            // Overwrites the text in place, keeping its length, so \"Own\" becomes \"xxx\" in the
            // same buffer. A cache that had kept the pointer would miss the name on the second
            // pass.
            name.assign(name.size(), 'x');
            EXPECT_EQ(!found.IsNull(), test.found);
            EXPECT_EQ(found,
                      FindScriptMethodByName(&corvane::ClassOf<DerivedTarget>(), test.method, kFindMethodNoStatic));
            if (test.found)
            {
                EXPECT_FALSE(found.method->IsStatic());
            }
        }
    }
}

TEST_F(MessageMethodCacheTest, NamesPastTheLimitAreStillResolved)
{
    MessageMethodCache cache(&corvane::ClassOf<Target>());
    for (size_t i = 0; i < MessageMethodCache::kMaxNames + 10; ++i)
        EXPECT_TRUE(cache.Find(("Missing" + std::to_string(i)).c_str()).IsNull());
    // This name is first asked for after the limit has been passed, so its answer cannot come from
    // an earlier lookup.
    EXPECT_FALSE(cache.Find("Doubled").IsNull());
}
}
