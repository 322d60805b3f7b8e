/*
 * Sets up a physics manager in its slot for a test and takes it down again, checking that nothing
 * stays behind. The helpers build game objects with colliders; roots go into m_Roots, which
 * TearDown destroys together with their children.
 */
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitScene.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/SphereCollider.h"

namespace kestrum::test
{
void PhysicsTest::SetUp()
{
    EnsureSceneGraphStarted();
    ASSERT_NE(GetPhysicsScene(), nullptr) << "the kit starts with the engine's classes";
    m_Manager = static_cast<PhysicsManager*>(
        ClassRegistry::Produce(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    ASSERT_NE(m_Manager, nullptr);
    // The manager is in its slot before it awakes, so code run by the awakening can already look
    // it up there.
    SetManagerInSlot(kPhysicsManagerSlot, m_Manager);
    m_Manager->AwakeFromLoad(0);
}

void PhysicsTest::TearDown()
{
    // The objects go before the manager, so colliders and bodies leave the scene while it still
    // exists. The actor count is taken in between, when anything left over must have leaked.
    for (Kestrum::GameObject* root : m_Roots)
    {
        root->Deactivate(kWillDestroyGameObjectDeactivate);
        DestroyHierarchy(root);
    }
    m_Roots.clear();
    EXPECT_EQ(GetPhysicsScene()->getNbActors(kit3d::eSELECT_RIGID_STATIC | kit3d::eSELECT_RIGID_DYNAMIC), 0u)
        << "actors left in the scene";
    // Deleting the manager must also empty its slot, as the next line checks.
    DeleteObjectImmediately(m_Manager);
    EXPECT_EQ(GetManagerInSlotIfAny(kPhysicsManagerSlot), nullptr);
}

Kestrum::GameObject& PhysicsTest::MakeRoot(const char* name, const Vector3f& position, uint32_t layer)
{
    Kestrum::GameObject* gameObject = NewGameObject(name);
    gameObject->SetLayer(layer);
    TransformOf(*gameObject).SetPosition(position);
    m_Roots.push_back(gameObject);
    return *gameObject;
}

Kestrum::GameObject& PhysicsTest::MakeChild(Kestrum::GameObject& parent, const char* name,
                                            const Vector3f& localPosition)
{
    // Not added to m_Roots: the child is destroyed with its parent's hierarchy and would otherwise
    // be destroyed twice.
    Kestrum::GameObject* gameObject = NewGameObject(name);
    gameObject->SetLayer(parent.GetLayer());
    // Parented first, because the local position is meant relative to the parent.
    TransformOf(*gameObject).SetParent(&TransformOf(parent), false);
    TransformOf(*gameObject).SetLocalPosition(localPosition);
    return *gameObject;
}

BoxCollider& PhysicsTest::AddBox(Kestrum::GameObject& gameObject, const Vector3f& size)
{
    BoxCollider& box = Add<BoxCollider>(gameObject);
    box.SetSize(size);
    return box;
}

SphereCollider& PhysicsTest::AddSphere(Kestrum::GameObject& gameObject, float radius)
{
    SphereCollider& sphere = Add<SphereCollider>(gameObject);
    sphere.SetRadius(radius);
    return sphere;
}

CapsuleCollider& PhysicsTest::AddCapsule(Kestrum::GameObject& gameObject)
{
    return Add<CapsuleCollider>(gameObject);
}
}
