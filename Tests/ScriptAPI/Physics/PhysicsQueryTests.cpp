/*
 * Checks script planes, 3D and 2D physics queries and a few internal calls against known answers.
 * For the queries, the fixture puts doubles in place of the physics modules; a test loads them
 * with hits or overlapping colliders, calls the script API, and compares both the result and what
 * the doubles noted about the last call. The colliders are real engine objects: their native
 * pointers go into the doubles, and their script objects are expected back. The doubles are
 * installed after the base set-up and have to be removed before the base tear-down. The plane test
 * uses neither doubles nor game objects.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Physics.h"
#include "ScriptAPI/Physics/Physics2D.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <type_traits>

// A named namespace: its using-declarations stay out of the files batched after this one.
namespace physics_query_tests
{
using KestrumEngine::BoxCollider;
using KestrumEngine::BoxCollider2D;
using KestrumEngine::GameObject;
using KestrumEngine::Physics;
using KestrumEngine::Physics2D;
using KestrumEngine::Plane;
using KestrumEngine::Ray;
using KestrumEngine::RaycastHit;
using KestrumEngine::RaycastHit2D;
using KestrumEngine::Rigidbody;
using KestrumEngine::Rigidbody2D;
using KestrumEngine::SphereCollider;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// Plane arithmetic needs no game objects and no queries, so the script math fixture is enough.
class PlaneTest : public kestrum::test::ScriptMathTest
{
};

TEST_F(PlaneTest, PlanesFromANormalAndPointOrThreePointsAndTheirRayCasts)
{
    // The stored normal has unit length, but the distance is minus the dot product of the point
    // with the normal as passed: -(2 * 1) = -2. With the unit normal it would be -1.
    const Plane fromPoint(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_EQ(fromPoint.get_normal(), Vector3(0, 1, 0));
    EXPECT_EQ(fromPoint.get_distance(), -2.0f) << "taken with the normal as given";
    // The normal is the cross product of the edges from the first point: (0, 0, 1) x (1, 0, 0) =
    // (0, 1, 0). Swapping the last two points would turn it round.
    const Plane throughPoints(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(throughPoints.get_normal(), Vector3(0, 1, 0));
    EXPECT_EQ(throughPoints.get_distance(), 0.0f);
    // Only the normal is brought to unit length; the distance of 4 is kept and not divided by 3.
    const Plane fromDistance(Vector3(0, 0, 3), 4.0f);
    EXPECT_EQ(fromDistance.get_normal(), Vector3(0, 0, 1));
    EXPECT_EQ(fromDistance.get_distance(), 4.0f);
    // The setter follows the same rule as the constructor from a normal and a point, hence -2
    // again.
    Plane set{};
    set.SetFromNormalAndPoint(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_EQ(set.get_distance(), -2.0f);

    // The floor y = 0.
    const Plane floor(Vector3(0, 1, 0), Vector3(0, 0, 0));
    struct Case
    {
        const char* name;
        Ray ray;
        bool meets;
        // The signed distance along the ray, which is expected even when the ray does not meet the
        // plane.
        float enter;
    };
    // From height 5 the distance is -5 divided by the ray's y direction: 5 going down, and -5
    // going up, which lies behind the origin and is no meeting. A parallel ray has nothing to
    // divide by and gives 0.
    const Case cases[] = {
        {"down onto it", Ray(Vector3(0, 5, 0), Vector3(0, -1, 0)), true, 5.0f},
        {"parallel", Ray(Vector3(0, 5, 0), Vector3(1, 0, 0)), false, 0.0f},
        {"away from it", Ray(Vector3(0, 5, 0), Vector3(0, 1, 0)), false, -5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A value no row expects, so a Raycast that left it unwritten on a miss would fail.
        float enter = 99.0f;
        EXPECT_EQ(floor.Raycast(c.ray, enter), c.meets);
        EXPECT_FLOAT_EQ(enter, c.enter);
    }
}

// The queries over doubles of the physics modules, with a running engine so that colliders come
// back as their script objects.
class PhysicsQueryTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Queries = std::make_unique<kestrum::test::FakePhysicsQueries>();
    }
    void TearDown() override
    {
        // Removed first, so that the base tear-down does not run over the doubles.
        m_Queries.reset();
        GameFixture::TearDown();
    }
    GameObject* NewHost(const char* name) { return GameObject::New(corvane::String::New(name)); }
    template<class T>
    static auto* NativeOf(T* twin)
    {
        using Native = std::conditional_t<std::is_base_of_v<KestrumEngine::Collider, T>, ::Collider, ::Collider2D>;
        // A BoxCollider becomes ::Collider and a BoxCollider2D becomes ::Collider2D. Whatever does
        // not derive from the 3D script collider is taken as 2D, so only colliders may be passed.
        return static_cast<Native*>(twin->GetNativePointer());
    }
    // The hit lies on the z axis at the given distance and faces back towards the origin, as for a
    // ray cast from there along +z.
    static ::RaycastHit Hit(KestrumEngine::Collider* collider, float distance)
    {
        return ::RaycastHit{Vector3f(0, 0, distance), Vector3f(0, 0, -1), ~0u, distance,
                            Vector2f(0, 0),           NativeOf(collider)};
    }

    // Installed once the base set-up has started the engine's modules, so that none of them starts
    // over the doubles.
    std::unique_ptr<kestrum::test::FakePhysicsQueries> m_Queries;
};

TEST_F(PhysicsQueryTest, RayCastsReturnTheHitsAsTheModuleGaveThemWithTheirCollidersScriptObjects)
{
    auto* near = NewHost("near")->AddComponent<BoxCollider>();
    auto* far = NewHost("far")->AddComponent<SphereCollider>();
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // Not sorted by distance: the script side keeps the module's order.
    m_Queries->physics.hits = {Hit(far, 8.0f), Hit(near, 2.0f)};

    corvane::Array<RaycastHit>* hits = Physics::RaycastAll(Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)), 10.0f, -1);
    ASSERT_EQ(hits->GetLength(), 2u);
    EXPECT_EQ((*hits)[0].get_collider(), far);
    EXPECT_EQ((*hits)[1].get_collider(), near);
    EXPECT_EQ((*hits)[1].get_distance(), 2.0f);
    // The overload used above takes no trigger interaction, so the module has to be given the
    // global setting.
    EXPECT_EQ(m_Queries->physics.lastInteraction, ::QueryTriggerInteraction::kUseGlobal);

    RaycastHit fromRay{};
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(1, 2, 3), Vector3(0, 0, 2)), fromRay, 9.0f, 0x6));
    // Copied before the next cast overwrites it, so that the two overloads can be compared.
    const auto castRay = m_Queries->physics.lastRay;
    RaycastHit fromPoint{};
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 2, 3), Vector3(0, 0, 2), fromPoint, 9.0f, 0x6,
                                 KestrumEngine::QueryTriggerInteraction::UseGlobal));
    EXPECT_EQ(fromPoint.get_collider(), fromRay.get_collider());
    // The far collider stands first in the module's list, so a single cast returns it although the
    // near one has the smaller distance. The script side does not search for the closest.
    EXPECT_EQ(fromRay.get_collider(), far);
    EXPECT_EQ(m_Queries->physics.lastRay.origin, castRay.origin);
    EXPECT_EQ(m_Queries->physics.lastRay.direction, castRay.direction);
    // The mask is a signed integer on the script side and unsigned at the module; its bits, here 1
    // and 2, pass unchanged.
    EXPECT_EQ(m_Queries->physics.lastLayerMask, 0x6u);

    // The double still holds two hits, so these misses come from the length of the direction:
    // 0.000001 is below what counts as pointing anywhere. The array form answers with length 0.
    RaycastHit none{};
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 0.000001f), none, 9.0f, -1,
                                  KestrumEngine::QueryTriggerInteraction::Collide));
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(0.000001f, 0, 0), 9.0f, -1)->GetLength(), 0u);
}

TEST_F(PhysicsQueryTest, The2DRayCastGivesAnAllZeroRecordOnAMissAndTheCollidersUnderAPointWithoutDirection)
{
    // No 2D hits are loaded yet, so this is a plain miss. The record comes back by value, and
    // callers tell a miss by its null collider.
    RaycastHit2D missed = Physics2D::Raycast(Vector2(1, 1), Vector2(1, 0), 5.0f, -1);
    EXPECT_EQ(missed.get_collider(), nullptr);
    EXPECT_EQ(missed.get_point(), Vector2(0, 0));
    EXPECT_EQ(missed.get_distance(), 0.0f);
    EXPECT_EQ(missed.get_fraction(), 0.0f);
    // No depth was passed, and the lower bound is then the lowest finite float, which leaves
    // nothing out.
    EXPECT_EQ(m_Queries->physics2D.lastFilter.minDepth, -FLT_MAX);

    auto* a = NewHost("a")->AddComponent<BoxCollider2D>();
    auto* b = NewHost("b")->AddComponent<BoxCollider2D>();
    ASSERT_NE(a, nullptr);
    m_Queries->physics2D.overlapping = {NativeOf(a), NativeOf(b)};
    // Unlike in 3D, a zero direction is a valid 2D query and asks what lies under the origin. The
    // hit list is still empty here, so both results come from the overlapping colliders, in their
    // given order.
    corvane::Array<RaycastHit2D>* under = Physics2D::RaycastAll(Vector2(3, 4), Vector2(0, 0), 10.0f, -1);
    ASSERT_EQ(under->GetLength(), 2u);
    EXPECT_EQ((*under)[0].get_collider(), a);
    EXPECT_EQ((*under)[1].get_collider(), b);
    // Of several colliders under the point, the single form returns the first.
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2(3, 4), -1), a);
    EXPECT_EQ(Physics2D::OverlapPointAll(Vector2(3, 4), -1)->GetLength(), 2u);

    // The fields agree with the cast below: from (1, 1) to (2, 1) is a distance of 1, and 1 of 5
    // units gives the fraction 0.2.
    m_Queries->physics2D.hits = {
        ::RaycastHit2D{Vector2f(2, 1), Vector2f(2, 1), Vector2f(-1, 0), 1.0f, 0.2f, NativeOf(b)}};
    // The overlapping colliders are still loaded, but with a direction the answer comes from the
    // hit list.
    RaycastHit2D hit = Physics2D::Raycast(Vector2(1, 1), Vector2(1, 0), 5.0f, -1);
    EXPECT_EQ(hit.get_collider(), b);
    EXPECT_EQ(hit.get_point(), Vector2(2, 1));
    EXPECT_EQ(hit.get_normal(), Vector2(-1, 0));
    EXPECT_EQ(hit.get_fraction(), 0.2f);
}

TEST_F(PhysicsQueryTest, A2DHitAnswersItsBodysTransformThenItsCollidersAndNullOnceTheColliderIsGone)
{
    GameObject* bodyHost = NewHost("body");
    auto* body = bodyHost->AddComponent<Rigidbody2D>();
    GameObject* child = NewHost("child");
    // Parented before the collider is added, so the collider is created with the body already
    // above it.
    child->get_transform()->SetParent(bodyHost->get_transform());
    auto* attached = child->AddComponent<BoxCollider2D>();
    auto* alone = NewHost("alone")->AddComponent<BoxCollider2D>();
    ASSERT_NE(body, nullptr);

    RaycastHit2D onBody{};
    // Only the collider is set; the body and the transform are both worked out from it when asked
    // for.
    onBody.m_Collider = attached;
    EXPECT_EQ(onBody.get_rigidbody(), body);
    // The transform is that of the body's object, not that of the child which holds the collider.
    EXPECT_EQ(onBody.get_transform(), bodyHost->get_transform());
    RaycastHit2D withoutBody{};
    withoutBody.m_Collider = alone;
    EXPECT_EQ(withoutBody.get_rigidbody(), nullptr);
    EXPECT_EQ(withoutBody.get_transform(), alone->get_transform());

    // The hit still holds the pointer to the destroyed collider. Its getters have to notice this
    // and answer null without raising.
    KestrumEngine::Object::DestroyImmediate(alone);
    EXPECT_EQ(withoutBody.get_rigidbody(), nullptr);
    EXPECT_EQ(withoutBody.get_transform(), nullptr);
    // A hit that never had a collider answers just like one whose collider was destroyed.
    RaycastHit2D empty{};
    EXPECT_EQ(empty.get_transform(), nullptr);
}

TEST_F(PhysicsQueryTest, RaysTooShortToPointAnywhereHitNothingAndLongOnesAreNormalisedFirst)
{
    auto* box = NewHost("box")->AddComponent<BoxCollider>();
    // Stays loaded for every row, so an expected miss cannot come from an empty double.
    m_Queries->physics.hits = {::RaycastHit{Vector3f(0, 0, 2), Vector3f(0, 0, -1), ~0u, 2.0f, Vector2f(0, 0),
                                            static_cast<::Collider*>(box->GetNativePointer())}};
    using RaycastCall = bool (*)(const Vector3*, const Vector3*, RaycastHit*, float, int32_t, int32_t);
    // The cast rests on the name alone. If the parameters of the registered function change,
    // RaycastCall has to change with them, since the compiler will not notice.
    const auto raycast = reinterpret_cast<RaycastCall>(
        const_cast<void*>(corvane::LookupInternalCall("KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast")));
    ASSERT_NE(raycast, nullptr);
    const Vector3 origin(0, 0, 0);

    struct Case
    {
        const char* name;
        Vector3 direction;
        bool hits;
    };
    // The three short rows cover zero, a length below the limit and the limit itself, which is
    // still refused. The last row shows that length alone is no obstacle.
    for (const Case& row :
         {Case{"zero", Vector3(0, 0, 0), false}, Case{"1e-6", Vector3(0, 0, 1e-6f), false},
          Case{"exactly the limit", Vector3(0, 0, 1e-5f), false}, Case{"long", Vector3(0, 0, 10), true}})
    {
        SCOPED_TRACE(row.name);
        const int queriesBefore = m_Queries->physics.queries;
        RaycastHit hit{};
        // A collider left over from an earlier hit, which a miss has to remove.
        hit.m_Collider = box;
        EXPECT_EQ(raycast(&origin, &row.direction, &hit, 5.0f, -1, 0), row.hits);
        EXPECT_EQ(hit.get_collider(), row.hits ? box : nullptr) << "cleared before the query";
        // Checked ahead of RaycastAll, whose own query would otherwise be counted too.
        EXPECT_EQ(m_Queries->physics.queries, queriesBefore + (row.hits ? 1 : 0));
        EXPECT_EQ(Physics::RaycastAll(origin, row.direction, 5.0f, -1)->GetLength(), row.hits ? 1u : 0u)
            << "an empty array, not null";
    }
    // Left by the last row, as the others were refused before the module: (0, 0, 10) becomes (0,
    // 0, 1), while the distance of 5 is neither multiplied nor divided by 10.
    EXPECT_EQ(m_Queries->physics.lastRay.direction, Vector3f(0, 0, 1)) << "a unit direction";
    EXPECT_EQ(m_Queries->physics.lastDistance, 5.0f) << "the distance stays in world units";
}

TEST_F(PhysicsQueryTest, BooleansArriveAsIntegersAndAnyValueButZeroIsTrue)
{
    GameObject* host = NewHost("host");
    auto* body = host->AddComponent<Rigidbody>();
    auto* box = host->AddComponent<BoxCollider>();
    ::Rigidbody& nativeBody = *static_cast<::Rigidbody*>(body->GetNativePointer());
    ::Collider& nativeBox = *static_cast<::Collider*>(box->GetNativePointer());
    using SetFlag = void (*)(ScriptingObjectPtr, int32_t);
    // The setters share one shape, a receiver and a 32-bit integer, so a single cast serves them
    // all. A name that is not registered is not caught here.
    const auto call = [](const char* name) {
        return reinterpret_cast<SetFlag>(const_cast<void*>(corvane::LookupInternalCall(name)));
    };

    // 2, -1 and 256 below are all non-zero but differ in their low bits, which tells a comparison
    // with zero from a test of one bit or one byte.
    call("KestrumEngine.Rigidbody::set_isKinematic")(body, 2);
    EXPECT_TRUE(nativeBody.GetIsKinematic());
    call("KestrumEngine.Rigidbody::set_isKinematic")(body, 0);
    EXPECT_FALSE(nativeBody.GetIsKinematic());
    call("KestrumEngine.Collider::set_isTrigger")(box, -1);
    EXPECT_TRUE(nativeBox.GetIsTrigger());
    call("KestrumEngine.Collider::set_enabled")(box, 256);
    EXPECT_TRUE(nativeBox.GetEnabled()) << "the whole integer counts, not its low byte";
}

TEST_F(PhysicsQueryTest, AColliderWhoseBodyWasDestroyedHasNoAttachedBodyAndADeadReceiverRaisesWithoutText)
{
    GameObject* host = NewHost("host");
    auto* body = host->AddComponent<Rigidbody>();
    auto* box = host->AddComponent<BoxCollider>();
    EXPECT_EQ(box->get_attachedRigidbody(), body);
    // Only the body goes; the collider stays usable and now has to report no body, not the
    // destroyed one.
    KestrumEngine::Object::DestroyImmediate(body);
    EXPECT_EQ(box->get_attachedRigidbody(), nullptr) << "re-created as a static collider";

    KestrumEngine::Object::DestroyImmediate(box);
    // The call is made twice, once for the exception's name and once for its full text, and a dead
    // receiver raises each time.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { box->set_isTrigger(true); }), "NullReferenceException");
    EXPECT_EQ(kestrum::test::RaisedExceptionText([&] { box->set_isTrigger(true); }), "NullReferenceException: ")
        << "an empty message";
}
}
