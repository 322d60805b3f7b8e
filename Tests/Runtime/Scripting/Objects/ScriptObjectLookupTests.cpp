/*
 * Looks up components and objects for scripts by type, by name and across everything loaded, and
 * maps script classes to engine class IDs. The component searches share one small tree built in
 * SetUp. A test fills a ComponentSearch with a start, a type and flags, and FindComponents answers
 * with an array, a single object or a filled list. The other tests build their own objects. Many
 * results are compared as "object/class" text, so the expected lists check order as well as
 * membership.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptObjectLookup.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"

#include <gmock/gmock.h>

using namespace ObjectServiceTestScripts;
using Kestrum::GameObject;
using ::testing::ElementsAre;

namespace
{
// Reads the list's private change counter by looking the field up by name and adding its offset to
// the address of the list object. The argument must be a list whose class has that field as a
// 32-bit integer, since nothing here checks it.
int32_t ListChangeCount(ScriptingObjectPtr list)
{
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(ScriptingObjectGetClass(list), "_version");
    return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(list) + ScriptingFieldGetOffset(field));
}

// Root [Greeter, Silent]
//   A [LoudGreeter]
//     A1 [Greeter]
//   B, inactive [Greeter]
//     B1 [LoudGreeter]
class ComponentSearchTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the tree is built with its helpers. Parents
        // are then made before their children, as MakeObject takes the parent as an argument.
        ObjectServiceTest::SetUp();
        m_Root = &MakeObject("Root");
        AddScript(*m_Root, Greeter::CorvaneStaticClass());
        AddScript(*m_Root, Silent::CorvaneStaticClass());
        m_A = &MakeObject("A", m_Root);
        AddScript(*m_A, LoudGreeter::CorvaneStaticClass());
        m_A1 = &MakeObject("A1", m_A);
        AddScript(*m_A1, Greeter::CorvaneStaticClass());
        m_B = &MakeObject("B", m_Root);
        AddScript(*m_B, Greeter::CorvaneStaticClass());
        m_B1 = &MakeObject("B1", m_B);
        AddScript(*m_B1, LoudGreeter::CorvaneStaticClass());
        // Done last, so the scripts of B and B1 are added while their objects are still active. B1
        // keeps its own active flag and is inactive only through its parent, a difference that the
        // cases below rely on.
        m_B->SetActive(false);
    }

    GameObject* m_Root = nullptr;
    GameObject* m_A = nullptr;
    GameObject* m_A1 = nullptr;
    GameObject* m_B = nullptr;
    GameObject* m_B1 = nullptr;
};

TEST_F(ComponentSearchTest, SearchesFollowTheirDirectionActiveStateAndMatchKind)
{
    const corvane::Class& greeter = Greeter::CorvaneStaticClass();
    const ScriptingClassPtr engineBehaviour = GetCoreScriptingClasses()->corvaneBehaviour;
    const ComponentSearchDirection up = ComponentSearchDirection::kParents;
    const ComponentSearchDirection down = ComponentSearchDirection::kChildren;
    struct Case
    {
        const char* name;
        GameObject* from;
        ScriptingClassPtr type;
        // When false, the search stays on the starting object's own components.
        bool recursive;
        bool includeInactive;
        ComponentSearchDirection direction;
        // The first entry is also the answer expected of a firstOnly search, so this list must not
        // be empty.
        std::vector<std::string> expected;
    };
    // Downward results come parent first and branch by branch: Root, A, A1, then B, B1. Going
    // level by level would put B before A1. Upwards from B1 without inactive objects, B1 and B
    // both drop out, B1 because its parent is inactive, which leaves Root alone.
    const Case cases[] = {
        {"own components only", m_Root, &greeter, false, false, down, {"Root/Greeter"}},
        {"an inactive object's own components", m_B, &greeter, false, false, down, {"B/Greeter"}},
        {"derived script classes match",
         m_Root,
         &greeter,
         true,
         false,
         down,
         {"Root/Greeter", "A/LoudGreeter", "A1/Greeter"}},
        {"inactive children when asked",
         m_Root,
         &greeter,
         true,
         true,
         down,
         {"Root/Greeter", "A/LoudGreeter", "A1/Greeter", "B/Greeter", "B1/LoudGreeter"}},
        {"a derived class leaves its base out",
         m_Root,
         &LoudGreeter::CorvaneStaticClass(),
         true,
         true,
         down,
         {"A/LoudGreeter", "B1/LoudGreeter"}},
        {"an interface matches its implementers",
         m_Root,
         &IGreeter::CorvaneStaticClass(),
         true,
         false,
         down,
         {"Root/Greeter", "A/LoudGreeter", "A1/Greeter"}},
        {"an engine class matches every behaviour",
         m_A,
         engineBehaviour,
         true,
         false,
         down,
         {"A/LoudGreeter", "A1/Greeter"}},
        {"upwards, nearest first", m_A1, &greeter, true, false, up, {"A1/Greeter", "A/LoudGreeter", "Root/Greeter"}},
        {"upwards skips inactive objects", m_B1, &greeter, true, false, up, {"Root/Greeter"}},
        {"upwards with inactive objects",
         m_B1,
         &greeter,
         true,
         true,
         up,
         {"B1/LoudGreeter", "B/Greeter", "Root/Greeter"}},
        // Below the start, children count by their own active flag.
        {"the start of a downward search always counts",
         m_B,
         &greeter,
         true,
         false,
         down,
         {"B/Greeter", "B1/LoudGreeter"}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        ComponentSearch search;
        search.gameObject = item.from;
        search.type = TypeOf(*item.type);
        search.recursive = item.recursive;
        search.includeInactive = item.includeInactive;
        search.direction = item.direction;
        search.typedResultArray = true;
        EXPECT_EQ(DescribeArray(FindComponents(search)), item.expected);

        // The same search now gives one object instead of an array, even though typedResultArray
        // is still set.
        search.firstOnly = true;
        EXPECT_EQ(Describe(FindComponents(search)), item.expected.front());
    }
}

TEST_F(ComponentSearchTest, ResultArraysAreTypedOnlyWhenAsked)
{
    ComponentSearch search;
    search.gameObject = m_Root;
    search.type = TypeOf(Greeter::CorvaneStaticClass());
    search.typedResultArray = true;
    // The array has the class of the requested type, so a script can treat it as an array of
    // Greeter.
    EXPECT_EQ(ScriptingObjectGetClass(FindComponents(search)),
              ScriptingGetArrayClass(&Greeter::CorvaneStaticClass(), 1));
    search.typedResultArray = false;
    // Without the flag the array is one of plain components, although the matches are the same.
    EXPECT_EQ(ScriptingObjectGetClass(FindComponents(search)),
              ScriptingGetArrayClass(GetCoreScriptingClasses()->component, 1));
}

TEST_F(ComponentSearchTest, AFilledListKeepsItsLongerArrayAndClearsTheRest)
{
    using ObjectList = System::Collections::Generic::List<corvane::Object*>;
    ObjectList* list = ObjectList::New();
    // Six old entries against three matches leave entries 3 to 5 to be cleared.
    for (int i = 0; i < 6; ++i)
        list->Add(corvane::String::New("old"));
    // The array and the change count are read after the last Add, because adding may replace the
    // array and moves the count.
    corvane::Array<corvane::Object*>* items = list->GetItems();
    const int32_t version = ListChangeCount(list);

    ComponentSearch search;
    search.gameObject = m_Root;
    search.type = TypeOf(Greeter::CorvaneStaticClass());
    search.resultList = list;
    search.recursive = true;
    // With a result list the matches go into the list and the return value is null.
    EXPECT_EQ(FindComponents(search), nullptr);
    // The same array proves that the list was refilled in place and not given a new one.
    EXPECT_EQ(list->GetItems(), items);
    EXPECT_EQ(list->get_Count(), 3);
    // Replacing the whole content counts as one change, however many components were found.
    EXPECT_EQ(ListChangeCount(list), version + 1);
    EXPECT_EQ(Describe(ScriptingArrayGetObject(items, 2)), "A1/Greeter");
    // Runs to the length of the array and not to the old count of six, so spare slots are checked
    // as well. An entry left behind would keep an old object referenced.
    for (size_t i = 3; i < items->GetLength(); ++i)
        EXPECT_EQ(ScriptingArrayGetObject(items, i), nullptr) << i;
}

TEST_F(ComponentSearchTest, ComponentsAreFoundByEngineOrScriptClassName)
{
    // The last argument leaves this behaviour without a script asset. It is added here and not in
    // SetUp, so the other searches of the tree do not meet it.
    CorvaneBehaviour& runtimeOnly = AddScript(*m_A1, Camera::CorvaneStaticClass(), false);
    struct Case
    {
        GameObject* from;
        const char* name;
        // The text "null" stands for no component found, which is how Describe words a null
        // result.
        std::string expected;
    };
    const Case cases[] = {
        {m_Root, "Transform", "Root/Transform"},
        {m_Root, "Greeter", "Root/Greeter"},
        // Derived classes answer for their base.
        {m_A, "Greeter", "A/LoudGreeter"},
        {m_Root, "LoudGreeter", "null"},
        {m_Root, "Missing", "null"},
        {m_Root, "", "null"},
        // A behaviour without a script asset is named by its full class name only.
        {m_A1, "ObjectServiceTests.Camera", "A1/Camera"},
        {m_A1, "Camera", "null"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Describe(FindComponentByName(*item.from, item.name)), item.expected);
    }
    // The table compares names only; this shows that the result is the instance of the behaviour
    // added above.
    EXPECT_EQ(FindComponentByName(*m_A1, "ObjectServiceTests.Camera"), runtimeOnly.GetInstance());
}

TEST_F(ComponentSearchTest, TheFastSearchTakesTheFirstOwnComponentOfTheType)
{
    // Every component matches this type, so the answer shows which one comes first: the transform,
    // ahead of the scripts.
    EXPECT_EQ(Describe(FindComponentFast(*m_Root, TypeOf(*GetCoreScriptingClasses()->component))), "Root/Transform");
    EXPECT_EQ(Describe(FindComponentFast(*m_A, TypeOf(Greeter::CorvaneStaticClass()))), "A/LoudGreeter");
    // B is inactive, which does not keep its own components from being found.
    EXPECT_EQ(Describe(FindComponentFast(*m_B, TypeOf(IGreeter::CorvaneStaticClass()))), "B/Greeter");
    // A and B1 below Root have a LoudGreeter, so null shows that children are not searched.
    EXPECT_EQ(FindComponentFast(*m_Root, TypeOf(LoudGreeter::CorvaneStaticClass())), nullptr);
}

TEST_F(ObjectServiceTest, ScriptClassesMapToTheirNearestEngineClass)
{
    const CoreScriptingClasses& core = *GetCoreScriptingClasses();
    struct Case
    {
        const char* name;
        ScriptingClassPtr klass;
        // The ID of the closest engine class among the bases, or -1 where there is none.
        // LoudGreeter goes through Greeter to the behaviour class, while IGreeter gives -1 even
        // though behaviours implement it.
        int32_t classID;
    };
    const Case cases[] = {
        {"Component", core.component, Kestrum::Component::kClassID},
        {"CorvaneBehaviour", core.corvaneBehaviour, CorvaneBehaviour::kClassID},
        {"ScriptableObject stands for the behaviour class", core.scriptableObject, CorvaneBehaviour::kClassID},
        {"a script class", &LoudGreeter::CorvaneStaticClass(), CorvaneBehaviour::kClassID},
        // Named like the engine's camera, but a behaviour: its base decides.
        {"a behaviour named like an engine class", &Camera::CorvaneStaticClass(), CorvaneBehaviour::kClassID},
        {"an engine class twin", FindScriptingClass("KestrumEngine.dll", "KestrumEngine", "Camera"),
         ClassRegistry::NameToClassID("Camera")},
        {"not an engine object", &BehaviourTestScripts::NotAScript::CorvaneStaticClass(), -1},
        {"an interface", &IGreeter::CorvaneStaticClass(), -1},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(ScriptingClassToNativeClassID(item.klass), item.classID);
    }
}

TEST_F(ObjectServiceTest, FindingAllObjectsHonoursTheModesHideFlagsAndActiveState)
{
    GameObject& active = MakeObject("Active");
    AddScript(active, Greeter::CorvaneStaticClass());
    // Found in the two wider modes but not in kSceneOnly, which leaves out inactive objects.
    GameObject& inactive = MakeObject("Inactive", nullptr, false);
    AddScript(inactive, LoudGreeter::CorvaneStaticClass());
    GameObject& hidden = MakeObject("Hidden");
    // The hide flags keep this Greeter out of the first two modes; only kEverything returns it.
    AddScript(hidden, Greeter::CorvaneStaticClass()).SetHideFlags(4);
    CorvaneBehaviour& asset = AssetBehaviour(BehaviourTestScripts::AssetScript::CorvaneStaticClass());
    // Shares the active object with a Greeter but does not derive from it, so it must not appear
    // in the Greeter results.
    AddScript(active, Silent::CorvaneStaticClass());

    // Also checks on each call that the array is typed by the class asked for, even when it holds
    // objects of a derived class such as LoudGreeter.
    auto found = [](const corvane::Class& klass, FindObjectsMode mode) {
        ScriptingObjectPtr array = FindAllObjectsOfType(TypeOf(klass), mode);
        EXPECT_EQ(ScriptingObjectGetClass(array), ScriptingGetArrayClass(&klass, 1));
        return DescribeArray(array);
    };
    const corvane::Class& greeter = Greeter::CorvaneStaticClass();
    EXPECT_THAT(found(greeter, FindObjectsMode::kSceneOnly), ElementsAre("Active/Greeter"));
    // In instance-ID order: run-time IDs count down, so the newest comes first.
    EXPECT_THAT(found(greeter, FindObjectsMode::kSceneAndAssets),
                ElementsAre("Inactive/LoudGreeter", "Active/Greeter"));
    EXPECT_THAT(found(greeter, FindObjectsMode::kEverything),
                ElementsAre("Hidden/Greeter", "Inactive/LoudGreeter", "Active/Greeter"));
    // Asset scripts have no game object and still count as scene objects.
    ScriptingObjectPtr assets = FindAllObjectsOfType(TypeOf(BehaviourTestScripts::AssetScript::CorvaneStaticClass()),
                                                     FindObjectsMode::kSceneOnly);
    // The length is asserted first, because reading element 0 of an empty array would be out of
    // range.
    ASSERT_EQ(ScriptingArrayLength(static_cast<ScriptingArrayPtr>(assets)), 1u);
    EXPECT_EQ(ScriptingArrayGetObject(static_cast<ScriptingArrayPtr>(assets), 0), asset.GetInstance());
}

TEST_F(ObjectServiceTest, FindingAllObjectsOfAnInvalidTypeLogsAndGivesNull)
{
    EXPECT_EQ(FindAllObjectsOfType(nullptr, FindObjectsMode::kSceneOnly), nullptr);
    EXPECT_EQ(m_Log->Count("FindAllObjectsOfType: Invalid Type"), 1);
    EXPECT_EQ(FindAllObjectsOfType(TypeOf(BehaviourTestScripts::NotAScript::CorvaneStaticClass()),
                                   FindObjectsMode::kEverything),
              nullptr);
    // The message names the class without its namespace.
    EXPECT_EQ(m_Log->Count("FindAllObjectsOfType: The type has to be derived from KestrumEngine.Object. Type is "
                           "NotAScript."),
              1);
}

TEST_F(ObjectServiceTest, FindingAllObjectsBeyondTheStackBufferKeepsEveryOne)
{
    // More candidates than the search keeps on the stack.
    constexpr int kCount = 300;
    GameObject& holder = MakeObject("Many");
    for (int i = 0; i < kCount; ++i)
        AddScript(holder, Silent::CorvaneStaticClass());
    ScriptingObjectPtr array = FindAllObjectsOfType(TypeOf(Silent::CorvaneStaticClass()), FindObjectsMode::kSceneOnly);
    // A search that stopped when its buffer was full would return fewer than 300.
    EXPECT_EQ(ScriptingArrayLength(static_cast<ScriptingArrayPtr>(array)), static_cast<size_t>(kCount));
}
}
