/*
 * Tests a loaded script manager: which assemblies its name list opens, how classes are found in
 * them, and how engine class IDs map to script classes and back. Each test loads its own list of
 * assemblies through the fixture, since the list decides what can be resolved. Other tests check
 * what awaking sets up, namely the exception catcher and the common class table, and where engine
 * exceptions take their class from before and after the manager is destroyed.
 */
#include "Runtime/Scripting/Scripts/CorvaneManager.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/AppDomain.h"
#include "Platform/Corvane/Threads.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Tests/Runtime/Scripting/EngineApiFixture.h"
#include "Tests/Runtime/Scripting/ScriptManagerTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
class CorvaneManagerTest : public ScriptManagerTest
{
protected:
    // Always names KestrumEngine.dll, yet the tests below also get classes from the core library
    // and the extras through it, so that name does not confine the search. It reads m_Manager, so
    // a manager must be loaded first, and after a reload it queries the new one.
    ScriptingClassPtr EngineClass(const char* namespaceName, const char* name)
    {
        return m_Manager->FindClassInLoadedAssemblies("KestrumEngine.dll", namespaceName, name);
    }
};

TEST_F(CorvaneManagerTest, AssemblyNamesOnlySelectCompiledInAssemblies)
{
    // The names come from a data file: paths, unknown names and empty entries open nothing.
    CorvaneManager& manager = LoadManager(
        {"KestrumEngine.dll", "", "/tmp/KestrumEngine.dll", "../Managed/Evil.so", "Missing.dll", "ScriptingTests"});
    // Rejected names keep their place, so an index still matches the position in the list: the
    // last entry stays at 5 although four before it opened nothing. That entry also shows that a
    // name without ".dll" finds its assembly.
    ASSERT_EQ(manager.GetAssemblyCount(), 6);
    const struct
    {
        int index;
        const char* assembly;
    } expected[] = {{0, "KestrumEngine.dll"}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr},
                    {5, "ScriptingTests.dll"}};
    for (const auto& row : expected)
    {
        SCOPED_TRACE(row.index);
        ScriptingImagePtr image = manager.GetAssemblyImage(row.index);
        if (row.assembly == nullptr)
        {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        // Has to stop the test on failure, because the next check dereferences the image.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(std::string(image->GetAssembly().GetFileName()), row.assembly);
        EXPECT_EQ(manager.GetAssemblyIndex(image), row.index);
    }
    // With six entries, 6 is the first index past the end and -1 lies below the start; both must
    // give null rather than read outside the list.
    EXPECT_EQ(manager.GetAssemblyImage(6), nullptr);
    EXPECT_EQ(manager.GetAssemblyImage(-1), nullptr);
    // The core library takes part in class lookup but is not in the name list, so it has no index.
    EXPECT_EQ(manager.GetAssemblyIndex(ScriptingGetCoreLibraryImage()), -1);
    EXPECT_EQ(manager.GetAssemblyIndex(nullptr), -1);
}

TEST_F(CorvaneManagerTest, ClassesResolveInTheCoreLibraryFirstThenInListOrder)
{
    LoadFullManager();
    // The extras assembly has a System.String of its own.
    ScriptingClassPtr text = EngineClass("System", "String");
    // Getting the core library's class, not the one from the extras, proves that the core library
    // is searched first.
    EXPECT_EQ(text, ScriptingClassFromName(ScriptingGetCoreLibraryImage(), "System", "String"));
    EXPECT_NE(EngineClass("KestrumEngine", "ProceduralPropertyDescription"), nullptr);
    EXPECT_EQ(EngineClass("KestrumEngine", "NoSuchClass"), nullptr);

    // Without the extras, their classes are not found.
    LoadManager({"KestrumEngine.dll", "ScriptingTests.dll"});
    EXPECT_EQ(EngineClass("KestrumEngine", "ProceduralPropertyDescription"), nullptr);
}

TEST_F(CorvaneManagerTest, AwakeRegistersTheCatcherAndFillsTheCommonTable)
{
    CorvaneManager& manager = LoadFullManager();
    RegisterAllInternalCalls();
    // The script API's catcher now logs what escapes a thread: raised on a worker thread, so that
    // the process goes on.
    {
        kestrum::test::LogEntryRecorder log;
        std::thread worker([] {
            // The thread must be attached to the domain before it creates script objects such as
            // the exception, and detached before it ends.
            corvane::Thread* attached = corvane::AttachThread(corvane::GetDomain());
            System::AppDomain::get_CurrentDomain()->RaiseUnhandledException(
                corvane::CreateException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                         "escaped"),
                "worker");
            corvane::DetachThread(attached);
        });
        // Joining first means the log is complete and no longer being written when its entries are
        // read.
        worker.join();
        int caught = 0;
        // Each matching entry adds one, so a second subscription of the catcher would log the
        // exception twice and give 2.
        for (const kestrum::test::LogEntryRecorder::Entry& entry : log.Entries())
            caught += entry.message.find("System.InvalidOperationException: escaped") != std::string::npos;
        EXPECT_EQ(caught, 1) << "subscribed once, however often a manager awoke";
    }
    EXPECT_EQ(&GetScriptingManager(), &manager);

    const CommonScriptingClasses& common = manager.GetCommonClasses();
    EXPECT_EQ(common.engineImage, &EngineApiFixture::EngineAssembly().GetImage());
    EXPECT_EQ(common.int32, ScriptingClassFromName(ScriptingGetCoreLibraryImage(), "System", "Int32"));
    // Checked on its own first, because the comparison below would also pass if both sides were
    // null.
    ASSERT_NE(common.floatArray, nullptr);
    EXPECT_EQ(common.floatArray, ScriptingGetArrayClass(common.single, 1));
    EXPECT_FALSE(common.iEnumeratorMoveNext.IsNull());
    EXPECT_FALSE(common.iDisposableDispose.IsNull());
    EXPECT_NE(common.hashtable, nullptr);

    DestroyManager();
    EXPECT_EQ(ScriptingManagerExists(), nullptr);
}

TEST_F(CorvaneManagerTest, ClassIDTablesFollowTwinsAndNearestBases)
{
    CorvaneManager& manager = LoadFullManager();
    const struct
    {
        const char* engineClass;
        const char* namespaceName;
        const char* scriptClass;
        // True if the script class maps back to this same engine class. For FlareLayer it is
        // false: its ID leads to Behaviour, but Behaviour leads back to its own ID, so just the
        // forward direction is tested.
        bool ownPair;
    } rows[] = {
        {"Object", "KestrumEngine", "Object", true},
        {"Component", "KestrumEngine", "Component", true},
        {"Transform", "KestrumEngine", "Transform", true},
        {"Behaviour", "KestrumEngine", "Behaviour", true},
        {"Camera", "KestrumEngine", "Camera", true},
        {"Renderer", "KestrumEngine", "Renderer", true},
        {"MeshRenderer", "KestrumEngine", "MeshRenderer", true},
        // Without a twin of its own a class takes its nearest base's.
        {"FlareLayer", "KestrumEngine", "Behaviour", false},
        {"GameObject", "KestrumEngine", "GameObject", true},
        {"AudioClip", "KestrumEngine", "AudioClip", true},
        {"RuntimeAnimatorController", "KestrumEngine.Experimental.Director", "RuntimeAnimatorController", true},
        {"AnimatorController", "KestrumEngine.Experimental.Director", "RuntimeAnimatorController", false},
        {"Mesh", "KestrumEngine", "Mesh", true},
        {"Flare", "KestrumEngine", "Object", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.engineClass);
        const int32_t classID = ClassRegistry::NameToClassID(row.engineClass);
        // A negative ID would mean the registry does not know the name, and the lookups below
        // would then test nothing useful.
        ASSERT_GE(classID, 0);
        ScriptingClassPtr expected = EngineClass(row.namespaceName, row.scriptClass);
        // Without this, a script class missing from the fixture would match a null result from the
        // manager and the row would pass.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(manager.GetScriptingClassForClassID(classID), expected);
        if (row.ownPair)
        {
            EXPECT_EQ(manager.ScriptingClassToClassID(expected), classID);
        }
    }

    const CommonScriptingClasses& common = manager.GetCommonClasses();
    // The reverse mapping also covers script classes with no engine object behind them: collisions
    // and some primitive types have reserved IDs, while classes without an ID, and null, give -1.
    const struct
    {
        ScriptingClassPtr klass;
        int32_t classID;
    } pairs[] = {
        {EngineClass("KestrumEngine", "Collision"), kScriptingCollisionClassID},
        {EngineClass("KestrumEngine", "Collision2D"), kScriptingCollision2DClassID},
        {common.int32, kScriptingInt32ClassID},
        {common.boolean, kScriptingBooleanClassID},
        {common.single, kScriptingSingleClassID},
        {EngineClass("KestrumEngine", "GameObject"), ClassRegistry::NameToClassID("GameObject")},
        {EngineClass("KestrumEngine", "WWW"), -1},
        {common.string, -1},
        {nullptr, -1},
    };
    for (const auto& pair : pairs)
        EXPECT_EQ(manager.ScriptingClassToClassID(pair.klass), pair.classID) << pair.classID;

    // IDs below zero or past the class count must yield null instead of indexing outside the
    // table.
    EXPECT_EQ(manager.GetScriptingClassForClassID(-1), nullptr);
    EXPECT_EQ(manager.GetScriptingClassForClassID(ClassRegistry::kClassCount + 5), nullptr);
}

TEST_F(CorvaneManagerTest, WithoutTheScriptObjectClassNoEngineClassHasATwin)
{
    // No KestrumEngine.Object can be found in this list, so the search through base classes ends
    // without a match, even for Transform. Int32 comes from the core library and keeps its ID.
    CorvaneManager& manager = LoadManager({"ScriptingTests.dll"});
    EXPECT_EQ(manager.GetScriptingClassForClassID(0), nullptr);
    EXPECT_EQ(manager.GetScriptingClassForClassID(ClassRegistry::NameToClassID("Transform")), nullptr);
    EXPECT_EQ(manager.ScriptingClassToClassID(manager.GetCommonClasses().int32), kScriptingInt32ClassID);
}
}

TEST_F(CorvaneManagerTest, EngineExceptionsComeFromTheFirstAssemblyWhileTheManagerLives)
{
    // Raises an engine exception and returns the image its class belongs to, or null if nothing
    // was thrown. The cast on the final return gives both returns the same type, which the
    // lambda's deduced return type requires.
    const auto raisedClassImage = [] {
        try
        {
            RaiseKestrumException("from %s", "the manager");
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            return thrown.GetException()->GetClass().GetImage();
        }
        return static_cast<corvane::Image*>(nullptr);
    };
    // The scripting tests' assembly holds a KestrumEngine.KestrumException; the compiled-in engine
    // assembly of the tests does not.
    CorvaneManager& manager = LoadManager({"ScriptingTests.dll", "KestrumEngine.dll"});
    // Rules out a false pass: a null image here would equal the null that the lambda returns when
    // nothing is thrown.
    ASSERT_NE(manager.GetAssemblyImage(0), nullptr);
    EXPECT_EQ(raisedClassImage(), manager.GetAssemblyImage(0));

    DestroyManager();
    // With the manager gone its first assembly must no longer supply the class; which image does
    // is left open.
    EXPECT_NE(raisedClassImage(), &ScriptingTestClasses::ScriptingTestsAssembly().GetImage());
}
