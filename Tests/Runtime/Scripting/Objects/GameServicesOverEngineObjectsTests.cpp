/*
 * Runs the game's coroutine, broadcast, layer and asset helpers against real engine objects and
 * checks when their effects show. The coroutine tests hand an action from TimedActions to
 * Coroutines, step frames with m_Loop and compare s_Ran, where each action notes its name and its
 * place in the frame. The list, the recorded calls and the runner instance are static, so SetUp
 * resets them. Coroutine handles go through Keep, so that TearDown can finalize them, and TearDown
 * also destroys a runner that is still alive.
 */
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/GameUtil.h"
#include "Game/Base/Services/LayerUtil.h"
#include "Game/Base/Services/ValueSourceAsset.h"
#include "Game/Model/Services/AssetCleanup.h"
#include "Game/Views/Services/CoroutineRunner.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/PreloadTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// The game's coroutine runner and root broadcast over real engine objects and a player loop.

namespace GameServiceFixtures
{
// The actions the runner invokes; each records where in the frame it ran.
class TimedActions : public corvane::Object
{
    CORVANE_CLASS(TimedActions, corvane::Object)
    static void First() { s_Ran.push_back("first " + kestrum::test::FakePlayerLoop::Where()); }
    static void Second() { s_Ran.push_back("second " + kestrum::test::FakePlayerLoop::Where()); }
    // Raises without adding to s_Ran, so a run of this action can be seen in the log alone.
    static void Fails()
    {
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "callback broke");
    }
    // Static because the actions are static methods, invoked without an object that could hold
    // state. An entry such as "first f2 endofframe" names the action, the frame and the point
    // within the frame.
    static inline std::vector<std::string> s_Ran;
};

// The least concrete value source: it holds nothing and takes no argument. Its constructor runs
// the base's, as every derived constructor does.
class EmptyValueSource : public ValueSourceAsset
{
    CORVANE_CLASS(EmptyValueSource, ValueSourceAsset)
    void Construct() { ValueSourceAsset::Construct(); }
    corvane::Array<System::Type*>* GetParameterTypes() override { return nullptr; }
    System::Type* ArgumentType() override { return nullptr; }
    bool IsTyped() override { return false; }
    bool SetArgument(corvane::Object*) override { return false; }
    corvane::Object* GetValue() override { return nullptr; }
    void SetValue(corvane::Object*) override {}
    corvane::Object* GetDefault() override { return nullptr; }
    bool Compare(corvane::Object*, corvane::Object*) override { return false; }
    corvane::Array<System::Type*>* GetOperandTypes() override { return nullptr; }
    corvane::Array<System::Type*>* GetValueTypes() override { return nullptr; }
};
}

// The methods are listed by name because Action() finds them through FindMethod, which needs them
// registered. EmptyValueSource registers Construct as ".ctor", the name constructors are looked up
// by.
CORVANE_DEFINE_CLASS(GameServiceFixtures::TimedActions, EngineApiFixture::EngineAssembly, "Tests", "TimedActions",
                     corvane::kClassPublic, CORVANE_METHOD(First), CORVANE_METHOD(Second), CORVANE_METHOD(Fails))
CORVANE_DEFINE_CLASS(GameServiceFixtures::EmptyValueSource, EngineApiFixture::EngineAssembly, "Tests",
                     "EmptyValueSource", corvane::kClassPublic,
                     CORVANE_METHOD_NAMED(".ctor", &GameServiceFixtures::EmptyValueSource::Construct))

namespace
{
using namespace ObjectServiceTestScripts;
using GameServiceFixtures::TimedActions;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class GameServicesOverEngineObjectsTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
        Calls().clear();
        TimedActions::s_Ran.clear();
        // Null lets the next use make a new runner. A destroyed runner left here would make
        // GetInstance answer null instead, as a test below shows.
        CoroutineRunner::s_Instance = nullptr;
    }
    // The handles are finalized as the collector would, so their records go.
    void TearDown() override
    {
        for (KestrumEngine::Coroutine* handle : m_Handles)
            handle->Finalize();
        // Releases the roots once the handles are finalized.
        m_Handles.clear();
        // The runner's game object is made by the runner itself, not by the test.
        if (KestrumEngine::Object::op_Implicit(CoroutineRunner::s_Instance))
            DestroyGameObjectHierarchy(*EngineGameObject(CoroutineRunner::s_Instance->get_gameObject()));
        // Also needed when the test destroyed the runner itself, since the pointer to the dead
        // script object would otherwise carry over into the next test.
        CoroutineRunner::s_Instance = nullptr;
        ObjectServiceTest::TearDown();
    }

    // Accepts null because a start answers null when there is no runner to use. The handle is
    // passed through, so a start can be wrapped in Keep inside an assertion.
    KestrumEngine::Coroutine* Keep(KestrumEngine::Coroutine* handle)
    {
        if (handle != nullptr)
            m_Handles.push_back(handle);
        return handle;
    }
    static KestrumEngine::GameObject* Twin(Kestrum::GameObject& gameObject)
    {
        return static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&gameObject));
    }
    // Both sides share the instance id, which leads from the script object back to the engine
    // object. Callers dereference the result, so the twin's engine object must still be alive.
    static Kestrum::GameObject* EngineGameObject(KestrumEngine::GameObject* twin)
    {
        return static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(twin->GetInstanceID()));
    }
    // The delegate has no target, as the actions are static. The name must be one of the methods
    // registered for TimedActions, because the lookup result is dereferenced at once.
    static System::Action* Action(const char* method)
    {
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<TimedActions>().FindMethod(method, 0)));
    }

    // A rooted container keeps the handles from being collected before TearDown has finalized
    // them.
    corvane::RootedVector<KestrumEngine::Coroutine*> m_Handles;
};

TEST_F(GameServicesOverEngineObjectsTest, InvokeAfterWaitsTheDelayThenTheEndOfThatFrameInBothArgumentOrders)
{
    EXPECT_NE(Keep(Coroutines::InvokeAfter(Action("First"), 0.0f)), nullptr);
    EXPECT_NE(Keep(Coroutines::InvokeAfter(0.5f, Action("Second"))), nullptr);
    EXPECT_THAT(TimedActions::s_Ran, IsEmpty()) << "nothing runs before the end of a frame";
    // The zero delay is due at the end of frame 1 and the half second at the end of frame 2; the
    // third frame shows that neither action runs again.
    m_Loop->RunFrames(3);
    EXPECT_THAT(TimedActions::s_Ran, ElementsAre("first f1 endofframe", "second f2 endofframe"));
}

TEST_F(GameServicesOverEngineObjectsTest, AnActionThatRaisesIsLoggedAndTheOthersStillRun)
{
    Keep(Coroutines::InvokeAfter(Action("First"), 0.0f));
    // The failing action is started between First and Second with the same delay, so Second's
    // entry in frame 1 shows that the exception did not stop what came after it.
    Keep(Coroutines::InvokeAfter(Action("Fails"), 0.0f));
    Keep(Coroutines::InvokeAfter(Action("Second"), 0.0f));
    // A null action is accepted at the start and fails when its delay is over, in frame 2.
    Keep(Coroutines::InvokeAfter(static_cast<System::Action*>(nullptr), 0.5f));
    Keep(Coroutines::InvokeAfter(0.5f, Action("Second")));
    // Made after the starts, so what it holds was logged while the frames ran.
    kestrum::test::LogEntryRecorder recorder;
    m_Loop->RunFrames(3);
    EXPECT_THAT(TimedActions::s_Ran,
                ElementsAre("first f1 endofframe", "second f1 endofframe", "second f2 endofframe"));
    std::vector<std::string> errors;
    // Other kinds of log entries are left out by testing the mode bit.
    for (const auto& entry : recorder.Entries())
        if ((entry.mode & kLogModeScriptingError) != 0)
            errors.push_back(entry.message);
    // Has to stop the test on a mismatch, as both elements are read below. They stand in time
    // order: the failing action in frame 1, the null one in frame 2.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("InvalidOperationException: CoroutineRunner.InvokeAfter: callback broke"));
    EXPECT_THAT(errors[1], HasSubstr("NullReferenceException: CoroutineRunner.InvokeAfter"));
}

TEST_F(GameServicesOverEngineObjectsTest, InvokeAfterOnStopsWithItsBehaviour)
{
    Kestrum::GameObject& kept = MakeObject("Kept");
    Kestrum::GameObject& doomed = MakeObject("Doomed");
    auto* keptBehaviour =
        static_cast<KestrumEngine::CorvaneBehaviour*>(AddScript(kept, Silent::CorvaneStaticClass()).GetInstance());
    auto* doomedBehaviour =
        static_cast<KestrumEngine::CorvaneBehaviour*>(AddScript(doomed, Silent::CorvaneStaticClass()).GetInstance());
    Keep(Coroutines::InvokeAfterOn(keptBehaviour, Action("First"), 0.5f));
    Keep(Coroutines::InvokeAfterOn(doomedBehaviour, Action("Second"), 0.5f));
    // One frame puts both coroutines into their wait without either being due, since half a second
    // ends in frame 2. The destruction then meets Second while it is pending.
    m_Loop->RunFrame();
    DestroyGameObjectHierarchy(doomed);
    m_Loop->RunFrames(2);
    EXPECT_THAT(TimedActions::s_Ran, ElementsAre("first f2 endofframe"));
    EXPECT_EQ(CoroutineRunner::s_Instance, nullptr) << "the behaviour's own coroutines need no runner";
    // A null behaviour raises in the call itself, so there is no handle to keep.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { Coroutines::InvokeAfterOn(nullptr, Action("First"), 0.0f); }),
              "NullReferenceException");
}

TEST_F(GameServicesOverEngineObjectsTest, TheRunnerIsMadeOnceOnFirstUseAndKeptAcrossSceneLoads)
{
    EXPECT_EQ(CoroutineRunner::s_Instance, nullptr);
    CoroutineRunner* runner = CoroutineRunner::GetInstance();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(runner));
    // The second call must return the runner made by the first.
    EXPECT_EQ(CoroutineRunner::GetInstance(), runner);
    KestrumEngine::GameObject* host = runner->get_gameObject();
    EXPECT_EQ(host->get_name()->ToUtf8(), CoroutineRunner::kGameObjectName);
    // The runner's host is looked for among the ids that survive a scene load; no scene is loaded
    // here.
    dynamic_array<int32_t> kept(MemoryLabel::DynamicArray);
    GetSceneManager()->CollectDontDestroyOnLoadObjects(kept);
    EXPECT_THAT(std::vector<int32_t>(kept.begin(), kept.end()), ::testing::Contains(host->GetInstanceID()));

    // A second runner destroys its own game object and leaves the instance alone.
    Kestrum::GameObject& second = MakeObject("SecondRunner");
    AddScript(second, CoroutineRunner::CorvaneStaticClass(), false);
    // Read before the frame runs, because the reference dangles once the second runner has
    // destroyed its game object.
    const int32_t secondID = second.GetInstanceID();
    m_Loop->RunFrame();
    EXPECT_EQ(FindRegisteredObjectOnMainThread(secondID), nullptr);
    EXPECT_EQ(CoroutineRunner::s_Instance, runner);
}

TEST_F(GameServicesOverEngineObjectsTest, OnceTheRunnerIsDestroyedStartsAnswerNullAndStopsDoNothing)
{
    CoroutineRunner* runner = CoroutineRunner::GetInstance();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(runner));
    // From here on s_Instance refers to a script object whose native part is gone. That is a
    // different state from null, in which the next start would make a runner.
    DestroyGameObjectHierarchy(*EngineGameObject(runner->get_gameObject()));
    EXPECT_EQ(Keep(Coroutines::InvokeAfter(Action("First"), 0.0f)), nullptr);
    EXPECT_EQ(CoroutineRunner::StartNamed(corvane::String::New("Anything")), nullptr);
    EXPECT_EQ(CoroutineRunner::GetInstance(), nullptr) << "no second runner is made";
    // These calls are checked by returning at all: a script exception from any of them would fail
    // the test.
    CoroutineRunner::StopAll();
    CoroutineRunner::StopNamed(corvane::String::New("Anything"));
    Coroutines::Stop(nullptr);
    m_Loop->RunFrames(2);
    EXPECT_THAT(TimedActions::s_Ran, IsEmpty());
}

TEST_F(GameServicesOverEngineObjectsTest, CoroutinesReachTheRunnerItsClassInstalledAndOnlyStartsMakeIt)
{
    // There is nothing to stop yet, so this shows that a stop does not create the runner it would
    // act on.
    Coroutines::Stop(nullptr);
    EXPECT_EQ(Coroutines::LiveRunner(), nullptr);
    EXPECT_EQ(CoroutineRunner::s_Instance, nullptr) << "a stop makes no runner";
    // Runner() makes the runner when there is none, while LiveRunner() just reports an existing
    // one. After the destruction below both must answer null.
    KestrumEngine::CorvaneBehaviour* runner = Coroutines::Runner();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(runner));
    EXPECT_EQ(runner, CoroutineRunner::s_Instance);
    EXPECT_EQ(Coroutines::LiveRunner(), runner);
    DestroyGameObjectHierarchy(*EngineGameObject(runner->get_gameObject()));
    EXPECT_EQ(Coroutines::Runner(), nullptr);
    EXPECT_EQ(Coroutines::LiveRunner(), nullptr);
}

TEST_F(GameServicesOverEngineObjectsTest, WithoutAnInstalledRunnerStartsAnswerNullAndStopsDoNothing)
{
    // The two sources are static and the other tests rely on them, so they are saved here and put
    // back further down. Use EXPECT in between: a failing ASSERT would return early and leave them
    // null for the tests that follow.
    const Coroutines::RunnerSource makeRunner = Coroutines::makeRunner;
    const Coroutines::RunnerSource liveRunner = Coroutines::liveRunner;
    Coroutines::makeRunner = nullptr;
    Coroutines::liveRunner = nullptr;
    EXPECT_EQ(Coroutines::Runner(), nullptr);
    EXPECT_EQ(Keep(Coroutines::InvokeAfter(Action("First"), 0.0f)), nullptr);
    Coroutines::Stop(nullptr);
    Coroutines::makeRunner = makeRunner;
    Coroutines::liveRunner = liveRunner;
    m_Loop->RunFrames(2);
    EXPECT_THAT(TimedActions::s_Ran, IsEmpty());
    EXPECT_EQ(CoroutineRunner::s_Instance, nullptr);
}

TEST_F(GameServicesOverEngineObjectsTest, StopAllEndsTheRunnersPendingActions)
{
    Keep(Coroutines::InvokeAfter(Action("First"), 0.5f));
    KestrumEngine::Coroutine* stopped = Keep(Coroutines::InvokeAfter(Action("Second"), 0.0f));
    // Second is stopped through its own handle before a frame has run, although its delay is zero.
    Coroutines::Stop(stopped);
    m_Loop->RunFrame();
    // First is due in frame 2, so after one frame StopAll meets it in the middle of its wait. The
    // two frames that follow go past the time at which it would have run.
    CoroutineRunner::StopAll();
    m_Loop->RunFrames(2);
    EXPECT_THAT(TimedActions::s_Ran, IsEmpty());
}

TEST_F(GameServicesOverEngineObjectsTest, BroadcastToRootsReachesEveryObjectWithoutAParentAndNeedsNoReceiver)
{
    Kestrum::GameObject& first = MakeObject("FirstRoot");
    Kestrum::GameObject& child = MakeObject("Child", &first);
    Kestrum::GameObject& second = MakeObject("SecondRoot");
    MakeObject("SilentRoot");
    AddScript(first, Greeter::CorvaneStaticClass());
    // The child can receive Hello just as the roots can, so its absence from the calls shows that
    // the broadcast does not go down the hierarchy. SilentRoot carries no script and stands for a
    // root without a receiver.
    AddScript(child, Greeter::CorvaneStaticClass());
    AddScript(second, Greeter::CorvaneStaticClass());
    kestrum::test::LogEntryRecorder recorder;
    GameLog::BroadcastToRoots(corvane::String::New("Hello"), corvane::String::New("all"));
    // The order in which the roots are reached is left open.
    EXPECT_THAT(Calls(),
                ::testing::UnorderedElementsAre("FirstRoot.Greeter.Hello(all)", "SecondRoot.Greeter.Hello(all)"));
    EXPECT_EQ(recorder.Count(), 0) << "objects without a receiver are no error";
}

TEST_F(GameServicesOverEngineObjectsTest, AsGameObjectAnswersTheObjectOrTheOwnerOfAScriptComponent)
{
    Kestrum::GameObject& holder = MakeObject("Holder");
    KestrumEngine::GameObject* twin = Twin(holder);
    // The script component is held as a plain object, the type AsGameObject has to tell apart by
    // itself.
    auto* script = static_cast<KestrumEngine::Object*>(AddScript(holder, Silent::CorvaneStaticClass()).GetInstance());
    EXPECT_EQ(GameUtil::AsGameObject(twin), twin);
    EXPECT_EQ(GameUtil::AsGameObject(script), twin);
    EXPECT_EQ(GameUtil::AsGameObject(twin->get_transform()), nullptr) << "an engine component is no script component";
    EXPECT_EQ(GameUtil::AsGameObject(nullptr), nullptr);
    // This destroys the native part; the script object can still be passed on, and must then yield
    // null rather than its former owner.
    KestrumEngine::Object::DestroyImmediate(script);
    EXPECT_EQ(GameUtil::AsGameObject(script), nullptr) << "a destroyed component has no owner";
}

TEST_F(GameServicesOverEngineObjectsTest, SetLayerRecursivelyReachesEveryDescendantInactiveOnesIncluded)
{
    Kestrum::GameObject& root = MakeObject("Root");
    Kestrum::GameObject& child = MakeObject("Child", &root);
    // Inactive and two levels below the root, so a walk that skipped inactive objects or stopped
    // at direct children would miss it.
    Kestrum::GameObject& hidden = MakeObject("Hidden", &child, false);
    Kestrum::GameObject& other = MakeObject("Other");
    LayerUtil::SetLayerRecursively(Twin(root), 5);
    for (Kestrum::GameObject* gameObject : {&root, &child, &hidden})
    {
        SCOPED_TRACE(gameObject->GetName());
        EXPECT_EQ(Twin(*gameObject)->get_layer(), 5);
    }
    // An object outside the hierarchy keeps layer 0.
    EXPECT_EQ(Twin(other)->get_layer(), 0);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { LayerUtil::SetLayerRecursively(nullptr, 5); }),
              "NullReferenceException");
}

TEST_F(GameServicesOverEngineObjectsTest, UnusedAssetsAreUnloadedOneFrameLater)
{
    // A lambda without captures can still reach a static local. It is cleared first because it
    // would keep its entries if the test ran again in the same process.
    static std::vector<int> s_Collections;
    s_Collections.clear();
    SetUnusedAssetCollection([](uint8_t flag) { s_Collections.push_back(flag); });
    AssetCleanup::UnloadUnusedAssetsNextFrame();
    // The existence of the preload manager serves as the sign that an unload was queued: absent
    // right after the call, present one frame later. The answers are stored because the manager is
    // released before they are checked.
    const bool queuedAtOnce = IsPreloadManagerCreated();
    m_Loop->RunFrame();
    const bool queuedNextFrame = IsPreloadManagerCreated();
    const bool collected = kestrum::test::RunFramesUntil(GetPreloadManager(), [] { return !s_Collections.empty(); });
    // Detached once the wait is over, so that a later unload does not reach this test's callback.
    SetUnusedAssetCollection(nullptr);
    ReleasePreloadManager();
    // Nothing holds the coroutine's handle or the operation's script object: the collector
    // finalizes them, which releases their native records.
    for (int i = 0; i < 3; ++i)
    {
        // Finalizing one object can let go of another, which a later collection has to find, so
        // the pair is run more than once.
        corvane::Collect();
        corvane::RunPendingFinalizers();
    }
    EXPECT_FALSE(queuedAtOnce);
    EXPECT_TRUE(queuedNextFrame);
    EXPECT_TRUE(collected);
}

TEST_F(GameServicesOverEngineObjectsTest, AValueSourceAssetStartsWithEmptyTextsAndOneEngineObject)
{
    kestrum::test::LogEntryRecorder recorder;
    // CreateInstance runs the ".ctor" registered for the class, which passes on to
    // ValueSourceAsset::Construct.
    auto* asset = KestrumEngine::ScriptableObject::CreateInstance<GameServiceFixtures::EmptyValueSource>();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(asset));
    m_Objects.push_back(asset->GetInstanceID());
    // The texts must be empty strings rather than null, and null has to stop the test before
    // ToUtf8 is called on it.
    ASSERT_NE(asset->m_Description, nullptr);
    ASSERT_NE(asset->m_ValueLabel, nullptr);
    EXPECT_EQ(asset->m_Description->ToUtf8(), "");
    EXPECT_EQ(asset->m_ValueLabel->ToUtf8(), "");
    EXPECT_EQ(recorder.Count(), 0) << "made through CreateInstance: the constructor registers nothing twice";
}
}
