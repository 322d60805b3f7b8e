#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include "Runtime/Scripting/ClassTables/CommonScriptingClasses.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Tests/Runtime/Scripting/ScriptManagerTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class CoreScriptingClassesTest : public ScriptManagerTest
{
};

int s_ModuleTableBuilds = 0;
void BuildModuleTable()
{
    ++s_ModuleTableBuilds;
}
void FreeModuleTable() {}

TEST_F(CoreScriptingClassesTest, HoldsOneEntryPerRow)
{
    EXPECT_EQ(GetCoreScriptingClassesRowCount(), 122);
}

TEST_F(CoreScriptingClassesTest, AMissingLoggedClassIsCountedOnceAndAMissingSilentClassNotAtAll)
{
    {
        // Without -verbose nothing is said about the members, and nothing reads as an error.
        ConsoleCapture console;
        LoadManager({"KestrumEngine.dll", "ScriptingTests.dll"});
        EXPECT_EQ(console.Count("not registered yet"), 0) << console.Text();
        EXPECT_EQ(console.Count("Unable to find"), 0) << console.Text();
    }
    ScopedCommandLine verbose({"verbose"});
    ConsoleCapture console;
    // Without the extras: RPC (a logged row) and ProceduralPropertyDescription (a silent row) are missing.
    LoadManager({"KestrumEngine.dll", "ScriptingTests.dll"});
    EXPECT_EQ(console.Count("Unable to find"), 1) << console.Text();
    EXPECT_EQ(console.Count("1 script API member not registered yet\n"), 1) << console.Text();

    const CoreScriptingClasses* table = GetCoreScriptingClasses();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rpc, nullptr);
    EXPECT_NE(table->waitForSeconds, nullptr);
    EXPECT_EQ(table->proceduralPropertyDescription, nullptr);
    EXPECT_NE(table->vector4, nullptr);
    EXPECT_NE(table->object, nullptr);
    EXPECT_NE(table->playable, nullptr);
    EXPECT_NE(table->onDemandResourcesRequest, nullptr);
    EXPECT_FALSE(table->triggerUsersCallbackWrapper.IsNull());
    EXPECT_FALSE(table->onBeforeSerialize.IsNull());
    EXPECT_FALSE(table->registerUECatcher.IsNull());
}

TEST_F(CoreScriptingClassesTest, TheMethodRowsOfAMissingClassAreCountedInTheOneLine)
{
    ScopedCommandLine verbose({"verbose"});
    ConsoleCapture console;
    // Only the scripting tests' assembly: Camera and its methods are missing, each listed once.
    LoadManager({"ScriptingTests.dll"});
    EXPECT_EQ(console.Count("script API members not registered yet\n"), 1) << console.Text();
    EXPECT_GT(console.Count("Unable to find"), 1) << console.Text();
    EXPECT_TRUE(GetCoreScriptingClasses()->fireOnPreCull.IsNull());
    EXPECT_FALSE(GetCoreScriptingClasses()->extractStackTrace.IsNull());
}

TEST_F(CoreScriptingClassesTest, EveryDomainLoadRebuildsTheRegisteredTables)
{
    LoadFullManager();
    const CoreScriptingClasses* first = GetCoreScriptingClasses();
    ASSERT_NE(first, nullptr);

    RegisterScriptingClassTableCallbacks(&BuildModuleTable, &FreeModuleTable);
    const int builds = s_ModuleTableBuilds;
    ScopedCommandLine verbose({"verbose"});
    ConsoleCapture console;
    LoadManager({"KestrumEngine.dll", "ScriptingTests.dll"});
    // The module table was registered once and rebuilt without being asked for again; the core
    // table was rebuilt against the new assembly list.
    EXPECT_EQ(s_ModuleTableBuilds, builds + 1);
    EXPECT_EQ(console.Count("1 script API member not registered yet"), 1);
    EXPECT_EQ(GetCoreScriptingClasses()->rpc, nullptr);
}

TEST_F(CoreScriptingClassesTest, AFreedTableIsBuiltAgainOnDemand)
{
    FreeCoreScriptingClasses();
    LoadFullManager();
    EXPECT_NE(GetCoreScriptingClasses(), nullptr);
    FreeCoreScriptingClasses();
    // The domain still runs: asking builds it again.
    EXPECT_NE(GetCoreScriptingClasses(), nullptr);
}
}
