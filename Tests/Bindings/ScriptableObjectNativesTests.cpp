// Script-only objects made through the natives, looked up by their registered names.

#include "NativeTestSupport.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

using namespace BehaviourTestScripts;

namespace
{
using kestrum::test::Native;

class ScriptableObjectNativesTest : public BehaviourTest
{
protected:
    // Registration must come before any lookup by name in the tests.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        RegisterAllInternalCalls();
    }
    // Whether the wrapper got its engine object; the object is destroyed after the test.
    bool Bound(ScriptingObjectPtr wrapper)
    {
        // A null wrapper counts as unbound, the same as a wrapper whose instance ID is 0.
        const int32_t instanceID = wrapper != nullptr ? ScriptingObjectGetInstanceID(wrapper) : 0;
        if (instanceID != 0)
            m_Objects.push_back(instanceID);
        return instanceID != 0;
    }
};

TEST_F(ScriptableObjectNativesTest, EachWayOfMakingAScriptObjectBindsIt)
{
    ScriptFor(AssetScript::CorvaneStaticClass());
    // Two natives create the script object and return it bound. The third receives an object that
    // already exists and binds it in place.
    auto byName = Native<ScriptingObjectPtr (*)(ScriptingStringPtr)>("KestrumEngine.ScriptableObject::CreateInstance");
    auto byType =
        Native<ScriptingObjectPtr (*)(ScriptingObjectPtr)>("KestrumEngine.ScriptableObject::CreateInstanceFromType");
    auto fromConstructor =
        Native<void (*)(ScriptingObjectPtr)>("KestrumEngine.ScriptableObject::Internal_CreateScriptableObject");

    EXPECT_TRUE(Bound(byName(ScriptingStringNew("AssetScript"))));
    EXPECT_TRUE(Bound(byType(ScriptingClassGetTypeObject(&AssetScript::CorvaneStaticClass()))));
    // A null type returns null instead of raising.
    EXPECT_EQ(byType(nullptr), nullptr);

    // Mimics a script that uses new: the object exists before it has an engine object.
    ScriptingObjectPtr made = ScriptingObjectNew(&AssetScript::CorvaneStaticClass());
    // Opened after the two CreateInstance routes, so only the constructor route is counted.
    kestrum::test::LogEntryRecorder entries;
    fromConstructor(made);
    const int32_t instanceID = ScriptingObjectGetInstanceID(made);
    EXPECT_TRUE(Bound(made));
    // Once bound, a second call changes nothing and warns no more.
    fromConstructor(made);
    // An unchanged ID shows that the second call did not make another engine object.
    EXPECT_EQ(ScriptingObjectGetInstanceID(made), instanceID);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Entries()[0].message, "BehaviourTests.AssetScript must be instantiated using the "
                                            "ScriptableObject.CreateInstance method instead of new AssetScript.");

    // Comes after the entries are checked, so anything this lookup logs cannot change the count.
    EXPECT_EQ(byName(ScriptingStringNew("NoSuchScript")), nullptr);
}
}
