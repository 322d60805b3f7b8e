#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitCharacter.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterControllers.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Tests/Runtime/Physics/PhysicsStoredSettings.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <algorithm>

namespace kestrum::test
{
namespace
{
// Controllers made in the main scene for one test, released with it.
class ControllerTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        for (kit3d::Controller* controller : m_Controllers)
            controller->release();
        PhysicsTest::TearDown();
    }
    // A controller whose component is a box collider on a root of the layer; its shape gets the
    // collider's query words, as a controller component would give it.
    kit3d::Controller& MakeController(const char* name, uint32_t layer, BoxCollider** collider = nullptr)
    {
        BoxCollider& box = AddBox(MakeRoot(name, Vector3f(0, 0, 0), layer));
        kit3d::CapsuleControllerDesc description;
        description.userData = static_cast<Kestrum::Component*>(&box);
        kit3d::Controller* controller = GetControllerManager()->createController(*GetPhysicsSDK(), description);
        EXPECT_NE(controller, nullptr);
        kit3d::Shape* shape = nullptr;
        controller->getActor()->getShapes(&shape, 1, 0);
        shape->setQueryFilterData(box.GetShape()->getQueryFilterData());
        m_Controllers.push_back(controller);
        if (collider != nullptr)
            *collider = &box;
        return *controller;
    }
    static void SetShapeLayer(kit3d::Controller& controller, uint32_t layer)
    {
        kit3d::Shape* shape = nullptr;
        controller.getActor()->getShapes(&shape, 1, 0);
        kit3d::FilterData words = shape->getQueryFilterData();
        words.word0 = (words.word0 & ~0xFFu) | layer;
        shape->setQueryFilterData(words);
    }
    void ReadMatrix(const dynamic_array<uint32_t>& matrix)
    {
        StoredPhysicsSettings stored;
        stored.matrix = matrix;
        ReadObject(*m_Manager, WriteStreamed(stored));
    }

    std::vector<kit3d::Controller*> m_Controllers;
};

dynamic_array<uint32_t> MatrixOfRows(size_t rows, int32_t row, uint32_t clearedBit)
{
    dynamic_array<uint32_t> matrix(MemoryLabel::Physics);
    matrix.resize_uninitialized(rows);
    std::fill(matrix.begin(), matrix.end(), 0xFFFFFFFFu);
    if (row >= 0)
        matrix[static_cast<size_t>(row)] &= ~(1u << clearedBit);
    return matrix;
}
}

// The manager belongs to the main scene: a scene made anew after an unload gets a manager of its own.
TEST_F(ControllerTest, TheManagerFollowsTheMainScene)
{
    ASSERT_NE(GetControllerManager(), nullptr);
    EXPECT_EQ(&GetControllerManager()->getScene(), GetPhysicsScene());
    kit3d::Scene* before = GetPhysicsScene();
    ResetPhysicsSceneIfEmpty(*m_Manager);
    ASSERT_NE(GetPhysicsScene(), nullptr);
    EXPECT_NE(GetPhysicsScene(), before);
    ASSERT_NE(GetControllerManager(), nullptr);
    EXPECT_EQ(&GetControllerManager()->getScene(), GetPhysicsScene());
}

// Only the row of the first controller's layer is read, an entry a short matrix does not store
// collides with every layer, and the shapes' layers and ignored collider pairs keep them apart too.
TEST_F(ControllerTest, TheFilterKeepsApartWhatTheLayerMatrixAndIgnoredPairsKeepApart)
{
    struct Case
    {
        const char* name;
        size_t rows;
        int32_t row;
        uint32_t clearedBit;
        uint32_t layerA, layerB;
        bool collide;
    } cases[] = {
        {"full matrix", 32, -1, 0, 0, 0, true},
        {"a's row lacks b", 32, 3, 5, 3, 5, false},
        {"b's row lacks a", 32, 5, 3, 3, 5, true},
        {"short matrix, a's row missing", 10, 3, 5, 20, 5, true},
        {"short matrix, a's row stored", 10, 3, 5, 3, 5, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ReadMatrix(MatrixOfRows(test.rows, test.row, test.clearedBit));
        kit3d::Controller& a = MakeController("a", test.layerA);
        kit3d::Controller& b = MakeController("b", test.layerB);
        EXPECT_EQ(GetControllerFilterCallback().filter(a, b), test.collide);
    }

    // Game objects on colliding layers whose shapes carry layers the matrix keeps apart.
    ReadMatrix(MatrixOfRows(32, 7, 8));
    kit3d::Controller& a = MakeController("a", 0);
    kit3d::Controller& b = MakeController("b", 0);
    EXPECT_TRUE(GetControllerFilterCallback().filter(a, b));
    SetShapeLayer(a, 7);
    SetShapeLayer(b, 8);
    EXPECT_FALSE(GetControllerFilterCallback().filter(a, b)) << "the shapes' layers";

    BoxCollider* first = nullptr;
    BoxCollider* second = nullptr;
    kit3d::Controller& c = MakeController("c", 0, &first);
    kit3d::Controller& d = MakeController("d", 0, &second);
    Collider::IgnoreCollision(*first, *second);
    EXPECT_FALSE(GetControllerFilterCallback().filter(c, d)) << "an ignored collider pair";
}
}
