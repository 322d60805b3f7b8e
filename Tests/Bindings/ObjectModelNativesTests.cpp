/*
 * Checks the script-facing natives of objects, game objects, components and behaviours by fetching
 * them from the internal-call table by full name and calling them through a function pointer. The
 * fixture builds a small scene and puts a tag manager in its slot, and the tests hand script
 * wrappers in and compare what comes back with the engine objects behind them. Script exceptions
 * are caught and compared by class name and message. Script methods that run leave a line in the
 * list returned by Calls(), so both the receivers and their order can be checked. Set-up has to
 * register the natives before a lookup can succeed.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/DelayedInvoke.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Runtime/Scripting/BehaviourTestScripts.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/ManagerTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace ObjectServiceTestScripts;
using Kestrum::GameObject;
using kestrum::test::CatchScriptException;
using kestrum::test::RaisedException;
using ::testing::ElementsAre;

namespace
{
typedef ScriptingObjectPtr Ptr;

ScriptingStringPtr NewText(const char* text)
{
    return corvane::String::New(text);
}

std::string ToUtf8(ScriptingStringPtr text)
{
    return ScriptingStringToStdString(text);
}

// The object-model natives reached as script code reaches them: every native is registered and
// looked up by its full name. Root [Greeter] with Child [LoudGreeter]; a tag manager with the tag
// "Enemy" sits in its slot.
class ObjectModelNativesTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below build on its services, and TearDown
        // mirrors this by ending with the base. The natives are registered before a test body
        // runs, so Call can find them.
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
        m_Tags = kestrum::test::ProduceManager<TagManager>();
        m_Tags->Reset();
        // "Enemy" is the one tag this fixture adds. Tests rely on that: "Boss" has to be unknown
        // to CompareTag, while set_tag and FindGameObjectWithTag have to resolve "Enemy".
        m_Tags->RegisterDefaultTag(TagManager::kFirstStoredTag, CoreString("Enemy"));
        SetManagerInSlot(kTagManagerSlot, m_Tags);
        // KestrumEngine.KestrumException lives in the test assembly.
        SetFirstScriptAssemblyImageFunction(
            []() -> ScriptingImagePtr { return &ScriptingTestClasses::ScriptingTestsAssembly().GetImage(); });

        // Root is made before Child because it is passed as the parent. A Transform sits at
        // component index 0 of these objects, so the script added here lands at index 1; tests
        // below fetch both by those indices.
        m_Root = &MakeObject("Root");
        m_Greeter = &AddScript(*m_Root, Greeter::CorvaneStaticClass());
        m_Child = &MakeObject("Child", m_Root);
        AddScript(*m_Child, LoudGreeter::CorvaneStaticClass());
    }

    void TearDown() override
    {
        // Undoes the set-up before the base fixture shuts down. The slot is emptied before the tag
        // manager is deleted, so that at no moment does it point at a destroyed object.
        SetFirstScriptAssemblyImageFunction(nullptr);
        SetManagerInSlot(kTagManagerSlot, nullptr);
        DeleteObjectImmediately(m_Tags);
        ObjectServiceTest::TearDown();
    }

    // The registered native of the name, called with the arguments; a missing registration fails
    // the test and returns a default result.
    template<class Result, class... Args>
    static Result Call(const char* name, Args... args)
    {
        // The table hands out an untyped address, so a failed lookup is the one mistake that can
        // be noticed here. The expectation prints the name that was asked for.
        const void* function = corvane::LookupInternalCall(name);
        EXPECT_NE(function, nullptr) << name;
        if (function == nullptr)
            return Result();
        // The signature is deduced from the arguments as written, and nothing compares it with the
        // real native. Callers must therefore pass the exact parameter types: 0.0f and not 0 for a
        // float, Ptr() or ScriptingStringPtr() and not nullptr for a null reference. Invoke with
        // (greeter, NewText("Tick"), 10.0f), for example, is called as void (*)(Ptr,
        // ScriptingStringPtr, float). A mismatch compiles and then has undefined behaviour.
        return reinterpret_cast<Result (*)(Args...)>(const_cast<void*>(function))(args...);
    }

    // Gives the script-side object for an engine object. Tests compare the results with ==, which
    // works because asking again for the same object yields the same wrapper.
    Ptr Wrap(Object* object) { return GetScriptingWrapper(object); }

    // Produced in SetUp and destroyed in TearDown; the slot merely refers to it in between.
    TagManager* m_Tags = nullptr;
    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    // The Greeter on Root. Its GetInstance() is the receiver that most component and behaviour
    // natives are called with.
    CorvaneBehaviour* m_Greeter = nullptr;
};

// Runs a table of wrong calls and compares the exception class and the exact text of each. The
// texts are part of what script code sees, including "(null)" and the closing bracket in the
// repeat-rate message, so a change of wording in a native has to be made here too.
TEST_F(ObjectModelNativesTest, MisuseRaisesItsExceptionClassAndMessage)
{
    // A behaviour that belongs to no game object, so asking it for its transform has nothing to
    // answer with.
    CorvaneBehaviour& detached = AssetBehaviour(BehaviourTestScripts::AssetScript::CorvaneStaticClass());
    // A behaviour's script object constructed by script code: no engine object, instance ID 0.
    Ptr unbound = ScriptingObjectNew(&Greeter::CorvaneStaticClass());
    Ptr routine = BehaviourTestScripts::StepEnumerator::New("routine", {});
    Ptr root = Wrap(m_Root);
    Ptr greeter = m_Greeter->GetInstance();
    // A tag number without a registered name. It is set directly on the engine object because the
    // set_tag native takes a name, and this state could not be reached with a defined one.
    m_Child->SetTag(12345);
    // NaN compares false with every number, so a plain "rate < limit" test would let it through.
    // It has a row of its own for that reason.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The call is stored as a closure so that rows with different natives and argument types fit
    // one table. A className of "none" stands for a call that raises nothing.
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {"a component without game object",
         [&] { Call<Ptr>("KestrumEngine.Component::get_transform", detached.GetInstance()); },
         "KestrumEngine.KestrumException", "The component is not attached to any game object!"},
        {"an undefined tag", [&] { Call<ScriptingStringPtr>("KestrumEngine.GameObject::get_tag", Wrap(m_Child)); },
         "KestrumEngine.KestrumException", "GameObject has undefined tag!"},
        {"a tag name that is not defined",
         [&] { Call<bool>("KestrumEngine.Component::CompareTag", greeter, NewText("Boss")); },
         "KestrumEngine.KestrumException", "Tag: Boss is not defined."},
        {"no tag name", [&] { Call<bool>("KestrumEngine.Component::CompareTag", greeter, ScriptingStringPtr()); },
         "System.NullReferenceException", "Tag: tag name is null."},
        {"no type", [&] { Call<Ptr>("KestrumEngine.GameObject::GetComponent", root, Ptr()); },
         "System.ArgumentException", "Type cannot be null."},
        {"no receiver", [&] { Call<ScriptingStringPtr>("KestrumEngine.Object::get_name", Ptr()); },
         "System.NullReferenceException", ""},
        {"a coroutine on a script-made behaviour",
         [&] { Call<Ptr>("KestrumEngine.CorvaneBehaviour::StartCoroutine_Auto", unbound, routine); },
         "System.ArgumentException", "Coroutines can only be started from a CorvaneBehaviour"},
        {"a coroutine by name on a script-made behaviour",
         [&] { Call<Ptr>("KestrumEngine.CorvaneBehaviour::StartCoroutine", unbound, NewText("Tick"), Ptr()); },
         "System.ArgumentException", "Coroutines can only be started from a CorvaneBehaviour"},
        {"no routine", [&] { Call<Ptr>("KestrumEngine.CorvaneBehaviour::StartCoroutine_Auto", greeter, Ptr()); },
         "System.NullReferenceException", "(null)"},
        {"no coroutine name",
         [&] { Call<Ptr>("KestrumEngine.CorvaneBehaviour::StartCoroutine", greeter, ScriptingStringPtr(), Ptr()); },
         "System.NullReferenceException", "(null)"},
        {"stopping on a script-made behaviour",
         [&] { Call<void>("KestrumEngine.CorvaneBehaviour::StopCoroutineViaEnumerator_Auto", unbound, routine); },
         "System.ArgumentException", "Coroutines can only be stopped on a CorvaneBehaviour"},
        {"stopping no coroutine",
         [&] { Call<void>("KestrumEngine.CorvaneBehaviour::StopCoroutine_Auto", greeter, Ptr()); },
         "System.NullReferenceException", "(null)"},
        {"a repeat rate too small",
         [&] {
             // Half of the 0.00001 named in the message, so it is positive and still refused. A
             // rate of exactly 0 is a different case: the last row accepts it as a single call.
             Call<void>("KestrumEngine.CorvaneBehaviour::InvokeRepeating", greeter, NewText("Tick"), 0.0f, 0.000005f);
         },
         "KestrumEngine.KestrumException", "Invoke repeat rate has to be larger than 0.00001F)"},
        {"a negative repeat rate",
         [&] { Call<void>("KestrumEngine.CorvaneBehaviour::InvokeRepeating", greeter, NewText("Tick"), 0.0f, -1.0f); },
         "KestrumEngine.KestrumException", "Invoke repeat rate has to be larger than 0.00001F)"},
        {"a repeat rate that is not a number",
         [&] { Call<void>("KestrumEngine.CorvaneBehaviour::InvokeRepeating", greeter, NewText("Tick"), 0.0f, nan); },
         "KestrumEngine.KestrumException", "Invoke repeat rate has to be larger than 0.00001F)"},
        {"a repeat rate of 0 runs once",
         [&] { Call<void>("KestrumEngine.CorvaneBehaviour::InvokeRepeating", greeter, NewText("Tick"), 0.0f, 0.0f); },
         "none", ""},
    };
    // The rows share one scene and run in order. The refused rows must leave nothing behind,
    // because the frames run after the loop would make a wrongly queued call visible.
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        const RaisedException raised = CatchScriptException(item.call);
        EXPECT_EQ(raised.className, item.className);
        EXPECT_EQ(raised.message, item.message);
    }
    // Four rows asked for a repeating "Tick", and one of them, the rate of 0, was accepted. Two
    // frames are run so that a call that wrongly repeated, or one queued by a refused row, would
    // add a second line.
    m_Loop->RunFrames(2);
    EXPECT_THAT(Calls(), ElementsAre("Root.Greeter.Tick()"));
}

// Checks the calling convention of the fast path: the caller passes the address just past its
// result variable, and the native steps back by one pointer to find where to write.
TEST_F(ObjectModelNativesTest, TheFastPathWritesTheSlotBeforeTheAddressItIsGiven)
{
    // Two neighbouring pointers. &slots.result + 1 is the address handed to the native and is also
    // where next lies, so a native that wrote to the given address itself would change next
    // instead of result.
    struct Slots
    {
        Ptr result;
        Ptr next;
    };
    // Fills both slots with an object that is neither null nor a component. A slot that was never
    // written can then be told apart from one that was set to null.
    Ptr sentinel = NewText("untouched");
    // The search type is Greeter in all rows, yet the child answers with its LoudGreeter: a
    // component of a derived script class satisfies a search for its base.
    Ptr greeterType = TypeOf(Greeter::CorvaneStaticClass());
    struct Case
    {
        const char* name;
        Ptr receiver;
        const char* className;
        const char* found;
    };
    const Case cases[] = {
        {"KestrumEngine.GameObject::GetComponentFastPath", Wrap(m_Child), "none", "Child/LoudGreeter"},
        {"KestrumEngine.Component::GetComponentFastPath", m_Greeter->GetInstance(), "none", "Root/Greeter"},
        {"KestrumEngine.GameObject::GetComponentFastPath", Ptr(), "System.NullReferenceException", "null"},
        {"KestrumEngine.Component::GetComponentFastPath", Ptr(), "System.NullReferenceException", "null"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(std::string(item.name) + " " + item.found);
        Slots slots{sentinel, sentinel};
        const RaisedException raised =
            CatchScriptException([&] { Call<void>(item.name, item.receiver, greeterType, &slots.result + 1); });
        EXPECT_EQ(raised.className, item.className);
        // In the rows without a receiver this expects "null" and not the sentinel. The result slot
        // is thus cleared even though the call ends in an exception, and the caller does not read
        // a stale value.
        EXPECT_EQ(Describe(slots.result), item.found);
        EXPECT_EQ(slots.next, sentinel);
    }

    // An address that cannot end a result variable is refused before anything is written.
    alignas(Ptr) char bytes[2 * sizeof(Ptr)] = {};
    // Stepping back one pointer from bytes + sizeof(Ptr) + 1 gives bytes + 1, which is not aligned
    // for a Ptr. The buffer holds two pointers, so even a wrong write would stay inside it and be
    // seen by the check for zero bytes.
    const RaisedException misaligned = CatchScriptException([&] {
        Call<void>("KestrumEngine.GameObject::GetComponentFastPath", Wrap(m_Root), greeterType,
                   reinterpret_cast<Ptr*>(bytes + sizeof(Ptr) + 1));
    });
    EXPECT_EQ(misaligned.className, "System.ArgumentException");
    EXPECT_THAT(bytes, ::testing::Each('\0'));
    // For a null address there is no slot in front of it to write to, so it has to be refused in
    // the same way. The cast is needed for Call to deduce Ptr* and not std::nullptr_t.
    EXPECT_EQ(CatchScriptException([&] {
                  Call<void>("KestrumEngine.GameObject::GetComponentFastPath", Wrap(m_Root), greeterType,
                             (Ptr*)nullptr);
              }).className,
              "System.ArgumentException");
}

// Existence covers more than what is in memory: an object that is stored in a loaded file but not
// yet loaded counts as well, while a destroyed object does not.
TEST_F(ObjectModelNativesTest, InstanceIDsExistForLiveObjectsAndUnloadedObjectsOfLoadedFiles)
{
    // Stands in for the loaded files and knows one stored object, ID 100. It also records load
    // requests, which the last line of the test looks at.
    kestrum::test::FakePersistentManager files;
    files.AddStoredObject(100, GameObject::kClassID);
    GameObject& doomed = MakeObject("Doomed");
    // Read before the destruction, since the object cannot be asked for its ID afterwards.
    const int32_t destroyedID = doomed.GetInstanceID();
    DestroyGameObjectHierarchy(doomed);
    struct Case
    {
        const char* name;
        int32_t instanceID;
        bool exists;
    };
    // Besides the ordinary cases the table holds 0, -1 and -2. The map uses the negative two as
    // its own markers, so a lookup with them must answer false and not match a marker entry.
    const Case cases[] = {
        {"a live object", m_Root->GetInstanceID(), true},
        {"an unloaded object of a loaded file", 100, true},
        {"an ID no file has", 102, false},
        {"a destroyed object", destroyedID, false},
        {"no object", 0, false},
        {"the map's reserved keys", -1, false},
        {"the map's reserved keys", -2, false},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Call<bool>("KestrumEngine.Object::DoesObjectWithInstanceIDExist", item.instanceID), item.exists);
    }
    // Answering whether ID 100 exists must not load it. A native that found out by loading the
    // object would pass the table above and fail here.
    EXPECT_TRUE(files.loadRequests.empty());
}

// Follows one object through renaming, flags and description, then a clone through creation and
// destruction. The steps depend on each other: the texts expected from ToString contain the name
// set at the start.
TEST_F(ObjectModelNativesTest, ObjectNativesNameDescribeCloneAndDestroy)
{
    Ptr root = Wrap(m_Root);
    Call<void>("KestrumEngine.Object::set_name", root, NewText("Renamed"));
    EXPECT_EQ(ToUtf8(Call<ScriptingStringPtr>("KestrumEngine.Object::get_name", root)), "Renamed");
    Call<void>("KestrumEngine.Object::set_hideFlags", root, 4);
    EXPECT_EQ(Call<int32_t>("KestrumEngine.Object::get_hideFlags", root), 4);
    // Puts the flags back so that the remaining steps work with an object that has none.
    Call<void>("KestrumEngine.Object::set_hideFlags", root, 0);
    EXPECT_EQ(ToUtf8(Call<ScriptingStringPtr>("KestrumEngine.Object::ToString", root)),
              "Renamed (KestrumEngine.GameObject)");
    // A component has no name of its own and reports that of its game object, which is why
    // "Renamed" appears here as well. The brackets hold the full script class name.
    EXPECT_EQ(ToUtf8(Call<ScriptingStringPtr>("KestrumEngine.Object::ToString", m_Greeter->GetInstance())),
              "Renamed (ObjectServiceTests.Greeter)");
    // A null receiver is a valid input for ToString and gives the text "null", whereas get_name
    // raises a NullReferenceException for it.
    EXPECT_EQ(ToUtf8(Call<ScriptingStringPtr>("KestrumEngine.Object::ToString", Ptr())), "null");

    Ptr clone = Call<Ptr>("KestrumEngine.Object::Internal_CloneSingle", Wrap(m_Child));
    auto* cloned = static_cast<GameObject*>(ScriptingObjectGetCachedPtr(clone));
    // Stops the test here if nothing was cloned, because the lines below dereference the pointer.
    ASSERT_NE(cloned, nullptr);
    // Noted by ID and not by pointer. The clone is destroyed further down, after which a pointer
    // would dangle while an ID just finds nothing.
    m_GameObjects.push_back(cloned->GetInstanceID());
    EXPECT_STREQ(cloned->GetName(), "Child(Clone)");

    // Destroying nothing does nothing; DestroyImmediate takes the object at once.
    Call<void>("KestrumEngine.Object::Destroy", Ptr(), 0.0f);
    // The ID has to be taken while the object is alive; the lookup after the destruction needs it.
    const int32_t cloneID = cloned->GetInstanceID();
    Call<void>("KestrumEngine.Object::DestroyImmediate", clone, false);
    EXPECT_EQ(FindRegisteredObjectOnMainThread(cloneID), nullptr);
    // The script wrapper outlives the engine object. Its cached pointer must be emptied, or script
    // code holding the wrapper would reach freed memory.
    EXPECT_EQ(ScriptingObjectGetCachedPtr(clone), nullptr);
}

// Three natives search for the same type and differ in what they leave out. With Child inactive
// the first two find Root's Greeter alone, while the variant including assets also returns the
// inactive LoudGreeter. ElementsAre fixes the order too, with the child ahead of the root.
TEST_F(ObjectModelNativesTest, ObjectSearchesChooseTheirMode)
{
    m_Child->SetActive(false);
    Ptr greeterType = TypeOf(Greeter::CorvaneStaticClass());
    EXPECT_THAT(DescribeArray(Call<Ptr>("KestrumEngine.Object::FindObjectsOfType", greeterType)),
                ElementsAre("Root/Greeter"));
    EXPECT_THAT(DescribeArray(Call<Ptr>("KestrumEngine.Object::FindSceneObjectsOfType", greeterType)),
                ElementsAre("Root/Greeter"));
    EXPECT_THAT(DescribeArray(Call<Ptr>("KestrumEngine.Object::FindObjectsOfTypeIncludingAssets", greeterType)),
                ElementsAre("Child/LoudGreeter", "Root/Greeter"));
}

// Reads and changes a game object through wrappers and checks the answers against the engine
// objects. The sequence matters in the second half: the tag set there is what the later searches
// look for, and deactivating Root has to come last because it hides the child.
TEST_F(ObjectModelNativesTest, GameObjectNativesReachTheirGameObject)
{
    Ptr child = Wrap(m_Child);
    Ptr greeterType = TypeOf(Greeter::CorvaneStaticClass());
    EXPECT_EQ(ScriptingObjectGetCachedPtr(Call<Ptr>("KestrumEngine.GameObject::get_transform", child)),
              m_Child->GetComponentAtIndex(0));
    // Compares wrappers by identity: the component and its game object must lead to the very same
    // script object for the transform, not to two that merely describe the same one.
    EXPECT_EQ(Call<Ptr>("KestrumEngine.Component::get_transform", m_Greeter->GetInstance()),
              Call<Ptr>("KestrumEngine.GameObject::get_transform", Wrap(m_Root)));
    EXPECT_EQ(Call<Ptr>("KestrumEngine.Component::get_gameObject", m_Greeter->GetInstance()), Wrap(m_Root));
    EXPECT_EQ(Call<Ptr>("KestrumEngine.GameObject::Find", NewText("Root/Child")), child);
    // The upward search begins at the object itself, so the child's own LoudGreeter wins over the
    // Greeter on Root.
    EXPECT_EQ(Describe(Call<Ptr>("KestrumEngine.GameObject::GetComponentInParent", child, greeterType)),
              "Child/LoudGreeter");
    // A search by class name accepts derived classes as well: "Greeter" finds the LoudGreeter.
    EXPECT_EQ(Describe(Call<Ptr>("KestrumEngine.GameObject::GetComponentByName", child, NewText("Greeter"))),
              "Child/LoudGreeter");
    // With these flags the search continues from the child to its parent, and the child's own
    // component comes first in the array.
    EXPECT_THAT(DescribeArray(Call<Ptr>("KestrumEngine.GameObject::GetComponentsInternal", child, greeterType, true,
                                        true, false, true, Ptr())),
                ElementsAre("Child/LoudGreeter", "Root/Greeter"));

    Call<void>("KestrumEngine.GameObject::set_tag", child, NewText("Enemy"));
    EXPECT_EQ(ToUtf8(Call<ScriptingStringPtr>("KestrumEngine.GameObject::get_tag", child)), "Enemy");
    EXPECT_EQ(Call<Ptr>("KestrumEngine.GameObject::FindGameObjectWithTag", NewText("Enemy")), child);
    Call<void>("KestrumEngine.GameObject::set_layer", child, 9);
    EXPECT_EQ(Call<int32_t>("KestrumEngine.GameObject::get_layer", child), 9);

    // Switching off the parent leaves the child's own flag on, but the child no longer counts as
    // active in the hierarchy. The tag search goes by the latter, so the same "Enemy" lookup that
    // succeeded above now returns null.
    Call<void>("KestrumEngine.GameObject::SetActive", Wrap(m_Root), false);
    EXPECT_TRUE(Call<bool>("KestrumEngine.GameObject::get_activeSelf", child));
    EXPECT_FALSE(Call<bool>("KestrumEngine.GameObject::get_activeInHierarchy", child));
    EXPECT_EQ(Call<Ptr>("KestrumEngine.GameObject::FindGameObjectWithTag", NewText("Enemy")), nullptr);
}

// Sends the same message along different routes, and one list checks all of them. In order, the
// five calls add Root; Root, Child; Child, Root; Root, Child; Root, which makes the eight entries
// expected. Broadcasts run from parent to child and the upward send runs the other way.
TEST_F(ObjectModelNativesTest, MessagesFromNativesReachTheirReceivers)
{
    Ptr value = NewText("v");
    Ptr greeter = m_Greeter->GetInstance();
    Call<void>("KestrumEngine.GameObject::SendMessage", Wrap(m_Root), NewText("Hello"), value, 0);
    Call<void>("KestrumEngine.GameObject::BroadcastMessage", Wrap(m_Root), NewText("Hello"), value, 1);
    // Index 1 is the LoudGreeter, as the transform takes index 0. The upward send has to start at
    // the child for the climb to show.
    Call<void>("KestrumEngine.Component::SendMessageUpwards",
               m_Child->GetComponentAtIndex(1)->GetCachedScriptingObject(), NewText("Hello"), value, 0);
    Call<void>("KestrumEngine.Component::BroadcastMessage", greeter, NewText("Hello"), value, 0);
    Call<void>("KestrumEngine.Component::SendMessage", greeter, NewText("Hello"), value, 0);
    EXPECT_THAT(Calls(), ElementsAre("Root.Greeter.Hello(v)", "Root.Greeter.Hello(v)", "Child.LoudGreeter.Hello(v)",
                                     "Child.LoudGreeter.Hello(v)", "Root.Greeter.Hello(v)", "Root.Greeter.Hello(v)",
                                     "Child.LoudGreeter.Hello(v)", "Root.Greeter.Hello(v)"));
}

// Covers delayed calls first and coroutines second. No frame is run in this test, so what is
// queued or started stays pending until a native cancels or stops it.
TEST_F(ObjectModelNativesTest, BehaviourNativesInvokeAndRunCoroutines)
{
    Ptr greeter = m_Greeter->GetInstance();
    Call<void>("KestrumEngine.CorvaneBehaviour::Invoke", greeter, NewText("Tick"), 10.0f);
    EXPECT_TRUE(Call<bool>("KestrumEngine.CorvaneBehaviour::IsInvoking", greeter, NewText("Tick")));
    // A call to "Tick" is pending at this point, so this shows that the query goes by method name
    // and not by whether anything is queued at all.
    EXPECT_FALSE(Call<bool>("KestrumEngine.CorvaneBehaviour::IsInvoking", greeter, NewText("Hello")));
    Call<void>("KestrumEngine.CorvaneBehaviour::CancelInvoke", greeter, NewText("Tick"));
    EXPECT_FALSE(Call<bool>("KestrumEngine.CorvaneBehaviour::Internal_IsInvokingAll", greeter));
    Call<void>("KestrumEngine.CorvaneBehaviour::InvokeRepeating", greeter, NewText("Tick"), 10.0f, 1.0f);
    EXPECT_TRUE(Call<bool>("KestrumEngine.CorvaneBehaviour::Internal_IsInvokingAll", greeter));
    Call<void>("KestrumEngine.CorvaneBehaviour::Internal_CancelInvokeAll", greeter);
    // Asks the engine directly and not through a native, so the cancel is confirmed independently
    // of the query natives used above.
    EXPECT_FALSE(IsInvokingAny(*m_Greeter));

    // Two steps keep the routine unfinished after it has been started. One with no steps left
    // could be done at once and would not be in the behaviour's list to be counted.
    Ptr routine = BehaviourTestScripts::StepEnumerator::New("waits", {nullptr, nullptr});
    Ptr coroutine = Call<Ptr>("KestrumEngine.CorvaneBehaviour::StartCoroutine_Auto", greeter, routine);
    ASSERT_NE(coroutine, nullptr);
    EXPECT_EQ(m_Greeter->GetCoroutines().size(), 1u);
    // Stopping takes the Coroutine object returned by the start, not the enumerator. The behaviour
    // drops the coroutine from its list, while the script object still holds its native record
    // until it is released below.
    Call<void>("KestrumEngine.CorvaneBehaviour::StopCoroutine_Auto", greeter, coroutine);
    EXPECT_EQ(m_Greeter->GetCoroutines().size(), 0u);
    // What the finalization of the script Coroutine object calls; it empties the handle, so the
    // collector's later finalization releases nothing.
    Call<void>("KestrumEngine.Coroutine::ReleaseCoroutine", coroutine);
    EXPECT_EQ(GetNativeRecord(coroutine), nullptr);

    Call<void>("KestrumEngine.CorvaneBehaviour::set_useGUILayout", greeter, false);
    EXPECT_FALSE(Call<bool>("KestrumEngine.CorvaneBehaviour::get_useGUILayout", greeter));
}

// Follows the order in which script code makes a game object: an empty wrapper first, then the
// native that creates the engine object and binds it to that wrapper, then components added
// through the wrapper.
TEST_F(ObjectModelNativesTest, ScriptCodeCreatesGameObjectsAndAddsComponents)
{
    struct Case
    {
        ScriptingStringPtr name;
        const char* expected;
    };
    // A null name is accepted and replaced by the default "New Game Object"; it does not raise an
    // exception.
    const Case cases[] = {{NewText("Made"), "Made"}, {ScriptingStringPtr(), "New Game Object"}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.expected);
        // The wrapper script code constructs before the native binds it.
        Ptr made = ScriptingObjectNew(GetCoreScriptingClasses()->object);
        Call<void>("KestrumEngine.GameObject::Internal_CreateGameObject", made, item.name);
        auto* gameObject = static_cast<GameObject*>(ScriptingObjectGetCachedPtr(made));
        ASSERT_NE(gameObject, nullptr);
        // Recorded by ID, as for the clone above, as soon as the pointer is known to be valid.
        m_GameObjects.push_back(gameObject->GetInstanceID());
        EXPECT_STREQ(gameObject->GetName(), item.expected);
        // The native must bind the wrapper it was given. Had it left the object unbound, Wrap
        // would come up with a second wrapper and the two would differ.
        EXPECT_EQ(Wrap(gameObject), made);

        Ptr added = Call<Ptr>("KestrumEngine.GameObject::Internal_AddComponentWithType", made,
                              TypeOf(Greeter::CorvaneStaticClass()));
        EXPECT_EQ(Describe(added), std::string(item.expected) + "/Greeter");
        // No transform was asked for, so this shows that a game object created from script has one
        // from the start.
        EXPECT_EQ(Describe(Call<Ptr>("KestrumEngine.GameObject::get_transform", made)),
                  std::string(item.expected) + "/Transform");
    }
}
}
