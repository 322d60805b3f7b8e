/*
 * Calls the physics query natives through their registered names while fake 2D and 3D query
 * services stand behind them. A test fills the fake with hits or overlapping colliders, calls a
 * native with the arguments script code would pass, and checks two sides: the records or arrays
 * that come back, and the ray, distance, mask or filter that reached the fake. The fakes also
 * count queries, which is how the tests prove that bad input is stopped before a service is asked.
 * They have to be installed after the base set-up.
 */
#include "NativeCallTestSupport.h"

#include "Platform/Corvane/Array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DScriptClasses.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
using kestrum::test::RegisteredNative;

// Script code passes infinity for "no limit", both as a distance and as a depth bound. The natives
// turn it into a finite value before the service sees it, which several tests check.
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// Hit records as script code holds them.
struct ScriptHit
{
    // The natives write into this memory through a raw pointer, and ElementAt steps through arrays
    // by its size. Field order and types therefore have to match what the natives write. The last
    // field is a script wrapper, unlike in RaycastHit, where it is a pointer to the engine's
    // collider.
    Vector3f point;
    Vector3f normal;
    int32_t faceIndex;
    float distance;
    Vector2f uv;
    ScriptingObjectPtr collider;
};
using ScriptHit2D = ScriptingRaycastHit2D;

// These types must match the registered functions exactly, because the address is cast to them.
// Vectors and rays go by pointer. In the 3D forms the two trailing integers are the layer mask and
// the trigger interaction.
typedef bool (*Raycast)(const Vector3f*, const Vector3f*, ScriptHit*, float, int32_t, int32_t);
typedef ScriptingArrayPtr (*RaycastAll)(const Vector3f*, const Vector3f*, float, int32_t, int32_t);
// The 2D forms take a minimum and maximum depth after the mask, and the single cast answers with a
// count of 0 or 1 and not a bool.
typedef int32_t (*Raycast2D)(const Vector2f*, const Vector2f*, float, int32_t, float, float, ScriptHit2D*);
typedef ScriptingArrayPtr (*RaycastAll2D)(const Vector2f*, const Vector2f*, float, int32_t, float, float);
typedef ScriptingArrayPtr (*RayIntersectionAll)(const Ray*, float, int32_t);
typedef ScriptingObjectPtr (*OverlapPoint)(const Vector2f*, int32_t, float, float);
typedef ScriptingArrayPtr (*OverlapPointAll)(const Vector2f*, int32_t, float, float);

template<class T>
T& ElementAt(ScriptingArrayPtr array, size_t index)
{
    // sizeof(T) is the stride, so T has to be the very type the array stores; a type of another
    // size would read across element borders from index 1 on.
    return *static_cast<T*>(ScriptingArrayElementAddress(array, index, sizeof(T)));
}

// Counts entries whose mode is exactly kLogModeError, so other log output made during a test does
// not disturb the numbers.
int ErrorCount(const kestrum::test::LogEntryRecorder& log)
{
    int errors = 0;
    for (const auto& entry : log.Entries())
        errors += entry.mode == kLogModeError ? 1 : 0;
    return errors;
}

class PhysicsQueryNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_Queries = std::make_unique<kestrum::test::FakePhysicsQueries>();
    }
    void TearDown() override
    {
        // Removed in the reverse order of SetUp, while the base environment is still up.
        m_Queries.reset();
        ObjectNativesTest::TearDown();
    }
    template<class T>
    T& Add(Kestrum::GameObject& gameObject)
    {
        // The cast is unchecked and relies on T::kClassID naming the class T itself.
        return *static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr, nullptr));
    }
    Collider& NewBox(const char* name) { return Add<BoxCollider>(NewGameObject(name, nullptr, false)); }
    Collider2D& NewBox2D(const char* name) { return Add<BoxCollider2D>(NewGameObject(name)); }
    // Builds a hit whose fields differ from one another, so that a value copied to the wrong field
    // is noticed. The distance is repeated as the z of the point: 2 gives the point (0, 0, 2).
    static RaycastHit Hit3D(Collider& collider, float distance)
    {
        return RaycastHit{Vector3f(0, 0, distance), Vector3f(0, 0, -1), 7, distance, Vector2f(0.25f, 0.5f), &collider};
    }
    // The fraction is worked out for a cast of length 10, so a distance of 2 gives 0.2. Tests with
    // an infinite cast start from this value when they compute the scaled fraction. Centroid and
    // point differ in y so that they cannot be mixed up unnoticed.
    static RaycastHit2D Hit2D(Collider2D& collider, float distance)
    {
        return RaycastHit2D{
            Vector2f(distance, 0), Vector2f(distance, 1), Vector2f(-1, 0), distance, distance / 10.0f, &collider};
    }

    // Installed once the base set-up has started the engine's modules, so that none of them starts
    // over the doubles.
    std::unique_ptr<kestrum::test::FakePhysicsQueries> m_Queries;
};

// Checks the 3D single cast from both ends: the fields written to the script record and the
// arguments passed on to the service.
TEST_F(PhysicsQueryNativesTest, TheClosestHitIsWrittenWholeWithItsColliderAsAWrapper)
{
    Collider& near = NewBox("near");
    Collider& far = NewBox("far");
    // The nearer hit is what the native should report, here the one at distance 2.
    m_Queries->physics.hits = {Hit3D(near, 2.0f), Hit3D(far, 6.0f)};
    const auto raycast = RegisteredNative<Raycast>("KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast");
    const Vector3f origin(1, 2, 3);
    // Length 4 on purpose, so that the unit direction seen by the service proves the native
    // normalised it.
    const Vector3f direction(0, 0, 4);

    ScriptHit hit{};
    ASSERT_TRUE(raycast(&origin, &direction, &hit, 10.0f, 0x5, 2));
    EXPECT_EQ(hit.collider, Wrap(near));
    EXPECT_EQ(hit.point, Vector3f(0, 0, 2));
    EXPECT_EQ(hit.normal, Vector3f(0, 0, -1));
    EXPECT_EQ(hit.faceIndex, 7);
    EXPECT_EQ(hit.distance, 2.0f);
    EXPECT_EQ(hit.uv, Vector2f(0.25f, 0.5f));
    EXPECT_EQ(m_Queries->physics.lastRay.direction, Vector3f(0, 0, 1)) << "the direction is normalised";
    EXPECT_EQ(m_Queries->physics.lastLayerMask, 0x5u);
    EXPECT_EQ(m_Queries->physics.lastInteraction, QueryTriggerInteraction::kCollide);

    // A mask of -1 has all bits set. The infinite distance must arrive as a finite number.
    ASSERT_TRUE(raycast(&origin, &direction, &hit, kUnbounded, -1, 0));
    EXPECT_EQ(m_Queries->physics.lastDistance, FLT_MAX) << "an infinite distance is cast as the largest float";

    // A length of 1 ends before the nearest hit at 2, so the cast misses. The record starts with a
    // collider in it; finding null afterwards shows that the native clears it even without a hit.
    ScriptHit missed{};
    missed.collider = Wrap(far);
    EXPECT_FALSE(raycast(&origin, &direction, &missed, 1.0f, -1, 0));
    EXPECT_EQ(missed.collider, nullptr) << "the collider is cleared before the cast";
}

TEST_F(PhysicsQueryNativesTest, AllHitsComeBackInTheServicesOrderInAnArrayOfExactlyTheirCount)
{
    // Two colliders alternate, second at even indices and first at odd ones, so that a shifted or
    // repeated entry gives a wrong wrapper.
    Collider& first = NewBox("first");
    Collider& second = NewBox("second");
    // More hits than any fixed buffer of the query path holds.
    for (int index = 0; index < 300; ++index)
        m_Queries->physics.hits.push_back(Hit3D(index % 2 == 0 ? second : first, 300.0f - index));
    const auto raycastAll = RegisteredNative<RaycastAll>("KestrumEngine.Physics::INTERNAL_CALL_RaycastAll");
    const Vector3f origin(0, 0, 0);
    const Vector3f direction(0, 0, 1);

    // The distances run from 300 down to 1, so the service's order is the opposite of sorted. An
    // implementation that sorted by distance would fail in the loop below.
    ScriptingArrayPtr hits = raycastAll(&origin, &direction, 1000.0f, -1, 0);
    ASSERT_EQ(ScriptingArrayLength(hits), 300u);
    for (size_t index = 0; index < 300; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(ElementAt<ScriptHit>(hits, index).distance, 300.0f - index);
        EXPECT_EQ(ElementAt<ScriptHit>(hits, index).collider, Wrap(index % 2 == 0 ? second : first));
    }
    // Of the distances 1 to 300, the hundred from 1 to 100 lie within 100.5. The half keeps the
    // limit clear of a hit, so the count does not hang on how equality is treated.
    EXPECT_EQ(ScriptingArrayLength(raycastAll(&origin, &direction, 100.5f, -1, 0)), 100u);
}

// A direction this short cannot be normalised to something meaningful, so the natives answer "no
// hit" without asking the service. The prepared hit at distance 1 would be reported if they did
// ask, and the query count confirms it.
TEST_F(PhysicsQueryNativesTest, DirectionsShorterThanTheMinimumCastNothing)
{
    m_Queries->physics.hits = {Hit3D(NewBox("box"), 1.0f)};
    const Vector3f origin(0, 0, 0);
    const Vector3f tiny(0, 0, 0.000009f);
    ScriptHit hit{};
    EXPECT_FALSE(RegisteredNative<Raycast>("KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast")(&origin, &tiny,
                                                                                                    &hit, 10, -1, 0));
    EXPECT_EQ(ScriptingArrayLength(RegisteredNative<RaycastAll>("KestrumEngine.Physics::INTERNAL_CALL_RaycastAll")(
                  &origin, &tiny, 10, -1, 0)),
              0u);
    EXPECT_EQ(m_Queries->physics.queries, 0);
}

// Puts NaN and both infinities into origins, directions and points of six natives. The prepared
// hits would turn up in the results if a query got through.
TEST_F(PhysicsQueryNativesTest, RaysThatAreNotFiniteAreRefusedWithAnErrorBeforeAnyModuleSeesThem)
{
    m_Queries->physics.hits = {Hit3D(NewBox("box"), 1.0f)};
    m_Queries->physics2D.hits = {Hit2D(NewBox2D("box2D"), 1.0f)};
    const Vector3f finite(0, 0, 1);
    // The bad component moves from x to y to z, so a check that skipped one of them would be
    // caught.
    const Vector3f badValues[] = {Vector3f(kNotANumber, 0, 1), Vector3f(0, kUnbounded, 1), Vector3f(0, 0, -kUnbounded)};
    for (const Vector3f& bad : badValues)
    {
        SCOPED_TRACE(testing::Message() << bad.x << " " << bad.y << " " << bad.z);
        // A new recorder per round, so the error count below starts from zero for each bad value.
        kestrum::test::LogEntryRecorder log;
        ScriptHit hit{};
        EXPECT_FALSE(RegisteredNative<Raycast>("KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast")(
            &bad, &finite, &hit, 10, -1, 0));
        EXPECT_EQ(ScriptingArrayLength(RegisteredNative<RaycastAll>("KestrumEngine.Physics::INTERNAL_CALL_RaycastAll")(
                      &finite, &bad, 10, -1, 0)),
                  0u);
        // Folds z into y so that the 2D vector is bad in all three rounds. In the third one z is
        // minus infinity, and 0 plus that keeps it; dropping z would leave the harmless (0, 0).
        const Vector2f bad2D(bad.x, bad.y + bad.z);
        const Vector2f right(1, 0);
        ScriptHit2D hit2D{};
        EXPECT_EQ(RegisteredNative<Raycast2D>("KestrumEngine.Physics2D::INTERNAL_CALL_Internal_Raycast")(
                      &bad2D, &right, 10, -1, -kUnbounded, kUnbounded, &hit2D),
                  0);
        EXPECT_EQ(
            ScriptingArrayLength(RegisteredNative<RaycastAll2D>("KestrumEngine.Physics2D::INTERNAL_CALL_RaycastAll")(
                &right, &bad2D, 10, -1, -kUnbounded, kUnbounded)),
            0u);
        EXPECT_EQ(RegisteredNative<OverlapPoint>("KestrumEngine.Physics2D::INTERNAL_CALL_OverlapPoint")(
                      &bad2D, -1, -kUnbounded, kUnbounded),
                  nullptr);
        const Ray ray{finite, bad};
        EXPECT_EQ(ScriptingArrayLength(RegisteredNative<RayIntersectionAll>(
                      "KestrumEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll")(&ray, 10, -1)),
                  0u);
        // Six natives were called in this round, and each has to report its refusal once.
        EXPECT_EQ(ErrorCount(log), 6);
    }
    // Checked after all rounds: not one of the calls reached a service.
    EXPECT_EQ(m_Queries->physics.queries, 0);
    EXPECT_EQ(m_Queries->physics2D.queries, 0);
}

// An infinite distance is valid and gets replaced, but NaN has no usable meaning and is refused.
// Origin and direction are valid here, so the distance alone must trigger the three errors.
TEST_F(PhysicsQueryNativesTest, ADistanceThatIsNotANumberIsRefusedWithAnError)
{
    m_Queries->physics.hits = {Hit3D(NewBox("box"), 1.0f)};
    m_Queries->physics2D.hits = {Hit2D(NewBox2D("box2D"), 1.0f)};
    kestrum::test::LogEntryRecorder log;
    const Vector3f origin(0, 0, 0);
    const Vector3f forward(0, 0, 1);
    ScriptHit hit{};
    EXPECT_FALSE(RegisteredNative<Raycast>("KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast")(
        &origin, &forward, &hit, kNotANumber, -1, 0));
    const Vector2f origin2D(0, 0);
    const Vector2f right(1, 0);
    EXPECT_EQ(ScriptingArrayLength(RegisteredNative<RaycastAll2D>("KestrumEngine.Physics2D::INTERNAL_CALL_RaycastAll")(
                  &origin2D, &right, kNotANumber, -1, -kUnbounded, kUnbounded)),
              0u);
    const Ray ray{origin, forward};
    EXPECT_EQ(ScriptingArrayLength(RegisteredNative<RayIntersectionAll>(
                  "KestrumEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll")(&ray, kNotANumber, -1)),
              0u);
    EXPECT_EQ(ErrorCount(log), 3);
    EXPECT_EQ(m_Queries->physics.queries, 0);
    EXPECT_EQ(m_Queries->physics2D.queries, 0);
}

// A missing physics module is a normal state for the natives: they answer false or an empty array
// and do not touch a null service.
TEST_F(PhysicsQueryNativesTest, WithoutModulesQueriesAnswerNoHitAndTheProcessLogsEachMissingModuleOnce)
{
    // Takes away the doubles installed in SetUp, leaving the natives with no service for either
    // dimension.
    SetPhysXRaycast(nullptr);
    SetPhysics2DManager(nullptr);
    kestrum::test::LogEntryRecorder log;
    const Vector3f origin(0, 0, 0);
    const Vector3f direction(0, 0, 1);
    const Vector2f origin2D(0, 0);
    const Vector2f right(1, 0);
    // Two rounds of four calls make eight queries without a module. The repetition shows that the
    // message is not logged per call.
    for (int round = 0; round < 2; ++round)
    {
        ScriptHit hit{};
        EXPECT_FALSE(RegisteredNative<Raycast>("KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast")(
            &origin, &direction, &hit, 10, -1, 0));
        EXPECT_EQ(ScriptingArrayLength(RegisteredNative<RaycastAll>("KestrumEngine.Physics::INTERNAL_CALL_RaycastAll")(
                      &origin, &direction, 10, -1, 0)),
                  0u);
        EXPECT_EQ(
            ScriptingArrayLength(RegisteredNative<RaycastAll2D>("KestrumEngine.Physics2D::INTERNAL_CALL_RaycastAll")(
                &origin2D, &right, 10, -1, -kUnbounded, kUnbounded)),
            0u);
        EXPECT_EQ(
            ScriptingArrayLength(RegisteredNative<OverlapPointAll>(
                "KestrumEngine.Physics2D::INTERNAL_CALL_OverlapPointAll")(&origin2D, -1, -kUnbounded, kUnbounded)),
            0u);
    }
    const auto entries = log.Entries();
    // Two entries for eight calls, one for each module. The 3D one comes first because the 3D cast
    // is called first. The assertion also guards the indexing below.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].message.find("3D physics module"), std::string::npos) << entries[0].message;
    EXPECT_NE(entries[1].message.find("2D physics module"), std::string::npos) << entries[1].message;
}

// Checks the 2D single cast. Unlike the 3D one, which clears the collider before casting, it does
// not write to the record on a miss.
TEST_F(PhysicsQueryNativesTest, The2DCastTakesTheNearestHitAndLeavesTheRecordAsItWasOnAMiss)
{
    Collider2D& near = NewBox2D("near");
    m_Queries->physics2D.hits = {Hit2D(near, 2.0f), Hit2D(NewBox2D("far"), 5.0f)};
    const auto raycast = RegisteredNative<Raycast2D>("KestrumEngine.Physics2D::INTERNAL_CALL_Internal_Raycast");
    const Vector2f origin(1, 1);
    const Vector2f direction(0, 3);

    ScriptHit2D hit{};
    // The depths are passed as 4 and -2, the larger first, to see them exchanged in the filter
    // that reaches the service.
    ASSERT_EQ(raycast(&origin, &direction, 10.0f, 0x3, 4.0f, -2.0f, &hit), 1);
    EXPECT_EQ(hit.collider, Wrap(near));
    EXPECT_EQ(hit.centroid, Vector2f(2, 0));
    EXPECT_EQ(hit.point, Vector2f(2, 1));
    EXPECT_EQ(hit.normal, Vector2f(-1, 0));
    EXPECT_EQ(hit.distance, 2.0f);
    // The fraction is taken over unchanged for a cast of finite length: 2 / 10 = 0.2, as Hit2D set
    // it.
    EXPECT_EQ(hit.fraction, 0.2f);
    EXPECT_EQ(m_Queries->physics2D.lastDirection, Vector2f(0, 1)) << "the direction is normalised";
    EXPECT_EQ(m_Queries->physics2D.lastFilter.layerMask, 0x3u);
    EXPECT_EQ(m_Queries->physics2D.lastFilter.minDepth, -2.0f) << "depths in the wrong order are swapped";
    EXPECT_EQ(m_Queries->physics2D.lastFilter.maxDepth, 4.0f);

    ScriptHit2D untouched{};
    // A value no hit in this test has. The cast of length 1 stops before the nearest hit at 2, so
    // 42 must still be there.
    untouched.distance = 42.0f;
    EXPECT_EQ(raycast(&origin, &direction, 1.0f, -1, 0.0f, 0.0f, &untouched), 0);
    EXPECT_EQ(untouched.distance, 42.0f);
    EXPECT_EQ(untouched.collider, nullptr);
}

// An infinite 2D cast is sent with a length of 100000, and the fraction handed to script code is
// multiplied by that length, turning a share of the cast into a distance.
TEST_F(PhysicsQueryNativesTest, AnInfinite2DCastReachesTheFixedLengthAndScalesTheFractionByIt)
{
    m_Queries->physics2D.hits = {Hit2D(NewBox2D("box"), 5.0f)};
    const Vector2f origin(0, 0);
    const Vector2f direction(1, 0);
    ScriptingArrayPtr hits = RegisteredNative<RaycastAll2D>("KestrumEngine.Physics2D::INTERNAL_CALL_RaycastAll")(
        &origin, &direction, kUnbounded, -1, -kUnbounded, kUnbounded);
    ASSERT_EQ(ScriptingArrayLength(hits), 1u);
    EXPECT_EQ(m_Queries->physics2D.lastDistance, 100000.0f);
    // The hit at distance 5 carries the fraction 5 / 10 = 0.5, so 50000 is expected.
    EXPECT_FLOAT_EQ(ElementAt<ScriptHit2D>(hits, 0).fraction, 0.5f * 100000.0f);
    EXPECT_EQ(m_Queries->physics2D.lastFilter.minDepth, -FLT_MAX) << "an infinite depth is the largest float";
    EXPECT_EQ(m_Queries->physics2D.lastFilter.maxDepth, FLT_MAX);
}

// With a zero direction the 2D cast becomes a point query. This differs from the 3D natives, which
// return nothing for a direction that is too short.
TEST_F(PhysicsQueryNativesTest, ACastWithoutDirectionReportsEveryColliderUnderItsOrigin)
{
    Collider2D* boxes[] = {&NewBox2D("a"), &NewBox2D("b"), &NewBox2D("c")};
    const auto raycastAll = RegisteredNative<RaycastAll2D>("KestrumEngine.Physics2D::INTERNAL_CALL_RaycastAll");
    const Vector2f point(3, 4);
    const Vector2f none(0, 0);
    // No collider, one and several: the empty array, the smallest result and one where the order
    // matters.
    for (size_t count : {0u, 1u, 3u})
    {
        SCOPED_TRACE(count);
        m_Queries->physics2D.overlapping.assign(boxes, boxes + count);
        ScriptingArrayPtr hits = raycastAll(&point, &none, 10.0f, -1, -kUnbounded, kUnbounded);
        ASSERT_EQ(ScriptingArrayLength(hits), count);
        for (size_t index = 0; index < count; ++index)
        {
            EXPECT_EQ(ElementAt<ScriptHit2D>(hits, index).collider, Wrap(*boxes[index]));
            // There is no travel, so the hit point is the origin itself and the fraction is 0.
            EXPECT_EQ(ElementAt<ScriptHit2D>(hits, index).point, point);
            EXPECT_EQ(ElementAt<ScriptHit2D>(hits, index).fraction, 0.0f);
        }
        EXPECT_EQ(m_Queries->physics2D.lastOrigin, point);
    }
}

// One native answers with a single wrapper or null, the other with an array that may be empty.
// Both are asked with nothing under the point first.
TEST_F(PhysicsQueryNativesTest, PointOverlapsAnswerTheFirstColliderOrAllOfThem)
{
    Collider2D& a = NewBox2D("a");
    Collider2D& b = NewBox2D("b");
    const auto overlapPoint = RegisteredNative<OverlapPoint>("KestrumEngine.Physics2D::INTERNAL_CALL_OverlapPoint");
    const auto overlapPointAll =
        RegisteredNative<OverlapPointAll>("KestrumEngine.Physics2D::INTERNAL_CALL_OverlapPointAll");
    const Vector2f point(1, 2);
    EXPECT_EQ(overlapPoint(&point, -1, -kUnbounded, kUnbounded), nullptr);
    EXPECT_EQ(ScriptingArrayLength(overlapPointAll(&point, -1, -kUnbounded, kUnbounded)), 0u);

    m_Queries->physics2D.overlapping = {&a, &b};
    EXPECT_EQ(overlapPoint(&point, 0x10, -1.0f, 1.0f), Wrap(a));
    EXPECT_EQ(m_Queries->physics2D.lastFilter.layerMask, 0x10u);
    ScriptingArrayPtr all = overlapPointAll(&point, -1, -kUnbounded, kUnbounded);
    ASSERT_EQ(ScriptingArrayLength(all), 2u);
    // The elements are plain object references and not hit records, so they are read as objects
    // and not through ElementAt.
    EXPECT_EQ(ScriptingArrayGetObject(all, 0), Wrap(a));
    EXPECT_EQ(ScriptingArrayGetObject(all, 1), Wrap(b));
}

// A 3D ray against 2D colliders follows the same rules as the 2D casts: unit direction, and 100000
// in place of an infinite distance.
TEST_F(PhysicsQueryNativesTest, TheRayIntersectionPassesAUnitRayAndAFiniteDistance)
{
    Collider2D& box = NewBox2D("box");
    m_Queries->physics2D.hits = {Hit2D(box, 3.0f)};
    const auto intersect =
        RegisteredNative<RayIntersectionAll>("KestrumEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll");
    const Ray ray{Vector3f(0, 0, -10), Vector3f(0, 0, 2)};
    ScriptingArrayPtr hits = intersect(&ray, kUnbounded, 0x7);
    ASSERT_EQ(ScriptingArrayLength(hits), 1u);
    EXPECT_EQ(ElementAt<ScriptHit2D>(hits, 0).collider, Wrap(box));
    // The hit at distance 3 has the fraction 3 / 10 = 0.3, which scales to 30000.
    EXPECT_FLOAT_EQ(ElementAt<ScriptHit2D>(hits, 0).fraction, 0.3f * 100000.0f) << "the distance travelled";
    EXPECT_EQ(m_Queries->physics2D.lastRay.direction, Vector3f(0, 0, 1));
    EXPECT_EQ(m_Queries->physics2D.lastDistance, 100000.0f);
    EXPECT_EQ(m_Queries->physics2D.lastFilter.layerMask, 0x7u);
    // Zero is a valid length and is not taken to mean "no limit"; the hit at 3 is out of its
    // reach.
    EXPECT_EQ(ScriptingArrayLength(intersect(&ray, 0.0f, -1)), 0u) << "a cast of no length";
}
}
