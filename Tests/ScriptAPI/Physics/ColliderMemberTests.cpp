/*
 * Sets collider and rigid-body properties through the script API and reads them back, mostly from
 * the engine's own components. NativeOf crosses from a script twin to the component it stands for,
 * so a setter that only changed the twin would be caught. A second case destroys a collider and
 * expects its members to raise.
 */
#include "Platform/Corvane/String.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

// A named namespace: its names stay out of the files batched after this one.
namespace collider_member_tests
{
// The collider and rigid-body members reach the engine's components behind their twins.
class ColliderMemberTest : public kestrum::test::GameFixture
{
protected:
    template<class Native, class Twin>
    static Native& NativeOf(Twin* twin)
    {
        // Unchecked: the caller names the engine type that matches the twin, and the component
        // must still exist.
        return *static_cast<Native*>(twin->GetNativePointer());
    }
};

TEST_F(ColliderMemberTest, FlagsAndShapesAreWrittenToTheEnginesComponents)
{
    auto* host = KestrumEngine::GameObject::New(corvane::String::New("host"));
    auto* box = host->AddComponent<KestrumEngine::BoxCollider>();
    auto* body = host->AddComponent<KestrumEngine::Rigidbody>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(body, nullptr);

    EXPECT_TRUE(box->get_enabled());
    box->set_enabled(false);
    EXPECT_FALSE(box->get_enabled());
    // Asked on the engine's side as well, since a script getter and setter could agree with each
    // other while the component stayed enabled.
    EXPECT_FALSE(NativeOf<::BoxCollider>(box).GetEnabled());
    box->set_enabled(true);
    box->set_isTrigger(true);
    EXPECT_TRUE(NativeOf<::BoxCollider>(box).GetIsTrigger());
    box->set_center(KestrumEngine::Vector3(1, 2, 3));
    EXPECT_EQ(box->get_center(), KestrumEngine::Vector3(1, 2, 3));
    box->set_size(KestrumEngine::Vector3(2, 4, 6));
    EXPECT_EQ(NativeOf<::BoxCollider>(box).GetSize(), Vector3f(2, 4, 6));
    // The collider finds the body on its own object, and the result is the very twin AddComponent
    // returned. The sphere further down has no body anywhere and gets null.
    EXPECT_EQ(box->get_attachedRigidbody(), body);

    body->set_useGravity(false);
    body->set_isKinematic(true);
    EXPECT_FALSE(NativeOf<::Rigidbody>(body).GetUseGravity());
    EXPECT_TRUE(NativeOf<::Rigidbody>(body).GetIsKinematic());

    auto* sphere =
        KestrumEngine::GameObject::New(corvane::String::New("sphere"))->AddComponent<KestrumEngine::SphereCollider>();
    sphere->set_radius(2.5f);
    EXPECT_EQ(NativeOf<::SphereCollider>(sphere).GetRadius(), 2.5f);
    EXPECT_EQ(sphere->get_attachedRigidbody(), nullptr);
}

TEST_F(ColliderMemberTest, ADestroyedColliderRaisesTheNullReferenceException)
{
    auto* box =
        KestrumEngine::GameObject::New(corvane::String::New("gone"))->AddComponent<KestrumEngine::BoxCollider>();
    // The box pointer can still be called, but the component behind it is gone. A property and a
    // method with an argument are both tried.
    KestrumEngine::Object::DestroyImmediate(box);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { box->get_enabled(); }), "NullReferenceException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { box->ClosestPointOnBounds(KestrumEngine::Vector3(0, 0, 0)); }),
              "NullReferenceException");
}
}
