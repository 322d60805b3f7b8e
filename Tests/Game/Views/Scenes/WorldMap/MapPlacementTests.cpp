/*
 * Checks where the world map puts things by building small scenes in code and comparing the
 * answers with positions worked out by hand. The fixture makes the objects, inactive where fields
 * must be set before a component wakes, and lays stage paths along the x axis so that a stage
 * number turns into a coordinate by simple addition. Tests with several inputs run a table of
 * cases in one loop, with a trace naming the failing row. The curvature values and the zoom
 * instance are static state shared by the tests, so the fixture puts them back after each one.
 */
#include "Game/Views/Creatures/Common/CurvatureSettings.h"
#include "Game/Views/Presentation/PolylinePath.h"
#include "Game/Views/Scenes/WorldMap/CameraZoom.h"
#include "Game/Views/Scenes/WorldMap/MapTargetButton.h"
#include "Game/Views/Scenes/WorldMap/StagePath.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

// The world map's placement: the bend of the world, the camera zoom, the stage path with its
// routes and markers, the target buttons and the spreading of the zone node's markers.

namespace map_placement_tests
{
// A map object that answers taps as it is told.
class ProbeTappable : public MapTappable
{
    CORVANE_CLASS(ProbeTappable, MapTappable)

    bool OnTap(bool, KestrumEngine::Vector2) override { return ++taps, true; }
    // Read from the field below, so a test can turn the same target untappable between two
    // placements.
    bool get_CanTap() override { return tappable; }

    bool tappable = true;
    int32_t taps = 0;
};
}

// Stands between the two halves of the namespace and so names the class in full. The registered
// name, PlacementProbeTappable, differs from the C++ name.
CORVANE_DEFINE_CLASS(map_placement_tests::ProbeTappable, GameAssembly, "Tests", "PlacementProbeTappable",
                     corvane::kClassPublic, CORVANE_FIELD(tappable, corvane::kFieldPublic),
                     CORVANE_FIELD(taps, corvane::kFieldPublic))

namespace map_placement_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Compares one component at a time, so a failure shows which axis is off. The reason is added to
// each of the three messages.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f, const char* why = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << why;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << why;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << why;
}

class MapPlacementTest : public kestrum::test::GameFixture
{
protected:
    // These statics outlive a test's objects: a radius of 20 left by the bending test would still
    // be set in the next one. The map's state goes back to radius 10, offset 0 and no zoom
    // instance before the base fixture tears down.
    void TearDown() override
    {
        CurvatureSettings::radius = 10.0f;
        CurvatureSettings::offset = 0.0f;
        CameraZoom::instance = nullptr;
        GameFixture::TearDown();
    }
    // Pass false when a component uses its fields on waking: the caller fills them in first and
    // then activates the object, as the zoom and curvature tests do.
    static GameObject* NewObject(const char* name, bool active = true)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        object->SetActive(active);
        return object;
    }
    // A segment of the stage count whose path runs straight from a to b.
    static StagePathSegment* NewSegment(Vector3 a, Vector3 b, int32_t stages)
    {
        // The segment stays inactive until its path and counts are set, so it does not wake half
        // filled. With n stages the ends are n - 1 steps apart, so 10 stages from x = 0 to x = 9
        // lie one unit apart.
        GameObject* object = NewObject("Segment", false);
        auto* path = object->AddComponent<PolylinePath>();
        path->points = corvane::Array<Vector3>::New(2);
        path->points->UncheckedAt(0) = a;
        path->points->UncheckedAt(1) = b;
        auto* segment = object->AddComponent<StagePathSegment>();
        segment->path = path;
        segment->stageCount = stages;
        segment->decorationCount = 0;
        object->SetActive(true);
        return segment;
    }
    static StagePath* NewPath(std::initializer_list<StagePathSegment*> segments)
    {
        // The path's object is already active when the array is assigned, so the path has to read
        // its segments when asked and not on waking. The array keeps the order of the list, and
        // that order numbers the stages.
        auto* path = NewObject("Stage Path")->AddComponent<StagePath>();
        path->segments = corvane::Array<StagePathSegment*>::New(static_cast<int64_t>(segments.size()));
        int32_t i = 0;
        for (StagePathSegment* segment : segments)
            path->segments->UncheckedAt(i++) = segment;
        return path;
    }
    // Two default segments of 80 stages: (0, 0, 0) to (79, 0, 0), then (100, 0, 0) to (179, 0, 0).
    static StagePath* TwoDefaultSegments()
    {
        // Stage n lies at x = n - 1 up to stage 80 and at x = n + 19 from stage 81 to 160. The 21
        // units from 79 to 100 form the gap that a fractional stage such as 80.5 has to cross.
        return NewPath({NewSegment(Vector3(0, 0, 0), Vector3(79, 0, 0), 80),
                        NewSegment(Vector3(100, 0, 0), Vector3(179, 0, 0), 80)});
    }
};

TEST_F(MapPlacementTest, BendingPlacesFlatPointsOnTheSphereAndNeverAnswersNotANumber)
{
    // With radius 20 the top of the sphere touches the flat origin, so its centre is (0, -20, 0).
    // The normal's x is x / 20 and its y the root of 1 - (x / 20) squared. The bent point lies 20
    // plus the height along the normal from the centre, raised by the offset. For (20, 0, 0) the
    // normal is (1, 0, 0), which gives (20, -20, 0).
    const struct
    {
        Vector3 flat;
        float offset;
        Vector3 normal;
        Vector3 bent;
    } cases[] = {{{0, 0, 0}, 0.0f, {0, 1, 0}, {0, 0, 0}},
                 {{0, 0, 0}, 1.5f, {0, 1, 0}, {0, 1.5f, 0}},
                 {{20, 0, 0}, 0.0f, {1, 0, 0}, {20, -20, 0}},
                 {{0, 2, 0}, 0.0f, {0, 1, 0}, {0, 2, 0}},
                 // Beyond the rim the normal lies flat instead of taking the root of a negative number.
                 {{30, 0, 0}, 0.0f, {1.5f, 0, 0}, {30, -20, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flat.x);
        Vector3 position = c.flat;
        Vector3 normal;
        CurvatureSettings::BendWith(position, normal, 20.0f, c.offset);
        // Tested on y because that is where the root is taken: at x = 30 the value under it is 1 -
        // 1.5 * 1.5 = -1.25.
        EXPECT_FALSE(std::isnan(normal.y));
        ExpectNear(normal, c.normal);
        ExpectNear(position, c.bent);
    }
    // The same bend through the global values: Bend is given no radius or offset and uses the ones
    // applied here. At the origin the result is the offset alone, 0.5.
    CurvatureSettings::ApplyRadius(20.0f);
    CurvatureSettings::ApplyOffset(0.5f);
    Vector3 position(0, 0, 0);
    Vector3 normal;
    CurvatureSettings::Bend(position, normal);
    ExpectNear(position, {0, 0.5f, 0});
}

TEST_F(MapPlacementTest, TheLastActiveCurvatureKeepsTheGlobalValuesEqualToItsFields)
{
    GameObject* object = NewObject("Curvature", false);
    auto* curvature = object->AddComponent<WorldCurvature>();
    // Both values differ from the fixture's 10 and 0, so a match shows that the component wrote
    // them.
    curvature->radius = 35.0f;
    curvature->offset = -2.0f;
    object->SetActive(true);
    EXPECT_EQ(CurvatureSettings::get_Radius(), 35.0f) << "enabling applies the radius";
    m_Loop->RunFrame();
    EXPECT_EQ(CurvatureSettings::get_Offset(), -2.0f);
    curvature->radius = 12.0f;
    // An offset applied from elsewhere lasts until the next frame. The component then writes both
    // of its fields again, so 4 gives way to -2 while the edited radius of 12 comes through.
    CurvatureSettings::ApplyOffset(4.0f);
    m_Loop->RunFrame();
    EXPECT_EQ(CurvatureSettings::get_Radius(), 12.0f) << "a field edited at run time takes effect next frame";
    EXPECT_EQ(CurvatureSettings::get_Offset(), -2.0f);
}

TEST_F(MapPlacementTest, TheZoomWakesWithinItsLimitsEasesAtItsSpeedAndLandsOnTheTarget)
{
    GameObject* object = NewObject("Zoom", false);
    auto* zoom = object->AddComponent<CameraZoom>();
    // The limits are crossed here: on waking the maximum of 2 is raised to the minimum of 5, and
    // the start of 1 is clamped into the range that is left, 5 to 5.
    zoom->maxZoom = 2.0f;
    zoom->minZoom = 5.0f;
    zoom->startZoom = 1.0f;
    object->SetActive(true);
    EXPECT_EQ(CameraZoom::get_Instance(), zoom);
    EXPECT_EQ(zoom->maxZoom, 5.0f);
    EXPECT_EQ(zoom->get_Zoom(), 5.0f);
    zoom->ZoomBy(-3.0f);
    EXPECT_EQ(zoom->get_TargetZoom(), 5.0f) << "a maximum below the minimum leaves one zoom";

    // The range is opened to 0 to 4 before the zoom is set, since the earlier limits allow nothing
    // but 5. SetZoom jumps to 1, while SetTargetZoom only moves the goal, here half a unit away.
    zoom->minZoom = 0.0f;
    zoom->maxZoom = 4.0f;
    zoom->SetZoom(1.0f);
    zoom->SetTargetZoom(1.5f);
    // A loop with a fixed frame time of 1/60 second makes the easing countable: 0.05 a frame is a
    // speed of 3 a second, and 0.5 / 0.05 gives ten frames.
    kestrum::test::FakePlayerLoop loop(1.0f / 60.0f, 1.0f / 60.0f);
    // Frames that moved the zoom (the loop's first frame takes no time).
    int frames = 0;
    // The bound of 100 ends the loop even if the zoom does not land, and the check after the loop
    // then fails.
    for (int i = 0; i < 100 && zoom->get_Zoom() != zoom->get_TargetZoom(); ++i)
    {
        const float before = zoom->get_Zoom();
        loop.RunFrame();
        frames += zoom->get_Zoom() != before ? 1 : 0;
        // Checked after each frame, so a step past the target fails even if a later frame corrects
        // it.
        EXPECT_LE(zoom->get_Zoom(), 1.5f);
    }
    EXPECT_EQ(zoom->get_Zoom(), 1.5f) << "exactly on the target";
    // Ten steps of 0.05 in single precision may leave a last sliver for an eleventh frame.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);

    // The target is clamped at both ends: adding 10 stops at the maximum of 4, and taking 20 off
    // stops at the minimum of 0. No frame has to run for it.
    zoom->ZoomBy(10.0f);
    EXPECT_EQ(zoom->get_TargetZoom(), 4.0f);
    zoom->ZoomBy(-20.0f);
    EXPECT_EQ(zoom->get_TargetZoom(), 0.0f);
    object->SetActive(false);
    KestrumEngine::Object::DestroyImmediate(object);
    // The static instance must not go on naming a destroyed zoom, so the getter answers null once
    // the object is gone.
    EXPECT_EQ(CameraZoom::get_Instance(), nullptr);
}

TEST_F(MapPlacementTest, ApplyingBlendsFromTheRestPoseAndStopsWritingOnceFollowingEnds)
{
    GameObject* object = NewObject("Zoom", false);
    GameObject* pivotObject = NewObject("Pivot");
    // Parented without keeping its world position, the pivot rests at the zoom object's origin.
    // That object is at zero, so the pivot's local and world positions agree.
    pivotObject->get_transform()->SetParent(object->get_transform(), false);
    GameObject* target = NewObject("Target");
    target->get_transform()->set_position(Vector3(10, 0, 0));
    auto* zoom = object->AddComponent<CameraZoom>();
    zoom->maxZoom = 4.0f;
    zoom->startZoom = 2.0f;
    zoom->pivot = pivotObject->get_transform();
    zoom->followTarget = target->get_transform();
    zoom->followBlend = 0.5f;
    object->SetActive(true);
    KestrumEngine::Transform* pivot = pivotObject->get_transform();

    // While not following, the pivot is its rest pose moved along z by the zoom of 2.
    zoom->Apply();
    ExpectNear(pivot->get_localPosition(), {0, 0, 2});
    // Halfway from (0, 0, 2) to the target at (10, 0, 0) is (5, 0, 1). Apply runs twice because a
    // blend starting from the pivot's current place would reach (7.5, 0, 0.5) on the second call.
    zoom->following = true;
    zoom->Apply();
    zoom->Apply();
    ExpectNear(pivot->get_position(), {5, 0, 1}, 1e-5f, "the blend is taken from the rest pose, not accumulated");

    // The first Apply after following ends has to write although the zoom is unchanged, or the
    // pivot would stay at the blended place.
    zoom->following = false;
    zoom->Apply();
    ExpectNear(pivot->get_localPosition(), {0, 0, 2}, 1e-5f, "the rest pose once more");
    // A place set from outside reveals whether Apply writes: (7, 7, 7) survives because neither
    // the zoom nor the following has changed since the last write.
    pivot->set_localPosition(Vector3(7, 7, 7));
    zoom->Apply();
    ExpectNear(pivot->get_localPosition(), {7, 7, 7}, 1e-5f, "a steady zoom is not written again");
    // The zoom was already at its start value of 2, so this write comes from the reset and not
    // from a change of zoom.
    zoom->ResetZoom();
    zoom->Apply();
    ExpectNear(pivot->get_localPosition(), {0, 0, 2}, 1e-5f, "a reset writes whatever was written before");
}

TEST_F(MapPlacementTest, StagePositionsFollowTheSegmentsAndBridgeTheGapsBetweenThem)
{
    StagePath* path = TwoDefaultSegments();
    // Stages below 1 and beyond 160 are held at the ends of the path. Within a segment the
    // position is linear, so 40.5 gives x = 39.5. Between stages 80 and 81 it runs straight across
    // the gap, so 80.5 gives (79 + 100) / 2 = 89.5.
    const struct
    {
        float stage;
        Vector3 position;
    } cases[] = {{0.4f, {0, 0, 0}},   {1.0f, {0, 0, 0}},      {2.0f, {1, 0, 0}},    {40.5f, {39.5f, 0, 0}},
                 {80.0f, {79, 0, 0}}, {80.5f, {89.5f, 0, 0}}, {81.0f, {100, 0, 0}}, {500.0f, {179, 0, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        ExpectNear(path->GetPosition(c.stage), c.position, 1e-3f);
    }
    EXPECT_EQ(path->get_TotalStages(), 160);
}

TEST_F(MapPlacementTest, DegenerateSegmentsAndPathsAnswerAPointWithoutDividingByZero)
{
    // With no segments there is no point to answer from, so the answer is the origin and the total
    // is 0.
    StagePath* empty = NewPath({});
    ExpectNear(empty->GetPosition(5.0f), {0, 0, 0});
    EXPECT_EQ(empty->get_TotalStages(), 0);

    // One stage leaves stageCount - 1 = 0 steps to divide the segment by. Stage 1.5 has no next
    // stage to move toward and 4 lies past the end, yet both answer the start and not the far end
    // at x = 9.
    StagePath* single = NewPath({NewSegment(Vector3(3, 0, 0), Vector3(9, 0, 0), 1)});
    for (float stage : {1.0f, 1.5f, 4.0f})
    {
        SCOPED_TRACE(stage);
        const Vector3 p = single->GetPosition(stage);
        EXPECT_FALSE(std::isnan(p.x));
        ExpectNear(p, {3, 0, 0}, 1e-5f, "a segment of one stage has it at its start");
    }

    StagePathSegment* dead = NewSegment(Vector3(0, 0, 0), Vector3(1, 0, 0), 10);
    StagePath* gap = NewPath({dead, NewSegment(Vector3(50, 0, 0), Vector3(59, 0, 0), 10)});
    // Destroying the object leaves its slot in the path's array. The slot takes up no stages, so
    // the second segment now begins at stage 1 and stage 3 lies at 50 + 2 = 52.
    KestrumEngine::Object::DestroyImmediate(dead->get_gameObject());
    ExpectNear(gap->GetPosition(3.0f), {52, 0, 0}, 1e-5f, "a destroyed segment is skipped");
    EXPECT_EQ(ErrorsContaining(StagePath::kMissingSegmentStart), 1);
}

TEST_F(MapPlacementTest, RoutesSampleEveryStageInOrderAndAnswerPointsOfTheRoute)
{
    StagePath* path = TwoDefaultSegments();
    StagePathRoute* down = path->CreateRoute(12, 10, Vector3(1, 0, 0));
    // Going down, the points run from stage 12 to stage 10 with both ends included: x = 11, 10, 9.
    // They are kept without the offset, which Evaluate subtracts.
    ASSERT_EQ(down->points->get_Length(), 3);
    ExpectNear(down->points->UncheckedAt(0), {11, 0, 0});
    ExpectNear(down->points->UncheckedAt(2), {9, 0, 0});
    EXPECT_NEAR(down->get_Length(), 2.0f, 1e-5f);
    // A quarter of the length of 2 is 0.5, so the route is at 11 - 0.5 = 10.5 and answers 9.5
    // after the offset of 1. A t of 2 is held at the end, 9 - 1 = 8.
    ExpectNear(down->Evaluate(0.25f), {9.5f, 0, 0}, 1e-5f, "the offset is taken off");
    ExpectNear(down->Evaluate(2.0f), {8, 0, 0});

    StagePathRoute* stay = path->CreateRoute(7, 7, Vector3(0, 0, 0));
    ASSERT_EQ(stay->points->get_Length(), 1);
    // A route of one point has no piece to move along, so t makes no difference: stage 7 lies at x
    // = 6.
    for (float t : {0.0f, 0.5f, 1.0f})
        ExpectNear(stay->Evaluate(t), {6, 0, 0});

    // Stages 0 and 1 both sit at the path's first point: the route's length is 0.
    StagePathRoute* still = path->CreateRoute(0, 1, Vector3(0, 0, 0));
    EXPECT_EQ(still->get_Length(), 0.0f);
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        const Vector3 p = still->Evaluate(t);
        EXPECT_FALSE(std::isnan(p.x));
        ExpectNear(p, {0, 0, 0});
    }
    // A zero-length piece before a real one counts as passed.
    StagePathRoute* start = path->CreateRoute(0, 2, Vector3(0, 0, 0));
    // The points are x = 0, 0 and 1, so the length is 1 and half of it falls in the second piece,
    // at 0.5.
    ExpectNear(start->Evaluate(0.0f), {0, 0, 0});
    ExpectNear(start->Evaluate(0.5f), {0.5f, 0, 0});
}

TEST_F(MapPlacementTest, MarkersGoToTheirSegmentsAndSwitchToReachedAsThePlayerAdvances)
{
    GameObject* markerObject = NewObject("Marker", false);
    GameObject* reached = NewObject("Reached");
    // The reached object is a child of the prefab, so each marker made from it has its own copy.
    // With a shared one, the two checks at the end, one on and one off, could not both hold.
    reached->get_transform()->SetParent(markerObject->get_transform(), false);
    auto* prefab = markerObject->AddComponent<StageMarker>();
    prefab->reachedObject = reached;
    StagePathSegment* first = NewSegment(Vector3(0, 0, 0), Vector3(9, 0, 0), 10);
    StagePathSegment* second = NewSegment(Vector3(20, 0, 0), Vector3(29, 0, 0), 10);
    first->markerPrefab = second->markerPrefab = prefab;
    StagePath* path = NewPath({first, second});

    auto* stages = StagePath::StageList::New();
    for (int32_t stage : {0, -3, 5, 10, 15})
        stages->Add(stage);
    // Stages 5 and 10 fall in the first segment (1 to 10) and 15 in the second (11 to 20). Stage
    // 15 is the second segment's fifth, four units past its start at 20, hence x = 24.
    path->SetupMarkers(stages);
    ASSERT_NE(first->markers, nullptr);
    ASSERT_EQ(first->markers->get_Length(), 2) << "stages of 0 or less are ignored";
    ASSERT_EQ(second->markers->get_Length(), 1);
    EXPECT_EQ(first->markers->UncheckedAt(0)->threshold, 5);
    ExpectNear(first->markers->UncheckedAt(0)->get_transform()->get_position(), {4, 0, 0});
    ExpectNear(first->markers->UncheckedAt(1)->get_transform()->get_position(), {9, 0, 0});
    ExpectNear(second->markers->UncheckedAt(0)->get_transform()->get_position(), {24, 0, 0});
    EXPECT_EQ(second->markers->UncheckedAt(0)->get_transform()->get_parent(), second->get_transform());

    // A marker is reached from its threshold on: at stage 10 the one for 10 is on and the one for
    // 15 is off. The prefab's reached object is active, so the off state was written and not
    // inherited.
    path->UpdateMarkers(10);
    EXPECT_TRUE(first->markers->UncheckedAt(1)->reachedObject->get_activeSelf());
    EXPECT_FALSE(second->markers->UncheckedAt(0)->reachedObject->get_activeSelf());
}

TEST_F(MapPlacementTest, ButtonsShowOnlyForTappableTargetsNearOrBeyondTheEdgeOfTheView)
{
    GameObject* object = NewObject("Button", false);
    object->AddComponent<KestrumEngine::RectTransform>();
    auto* group = object->AddComponent<KestrumEngine::CanvasGroup>();
    GameObject* visible = NewObject("Visible");
    GameObject* arrow = NewObject("Arrow");
    auto* target = NewObject("Target")->AddComponent<ProbeTappable>();
    auto* button = object->AddComponent<MapTargetButton>();
    button->canvasGroup = group;
    button->visibleObject = visible;
    button->arrow = arrow->get_transform();
    button->target = target;
    object->SetActive(true);
    // The test does not assign the rectangle: the button finds it on waking, and the checks on its
    // anchored position depend on it.
    ASSERT_NE(button->rectTransform, nullptr);
    // A target can be tappable without being a map target. The button then has no map target to
    // offer but still knows the transform.
    EXPECT_EQ(button->get_MapTarget(), nullptr) << "the probe is no map target";
    EXPECT_EQ(button->get_TargetTransform(), target->get_transform());

    // The values vx and vy run from 0 to 1 across the view. The button fades in toward an edge:
    // 0.5 gives alpha 0, 0.85 half and 0.95 full. The angle turns the arrow counter-clockwise from
    // up, so the right edge is 270 and the left 90. The last row lies on the edge but cannot be
    // tapped, so it stays hidden; -1 marks rows whose arrow is not checked.
    const struct
    {
        float vx, vy;
        bool tappable;
        float alpha;
        float angle;
    } cases[] = {{0.5f, 0.5f, true, 0.0f, -1}, {0.95f, 0.5f, true, 1.0f, 270}, {0.85f, 0.5f, true, 0.5f, 270},
                 {0.5f, 1.0f, true, 1.0f, 0},  {0.0f, 0.5f, true, 1.0f, 90},   {1.0f, 0.5f, false, 0.0f, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vx << ", " << c.vy << (c.tappable ? "" : " untappable"));
        target->tappable = c.tappable;
        button->Place(Vector3(40, 30, 0), c.vx, c.vy);
        EXPECT_NEAR(group->get_alpha(), c.alpha, 1e-5f);
        EXPECT_EQ(visible->get_activeSelf(), c.alpha > 0.0f);
        if (c.angle >= 0.0f)
        {
            // Compared by the angle between them, since a quaternion and its negative are the same
            // rotation with different components.
            EXPECT_LT(KestrumEngine::Quaternion::Angle(arrow->get_transform()->get_localRotation(),
                                                       KestrumEngine::Quaternion::Euler(0, 0, c.angle)),
                      0.01f);
            EXPECT_EQ(button->rectTransform->get_anchoredPosition().x, 40.0f);
        }
    }
}

TEST_F(MapPlacementTest, TheLayerMirrorsTargetsBehindTheCameraAndClampsThemToItsArea)
{
    kestrum::test::FixedScreen screen(320, 480);
    // The fixed screen is a local object, so the previous manager is kept here to take its place
    // again before the test returns.
    ScreenManager* previousScreen = GetScreenManager();
    SetScreenManager(&screen);
    GameObject* cameraObject = NewObject("World Camera");
    auto* camera = cameraObject->AddComponent<KestrumEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(5.0f);
    cameraObject->get_transform()->set_position(Vector3(0, 0, -10));
    GameObject* canvas = NewObject("Canvas");
    auto* canvasRect = canvas->AddComponent<KestrumEngine::RectTransform>();
    canvasRect->set_pivot(KestrumEngine::Vector2(0.5f, 0.5f));
    canvasRect->set_sizeDelta(KestrumEngine::Vector2(200, 100));
    GameObject* areaObject = NewObject("Area");
    auto* area = areaObject->AddComponent<KestrumEngine::RectTransform>();
    area->set_pivot(KestrumEngine::Vector2(0.5f, 0.5f));
    // The area is centred on the canvas at half its size, so a share of the view counts double in
    // it: a quarter of the view is 50 canvas units, the area's half width.
    area->set_sizeDelta(KestrumEngine::Vector2(100, 50));
    GameObject* layerObject = NewObject("Layer", false);
    auto* layer = layerObject->AddComponent<MapTargetButtonLayer>();
    layer->worldCamera = camera;
    layer->canvasObject = canvasRect;
    layer->area = area;
    layerObject->SetActive(true);

    // The view is 10 units high and 10 * aspect wide, so x values given in aspects keep their
    // fractions at any width. The point (0.5 * aspect, 1) is a twentieth of the width and a tenth
    // of the height off centre, which doubled gives 0.6 and 0.7. At z = -20 it is behind the
    // camera at -10 and gives 0.4 and 0.3.
    const float aspect = camera->get_aspect();
    const struct
    {
        Vector3 world;
        float vx, vy;
    } cases[] = {{{0, 0, 0}, 0.5f, 0.5f},
                 // A quarter of the view right of the centre lies at the area's right edge.
                 {{2.5f * aspect, 0, 0}, 1.0f, 0.5f},
                 {{0.5f * aspect, 1.0f, 0}, 0.6f, 0.7f},
                 // Behind the camera the point is mirrored through the centre.
                 {{0.5f * aspect, 1.0f, -20}, 0.4f, 0.3f},
                 {{-100, -100, 0}, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y << ", " << c.world.z);
        // Both start outside 0 to 1, so an answer that was not written cannot pass.
        float vx = -1.0f;
        float vy = -1.0f;
        layer->ScreenPoint(c.world, vx, vy);
        EXPECT_NEAR(vx, c.vx, 1e-4f);
        EXPECT_NEAR(vy, c.vy, 1e-4f);
    }
    // The checks above are EXPECT and not ASSERT, so a failing row does not return before this
    // line.
    SetScreenManager(previousScreen);
}

TEST_F(MapPlacementTest, SpreadingWidensTheSmallestGapByAQuarterOfItsShortfallEachPass)
{
    // The first gap expected, 0.623046875 - 0.376953125 = 0.24609375, is 63/64 of 0.25: a
    // shortfall of 0.25 halved six times. Moving both fractions apart by a quarter of the
    // shortfall halves it. The pair 0.1 and 0.9 is wide enough already and stays; the pair at 0
    // ends with the same gap, moved up so that it starts at 0.
    const struct
    {
        std::initializer_list<float> before;
        std::initializer_list<float> after;
    } cases[] = {{{0.5f, 0.5f}, {0.376953125f, 0.623046875f}},
                 {{0.1f, 0.9f}, {0.1f, 0.9f}},
                 // Widening past an end shifts the pair back inside.
                 {{0.0f, 0.0f}, {0.0f, 0.24609375f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(*c.before.begin());
        auto* fractions = ZoneNode::FractionList::New();
        for (float f : c.before)
            fractions->Add(f);
        ZoneNode::SpreadFractions(fractions);
        ASSERT_EQ(fractions->get_Count(), static_cast<int32_t>(c.after.size()));
        int32_t i = 0;
        for (float f : c.after)
            EXPECT_FLOAT_EQ(fractions->get_Item(i++), f);
    }
}
}
