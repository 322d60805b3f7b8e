#include "Runtime/ObjectModel/GameObjects/AddComponent.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Tests/Support/FakeScriptComponentServices.h"
#include "Tests/Support/FakeScriptingRuntime.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Kestrum::Component;
using Kestrum::GameObject;
using kestrum::test::FakeScriptComponentServices;
using kestrum::test::FakeScriptingRuntime;
using kestrum::test::LogRecorder;
using kestrum::test::NewGameObject;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using kestrum::test::TestScriptBehaviour;
using kestrum::test::TransformOf;
using Classes = std::vector<int32_t>;
using Strings = std::vector<std::string>;

enum : int32_t
{
    kTransform = 4,
    kNetworkView = 148,
    kMeshRenderer = 23,
    kMeshFilter = 33,
    kCollider = 56,
    kBoxCollider = 65,
    kTextMesh = 102,
    kLight = 108,
    kScript = 114,
    kSpriteRenderer = 212,
};

Classes ClassesOf(const GameObject& gameObject)
{
    Classes classes;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        classes.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return classes;
}

class AddComponentTest : public SceneGraphTest
{
protected:
    // A game object named "Target" without any component.
    GameObject* Bare()
    {
        GameObject* gameObject = static_cast<GameObject*>(
            ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName("Target");
        gameObject->AwakeFromLoad(4);
        gameObject->Activate();
        m_Roots.push_back(gameObject);
        return gameObject;
    }

    GameObject* WithComponents(const Classes& classes)
    {
        GameObject* gameObject = Bare();
        for (int32_t classID : classes)
            EXPECT_NE(AddComponent(*gameObject, classID, nullptr, nullptr), nullptr) << classID;
        return gameObject;
    }

    FakeScriptingRuntime m_Runtime;
    FakeScriptComponentServices m_Services;
};

TEST_F(AddComponentTest, NativeRulesCreateRequiredComponentsFirstOrRefuseWithTheirText)
{
    struct Case
    {
        const char* name;
        Classes present;
        int32_t request;
        Classes expected;
        std::string refusal;
    };
    const Case cases[] = {
        {"required classes first, recursively", {}, kTextMesh, {kTransform, kMeshRenderer, kTextMesh}, ""},
        {"requirement already met", {kTransform}, kMeshFilter, {kTransform, kMeshFilter}, ""},
        {"a second box collider is allowed",
         {kTransform, kBoxCollider},
         kBoxCollider,
         {kTransform, kBoxCollider, kBoxCollider},
         ""},
        {"conflict with an existing component",
         {kTransform, kSpriteRenderer},
         kMeshFilter,
         {kTransform, kSpriteRenderer},
         "Can't add component 'MeshFilter' to Target because it conflicts with the existing 'SpriteRenderer' derived "
         "component!"},
        {"a conflict of a required class",
         {kTransform, kSpriteRenderer},
         kTextMesh,
         {kTransform, kSpriteRenderer},
         "Can't add component 'MeshRenderer' to Target because it conflicts with the existing 'SpriteRenderer' derived "
         "component!"},
        {"a second light is refused",
         {kTransform, kLight},
         kLight,
         {kTransform, kLight},
         "Can't add component 'Light' to Target because such a component is already added to the game object!"},
        {"a second transform is refused by the rules",
         {kTransform},
         kTransform,
         {kTransform},
         "Can't add component 'Transform' to Target because such a component is already added to the game object!"},
        {"abstract class",
         {kTransform},
         kCollider,
         {kTransform},
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from "
         "'Collider' instead."},
        {"not a component",
         {},
         GameObject::kClassID,
         {},
         "Can't add component because 'GameObject' is not derived from Component."},
        {"a behaviour without rules", {kTransform}, kNetworkView, {kTransform, kNetworkView}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* gameObject = WithComponents(c.present);
        CoreString error;
        Component* added = AddComponent(*gameObject, c.request, nullptr, &error);
        EXPECT_EQ(added == nullptr, !c.refusal.empty());
        if (added != nullptr)
        {
            EXPECT_EQ(gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1), added);
        }
        EXPECT_EQ(std::string(error.c_str()), c.refusal);
        EXPECT_EQ(ClassesOf(*gameObject), c.expected);
        // A text mesh owns a mesh, which only the engine's own destruction takes with it.
        if (added != nullptr && added->GetClassID() == kTextMesh)
            DestroyObjectHighLevel(added);
    }
}

TEST_F(AddComponentTest, ObjectsBeingDestroyedOrGeneratedPrefabsTakeNoComponents)
{
    GameObject* destroying = Bare();
    destroying->WillDestroyGameObject();
    CoreString error;
    EXPECT_EQ(AddComponent(*destroying, kTransform, nullptr, &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add component to object that is being destroyed.");

    GameObject* prefab = Bare();
    prefab->SetIsPersistent(true);
    prefab->SetHideFlags(8);
    EXPECT_EQ(AddComponent(*prefab, kTransform, nullptr, &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add component 'Transform' to Target because the game object is a generated "
                                "prefab and can only be modified through an AssetPostprocessor.");
    EXPECT_EQ(prefab->GetComponentCount(), 0);
    prefab->SetIsPersistent(false);
}

TEST_F(AddComponentTest, ScriptChecksRefuseWithTheTextOfTheScriptsKind)
{
    struct Case
    {
        int32_t kind;
        bool editorScript;
        std::string refusal;
    };
    const Case cases[] = {
        {-3, true,
         "Can't add script behaviour Mover. The scripts file name does not match the name of the class defined in the "
         "script!"},
        {-2, true,
         "Can't add script behaviour Mover because it is an editor script. To attach a script it needs to be outside "
         "the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Mover. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Mover. The script class can't be abstract!"},
        {-1, false,
         "Script Mover has not finished compilation yet. Please wait until compilation of the script has finished and "
         "try again."},
        {-6, false, "Can't add script behaviour Mover. Generic CorvaneBehaviours are not supported!"},
        {1, false, "Can't add script behaviour Mover. The script needs to derive from CorvaneBehaviour!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ScriptingClassPtr mover = m_Runtime.NewClass("Mover", nullptr);
        m_Services.AddScript(mover, "Mover", c.kind, c.editorScript);
        GameObject* gameObject = WithComponents({kTransform});
        CoreString error;
        EXPECT_EQ(AddComponent(*gameObject, kScript, mover, &error), nullptr);
        EXPECT_EQ(std::string(error.c_str()), c.refusal);
        EXPECT_EQ(ClassesOf(*gameObject), Classes{kTransform});
    }
}

TEST_F(AddComponentTest, DisallowMultipleNamesTheExistingScriptAndTheAttributeCarrier)
{
    ScriptingClassPtr unique = m_Runtime.NewClass("Unique", nullptr);
    ScriptingClassPtr derived = m_Runtime.NewClass("DerivedUnique", unique);
    m_Services.disallowMultiple[unique] = unique;
    m_Services.disallowMultiple[derived] = unique;

    struct Case
    {
        ScriptingClassPtr existing;
        ScriptingClassPtr request;
        std::string refusal;
    };
    const Case cases[] = {
        {unique, unique, "Can't add 'Unique' to Target because a 'Unique' is already added to the game object!"},
        {derived, unique,
         "Can't add 'Unique' to Target because a 'DerivedUnique' is already added to the game object!\nA GameObject "
         "can only contain one 'Unique' component."},
    };
    for (const Case& c : cases)
    {
        GameObject* gameObject = WithComponents({kTransform});
        Component* existing = AddComponent(*gameObject, TestScriptBehaviour::kClassID, c.existing, nullptr);
        ASSERT_NE(existing, nullptr);
        CoreString error;
        ComponentRequestList toAdd(MemoryLabel::TempAlloc);
        ComponentRequestList pending(MemoryLabel::TempAlloc);
        EXPECT_FALSE(GatherComponentsToAdd(*gameObject, kScript, c.request, toAdd, pending, &error));
        EXPECT_EQ(std::string(error.c_str()), c.refusal);
    }
}

TEST_F(AddComponentTest, RequireComponentAttributesCollectEngineClassesAndScripts)
{
    ScriptingClassPtr component = m_Runtime.NewClass("Component", nullptr);
    ScriptingClassPtr light = m_Runtime.NewClass("Light", component);
    ScriptingClassPtr collider = m_Runtime.NewClass("Collider", component);
    ScriptingClassPtr helper = m_Runtime.NewClass("Helper", nullptr);
    ScriptingClassPtr assetless = m_Runtime.NewClass("Assetless", nullptr);
    ScriptingClassPtr user = m_Runtime.NewClass("User", nullptr);
    ScriptingClassPtr colliderUser = m_Runtime.NewClass("ColliderUser", nullptr);
    m_Services.namespaces[light] = "KestrumEngine";
    m_Services.namespaces[collider] = "kestrumengine";
    m_Services.classesOfEngineClasses[kLight] = light;
    m_Services.AddScript(helper, "Helper");
    m_Services.requiredTypes[user] = {light, helper, assetless};
    m_Services.requiredTypes[colliderUser] = {collider};

    GameObject* gameObject = WithComponents({kTransform});
    ComponentRequestList toAdd(MemoryLabel::TempAlloc);
    ComponentRequestList pending(MemoryLabel::TempAlloc);
    ASSERT_TRUE(GatherComponentsToAdd(*gameObject, kScript, user, toAdd, pending, nullptr));
    ASSERT_EQ(toAdd.size(), 3u);
    EXPECT_EQ(toAdd[0].classID, kLight);
    EXPECT_EQ(toAdd[1].classID, kScript);
    EXPECT_EQ(toAdd[1].scriptClass, helper);
    EXPECT_EQ(toAdd[2].scriptClass, user);

    // A light already there (counted through its engine class's script class) satisfies the first.
    ASSERT_NE(AddComponent(*gameObject, kLight, nullptr, nullptr), nullptr);
    toAdd.clear();
    pending.clear();
    ASSERT_TRUE(GatherComponentsToAdd(*gameObject, kScript, user, toAdd, pending, nullptr));
    EXPECT_EQ(toAdd.size(), 2u);

    CoreString error;
    toAdd.clear();
    pending.clear();
    EXPECT_FALSE(GatherComponentsToAdd(*gameObject, kScript, colliderUser, toAdd, pending, &error));
    EXPECT_STREQ(error.c_str(), "Adding component failed. Add required component of type 'MeshCollider' or "
                                "'BoxCollider' or 'SphereCollider' or 'CapsuleCollider' to the game object 'Target' "
                                "first.");
}

TEST_F(AddComponentTest, ABehaviourDestroyedByItsOwnScriptIsNotReturned)
{
    ScriptingClassPtr selfDestroying = m_Runtime.NewClass("SelfDestroying", nullptr);
    GameObject* gameObject = WithComponents({kTransform});
    m_Services.onScriptConstructor = [gameObject](Component& behaviour) {
        gameObject->RemoveComponentEntry(gameObject->GetComponentIndex(&behaviour));
        DeleteObjectImmediately(&behaviour);
    };
    EXPECT_EQ(AddComponent(*gameObject, TestScriptBehaviour::kClassID, selfDestroying, nullptr), nullptr);
    EXPECT_EQ(ClassesOf(*gameObject), Classes{kTransform});
}

TEST_F(AddComponentTest, AddingByNameStripsTheEngineNamespace)
{
    GameObject* gameObject = WithComponents({kTransform});
    Component* light = AddComponentByName(*gameObject, "KestrumEngine.Light", nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetDynamicClassID(), kLight);

    const struct
    {
        const char* name;
        const char* refusal;
    } refusals[] = {
        {"Nothing", "Can't add component because class 'Nothing' doesn't exist!"},
        {"KestrumEngine.GameObject", "Can't add component because 'GameObject' is not derived from Component."},
    };
    for (const auto& refusal : refusals)
    {
        CoreString error;
        EXPECT_EQ(AddComponentByName(*gameObject, refusal.name, &error), nullptr);
        EXPECT_STREQ(error.c_str(), refusal.refusal);
    }
}

TEST_F(AddComponentTest, CreatedGameObjectsAreActiveAndTheirComponentsAwakeTwice)
{
    LogRecorder log;
    const char* names[] = {"Transform", "RecordingComponent", "Nothing", nullptr};
    GameObject* made = CreateGameObject("Made", names);
    m_Roots.push_back(made);
    EXPECT_TRUE(made->IsActive());
    EXPECT_EQ(ClassesOf(*made), (Classes{kTransform, kestrum::test::RecordingComponent::kClassID}));
    EXPECT_EQ(SceneGraphEventsStartingWith("awake"), (Strings{"awake Made 8", "awake Made 4"}));
    EXPECT_EQ(log.Messages(), Strings{"Can't add component because class 'Nothing' doesn't exist!"});

    GameObject* hidden = CreateGameObjectWithHideFlags("Hidden", false, 1, names + 3);
    m_Roots.push_back(hidden);
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(hidden->GetHideFlags(), 1);
}

TEST_F(AddComponentTest, ARectTransformReplacesThePlainTransformAndTheUncheckedPathRefusesASecondTransform)
{
    GameObject* parent = NewGameObject("Parent");
    GameObject* child = NewGameObject("Child");
    m_Roots.push_back(parent);
    TransformOf(*child).SetParent(&TransformOf(*parent));
    TransformOf(*parent).SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));

    Component* rect = AddComponent(*parent, UI::RectTransform::kClassID, nullptr, nullptr);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(ClassesOf(*parent), Classes{UI::RectTransform::kClassID});
    EXPECT_EQ(TransformOf(*child).GetParent(), rect);
    EXPECT_EQ(static_cast<Transform*>(rect)->GetLocalPosition().z, 3.0f);

    GameObject* plain = NewGameObject("Plain");
    m_Roots.push_back(plain);
    CoreString error;
    EXPECT_EQ(ProduceComponentAndAdd(*plain, kTransform, nullptr, &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add a Transform component because one is already added.");
}

TEST_F(AddComponentTest, TheMissingTransformRepairUsesTheRules)
{
    EXPECT_EQ(Kestrum::GetAddComponentFunction(), &AddComponent);
}
}
