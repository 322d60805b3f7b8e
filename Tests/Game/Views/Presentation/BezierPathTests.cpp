/*
 * Tests paths whose points carry two handles that bend the segments between them. GetPoint
 * evaluates one segment; GetPointAt turns a fraction of the whole length into a segment and a
 * place on it. The length is cached: handle edits, moves, added or removed points and a changed
 * closed flag outdate it, and get_Length works it out again and clears the dirty flag. Many tests
 * therefore call get_Length just to start from a clean path.
 */
#include "Game/Views/Presentation/BezierPath.h"
#include "Game/Views/Presentation/BezierPathPoint.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bezier_path_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Callers that depend on a path's length pass a wider tolerance, because that length is summed
// from samples and carries rounding.
void ExpectBezierVectorNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class BezierPathTest : public kestrum::test::GameFixture
{
protected:
    // Adds the points in the given order, which is the order the path walks them. The closed flag
    // comes last.
    BezierPath* NewPath(const std::vector<Vector3>& positions, bool closed = false)
    {
        auto* path = GameObject::New(corvane::String::New("Path"))->AddComponent<BezierPath>();
        for (const Vector3& position : positions)
            path->AddPointAt(position);
        path->set_Closed(closed);
        return path;
    }
    // A point of no path, at the position, with the handles as given (Broken, so neither mirrors).
    static BezierPathPoint* LoosePoint(Vector3 position, Vector3 incoming, Vector3 outgoing)
    {
        auto* holder = GameObject::New(corvane::String::New("Loose"));
        holder->get_transform()->set_position(position);
        auto* point = holder->AddComponent<BezierPathPoint>();
        point->handleStyle = HandleStyle::Broken;
        point->set_Handle1(incoming);
        point->set_Handle2(outgoing);
        return point;
    }
};

TEST_F(BezierPathTest, TheSegmentKindFollowsTheHandlesAndOnlyTheCurvedKindsClampTheParameter)
{
    const Vector3 none(0.0f, 0.0f, 0.0f);
    const Vector3 up(0.0f, 10.0f, 0.0f);
    // The handles that are not zero choose the formula: none gives a line, one a quadratic, both a
    // cubic. A line runs on past its ends, so 1.5 gives x = 15, while the curves stop at t = 0 and
    // 1. Quadratic at 0.5: 0.5 * (0, 10) + 0.25 * (10, 0) = (2.5, 5). Cubic at 0.25: the last two
    // weights are 0.140625 and 0.015625, so x = 1.5625.
    const struct
    {
        const char* kind;
        Vector3 startOutgoing;
        Vector3 endIncoming;
        float t;
        Vector3 expected;
    } cases[] = {
        {"straight", none, none, 0.5f, {5.0f, 0.0f, 0.0f}},
        {"straight past its end", none, none, 1.5f, {15.0f, 0.0f, 0.0f}},
        {"straight before its start", none, none, -0.5f, {-5.0f, 0.0f, 0.0f}},
        // The start's outgoing handle sits at (0, 10, 0) in the world.
        {"quadratic by the outgoing handle", up, none, 0.5f, {2.5f, 5.0f, 0.0f}},
        {"quadratic clamped", up, none, 1.5f, {10.0f, 0.0f, 0.0f}},
        // The end's incoming handle sits at (10, 10, 0) in the world.
        {"quadratic by the incoming handle", none, up, 0.5f, {7.5f, 5.0f, 0.0f}},
        {"cubic", up, up, 0.5f, {5.0f, 7.5f, 0.0f}},
        {"cubic at a quarter", up, up, 0.25f, {1.5625f, 5.625f, 0.0f}},
        {"cubic clamped below", up, up, -2.0f, {0.0f, 0.0f, 0.0f}},
        {"cubic at its end", up, up, 1.0f, {10.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Only the two handles that face each other matter for the segment from a to b; the outer
        // ones are left at zero.
        BezierPathPoint* a = LoosePoint({0.0f, 0.0f, 0.0f}, none, c.startOutgoing);
        BezierPathPoint* b = LoosePoint({10.0f, 0.0f, 0.0f}, c.endIncoming, none);
        ExpectBezierVectorNear(BezierPath::GetPoint(a, b, c.t), c.expected);
    }
}

TEST_F(BezierPathTest, PositionsGoByTheFractionOfTheLengthAcrossSegments)
{
    BezierPath* path = NewPath({{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 0.0f}});
    EXPECT_NEAR(path->get_Length(), 20.0f, 1e-3f);
    // The total is 20, so 0.25 means 5 units along the first segment and 0.75 means 15: all 10 of
    // the first and 5 up the second. Fractions below 0 or above 1 stop at the ends.
    const struct
    {
        float fraction;
        Vector3 expected;
    } cases[] = {{-1.0f, {0.0f, 0.0f, 0.0f}}, {0.0f, {0.0f, 0.0f, 0.0f}},   {0.25f, {5.0f, 0.0f, 0.0f}},
                 {0.5f, {10.0f, 0.0f, 0.0f}}, {0.75f, {10.0f, 5.0f, 0.0f}}, {1.0f, {10.0f, 10.0f, 0.0f}},
                 {3.0f, {10.0f, 10.0f, 0.0f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fraction);
        ExpectBezierVectorNear(path->GetPointAt(c.fraction), c.expected, 1e-3f);
    }
    // Two points ten units apart: the middle is half-way.
    ExpectBezierVectorNear(NewPath({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}})->GetPointAt(0.5f), {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(ErrorsContaining(""), 0);
}

TEST_F(BezierPathTest, AClosedPathWalksItsClosingSegmentBackToItsFirstPoint)
{
    const std::vector<Vector3> square = {
        {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 0.0f}};
    BezierPath* closed = NewPath(square, true);
    BezierPath* open = NewPath(square, false);
    EXPECT_NEAR(closed->get_Length(), 40.0f, 1e-3f);
    EXPECT_NEAR(open->get_Length(), 30.0f, 1e-3f);
    // The same fraction lands elsewhere because the closing side adds 10 to the length. At 0.875
    // the closed path has gone 35 units, halfway down its last side to (0, 5). The open one has
    // gone 26.25, which is 6.25 along its third side, at x = 3.75.
    const struct
    {
        float fraction;
        Vector3 onClosed;
        Vector3 onOpen;
    } cases[] = {
        {0.5f, {10.0f, 10.0f, 0.0f}, {10.0f, 5.0f, 0.0f}},
        {0.875f, {0.0f, 5.0f, 0.0f}, {3.75f, 10.0f, 0.0f}},
        {1.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fraction);
        ExpectBezierVectorNear(closed->GetPointAt(c.fraction), c.onClosed, 1e-3f);
        ExpectBezierVectorNear(open->GetPointAt(c.fraction), c.onOpen, 1e-3f);
    }
}

TEST_F(BezierPathTest, APathWithoutTwoPointsOrLengthAnswersItsFirstPointAndSaysSoOnce)
{
    // All four have length 0, so a fraction cannot be turned into a distance. The answer is the
    // first point, or the zero vector when there is none.
    const struct
    {
        const char* name;
        std::vector<Vector3> positions;
        bool closed;
        Vector3 expected;
    } cases[] = {
        {"no points", {}, false, {0.0f, 0.0f, 0.0f}},
        {"no points, closed", {}, true, {0.0f, 0.0f, 0.0f}},
        {"one point", {{3.0f, 4.0f, 5.0f}}, false, {3.0f, 4.0f, 5.0f}},
        {"two points in one place", {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}, false, {1.0f, 1.0f, 1.0f}},
    };
    // The log gathers over all rows, so the errors of a row are found by subtracting the earlier
    // total.
    int errorsBefore = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BezierPath* path = NewPath(c.positions, c.closed);
        EXPECT_EQ(path->get_Length(), 0.0f);
        // Three queries but one error: the path remembers that it has complained.
        for (float fraction : {0.5f, 0.25f, 0.0f})
        {
            const Vector3 answer = path->GetPointAt(fraction);
            // NaN is the one value that differs from itself, so this catches a 0/0 in the
            // fraction.
            EXPECT_FALSE(answer.x != answer.x) << "never a division by zero";
            ExpectBezierVectorNear(answer, c.expected);
        }
        EXPECT_EQ(ErrorsContaining("Bezier path") - errorsBefore, 1) << "once per path";
        errorsBefore = ErrorsContaining("Bezier path");
    }
}

TEST_F(BezierPathTest, SettingAHandleFollowsThePointsStyleAndMarksThePathDirtyOnlyWhenItChanges)
{
    const Vector3 value(1.0f, 2.0f, 3.0f);
    const Vector3 other(7.0f, 7.0f, 7.0f);
    // Setting a handle of a connected point mirrors the other through the point, so (1, 2, 3)
    // gives (-1, -2, -3). A point of style None turns Broken with its first handle, and from then
    // on the two are independent.
    const struct
    {
        HandleStyle style;
        Vector3 otherAfter;
        HandleStyle styleAfter;
    } cases[] = {{HandleStyle::Connected, {-1.0f, -2.0f, -3.0f}, HandleStyle::Connected},
                 {HandleStyle::None, other, HandleStyle::Broken},
                 {HandleStyle::Broken, other, HandleStyle::Broken}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.style));
        BezierPath* path = NewPath({{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
        for (bool firstHandle : {true, false})
        {
            SCOPED_TRACE(firstHandle ? "handle 1" : "handle 2");
            BezierPathPoint* point = path->get_Item(0);
            // The fields are written directly here, because the setters would mirror the other
            // handle or change the style.
            point->handleStyle = c.style;
            (firstHandle ? point->handle2 : point->handle1) = other;
            (firstHandle ? point->handle1 : point->handle2) = Vector3(0.0f, 0.0f, 0.0f);
            // Called for its side effect of clearing the dirty flag. Without a clean start the
            // later check for dirty would prove nothing.
            path->get_Length();
            ASSERT_FALSE(path->get_Dirty());
            firstHandle ? point->set_Handle1(value) : point->set_Handle2(value);
            ExpectBezierVectorNear(firstHandle ? point->get_Handle1() : point->get_Handle2(), value);
            ExpectBezierVectorNear(firstHandle ? point->get_Handle2() : point->get_Handle1(), c.otherAfter);
            EXPECT_EQ(point->handleStyle, c.styleAfter);
            EXPECT_TRUE(path->get_Dirty());

            path->get_Length();
            // The setter compares with the current value first, so writing an unchanged handle
            // does not force the length to be worked out again.
            firstHandle ? point->set_Handle1(value) : point->set_Handle2(value);
            EXPECT_FALSE(path->get_Dirty()) << "the same value again changes nothing";
        }
    }
}

TEST_F(BezierPathTest, GlobalHandlesGoThroughThePointsTransform)
{
    BezierPath* path = NewPath({{5.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
    BezierPathPoint* point = path->get_Item(0);
    // The point sits at (5, 0, 0), so the world position (5, 3, 0) is (0, 3, 0) relative to it.
    // Mirroring gives (0, -3, 0), which is (5, -3, 0) in the world.
    point->set_GlobalHandle2({5.0f, 3.0f, 0.0f});
    ExpectBezierVectorNear(point->get_Handle2(), {0.0f, 3.0f, 0.0f});
    // A new point's handles are connected.
    ExpectBezierVectorNear(point->get_Handle1(), {0.0f, -3.0f, 0.0f});
    ExpectBezierVectorNear(point->get_GlobalHandle1(), {5.0f, -3.0f, 0.0f});
}

TEST_F(BezierPathTest, TheCachedLengthFollowsPointsAddedRemovedMovedAndTheClosedFlag)
{
    BezierPath* path = NewPath({{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(path->get_Length(), 10.0f, 1e-4f);

    BezierPathPoint* added = path->AddPointAt({10.0f, 5.0f, 0.0f});
    // The suffix is the zero-based index, so the third point ends in 2.
    EXPECT_EQ(added->get_gameObject()->get_name()->ToUtf8(), std::string(BezierPath::kPointNamePrefix) + "2");
    EXPECT_EQ(added->get_transform()->get_parent(), path->get_transform());
    EXPECT_EQ(path->get_PointCount(), 3);
    EXPECT_NEAR(path->get_Length(), 15.0f, 1e-4f);

    path->set_Closed(false);
    EXPECT_FALSE(path->get_Dirty()) << "the same closed flag leaves the cache alone";
    path->set_Closed(true);
    EXPECT_TRUE(path->get_Dirty());
    // The closing side runs from (10, 5) back to the origin, and its length is the root of 100 +
    // 25.
    EXPECT_NEAR(path->get_Length(), 15.0f + std::sqrt(125.0f), 1e-3f);
    path->set_Closed(false);

    // Takes out the corner at (10, 0). What remains is the straight line from the origin to (10,
    // 5).
    path->RemovePoint(path->get_Item(1));
    EXPECT_EQ(path->get_PointCount(), 2);
    EXPECT_NEAR(path->get_Length(), std::sqrt(125.0f), 1e-3f);

    // A moved point is seen by its own per-frame look, once the path is clean.
    for (int32_t i = 0; i < path->get_PointCount(); ++i)
        path->get_Item(i)->Update();
    // The first look of a point may itself report a move, so the path is cleaned again before the
    // standing still is tested.
    path->get_Length();
    path->get_Item(1)->Update();
    EXPECT_FALSE(path->get_Dirty()) << "a point that stood still";
    path->get_Item(1)->set_Position({10.0f, 10.0f, 0.0f});
    // The move is noticed by comparing positions in the point's Update, so a frame has to pass
    // before the path is dirty.
    m_Loop->RunFrame();
    EXPECT_TRUE(path->get_Dirty());
    EXPECT_NEAR(path->get_Length(), 14.1421f, 1e-3f);
}

TEST_F(BezierPathTest, APointBelongsToOnePathAndIsFoundOnlyThere)
{
    BezierPath* first = NewPath({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    BezierPath* second = NewPath({{0.0f, 0.0f, 0.0f}});
    BezierPathPoint* moving = first->get_Item(1);
    EXPECT_EQ(first->IndexOf(moving), 1);
    EXPECT_EQ(second->IndexOf(moving), -1);
    EXPECT_EQ(second->IndexOf(nullptr), -1);

    // Takes the point out of the old path and appends it to the new one, so it is never listed in
    // both and its index there is 1.
    moving->set_Path(second);
    EXPECT_EQ(first->get_PointCount(), 1);
    EXPECT_EQ(first->IndexOf(moving), -1);
    EXPECT_EQ(second->IndexOf(moving), 1);
    EXPECT_EQ(moving->get_Path(), second);

    // Changing the returned array cannot reorder the path, though its elements are the same point
    // objects.
    corvane::Array<BezierPathPoint*>* copy = second->GetAnchorPoints();
    ASSERT_EQ(copy->get_Length(), 2);
    EXPECT_NE(copy, second->points) << "a copy, not the path's own array";
    EXPECT_EQ(copy->UncheckedAt(1), moving);
}

TEST_F(BezierPathTest, BinomialCoefficientsMatchPascalsTriangleUpToTwenty)
{
    // The lower number comes first: this is 4 choose 2.
    EXPECT_EQ(BezierPath::BinomialCoefficient(2, 4), 6);
    std::vector<int64_t> row = {1};
    for (int32_t n = 0; n <= 20; ++n)
    {
        for (int32_t k = 0; k <= n; ++k)
        {
            SCOPED_TRACE(testing::Message() << "n " << n << ", k " << k);
            EXPECT_EQ(BezierPath::BinomialCoefficient(k, n), row[k]);
        }
        // Outside 0 to n the coefficient is 0, not an error.
        EXPECT_EQ(BezierPath::BinomialCoefficient(-1, n), 0);
        EXPECT_EQ(BezierPath::BinomialCoefficient(n + 1, n), 0);
        // Starts filled with ones, so the two ends are right already and only the inner entries
        // are summed: 1 2 1 becomes 1 3 3 1.
        std::vector<int64_t> next(row.size() + 1, 1);
        for (size_t k = 1; k < row.size(); ++k)
            next[k] = row[k - 1] + row[k];
        row = next;
    }
    // The result fits in 64 bits but 60 factorial does not, so the coefficient cannot be worked
    // out from plain 64-bit factorials.
    EXPECT_EQ(BezierPath::BinomialCoefficient(30, 60), 118264581564861424);

    // Negative input gives 1, like 0. The value for 13 no longer fits in 32 bits, and 20 is the
    // largest whose factorial fits in a signed 64-bit integer.
    const struct
    {
        int32_t n;
        int64_t factorial;
    } factorials[] = {{-3, 1}, {0, 1}, {1, 1}, {5, 120}, {12, 479001600}, {13, 6227020800}, {20, 2432902008176640000}};
    for (const auto& c : factorials)
        EXPECT_EQ(BezierPath::Factorial(c.n), c.factorial) << c.n;
}

TEST_F(BezierPathTest, TheBernsteinFormOfDegreeThreeIsTheCubic)
{
    const Vector3 controls[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, {10.0f, 10.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    auto* array = corvane::Array<Vector3>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        array->UncheckedAt(i) = controls[i];
    // Includes values outside 0 to 1, so both forms must treat an out-of-range parameter alike.
    for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 0.8f, 1.0f, 2.0f})
    {
        SCOPED_TRACE(t);
        ExpectBezierVectorNear(BezierPath::GetBernsteinPoint(t, array),
                               BezierPath::GetCubicPoint(controls[0], controls[1], controls[2], controls[3], t));
    }
    // An empty or a null array of controls answers the zero vector.
    ExpectBezierVectorNear(BezierPath::GetBernsteinPoint(0.5f, corvane::Array<Vector3>::New(0)), {0, 0, 0});
    ExpectBezierVectorNear(BezierPath::GetBernsteinPoint(0.5f, nullptr), {0, 0, 0});
}

TEST_F(BezierPathTest, ASegmentsLengthIsAPolylineOfItsSamples)
{
    BezierPathPoint* a = LoosePoint({0.0f, 0.0f, 0.0f}, {0, 0, 0}, {0.0f, 10.0f, 0.0f});
    BezierPathPoint* b = LoosePoint({10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, {0, 0, 0});
    // Without at least one step there is nothing to add up, so the length is 0.
    EXPECT_EQ(BezierPath::ApproximateLength(a, b, -1), 0.0f);
    EXPECT_EQ(BezierPath::ApproximateLength(a, b, 0), 0.0f);
    // One step is the chord; more steps approach the curve's length from below.
    EXPECT_NEAR(BezierPath::ApproximateLength(a, b, 1), 10.0f, 1e-4f);
    // 200 is a multiple of 4, so the finer polyline passes through every sample of the coarse one
    // and cannot be shorter. The control polygon bounds both at 10 + 10 + 10 = 30.
    const float coarse = BezierPath::ApproximateLength(a, b, 4);
    const float fine = BezierPath::ApproximateLength(a, b, 200);
    EXPECT_GT(coarse, 10.0f);
    EXPECT_GT(fine, coarse);
    EXPECT_LT(fine, 30.0f) << "never longer than the control polygon";
}
}
