/*
 * Follows script behaviours from attachment through enabling, frames and disabling to destruction,
 * and compares the recorded script events, each stamped with frame and loop phase, with the
 * expected sequence. Hooks let a test act from inside a script call, for instance to destroy the
 * game object there, which shows that the steps after the call are dropped. Awake and OnEnable run
 * while a behaviour is being attached, so hooks and log recorders that are to catch them must be
 * in place earlier. Further tests cover log messages, the enabled binding, scene queries and the
 * saving of script fields.
 */
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/FieldSerialization/BinaryStreamFieldCommands.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace BehaviourTestScripts;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
struct LifeCycleCase
{
    const char* name;
    // A getter and not the class itself, so the class is asked for after the case's own SetUp; its
    // address also identifies the case whose Awake throws.
    const corvane::Class& (*klass)();
    // Used only when the script is attached to a game object; asset behaviours ignore it.
    bool enabled;
    bool assetScript;
    std::vector<std::string> events;
};

// Start comes once, before the first FixedUpdate, and frame 2 repeats just the three frame calls.
// A disabled behaviour still gets Awake but nothing after it, and an asset script gets Awake and
// OnEnable but no Start and no frame calls.
TEST_F(BehaviourTest, MessagesFollowTheLifeCycleFrameByFrame)
{
    const LifeCycleCase cases[] = {
        {"enabled on an active object",
         &RecordingScript::CorvaneStaticClass,
         true,
         false,
         {"Awake f0 setup", "OnEnable f0 setup", "Start f1 startup", "FixedUpdate f1 fixed", "Update f1 update",
          "LateUpdate f1 late", "FixedUpdate f2 fixed", "Update f2 update", "LateUpdate f2 late"}},
        {"disabled on an active object", &RecordingScript::CorvaneStaticClass, false, false, {"Awake f0 setup"}},
        {"asset script", &AssetScript::CorvaneStaticClass, true, true, {"Awake f0 setup", "OnEnable f0 setup"}},
        // Disabling after the exception takes it out of its lists, which runs OnDisable.
        {"Awake throws",
         &ThrowingAwakeScript::CorvaneStaticClass,
         true,
         false,
         {"Awake f0 setup", "OnDisable f0 setup"}},
    };
    for (const LifeCycleCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each case needs its own frame count and event log; tearing down first matches the SetUp
        // the framework has already done.
        TearDown();
        SetUp();
        // Must exist before the behaviour is created, because Awake runs, and throws, during the
        // attachment.
        kestrum::test::LogEntryRecorder entries;
        CorvaneBehaviour& behaviour =
            test.assetScript ? AssetBehaviour(test.klass()) : AttachScript(test.klass(), test.enabled);
        m_Loop->RunFrames(2);
        EXPECT_THAT(EventsOf(test.klass().GetName()), ElementsAreArray(test.events));
        // The exception is caught and logged once with the behaviour's instance ID, and the
        // behaviour ends up disabled, so the two frames run nothing on it.
        if (test.klass == &ThrowingAwakeScript::CorvaneStaticClass)
        {
            EXPECT_FALSE(behaviour.GetEnabled());
            ASSERT_EQ(entries.Count(), 1);
            EXPECT_THAT(entries.Entries()[0].message, ::testing::HasSubstr("Awake failed"));
            EXPECT_EQ(entries.Entries()[0].instanceID, behaviour.GetInstanceID());
        }
    }
}

// The update of frame 1 is already under way when the behaviour is enabled, so it misses that
// Update. Its Start follows in the update pass of the same frame, in time for LateUpdate, and from
// frame 2 it gets the full set.
TEST_F(BehaviourTest, ABehaviourEnabledDuringUpdateStartsInThatFrameAndUpdatesFromTheNext)
{
    AttachScript(CoroutineScript::CorvaneStaticClass());
    CorvaneBehaviour& late = AttachScript(RecordingScript::CorvaneStaticClass(), false);
    // Fired by the CoroutineScript's Update, since the recording script is still disabled and gets
    // none.
    SetHook("Update", [&late] { late.SetEnabled(true); });
    m_Loop->RunFrames(2);
    EXPECT_THAT(EventsOf("RecordingScript"),
                ElementsAre("Awake f0 setup", "OnEnable f1 update", "Start f1 updatepass", "LateUpdate f1 late",
                            "FixedUpdate f2 fixed", "Update f2 update", "LateUpdate f2 late"));
}

TEST_F(BehaviourTest, AStartRunByTheFirstFrameCallThatDestroysTheBehaviourSkipsThatCall)
{
    // Enabled during the start pass, the newcomer's start step runs inside its first FixedUpdate.
    AttachScript(CoroutineScript::CorvaneStaticClass());
    CorvaneBehaviour& newcomer = AttachScript(RecordingScript::CorvaneStaticClass(), false);
    Kestrum::GameObject* gameObject = newcomer.GetGameObjectPtr();
    // Two hooks under one name, used in turn: the first fires in the CoroutineScript's Start and
    // enables the newcomer, then plants the second, which fires in the newcomer's own Start and
    // destroys its game object.
    SetHook("Start", [&newcomer, gameObject] {
        newcomer.SetEnabled(true);
        SetHook("Start", [gameObject] { DestroyGameObjectHierarchy(*gameObject); });
    });
    m_Loop->RunFrames(2);
    // Start is stamped "fixed" because it ran on the way into FixedUpdate. No FixedUpdate event
    // follows, so the call was given up once its behaviour had gone.
    EXPECT_THAT(EventsOf("RecordingScript"), ElementsAre("Awake f0 setup", "OnEnable f1 startup", "Start f1 fixed",
                                                         "OnDisable f1 fixed", "OnDestroy f1 fixed"));
}

// Disabled between the frames, the behaviour gets no events in frame 2. The later destruction adds
// OnDestroy alone: OnDisable has already run and is not repeated.
TEST_F(BehaviourTest, DisablingCallsOnDisableAndDestroyingCallsOnDestroy)
{
    CorvaneBehaviour& behaviour = AttachScript(RecordingScript::CorvaneStaticClass());
    m_Loop->RunFrame();
    behaviour.SetEnabled(false);
    m_Loop->RunFrame();
    DestroyGameObjectOf(behaviour);
    EXPECT_THAT(EventsOf("RecordingScript"),
                ElementsAre("Awake f0 setup", "OnEnable f0 setup", "Start f1 startup", "FixedUpdate f1 fixed",
                            "Update f1 update", "LateUpdate f1 late", "OnDisable f1 endofframe",
                            "OnDestroy f2 endofframe"));
}

// Script code may destroy its own game object from any message; nothing after the call may touch
// the behaviour then, and it receives nothing more.
TEST_F(BehaviourTest, DestroyingTheGameObjectInsideAScriptCallStopsTheRemainingSteps)
{
    const struct
    {
        const char* method;
        std::vector<std::string> events;
    } cases[] = {
        {"OnEnable", {"Awake f0 setup", "OnEnable f0 setup", "OnDisable f0 setup", "OnDestroy f0 setup"}},
        {"Start",
         {"Awake f0 setup", "OnEnable f0 setup", "Start f1 startup", "OnDisable f1 startup", "OnDestroy f1 startup"}},
        {"Update",
         {"Awake f0 setup", "OnEnable f0 setup", "Start f1 startup", "FixedUpdate f1 fixed", "Update f1 update",
          "OnDisable f1 update", "OnDestroy f1 update"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.method);
        TearDown();
        SetUp();
        // Attached disabled, so that the hook can be planted before OnEnable runs.
        CorvaneBehaviour& behaviour = AttachScript(RecordingScript::CorvaneStaticClass(), false);
        Kestrum::GameObject* gameObject = behaviour.GetGameObjectPtr();
        SetHook(test.method, [gameObject] { DestroyGameObjectHierarchy(*gameObject); });
        // In the OnEnable case the game object is destroyed inside this call, so the behaviour
        // reference must not be used after it; only the loop and the event log are.
        behaviour.SetEnabled(true);
        m_Loop->RunFrames(2);
        EXPECT_THAT(EventsOf("RecordingScript"), ElementsAreArray(test.events));
    }
}

// The first report lacks the game object's name and the second gives it. A behaviour without a
// game object is reported as '<null>', and setting the script twice gives that named report once,
// not twice.
TEST_F(BehaviourTest, AMissingScriptIsReportedWithItsGameObjectName)
{
    CorvaneScript& missing = ScriptFor(RecordingScript::CorvaneStaticClass());
    // Points the script asset at a class that does not exist, so resolving it leaves a valid asset
    // without a script class; that is the state the reports are about.
    missing.Init(CoreString(), "NoSuchClass", "Nowhere", "Nothing.dll", false);
    missing.Resolve();
    ASSERT_EQ(missing.GetScriptClass(), nullptr);

    CorvaneBehaviour& onObject = AttachScript(RecordingScript::CorvaneStaticClass());
    onObject.SetScript(missing.GetInstanceID());
    EXPECT_EQ(m_Log->Count("The referenced script on this Behaviour is missing!"), 1);
    onObject.SetScript(missing.GetInstanceID());
    EXPECT_EQ(m_Log->Count("The referenced script on this Behaviour (Game Object 'RecordingScript') is missing!"), 1);

    CorvaneBehaviour& detached = AssetBehaviour(AssetScript::CorvaneStaticClass());
    detached.SetScript(missing.GetInstanceID());
    detached.SetScript(missing.GetInstanceID());
    EXPECT_EQ(m_Log->Count("The referenced script on this Behaviour (Game Object '<null>') is missing!"), 1);
}

// The second call is a logged no-op: OnDestroy must reach the script once even when the
// destruction hook is run again.
TEST_F(BehaviourTest, ASecondDestructionHookLogsAndRunsNothing)
{
    CorvaneBehaviour& behaviour = AttachScript(RecordingScript::CorvaneStaticClass());
    behaviour.PrepareForDestruction();
    behaviour.PrepareForDestruction();
    EXPECT_EQ(m_Log->Count("DestroyImmediate should not be called on the same game object when destroying a "
                           "CorvaneBehaviour"),
              1);
    EXPECT_EQ(std::count(ScriptEvents().begin(), ScriptEvents().end(), "RecordingScript.OnDestroy f0 setup"), 1);
}

// The size of the value counts, not its sign: -0.5 enables, while 0.0005 and -0.0005 both count as
// zero. The cases alternate, starting from an enabled behaviour, so a SetValue that changed
// nothing would fail at once.
TEST_F(BehaviourTest, TheEnabledBindingSwitchesAroundZero)
{
    CorvaneBehaviour& behaviour = AttachScript(RecordingScript::CorvaneStaticClass());
    const CorvaneBehaviourPropertyBinding binding;
    const struct
    {
        float value;
        bool enabled;
    } cases[] = {{0.0005f, false}, {-0.5f, true}, {0.0f, false}, {0.002f, true}, {-0.0005f, false}};
    for (const auto& test : cases)
    {
        binding.SetValue(behaviour, test.value);
        EXPECT_EQ(behaviour.GetEnabled(), test.enabled) << test.value;
        // Reading gives back the state and not the number written: after -0.5 it returns 1.
        EXPECT_EQ(binding.GetValue(behaviour), test.enabled ? 1.0f : 0.0f);
    }
    // The binding is offered for "m_Enabled" when the second argument is false; the same name with
    // true, or another name, is turned down.
    EXPECT_TRUE(binding.GenerateBinding("m_Enabled", false));
    EXPECT_FALSE(binding.GenerateBinding("m_Enabled", true));
    EXPECT_FALSE(binding.GenerateBinding("m_Name", false));
}

// A script behaviour whose stored length disagrees with what it reads names its script's class in
// the load message when it has a script asset, and an unknown script otherwise.
TEST_F(BehaviourTest, ALengthMismatchMessageNamesTheBehavioursScriptWhenItHasOne)
{
    CorvaneBehaviour& withScript = AssetBehaviour(RecordingScript::CorvaneStaticClass());
    // Produced bare, with no script set, so there is no class name for the message to use.
    auto* withoutScript = static_cast<CorvaneBehaviour*>(
        ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    const struct
    {
        CorvaneBehaviour* behaviour;
        const char* description;
    } cases[] = {
        {&withScript, "probably RecordingScript?"},
        {withoutScript, "script unknown or not yet loaded"},
    };
    for (const auto& test : cases)
    {
        kestrum::test::LogEntryRecorder log;
        // The stored length comes first and the length read second: 40 and 32 appear in the
        // message as "Read 32 bytes but expected 40 bytes".
        ReportMismatchedSerialization(kScriptBehaviourClassID, 40, 32, *test.behaviour);
        const std::vector<kestrum::test::LogEntryRecorder::Entry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].message,
                  std::string("A script behaviour (") + test.description +
                      ") has a different serialization layout when loading. (Read 32 bytes but expected 40 bytes)\n"
                      "Did you #ifdef KESTRUM_EDITOR a section of your serialized properties in any of your "
                      "scripts?");
    }
    // Made here directly through the class registry, so the test deletes it itself.
    DeleteObjectImmediately(withoutScript);
}

// The description carries the namespace, while the name used in messages is the class alone.
TEST_F(BehaviourTest, DescriptionsNameNamespaceAndClass)
{
    CorvaneBehaviour& behaviour = AttachScript(RecordingScript::CorvaneStaticClass());
    EXPECT_EQ(behaviour.GetDescription(), "BehaviourTests.RecordingScript");
    EXPECT_EQ(behaviour.GetClassNameForMessages(), "RecordingScript");
    EXPECT_EQ(behaviour.GetScriptKind(), 0);
}
}

namespace
{
// The behaviour is attached disabled and is found all the same.
TEST_F(BehaviourTest, SceneQueriesFindAndDescribeScriptBehavioursByTheirScriptClass)
{
    CorvaneBehaviour& behaviour = AttachScript(ThrowingAwakeScript::CorvaneStaticClass(), false);
    Kestrum::GameObject& gameObject = *behaviour.GetGameObjectPtr();
    // The game object's name comes first, then the script's namespace and class in brackets.
    EXPECT_EQ(GetObjectDescription(&behaviour), CoreString("ThrowingAwakeScript (BehaviourTests.ThrowingAwakeScript)"));
    // A script of the base class finds the derived one; an unrelated script finds nothing.
    EXPECT_EQ(GetComponentOfScriptClass(gameObject, CorvaneBehaviour::kClassID,
                                        &ScriptFor(RecordingScript::CorvaneStaticClass())),
              &behaviour);
    EXPECT_EQ(GetComponentOfScriptClass(gameObject, CorvaneBehaviour::kClassID,
                                        &ScriptFor(AssetScript::CorvaneStaticClass())),
              nullptr);
    // For the script behaviour class a null script matches nothing, although a script behaviour is
    // present. For the Behaviour class below, the match goes by engine class, so the same null
    // does no harm.
    EXPECT_EQ(GetComponentOfScriptClass(gameObject, CorvaneBehaviour::kClassID, nullptr), nullptr);
    EXPECT_EQ(GetComponentOfScriptClass(gameObject, Behaviour::kClassID, nullptr), &behaviour);
}
}

namespace
{
// The script instance's fields follow the behaviour's own in the stream and come back on reading.
TEST_F(BehaviourTest, ASavedAndReloadedBehaviourKeepsItsScriptFields)
{
    RegisterBinaryStreamFieldCommands();
    CorvaneBehaviour& behaviour = AttachScript(SavedFieldsScript::CorvaneStaticClass());
    // Reading fills the same script instance again, so this pointer stays good for the checks
    // after the reload.
    auto* fields = static_cast<SavedFieldsScript*>(behaviour.GetInstance());
    fields->count = 42;
    fields->title = corvane::String::New("saved");
    fields->weights = corvane::Array<float>::New(2);
    (*fields->weights)[0] = 0.5f;
    (*fields->weights)[1] = 2.0f;

    const kestrum::test::Bytes bytes = kestrum::test::WriteStreamed(behaviour);
    kestrum::test::Bytes tail = {42, 0, 0, 0, 5, 0, 0, 0, 's', 'a', 'v', 'e', 'd', 0, 0, 0, 2, 0, 0, 0};
    // Guards the comparison below, which starts 28 bytes before the end: 20 for the tail and 8 for
    // the two floats of weights behind it.
    ASSERT_GE(bytes.size(), tail.size() + 8);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - 8 - static_cast<ptrdiff_t>(tail.size())))
        << "the script fields close the behaviour's data";

    // The fields are wiped between writing and reading, so the values checked below can only have
    // come from the stream.
    fields->count = 0;
    fields->title = nullptr;
    fields->weights = nullptr;
    // The read must use up exactly the bytes that were written; a field skipped or read twice
    // would shift this count.
    EXPECT_EQ(kestrum::test::ReadStreamed<StreamedReader>(behaviour, bytes), bytes.size());
    EXPECT_EQ(fields->count, 42);
    ASSERT_NE(fields->title, nullptr);
    EXPECT_EQ(fields->title->ToUtf8(), "saved");
    ASSERT_NE(fields->weights, nullptr);
    ASSERT_EQ(fields->weights->GetLength(), 2u);
    EXPECT_EQ((*fields->weights)[1], 2.0f);
}
}
