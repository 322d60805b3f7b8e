/*
 * Covers the script display list, the frustum plane helpers and the clock epoch. The display tests
 * drive static state on Display, replacing its list from native handles and firing its update
 * event at a small script listener, and the fixture initializes that state again after each test.
 * The geometry tests take planes from a known matrix or from faked camera getters, then test boxes
 * against them. Planes face inward throughout: a point is inside when the normal times the point,
 * plus the distance, is not negative.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Screen/Display.h"
#include "ScriptAPI/Screen/GeometryUtility.h"
#include "ScriptAPI/Screen/SystemClock.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::Bounds;
using KestrumEngine::Display;
using KestrumEngine::GeometryUtility;
using KestrumEngine::Plane;
using KestrumEngine::Vector3;

namespace DisplayTestScripts
{
// Counts the display-list notifications it hears.
class DisplayListener : public corvane::Object
{
    CORVANE_CLASS(DisplayListener, corvane::Object)
    void First() { s_Calls.push_back("first"); }
    void Second() { s_Calls.push_back("second"); }
    // Static, so it outlives a listener and carries over between tests; a test clears it before
    // counting.
    static inline std::vector<std::string> s_Calls;
};
}

// Registering First and Second here is what lets the event test find them by name when it builds
// its delegates.
CORVANE_DEFINE_CLASS(DisplayTestScripts::DisplayListener, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Tests",
                     "DisplayListener", corvane::kClassPublic, CORVANE_METHOD(First), CORVANE_METHOD(Second))

namespace
{
class ScriptDisplayTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // The tests read Display's static fields directly, so its class initializer has to have
        // run first.
        corvane::EnsureClassInitialized(Display::CorvaneStaticClass());
    }
    // The tests overwrite the static display list, which would otherwise leak into the next test.
    void TearDown() override { Display::Initialize(); }
};

TEST_F(ScriptDisplayTest, TheListStartsWithOnePlaceholderAndIsReplacedWhole)
{
    ASSERT_NE(Display::displays, nullptr);
    ASSERT_EQ(Display::displays->GetLength(), 1u);
    // The placeholder has no native handle, yet it already serves as the main display.
    EXPECT_EQ((*Display::displays)[0]->nativeDisplay, nullptr);
    EXPECT_EQ(Display::mainDisplay, (*Display::displays)[0]);

    // The handles are merely compared, never followed, so the addresses of two local integers are
    // enough to tell the displays apart.
    auto* handles = corvane::Array<void*>::New(2);
    int first = 0;
    int second = 0;
    (*handles)[0] = &first;
    (*handles)[1] = &second;
    Display::RecreateDisplayList(handles);
    ASSERT_EQ(Display::displays->GetLength(), 2u);
    EXPECT_EQ((*Display::displays)[0]->nativeDisplay, &first);
    EXPECT_EQ((*Display::displays)[1]->nativeDisplay, &second);
    EXPECT_EQ(Display::mainDisplay, (*Display::displays)[0]);
}

TEST_F(ScriptDisplayTest, AnEmptyOrMissingListRaisesWithoutReadingAnElement)
{
    Display* previousMain = Display::mainDisplay;
    EXPECT_EQ(RaisedExceptionName([] { Display::RecreateDisplayList(corvane::Array<void*>::New(0)); }),
              "IndexOutOfRangeException");
    // The new empty list is already in place when reading its first element raises, so displays
    // has changed while mainDisplay still points at the old one.
    EXPECT_EQ(Display::displays->GetLength(), 0u);
    EXPECT_EQ(Display::mainDisplay, previousMain);
    EXPECT_EQ(RaisedExceptionName([] { Display::RecreateDisplayList(nullptr); }), "NullReferenceException");
}

TEST_F(ScriptDisplayTest, TheUpdateEventCallsEverySubscriberInOrderAndNothingWithoutOne)
{
    using DisplayTestScripts::DisplayListener;
    DisplayListener::s_Calls.clear();
    // Firing with nobody subscribed must be a quiet no-op, not a null reference.
    Display::FireDisplaysUpdated();
    EXPECT_TRUE(DisplayListener::s_Calls.empty());

    auto* listener = static_cast<DisplayListener*>(corvane::NewObject(DisplayListener::CorvaneStaticClass()));
    const corvane::Class& handler = KestrumEngine::DisplaysUpdatedHandler::CorvaneStaticClass();
    // Combine keeps its arguments' order, so one event runs First and then Second on the same
    // listener.
    Display::displaysUpdated = static_cast<KestrumEngine::DisplaysUpdatedHandler*>(System::MulticastDelegate::Combine(
        System::MulticastDelegate::New(handler, listener,
                                       *DisplayListener::CorvaneStaticClass().FindMethod("First", 0)),
        System::MulticastDelegate::New(handler, listener,
                                       *DisplayListener::CorvaneStaticClass().FindMethod("Second", 0))));
    Display::FireDisplaysUpdated();
    EXPECT_EQ(DisplayListener::s_Calls, (std::vector<std::string>{"first", "second"}));
}

class ScriptGeometryTest : public ScriptMathTest
{
};

TEST_F(ScriptGeometryTest, TheIdentityGivesTheUnitCubeWithInwardNormals)
{
    corvane::Array<Plane>* planes = GeometryUtility::CalculateFrustumPlanes(KestrumEngine::Matrix4x4::get_identity());
    ASSERT_EQ(planes->GetLength(), 6u);
    // The array order is fixed: left, right, bottom, top, near, far. Each face of the cube lies 1
    // from the origin, so the left plane is x + 1 >= 0 and the right one is 1 - x >= 0.
    const struct
    {
        const char* name;
        Vector3 normal;
    } expected[] = {{"left", {1, 0, 0}}, {"right", {-1, 0, 0}}, {"bottom", {0, 1, 0}},
                    {"top", {0, -1, 0}}, {"near", {0, 0, 1}},   {"far", {0, 0, -1}}};
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(expected[i].name);
        const Plane& plane = (*planes)[i];
        EXPECT_FLOAT_EQ(plane.m_Normal.x, expected[i].normal.x);
        EXPECT_FLOAT_EQ(plane.m_Normal.y, expected[i].normal.y);
        EXPECT_FLOAT_EQ(plane.m_Normal.z, expected[i].normal.z);
        EXPECT_FLOAT_EQ(plane.m_Distance, 1.0f);
    }
}

// A camera that scales x by 2 in its projection and sits 3 units along x.
void FakeProjection(KestrumEngine::Behaviour*, KestrumEngine::Matrix4x4* matrix)
{
    *matrix = KestrumEngine::Matrix4x4::get_identity();
    matrix->m00 = 2.0f;
}
void FakeWorldToCamera(KestrumEngine::Behaviour*, KestrumEngine::Matrix4x4* matrix)
{
    *matrix = KestrumEngine::Matrix4x4::get_identity();
    // A view matrix maps world to camera space, so a camera at x = 3 shows up as a translation of
    // -3.
    matrix->m03 = -3.0f;
}

TEST_F(ScriptGeometryTest, ACameraGivesThePlanesOfItsProjectionTimesItsView)
{
    // For this test only: the camera wrappers of later tests reach the engine's natives again.
    kestrum::test::FakeNatives fakes;
    using MatrixGetter = void(KestrumEngine::Behaviour*, KestrumEngine::Matrix4x4*);
    // Both fakes ignore the camera they are given, which is why a null one can be passed below.
    // The cast there also picks the camera overload over the matrix one.
    fakes.Add<MatrixGetter>("KestrumEngine.Camera::INTERNAL_get_projectionMatrix", &FakeProjection);
    fakes.Add<MatrixGetter>("KestrumEngine.Camera::INTERNAL_get_worldToCameraMatrix", &FakeWorldToCamera);
    corvane::Array<Plane>* planes =
        GeometryUtility::CalculateFrustumPlanes(static_cast<KestrumEngine::Behaviour*>(nullptr));
    // The view spans x from 2.5 to 3.5 in the world.
    const Plane& left = (*planes)[0];
    // Projection times view gives a clip x of 2(x - 3) = 2x - 6. The left plane is 2x - 6 + 1 >=
    // 0, which normalizes to x - 2.5; the right one is 1 - (2x - 6) >= 0, which normalizes to 3.5
    // - x. Multiplying in the other order would give different distances.
    const Plane& right = (*planes)[1];
    EXPECT_FLOAT_EQ(left.m_Normal.x, 1.0f);
    EXPECT_FLOAT_EQ(left.m_Distance, -2.5f);
    EXPECT_FLOAT_EQ(right.m_Normal.x, -1.0f);
    EXPECT_FLOAT_EQ(right.m_Distance, 3.5f);
}

TEST_F(ScriptGeometryTest, ABoxIsOutsideOnlyWhenWhollyBehindAPlane)
{
    corvane::Array<Plane>* cube = GeometryUtility::CalculateFrustumPlanes(KestrumEngine::Matrix4x4::get_identity());
    // The second Bounds argument is the full size. The touching box spans x from 1 to 3, so its
    // nearest point is at distance 1 - 1 = 0 from the right plane and still counts as inside; the
    // box at 3 starts at 2.5, distance -1.5, and is out.
    const struct
    {
        const char* what;
        Bounds box;
        bool inside;
    } cases[] = {
        {"at the centre", Bounds(Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f)), true},
        {"overlapping the right face", Bounds(Vector3(1.2f, 0, 0), Vector3(1, 1, 1)), true},
        {"touching the right face from outside", Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)), true},
        {"beyond the right face", Bounds(Vector3(3, 0, 0), Vector3(1, 1, 1)), false},
        {"behind the near face", Bounds(Vector3(0, 0, -5), Vector3(1, 1, 1)), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(cube, c.box), c.inside);
    }
    // With no planes nothing can reject a box, so even the one found outside the cube passes.
    EXPECT_TRUE(GeometryUtility::TestPlanesAABB(corvane::Array<Plane>::New(0), cases[3].box));
}

TEST_F(ScriptGeometryTest, AnyNumberOfPlanesIsTested)
{
    // 40 planes that keep everything, then one at index 35 that keeps nothing beyond x = 0.
    auto* planes = corvane::Array<Plane>::New(40);
    // The box reaches down to y = -0.5, far above the limit of -100 that these planes set, so none
    // of them rejects it.
    for (size_t i = 0; i < 40; ++i)
        (*planes)[i] = Plane{Vector3(0, 1, 0), 100.0f};
    const Bounds box(Vector3(5, 0, 0), Vector3(1, 1, 1));
    EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, box));
    (*planes)[35] = Plane{Vector3(-1, 0, 0), 0.0f};
    // The box spans x from 4.5 to 5.5, so its best distance to the new plane is -4.5. The index
    // lies past 31, where a 32-bit plane mask would run out.
    EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, box));
}

TEST_F(ScriptGeometryTest, TheClockEpochIsTheStartOf1970InUniversalTime)
{
    // The epoch is a static field, so the class initializer must run before it is read.
    corvane::EnsureClassInitialized(KestrumEngine::SystemClock::CorvaneStaticClass());
    const System::DateTime epoch = KestrumEngine::SystemClock::epoch;
    EXPECT_EQ(epoch.get_Ticks(), System::DateTime::kUnixEpochTicks);
    EXPECT_EQ(epoch.get_Kind(), static_cast<int32_t>(System::DateTime::kUtc));
}
}
