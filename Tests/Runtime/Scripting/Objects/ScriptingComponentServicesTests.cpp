/*
 * Covers what the scripting side provides to game objects: adding, cloning and destroying script
 * behaviours, honouring component attributes, answering questions about script assets and turning
 * instance IDs into script objects. The classes at the top carry the attributes under test,
 * attached where they are registered and not in their bodies. Tests go through AddComponent and
 * similar engine calls or ask GetScriptComponentServices directly, then read the script events,
 * the component order or the recorded log. Those services are there only while the script manager
 * lives.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Serialization/Lifetime/CloneObject.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "ScriptAPI/Attributes/ComponentAttributes.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace BehaviourTestScripts;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace BehaviourTestScripts
{
// Asks for a RecordingScript beside it.
class RequiringScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(RequiringScript, EngineApiFixture::CorvaneBehaviour)
};
// Allowed once per game object.
class SingleScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(SingleScript, EngineApiFixture::CorvaneBehaviour)
};
// A requirement whose attribute cannot be made: reading it raises.
class RaisingRequirementAttribute : public KestrumEngine::RequiredComponentAttribute
{
    CORVANE_CLASS(RaisingRequirementAttribute, KestrumEngine::RequiredComponentAttribute)
    void Construct()
    {
        // Registered below under the name .ctor, so this runs when the attribute object is made
        // and the exception reaches whoever reads the attributes.
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "attribute helper failed");
    }
};
// Carries the raising attribute, so asking for its required components runs into the exception.
class BrokenRequirementScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(BrokenRequirementScript, EngineApiFixture::CorvaneBehaviour)
};
}

// The type argument names the class to add beside RequiringScript, here RecordingScript.
CORVANE_DEFINE_CLASS(BehaviourTestScripts::RequiringScript, ScriptingTestClasses::ScriptingTestsAssembly,
                     "BehaviourTests", "RequiringScript", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::RequiredComponentAttribute>(
                         corvane::TypeArgument<BehaviourTestScripts::RecordingScript>())))
CORVANE_DEFINE_CLASS(BehaviourTestScripts::SingleScript, ScriptingTestClasses::ScriptingTestsAssembly, "BehaviourTests",
                     "SingleScript", corvane::kClassPublic,
                     corvane::ClassAttributes<KestrumEngine::SingleInstanceComponentAttribute>())
CORVANE_DEFINE_CLASS(BehaviourTestScripts::RaisingRequirementAttribute, ScriptingTestClasses::ScriptingTestsAssembly,
                     "BehaviourTests", "RaisingRequirementAttribute", corvane::kClassPublic,
                     CORVANE_METHOD_NAMED(".ctor", &BehaviourTestScripts::RaisingRequirementAttribute::Construct))
CORVANE_DEFINE_CLASS(BehaviourTestScripts::BrokenRequirementScript, ScriptingTestClasses::ScriptingTestsAssembly,
                     "BehaviourTests", "BrokenRequirementScript", corvane::kClassPublic,
                     corvane::ClassAttributes<BehaviourTestScripts::RaisingRequirementAttribute>())

namespace
{
class ScriptingComponentServicesTest : public BehaviourTest
{
protected:
    Kestrum::GameObject& NewObject(const char* name)
    {
        Kestrum::GameObject* gameObject = kestrum::test::NewGameObject(name);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    // Gives null when the component at the index is not a script behaviour, as with the transform
    // at index 0.
    static CorvaneBehaviour* BehaviourAt(const Kestrum::GameObject& gameObject, int index)
    {
        return dynamic_cast<CorvaneBehaviour*>(gameObject.GetComponentAtIndex(index));
    }

    // Compares the whole event text, with its frame and phase, so "Update f2 update" does not
    // count an update of frame 1. Events are gathered by class name, so two behaviours of the same
    // class are counted together.
    static long CountEvents(const std::string& who, const std::string& event)
    {
        const std::vector<std::string> events = EventsOf(who);
        return std::count(events.begin(), events.end(), event);
    }
};

TEST_F(ScriptingComponentServicesTest, AreInstalledWhileTheScriptManagerLives)
{
    EXPECT_NE(GetScriptComponentServices(), nullptr);
    // The services must go away with the manager, or callers would be left with services that have
    // no manager behind them.
    DestroyManager();
    EXPECT_EQ(GetScriptComponentServices(), nullptr);
    // Loads a manager again, which must install the services a second time.
    LoadFullManager();
    EXPECT_NE(GetScriptComponentServices(), nullptr);
}

TEST_F(ScriptingComponentServicesTest, AScriptBehaviourAddedAtRunTimeRunsItsScript)
{
    Kestrum::GameObject& gameObject = NewObject("Added");
    CoreString error;
    Kestrum::Component* added =
        AddComponent(gameObject, CorvaneBehaviour::kClassID, &RecordingScript::CorvaneStaticClass(), &error);
    // Prints the reason given by AddComponent if the behaviour was refused.
    ASSERT_NE(added, nullptr) << error.c_str();
    EXPECT_EQ(static_cast<CorvaneBehaviour*>(added)->GetScriptClass(), &RecordingScript::CorvaneStaticClass());
    // One frame takes the counter from 0 to 1. Awake and OnEnable carry f0 because they ran while
    // the component was being added; Start waits for the frame and comes before the first
    // FixedUpdate.
    m_Loop->RunFrame();
    EXPECT_THAT(EventsOf("RecordingScript"),
                ElementsAre("Awake f0 setup", "OnEnable f0 setup", "Start f1 startup", "FixedUpdate f1 fixed",
                            "Update f1 update", "LateUpdate f1 late"));
}

TEST_F(ScriptingComponentServicesTest, AClonedBehaviourRunsTheSourcesScript)
{
    CorvaneBehaviour& source = AttachScript(RecordingScript::CorvaneStaticClass());
    // Lets the source finish its own Awake and first update, so that later events can be told
    // apart from those of the clone.
    m_Loop->RunFrame();
    auto* clone = dynamic_cast<Kestrum::GameObject*>(CloneSingle(*source.GetGameObjectPtr()));
    ASSERT_NE(clone, nullptr);
    // The clone was not made through NewObject, so its ID is noted here.
    m_GameObjects.push_back(clone->GetInstanceID());
    CorvaneBehaviour* cloned = clone->QueryComponent<CorvaneBehaviour>();
    ASSERT_NE(cloned, nullptr);
    // The clone shares the script asset of its source, but the checks below require a script
    // instance of its own.
    EXPECT_EQ(cloned->GetScriptInstanceID(), source.GetScriptInstanceID());
    EXPECT_EQ(cloned->GetScriptClass(), &RecordingScript::CorvaneStaticClass());
    EXPECT_NE(cloned->GetInstance(), nullptr);
    EXPECT_NE(cloned->GetInstance(), source.GetInstance());
    m_Loop->RunFrame();
    // The source awoke in frame 0, so an Awake after frame 1 can only be the clone's.
    EXPECT_EQ(CountEvents("RecordingScript", "Awake f1 endofframe"), 1);
    // One update from the source and one from the clone, both in frame 2.
    EXPECT_EQ(CountEvents("RecordingScript", "Update f2 update"), 2);
}

TEST_F(ScriptingComponentServicesTest, DestroyingABehaviourAgainFromItsOnDestroyIsRefused)
{
    CorvaneBehaviour& behaviour = AttachScript(RecordingScript::CorvaneStaticClass());
    // Read in advance, because the behaviour is gone by the time the ID is looked up.
    const int32_t behaviourID = behaviour.GetInstanceID();
    // Runs inside the outer destroy call, while the behaviour still exists, so using the captured
    // reference is valid here.
    SetHook("OnDestroy", [&behaviour] { DestroyObjectHighLevel(&behaviour); });
    kestrum::test::LogEntryRecorder entries;
    DestroyObjectHighLevel(&behaviour);
    EXPECT_EQ(FindRegisteredObjectOnMainThread(behaviourID), nullptr);
    // A count of one shows that the nested call was turned away before it could start OnDestroy
    // again.
    EXPECT_EQ(CountEvents("RecordingScript", "OnDestroy f0 setup"), 1);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_THAT(entries.Entries()[0].message, HasSubstr("Destroying object multiple times"));
}

TEST_F(ScriptingComponentServicesTest, AnAssetScriptIsDisabledBeforeItIsUnloaded)
{
    CorvaneBehaviour& behaviour = AssetBehaviour(AssetScript::CorvaneStaticClass());
    // Calls the service directly, so OnDisable is recorded without a frame being run.
    GetScriptComponentServices()->CallBehaviourOnDisable(behaviour);
    EXPECT_THAT(EventsOf("AssetScript"), ElementsAre("Awake f0 setup", "OnEnable f0 setup", "OnDisable f0 setup"));
}

TEST_F(ScriptingComponentServicesTest, AnswersAboutScriptAssets)
{
    IScriptComponentServices& services = *GetScriptComponentServices();
    const CorvaneScript& script = ScriptFor(AssetScript::CorvaneStaticClass());
    const int32_t asset = services.GetScriptAssetForClass(&AssetScript::CorvaneStaticClass());
    EXPECT_EQ(asset, script.GetInstanceID());
    EXPECT_EQ(services.GetScriptAssetForClassName("AssetScript"), asset);
    // An unknown name gives 0, the ID that stands for no object.
    EXPECT_EQ(services.GetScriptAssetForClassName("NoSuchScript"), 0);
    // RecordingScript is a known class, but no asset was made for it in this test, so the answer
    // is also 0.
    EXPECT_EQ(services.GetScriptAssetForClass(&RecordingScript::CorvaneStaticClass()), 0);
    EXPECT_EQ(services.GetScriptClassOfAsset(asset), &AssetScript::CorvaneStaticClass());
    EXPECT_EQ(services.GetScriptKind(asset), 1);
    EXPECT_FALSE(services.IsEditorScript(asset));
    EXPECT_STREQ(services.GetClassNamespace(&AssetScript::CorvaneStaticClass()), "BehaviourTests");
}

TEST_F(ScriptingComponentServicesTest, RequiredScriptsAreAddedFirst)
{
    ScriptFor(RecordingScript::CorvaneStaticClass());
    Kestrum::GameObject& gameObject = NewObject("Requiring");
    CoreString error;
    // The component returned is the one asked for, not the one added on its behalf.
    Kestrum::Component* added =
        AddComponent(gameObject, CorvaneBehaviour::kClassID, &RequiringScript::CorvaneStaticClass(), &error);
    ASSERT_NE(added, nullptr) << error.c_str();
    // After the transform.
    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    // The index shows the order of adding: the transform is 0, the required RecordingScript 1 and
    // RequiringScript 2.
    ASSERT_NE(BehaviourAt(gameObject, 1), nullptr);
    EXPECT_EQ(BehaviourAt(gameObject, 1)->GetScriptClass(), &RecordingScript::CorvaneStaticClass());
    EXPECT_EQ(BehaviourAt(gameObject, 2), added);
}

TEST_F(ScriptingComponentServicesTest, ARaisingAttributeHelperIsLoggedAndRequiresNothing)
{
    kestrum::test::LogEntryRecorder entries;
    // The exception must not escape to the caller; it becomes a log entry and the class counts as
    // having no requirements.
    EXPECT_EQ(CorvaneBehaviour::GetRequiredComponents(&BrokenRequirementScript::CorvaneStaticClass()), nullptr);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_THAT(entries.Entries()[0].message, HasSubstr("attribute helper failed"));
    // SingleScript has an attribute, but not one that requires a component, so null is also the
    // ordinary answer.
    EXPECT_EQ(CorvaneBehaviour::GetRequiredComponents(&SingleScript::CorvaneStaticClass()), nullptr);
}

TEST_F(ScriptingComponentServicesTest, AScriptAllowedOnceIsRefusedTheSecondTime)
{
    Kestrum::GameObject& gameObject = NewObject("Single");
    CoreString error;
    EXPECT_NE(AddComponent(gameObject, CorvaneBehaviour::kClassID, &SingleScript::CorvaneStaticClass(), &error),
              nullptr);
    // The same call as before; the SingleScript already on the object is what makes it fail.
    EXPECT_EQ(AddComponent(gameObject, CorvaneBehaviour::kClassID, &SingleScript::CorvaneStaticClass(), &error),
              nullptr);
    EXPECT_STREQ(error.c_str(),
                 "Can't add 'SingleScript' to Single because a 'SingleScript' is already added to the game object!");
    // The transform and the first SingleScript; the refused one left nothing behind.
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
}

TEST_F(ScriptingComponentServicesTest, StoredReferencesTurnIntoScriptObjects)
{
    CorvaneBehaviour& behaviour = AttachScript(RecordingScript::CorvaneStaticClass());
    struct Case
    {
        int32_t instanceID;
        uint32_t options;
        ScriptingObjectPtr expected;
    };
    // Covers no reference (0), a live behaviour and an ID that belongs to no object, each with and
    // without leave to load. An unknown ID gives null in both modes, the same as no reference.
    const Case cases[] = {
        {0, kNoTransferOptions, nullptr},
        {0, kResolveReferencesWithLoad, nullptr},
        {behaviour.GetInstanceID(), kNoTransferOptions, behaviour.GetInstance()},
        {behaviour.GetInstanceID(), kResolveReferencesWithLoad, behaviour.GetInstance()},
        {-123456, kNoTransferOptions, nullptr},
        {-123456, kResolveReferencesWithLoad, nullptr},
    };
    for (const Case& test : cases)
    {
        // Names the ID and the options in a failure, as the cases have no name of their own.
        SCOPED_TRACE(::testing::Message() << test.instanceID << " options " << test.options);
        EXPECT_EQ(ScriptingObjectFromInstanceID(test.instanceID, nullptr, test.options), test.expected);
    }
}
}
