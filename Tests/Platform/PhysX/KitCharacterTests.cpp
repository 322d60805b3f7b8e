#include "Platform/PhysX/KitCharacter.h"
#include "Tests/Platform/PhysX/KitTestFixture.h"

namespace kit3d::test
{
using KitCharacterTest = KitTest;

// A controller stands on a kinematic actor of the manager's scene, an upright capsule, and hands
// back what it was made with; releasing the manager takes its controllers' actors with it.
TEST_F(KitCharacterTest, AControllerCarriesItsUserDataOnAKinematicCapsuleAndLeavesWithItsManager)
{
    ControllerManager* manager = createControllerManager(*m_Scene);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->getScene(), m_Scene);
    int owner = 0;
    CapsuleControllerDesc description;
    description.position = ExtendedVec3(1.0e6, 2.0, -3.0);
    description.radius = 0.4f;
    description.height = 1.2f;
    description.userData = &owner;
    Controller* controller = manager->createController(*m_Physics, description);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getUserData(), &owner);
    EXPECT_EQ(controller->getPosition().x, 1.0e6);
    EXPECT_EQ(manager->getNbControllers(), 1u);
    EXPECT_EQ(manager->getController(0), controller);
    RigidDynamic* actor = controller->getActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getScene(), m_Scene);
    EXPECT_NE(actor->getRigidBodyFlags() & eKINEMATIC, 0);
    Shape* shape = FirstShape(*actor);
    CapsuleGeometry capsule;
    ASSERT_TRUE(shape->getCapsuleGeometry(capsule));
    EXPECT_EQ(capsule.radius, 0.4f);
    EXPECT_EQ(capsule.halfHeight, 0.6f);
    const Vec3 axis = shape->getWorldPose().q.rotate(Vec3(1, 0, 0));
    EXPECT_NEAR(axis.y, 1.0f, 1e-6f) << "the capsule stands upright";

    CapsuleControllerDesc invalid;
    invalid.radius = 0.0f;
    EXPECT_EQ(manager->createController(*m_Physics, invalid), nullptr);
    EXPECT_EQ(m_Errors.count(eINVALID_PARAMETER), 1);

    manager->release();
    EXPECT_EQ(m_Scene->getNbActors(eSELECT_RIGID_DYNAMIC), 0u);
}

// A scene released before its manager leaves the controllers' actors outside any scene; the
// manager still frees them.
TEST_F(KitCharacterTest, AManagerOutlivingItsSceneStillFreesItsControllers)
{
    ControllerManager* manager = createControllerManager(*m_Scene);
    CapsuleControllerDesc description;
    ASSERT_NE(manager->createController(*m_Physics, description), nullptr);
    ASSERT_NE(manager->createController(*m_Physics, description), nullptr);
    m_Scene->release();
    m_Scene = nullptr;
    manager->release();
}
}
