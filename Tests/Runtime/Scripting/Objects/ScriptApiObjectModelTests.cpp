/*
 * Calls the script API on twins and checks the effect against the engine objects behind them. The
 * fixture builds a Root object carrying a Greeter script, and tests reach it through its twin or
 * through the script instance held by the engine behaviour. Objects a test creates through the API
 * are handed to the fixture by id for cleanup, while script exceptions are caught and compared by
 * class name or text. Searches, construction, messages, destruction, cloning with field copies,
 * reparenting and child enumeration are covered in turn.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Ref.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gmock/gmock.h>

using namespace ObjectServiceTestScripts;
using ::testing::ElementsAre;

namespace
{
// "<class>: <message>" of the script exception the call raises, "" when it raises none.
template<class Call>
std::string RaisedExceptionText(Call call)
{
    // Only script exceptions are turned into text; a C++ exception of another type passes through
    // to the test framework.
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // An exception may carry no message, so null is checked before the conversion and leaves
        // just the class name and the colon.
        corvane::String* message = thrown.GetException()->get_Message();
        return std::string(thrown.GetException()->GetClass().GetName()) + ": " +
               (message != nullptr ? message->ToUtf8() : "");
    }
    return "";
}

// The script API's object model over real engine objects: Root carries a Greeter.
class ScriptApiObjectModelTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
        m_Root = &MakeObject("Root");
        m_Greeter = &AddScript(*m_Root, Greeter::CorvaneStaticClass());
    }

    // Fetches the twin from the engine object on each call, so tests need not keep a pointer to it
    // themselves.
    KestrumEngine::GameObject* RootTwin()
    {
        return static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(m_Root));
    }
    static System::Type* Type(const corvane::Class& klass) { return static_cast<System::Type*>(TypeOf(klass)); }
    // Destroyed with the test's other objects.
    void Adopt(KestrumEngine::Object* twin) { m_GameObjects.push_back(twin->GetInstanceID()); }

    Kestrum::GameObject* m_Root = nullptr;
    // The engine side of the script. Its GetInstance gives the script object that the searches are
    // expected to return.
    CorvaneBehaviour* m_Greeter = nullptr;
};

TEST_F(ScriptApiObjectModelTest, WrappersReachTheEngineObjectsBehindTheTwins)
{
    KestrumEngine::GameObject* root = RootTwin();
    EXPECT_EQ(root->get_name()->ToUtf8(), "Root");
    KestrumEngine::Component* greeter = root->GetComponent(Type(Greeter::CorvaneStaticClass()));
    // Compares raw object pointers, which is stricter than op_Equality: the search must return the
    // very instance the engine behaviour holds, not another wrapper for it.
    EXPECT_EQ(static_cast<corvane::Object*>(greeter), m_Greeter->GetInstance());
    EXPECT_EQ(static_cast<corvane::Object*>(root->GetComponentFastPath(Type(Greeter::CorvaneStaticClass()))),
              m_Greeter->GetInstance());
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(greeter->get_gameObject(), root));
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(greeter->get_transform(), root->get_transform()));
    EXPECT_EQ(static_cast<corvane::Object*>(greeter->GetComponentFastPath(Type(Greeter::CorvaneStaticClass()))),
              m_Greeter->GetInstance());

    // Asking for the base class Component matches whatever is attached, so the transform that each
    // game object has comes first, followed by the script.
    corvane::Array<KestrumEngine::Component*>* all =
        root->GetComponents(Type(corvane::ClassOf<KestrumEngine::Component>()));
    ASSERT_NE(all, nullptr);
    EXPECT_THAT(DescribeArray(all), ElementsAre("Root/Transform", "Root/Greeter"));
}

TEST_F(ScriptApiObjectModelTest, ComponentsFilledIntoATypedListGetAnArrayOfTheListsElementClass)
{
    using GreeterList = System::Collections::Generic::List<Greeter*>;
    GreeterList* list = GreeterList::New();
    // The call receives the element type only as a Type object and the list as an untyped target,
    // so the list's storage has to get its class from the list itself.
    RootTwin()->get_transform()->GetComponents(Type(Greeter::CorvaneStaticClass()), list);

    ASSERT_EQ(list->get_Count(), 1);
    // Classes are compared by address. An array of Component would hold the same element, but it
    // would have the wrong class for a list of Greeter.
    EXPECT_EQ(&list->GetItems()->GetElementClass(), &Greeter::CorvaneStaticClass());
    EXPECT_EQ(static_cast<corvane::Object*>(list->get_Item(0)), m_Greeter->GetInstance());
}

TEST_F(ScriptApiObjectModelTest, TheConstructorWithTypesAddsThemInArrayOrderAfterTheTransform)
{
    auto* types = corvane::Array<System::Type*>::New(2);
    (*types)[0] = Type(Silent::CorvaneStaticClass());
    (*types)[1] = Type(Greeter::CorvaneStaticClass());
    // Silent is put before Greeter in the array so that the result can show array order; the
    // transform is there before either of them.
    KestrumEngine::GameObject* made = KestrumEngine::GameObject::New(corvane::String::New("Made"), types);
    Adopt(made);
    EXPECT_THAT(DescribeArray(made->GetComponents(Type(corvane::ClassOf<KestrumEngine::Component>()))),
                ElementsAre("Made/Transform", "Made/Silent", "Made/Greeter"));
}

TEST_F(ScriptApiObjectModelTest, ANullTypeArrayRaisesAfterTheGameObjectExists)
{
    KestrumEngine::GameObject* made = nullptr;
    try
    {
        // The constructor without a type array is the control case: it must succeed, so that the
        // exception caught below comes from the null array.
        made = KestrumEngine::GameObject::New(corvane::String::New("Made"));
        Adopt(made);
        // The exception means no pointer is returned for this object, although the engine object
        // has already been created.
        KestrumEngine::GameObject::New(corvane::String::New("Late"), nullptr);
        FAIL() << "a null type array raises";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "NullReferenceException");
    }
    // Finding the object by name proves that it was created before the type array was read. It is
    // also the only way left to get its id for cleanup.
    KestrumEngine::GameObject* late = KestrumEngine::GameObject::Find(corvane::String::New("Late"));
    ASSERT_NE(late, nullptr);
    Adopt(late);
}

TEST_F(ScriptApiObjectModelTest, SendMessageWithANameOnlySendsNoValue)
{
    // Without a value the method is called without arguments: Tick, not Hello.
    RootTwin()->SendMessage(corvane::String::New("Tick"));
    // Hello needs a value, so this send reaches no method and leaves no entry: four sends give
    // three recorded calls.
    RootTwin()->SendMessage(corvane::String::New("Hello"));
    RootTwin()->SendMessage(corvane::String::New("Hello"), corvane::String::New("v"));
    auto* greeter = static_cast<KestrumEngine::Component*>(m_Greeter->GetInstance());
    // The upward search starts at the sender's own game object, so the Greeter on Root receives
    // its own message.
    greeter->SendMessageUpwards(corvane::String::New("Tick"), KestrumEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_THAT(Calls(), ElementsAre("Root.Greeter.Tick()", "Root.Greeter.Hello(v)", "Root.Greeter.Tick()"));
}

TEST_F(ScriptApiObjectModelTest, FindObjectOfTypeAnswersNullWithoutMatchAndRaisesForANonEngineType)
{
    // Root carries no Silent, and a search without a match is an ordinary null answer, not an
    // error.
    EXPECT_EQ(KestrumEngine::Object::FindObjectOfType(Type(Silent::CorvaneStaticClass())), nullptr);
    EXPECT_EQ(
        static_cast<corvane::Object*>(KestrumEngine::Object::FindObjectOfType(Type(Greeter::CorvaneStaticClass()))),
        m_Greeter->GetInstance());
    // Must exist before the failing call, because it has to be listening when the engine logs the
    // problem.
    kestrum::test::LogEntryRecorder log;
    std::string raised;
    try
    {
        // String is a valid script class but not an engine object class, so the search both logs
        // and raises.
        KestrumEngine::Object::FindObjectOfType(Type(corvane::ClassOf<corvane::String>()));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        raised = thrown.GetException()->GetClass().GetName();
    }
    EXPECT_EQ(raised, "NullReferenceException");
    EXPECT_FALSE(log.Entries().empty());
}

TEST_F(ScriptApiObjectModelTest, ADestroyedTwinEqualsNullAndTestsFalse)
{
    KestrumEngine::GameObject* made = KestrumEngine::GameObject::New(corvane::String::New("Doomed"));
    // Ref wraps the raw pointer and gives it the engine's idea of null, so its truth value follows
    // the engine object and not the pointer.
    KestrumEngine::Ref<KestrumEngine::GameObject> held(made);
    EXPECT_TRUE(static_cast<bool>(held));
    // The object is destroyed within the test, so it is not adopted for cleanup as the others are.
    KestrumEngine::Object::DestroyImmediate(made);
    EXPECT_FALSE(static_cast<bool>(held));
    EXPECT_TRUE(held == nullptr);
    // The pointer itself is not null here; op_Equality treats a twin without an engine object as
    // equal to null.
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(made, nullptr));
    // The twin is still a valid script object after the destruction, so its methods can be called,
    // and its hash remains tied to the instance id.
    EXPECT_EQ(made->GetHashCode(), made->GetInstanceID());
}

TEST_F(ScriptApiObjectModelTest, InstantiateClonesTheSource)
{
    auto* clone = static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(RootTwin()));
    ASSERT_NE(clone, nullptr);
    Adopt(clone);
    EXPECT_EQ(clone->get_name()->ToUtf8(), "Root(Clone)");
    // A clone is a separate engine object with its own identity, even though its content comes
    // from the source.
    EXPECT_FALSE(KestrumEngine::Object::op_Equality(clone, RootTwin()));
}
}

namespace
{
TEST_F(ScriptApiObjectModelTest, TypedSearchesFindTheFirstComponentOrNull)
{
    KestrumEngine::GameObject* root = RootTwin();
    EXPECT_EQ(static_cast<corvane::Object*>(root->GetComponent<Greeter>()), m_Greeter->GetInstance());
    EXPECT_EQ(root->GetComponent<Silent>(), nullptr);
    auto* greeter = static_cast<Greeter*>(m_Greeter->GetInstance());
    EXPECT_EQ(static_cast<corvane::Object*>(greeter->GetComponent<Greeter>()), m_Greeter->GetInstance());
    // The parent search has only Root to look at, which has no Silent, so it ends in null.
    EXPECT_EQ(greeter->GetComponentInParent<Silent>(), nullptr);
}

TEST_F(ScriptApiObjectModelTest, PluralTypedSearchesLeaveInactiveChildrenOutUnlessAsked)
{
    // The last argument makes the child inactive, which is what sets the two searches below apart.
    Kestrum::GameObject& child = MakeObject("Child", m_Root, false);
    AddScript(child, LoudGreeter::CorvaneStaticClass());
    auto* greeter = static_cast<Greeter*>(m_Greeter->GetInstance());
    EXPECT_THAT(DescribeArray(greeter->GetComponentsInChildren<Greeter>()), ElementsAre("Root/Greeter"));
    // The flag lets inactive objects in. LoudGreeter counts as a match for Greeter, and the
    // parent's component is listed before the child's.
    EXPECT_THAT(DescribeArray(greeter->GetComponentsInChildren<Greeter>(true)),
                ElementsAre("Root/Greeter", "Child/LoudGreeter"));
    // GetComponents looks at the object itself only, so the child does not appear.
    EXPECT_THAT(DescribeArray(RootTwin()->GetComponents<Greeter>()), ElementsAre("Root/Greeter"));
}

TEST_F(ScriptApiObjectModelTest, AddComponentGivesNullRatherThanRaisingWhenNothingFits)
{
    Silent* added = RootTwin()->AddComponent<Silent>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(static_cast<corvane::Object*>(RootTwin()->GetComponent<Silent>()), added);
    kestrum::test::LogEntryRecorder log;
    // A GameObject cannot be attached as a component. The inner check tests the null answer, the
    // outer one that no script exception left the call.
    EXPECT_EQ(RaisedExceptionText([&] { EXPECT_EQ(RootTwin()->AddComponent<KestrumEngine::GameObject>(), nullptr); }),
              "");
}

TEST_F(ScriptApiObjectModelTest, StrictConversionsNameBothTypes)
{
    const std::string raised =
        RaisedExceptionText([&] { KestrumEngine::StrictCast<Silent>(m_Greeter->GetInstance()); });
    // Looks for the parts separately, so the test fixes that both type names appear but not the
    // wording around them.
    EXPECT_NE(raised.find("InvalidCastException"), std::string::npos) << raised;
    EXPECT_NE(raised.find("Greeter"), std::string::npos) << raised;
    EXPECT_NE(raised.find("Silent"), std::string::npos) << raised;
    // The soft conversion answers a mismatch with null, where the strict one raises.
    EXPECT_EQ(KestrumEngine::SoftCast<Silent>(m_Greeter->GetInstance()), nullptr);
    // Null fits every reference type, so even the strict conversion lets it through.
    EXPECT_EQ(KestrumEngine::StrictCast<Silent>(nullptr), nullptr);
}

TEST_F(ScriptApiObjectModelTest, TypedObjectSearchesCopyIntoArraysOfTheType)
{
    // No match gives an array of length zero rather than null, so callers can loop over the result
    // without a check.
    corvane::Array<Silent*>* none = KestrumEngine::Object::FindObjectsOfType<Silent>();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0u);
    corvane::Array<Greeter*>* greeters = KestrumEngine::Object::FindObjectsOfType<Greeter>();
    ASSERT_NE(greeters, nullptr);
    ASSERT_EQ(greeters->GetLength(), 1u);
    EXPECT_EQ(static_cast<corvane::Object*>((*greeters)[0]), m_Greeter->GetInstance());
    EXPECT_EQ(static_cast<corvane::Object*>(KestrumEngine::Object::FindObjectOfType<Greeter>()),
              m_Greeter->GetInstance());
}

TEST_F(ScriptApiObjectModelTest, TypedInstantiateOfNullRaisesBeforeCloning)
{
    // The cast gives the null a static type that the typed overload accepts. The searched text
    // would not match "ArgumentNullException", so the exact class name is checked.
    EXPECT_NE(RaisedExceptionText([] {
                  KestrumEngine::Object::Instantiate<KestrumEngine::GameObject>(
                      static_cast<KestrumEngine::GameObject*>(nullptr));
              }).find("ArgumentException"),
              std::string::npos);
    KestrumEngine::GameObject* clone = KestrumEngine::Object::Instantiate(RootTwin());
    ASSERT_NE(clone, nullptr);
    Adopt(clone);
    // The clone carries its own copy of the script, which shows that components are cloned along
    // with the object.
    EXPECT_NE(clone->GetComponent<Greeter>(), nullptr);
}
}

namespace ObjectServiceTestScripts
{
// One field of each kind a copy must keep or leave: public values, a private field marked for
// serialization, a private unmarked one, a public one marked not serialized, and references into
// and out of its hierarchy.
class Tuned : public EngineApiFixture::CorvaneBehaviour
{
    // The initial values matter: a field left out of the copy shows its initializer in the clone,
    // and each one differs from the value the test assigns.
    CORVANE_CLASS(Tuned, EngineApiFixture::CorvaneBehaviour)
    float seconds = 0.5f;
    int32_t count = 1;
    corvane::String* label = nullptr;
    int32_t marked = 2;
    // Stays out of the copy because it is registered as private without SerializeField, so a clone
    // must hold 3 here.
    int32_t scratch = 3;
    int32_t transient = 4;
    // Will point at a child of the cloned object, and so has to be redirected to the child's
    // clone.
    EngineApiFixture::GameObject* inside = nullptr;
    EngineApiFixture::GameObject* outside = nullptr;
};
}

// The flags given here, not C++ access, decide what is serialized: every field is public in C++,
// yet marked and scratch are private to the script runtime. The SerializeField attribute on marked
// is the only difference between those two.
CORVANE_DEFINE_CLASS(
    ObjectServiceTestScripts::Tuned, ScriptingTestClasses::ScriptingTestsAssembly, "ObjectServiceTests", "Tuned",
    corvane::kClassPublic, CORVANE_FIELD(seconds, corvane::kFieldPublic), CORVANE_FIELD(count, corvane::kFieldPublic),
    CORVANE_FIELD(label, corvane::kFieldPublic),
    CORVANE_FIELD(marked, corvane::kFieldPrivate).With(corvane::Attribute<KestrumEngine::SerializeField>()),
    CORVANE_FIELD(scratch, corvane::kFieldPrivate),
    CORVANE_FIELD(transient, corvane::kFieldPublic | corvane::kFieldNotSerialized),
    CORVANE_FIELD(inside, corvane::kFieldPublic), CORVANE_FIELD(outside, corvane::kFieldPublic))

namespace
{
TEST_F(ScriptApiObjectModelTest, InstantiateCopiesTheSerializedScriptFields)
{
    // What the player's script runtime start-up installs; this fixture starts the runtime without it.
    RegisterScriptFieldTransfers();
    // Runs the same checks for both ways a behaviour can be tied to its class, with fresh source
    // objects in each pass.
    for (const bool withAsset : {true, false})
    {
        SCOPED_TRACE(withAsset ? "bound through its script asset" : "bound to the class alone");
        Kestrum::GameObject& source = MakeObject("Source");
        Kestrum::GameObject& child = MakeObject("Child", &source);
        Kestrum::GameObject& elsewhere = MakeObject("Elsewhere");
        auto* tuned = static_cast<Tuned*>(AddScript(source, Tuned::CorvaneStaticClass(), withAsset).GetInstance());
        ASSERT_NE(tuned, nullptr);
        // Every field gets a value other than its initializer, so a copied field cannot be
        // confused with an untouched one: scratch, for example, is 30 in the source and 3 in a new
        // instance.
        tuned->seconds = 2.0f;
        tuned->count = 7;
        tuned->label = corvane::String::New("cover");
        tuned->marked = 20;
        tuned->scratch = 30;
        tuned->transient = 40;
        tuned->inside = static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&child));
        tuned->outside = static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&elsewhere));

        auto* clone =
            KestrumEngine::Object::Instantiate(static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&source)));
        ASSERT_NE(clone, nullptr);
        Adopt(clone);
        auto* copied = static_cast<Tuned*>(clone->GetComponent(Type(Tuned::CorvaneStaticClass())));
        ASSERT_NE(copied, nullptr);
        // Without this check, a search that returned the source's own script would pass the
        // comparisons of copied values.
        ASSERT_NE(copied, tuned);
        EXPECT_EQ(copied->seconds, 2.0f);
        EXPECT_EQ(copied->count, 7);
        ASSERT_NE(copied->label, nullptr);
        // Compares the text and not the pointer, so the test does not demand that source and clone
        // share one string object.
        EXPECT_EQ(copied->label->ToUtf8(), "cover");
        EXPECT_EQ(copied->marked, 20);
        // Private without the attribute, and public but marked not serialized: both keep the
        // initializer's value instead of 30 and 40.
        EXPECT_EQ(copied->scratch, 3);
        EXPECT_EQ(copied->transient, 4);
        // A reference into the copied hierarchy leads to the copy, one out of it stays.
        KestrumEngine::GameObject* childClone = clone->get_transform()->GetChild(0)->get_gameObject();
        // Confirms first that the child really was cloned; otherwise the next comparison would
        // hold even if the reference had not been redirected.
        EXPECT_NE(childClone, tuned->inside);
        EXPECT_EQ(copied->inside, childClone);
        EXPECT_EQ(copied->outside, tuned->outside);
    }
}
}

namespace
{
// Goes through the game object's twin, so the object must have a wrapper and a transform; neither
// is checked.
KestrumEngine::Transform* TransformTwin(Kestrum::GameObject& gameObject)
{
    return static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&gameObject))->get_transform();
}

TEST_F(ScriptApiObjectModelTest, ReparentingKeepsTheWorldPoseUnlessToldOtherwise)
{
    KestrumEngine::Transform* parent = TransformTwin(MakeObject("Parent"));
    parent->set_position(KestrumEngine::Vector3(10, 0, 0));
    KestrumEngine::Transform* kept = TransformTwin(MakeObject("Kept"));
    kept->set_position(KestrumEngine::Vector3(1, 2, 3));
    // With the default, the local position is recomputed to hold the world position: 1 - 10 = -9
    // on x, while y and z do not change because the parent is at 0 there.
    kept->SetParent(parent);
    EXPECT_TRUE(kept->get_position() == KestrumEngine::Vector3(1, 2, 3));
    EXPECT_TRUE(kept->get_localPosition() == KestrumEngine::Vector3(-9, 2, 3));

    KestrumEngine::Transform* local = TransformTwin(MakeObject("Local"));
    local->set_position(KestrumEngine::Vector3(1, 2, 3));
    // Passing false keeps the local numbers, so the object moves in the world: 10 + 1 = 11 on x.
    local->SetParent(parent, false);
    EXPECT_TRUE(local->get_localPosition() == KestrumEngine::Vector3(1, 2, 3));
    EXPECT_TRUE(local->get_position() == KestrumEngine::Vector3(11, 2, 3));
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(local->get_parent(), parent));
    EXPECT_TRUE(local->IsChildOf(parent));
    // A transform counts as a child of itself, so a caller that needs a strict descendant has to
    // rule out equality separately.
    EXPECT_TRUE(parent->IsChildOf(parent));
    EXPECT_FALSE(parent->IsChildOf(local));

    // Detaching through the property also keeps the world pose, so the position remains at x = 11
    // instead of falling back to the local 1.
    local->set_parent(nullptr);
    EXPECT_EQ(local->get_parent(), nullptr);
    EXPECT_TRUE(local->get_position() == KestrumEngine::Vector3(11, 2, 3));
    // With no rotation or scale in play, the local point is simply added to the position: z is 3 +
    // 1 = 4.
    EXPECT_TRUE(local->TransformPoint(0, 0, 1) == KestrumEngine::Vector3(11, 2, 4));
}

TEST_F(ScriptApiObjectModelTest, TheChildEnumeratorRereadsTheChildCountOnEveryStep)
{
    KestrumEngine::Transform* root = RootTwin()->get_transform();
    // Created while Root has no children, and used for the whole test. An enumerator that stored
    // the count at this point would never find the children added later.
    KestrumEngine::Transform::Enumerator* children = root->GetEnumerator();
    // Before the first MoveNext the enumerator stands on no child, so reading the current one
    // raises.
    EXPECT_NE(RaisedExceptionText([&] { children->get_Current(); }).find("Transform child out of bounds"),
              std::string::npos);
    EXPECT_FALSE(children->MoveNext());

    MakeObject("First", m_Root);
    // Puts the enumerator back before the first child, as it has already been stepped once on the
    // empty transform.
    children->Reset();
    ASSERT_TRUE(children->MoveNext());
    // A child added during the walk is seen by the next step.
    MakeObject("Second", m_Root);
    // The count was 1 at the previous step and is 2 now, so the walk goes on to the new child.
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(static_cast<KestrumEngine::Transform*>(children->get_Current())->get_gameObject()->get_name()->ToUtf8(),
              "Second");
    EXPECT_FALSE(children->MoveNext());
    EXPECT_EQ(root->get_childCount(), 2);
}
}
