// What a moving character controller touched, as its game object's scripts receive it in
// "OnControllerColliderHit" once the move's touches are delivered.

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitCharacter.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics/CharacterControllers.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/ControllerColliderHit.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controller_hit_message_tests
{
using KestrumEngine::BoxCollider;
using KestrumEngine::ControllerColliderHit;
using KestrumEngine::GameObject;
using KestrumEngine::SphereCollider;
using KestrumEngine::Vector3;

// A copy of one hit message taken while the handler runs. Names are kept as text, so a record can
// still be compared after the objects it speaks of have been destroyed.
struct HitSeen
{
    std::string receiver;
    std::string collider;
    // Says only whether the message carried a script controller, so it stays false for a
    // controller whose component is a box collider.
    bool controller;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveDistance;
};

// One list for every recorder instance. It outlives a single test, which is why SetUp clears it.
inline std::vector<HitSeen> s_HitsSeen;

// Gives "-" for a null or destroyed object. The engine's own conversion to bool is asked first, so
// get_name is not called on an object that is gone.
std::string NameOf(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object) ? object->get_name()->ToUtf8() : "-";
}

class ControllerHitRecorder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ControllerHitRecorder, KestrumEngine::CorvaneBehaviour)
    void OnControllerColliderHit(ControllerColliderHit* hit)
    {
        // Appending keeps the order in which the handler was called, and the tests read the
        // delivery order from the indices.
        s_HitsSeen.push_back(HitSeen{NameOf(get_gameObject()), NameOf(hit->get_collider()),
                                     hit->get_controller() != nullptr, hit->get_point(), hit->get_normal(),
                                     hit->get_moveDir(), hit->get_moveDistance()});
    }
};

class ControllerHitMessageTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        s_HitsSeen.clear();
        // The Controller helper creates its controllers through this manager, so set-up ends here
        // when there is none.
        ASSERT_NE(GetControllerManager(), nullptr);
        // Remembered before the slot is overwritten, so that TearDown can put it back.
        m_Previous = GetManagerInSlotIfAny(kPhysicsManagerSlot);
        m_Manager = static_cast<PhysicsManager*>(
            ClassRegistry::Produce(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        SetManagerInSlot(kPhysicsManagerSlot, m_Manager);
        m_Manager->AwakeFromLoad(0);
    }
    void TearDown() override
    {
        // The hit report outlives the test, and the cap test ends with a full list. Delivering
        // first empties it while the movers and their scripts still exist; what the recorder adds
        // is cleared by the next SetUp.
        GetControllerHitReport().DeliverRecords();
        // Controllers go before the game objects because their userData points at a component of
        // those objects.
        for (kit3d::Controller* controller : m_Controllers)
            controller->release();
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        // The slot gets its earlier manager back before this one is deleted, so it does not point
        // at a deleted manager.
        SetManagerInSlot(kPhysicsManagerSlot, m_Previous);
        DeleteObjectImmediately(m_Manager);
        GameFixture::TearDown();
    }

    // Objects made here are destroyed by TearDown. One that a test destroys itself has to be
    // created directly, as "post" is below.
    GameObject* Object(const char* name)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        m_Objects.push_back(object);
        return object;
    }
    // A controller whose component is the game object's box collider.
    kit3d::Controller* Controller(GameObject* object)
    {
        auto* box = static_cast<::Collider*>(object->AddComponent<BoxCollider>()->GetNativePointer());
        kit3d::CapsuleControllerDesc description;
        // A plain userData pointer carries no type, so the conversion to Kestrum::Component* comes
        // first. Code that reads it back has to cast to that same type.
        description.userData = static_cast<Kestrum::Component*>(box);
        description.reportCallback = &GetControllerHitReport();
        kit3d::Controller* controller = GetControllerManager()->createController(*GetPhysicsSDK(), description);
        m_Controllers.push_back(controller);
        return controller;
    }
    // Builds a touch by hand, so no simulation step is needed. Just x varies, as a double, to let
    // a test pass a position that a float cannot hold. The touched object needs a live collider,
    // since its shape is taken here.
    static kit3d::ControllerShapeHit ShapeHit(kit3d::Controller* mover, GameObject* touched, double x)
    {
        kit3d::ControllerShapeHit hit;
        hit.controller = mover;
        hit.shape =
            static_cast<::Collider*>(touched->GetComponent<KestrumEngine::Collider>()->GetNativePointer())->GetShape();
        hit.worldPos = kit3d::ExtendedVec3(x, 2.0, -3.0);
        hit.worldNormal = kit3d::Vec3(0, 1, 0);
        hit.dir = kit3d::Vec3(1, 0, 0);
        hit.length = 0.25f;
        return hit;
    }

    PhysicsManager* m_Manager = nullptr;
    ::Object* m_Previous = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<kit3d::Controller*> m_Controllers;
};

// A mover without a handler records nothing; with one, a touched shape and a touched controller
// each give a record whose position is kept in single precision, delivered in order and then gone.
TEST_F(ControllerHitMessageTest, TouchesOfAMoverWithAHandlerAreDeliveredOnceInOrder)
{
    GameObject* wall = Object("wall");
    wall->AddComponent<SphereCollider>();
    kit3d::Controller* silent = Controller(Object("silent"));
    // The list is looked at before any delivery, so this shows that a touch without a handler is
    // dropped when it is reported, not when it would be delivered.
    GetControllerHitReport().onShapeHit(ShapeHit(silent, wall, 1.0));
    EXPECT_TRUE(GetControllerHitReport().GetRecords().empty()) << "no handler, no record";

    GameObject* walker = Object("walker");
    kit3d::Controller* mover = Controller(walker);
    // Added after the controller was created, and its touches still count: the handler has to
    // exist by the time of the touch, not when the controller is made.
    walker->AddComponent<ControllerHitRecorder>();
    // From 2^24 = 16777216 upwards floats are 2 apart, so 16777217.75 becomes 16777218 in single
    // precision. The record has to hold that rounded value.
    const double far = 16777217.0 + 0.75;
    GetControllerHitReport().onShapeHit(ShapeHit(mover, wall, far));
    kit3d::ControllersHit met;
    met.controller = mover;
    // The touched controller has no handler of its own, which does not matter: the mover's handler
    // decides whether there is a record.
    met.other = silent;
    met.worldPos = kit3d::ExtendedVec3(0.5, 0.0, 0.0);
    met.worldNormal = kit3d::Vec3(-1, 0, 0);
    met.dir = kit3d::Vec3(0, 0, 1);
    met.length = 2.0f;
    GetControllerHitReport().onControllerHit(met);
    // An obstacle touch leaves no record, so the count stays at the two touches reported before
    // it.
    GetControllerHitReport().onObstacleHit(kit3d::ControllerObstacleHit());
    ASSERT_EQ(GetControllerHitReport().GetRecords().size(), 2u);
    EXPECT_EQ(GetControllerHitReport().GetRecords()[0].point.x, static_cast<float>(far));

    GetControllerHitReport().DeliverRecords();
    ASSERT_EQ(s_HitsSeen.size(), 2u);
    EXPECT_EQ(s_HitsSeen[0].receiver, "walker");
    EXPECT_EQ(s_HitsSeen[0].collider, "wall");
    EXPECT_FALSE(s_HitsSeen[0].controller) << "a box collider is no script CharacterController";
    EXPECT_EQ(s_HitsSeen[0].point, Vector3(static_cast<float>(far), 2, -3));
    EXPECT_EQ(s_HitsSeen[0].normal, Vector3(0, 1, 0));
    EXPECT_EQ(s_HitsSeen[0].moveDirection, Vector3(1, 0, 0));
    EXPECT_EQ(s_HitsSeen[0].moveDistance, 0.25f);
    EXPECT_EQ(s_HitsSeen[1].collider, "silent") << "the other controller's component";
    EXPECT_EQ(s_HitsSeen[1].moveDistance, 2.0f);
    EXPECT_TRUE(GetControllerHitReport().GetRecords().empty());
    // The list is already empty, so a second delivery must not call the handler again.
    GetControllerHitReport().DeliverRecords();
    EXPECT_EQ(s_HitsSeen.size(), 2u) << "each record is delivered once";
}

// Undelivered touches stop at the cap, with one message however many are dropped; a delivery
// empties the list and lets the next overflow be told again. A touched object destroyed before
// the delivery arrives as no collider.
TEST_F(ControllerHitMessageTest, UndeliveredTouchesStopAtTheCapWithOneMessage)
{
    GameObject* walker = Object("walker");
    kit3d::Controller* mover = Controller(walker);
    walker->AddComponent<ControllerHitRecorder>();
    // Not made through Object, because the test destroys it before TearDown would.
    GameObject* post = GameObject::New(corvane::String::New("post"));
    post->AddComponent<SphereCollider>();
    kestrum::test::LogRecorder log;
    // The last five touches find the list full. They are dropped, and the message is still logged
    // once, not five times.
    for (size_t index = 0; index < ControllerHitReport::kMaxRecords + 5; ++index)
        GetControllerHitReport().onShapeHit(ShapeHit(mover, post, 0.0));
    EXPECT_EQ(GetControllerHitReport().GetRecords().size(), ControllerHitReport::kMaxRecords);
    EXPECT_EQ(log.Count("Character controller hits are not being delivered"), 1);

    // Destroyed between touch and delivery. Its records are still delivered in full number, but
    // with a collider that NameOf turns into "-".
    KestrumEngine::Object::DestroyImmediate(post);
    GetControllerHitReport().DeliverRecords();
    ASSERT_EQ(s_HitsSeen.size(), ControllerHitReport::kMaxRecords);
    EXPECT_EQ(s_HitsSeen[0].collider, "-");
    // With <= this makes kMaxRecords + 1 touches, exactly one over the cap. The delivery above
    // emptied the list, so this single overflow raises the message count from 1 to 2.
    for (size_t index = 0; index <= ControllerHitReport::kMaxRecords; ++index)
        GetControllerHitReport().onControllerHit([&] {
            // Just the mover is filled in, as only the number of records and messages matters
            // here.
            kit3d::ControllersHit hit;
            hit.controller = mover;
            return hit;
        }());
    EXPECT_EQ(log.Count("Character controller hits are not being delivered"), 2);
}
}

// Lists the handler under the name of the message, so the method and this entry have to be renamed
// together.
CORVANE_DEFINE_CLASS(controller_hit_message_tests::ControllerHitRecorder, GameAssembly, "Tests.Physics",
                     "ControllerHitRecorder", corvane::kClassPublic, CORVANE_METHOD(OnControllerColliderHit))
