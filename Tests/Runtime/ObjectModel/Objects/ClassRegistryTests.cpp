/*
 * Checks the class registry against the classes the build is known to register: lookups by ID and
 * name, base chains, lists of derived classes, and the creation of objects through class records.
 * Expected values are tables of literal class IDs, so a change to the registered classes shows up
 * here. Since other tests may add fixture classes to the same process-wide registry, counts and
 * lists are filtered before they are compared. The declaration test also changes the registry, and
 * empties its slot again at the end.
 */
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Physics/Cloth.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::EnsureObjectModelStarted;

// Classes that the fixtures of other tests in this program register on top of the build's own,
// once per process: whether they are there depends on which tests ran before.
bool IsFixtureClass(int32_t classID)
{
    using namespace kestrum::test;
    // A fixture class missing from this list would be counted as one of the build's and could turn
    // up among the derived classes, so the results would depend on which tests ran earlier.
    static const int32_t kFixtureClasses[] = {
        kStoredAssetClassID,           kStoredManagerClassID,
        kStoredComponentClassID,       kStoredBehaviourClassID,
        kStoredAbstractClassID,        kStoredTextureClassID,
        RecordingComponent::kClassID,  RecordingBehaviour::kClassID,
        TestScriptBehaviour::kClassID, Cloth::kClassID,
    };
    return std::find(std::begin(kFixtureClasses), std::end(kFixtureClasses), classID) != std::end(kFixtureClasses);
}

class ClassRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }

    // The build's classes only.
    static std::vector<int32_t> Derived(int32_t baseClassID, DerivedClasses which)
    {
        dynamic_array<int32_t> classes;
        ClassRegistry::FindAllDerivedClasses(baseClassID, classes, which);
        std::vector<int32_t> result;
        // The filter keeps the registry's order, so comparing the result with a literal list also
        // checks that the IDs ascend.
        std::copy_if(classes.begin(), classes.end(), std::back_inserter(result),
                     [](int32_t classID) { return !IsFixtureClass(classID); });
        return result;
    }
};

// Spot checks of the build's classes: ID, name, base class ID, abstract.
const struct
{
    int32_t classID;
    const char* name;
    // -1 stands for a class without a base and selects the null-base checks below.
    int32_t baseClassID;
    bool isAbstract;
} kExpectedClasses[] = {
    {0, "Object", -1, true},
    {1, "GameObject", 18, false},
    {2, "Component", 18, false},
    {3, "LevelGameManager", 9, true},
    {4, "Transform", 2, false},
    {6, "GlobalGameManager", 9, true},
    {9, "GameManager", 0, true},
    {18, "EditorExtension", 0, false},
    {28, "Texture2D", 27, false},
    {53, "Collider2D", 8, true},
    {95, "Animator", 320, false},
    {114, "CorvaneBehaviour", 8, false},
    {130, "NamedObject", 18, true},
    {185, "ProceduralMaterial", 21, false},
    {186, "ProceduralTexture", 27, false},
    {224, "RectTransform", 4, false},
    {300, "RuntimeInitializeOnLoadManager", 6, false},
    {320, "DirectorPlayer", 8, true},
};

TEST_F(ClassRegistryTest, TheBuildRegistersItsClassesWithNameBaseAndKind)
{
    for (const auto& expected : kExpectedClasses)
    {
        SCOPED_TRACE(expected.name);
        const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(expected.classID);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->name, expected.name);
        EXPECT_EQ(record->isAbstract, expected.isAbstract);
        EXPECT_EQ(ClassRegistry::NameToClassID(expected.name), expected.classID);
        EXPECT_STREQ(ClassRegistry::ClassIDToName(expected.classID), expected.name);
        if (expected.baseClassID < 0)
        {
            EXPECT_EQ(record->base, nullptr);
            // Object reports 0, its own ID, as its superclass. A result of 0 therefore doesn't
            // tell the root from a direct child such as GameManager; only the null base pointer
            // does.
            EXPECT_EQ(ClassRegistry::GetSuperClassID(expected.classID), 0);
        }
        else
        {
            ASSERT_NE(record->base, nullptr);
            EXPECT_EQ(record->base->classID, expected.baseClassID);
            EXPECT_EQ(ClassRegistry::GetSuperClassID(expected.classID), expected.baseClassID);
        }
    }
}

TEST_F(ClassRegistryTest, EveryRegisteredClassDerivesFromItselfAndObject)
{
    int registered = 0;
    // IDs have gaps, so the scan covers the whole table and skips the empty slots.
    for (int32_t classID = 0; classID < ClassRegistry::kClassCount; ++classID)
    {
        const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(classID);
        if (record == nullptr)
            continue;
        SCOPED_TRACE(record->name);
        // Fixture classes go through the same checks as the others and are only left out of the
        // count.
        registered += IsFixtureClass(classID) ? 0 : 1;
        EXPECT_TRUE(ClassRegistry::IsDerivedFrom(classID, classID));
        EXPECT_TRUE(ClassRegistry::IsDerivedFrom(classID, 0));
        // Object is left out because it does derive from itself, which would make the reverse
        // check fail.
        if (classID != 0)
        {
            EXPECT_FALSE(ClassRegistry::IsDerivedFrom(0, classID));
        }
        // Abstract classes have no instances of their own.
        if (record->isAbstract)
        {
            EXPECT_EQ(ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault), nullptr);
        }
    }
    // This total has to be updated with every class that the build gains or loses.
    EXPECT_EQ(registered, 93);
}

TEST_F(ClassRegistryTest, DerivationFollowsTheBaseChainOnly)
{
    const struct
    {
        int32_t derived;
        int32_t base;
        bool expected;
    } rows[] = {
        {224, 4, true},                   // RectTransform -> Transform
        {224, 2, true},                   // ... -> Component
        {224, 18, true},                  // ... -> EditorExtension
        {4, 224, false},                  // not upwards
        {95, 320, true},                  // Animator -> DirectorPlayer
        {95, 8, true},                    // ... -> Behaviour
        {61, 53, true},                   // BoxCollider2D -> Collider2D
        {61, 56, false},                  // not the 3D collider
        {89, 27, true},                   // Cubemap -> Texture2D -> Texture
        {89, 130, true},                  // ... -> NamedObject
        {5, 9, true},                     // TimeManager -> GlobalGameManager -> GameManager
        {5, 18, false},                   // managers are not EditorExtensions
        {104, 3, true},                   // RenderSettings -> LevelGameManager
        {104, 6, false},  {1, 2, false},  // GameObject is not a Component
        {7, 0, false},                    // unregistered
        {18, 7, false},   {-1, 0, false}, // outside the class-ID space
        {2047, 0, false}, {18, 400, false},
    };
    // An ID without a class gives false on either side: 7 neither derives from Object nor serves
    // as a base for 18.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.derived) + " from " + std::to_string(row.base));
        EXPECT_EQ(ClassRegistry::IsDerivedFrom(row.derived, row.base), row.expected);
    }
}

TEST_F(ClassRegistryTest, FindAllDerivedClassesListsAscendingIDs)
{
    // A base belongs to its own result if its kind is asked for. Component is concrete, so 2 heads
    // this list, while the abstract 53 and 320 are absent although classes derived from them, such
    // as 61 and 95, are present.
    const std::vector<int32_t> concreteComponents = {2,   4,   20,  23,  33,  50,  54,  61,  64,  65,  81,
                                                     82,  92,  95,  102, 108, 111, 114, 124, 132, 135, 136,
                                                     137, 148, 198, 199, 212, 222, 223, 224, 225};
    EXPECT_EQ(Derived(2, DerivedClasses::kConcreteOnly), concreteComponents);
    // Abstract component classes are listed when asked.
    const std::vector<int32_t> colliders = {56, 64, 65, 135, 136};
    // The abstract 56 is itself listed here and drops out of the concrete list below.
    EXPECT_EQ(Derived(56, DerivedClasses::kIncludingAbstract), colliders);
    EXPECT_EQ(Derived(56, DerivedClasses::kConcreteOnly), std::vector<int32_t>({64, 65, 135, 136}));
    EXPECT_EQ(Derived(3, DerivedClasses::kIncludingAbstract), std::vector<int32_t>({3, 104, 157}));
    // A base that isn't registered gives an empty list, not even containing itself.
    EXPECT_TRUE(Derived(7, DerivedClasses::kIncludingAbstract).empty());
}

TEST_F(ClassRegistryTest, NameLookupsOfUnregisteredClasses)
{
    for (const char* name : {"NavMeshAreas", "KestrumAdsSettings", "SceneSettings", "NavMeshSettings", ""})
    {
        SCOPED_TRACE(name);
        // The failure value can't be 0, as that is the ID of Object.
        EXPECT_EQ(ClassRegistry::NameToClassID(name), -1);
    }
    // A null name counts as unknown and must not be dereferenced.
    EXPECT_EQ(ClassRegistry::NameToClassID(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(ClassRegistry::NameToClassID(CoreString("Transform")), 4);
    EXPECT_STREQ(ClassRegistry::ClassIDToName(7), "");
    EXPECT_STREQ(ClassRegistry::ClassIDToName(-5), "");
    EXPECT_EQ(ClassRegistry::FindClass(7), nullptr);
}

TEST_F(ClassRegistryTest, ProduceEntersTheMapAccordingToTheCreationMode)
{
    InstanceIDMap& map = *GetInstanceIDMap();
    const auto inMap = [&map](const Object* object) {
        const InstanceIDMap::iterator found = map.Find(object->GetInstanceID());
        // The pointer is compared as well, so another object stored under the same ID doesn't
        // count as a match.
        return found != map.end() && found->second == object;
    };

    Object* created = ClassRegistry::Produce(18, -800002, MemoryLabel::BaseObject, kCreateObjectDefault);
    // This mode leaves the object out of the map, so it can't be found by its ID until it is
    // registered explicitly further down.
    Object* forLoad = ClassRegistry::Produce(18, -800004, MemoryLabel::BaseObject, kCreateObjectFromNonMainThread);
    // Mode 2 is used with the creation lock already held by the caller. The lock is released again
    // before the next call in the default mode.
    LockObjectCreation();
    Object* locked = ClassRegistry::Produce(18, -800006, MemoryLabel::BaseObject, kCreateObjectDefaultNoLock);
    Object* lockedNewID = ClassRegistry::Produce(18, 0, MemoryLabel::BaseObject, kCreateObjectDefaultNoLock);
    UnlockObjectCreation();
    Object* newID = ClassRegistry::Produce(18, 0, MemoryLabel::BaseObject, kCreateObjectDefault);

    const struct
    {
        const char* name;
        Object* object;
        bool registered;
    } rows[] = {
        {"mode 0 with an ID", created, true},  {"mode 1 with an ID", forLoad, false},
        {"mode 2 with an ID", locked, true},   {"mode 2 with a new ID", lockedNewID, true},
        {"mode 0 with a new ID", newID, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.object, nullptr);
        EXPECT_NE(row.object->GetInstanceID(), 0);
        EXPECT_EQ(row.object->GetClassID(), 18);
        EXPECT_EQ(inMap(row.object), row.registered);
    }
    EXPECT_EQ(forLoad->GetInstanceID(), -800004);
    // Passing 0 asks for a generated ID. These are negative and go down in steps of two: if the
    // first is -10, the next is -12. That holds only as long as nothing else generates an ID
    // between the two calls.
    EXPECT_LT(lockedNewID->GetInstanceID(), 0);
    EXPECT_EQ(newID->GetInstanceID(), lockedNewID->GetInstanceID() - 2);

    // The persistent manager registers a loaded object later.
    Object::RegisterInstanceID(forLoad);
    // The table above still says false for this object, as its rows describe the state right after
    // creation.
    EXPECT_TRUE(inMap(forLoad));
    // Every object has an entry by now, the late one included, so all are deleted the same way.
    for (const auto& row : rows)
        DeleteObjectImmediately(row.object);
}

TEST_F(ClassRegistryTest, ProduceRefusesClassesWithoutInstances)
{
    // The size is compared at the end, because a refused creation must not leave an entry behind,
    // whether the ID was given or to be generated.
    const size_t before = GetInstanceIDMap()->size();
    // 0, 8 and 130 are registered but abstract, while 7 and -3 name no class at all.
    for (const int32_t classID : {0, 8, 130, 7, 400, -3})
    {
        SCOPED_TRACE(classID);
        EXPECT_EQ(ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault), nullptr);
        EXPECT_EQ(ClassRegistry::Produce(classID, 50002, MemoryLabel::BaseObject, kCreateObjectDefault), nullptr);
    }
    EXPECT_EQ(GetInstanceIDMap()->size(), before);
}

// Each callback adds its own power of ten, so the sum shows which ones ran and how often. A digit
// of 2 would mean that one ran twice.
int g_CallbackTrace = 0;
void FirstRegistration()
{
    g_CallbackTrace += 1;
}
void SecondRegistration()
{
    g_CallbackTrace += 10;
}
void SecondPostInitialize()
{
    g_CallbackTrace += 100;
}
void SecondGraphicsInitialize()
{
    g_CallbackTrace += 1000;
}

using ClassRegistryDeathTest = ClassRegistryTest;

// The fixture is used under a second name because googletest runs suites whose names end in
// DeathTest before the others.
TEST_F(ClassRegistryDeathTest, ADuplicateDeclarationIsLoggedOnceAndTheSecondCallbacksWin)
{
    // The capture has to be in place before the first declaration, so that the silence of that one
    // can be checked too.
    ConsoleCapture console;
    // A free class ID; the declarations run only through the callback passes below.
    ClassRegistry::DeclareClass(326, &FirstRegistration, nullptr, nullptr, nullptr);
    EXPECT_EQ(console.Count("ClassID: 326 is already registered"), 0);
    ClassRegistry::DeclareClass(326, &SecondRegistration, &SecondPostInitialize, &SecondGraphicsInitialize, nullptr);
    EXPECT_EQ(console.Count("ClassID: 326 is already registered. ClassID's have to be unique"), 1);

    // The passes run every declared class's callbacks again, and those hook the engine's classes
    // into its services once per process: they run in a process of their own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs the test from its start, so both declarations are made there as well. Its
    // globals can't be read from here, hence the sum is judged in the child and passed on as the
    // exit code. 1100 means that both later callbacks of the second declaration ran once and
    // neither registration callback did; had the first declaration stayed in force, the sum would
    // be 0.
    EXPECT_EXIT(
        {
            g_CallbackTrace = 0;
            ClassRegistry::CallPostInitializeCallbacks();
            ClassRegistry::CallGraphicsInitializeCallbacks();
            std::exit(g_CallbackTrace == 1100 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Declaring the slot empty again leaves nothing behind for other tests.
    ClassRegistry::DeclareClass(326, nullptr, nullptr, nullptr, nullptr);

    // A negative ID has no slot in the table: it is refused.
    ClassRegistry::DeclareClass(-1, &FirstRegistration, nullptr, nullptr, nullptr);
    EXPECT_EQ(console.Count("ClassID: -1 cannot be declared."), 1);
}

TEST_F(ClassRegistryTest, RecordsOfBuiltClassesCarryTheirSizeAndFactory)
{
    const ClassRegistry::ClassRecord* extension = ClassRegistry::FindClass(18);
    // The record is dereferenced next, so a missing class has to end the test here rather than
    // crash the whole program.
    ASSERT_NE(extension, nullptr);
    // Comparing with sizeof of the real type ties the record to the class, so the check follows
    // when members are added.
    EXPECT_EQ(extension->instanceSize, static_cast<int32_t>(sizeof(EditorExtension)));
    EXPECT_NE(extension->factory, nullptr);
    const ClassRegistry::ClassRecord* object = ClassRegistry::FindClass(0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->factory, nullptr);
    // An abstract class has no factory but still records its size.
    EXPECT_EQ(object->instanceSize, static_cast<int32_t>(sizeof(Object)));
    const ClassRegistry::ClassRecord* masterServer = ClassRegistry::FindClass(155);
    ASSERT_NE(masterServer, nullptr);
    EXPECT_NE(masterServer->factory, nullptr);
    EXPECT_EQ(masterServer->instanceSize, static_cast<int32_t>(sizeof(MasterServerInterface)));
    const ClassRegistry::ClassRecord* networkView = ClassRegistry::FindClass(148);
    ASSERT_NE(networkView, nullptr);
    EXPECT_EQ(networkView->instanceSize, static_cast<int32_t>(sizeof(NetworkView)));
    const ClassRegistry::ClassRecord* transform = ClassRegistry::FindClass(4);
    ASSERT_NE(transform, nullptr);
    EXPECT_NE(transform->factory, nullptr);
    EXPECT_EQ(transform->instanceSize, static_cast<int32_t>(sizeof(Transform)));
}
}
