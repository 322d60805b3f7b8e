/*
 * Checks what CreatePrimitive builds for each shape number: the name, the component list, the mesh
 * and the material, and that other numbers build nothing. The fixture stores a mesh for the cube
 * alone in a fake persistent manager, so the cube shows the normal case and the remaining shapes
 * show what is left when the mesh cannot be found. Created objects are added to m_Roots, which
 * hands them to the scene graph fixture for cleanup.
 */
#include "Runtime/Player/CreatePrimitive.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Kestrum::GameObject;

std::vector<int32_t> ClassesOf(const GameObject& gameObject)
{
    // Keeps the component order, so the comparisons below check the order as well as the presence.
    std::vector<int32_t> classes;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        classes.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return classes;
}

class CreatePrimitiveTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // The mesh is stored before the default resources are initialized. The returned instance
        // ID is the one the cube's mesh filter has to refer to.
        m_Cube = m_Persistent.AddStoredObjectAtPath(BuiltinResourceManager::kResourceFilePath, 10202, Mesh::kClassID);
        GetBuiltinResourceManager().InitializeDefaultResources();
    }
    void TearDown() override
    {
        // The objects go first, while the built-in resources they refer to are still loaded.
        SceneGraphTest::TearDown();
        GetBuiltinResourceManager().UnloadBuiltinResources();
    }

    kestrum::test::FakePersistentManager m_Persistent;
    int32_t m_Cube = 0;
};

TEST_F(CreatePrimitiveTest, ACubeHasItsMeshColliderAndTheDefaultMaterial)
{
    GameObject* cube = CreatePrimitive(3);
    ASSERT_NE(cube, nullptr);
    m_Roots.push_back(cube);
    EXPECT_STREQ(cube->GetName(), "Cube");
    EXPECT_TRUE(cube->IsActive());
    EXPECT_EQ(ClassesOf(*cube), (std::vector<int32_t>{4, 33, 65, 23}));
    EXPECT_EQ(cube->QueryComponent<MeshFilter>()->GetSharedMeshInstanceID(), m_Cube);

    Material* material = GetDefaultMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetHideFlags(), 61);
    // A second call returns the same object, so the default material is shared and not made anew
    // for each primitive.
    EXPECT_EQ(material, GetDefaultMaterial());
    Renderer* renderer = cube->QueryComponent<Renderer>();
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterial(0), material->GetInstanceID());
}

TEST_F(CreatePrimitiveTest, EveryKindIsNamedAndGetsItsColliderAndMissingMeshesStayEmpty)
{
    const struct
    {
        // Kind 3 is left out because its mesh does exist, while the loop expects none.
        int32_t kind;
        const char* name;
        int32_t colliderClassID;
    } shapes[] = {
        {0, "Sphere", 135}, {1, "Capsule", 136}, {2, "Cylinder", 136}, {4, "Plane", 64}, {5, "Quad", 64},
    };
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        kestrum::test::ConsoleCapture console;
        GameObject* primitive = CreatePrimitive(shape.kind);
        ASSERT_NE(primitive, nullptr);
        m_Roots.push_back(primitive);
        EXPECT_STREQ(primitive->GetName(), shape.name);
        EXPECT_EQ(ClassesOf(*primitive), (std::vector<int32_t>{4, 33, shape.colliderClassID, 23}));
        // The mesh filter is still added and holds instance ID 0, which stands for no mesh.
        EXPECT_EQ(primitive->QueryComponent<MeshFilter>()->GetSharedMeshInstanceID(), 0);
    }
}

TEST_F(CreatePrimitiveTest, KindsOutsideTheSixShapesMakeNothing)
{
    // The direct neighbours of the valid range from 0 to 5.
    EXPECT_EQ(CreatePrimitive(6), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
}
}
