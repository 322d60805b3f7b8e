// A keyed bone collider in the real physics step: the scene's trigger and collision messages reach
// the bone's relay, and the player hands them to its listeners with the key's tag, enter, stay and
// exit in turn.

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneColliderRelay.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneContactEvents.h"
#include "BoneAnimation2D/BoneNode.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collision.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_contact_report_tests
{
// Notes each contact heard as "trigger 1 b1 fist Visitor" or "collision 1 b1 fist Visitor".
class BoneContactReportNotes : public corvane::Object
{
    CORVANE_CLASS(BoneContactReportNotes, corvane::Object)
public:
    static std::string OtherName(KestrumEngine::Component* other)
    {
        // The other collider can be missing, so it is tested before its game object is asked for a
        // name.
        return KestrumEngine::Object::op_Implicit(other) ? other->get_gameObject()->get_name()->ToUtf8() : "-";
    }
    // The handlers are static because the delegates that call them are made without a target
    // object.
    static void OnTrigger(BoneTriggerEvent* contact)
    {
        s_Heard.push_back("trigger " + std::to_string(contact->eventType) + " " + contact->boneName->ToUtf8() + " " +
                          contact->tag->ToUtf8() + " " + OtherName(contact->otherCollider));
    }
    static void OnCollision(BoneCollisionEvent* contact)
    {
        KestrumEngine::Collider* other = contact->collision != nullptr ? contact->collision->get_collider() : nullptr;
        s_Heard.push_back("collision " + std::to_string(contact->eventType) + " " + contact->boneName->ToUtf8() + " " +
                          contact->tag->ToUtf8() + " " + OtherName(other));
    }
    // Shared by all tests of the fixture, since static handlers have no instance to write to;
    // SetUp and TearDown both clear it.
    static inline std::vector<std::string> s_Heard;
};
}

// Listing the handlers here is what lets ContactHandlerOf find them by name.
CORVANE_DEFINE_CLASS(bone_contact_report_tests::BoneContactReportNotes, BoneAnimation2DAssembly, "Tests",
                     "BoneContactReportNotes", corvane::kClassPublic, CORVANE_METHOD(OnTrigger),
                     CORVANE_METHOD(OnCollision))

namespace bone_contact_report_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using Notes = std::vector<std::string>;

template<class Handler>
Handler* ContactHandlerOf(const char* method)
{
    // Looks up a one-parameter method and dereferences the result directly, so the name must be
    // one registered above.
    return static_cast<Handler*>(System::MulticastDelegate::New(
        corvane::ClassOf<Handler>(), nullptr, *corvane::ClassOf<BoneContactReportNotes>().FindMethod(method, 1)));
}

class BoneContactReportTest : public kestrum::test::BoneRigTest
{
protected:
    void SetUp() override
    {
        BoneRigTest::SetUp();
        BoneContactReportNotes::s_Heard.clear();
        ASSERT_NE(GetPhysicsScene(), nullptr);
        m_Loop->GetTime().SetFixedTimestep(0.02f);
        // The slot's previous occupant is kept so that TearDown can put it back.
        m_PreviousManager = GetManagerInSlotIfAny(kPhysicsManagerSlot);
        m_Manager = static_cast<PhysicsManager*>(
            ClassRegistry::Produce(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        // The manager takes its slot before it is awakened, and before the rig and its collider
        // are made.
        SetManagerInSlot(kPhysicsManagerSlot, m_Manager);
        m_Manager->AwakeFromLoad(0);

        // The rig is made without being set up, so that bone 1 already has its player and its box
        // collider when SetUp runs.
        m_Player = MakeRig({{0, 0}, {0, 1}});
        Bone(1)->player = m_Player;
        Bone(1)->AddBoxCollider();
        m_Player->SetUp();
        m_Player->AddBoneTriggerListener(ContactHandlerOf<BoneTriggerHandler>("OnTrigger"));
        m_Player->AddBoneCollisionListener(ContactHandlerOf<BoneCollisionHandler>("OnCollision"));
        // At the origin the 1 m key box spans -0.5 to 0.5 on x, which the visitor positions below
        // rely on.
        Bone(1)->boneTransform->set_position(Vector3{0.0f, 0.0f, 0.0f});
        // The key: a 1 m trigger box of tag "fist".
        m_Fist = BoneColliderShape::New();
        m_Fist->shape = BoneColliderShape::kBox;
        m_Fist->size = Vector3{1.0f, 1.0f, 1.0f};
        m_Fist->tag = corvane::String::New("fist");
    }
    void TearDown() override
    {
        // Null when a test ends before AddVisitor.
        if (m_Visitor != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Visitor);
        KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        BoneRigTest::TearDown();
        // The rig is gone by now. The slot is switched back before the manager is deleted, so it
        // never points at a deleted object.
        SetManagerInSlot(kPhysicsManagerSlot, m_PreviousManager);
        DeleteObjectImmediately(m_Manager);
        BoneContactReportNotes::s_Heard.clear();
    }
    BoneNode* Bone(int index) { return (*m_Player->bones)[index]; }
    // A gravity-free body with a 1 m box, away from the bone.
    void AddVisitor()
    {
        m_Visitor = GameObject::New(corvane::String::New("Visitor"));
        // At x = 5 the visitor spans 4.5 to 5.5, well clear of the bone's box.
        m_Visitor->get_transform()->set_position(Vector3{5.0f, 0.0f, 0.0f});
        m_Visitor->AddComponent<KestrumEngine::Rigidbody>()->set_useGravity(false);
        m_Visitor->AddComponent<KestrumEngine::BoxCollider>()->set_size(Vector3{1.0f, 1.0f, 1.0f});
    }
    void MoveVisitorTo(float x)
    {
        // Sets the position on the native body rather than on the transform, so the next physics
        // step starts from it.
        static_cast<::Rigidbody*>(m_Visitor->GetComponent<KestrumEngine::Rigidbody>()->GetNativePointer())
            ->SetPosition(Vector3f(x, 0.0f, 0.0f));
    }
    void Step() { m_Manager->FixedUpdate(); }
    static Notes TakeHeard()
    {
        Notes heard;
        // Swapping empties the log, so each expectation sees only what was heard since the last
        // call.
        heard.swap(BoneContactReportNotes::s_Heard);
        return heard;
    }

    PhysicsManager* m_Manager = nullptr;
    Object* m_PreviousManager = nullptr;
    BoneAnimationPlayer* m_Player = nullptr;
    BoneColliderShape* m_Fist = nullptr;
    GameObject* m_Visitor = nullptr;
};

TEST_F(BoneContactReportTest, AKeyedTriggerBoxHearsEnterStayAndExitFromThePhysicsStep)
{
    AddVisitor();
    // The visitor now spans 0 to 1 and overlaps the place of the bone's box by half a metre.
    MoveVisitorTo(0.5f);
    Step();
    EXPECT_EQ(TakeHeard(), Notes{}) << "the box is disabled until its key";

    m_Player->ApplyColliderKey(1, m_Fist);
    Step();
    // The first step with the key applied reports both enter (1) and stay (2); later steps report
    // stay alone until the boxes part and exit (3) comes.
    EXPECT_EQ(TakeHeard(), (Notes{"trigger 1 b1 fist Visitor", "trigger 2 b1 fist Visitor"}));
    Step();
    EXPECT_EQ(TakeHeard(), (Notes{"trigger 2 b1 fist Visitor"}));
    MoveVisitorTo(5.0f);
    Step();
    EXPECT_EQ(TakeHeard(), (Notes{"trigger 3 b1 fist Visitor"}));
    EXPECT_EQ(ErrorsContaining(""), 0);
}

TEST_F(BoneContactReportTest, ASolidKeyedBoxHearsTheCollisionAndANoneKeySilencesIt)
{
    // The same key made solid, so the contact arrives as a collision instead of a trigger.
    m_Fist->isTrigger = false;
    m_Player->ApplyColliderKey(1, m_Fist);
    AddVisitor();
    // At 0.9 the visitor spans 0.4 to 1.4, an overlap of only 0.1 m.
    MoveVisitorTo(0.9f);
    Step();
    const Notes heard = TakeHeard();
    // An assertion, because front() on an empty list is undefined. Only the first message is
    // fixed; how many follow it is left open.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "collision 1 b1 fist Visitor");

    m_Fist->shape = BoneColliderShape::kNone;
    // The log was emptied above, so an exit caused by switching the collider off would show up in
    // the two steps that follow.
    m_Player->ApplyColliderKey(1, m_Fist);
    Step();
    Step();
    EXPECT_EQ(TakeHeard(), Notes{}) << "a collider switched off by its key ends the contact without a message";
}
}
