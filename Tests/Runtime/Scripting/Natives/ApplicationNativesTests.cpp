/*
 * Calls the script API's Application natives through their registered names and checks their
 * results and side effects on the engine. Simple queries are compared with fixed or derived
 * values, while quitting, scene lookup and external calls are observed through a manager, a scene
 * list and a log recorder that the tests put in place. The log forwarding tests add a scripting
 * class of their own that stores what it is sent. Script classes are looked up there before the
 * forwarder is registered, and worker entries arrive once the main thread's job queue is run.
 */
#include "NativeCallTestSupport.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/MainThreadJobQueue.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/ObjectModel/CallbackRegistry.h"
#include "Runtime/ObjectModel/SceneManagerServices.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/Natives/ApplicationLogForwarder.h"
#include "Runtime/Scripting/ScriptingApi.h"
#include "Runtime/Scripting/ScriptingMethodLookup.h"
#include "Tests/Runtime/Scripting/EngineApiFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace ApplicationNativeTestClasses
{
CORVANE_ASSEMBLY(ApplicationNativeTestsAssembly, "ApplicationNativeTests.dll")

// The script API's Application as the log forwarder calls it: it records each delivery.
class Application : public corvane::Object
{
    CORVANE_CLASS(Application, corvane::Object)

    struct Delivery
    {
        std::string message;
        std::string stackTrace;
        int32_t logType;
        bool onMainThread;
        std::thread::id thread;
    };
    // Two facts about threads are kept apart here: onMainThread is what the forwarder says about
    // the entry, while the thread id is taken from the thread that runs this call.
    static void CallLogCallback(corvane::String* message, corvane::String* stackTrace, int32_t logType,
                                bool onMainThread)
    {
        s_Deliveries.push_back(
            {message->ToUtf8(), stackTrace->ToUtf8(), logType, onMainThread, std::this_thread::get_id()});
    }
    // Static, so it outlives a single test; the log forwarder fixture clears it during set-up. It
    // has no lock, which is enough while deliveries run on the main thread.
    static inline std::vector<Delivery> s_Deliveries;
};
}

using namespace ApplicationNativeTestClasses;
// The namespace and class name given here are the key by which the class lookup finds this type in
// the test assembly.
CORVANE_DEFINE_CLASS(ApplicationNativeTestClasses::Application, ApplicationNativeTestsAssembly, "KestrumEngine",
                     "Application", corvane::kClassPublic, CORVANE_METHOD(CallLogCallback))

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::ManagerInSlot;
using kestrum::test::RegisteredNative;

ScriptingStringPtr Text(const char* text)
{
    return ScriptingStringNew(text);
}

std::string Utf8(ScriptingStringPtr text)
{
    return ScriptingStringToStdString(text);
}

class ApplicationNativesTest : public ScriptingTestClasses::ScriptingTest
{
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
    }
};

// A build whose scene list holds one scene, "Assets/Scenes/Menu.kestrum".
class OneSceneBuild : public SceneBuildList
{
public:
    // Takes over the global scene list for the lifetime of the object and remembers the one before
    // it. Nested instances must be destroyed in reverse order, or a pointer to a dead list would
    // be put back.
    OneSceneBuild() : m_Previous(GetSceneBuildList()) { SetSceneBuildList(this); }
    ~OneSceneBuild() override { SetSceneBuildList(m_Previous); }
    int32_t GetSceneCount() override { return 1; }
    CoreString GetScenePath(int32_t) override { return CoreString("Assets/Scenes/Menu.kestrum"); }
    CoreString GetSceneDataFile(int32_t) override { return CoreString("level0"); }
    // Gives index 0 for the short name or the full path and -1 for anything else. The text is
    // turned into a std::string, so the pointer must not be null.
    int32_t GetSceneIndex(const char* pathOrName) override
    {
        const std::string text = pathOrName;
        return text == "Menu" || text == "Assets/Scenes/Menu.kestrum" ? 0 : -1;
    }

private:
    SceneBuildList* m_Previous;
};

TEST_F(ApplicationNativesTest, FixedAnswersOfThePhonePlayer)
{
    EXPECT_FALSE(RegisteredNative<bool (*)()>("KestrumEngine.Application::get_isEditor()")());
    EXPECT_TRUE(RegisteredNative<bool (*)()>("KestrumEngine.Application::get_isPlaying()")());
    EXPECT_EQ(RegisteredNative<int32_t (*)()>("KestrumEngine.Application::get_platform()")(), 8);
    EXPECT_EQ(Utf8(RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.Application::get_kestrumVersion()")()),
              kEngineVersionText);
    // The answer is 1 whatever the name, so neither an unknown level nor a null string changes it.
    const auto progress = RegisteredNative<float (*)(ScriptingStringPtr)>(
        "KestrumEngine.Application::GetStreamProgressForLevelByName(System.String)");
    EXPECT_EQ(progress(Text("Anything")), 1.0f);
    EXPECT_EQ(progress(nullptr), 1.0f);
}

TEST_F(ApplicationNativesTest, DataFoldersAreTheContentsFolderWithDataAndRaw)
{
    kestrum::test::ScopedFileSystem fileSystem;
    const std::string contents = GetFileSystem()->GetApplicationContentsPath();
    // With an empty contents path the expectations below would shrink to "/Data" and "/Data/Raw"
    // and prove little.
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ(Utf8(RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.Application::get_dataPath")()),
              contents + "/Data");
    EXPECT_EQ(Utf8(RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.Application::get_streamingAssetsPath")()),
              contents + "/Data/Raw");
}

TEST_F(ApplicationNativesTest, QuitAsksTheInputManagerToEndThePlayer)
{
    ManagerInSlot<InputManager> input(kInputManagerSlot);
    // Checked first, so that the flag seen afterwards can be put down to the native call.
    ASSERT_FALSE(input->quitRequested);
    RegisteredNative<void (*)()>("KestrumEngine.Application::Quit()")();
    EXPECT_TRUE(input->quitRequested);
}

TEST_F(ApplicationNativesTest, ScenesOfTheBuildListCanBeLoadedByNameOrPath)
{
    const auto canLoad =
        RegisteredNative<bool (*)(ScriptingStringPtr)>("KestrumEngine.Application::CanStreamedLevelBeLoadedByName");
    OneSceneBuild build;
    struct Case
    {
        const char* name;
        bool loadable;
    };
    // A null name is passed on as a null string object, not as an empty one, and must give false
    // without reaching the scene list's string conversion.
    const Case cases[] = {{"Menu", true}, {"Assets/Scenes/Menu.kestrum", true}, {"Battle", false}, {nullptr, false}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name != nullptr ? item.name : "null");
        EXPECT_EQ(canLoad(item.name != nullptr ? Text(item.name) : nullptr), item.loadable);
    }
}

TEST_F(ApplicationNativesTest, AnExternalCallIsOnlyLogged)
{
    // Created before the call so that it captures the entry; the exact count of one also rules out
    // a second message.
    kestrum::test::LogEntryRecorder log;
    RegisteredNative<void (*)(ScriptingStringPtr)>("KestrumEngine.Application::Internal_ExternalCall")(
        Text("alert(1)"));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "External Call: alert(1)");
    EXPECT_EQ(entries[0].mode, kLogModeLog);
}

// Adds the forwarder's surroundings to the plain fixture: a class lookup that prefers the
// recording Application, and an empty delivery list.
class LogForwarderTest : public ApplicationNativesTest
{
protected:
    void SetUp() override
    {
        ApplicationNativesTest::SetUp();
        // The lookup has to be set before the core classes are built, because building them is
        // what resolves Application to the recording class.
        SetScriptClassLookup(&FindApplicationFirst);
        BuildCoreScriptingClasses();
        Application::s_Deliveries.clear();
    }
    void TearDown() override
    {
        // Done before the base fixture is torn down, so that a test which ends early does not
        // leave the forwarder in the global callback registry.
        SetLogForwarderRegistered(false);
        ApplicationNativesTest::TearDown();
    }

    // This file's Application before the classes every scripting test sees.
    static ScriptingClassPtr FindApplicationFirst(const char*, const char* namespaceName, const char* className)
    {
        // The first match wins, so the order decides: this test's assembly comes first and hides
        // an Application found in a later one. Other names fall through to the usual assemblies.
        for (corvane::Assembly* assembly :
             {&ApplicationNativeTestsAssembly(), &corvane::CoreLibrary(),
              &ScriptingTestClasses::ScriptingTestsAssembly(), &EngineApiFixture::EngineAssembly(),
              &EngineApiFixture::EngineExtrasAssembly()})
        {
            if (const corvane::Class* klass = assembly->GetImage().FindClass(namespaceName, className))
                return klass;
        }
        return nullptr;
    }

    // Compares function pointers, so other listeners in the registry do not affect the count, and
    // a double registration would show as 2.
    static int ForwarderEntries()
    {
        const LogMessageCallbackArray& callbacks = GetEngineCallbackRegistry().logMessage;
        int count = 0;
        for (uint32_t i = 0; i < callbacks.GetCount(); ++i)
            count += callbacks.Get(i) == &ForwardLogEntryToScripts ? 1 : 0;
        return count;
    }
};

TEST_F(LogForwarderTest, TheForwarderIsAddedOnceAndRemovedByTheNative)
{
    const auto define =
        RegisteredNative<void (*)(bool)>("KestrumEngine.Application::SetLogCallbackDefined(System.Boolean)");
    define(true);
    // Defining the callback again must not add a second entry, or scripts would receive a message
    // twice.
    define(true);
    EXPECT_EQ(ForwarderEntries(), 1);
    define(false);
    EXPECT_EQ(ForwarderEntries(), 0);
    // Removing what is already gone is allowed and leaves the count at 0.
    define(false);
    EXPECT_EQ(ForwarderEntries(), 0);
}

TEST_F(LogForwarderTest, EntriesReachScriptsOnTheMainThreadOnly)
{
    // The worker's entry below is delivered through this queue, and the test calls it without a
    // further check.
    ASSERT_NE(GetMainThreadJobQueue(), nullptr);
    RegisteredNative<void (*)(bool)>("KestrumEngine.Application::SetLogCallbackDefined")(true);

    WarningString("from the main thread");
    // The delivery is there as soon as the logging call returns, without running the queue. The
    // assertion is fatal because the next lines index the list.
    ASSERT_EQ(Application::s_Deliveries.size(), 1u);
    EXPECT_EQ(Application::s_Deliveries[0].message, "from the main thread");
    EXPECT_EQ(Application::s_Deliveries[0].logType, kLogTypeWarning);
    EXPECT_TRUE(Application::s_Deliveries[0].onMainThread);

    // A worker's entry waits for the main thread's queue, so script code never runs on the worker.
    std::thread worker([] { ErrorString("from a worker"); });
    // After the join the worker has finished logging, so a count still at 1 proves that the entry
    // is waiting and not merely late.
    worker.join();
    EXPECT_EQ(Application::s_Deliveries.size(), 1u);
    GetMainThreadJobQueue()->ExecuteAll();
    ASSERT_EQ(Application::s_Deliveries.size(), 2u);
    EXPECT_EQ(Application::s_Deliveries[1].message, "from a worker");
    EXPECT_EQ(Application::s_Deliveries[1].logType, kLogTypeError);
    // The flag describes where the entry was logged, the worker, although the callback itself ran
    // on this thread, as the thread id shows.
    EXPECT_FALSE(Application::s_Deliveries[1].onMainThread);
    EXPECT_EQ(Application::s_Deliveries[1].thread, std::this_thread::get_id());

    // Once removed, entries stay with the engine.
    RegisteredNative<void (*)(bool)>("KestrumEngine.Application::SetLogCallbackDefined")(false);
    WarningString("not forwarded");
    EXPECT_EQ(Application::s_Deliveries.size(), 2u);
}
}
