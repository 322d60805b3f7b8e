// The 3D physics internal calls as script code reaches them: degenerate ray directions, rays
// normalised before the query, booleans that arrive as 32-bit integers, and receivers that are gone.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Physics.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace physics_internal_call_tests
{
using KestrumEngine::BoxCollider;
using KestrumEngine::GameObject;
using KestrumEngine::Physics;
using KestrumEngine::RaycastHit;
using KestrumEngine::Rigidbody;
using KestrumEngine::Vector3;

class PhysicsInternalCallTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The doubles go in after the base set-up and come out before the base tear-down, so both
        // of those run without them.
        m_Queries = std::make_unique<kestrum::test::FakePhysicsQueries>();
    }
    void TearDown() override
    {
        m_Queries.reset();
        GameFixture::TearDown();
    }
    static GameObject* NewHost(const char* name) { return GameObject::New(corvane::String::New(name)); }

    std::unique_ptr<kestrum::test::FakePhysicsQueries> m_Queries;
};

TEST_F(PhysicsInternalCallTest, RaysTooShortToPointAnywhereHitNothingAndLongOnesAreNormalisedFirst)
{
    auto* box = NewHost("box")->AddComponent<BoxCollider>();
    // The double holds a hit for the whole test. A row that expects none can therefore pass only
    // if the call is turned away before the query.
    m_Queries->physics.hits = {::RaycastHit{Vector3f(0, 0, 2), Vector3f(0, 0, -1), ~0u, 2.0f, Vector2f(0, 0),
                                            static_cast<::Collider*>(box->GetNativePointer())}};
    using RaycastCall = bool (*)(const Vector3*, const Vector3*, RaycastHit*, float, int32_t, int32_t);
    // The function is looked up by name and cast, so the compiler cannot check the signature.
    // RaycastCall has to match the registered function: vectors by pointer, then distance, layer
    // mask and trigger interaction as an integer.
    const auto raycast = reinterpret_cast<RaycastCall>(
        corvane::LookupInternalCall("KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast"));
    ASSERT_NE(raycast, nullptr);
    const Vector3 origin(0, 0, 0);

    struct Case
    {
        const char* name;
        Vector3 direction;
        bool hits;
    };
    // A length of exactly 1e-5 still counts as too short, so a direction has to be longer than
    // that to be cast.
    for (const Case& row :
         {Case{"zero", Vector3(0, 0, 0), false}, Case{"1e-6", Vector3(0, 0, 1e-6f), false},
          Case{"exactly the limit", Vector3(0, 0, 1e-5f), false}, Case{"long", Vector3(0, 0, 10), true}})
    {
        SCOPED_TRACE(row.name);
        const int queriesBefore = m_Queries->physics.queries;
        RaycastHit hit{};
        // Filled beforehand, so that a call which returned false without clearing the record would
        // be noticed.
        hit.m_Collider = box;
        EXPECT_EQ(raycast(&origin, &row.direction, &hit, 5.0f, -1, 0), row.hits);
        EXPECT_EQ(hit.get_collider(), row.hits ? box : nullptr) << "cleared before the query";
        // Compared before RaycastAll runs, and counted afresh in each row, so that only the query
        // of the internal call is measured.
        EXPECT_EQ(m_Queries->physics.queries, queriesBefore + (row.hits ? 1 : 0));
        EXPECT_EQ(Physics::RaycastAll(origin, row.direction, 5.0f, -1)->GetLength(), row.hits ? 1u : 0u)
            << "an empty array, not null";
    }
    // The short rows never reach the module, so this is the ray of the last row: (0, 0, 10)
    // divided by its length 10. The distance is not scaled along with it and stays 5.
    EXPECT_EQ(m_Queries->physics.lastRay.direction, Vector3f(0, 0, 1)) << "a unit direction";
    EXPECT_EQ(m_Queries->physics.lastDistance, 5.0f) << "the distance stays in world units";
}

TEST_F(PhysicsInternalCallTest, BooleansArriveAsIntegersAndAnyValueButZeroIsTrue)
{
    GameObject* host = NewHost("host");
    auto* body = host->AddComponent<Rigidbody>();
    auto* box = host->AddComponent<BoxCollider>();
    ::Rigidbody& nativeBody = *static_cast<::Rigidbody*>(body->GetNativePointer());
    ::Collider& nativeBox = *static_cast<::Collider*>(box->GetNativePointer());
    using SetFlag = void (*)(ScriptingObjectPtr, int32_t);
    const auto call = [](const char* name) { return reinterpret_cast<SetFlag>(corvane::LookupInternalCall(name)); };

    // In 2 the lowest bit is clear, so a setter that tested only that bit would read false.
    call("KestrumEngine.Rigidbody::set_isKinematic")(body, 2);
    EXPECT_TRUE(nativeBody.GetIsKinematic());
    // Starts from the true value set just before, so a call without effect would fail the check.
    call("KestrumEngine.Rigidbody::set_isKinematic")(body, 0);
    EXPECT_FALSE(nativeBody.GetIsKinematic());
    call("KestrumEngine.Collider::set_isTrigger")(box, -1);
    EXPECT_TRUE(nativeBox.GetIsTrigger());
    // 256 is 0x100 with a low byte of zero; narrowing it to one byte before the test would turn it
    // into false.
    call("KestrumEngine.Collider::set_enabled")(box, 256);
    EXPECT_TRUE(nativeBox.GetEnabled()) << "the whole integer counts, not its low byte";
}

TEST_F(PhysicsInternalCallTest, AColliderWhoseBodyWasDestroyedHasNoAttachedBodyAndADeadReceiverRaisesWithoutText)
{
    GameObject* host = NewHost("host");
    auto* body = host->AddComponent<Rigidbody>();
    auto* box = host->AddComponent<BoxCollider>();
    EXPECT_EQ(box->get_attachedRigidbody(), body);
    // Destroys the body component alone. The host and its box collider live on, so the collider
    // can be asked again.
    KestrumEngine::Object::DestroyImmediate(body);
    EXPECT_EQ(box->get_attachedRigidbody(), nullptr) << "re-created as a static collider";

    // The script object can still be called after this, but its native side is gone, and the
    // setter has to raise instead of reaching for it.
    KestrumEngine::Object::DestroyImmediate(box);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { box->set_isTrigger(true); }), "NullReferenceException");
    // The text is the exception name, a colon and a space, then the message, so an empty message
    // leaves the trailing space.
    EXPECT_EQ(kestrum::test::RaisedExceptionText([&] { box->set_isTrigger(true); }), "NullReferenceException: ")
        << "an empty message";
}
}
