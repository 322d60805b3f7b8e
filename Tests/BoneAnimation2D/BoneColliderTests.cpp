/*
 * Drives a bone's box and sphere colliders with collider keys and hand-made contacts, then checks
 * the engine colliders, the listeners' notes and the logged errors. The fixture gives colliders to
 * bone 1 alone, before the player is set up, and then works through the relay which that bone
 * holds. Keys enter through the player's ApplyColliderKey and come out as changes to the engine
 * components. Contacts enter by calling the relay's handlers directly, with no physics step, and
 * come out at the listeners added to the player. Those listeners are static, so their shared notes
 * are cleared before each test.
 */
#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneColliderRelay.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneContactEvents.h"
#include "BoneAnimation2D/BoneNode.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_collider_tests
{
// Notes each contact heard as "type bone tag (x, y)".
class ContactNotes : public corvane::Object
{
    CORVANE_CLASS(ContactNotes, corvane::Object)
public:
    static void OnTrigger(BoneTriggerEvent* contact)
    {
        // The casts cut the point's coordinates to whole numbers, so a contact at (5, 0.5) is
        // noted as "(5, 0)".
        s_Heard.push_back(std::to_string(contact->eventType) + " " + contact->boneName->ToUtf8() + " " +
                          contact->tag->ToUtf8() + " (" + std::to_string(static_cast<int>(contact->contactPoint.x)) +
                          ", " + std::to_string(static_cast<int>(contact->contactPoint.y)) + ")");
    }
    static void OnTriggerFailing(BoneTriggerEvent*)
    {
        // Throws as script code would, so the player's handling of a failing listener can be
        // tested.
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "listener failed");
    }
    static void OnCollision(BoneCollisionEvent* contact)
    {
        s_Heard.push_back("hit " + std::to_string(contact->eventType) + " " + contact->tag->ToUtf8());
    }
    static inline std::vector<std::string> s_Heard;
};
}

// HandlerOf finds the listeners by name in this table, so a listener added to the class must be
// listed here as well.
CORVANE_DEFINE_CLASS(bone_collider_tests::ContactNotes, BoneAnimation2DAssembly, "Tests", "ContactNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnTrigger), CORVANE_METHOD(OnTriggerFailing),
                     CORVANE_METHOD(OnCollision))

namespace bone_collider_tests
{
using KestrumEngine::Vector3;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

template<class Handler>
Handler* HandlerOf(const char* method)
{
    // Makes a new delegate on each call, with no target because the methods are static. The name
    // must be a registered method with one parameter, as the lookup's result is used at once.
    return static_cast<Handler*>(System::MulticastDelegate::New(
        corvane::ClassOf<Handler>(), nullptr, *corvane::ClassOf<ContactNotes>().FindMethod(method, 1)));
}

template<class Engine, class Script>
Engine& EngineOf(Script* component)
{
    // The cast is unchecked: the engine type named by the caller must be the one behind the script
    // component.
    return *static_cast<Engine*>(component->GetNativePointer());
}

class BoneColliderTest : public kestrum::test::BoneRigTest
{
protected:
    void SetUp() override
    {
        BoneRigTest::SetUp();
        ContactNotes::s_Heard.clear();
        m_Player = MakeRig({{0, 1}, {0, 2}});
        // The player is set by hand because colliders are added before its set-up.
        Bone(1)->player = m_Player;
        Bone(1)->AddBoxCollider();
        Bone(1)->AddSphereCollider();
        // Runs after the colliders are there, since set-up is what binds the bone's relay to the
        // player.
        m_Player->SetUp();
        // The relay came with the added colliders. A bone without any, like bone 0 here, has none.
        m_Relay = Bone(1)->colliderRelay;
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        BoneRigTest::TearDown();
    }
    BoneNode* Bone(int index) { return (*m_Player->bones)[index]; }
    ::BoxCollider& Box() { return EngineOf<::BoxCollider>(m_Relay->box); }
    ::SphereCollider& Sphere() { return EngineOf<::SphereCollider>(m_Relay->sphere); }
    // Fills in the measures of both kinds, so one helper serves box and sphere. They are large on
    // purpose: the key test scales them by 0.01.
    static BoneColliderShape* Shape(int32_t kind, const char* tag)
    {
        BoneColliderShape* shape = BoneColliderShape::New();
        shape->shape = kind;
        shape->center = Vector3{10.0f, 20.0f, 0.0f};
        shape->size = Vector3{100.0f, 50.0f, 0.0f};
        shape->radius = 30.0f;
        shape->tag = Text(tag);
        return shape;
    }

    BoneAnimationPlayer* m_Player = nullptr;
    BoneColliderRelay* m_Relay = nullptr;
};

TEST_F(BoneColliderTest, AddedCollidersAreDisabledTriggersOnAKinematicBodyWithoutGravity)
{
    ASSERT_NE(m_Relay, nullptr);
    EXPECT_EQ(m_Relay->player, m_Player) << "bound at set-up";
    auto& body = EngineOf<::Rigidbody>(m_Relay->body);
    EXPECT_TRUE(body.GetIsKinematic());
    EXPECT_FALSE(body.GetUseGravity());
    EXPECT_FALSE(Box().GetEnabled());
    EXPECT_TRUE(Box().GetIsTrigger());
    EXPECT_FALSE(Sphere().GetEnabled());

    KestrumEngine::GameObject* armObject = Bone(0)->boneObject;
    // The body is added before the collider, so AddBoxCollider meets one that already exists. On
    // bone 1 it had to make its own, which is kinematic and without gravity.
    auto* ownBody = armObject->AddComponent<KestrumEngine::Rigidbody>();
    Bone(0)->AddBoxCollider();
    EXPECT_FALSE(EngineOf<::Rigidbody>(ownBody).GetIsKinematic()) << "a present body is left as it is";
    EXPECT_TRUE(EngineOf<::Rigidbody>(ownBody).GetUseGravity());
}

TEST_F(BoneColliderTest, ColliderKeysSwitchAndScaleTheBonesColliders)
{
    // Applies to centre, size and radius alike: 100 by 50 becomes 1 by 0.5, a centre height of 20
    // becomes 0.2, and a radius of 30 becomes 0.3.
    m_Player->colliderScale = 0.01f;
    BoneColliderShape* box = Shape(BoneColliderShape::kBox, "fist");
    box->isTrigger = false;
    // With this off, the key's own layer 9 goes to the bone's object. The sphere key below leaves
    // it as created, and the bone returns to the root's layer.
    box->usePlayerLayer = false;
    box->layer = 9;
    m_Player->ApplyColliderKey(1, box);
    EXPECT_TRUE(Box().GetEnabled());
    EXPECT_NEAR(Box().GetSize().x, 1.0f, 1e-6f);
    EXPECT_NEAR(Box().GetSize().y, 0.5f, 1e-6f);
    EXPECT_EQ(Box().GetSize().z, 0.0f);
    EXPECT_NEAR(Box().GetCenter().y, 0.2f, 1e-6f);
    EXPECT_FALSE(Box().GetIsTrigger());
    EXPECT_FALSE(Sphere().GetEnabled());
    EXPECT_EQ(Bone(1)->boneObject->get_layer(), 9);

    // A bone has one active shape at a time, so a sphere key also switches the box off.
    m_Player->ApplyColliderKey(1, Shape(BoneColliderShape::kSphere, "head"));
    EXPECT_FALSE(Box().GetEnabled());
    EXPECT_EQ(Box().GetSize().x, 0.0f) << "a disabled box has no size";
    EXPECT_TRUE(Sphere().GetEnabled());
    EXPECT_NEAR(Sphere().GetRadius(), 0.3f, 1e-6f);
    EXPECT_EQ(Bone(1)->boneObject->get_layer(), m_Root->get_layer());

    // A null key means no collider at this point and switches off whatever is enabled.
    m_Player->ApplyColliderKey(1, nullptr);
    EXPECT_FALSE(Sphere().GetEnabled());
    EXPECT_EQ(Sphere().GetRadius(), 0.0f);
    m_Player->ApplyColliderKey(0, Shape(BoneColliderShape::kBox, "none"));
    EXPECT_EQ(Bone(0)->colliderRelay, nullptr) << "a bone without a relay ignores collider keys";
    // The rig has bones 0 and 1, so 2 is the first index outside it. That is an error, unlike a
    // bone that merely has no relay.
    m_Player->ApplyColliderKey(2, box);
    EXPECT_EQ(ErrorsContaining("a collider key names bone 2"), 1);
}

TEST_F(BoneColliderTest, ContactsReachTheListenersWithTheLastEnabledCollidersTag)
{
    m_Player->AddBoneTriggerListener(HandlerOf<BoneTriggerHandler>("OnTrigger"));
    // A second delegate object for the same method. It counts as the listener already present, so
    // each contact is noted once.
    m_Player->AddBoneTriggerListener(HandlerOf<BoneTriggerHandler>("OnTrigger"));
    m_Player->AddBoneCollisionListener(HandlerOf<BoneCollisionHandler>("OnCollision"));
    m_Relay->EnableBox(Text("A"), Vector3{}, Vector3{1.0f, 1.0f, 1.0f});
    m_Relay->EnableSphere(Text("B"), Vector3{}, 1.0f);
    // Disabling the sphere does not bring back the box's tag "A": the contacts still carry "B",
    // from the collider enabled last.
    m_Relay->DisableSphere();

    KestrumEngine::GameObject* wall = KestrumEngine::GameObject::New(Text("Wall"));
    wall->get_transform()->set_parent(m_Root->get_transform());
    // Centred at x = 5 and 2 wide, the wall spans 4 to 6. From a bone at the origin the nearest
    // point of its bounds is (4, 0).
    wall->get_transform()->set_position(Vector3{5.0f, 0.0f, 0.0f});
    auto* wallBox = wall->AddComponent<KestrumEngine::BoxCollider>();
    wallBox->set_size(Vector3{2.0f, 2.0f, 2.0f});
    Bone(1)->boneTransform->set_position(Vector3{0.0f, 0.0f, 0.0f});
    m_Relay->OnTriggerEnter(wallBox);
    Bone(1)->boneTransform->set_position(Vector3{5.0f, 0.5f, 0.0f});
    m_Relay->OnTriggerStay(wallBox);
    m_Relay->OnTriggerExit(wallBox);
    // No collision data is passed, and the listener is still told, with the current tag.
    m_Relay->OnCollisionEnter(nullptr);
    EXPECT_EQ(ContactNotes::s_Heard,
              (std::vector<std::string>{"1 b1 B (4, 0)", "2 b1 B (5, 0)", "3 b1 B (5, 0)", "hit 1 B"}))
        << "the listener was added once; inside the bounds the bone's own position is the point";
    // The player's trigger event still describes the exit, because the collision that followed is
    // reported through an event of its own.
    BoneTriggerEvent* kept = BoneTriggerEvent::New(m_Player->boneTriggerEvent);
    EXPECT_EQ(kept->otherCollider, wallBox);
    EXPECT_EQ(kept->eventType, BoneTriggerEvent::kExit);
}

TEST_F(BoneColliderTest, AListenerThatThrowsIsLoggedAndTheNextStillHears)
{
    // The failing listener is added first, so the second is reached just if the exception is
    // caught for each listener separately.
    m_Player->AddBoneTriggerListener(HandlerOf<BoneTriggerHandler>("OnTriggerFailing"));
    m_Player->AddBoneTriggerListener(HandlerOf<BoneTriggerHandler>("OnTrigger"));
    m_Relay->OnTriggerEnter(nullptr);
    EXPECT_EQ(ContactNotes::s_Heard, (std::vector<std::string>{"1 b1  (0, 0)"}));
    EXPECT_EQ(ErrorsContaining("listener failed"), 1);
}
}
