/*
 * Builds and dismantles the surroundings of every 2D physics test. SetUp puts a test-owned time
 * manager and 2D settings into the global manager slots, and TearDown checks that the world is
 * empty before it puts the previous ones back. In between, the helpers build objects, bodies and
 * boxes, and the test runs the fixed steps itself. The world, the slots and the Box2D tunables
 * outlive a single test, so whatever is changed here has to be undone in TearDown.
 */
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Physics2D/Box2DTunables.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Support/ManagerTestSupport.h"

#include <box2d/b2_world.h>

#include <cmath>

namespace kestrum::test
{
Quaternionf AboutZ(float degrees)
{
    // A rotation quaternion takes half the angle: 90 degrees gives 0.7854 radians and (0, 0,
    // 0.7071, 0.7071).
    const float half = degrees * 0.5f * 3.14159265f / 180.0f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}

void Physics2DTest::SetUp()
{
    SceneGraphTest::SetUp();
    ASSERT_NE(GetPhysics2DWorld(), nullptr) << "the 2D module starts with the scene graph";
    m_PreviousTime = GetManagerInSlotIfAny(kTimeManagerSlot);
    m_PreviousSettings = GetManagerInSlotIfAny(kPhysics2DSettingsSlot);
    m_Time = ProduceManager<TimeManager>();
    m_Time->Reset();
    m_Time->SetClock(&ManualClock::Read);
    // The clock value is shared between tests, so it goes back to zero before ResetTime.
    ManualClock::now = 0.0;
    m_Time->SetFixedTimestep(kTimestep);
    m_Time->ResetTime();
    SetManagerInSlot(kTimeManagerSlot, m_Time);
    m_Settings = ProduceManager<Physics2DSettings>();
    m_Settings->Reset();
    SetManagerInSlot(kPhysics2DSettingsSlot, m_Settings);
    m_Settings->AwakeFromLoad(0);
}

void Physics2DTest::TearDown()
{
    // The base teardown comes first because the counts below expect the test's objects to be gone.
    SceneGraphTest::TearDown();
    m_Roots.clear();
    // Everything a test made has left the world with its objects.
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 0);
    for (int depth = 0; depth < Physics2DManager::kDepthListCount; ++depth)
        EXPECT_TRUE(Manager().GetDepthList(depth).empty()) << "depth " << depth;
    ResetPhysics2DWorldIfEmpty();
    // The slots get their previous managers before the test's own are deleted, so no slot is left
    // pointing at a deleted object.
    SetManagerInSlot(kTimeManagerSlot, m_PreviousTime);
    SetManagerInSlot(kPhysics2DSettingsSlot, m_PreviousSettings);
    DeleteObjectImmediately(m_Time);
    DeleteObjectImmediately(m_Settings);
    GetBox2DTunables() = GetCompiledBox2DTunables();
}

Physics2DManager& Physics2DTest::Manager()
{
    return *GetPhysics2DWorldManager();
}

Kestrum::GameObject& Physics2DTest::NewObject(const char* name, const Vector3f& position, float zDegrees,
                                              Kestrum::GameObject* parent)
{
    Kestrum::GameObject* gameObject = NewGameObject(name);
    Transform& transform = TransformOf(*gameObject);
    // Only roots are recorded; a child belongs to its parent. Position and angle are set after
    // parenting and are therefore relative to the parent.
    if (parent != nullptr)
        transform.SetParent(&TransformOf(*parent), false);
    else
        m_Roots.push_back(gameObject);
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(AboutZ(zDegrees));
    return *gameObject;
}

Rigidbody2D& Physics2DTest::AddBody(Kestrum::GameObject& gameObject)
{
    Kestrum::Component* component = AddComponent(gameObject, Rigidbody2D::kClassID, nullptr, nullptr);
    EXPECT_NE(component, nullptr);
    return *static_cast<Rigidbody2D*>(component);
}

BoxCollider2D& Physics2DTest::AddBox(Kestrum::GameObject& gameObject, const Vector2f& size)
{
    Kestrum::Component* component = AddComponent(gameObject, BoxCollider2D::kClassID, nullptr, nullptr);
    EXPECT_NE(component, nullptr);
    BoxCollider2D& box = *static_cast<BoxCollider2D*>(component);
    box.SetSize(size);
    return box;
}

void Physics2DTest::Step(int count)
{
    // Steps call the manager directly and leave the manual clock alone, so 25 steps simulate half
    // a second however long they take.
    for (int i = 0; i < count; ++i)
        Manager().FixedUpdate();
}
}
