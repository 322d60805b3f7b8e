/*
 * Follows ScriptEvent listeners from registration through binding to the raise. Small helpers make
 * listeners, delegate callbacks and stored calls; a raise binds the stored calls while they are
 * dirty, runs them ahead of the runtime ones, and each listener that runs leaves a tagged entry in
 * the shared log that the tests compare. Stored calls are written straight into the event's own
 * list, so a test can still change their arguments until the raise that binds them. Further tests
 * cover loading, type names, argument checks, errors and garbage collection.
 */
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/TypeNames.h"
#include "ScriptAPI/Events/EventListenerList.h"
#include "ScriptAPI/Events/ScriptEvent.h"
#include "Tests/ScriptAPI/Events/EventTestListeners.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace EventTestListeners;
using KestrumEngine::CachedArgumentCall;
using KestrumEngine::EventListenerCall;
using KestrumEngine::ScriptEvent;
using KestrumEngine::ScriptEventCallback;
using KestrumEngine::StoredListenerCall;
using KestrumEngine::StoredListenerMode;
using Strings = std::vector<std::string>;

class ScriptEventTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        CallLog().clear();
    }

    // The tag serves both as the id of the twin and as the prefix of the log entries, so
    // NewListener(3) logs as "3:...". With alive set to false the target counts as destroyed from
    // the start.
    static Listener* NewListener(int32_t tag, bool alive = true)
    {
        auto* listener = MakeTwin<Listener>(tag, alive);
        listener->m_Tag = tag;
        return listener;
    }
    static const corvane::Method* MethodOf(corvane::Object* target, const char* name)
    {
        // The parameter count is part of the lookup: OnNothing is sought with none, every other
        // name with one. A parameterless method of another name is therefore not found here. The
        // std::string makes this a comparison of text and not of pointers.
        return target->GetClass().FindMethodInHierarchy(name, name == std::string("OnNothing") ? 0 : 1);
    }
    template<class... Arguments>
    static ScriptEventCallback<Arguments...>* CallbackOf(corvane::Object* target, const char* name)
    {
        // The delegate class follows from the argument types, while the method is found by name
        // alone; a name that MethodOf cannot find would be dereferenced as null.
        return static_cast<ScriptEventCallback<Arguments...>*>(System::MulticastDelegate::New(
            corvane::ClassOf<ScriptEventCallback<Arguments...>>(), target, *MethodOf(target, name)));
    }
    // Adds an entry as loaded data would hold it, with the method still a name and nothing bound.
    // The run state stays as New sets it, and the call is returned so that the caller can fill in
    // its arguments before the raise.
    static StoredListenerCall* AddStored(KestrumEngine::ScriptEventBase* event, KestrumEngine::Object* target,
                                         const char* method, StoredListenerMode mode)
    {
        StoredListenerCall* call = StoredListenerCall::New();
        call->m_TargetObject = target;
        call->m_MethodToCall = corvane::String::New(method);
        call->m_ListenerMode = mode;
        event->GetStoredListeners()->m_StoredCalls->Add(call);
        return call;
    }
};

TEST_F(ScriptEventTest, StoredListenersAreBoundAtTheFirstRaiseAndRunBeforeRuntimeOnes)
{
    auto* event = ScriptEvent<int32_t>::New();
    StoredListenerCall* fixed = AddStored(event, NewListener(1), "OnInt", StoredListenerMode::FixedInt);
    // The stored number counts in FixedInt mode alone. Listener 2 uses the event's arguments and
    // so receives the raised 5.
    fixed->m_Args->m_IntArg = 7;
    AddStored(event, NewListener(2), "OnInt", StoredListenerMode::UseEventArguments);
    event->AddListener(CallbackOf<int32_t>(NewListener(3), "OnInt"));
    event->AddListener(CallbackOf<int32_t>(NewListener(4), "OnInt"));
    // Two stored entries exist by now, but adding runtime listeners does not bind them, so the
    // count is still 0.
    EXPECT_EQ(event->GetCallList()->GetStoredCallCount(), 0);

    event->Invoke(5);
    // The fixed argument wins over the raised value.
    EXPECT_EQ(CallLog(), (Strings{"1:int 7", "2:int 5", "3:int 5", "4:int 5"}));
    EXPECT_EQ(event->GetCallList()->GetStoredCallCount(), 2);
    // With the flag down, the bound calls stand until something marks them dirty again.
    EXPECT_FALSE(event->AreStoredCallsDirty());
}

TEST_F(ScriptEventTest, EachStoredListenerFormBindsOrIsDropped)
{
    struct Case
    {
        // Names the row in failure messages through SCOPED_TRACE.
        const char* what;
        const char* method;
        // Kept as a plain number and cast when the call is stored, so that rows can hold values
        // such as 7 and -1 that select no working mode.
        int32_t mode;
        int32_t runState;
        // Null leaves the argument's type name as New made it.
        const char* typeName;
        int32_t storedObject; // 0 none, >0 a Thing of that id, <0 a Listener of that id
        // An empty list means that the listener was dropped quietly: the raise goes through and
        // nothing is logged.
        Strings expected;
    };
    // Run states 1, 2 and 7 all run, and 0 alone switches a listener off. A stored object of the
    // wrong type does not drop the call: listener 8 is no Thing, so OnThing runs with null. An
    // unknown type name falls back to a general object type, which OnEngineObject accepts but
    // OnThing does not, so there the call is dropped.
    const Case cases[] = {
        {"no arguments", "OnNothing", 1, 2, nullptr, 0, {"1:nothing"}},
        {"run state 1", "OnNothing", 1, 1, nullptr, 0, {"1:nothing"}},
        {"run state 7", "OnNothing", 1, 7, nullptr, 0, {"1:nothing"}},
        {"run state 0 is off", "OnNothing", 1, 0, nullptr, 0, {}},
        {"mode 7 is inert", "OnNothing", 7, 2, nullptr, 0, {}},
        {"mode -1 is inert", "OnNothing", -1, 2, nullptr, 0, {}},
        {"fixed float", "OnFloat", 4, 2, nullptr, 0, {"1:float 1.500000"}},
        {"fixed text", "OnText", 5, 2, nullptr, 0, {"1:text hi"}},
        {"fixed bool", "OnFlag", 6, 2, nullptr, 0, {"1:flag true"}},
        {"fixed int on a reference parameter", "TakesAnything", 3, 2, nullptr, 0, {}},
        {"fixed object of its type", "OnThing", 2, 2, "Tests.Thing, ScriptAPIEventTests", 9, {"1:thing 9"}},
        {"fixed object of another type", "OnThing", 2, 2, "Tests.Thing, ScriptAPIEventTests", -8, {"1:thing null"}},
        {"unknown type name falls back", "OnEngineObject", 2, 2, "No.Such.Type", 9, {"1:object 9"}},
        {"fallback type does not fit", "OnThing", 2, 2, "No.Such.Type", 9, {}},
        {"engine type without assembly", "OnEngineObject", 2, 2, "KestrumEngine.Object", 9, {"1:object 9"}},
        {"private base method", "PrivateHello", 1, 2, nullptr, 0, {"1:private hello"}},
        {"unknown method", "NoSuchMethod", 1, 2, nullptr, 0, {}},
        {"empty method name", "", 1, 2, nullptr, 0, {}},
        {"wrong parameter count", "OnInt", 1, 2, nullptr, 0, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        CallLog().clear();
        // Each row gets a fresh event, so no call bound for an earlier row can run in this one.
        auto* event = ScriptEvent<>::New();
        StoredListenerCall* call =
            AddStored(event, NewListener(1), test.method, static_cast<StoredListenerMode>(test.mode));
        call->m_RunState = test.runState;
        // Float, text and flag are filled in for every row, and the mode decides which one is
        // passed: mode 4 takes 1.5 and ignores "hi" and true.
        call->m_Args->m_FloatArg = 1.5f;
        call->m_Args->m_StringArg = corvane::String::New("hi");
        call->m_Args->m_BoolArg = true;
        if (test.typeName != nullptr)
            call->m_Args->m_ObjectArgTypeName = corvane::String::New(test.typeName);
        // The sign picks the class and the size the id: 9 makes Thing 9, -8 makes listener 8, and
        // 0 stores no object.
        if (test.storedObject > 0)
            call->m_Args->m_ObjectArg = MakeTwin<Thing>(test.storedObject);
        else if (test.storedObject < 0)
            call->m_Args->m_ObjectArg = NewListener(-test.storedObject);
        // Binding happens inside this raise, so one call shows both whether the listener was bound
        // and what it received.
        event->Invoke();
        EXPECT_EQ(CallLog(), test.expected);
    }
}

TEST_F(ScriptEventTest, DestroyedTargetsAreSkipped)
{
    auto* event = ScriptEvent<>::New();
    Listener* target = NewListener(1);
    AddStored(event, target, "OnNothing", StoredListenerMode::NoArguments);
    AddStored(event, NewListener(2, false), "OnNothing", StoredListenerMode::NoArguments);
    event->Invoke();
    EXPECT_EQ(CallLog(), (Strings{"1:nothing"}));
    // The second target was already dead when the calls were bound, so one of the two stored
    // entries gets a call.
    EXPECT_EQ(event->GetCallList()->GetStoredCallCount(), 1);

    // This target dies after its call was bound, so the check has to happen at the raise as well.
    // The log is not cleared in between: a single entry afterwards means that the second raise ran
    // nothing.
    target->m_CachedPtr = nullptr;
    event->Invoke();
    EXPECT_EQ(CallLog(), (Strings{"1:nothing"}));
}

TEST_F(ScriptEventTest, RemovingRuntimeListenersKeepsStoredOnes)
{
    auto* event = ScriptEvent<int32_t>::New();
    AddStored(event, NewListener(1), "OnInt", StoredListenerMode::UseEventArguments);
    Listener* twice = NewListener(2);
    event->AddListener(CallbackOf<int32_t>(twice, "OnInt"));
    event->AddListener(CallbackOf<int32_t>(twice, "OnInt"));
    event->AddListener(CallbackOf<int32_t>(NewListener(3), "OnInt"));
    event->Invoke(1);
    EXPECT_EQ(CallLog(), (Strings{"1:int 1", "2:int 1", "2:int 1", "3:int 1"}));

    CallLog().clear();
    // This is a new callback object, so the match goes by target and method and not by identity.
    // One removal takes out both registrations of listener 2.
    event->RemoveListener(CallbackOf<int32_t>(twice, "OnInt"));
    event->Invoke(2);
    EXPECT_EQ(CallLog(), (Strings{"1:int 2", "3:int 2"}));

    CallLog().clear();
    // Clears the runtime listeners; the stored one stays bound and still logs the raised 3.
    event->RemoveAllListeners();
    event->Invoke(3);
    EXPECT_EQ(CallLog(), (Strings{"1:int 3"}));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { event->RemoveListener(nullptr); }), "NullReferenceException");
}

// An event makes its call list only for a listener: whatever else is done to it finds no call to
// make, remove or clear, and the first listener then runs as on any event.
TEST_F(ScriptEventTest, AnEventWithoutListenersMakesNoCallListWhateverIsDoneToIt)
{
    // Each action gets an event that has had no listener, and the loop then checks that no call
    // list appeared.
    const struct
    {
        const char* name;
        std::function<void(ScriptEvent<int32_t>*)> act;
    } cases[] = {
        {"raised", [](ScriptEvent<int32_t>* event) { event->Invoke(1); }},
        {"raised twice", [](ScriptEvent<int32_t>* event) { event->Invoke(1), event->Invoke(2); }},
        {"its listeners removed", [](ScriptEvent<int32_t>* event) { event->RemoveAllListeners(); }},
        {"a listener removed",
         [](ScriptEvent<int32_t>* event) { event->RemoveListener(CallbackOf<int32_t>(NewListener(9), "OnInt")); }},
        {"read again, then raised",
         [](ScriptEvent<int32_t>* event) {
             event->OnAfterDeserialize();
             event->Invoke(1);
         }},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        CallLog().clear();
        auto* event = ScriptEvent<int32_t>::New();
        testCase.act(event);
        EXPECT_FALSE(event->HasCallList());
        EXPECT_TRUE(CallLog().empty());
        // The first listener makes the list. It hears the 6 alone, since values raised earlier are
        // not kept for it.
        event->AddListener(CallbackOf<int32_t>(NewListener(4), "OnInt"));
        event->Invoke(6);
        EXPECT_TRUE(event->HasCallList());
        EXPECT_EQ(CallLog(), (Strings{"4:int 6"}));
    }
}

TEST_F(ScriptEventTest, AfterDeserializationStoredListenersAreBoundAgain)
{
    auto* event = ScriptEvent<>::New();
    Listener* stored = NewListener(1);
    StoredListenerCall* call = AddStored(event, stored, "OnNothing", StoredListenerMode::NoArguments);
    event->AddListener(CallbackOf<>(NewListener(2), "OnNothing"));
    event->Invoke();

    // Loaded data names another method now; the runtime listener survives the load.
    call->m_MethodToCall = corvane::String::New("PrivateHello");
    // Drops the bound calls and marks them dirty, so the next raise looks the method up again
    // under its new name.
    event->OnAfterDeserialize();
    EXPECT_TRUE(event->AreStoredCallsDirty());
    EXPECT_EQ(event->GetCallList()->GetStoredCallCount(), 0);
    EXPECT_EQ(event->GetEventTypeName()->ToUtf8(),
              "KestrumEngine.Events.ScriptEvent, KestrumEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    CallLog().clear();
    event->Invoke();
    EXPECT_EQ(CallLog(), (Strings{"1:private hello", "2:nothing"}));
}

TEST_F(ScriptEventTest, EachEventCarriesItsOwnClassNameAfterConstructionAndAfterLoading)
{
    const std::function<KestrumEngine::ScriptEventBase*()> makers[] = {
        [] { return ScriptEvent<>::New(); },
        [] { return ScriptEvent<int32_t>::New(); },
        [] { return ScriptEvent<corvane::String*>::New(); },
    };
    // The tests overwrite the stored name through the field's offset from the start of the object,
    // which reflection supplies.
    const corvane::Field* nameField = corvane::ClassOf<KestrumEngine::ScriptEventBase>().FindField("m_EventTypeName");
    // The loop below dereferences the field, so the test has to stop here if it is missing.
    ASSERT_NE(nameField, nullptr);
    Strings names;
    for (const auto& make : makers)
    {
        KestrumEngine::ScriptEventBase* event = make();
        // Taken from the object's actual class, so each argument type expects a name of its own.
        const std::string expected = corvane::GetAssemblyQualifiedName(event->GetClass());
        names.push_back(event->GetEventTypeName()->ToUtf8());
        EXPECT_EQ(names.back(), expected);
        // Loaded data may carry any name: the event takes its own again once its fields are read.
        *reinterpret_cast<corvane::String**>(reinterpret_cast<uint8_t*>(event) + nameField->offset) =
            corvane::String::New("Stored.Elsewhere, Other");
        event->OnAfterDeserialize();
        EXPECT_EQ(event->GetEventTypeName()->ToUtf8(), expected);
    }
    EXPECT_EQ(names[0],
              "KestrumEngine.Events.ScriptEvent, KestrumEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_NE(names[1], names[0]);
    EXPECT_NE(names[2], names[1]);

    // The name outlives every event that held it: collected garbage and fresh strings do not touch it.
    corvane::Collect();
    // These strings are meant to take up memory that the collection freed, so that a name lost to
    // it would show as changed text.
    for (int i = 0; i < 1000; ++i)
        corvane::String::New("filler text of the collector's heap");
    EXPECT_EQ(makers[1]()->GetEventTypeName()->ToUtf8(), names[1]);
}

TEST_F(ScriptEventTest, BindingErrorsComeOutOfTheRaiseAndKeepTheCallsDirty)
{
    auto* event = ScriptEvent<>::New();
    StoredListenerCall* call = AddStored(event, NewListener(1), "OnNothing", StoredListenerMode::NoArguments);
    // Without its argument object the stored call cannot be bound, so the error arises during
    // binding, before any listener runs.
    call->m_Args = nullptr;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { event->Invoke(); }), "NullReferenceException");
    // The failed binding does not count as done, so a later raise tries it again.
    EXPECT_TRUE(event->AreStoredCallsDirty());
}

TEST_F(ScriptEventTest, AListenerErrorStopsThePass)
{
    auto* event = ScriptEvent<corvane::String*>::New();
    // A call whose callback is null raises when the raise reaches it.
    event->AddListener(nullptr);
    // Registered after the null callback and therefore not reached: the exception ends the pass,
    // and the log stays empty.
    event->AddListener(CallbackOf<corvane::String*>(NewListener(1), "OnText"));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { event->Invoke(corvane::String::New("x")); }),
              "NullReferenceException");
    EXPECT_TRUE(CallLog().empty());
}

TEST_F(ScriptEventTest, TypedCallsCheckTheirArguments)
{
    Listener* target = NewListener(1);
    auto* call = EventListenerCall<int32_t>::New(target, MethodOf(target, "OnInt"));
    // Two slots for a method with one parameter: the length alone makes the call fail.
    auto* two = corvane::Array<corvane::Object*>::New(2);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { call->Invoke(two); }), "ArgumentException");
    // The length is right this time, so the type of the element is what gets refused.
    auto* text = corvane::Array<corvane::Object*>::New(1);
    (*text)[0] = corvane::String::New("not a number");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { call->Invoke(text); }), "ArgumentException");

    // Construction checks its inputs too: a null target, a null method, and a method such as
    // OnText whose parameter is not the int that the call passes.
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { EventListenerCall<int32_t>::New(nullptr, MethodOf(target, "OnInt")); }),
              "ArgumentNullException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { EventListenerCall<int32_t>::New(target, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { EventListenerCall<int32_t>::New(target, MethodOf(target, "OnText")); }),
              "ArgumentException");
}

TEST_F(ScriptEventTest, StoredTypeNamesAreCutBeforeTheirVersion)
{
    struct Case
    {
        const char* stored;
        const char* kept;
    };
    // The tail goes even when it holds no version and lists its parts in another order, as in the
    // second row. A name that is already short stays unchanged, so saving twice does no harm.
    const Case cases[] = {
        {"Tests.Thing, ScriptAPIEventTests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
         "Tests.Thing, ScriptAPIEventTests"},
        {"Tests.Thing, ScriptAPIEventTests, PublicKeyToken=null, Culture=neutral", "Tests.Thing, ScriptAPIEventTests"},
        {"Tests.Thing, ScriptAPIEventTests", "Tests.Thing, ScriptAPIEventTests"},
        {"", ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.stored);
        auto* arguments = KestrumEngine::StoredListenerArgument::New();
        arguments->m_ObjectArgTypeName = corvane::String::New(test.stored);
        // Rewrites the type name in place, as happens before the argument is saved.
        arguments->OnBeforeSerialize();
        EXPECT_EQ(arguments->m_ObjectArgTypeName->ToUtf8(), test.kept);
    }
}

TEST_F(ScriptEventTest, ListenersSurviveACollection)
{
    auto* event = ScriptEvent<>::New();
    // Registering inside a lambda leaves no pointers to the listeners in this function's own
    // variables. After it returns, they have to stay alive through the event.
    [&] {
        event->AddListener(CallbackOf<>(NewListener(1), "OnNothing"));
        AddStored(event, NewListener(2), "OnNothing", StoredListenerMode::NoArguments);
    }();
    event->Invoke();
    // Wipes leftover stack contents first, since a stale pointer there could keep a listener alive
    // and hide a missing reference.
    kestrum::test::ClearStaleStack();
    corvane::Collect();
    event->Invoke();
    // The log holds both raises, before and after the collection. Listener 2 comes first each time
    // although it was added last, because stored calls run before runtime ones.
    EXPECT_EQ(CallLog(), (Strings{"2:nothing", "1:nothing", "2:nothing", "1:nothing"}));
}
}
