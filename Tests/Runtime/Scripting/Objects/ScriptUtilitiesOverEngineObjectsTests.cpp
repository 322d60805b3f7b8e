/*
 * Runs the generic script utilities for event dispatch, component lookup, object search and
 * tracked jobs against engine objects. Tests build the objects on the engine side, pass their
 * script counterparts from Twin to a utility, and read the outcome from Calls(), from the returned
 * objects or from the two helper classes. CountedJob and ExceptionRecorder keep their findings in
 * static members, which outlive a test, so a test resets them before relying on them.
 */
#include "Game/Views/Services/AttachTrackedJob.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Logging/LogOutput.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Support/ScopedScriptLogOutput.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"

#include <gmock/gmock.h>

// The generic utilities of the UI, store and game scripts over real engine objects carrying the
// object-service test scripts (Greeter implements IGreeter, Silent handles nothing).

namespace ScriptUtilityFixtures
{
// A tracked job that counts how often it was made.
class CountedJob : public TrackedJob
{
    CORVANE_CLASS(CountedJob, TrackedJob)
    static CountedJob* Create()
    {
        // Counting here lets the test tell how many jobs AttachTrackedJob made, including that
        // none was made for a refused call.
        ++s_Created;
        return static_cast<CountedJob*>(corvane::NewObject(corvane::ClassOf<CountedJob>()));
    }
    static inline int s_Created = 0;
};

// A log output that keeps the messages of the exceptions logged through it.
class ExceptionRecorder : public corvane::Object
{
    // Ordinary messages end in the empty LogFormat, so s_Logged holds exceptions and nothing else.
    CORVANE_CLASS(ExceptionRecorder, corvane::Object)
    void LogFormat(KestrumEngine::LogType, KestrumEngine::Object*, corvane::String*, corvane::Array<corvane::Object*>*)
    {
    }
    void LogException(System::Exception* exception, KestrumEngine::Object*)
    {
        // Keeps the class name as text, so the list holds no script object beyond the call.
        s_Logged.push_back(exception->GetClass().GetName());
    }
    // Static, so the names can still be read after the recorder has been taken out of use.
    static inline std::vector<std::string> s_Logged;
};
}

// Describes both helpers to the scripting runtime, so that they can be created through
// corvane::ClassOf. The recorder also declares ILogOutput and lists its two methods, which lets it
// take the place of the script log output.
CORVANE_DEFINE_CLASS(ScriptUtilityFixtures::CountedJob, EngineApiFixture::EngineAssembly, "Tests", "CountedJob",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(ScriptUtilityFixtures::ExceptionRecorder, EngineApiFixture::EngineAssembly, "Tests",
                     "ExceptionRecorder", corvane::kClassPublic, corvane::Implements<KestrumEngine::ILogOutput>(),
                     CORVANE_METHOD(LogFormat), CORVANE_METHOD(LogException))

namespace
{
using namespace ObjectServiceTestScripts;
using ScriptUtilityFixtures::CountedJob;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScriptUtilitiesOverEngineObjectsTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
        // The call list is shared between tests, and the exact comparisons below need it to start
        // empty.
        Calls().clear();
    }

    static KestrumEngine::GameObject* Twin(Kestrum::GameObject& gameObject)
    {
        return static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&gameObject));
    }
    // Dispatch hands the handler over as a plain object. The unchecked cast holds for Greeter and
    // the classes derived from it, so no other implementer of IGreeter may be dispatched to
    // through this function.
    static void Greet(corvane::Object* handler, corvane::Object* eventData)
    {
        static_cast<Greeter*>(handler)->Hello(eventData);
    }
};

TEST_F(ScriptUtilitiesOverEngineObjectsTest, DispatchRunsOnlyTheNearestAncestorThatHasAHandler)
{
    Kestrum::GameObject& grandparent = MakeObject("Grandparent");
    Kestrum::GameObject& parent = MakeObject("Parent", &grandparent);
    Kestrum::GameObject& child = MakeObject("Child", &parent);
    // Not an ancestor of Child, so its Greeter must stay silent although it could handle the
    // event.
    Kestrum::GameObject& top = MakeObject("Top");
    AddScript(top, Greeter::CorvaneStaticClass());
    AddScript(grandparent, Greeter::CorvaneStaticClass());
    // Having a script is not enough to stop the walk; Silent does not handle the event, so the
    // search goes on upwards.
    AddScript(parent, Silent::CorvaneStaticClass());
    AddScript(child, Silent::CorvaneStaticClass());

    // The walk passes Child and Parent and stops at Grandparent, which is returned as the object
    // that handled the event. The string reaches Hello as event data and so appears in the
    // recorded call.
    KestrumEngine::GameObject* handled =
        EventHandlerDispatch::ExecuteUpHierarchy<IGreeter>(Twin(child), corvane::String::New("tap"), &Greet);
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(handled, Twin(grandparent)));
    EXPECT_THAT(Calls(), ElementsAre("Grandparent.Greeter.Hello(tap)"));
    EXPECT_EQ(EventHandlerDispatch::AncestorChain()->get_Count(), 3) << "the child, its parent and the grandparent";

    EXPECT_TRUE(KestrumEngine::Object::op_Equality(EventHandlerDispatch::FindReceiverUpHierarchy<IGreeter>(Twin(child)),
                                                   Twin(grandparent)));
    // With no handler on the object and no parent to turn to, the search ends in null.
    EXPECT_EQ(EventHandlerDispatch::FindReceiverUpHierarchy<IGreeter>(Twin(MakeObject("Alone"))), nullptr);
}

TEST_F(ScriptUtilitiesOverEngineObjectsTest, DisabledHandlersAndInactiveObjectsReceiveNothing)
{
    Kestrum::GameObject& disabledHandler = MakeObject("Disabled");
    // The two objects separate the reasons: here the object is active and the handler disabled,
    // below the handler is enabled and the object inactive.
    AddScript(disabledHandler, Greeter::CorvaneStaticClass()).SetEnabled(false);
    Kestrum::GameObject& inactive = MakeObject("Inactive", nullptr, false);
    AddScript(inactive, Greeter::CorvaneStaticClass());
    for (Kestrum::GameObject* gameObject : {&disabledHandler, &inactive})
    {
        SCOPED_TRACE(gameObject->GetName());
        // ExecuteOn and HasReceiver have to agree, so code that asks first gets the same answer as
        // code that simply dispatches.
        EXPECT_FALSE(EventHandlerDispatch::ExecuteOn<IGreeter>(Twin(*gameObject), nullptr, &Greet));
        EXPECT_FALSE(EventHandlerDispatch::HasReceiver<IGreeter>(Twin(*gameObject)));
    }
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(ScriptUtilitiesOverEngineObjectsTest, AHandlerThatRaisesIsLoggedAndTheOthersStillRun)
{
    Kestrum::GameObject& target = MakeObject("Target");
    AddScript(target, Greeter::CorvaneStaticClass());
    AddScript(target, Greeter::CorvaneStaticClass());
    // Declared outside the block, so the result can be checked after the normal log output is
    // back.
    bool handled = false;
    {
        kestrum::test::ScopedScriptLogOutput recorder(
            corvane::NewObject(corvane::ClassOf<ScriptUtilityFixtures::ExceptionRecorder>()));
        ScriptUtilityFixtures::ExceptionRecorder::s_Logged.clear();
        // Raising with null shows up in the log as a NullReferenceException.
        OnHello() = [] { corvane::Raise(nullptr); };
        handled = EventHandlerDispatch::ExecuteOn<IGreeter>(Twin(target), nullptr, &Greet);
    }
    EXPECT_TRUE(handled);
    // Both Greeters were called but one exception is logged, so the first one raising neither
    // ended the dispatch nor turned the result to false.
    EXPECT_THAT(Calls(), ElementsAre("Target.Greeter.Hello(null)", "Target.Greeter.Hello(null)"));
    EXPECT_THAT(ScriptUtilityFixtures::ExceptionRecorder::s_Logged, ElementsAre("NullReferenceException"));
}

TEST_F(ScriptUtilitiesOverEngineObjectsTest, GetOrAddComponentAddsAgainAfterTheComponentWasDestroyed)
{
    KestrumEngine::GameObject* twin = Twin(MakeObject("Holder"));
    Silent* first = KestrumEngine::GetOrAddComponent<Silent>(twin);
    // Asks the way a script condition does, which a destroyed object fails even though its pointer
    // is not null.
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(first));
    EXPECT_EQ(KestrumEngine::GetOrAddComponent<Silent>(twin), first) << "an existing one is kept";
    KestrumEngine::Object::DestroyImmediate(first);
    // The destroyed component must not be handed back as the existing one, so a new one is added.
    Silent* second = KestrumEngine::GetOrAddComponent<Silent>(twin);
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(second));
    EXPECT_NE(second, first);
    // One component, not two: the destroyed one no longer counts.
    EXPECT_EQ(twin->GetComponents<Silent>()->GetLength(), 1u);
}

TEST_F(ScriptUtilitiesOverEngineObjectsTest, FindComponentsImplementingKeepsTheScriptComponentsOfTheInterface)
{
    Kestrum::GameObject& first = MakeObject("First");
    AddScript(first, Silent::CorvaneStaticClass());
    AddScript(first, Greeter::CorvaneStaticClass());
    // A child of First, which shows that the search is not limited to root objects.
    Kestrum::GameObject& second = MakeObject("Second", &first);
    AddScript(second, LoudGreeter::CorvaneStaticClass());
    corvane::Array<corvane::Object*>* found = KestrumEngine::FindComponentsImplementing<IGreeter>();
    ASSERT_NE(found, nullptr);
    // The array is typed by the interface and not by a component class.
    EXPECT_EQ(&found->GetClass(), &corvane::ArrayClassOf(corvane::ClassOf<IGreeter>()));
    std::vector<std::string> described;
    for (corvane::Object* component : *found)
        described.push_back(Describe(component));
    // The order is left open; Silent on First must be missing.
    EXPECT_THAT(described, ::testing::UnorderedElementsAre("First/Greeter", "Second/LoudGreeter"));
}

TEST_F(ScriptUtilitiesOverEngineObjectsTest, TypedSearchesAnswerTheLiveObjectsOfTheirType)
{
    Kestrum::GameObject& holder = MakeObject("Searched");
    auto* greeter = static_cast<Greeter*>(AddScript(holder, Greeter::CorvaneStaticClass()).GetInstance());
    EXPECT_EQ(KestrumEngine::FindFirstObjectOf<Greeter>(), greeter);
    corvane::Array<Greeter*>* greeters = KestrumEngine::FindActiveObjectsOfType<Greeter>();
    ASSERT_NE(greeters, nullptr);
    ASSERT_EQ(greeters->GetLength(), 1u);
    EXPECT_EQ((*greeters)[0], greeter);
    EXPECT_EQ(KestrumEngine::FindFirstObjectOf<Silent>(), nullptr);
    // No resource is named after the type: nothing to clone.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { KestrumEngine::SpawnResourceNamedAfter<Greeter>(); }),
              "ArgumentException");
}

TEST_F(ScriptUtilitiesOverEngineObjectsTest, AttachTrackedJobAddsALinkedHolderAndStartsTheJobInItsMode)
{
    KestrumEngine::GameObject* target = Twin(MakeObject("Worker"));
    corvane::Object* data = corvane::String::New("data");
    corvane::Object* subject = corvane::String::New("subject");
    CountedJob::s_Created = 0;

    TrackedJobHolder* holder = nullptr;
    // This form also hands back the holder through its first argument and stores the number 7 in
    // it.
    CountedJob* withSubject = AttachTrackedJob<CountedJob>(holder, 7, target, data, subject);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->m_Number, 7);
    EXPECT_EQ(holder->get_job(), withSubject);
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(withSubject->get_holderGameObject(), target));
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(withSubject->get_gameObject(), target));
    EXPECT_EQ(withSubject->m_Data, data);
    // The mode follows from the arguments: 1 with a subject, 2 when the subject is null, and 0
    // when two float values are given.
    EXPECT_EQ(withSubject->m_Mode, 1);
    EXPECT_EQ(withSubject->m_Subject, subject);

    // The cast gives the null a type, so the call still takes the form with a subject.
    EXPECT_EQ(AttachTrackedJob<CountedJob>(1, target, data, static_cast<corvane::Object*>(nullptr))->m_Mode, 2);
    CountedJob* withValues = AttachTrackedJob<CountedJob>(2, target, data, 0.5f, 4.0f);
    EXPECT_EQ(withValues->m_Mode, 0);
    EXPECT_FLOAT_EQ(withValues->m_FirstValue, 0.5f);
    EXPECT_FLOAT_EQ(withValues->m_SecondValue, 4.0f);
    // One job for each of the three calls above, which had the numbers 7, 1 and 2.
    EXPECT_EQ(CountedJob::s_Created, 3);
    EXPECT_EQ(target->GetComponents<TrackedJobHolder>()->GetLength(), 3u) << "one holder per job";

    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { AttachTrackedJob<CountedJob>(3, nullptr, data); }),
              "NullReferenceException");
    // The count has not moved, so the missing target is noticed before a job is created.
    EXPECT_EQ(CountedJob::s_Created, 3) << "no job without a target";
}
}
