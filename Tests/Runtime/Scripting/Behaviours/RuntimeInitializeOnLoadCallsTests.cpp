/*
 * Checks which static methods run around the awake of a scene load, in what order, and what is
 * skipped or logged. SetUp fills a manager with method tables and four lists of indices into them,
 * then puts it in the manager slot. The tests reach it through the scene-load function and the
 * registered callbacks, or pass a manager directly, and the Boot methods append their names to
 * g_Calls.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/Scripting/Behaviours/RuntimeInitializeOnLoadCalls.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StartupTestClasses
{
std::vector<std::string> g_Calls;

// Static methods marked to run on load; one throws.
class Boot : public corvane::Object
{
    CORVANE_CLASS(Boot, corvane::Object)
    static void EngineSetup() { g_Calls.push_back("EngineSetup"); }
    static void GameSetup() { g_Calls.push_back("GameSetup"); }
    static void AfterAwake() { g_Calls.push_back("AfterAwake"); }
    static void Fails()
    {
        // Recorded before the exception is raised, so the list shows that the call was made and
        // that GameSetup still ran after it.
        g_Calls.push_back("Fails");
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "start-up failed");
    }
};
}

// The manager's tables name methods as text, so a Boot method can be found only if it is listed
// here. Missing is left out on purpose.
CORVANE_DEFINE_CLASS(StartupTestClasses::Boot, ScriptingTestClasses::ScriptingTestsAssembly, "Tests", "Boot",
                     corvane::kClassPublic, CORVANE_METHOD(EngineSetup), CORVANE_METHOD(GameSetup),
                     CORVANE_METHOD(AfterAwake), CORVANE_METHOD(Fails))

namespace
{
using StartupTestClasses::g_Calls;
typedef RuntimeInitializeOnLoadManager Manager;
using CallList = std::vector<std::string>;

class RuntimeInitializeOnLoadCallsTest : public ScriptingTestClasses::ScriptingTest
{
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
        m_Manager = kestrum::test::ProduceManager<Manager>();
        // The scene-load function and the callbacks take no manager argument and find it through
        // this slot.
        SetManagerInSlot(kRuntimeInitializeOnLoadManagerSlot, m_Manager);
        g_Calls.clear();
        // Methods: 0 Tests.Boot.EngineSetup, 1 Tests.Boot.GameSetup, 2 Tests.Boot.Fails,
        // 3 Tests.Boot.AfterAwake, 4 Tests.Gone.Init (class not in the build), 5 Tests.Boot.Missing,
        // 6 a method of class index 9 (out of range).
        m_Manager->m_AssemblyNames = {CoreString("Assembly-CSharp")};
        m_Manager->m_NamespaceNames = {CoreString("Tests")};
        Manager::ClassInfo boot;
        boot.m_ClassName = CoreString("Boot");
        Manager::ClassInfo gone;
        gone.m_ClassName = CoreString("Gone");
        m_Manager->m_ClassInfos = {boot, gone};
        const std::pair<int32_t, const char*> methods[] = {{0, "EngineSetup"}, {0, "GameSetup"}, {0, "Fails"},
                                                           {0, "AfterAwake"},  {1, "Init"},      {0, "Missing"},
                                                           {9, "Stray"}};
        for (const auto& [classIndex, name] : methods)
        {
            Manager::ClassMethodInfo method;
            method.m_ClassIndex = classIndex;
            method.m_MethodName = CoreString(name);
            m_Manager->m_ClassMethodInfos.push_back(method);
        }
        // The entries are positions in m_ClassMethodInfos, and their order is the order of the
        // calls. Here 0 runs EngineSetup and 4 is passed over without a log entry because its
        // class does not exist.
        m_Manager->m_BeforeKestrumMethodExecutionOrders = {0, 4};
        // Runs Fails and then GameSetup. 5 names a method Boot lacks and is skipped silently,
        // while 42 and -1 lie outside the seven methods and are logged. Index 6 in the next list
        // is valid itself, but its class index 9 is not, which makes the third bad index.
        m_Manager->m_BeforeMethodExecutionOrders = {5, 2, 1, 42, -1};
        m_Manager->m_AfterKestrumMethodExecutionOrders = {6};
        m_Manager->m_AfterMethodExecutionOrders = {3};
    }

    void TearDown() override
    {
        // The slot is emptied before the manager is deleted, so it does not hold a dangling
        // pointer in between.
        SetManagerInSlot(kRuntimeInitializeOnLoadManagerSlot, nullptr);
        DeleteObjectImmediately(m_Manager);
        ScriptingTest::TearDown();
    }

    Manager* m_Manager = nullptr;
};

TEST_F(RuntimeInitializeOnLoadCallsTest, OnlyTheFirstSceneLoadRunsTheGroupsSkippingWhatIsMissing)
{
    struct Case
    {
        int32_t loadKind;
        CallList expected;
        int expectedLogEntries; // the thrower, three bad indices
    };
    // The load kind alone decides. Kind 4 runs after kind 2 on the same manager and still expects
    // the full list, so the groups are not remembered as already run.
    const Case cases[] = {
        {0, {}, 0},
        {1, {}, 0},
        {2, {"EngineSetup", "Fails", "GameSetup", "AfterAwake"}, 4},
        {4, {"EngineSetup", "Fails", "GameSetup", "AfterAwake"}, 4},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.loadKind);
        g_Calls.clear();
        kestrum::test::LogEntryRecorder log;
        kestrum::test::ConsoleCapture quiet;
        // Both points run before the comparison, so the expected list joins them: three calls from
        // the before lists, then AfterAwake.
        RunRuntimeInitializeOnLoadForSceneLoad(Manager::RunPoint::kBeforeSceneAwake, item.loadKind);
        RunRuntimeInitializeOnLoadForSceneLoad(Manager::RunPoint::kAfterSceneAwake, item.loadKind);
        EXPECT_EQ(g_Calls, item.expected);
        EXPECT_EQ(log.Count(), item.expectedLogEntries);
    }
}

TEST_F(RuntimeInitializeOnLoadCallsTest, TheRegisteredCallbacksRunAroundTheAwakeOfASceneLoad)
{
    // The callbacks are registered by the class's post-initialisation; a scene load calls them.
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    // Removes the registration that may already be there, since a second one beside it could run
    // each method twice.
    UnregisterRuntimeInitializeOnLoadCallbacks();
    RegisterRuntimeInitializeOnLoadCallbacks();
    // Replaces the list from SetUp, leaving out the thrower and the bad indices. The before lists
    // then give EngineSetup from 0 and GameSetup from 1.
    m_Manager->m_BeforeMethodExecutionOrders = {1};

    kestrum::test::LogEntryRecorder log;
    PostLoadAwakeQueue awakeQueue;
    callbacks.beforeSceneAwake.Invoke(1, awakeQueue, 2);
    EXPECT_EQ(g_Calls, (CallList{"EngineSetup", "GameSetup"}));
    // The last argument is the load kind. With 0 the callback runs nothing, so AfterAwake stays
    // out of the list.
    callbacks.afterSceneAwake.Invoke(1, awakeQueue, 0);
    EXPECT_EQ(g_Calls, (CallList{"EngineSetup", "GameSetup"}));
}

TEST_F(RuntimeInitializeOnLoadCallsTest, EmptyListsRunNothingAndLogNothing)
{
    // A second manager, passed directly and not put in the slot. TearDown deletes only m_Manager,
    // so the test deletes this one itself.
    Manager* empty = kestrum::test::ProduceManager<Manager>();
    kestrum::test::LogEntryRecorder log;
    RunRuntimeInitializeOnLoadMethods(*empty, Manager::RunPoint::kBeforeSceneAwake);
    RunRuntimeInitializeOnLoadMethods(*empty, Manager::RunPoint::kAfterSceneAwake);
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_EQ(log.Count(), 0);
    DeleteObjectImmediately(empty);
}
}
