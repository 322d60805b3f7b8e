/*
 * Creates engine objects the way scripts ask for them, from a game object name, a component type,
 * a script object type, a script name or an object already made with new, and checks the results
 * and the refusals. A test calls a creation function, follows the returned script object to its
 * engine object, and compares the script events or log entries that the call left. What a test
 * creates is noted by instance ID in the fixture's m_GameObjects and m_Objects lists. Anything
 * made outside NewObject and Track has to be noted there by the test itself.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptObjectCreation.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gmock/gmock.h>

using namespace BehaviourTestScripts;
using ::testing::ElementsAre;

namespace
{
class ScriptObjectCreationTest : public BehaviourTest
{
protected:
    static ScriptingObjectPtr TypeOf(const corvane::Class& klass) { return ScriptingClassGetTypeObject(&klass); }

    Kestrum::GameObject& NewObject(const char* name)
    {
        Kestrum::GameObject* gameObject = kestrum::test::NewGameObject(name);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    // The engine object behind a created script object, destroyed after the test.
    CorvaneBehaviour* Track(ScriptingObjectPtr wrapper)
    {
        const int32_t instanceID = ScriptingObjectGetInstanceID(wrapper);
        // An ID of 0 means that no engine object stands behind the script object, so nothing is
        // noted and the caller's null check ends the test.
        if (instanceID == 0)
            return nullptr;
        // Noted before the cast, so an engine object that turns out not to be a behaviour is still
        // in the list although the caller gets null.
        m_Objects.push_back(instanceID);
        return dynamic_cast<CorvaneBehaviour*>(FindRegisteredObjectOnMainThread(instanceID));
    }
};

TEST_F(ScriptObjectCreationTest, GameObjectsGetTheirNameAndATransform)
{
    // The cast gives both entries the type const char*; a bare nullptr beside a string literal
    // would leave the list without one element type.
    for (const char* name : {static_cast<const char*>(nullptr), "Named"})
    {
        Kestrum::GameObject* gameObject = CreateGameObjectFromScript(name);
        ASSERT_NE(gameObject, nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        EXPECT_STREQ(gameObject->GetName(), name != nullptr ? name : "New Game Object");
        EXPECT_NE(gameObject->QueryComponent<Transform>(), nullptr);
        EXPECT_TRUE(gameObject->IsActive());
    }
}

TEST_F(ScriptObjectCreationTest, AddingABehaviourClassWithoutAssetMakesOneAndRunsTheScript)
{
    Kestrum::GameObject& gameObject = NewObject("Holder");
    // Without this precondition the lookup after the call could find an older asset and would
    // prove nothing about the call making one.
    ASSERT_EQ(m_Manager->FindScriptAssetByClass(&RecordingScript::CorvaneStaticClass()), nullptr);
    ScriptingObjectPtr added = AddComponentFromScript(gameObject, TypeOf(RecordingScript::CorvaneStaticClass()));
    ASSERT_NE(added, nullptr);
    CorvaneScript* script = m_Manager->FindScriptAssetByClass(&RecordingScript::CorvaneStaticClass());
    ASSERT_NE(script, nullptr);
    // The asset came into being as a side effect of adding the component and is not returned, so
    // it is noted here by hand.
    m_Objects.push_back(script->GetInstanceID());
    auto* behaviour = gameObject.QueryComponent<CorvaneBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    // The script receives the very instance that the behaviour holds, not another object for the
    // same component.
    EXPECT_EQ(behaviour->GetInstance(), added);
    EXPECT_EQ(behaviour->GetScriptInstanceID(), script->GetInstanceID());
    EXPECT_STREQ(script->GetAssemblyName().c_str(), "ScriptingTests.dll");
    // No frame is run in this test, so both callbacks must have happened inside
    // AddComponentFromScript.
    EXPECT_THAT(EventsOf("RecordingScript"), ElementsAre("Awake f0 setup", "OnEnable f0 setup"));
}

TEST_F(ScriptObjectCreationTest, AddComponentRefusalsAreLogged)
{
    const struct
    {
        const char* name;
        ScriptingObjectPtr type;
        const char* message;
        int32_t mode;
        // True where the log entry must carry the game object's instance ID; otherwise the entry
        // must carry 0.
        bool gameObjectContext;
    } cases[] = {
        {"no type", nullptr, "AddComponent asking for invalid type", kLogModeWarning, false},
        {"not an engine type", TypeOf(NotAScript::CorvaneStaticClass()),
         "AddComponent asking for \"NotAScript\" which is not a Kestrum engine type.", kLogModeWarning, false},
        {"abstract engine class", TypeOf(EngineApiFixture::Behaviour::CorvaneStaticClass()),
         "Cannot add component of type 'Behaviour' because it is abstract. Add component of type that is derived "
         "from 'Behaviour' instead.",
         kLogModeLog, true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Kestrum::GameObject& gameObject = NewObject("Holder");
        // A recorder for each case keeps the count at one; a shared one would still hold the
        // entries of the cases before.
        kestrum::test::LogEntryRecorder entries;
        EXPECT_EQ(AddComponentFromScript(gameObject, test.type), nullptr);
        ASSERT_EQ(entries.Count(), 1);
        EXPECT_EQ(entries.Entries()[0].message, test.message);
        // The mask drops the other mode bits but keeps these three, so an entry that is both a
        // warning and an error fails.
        EXPECT_EQ(entries.Entries()[0].mode & (kLogModeWarning | kLogModeLog | kLogModeError), test.mode);
        EXPECT_EQ(entries.Entries()[0].instanceID, test.gameObjectContext ? gameObject.GetInstanceID() : 0);
        // The one component left is the transform that the object started with, so the refused
        // component was not half added.
        EXPECT_EQ(gameObject.GetComponentCount(), 1);
    }
}

TEST_F(ScriptObjectCreationTest, AScriptObjectFromItsTypeIsBoundResetAndAwoken)
{
    ScriptingObjectPtr created = CreateScriptableObjectFromType(TypeOf(AssetScript::CorvaneStaticClass()), true);
    CorvaneBehaviour* behaviour = Track(created);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetInstance(), created);
    // This is what sets a script object apart from an added component: it has a behaviour but no
    // game object.
    EXPECT_EQ(behaviour->GetGameObjectPtr(), nullptr);
    EXPECT_TRUE(behaviour->GetEnabled());
    EXPECT_THAT(EventsOf("AssetScript"), ElementsAre("Awake f0 setup", "OnEnable f0 setup"));

    EXPECT_EQ(CreateScriptableObjectFromType(nullptr, true), nullptr);
}

TEST_F(ScriptObjectCreationTest, AScriptObjectThatGetsNoInstanceIsNotLeftBehind)
{
    // Taken before the attempt, so an engine object made for the abstract class and then forgotten
    // would show up as a larger map.
    const size_t objectsBefore = GetInstanceIDMap()->size();
    kestrum::test::LogEntryRecorder entries;
    EXPECT_EQ(CreateScriptableObjectFromType(TypeOf(AbstractScript::CorvaneStaticClass()), true), nullptr);
    EXPECT_EQ(GetInstanceIDMap()->size(), objectsBefore);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_THAT(entries.Entries()[0].message, ::testing::HasSubstr("is abstract"));
}

TEST_F(ScriptObjectCreationTest, ScriptObjectsByNameNeedAnAssetScriptThatCompiled)
{
    // Both classes get an asset, so RecordingScript is refused for its base class and not for a
    // missing script.
    ScriptFor(AssetScript::CorvaneStaticClass());
    ScriptFor(RecordingScript::CorvaneStaticClass());
    const struct
    {
        const char* name;
        const char* error;
    } cases[] = {
        {"NoSuchScript", "Instance of NoSuchScript couldn't be created because there is no script with that name."},
        {"RecordingScript",
         "Instance of RecordingScript couldn't be created. The the script class needs to derive from "
         "ScriptableObject."},
        {"AssetScript", nullptr},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        kestrum::test::LogEntryRecorder entries;
        ScriptingObjectPtr created = CreateScriptableObjectFromName(test.name);
        if (test.error != nullptr)
        {
            EXPECT_EQ(created, nullptr);
            ASSERT_EQ(entries.Count(), 1);
            EXPECT_EQ(entries.Entries()[0].message, test.error);
            // Only the error bit is demanded here; other mode bits may be set beside it.
            EXPECT_EQ(entries.Entries()[0].mode & kLogModeError, kLogModeError);
            continue;
        }
        CorvaneBehaviour* behaviour = Track(created);
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->GetScriptClass(), &AssetScript::CorvaneStaticClass());
        EXPECT_EQ(entries.Count(), 0);
    }
    // Checked after the loop: of the three names one creates an object, so there is a single pair
    // of events.
    EXPECT_THAT(EventsOf("AssetScript"), ElementsAre("Awake f0 setup", "OnEnable f0 setup"));
}

TEST_F(ScriptObjectCreationTest, AScriptObjectMadeWithNewWarnsAndGetsItsEngineObjectOnce)
{
    // Made before the recorder starts, so the entries counted below come from
    // CreateScriptableObjectFromConstructor alone.
    ScriptingObjectPtr made = ScriptingObjectNew(&AssetScript::CorvaneStaticClass());
    kestrum::test::LogEntryRecorder entries;
    CreateScriptableObjectFromConstructor(made);
    CorvaneBehaviour* behaviour = Track(made);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetInstance(), made);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Entries()[0].message, "BehaviourTests.AssetScript must be instantiated using the "
                                            "ScriptableObject.CreateInstance method instead of new AssetScript.");
    EXPECT_EQ(entries.Entries()[0].mode & kLogModeWarning, kLogModeWarning);

    // The object already has its engine object, so a second call must neither warn again nor
    // repeat Awake and OnEnable.
    CreateScriptableObjectFromConstructor(made);
    EXPECT_EQ(entries.Count(), 1);
    EXPECT_THAT(EventsOf("AssetScript"), ElementsAre("Awake f0 setup", "OnEnable f0 setup"));
}
}
