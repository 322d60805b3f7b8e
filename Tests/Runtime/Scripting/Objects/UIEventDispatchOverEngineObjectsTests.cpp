/*
 * Drives UI event dispatch, the selection, pointer records and tweens over real engine objects
 * that carry small receiver scripts. Receivers and tween listeners append a line to one shared
 * list, and a recording log output keeps what is logged, so a test compares both lists with what
 * it expects. The fixture empties the two lists before each test, because they are static and
 * outlive it. Scripts are attached to engine objects, while dispatch is called with their script
 * twins, so the tests convert from one to the other at each call.
 */
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Logging/LogOutput.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/ScopedScriptLogOutput.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/FloatTween.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/TweenCoroutineDriver.h"
#include "UISystem/EventSystem/UIComponentBase.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>

// UI event dispatch, pointer records and the selection over real engine objects carrying small
// receiver scripts. Each received event is recorded as "<object>.<class>.<operation>".

namespace UIDispatchFixtures
{
// One list for the whole process, shared by the receivers and the tween listeners. The order of
// its entries is the order in which the events arrived.
std::vector<std::string>& Received()
{
    static std::vector<std::string> received;
    return received;
}
// Runs inside every received event, when set.
std::function<void()>& DuringReceive()
{
    // Empty by default. A test that sets it must clear it again, since the hook may capture the
    // test's locals by reference.
    static std::function<void()> hook;
    return hook;
}

// Goes from the script object to its native behaviour and on to the game object for the name, so
// self must still be bound to a live behaviour. A pointer down on Target gives
// "Target.PressReceiver.ReceivePointerDown". The entry is added before the hook runs, so an event
// that the hook sets off is listed after the one it interrupts.
void Receive(corvane::Object* self, const char* operation)
{
    auto* behaviour = static_cast<::CorvaneBehaviour*>(ScriptingObjectGetCachedPtr(self));
    Received().push_back(behaviour->GetGameObjectPtr()->GetName() + std::string(".") + self->GetClass().GetName() +
                         "." + operation);
    if (DuringReceive())
        DuringReceive()();
}

// Receives pointer down, click, select and deselect.
class PressReceiver : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PressReceiver, KestrumEngine::CorvaneBehaviour)
    void ReceivePointerDown(PointerEventRecord*) { Receive(this, "ReceivePointerDown"); }
    void ReceivePointerClick(PointerEventRecord*) { Receive(this, "ReceivePointerClick"); }
    void ReceiveSelect(BaseEventRecord*) { Receive(this, "ReceiveSelect"); }
    void ReceiveDeselect(BaseEventRecord*) { Receive(this, "ReceiveDeselect"); }
};

// Receives pointer down and raises.
class ThrowingReceiver : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ThrowingReceiver, KestrumEngine::CorvaneBehaviour)
    void ReceivePointerDown(PointerEventRecord*)
    {
        // Recorded before the raise, so the list shows that the receiver was reached even though
        // it fails.
        Receive(this, "ReceivePointerDown");
        // Raising null comes out as a NullReferenceException, which is the name the first test
        // looks for in the log.
        corvane::Raise(nullptr);
    }
};

// A UI component with the base's hooks only.
class PlainUIComponent : public UIComponentBase
{
    CORVANE_CLASS(PlainUIComponent, UIComponentBase)
    // Tween listeners: "<name> <value>".
    static void First(float value) { Received().push_back("first " + std::to_string(value)); }
    // Like First, prints six decimals through to_string: a value of 2 is listed as "second
    // 2.000000".
    static void Second(float value) { Received().push_back("second " + std::to_string(value)); }
};

// A log output that keeps "<type>: <text>" of what is logged through it.
class DispatchLogRecorder : public corvane::Object
{
    CORVANE_CLASS(DispatchLogRecorder, corvane::Object)
    void LogFormat(KestrumEngine::LogType type, KestrumEngine::Object*, corvane::String* format,
                   corvane::Array<corvane::Object*>* arguments)
    {
        // The first argument is taken as the finished message and the format is the fallback when
        // there are none. The cast below is unchecked, so that argument must be a string or null.
        // Log types other than Error are all listed as "Log: ".
        corvane::Object* message = arguments != nullptr && arguments->GetLength() > 0 ? (*arguments)[0] : format;
        s_Logged.push_back(std::string(type == KestrumEngine::LogType::Error ? "Error: " : "Log: ") +
                           (message != nullptr ? static_cast<corvane::String*>(message)->ToUtf8() : ""));
    }
    // Prefixes the message with the exception's class name, so a test can tell which exception was
    // logged from the start of the entry.
    void LogException(System::Exception* exception, KestrumEngine::Object*)
    {
        corvane::String* message = exception->get_Message();
        s_Logged.push_back(std::string(exception->GetClass().GetName()) + ": " +
                           (message != nullptr ? message->ToUtf8() : ""));
    }
    static inline std::vector<std::string> s_Logged;
};
}

// The interfaces listed here decide which events a class receives. PressReceiver takes four kinds,
// ThrowingReceiver pointer down alone, and PlainUIComponent none, which is why it never appears
// among collected receivers. No class here implements the cancel interface, and one test relies on
// that.
CORVANE_DEFINE_CLASS(UIDispatchFixtures::PressReceiver, EngineApiFixture::EngineAssembly, "Tests", "PressReceiver",
                     corvane::kClassPublic, corvane::Implements<IPointerDownReceiver>(),
                     corvane::Implements<IPointerClickReceiver>(), corvane::Implements<ISelectReceiver>(),
                     corvane::Implements<IDeselectReceiver>(), CORVANE_METHOD(ReceivePointerDown),
                     CORVANE_METHOD(ReceivePointerClick), CORVANE_METHOD(ReceiveSelect),
                     CORVANE_METHOD(ReceiveDeselect))
CORVANE_DEFINE_CLASS(UIDispatchFixtures::ThrowingReceiver, EngineApiFixture::EngineAssembly, "Tests",
                     "ThrowingReceiver", corvane::kClassPublic, corvane::Implements<IPointerDownReceiver>(),
                     CORVANE_METHOD(ReceivePointerDown))
CORVANE_DEFINE_CLASS(UIDispatchFixtures::PlainUIComponent, EngineApiFixture::EngineAssembly, "Tests",
                     "PlainUIComponent", corvane::kClassPublic, CORVANE_METHOD(First), CORVANE_METHOD(Second))
CORVANE_DEFINE_CLASS(UIDispatchFixtures::DispatchLogRecorder, EngineApiFixture::EngineAssembly, "Tests", "LogRecorder",
                     corvane::kClassPublic, corvane::Implements<KestrumEngine::ILogOutput>(), CORVANE_METHOD(LogFormat),
                     CORVANE_METHOD(LogException))

namespace
{
using namespace UIDispatchFixtures;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Adds the recording log output and empty event lists to the object service fixture.
class UIEventDispatchOverEngineObjectsTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first. The log list is cleared last, so messages from setting up
        // do not count in a test.
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
        Received().clear();
        DuringReceive() = nullptr;
        m_LogOutput.emplace(corvane::NewObject(corvane::ClassOf<DispatchLogRecorder>()));
        DispatchLogRecorder::s_Logged.clear();
    }
    void TearDown() override
    {
        // The log output is removed before the base fixture is torn down, the reverse of the order
        // in SetUp.
        m_LogOutput.reset();
        DuringReceive() = nullptr;
        ObjectServiceTest::TearDown();
    }

    // Makes the wrapper on first use and returns the same one afterwards, so twins of one object
    // can be compared by pointer.
    static KestrumEngine::GameObject* Twin(Kestrum::GameObject& gameObject)
    {
        return static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&gameObject));
    }
    // Returns what ExecuteOn reports: whether the object had a receiver for the event, not whether
    // that receiver ran without error.
    template<class T>
    static bool Deliver(Kestrum::GameObject& target, corvane::Object* record, HandlerCallback<T> kind)
    {
        return EventHandlerDispatch::ExecuteOn<T>(Twin(target), record, kind);
    }

    // Optional so that it can be built after the base SetUp and destroyed before the base
    // TearDown, which a plain member could not do.
    std::optional<kestrum::test::ScopedScriptLogOutput> m_LogOutput;
};

TEST_F(UIEventDispatchOverEngineObjectsTest, OnlyEnabledReceiversOnActiveObjectsGetTheEventAndAThrowStopsNoOne)
{
    Kestrum::GameObject& target = MakeObject("Target");
    // The throwing script is added first, so the PressReceiver after it gets the event only if
    // dispatch carries on past the exception.
    AddScript(target, ThrowingReceiver::CorvaneStaticClass());
    AddScript(target, PressReceiver::CorvaneStaticClass());
    // Same class as the script before it but disabled, so a second PressReceiver entry in the list
    // would mean that the enabled state was ignored.
    AddScript(target, PressReceiver::CorvaneStaticClass()).SetEnabled(false);
    Kestrum::GameObject& inactive = MakeObject("Inactive", nullptr, false);
    AddScript(inactive, PressReceiver::CorvaneStaticClass());
    auto* record = PointerEventRecord::New(nullptr);

    // Still true although one of the receivers threw; the exception goes to the log and not to the
    // caller.
    EXPECT_TRUE(Deliver<IPointerDownReceiver>(target, record, EventHandlerDispatch::pointerDownHandler()));
    EXPECT_THAT(Received(),
                ElementsAre("Target.ThrowingReceiver.ReceivePointerDown", "Target.PressReceiver.ReceivePointerDown"));
    EXPECT_THAT(DispatchLogRecorder::s_Logged, ElementsAre(StartsWith("NullReferenceException")));

    Received().clear();
    // The script on this object is enabled, so the inactive object alone is the reason for the
    // refusal.
    EXPECT_FALSE(Deliver<IPointerDownReceiver>(inactive, record, EventHandlerDispatch::pointerDownHandler()));
    EXPECT_FALSE(EventHandlerDispatch::HasReceiver<IPointerDownReceiver>(Twin(inactive)));
    // An active target without a receiver of the right kind, and a null target, both report false
    // and record nothing.
    EXPECT_FALSE(Deliver<ICancelReceiver>(target, record, EventHandlerDispatch::cancelHandler()));
    EXPECT_FALSE(EventHandlerDispatch::ExecuteOn<IPointerDownReceiver>(nullptr, record,
                                                                       EventHandlerDispatch::pointerDownHandler()));
    EXPECT_THAT(Received(), IsEmpty());
}

TEST_F(UIEventDispatchOverEngineObjectsTest, CollectedReceiversFollowWhatTheListHeldInComponentOrder)
{
    Kestrum::GameObject& target = MakeObject("Target");
    AddScript(target, PressReceiver::CorvaneStaticClass()).SetEnabled(false);
    AddScript(target, ThrowingReceiver::CorvaneStaticClass());
    AddScript(target, PlainUIComponent::CorvaneStaticClass());
    AddScript(target, PressReceiver::CorvaneStaticClass());
    ReceiverList* receivers = ReceiverList::New();
    // A string is no receiver, so its survival at index 0 shows that collecting leaves the list's
    // existing entries alone.
    corvane::Object* earlier = corvane::String::New("earlier");
    receivers->Add(earlier);
    EventHandlerDispatch::CollectReceivers<IPointerDownReceiver>(Twin(target), receivers);
    ASSERT_EQ(receivers->get_Count(), 3) << "the disabled receiver and the plain component are left out";
    EXPECT_EQ(receivers->get_Item(0), earlier) << "appended, never cleared";
    // The result is the earlier entry, then ThrowingReceiver, then the enabled PressReceiver, in
    // the order the scripts were added.
    EXPECT_EQ(&receivers->get_Item(1)->GetClass(), &ThrowingReceiver::CorvaneStaticClass());
    EXPECT_EQ(&receivers->get_Item(2)->GetClass(), &PressReceiver::CorvaneStaticClass());
}

TEST_F(UIEventDispatchOverEngineObjectsTest, ARecordOfTheWrongTypeIsLoggedAndReachesNoReceiver)
{
    Kestrum::GameObject& target = MakeObject("Target");
    AddScript(target, PressReceiver::CorvaneStaticClass());
    // True because a receiver was found. The record's type is checked later, when the handler is
    // about to call it, so the receiver never runs and the failure is logged.
    EXPECT_TRUE(Deliver<IPointerDownReceiver>(target, BaseEventRecord::New(nullptr),
                                              EventHandlerDispatch::pointerDownHandler()));
    EXPECT_THAT(Received(), IsEmpty());
    EXPECT_THAT(DispatchLogRecorder::s_Logged,
                ElementsAre("ArgumentException: Invalid type: KestrumEngine.EventSystems.BaseEventRecord passed to "
                            "event expecting KestrumEngine.EventSystems.PointerEventRecord"));

    // Kinds that take any base record do not check it.
    EXPECT_TRUE(
        Deliver<ISelectReceiver>(target, PointerEventRecord::New(nullptr), EventHandlerDispatch::selectHandler()));
    EXPECT_THAT(Received(), ElementsAre("Target.PressReceiver.ReceiveSelect"));
}

TEST_F(UIEventDispatchOverEngineObjectsTest, TheWalkUpReachesTheNearestAncestorWithAReceiver)
{
    Kestrum::GameObject& root = MakeObject("Root");
    Kestrum::GameObject& parent = MakeObject("Parent", &root);
    Kestrum::GameObject& child = MakeObject("Child", &parent);
    AddScript(root, PressReceiver::CorvaneStaticClass());
    AddScript(parent, PressReceiver::CorvaneStaticClass());

    // Child has no script, so the walk moves on to Parent and ends there; Root could take the
    // click too but must not get it.
    KestrumEngine::GameObject* reached = EventHandlerDispatch::ExecuteUpHierarchy<IPointerClickReceiver>(
        Twin(child), PointerEventRecord::New(nullptr), EventHandlerDispatch::pointerClickHandler());
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(reached, Twin(parent)));
    EXPECT_THAT(Received(), ElementsAre("Parent.PressReceiver.ReceivePointerClick"));
    // The chain holds Child, Parent and Root: it is gathered up to the top before the search, even
    // though the event stopped at Parent.
    EXPECT_EQ(EventHandlerDispatch::AncestorChain()->get_Count(), 3);

    EXPECT_EQ(EventHandlerDispatch::FindReceiverUpHierarchy<IPointerClickReceiver>(nullptr), nullptr);
    // The search begins with the given object itself. Parent has a receiver but is now inactive,
    // so it is passed over and Root is found.
    parent.SetActive(false);
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(
        EventHandlerDispatch::FindReceiverUpHierarchy<IPointerClickReceiver>(Twin(parent)), Twin(root)));
}

TEST_F(UIEventDispatchOverEngineObjectsTest, APressedObjectMovesToTheLastPressedOnlyWhenItChanges)
{
    KestrumEngine::GameObject* button = Twin(MakeObject("Button"));
    KestrumEngine::GameObject* other = Twin(MakeObject("Other"));
    auto* record = PointerEventRecord::New(nullptr);
    record->set_pressedObject(button);
    // Setting the same object again is no change, so the last pressed object stays null and does
    // not become the button.
    record->set_pressedObject(button);
    EXPECT_EQ(record->get_lastPressedObject(), nullptr);
    // Each real change moves the old value over: button to null leaves button as the last pressed,
    // and null to other then leaves null.
    record->set_pressedObject(nullptr);
    EXPECT_EQ(record->get_lastPressedObject(), button);
    record->set_pressedObject(other);
    EXPECT_EQ(record->get_lastPressedObject(), nullptr);
    EXPECT_EQ(record->get_pressedObject(), other);
}

TEST_F(UIEventDispatchOverEngineObjectsTest, SelectionSendsDeselectThenSelectAndRefusesAChangeFromInside)
{
    Kestrum::GameObject& first = MakeObject("First");
    Kestrum::GameObject& second = MakeObject("Second");
    AddScript(first, PressReceiver::CorvaneStaticClass());
    AddScript(second, PressReceiver::CorvaneStaticClass());
    auto* eventSystem = static_cast<EventSystem*>(corvane::NewObject(corvane::ClassOf<EventSystem>()));

    eventSystem->SetSelectedObject(Twin(first));
    // Selecting the object that is already selected sends nothing, so one select event is expected
    // from the two calls.
    eventSystem->SetSelectedObject(Twin(first));
    EXPECT_THAT(Received(), ElementsAre("First.PressReceiver.ReceiveSelect"));

    Received().clear();
    // Tries to change the selection from inside each event that the next change sends.
    DuringReceive() = [&] { eventSystem->SetSelectedObject(Twin(first)); };
    auto* record = BaseEventRecord::New(eventSystem);
    // Setting the selection on the record passes it to the event system the record was made with.
    record->set_selectedObject(Twin(second));
    // Cleared before the remaining checks, so no later event can run a hook that refers to this
    // test's locals.
    DuringReceive() = nullptr;
    EXPECT_THAT(Received(), ElementsAre("First.PressReceiver.ReceiveDeselect", "Second.PressReceiver.ReceiveSelect"));
    EXPECT_EQ(record->get_selectedObject(), Twin(second));
    EXPECT_FALSE(eventSystem->get_isSelecting());
    // The hook ran twice, once in First's deselect and once in Second's select, and each attempt
    // was refused with an error. The selection still ended on Second.
    ASSERT_EQ(DispatchLogRecorder::s_Logged.size(), 2u);
    EXPECT_EQ(DispatchLogRecorder::s_Logged[0], "Error: Attempting to select First while already selecting an object.");
}

TEST_F(UIEventDispatchOverEngineObjectsTest, AUIComponentIsActiveOnlyEnabledOnAnActiveObjectAndKnowsWhenItIsGone)
{
    Kestrum::GameObject& host = MakeObject("Host");
    auto& component = AddScript(host, PlainUIComponent::CorvaneStaticClass());
    auto* twin = static_cast<PlainUIComponent*>(component.GetInstance());
    EXPECT_TRUE(twin->IsActive());
    component.SetEnabled(false);
    EXPECT_FALSE(twin->IsActive());
    component.SetEnabled(true);
    host.SetActive(false);
    EXPECT_FALSE(twin->IsActive());
    // Inactive is not destroyed: the component is still there, and only its object is switched
    // off.
    EXPECT_FALSE(twin->IsDestroyed());
    // The twin is used after its component is gone, since the script object outlives the native
    // one and has to report the loss itself.
    KestrumEngine::Object::DestroyImmediate(twin);
    EXPECT_TRUE(twin->IsDestroyed());
}

// The driver keeps no coroutine handle: the collector finalizes them, which frees their records.
void CollectCoroutineHandles()
{
    // The order matters: stale stack words could keep a handle alive through the collection, and
    // the finalizers have nothing to run until the collection has found the dead handles.
    kestrum::test::ClearStaleStack();
    corvane::Collect();
    corvane::RunPendingFinalizers();
}

// Builds a tween that reports to one of PlainUIComponent's static listeners. The name must be
// "First" or "Second", because the method lookup is dereferenced unchecked. The start value is
// whatever the empty tween holds.
FloatTween TweenTo(float target, float duration, const char* listener)
{
    FloatTween tween{};
    tween.set_targetValue(target);
    tween.set_duration(duration);
    tween.AddChangeListener(static_cast<FloatTween::Listener*>(
        System::MulticastDelegate::New(corvane::ClassOf<FloatTween::Listener>(), nullptr,
                                       *corvane::ClassOf<PlainUIComponent>().FindMethod(listener, 1))));
    return tween;
}

TEST_F(UIEventDispatchOverEngineObjectsTest, ASecondTweenStopsTheFirstAndAnInactiveHostGetsTheEndAtOnce)
{
    Kestrum::GameObject& host = MakeObject("Host");
    auto* component =
        static_cast<PlainUIComponent*>(AddScript(host, PlainUIComponent::CorvaneStaticClass()).GetInstance());
    auto* driver = TweenCoroutineDriver<FloatTween>::New();
    // Names the component that hosts the tween's coroutine, so it has to come before the first
    // StartTween.
    driver->Init(component);

    // The duration of 10 is long enough that this tween is still running when the second one
    // starts.
    driver->StartTween(TweenTo(1, 10, "First"));
    m_Loop->RunFrame();
    ASSERT_FALSE(Received().empty());
    EXPECT_THAT(Received().back(), StartsWith("first"));
    // Drops the first tween's values, so a "first" entry from here on would mean that it was not
    // stopped.
    Received().clear();
    driver->StartTween(TweenTo(2, 0.5f, "Second"));
    // Enough frames for a duration of 0.5 to run out, so the last value is exactly the target, 2.
    m_Loop->RunFrames(4);
    ASSERT_FALSE(Received().empty());
    for (const std::string& value : Received())
        EXPECT_THAT(value, StartsWith("second"));
    EXPECT_EQ(Received().back(), "second 2.000000");

    Received().clear();
    host.SetActive(false);
    // No frame is run after this call. With the host inactive, StartTween itself must report the
    // target, 3, once and ignore the duration of 10.
    driver->StartTween(TweenTo(3, 10, "First"));
    EXPECT_THAT(Received(), ElementsAre("first 3.000000"));
    // Done while the fixture is still up, before its teardown starts.
    CollectCoroutineHandles();
}
}
