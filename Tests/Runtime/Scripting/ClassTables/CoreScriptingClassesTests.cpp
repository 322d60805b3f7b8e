/*
 * Checks the table of engine classes and methods that is filled when a script domain loads. Tests
 * load the manager with or without the engine assembly, then look at which entries are set and
 * which misses were printed. A missing row leaves its entry null, and whether it prints a message
 * depends on the row. The registry rebuilds registered tables on a later load, and a freed core
 * table is built again when asked for.
 */
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include "Runtime/Scripting/ClassTables/CommonScriptingClasses.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Tests/Runtime/Scripting/ScriptManagerTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class CoreScriptingClassesTest : public ScriptManagerTest
{
};

// Never reset, so tests compare against a value read beforehand.
int s_ModuleTableBuilds = 0;
void BuildModuleTable()
{
    ++s_ModuleTableBuilds;
}
// Does nothing because the module table owns no memory; registration takes a pair of callbacks.
void FreeModuleTable() {}

TEST_F(CoreScriptingClassesTest, HoldsOneEntryPerRow)
{
    // Has to be updated together with the table whenever a row is added or removed.
    EXPECT_EQ(GetCoreScriptingClassesRowCount(), 122);
}

TEST_F(CoreScriptingClassesTest, WithTheEngineAssemblyEveryLoggedRowIsFoundAndASilentRowMayBeMissing)
{
    // Capture starts before the load, since the messages are printed while the table is built.
    ConsoleCapture console;
    LoadManager({"KestrumEngine.dll", "ScriptingTests.dll"});
    EXPECT_EQ(console.Count("Unable to find"), 0) << console.Text();

    const CoreScriptingClasses* table = GetCoreScriptingClasses();
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->rpc, nullptr);
    EXPECT_NE(table->waitForSeconds, nullptr);
    // Missing even with the engine assembly loaded, yet the count above is still zero.
    EXPECT_EQ(table->proceduralPropertyDescription, nullptr) << "a silent row";
    EXPECT_NE(table->vector4, nullptr);
    EXPECT_NE(table->object, nullptr);
    EXPECT_NE(table->playable, nullptr);
    EXPECT_NE(table->onDemandResourcesRequest, nullptr);
    EXPECT_FALSE(table->triggerUsersCallbackWrapper.IsNull());
    EXPECT_FALSE(table->onBeforeSerialize.IsNull());
    EXPECT_FALSE(table->registerUECatcher.IsNull());
}

// Without the engine's assembly: each logged row that is missing says so once, whether or not the
// player runs verbose; a silent class row says nothing, but the logged methods of its class do.
TEST_F(CoreScriptingClassesTest, AMissingLoggedRowSaysSoOnceAndASilentRowNotAtAll)
{
    ConsoleCapture console;
    LoadManager({"ScriptingTests.dll"});
    // A count of 0 marks a silent row. Camera shows both kinds: its class row prints nothing,
    // while its FireOnPreCull method row prints once.
    const struct
    {
        const char* message;
        int count;
    } rows[] = {
        {"Unable to find type [KestrumEngine.dll]KestrumEngine.WaitForSeconds", 1},
        {"Unable to find type [KestrumEngine.dll]KestrumEngine.RPC", 1},
        {"Unable to find method FireOnPreCull in [KestrumEngine.dll]KestrumEngine.Camera", 1},
        {"Unable to find type [KestrumEngine.dll]KestrumEngine.Camera", 0},
        {"Unable to find type [KestrumEngine.dll]KestrumEngine.Vector4", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(console.Count(row.message), row.count) << row.message << "\n" << console.Text();
    EXPECT_TRUE(GetCoreScriptingClasses()->fireOnPreCull.IsNull());
    EXPECT_EQ(GetCoreScriptingClasses()->waitForSeconds, nullptr);
    // Still found with the engine assembly absent, so a missing assembly empties only the rows
    // that depend on it.
    EXPECT_FALSE(GetCoreScriptingClasses()->extractStackTrace.IsNull());
}

TEST_F(CoreScriptingClassesTest, EveryDomainLoadRebuildsTheRegisteredTables)
{
    // The first load includes the engine classes, so the null entry checked at the end can come
    // only from a rebuild.
    LoadFullManager();
    const CoreScriptingClasses* first = GetCoreScriptingClasses();
    ASSERT_NE(first, nullptr);

    RegisterScriptingClassTableCallbacks(&BuildModuleTable, &FreeModuleTable);
    // Read after registering, so a build made by the registration itself wouldn't be counted as
    // one by the load.
    const int builds = s_ModuleTableBuilds;
    ConsoleCapture console;
    LoadManager({"ScriptingTests.dll"});
    // The module table was registered once and rebuilt without being asked for again; the core
    // table was rebuilt against the new assembly list.
    EXPECT_EQ(s_ModuleTableBuilds, builds + 1);
    EXPECT_EQ(console.Count("Unable to find type [KestrumEngine.dll]KestrumEngine.WaitForSeconds"), 1);
    EXPECT_EQ(GetCoreScriptingClasses()->waitForSeconds, nullptr);
}

TEST_F(CoreScriptingClassesTest, AFreedTableIsBuiltAgainOnDemand)
{
    // Frees whatever an earlier test left behind; the load that follows must still produce a
    // table.
    FreeCoreScriptingClasses();
    LoadFullManager();
    EXPECT_NE(GetCoreScriptingClasses(), nullptr);
    FreeCoreScriptingClasses();
    // The domain still runs: asking builds it again.
    EXPECT_NE(GetCoreScriptingClasses(), nullptr);
}
}
