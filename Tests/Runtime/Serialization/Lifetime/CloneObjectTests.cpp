/*
 * Builds a small hierarchy whose behaviours point at one another, at an unrelated object and at a
 * material, then clones parts of it and compares the result with the source. The central rule is
 * that a reference to something copied in the same call moves to the copy, while any other
 * reference keeps its instance ID. The same behaviours are therefore cloned from different
 * starting points to shift that boundary. Cloned game objects are added to m_Roots beside the
 * fixture's own roots, and the cloned material is deleted by its test.
 */
#include "Runtime/Serialization/Lifetime/CloneObject.h"

#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Material.h"
#include "Tests/Support/FakeScriptComponentServices.h"
#include "Tests/Support/FakeScriptingRuntime.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Kestrum::Component;
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using kestrum::test::TestScriptBehaviour;
using kestrum::test::TransformOf;
using Strings = std::vector<std::string>;

GameObject& GameObjectOf(Transform* transform)
{
    return *transform->GetGameObjectPtr();
}

// Root
//   First (behaviour -> Root, the outside object and the material)
//     Leaf (recording component, behaviour -> First's behaviour)
//   Second
class CloneObjectTest : public SceneGraphTest
{
protected:
    // The order of creation matters, because the tests look components up by index. The transform
    // takes index 0, so First holds its three behaviours at 1, 2 and 3, and Leaf holds the
    // recording component at 1 and its behaviour at 2.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Root = NewGameObject("Root");
        m_Roots.push_back(m_Root);
        m_Outside = NewGameObject("Outside");
        m_Roots.push_back(m_Outside);
        // First is parented before Second, which is the child order the game object test expects
        // to find in the clone.
        m_First = Child(*m_Root, "First");
        Child(*m_Root, "Second");
        m_Leaf = Child(*m_First, "Leaf");
        m_Material = Material::CreateNew(0, 0);
        m_Material->SetName("Mat");

        m_FirstScript = AddNewComponent<TestScriptBehaviour>(*m_First);
        // References are stored as instance IDs, so whether cloning remapped one can be seen by
        // comparing IDs.
        m_FirstScript->target.SetInstanceID(m_Root->GetInstanceID());
        m_FirstScript->value = 7;
        m_OutsideScript = AddNewComponent<TestScriptBehaviour>(*m_First);
        m_OutsideScript->target.SetInstanceID(m_Outside->GetInstanceID());
        m_AssetScript = AddNewComponent<TestScriptBehaviour>(*m_First);
        m_AssetScript->target.SetInstanceID(m_Material->GetInstanceID());
        AddNewComponent<RecordingComponent>(*m_Leaf);
        m_LeafScript = AddNewComponent<TestScriptBehaviour>(*m_Leaf);
        m_LeafScript->target.SetInstanceID(m_FirstScript->GetInstanceID());
        // Only the source's ID is given a script class. A clone has an ID of its own, so it can
        // report the same class only if cloning handed the script over.
        m_Services.behaviourClasses[m_FirstScript->GetInstanceID()] = m_Runtime.NewClass("Pointer", nullptr);
    }

    // The material belongs to no game object, so it is deleted here by itself, after the base
    // class has finished its teardown.
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        DeleteObjectImmediately(m_Material);
    }

    // Gives the new object a parent and returns it. It is not added to m_Roots, which lists only
    // the tops of hierarchies.
    GameObject* Child(GameObject& father, const char* name)
    {
        GameObject* child = NewGameObject(name);
        TransformOf(*child).SetParent(&TransformOf(father));
        return child;
    }

    kestrum::test::FakeScriptingRuntime m_Runtime;
    kestrum::test::FakeScriptComponentServices m_Services;
    GameObject* m_Root = nullptr;
    GameObject* m_Outside = nullptr;
    GameObject* m_First = nullptr;
    GameObject* m_Leaf = nullptr;
    Material* m_Material = nullptr;
    TestScriptBehaviour* m_FirstScript = nullptr;
    TestScriptBehaviour* m_OutsideScript = nullptr;
    TestScriptBehaviour* m_AssetScript = nullptr;
    TestScriptBehaviour* m_LeafScript = nullptr;
};

TEST_F(CloneObjectTest, CloningAComponentCopiesItsHierarchyAndRemapsReferencesInsideIt)
{
    // The clone of First's first behaviour: First's subtree is the island.
    kestrum::test::SceneGraphEvents().clear();
    // Cloning a component copies the game object that owns it with all its descendants, and
    // returns the counterpart of the component that was passed in.
    auto* clone = static_cast<TestScriptBehaviour*>(CloneSingle(*m_FirstScript));
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, m_FirstScript);
    GameObject* firstClone = clone->GetGameObjectPtr();
    m_Roots.push_back(firstClone);
    ASSERT_NE(firstClone, m_First);
    EXPECT_STREQ(firstClone->GetName(), "First(Clone)");
    EXPECT_EQ(firstClone->GetComponentCount(), m_First->GetComponentCount());
    // First sits under Root, but its clone starts without a parent.
    EXPECT_EQ(TransformOf(*firstClone).GetParent(), nullptr);

    // Outside the island: the root, the outside object and the asset stay.
    EXPECT_EQ(clone->value, 7);
    // Root is the parent of the cloned subtree and not part of it, so the clone still points at
    // the original Root.
    EXPECT_EQ(clone->target.GetInstanceID(), m_Root->GetInstanceID());
    // Indices 2 and 3 are the second and third behaviours added in SetUp, the ones that target the
    // outside object and the material.
    auto* outsideClone = static_cast<TestScriptBehaviour*>(firstClone->GetComponentAtIndex(2));
    auto* assetClone = static_cast<TestScriptBehaviour*>(firstClone->GetComponentAtIndex(3));
    EXPECT_EQ(outsideClone->target.GetInstanceID(), m_Outside->GetInstanceID());
    EXPECT_EQ(assetClone->target.GetInstanceID(), m_Material->GetInstanceID());

    // Inside the island: the leaf's reference follows to the clone.
    ASSERT_EQ(TransformOf(*firstClone).GetChildrenCount(), 1u);
    GameObject& leafClone = GameObjectOf(TransformOf(*firstClone).GetChild(0));
    // Only the top of the copied subtree gets the "(Clone)" suffix; descendants keep their names.
    EXPECT_STREQ(leafClone.GetName(), "Leaf");
    auto* leafScript = static_cast<TestScriptBehaviour*>(leafClone.GetComponentAtIndex(2));
    EXPECT_EQ(leafScript->target.GetInstanceID(), clone->GetInstanceID());
    EXPECT_EQ(leafScript->GetGameObjectPtr(), &leafClone);

    // Awoken as created from code; the behaviour took the source's script.
    EXPECT_EQ(SceneGraphEventsStartingWith("awake"), Strings{"awake Leaf 4"});
    // The class was registered under the source's ID alone, so equality here shows that the script
    // was passed on.
    EXPECT_EQ(m_Services.GetBehaviourScriptClass(*clone), m_Services.GetBehaviourScriptClass(*m_FirstScript));
    EXPECT_TRUE(firstClone->IsActive());
}

TEST_F(CloneObjectTest, CloningAGameObjectKeepsTheOrderOfTheChildren)
{
    auto* rootClone = static_cast<GameObject*>(CloneSingle(*m_Root));
    ASSERT_NE(rootClone, nullptr);
    m_Roots.push_back(rootClone);
    EXPECT_STREQ(rootClone->GetName(), "Root(Clone)");
    Transform& transform = TransformOf(*rootClone);
    ASSERT_EQ(transform.GetChildrenCount(), 2u);
    EXPECT_STREQ(GameObjectOf(transform.GetChild(0)).GetName(), "First");
    EXPECT_STREQ(GameObjectOf(transform.GetChild(1)).GetName(), "Second");
    EXPECT_EQ(transform.GetChild(0)->GetParent(), &transform);

    // Now the root is inside the island too.
    auto* firstScript = static_cast<TestScriptBehaviour*>(GameObjectOf(transform.GetChild(0)).GetComponentAtIndex(1));
    // The same reference stayed on the original Root when only First was cloned. Here Root is
    // copied as well, so it moves to the new root.
    EXPECT_EQ(firstScript->target.GetInstanceID(), rootClone->GetInstanceID());
}

TEST_F(CloneObjectTest, CloningAnAssetCopiesItAlone)
{
    // Taken before cloning, so the later check catches any extra object registered along the way:
    // one material must add exactly one entry.
    const size_t before = GetInstanceIDMap()->size();
    auto* clone = static_cast<Material*>(CloneSingle(*m_Material));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, m_Material);
    EXPECT_STREQ(clone->GetName(), "Mat(Clone)");
    EXPECT_EQ(GetInstanceIDMap()->size(), before + 1);
    DeleteObjectImmediately(clone);
}

TEST_F(CloneObjectTest, InstantiatingPlacesTheClone)
{
    // The list of component names ends with a null pointer.
    const char* components[] = {"RectTransform", nullptr};
    GameObject* panel = CreateGameObject("Panel", components);
    m_Roots.push_back(panel);
    // The cast holds because the panel was created with a RectTransform as its transform.
    static_cast<UI::RectTransform&>(TransformOf(*panel)).SetSizeDelta(Vector2f(30.0f, 20.0f));

    const Vector3f position(4.0f, 5.0f, 6.0f);
    auto* clone = static_cast<GameObject*>(InstantiateSingle(*panel, position, Quaternionf::Identity()));
    ASSERT_NE(clone, nullptr);
    m_Roots.push_back(clone);
    auto& rect = static_cast<UI::RectTransform&>(TransformOf(*clone));
    // A static cast checks nothing at run time, so the class ID confirms that the clone kept the
    // derived transform type.
    EXPECT_EQ(rect.GetClassID(), UI::RectTransform::kClassID);
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(30.0f, 20.0f));
    EXPECT_FLOAT_EQ(rect.GetRect().width, 30.0f);
    // The source's position was not set to this value, so it must come from the argument, while
    // the size delta comes from the copied state.
    EXPECT_EQ(rect.GetPosition(), position);
    EXPECT_STREQ(clone->GetName(), "Panel(Clone)");
}
}
