/*
 * Checks what the getters of script-side contact records answer, using records allocated directly
 * and filled field by field instead of by a physics step. The tests attach real components to game
 * objects made by the fixture, point a record's collider and body fields at them, and then read
 * the record back. Changing or destroying one of those components shows how the answer switches
 * between body and collider, and when a null field raises an exception.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Collections.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Collision.h"
#include "ScriptAPI/Physics/ControllerColliderHit.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

// A named namespace: its using-declarations stay out of the files batched after this one.
namespace collision_record_tests
{
using KestrumEngine::BoxCollider;
using KestrumEngine::BoxCollider2D;
using KestrumEngine::Collision;
using KestrumEngine::Collision2D;
using KestrumEngine::ContactPoint;
using KestrumEngine::ControllerColliderHit;
using KestrumEngine::GameObject;
using KestrumEngine::Rigidbody;
using KestrumEngine::Rigidbody2D;
using KestrumEngine::SphereCollider;
using KestrumEngine::Vector3;

// Contact records as the engine hands them over: made without a constructor, fields written
// directly.
class CollisionRecordTest : public kestrum::test::GameFixture
{
protected:
    // Allocates the record from its class alone. The tests count on fields they do not write
    // reading as null or zero: a fresh Collision has no contacts array and a fresh hit has no
    // collider.
    template<class Record>
    static Record* NewRecord()
    {
        return static_cast<Record*>(corvane::NewObject(corvane::ClassOf<Record>()));
    }
    GameObject* NewHost(const char* name) { return GameObject::New(corvane::String::New(name)); }
};

TEST_F(CollisionRecordTest, ACollisionAnswersWithItsRigidBodyWhileItLivesElseWithItsCollider)
{
    // Body and collider sit on different game objects on purpose. On a shared one, both choices
    // would give the same transform and the test could not tell them apart.
    GameObject* bodyHost = NewHost("body");
    auto* body = bodyHost->AddComponent<Rigidbody>();
    GameObject* colliderHost = NewHost("collider");
    auto* collider = colliderHost->AddComponent<BoxCollider>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(collider, nullptr);
    auto* collision = NewRecord<Collision>();
    collision->m_Rigidbody = body;
    collision->m_Collider = collider;
    collision->m_RelativeVelocity = Vector3(1, -2, 3);
    collision->m_Impulse = Vector3(0, 4, 0);

    EXPECT_EQ(collision->get_transform(), bodyHost->get_transform());
    EXPECT_EQ(collision->get_gameObject(), bodyHost);
    EXPECT_EQ(collision->get_other(), body);
    // The impact total repeats the relative velocity, while the friction total is zero whatever
    // the fields hold.
    EXPECT_EQ(collision->get_impactTotal(), Vector3(1, -2, 3));
    EXPECT_EQ(collision->get_frictionTotal(), Vector3(0, 0, 0));
    EXPECT_EQ(collision->get_impulseTotal(), Vector3(0, 4, 0));

    // The record still holds the body's pointer after this, so the getters have to ask whether the
    // object lives; a plain null test would keep choosing the body.
    KestrumEngine::Object::DestroyImmediate(body);
    EXPECT_EQ(collision->get_transform(), colliderHost->get_transform()) << "a destroyed body counts as none";
    EXPECT_EQ(collision->get_gameObject(), colliderHost);
    EXPECT_EQ(collision->get_other(), collider);

    // With the body destroyed and the collider cleared, nothing is left to take a transform from.
    collision->m_Collider = nullptr;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { collision->get_transform(); }), "NullReferenceException");
}

// Older scripts that still read these getters are told, through the member's obsolete mark, what
// to read instead; the current getters carry no mark.
TEST_F(CollisionRecordTest, TheOlderCollisionGettersCarryTheirReplacementAdvice)
{
    // The advice is compared word for word; "none" is the answer expected for a getter without a
    // mark.
    const struct
    {
        const char* getter;
        const char* advice;
    } rows[] = {
        {"get_impactTotal", "Use Collision.relativeVelocity instead."},
        {"get_frictionTotal", "Will always return zero."},
        {"get_other", "Please use Collision.rigidbody, Collision.transform or Collision.collider instead"},
        {"get_relativeVelocity", "none"},
        {"get_rigidbody", "none"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(kestrum::test::ObsoleteTextOf(corvane::ClassOf<Collision>(), row.getter, 0), row.advice)
            << row.getter;
}

TEST_F(CollisionRecordTest, ACollisionEnumeratesItsContactPointsAndRaisesWithoutThem)
{
    // The contacts field has not been written yet, so asking for an enumerator raises at once,
    // before any MoveNext.
    auto* collision = NewRecord<Collision>();
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { collision->GetEnumerator(); }), "NullReferenceException");

    auto* contacts = corvane::Array<ContactPoint>::New(2);
    (*contacts)[0].m_Point = Vector3(1, 0, 0);
    (*contacts)[1].m_Point = Vector3(2, 0, 0);
    (*contacts)[1].m_OtherColliderInstanceID = 42;
    collision->m_Contacts = contacts;
    EXPECT_EQ(collision->get_contactPoints(), contacts) << "the array itself";

    // The cast is unchecked: it holds because the enumerator comes from the contacts array.
    // Current hands out a boxed value, so each element is unboxed and copied into the vector.
    auto* enumerator = static_cast<System::Collections::ArrayEnumerator*>(collision->GetEnumerator());
    std::vector<ContactPoint> seen;
    while (enumerator->MoveNext())
        seen.push_back(*static_cast<ContactPoint*>(corvane::Unbox(enumerator->get_Current())));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].m_Point, Vector3(1, 0, 0));
    EXPECT_EQ(seen[1].m_OtherColliderInstanceID, 42);
    // MoveNext has returned false by now, so the enumerator stands past the end and Current raises
    // instead of repeating the last point.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { enumerator->get_Current(); }), "InvalidOperationException");
}

TEST_F(CollisionRecordTest, A2DCollisionMakesTheSameChoiceBetweenBodyAndCollider)
{
    // The body field stays null in the first half, so the collider's object answers.
    GameObject* host = NewHost("host");
    auto* collider = host->AddComponent<BoxCollider2D>();
    auto* collision = NewRecord<Collision2D>();
    collision->m_Collider = collider;
    collision->m_Enabled = true;
    EXPECT_EQ(collision->get_transform(), host->get_transform());
    EXPECT_EQ(collision->get_gameObject(), host);
    EXPECT_TRUE(collision->get_enabled());

    GameObject* bodyHost = NewHost("body");
    // The collider is still set and lives on another object, so this change of answer shows that
    // the body takes precedence.
    collision->m_Rigidbody = bodyHost->AddComponent<Rigidbody2D>();
    EXPECT_EQ(collision->get_transform(), bodyHost->get_transform());
}

TEST_F(CollisionRecordTest, AControllerHitReadsItsPushAsABooleanAndNeedsItsColliderForTheRest)
{
    auto* hit = NewRecord<ControllerColliderHit>();
    // The push is stored as a number and any nonzero value reads as true; 5 would catch a getter
    // that compares with 1.
    hit->m_Push = 5;
    EXPECT_TRUE(hit->get_push());
    hit->set_push(false);
    EXPECT_FALSE(hit->get_push());
    // Transform and rigidbody are both reached through the collider, which is still null here.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { hit->get_transform(); }), "NullReferenceException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { hit->get_rigidbody(); }), "NullReferenceException");

    GameObject* host = NewHost("touched");
    hit->m_Collider = host->AddComponent<SphereCollider>();
    EXPECT_EQ(hit->get_gameObject(), host);
    EXPECT_EQ(hit->get_transform(), host->get_transform());
    // The touched object has a collider but no body, which gives null and no exception.
    EXPECT_EQ(hit->get_rigidbody(), nullptr);
}
}
