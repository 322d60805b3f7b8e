/*
 * Checks the sizes that horizontal, vertical and grid groups report and the places they give their
 * children, and how LayoutQuery reads those sizes. The usual path is to build a group under the
 * canvas, add children, call RunPass and then read sizes and insets; without the pass the results
 * would be stale. Inset measures from the left edge on axis 0 and from the top edge on axis 1. A
 * second fixture counts queued rebuilds instead, to show which property changes ask for a new
 * layout.
 */
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/Layout/LayoutTestSupport.h"
#include "UISystem/Layout/GridLayoutGroup.h"
#include "UISystem/Layout/HorizontalLayoutGroup.h"
#include "UISystem/Layout/LayoutElement.h"
#include "UISystem/Layout/LayoutQuery.h"
#include "UISystem/Layout/VerticalLayoutGroup.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;

namespace
{
// Keeps the object of the group made last, so that tests can add children to it or destroy it.
// NewGroup replaces that pointer without destroying the old object, which is why tests that build
// several groups destroy m_Group themselves first.
class LayoutGroupTest : public layout_test::LayoutTest
{
protected:
    template<class Group>
    Group* NewGroup(Vector2 size)
    {
        m_Group = NewRect("Group", m_Canvas, size);
        return m_Group->AddComponent<Group>();
    }

    // Children of the cell group, each a plain rect.
    std::vector<RectTransform*> NewChildren(int32_t count)
    {
        // The children are parented to m_Group, so NewGroup has to run before this. The order in
        // the vector is the order of creation, which is also the order in which a group places
        // them.
        std::vector<RectTransform*> children;
        for (int32_t i = 0; i < count; ++i)
            children.push_back(RectOf(NewRect(("Child" + std::to_string(i)).c_str(), m_Group, Vector2(5, 5))));
        return children;
    }

    GameObject* m_Group = nullptr;
};

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenAreLeftOutAndOneNonIgnoringComponentKeepsAChildIn)
{
    auto* group = NewGroup<HorizontalLayoutGroup>(Vector2(300, 100));
    RectTransform* plain = RectOf(NewRect("Plain", m_Group, Vector2(5, 5)));
    NewRect("Inactive", m_Group, Vector2(5, 5))->SetActive(false);
    NewRect("Ignored", m_Group, Vector2(5, 5))->AddComponent<LayoutElement>()->set_ignoreLayout(true);
    // One component asks to be ignored and the other does not. A single non-ignoring component is
    // enough to keep the child in, whereas AllIgnore below has none and drops out.
    GameObject* bothWays = NewRect("BothWays", m_Group, Vector2(5, 5));
    bothWays->AddComponent<LayoutElement>()->set_ignoreLayout(true);
    bothWays->AddComponent<LayoutElement>();
    GameObject* allIgnore = NewRect("AllIgnore", m_Group, Vector2(5, 5));
    allIgnore->AddComponent<LayoutElement>()->set_ignoreLayout(true);
    allIgnore->AddComponent<LayoutElement>()->set_ignoreLayout(true);
    RunPass();
    // This has to be an ASSERT: the lines below read items 0 and 1 and must not run on a shorter
    // list.
    ASSERT_EQ(group->get_rectChildren()->get_Count(), 2);
    EXPECT_EQ(group->get_rectChildren()->get_Item(0), plain);
    EXPECT_EQ(group->get_rectChildren()->get_Item(1), RectOf(bothWays));
}

TEST_F(LayoutGroupTest, TheStartOffsetIsThePaddingPlusTheAlignmentsShareOfTheSurplus)
{
    auto* group = NewGroup<HorizontalLayoutGroup>(Vector2(200, 100));
    group->get_padding()->set_left(5);
    group->get_padding()->set_right(3);
    group->get_padding()->set_top(7);
    group->get_padding()->set_bottom(1);
    // The alignment number reads as a 3 by 3 table: the remainder by 3 picks left, centre or
    // right, and the quotient picks top, middle or bottom. The padding takes 8 on each axis, so a
    // required 172 by 72 leaves a surplus of 20 on both. Alignment 4 adds half of it, 5 + 10 = 15
    // and 7 + 10 = 17, and alignment 8 adds the whole, 25 and 27. In the overflow row the surplus
    // is 200 - 8 - 222 = -30, which gives 5 - 30 = -25.
    const struct
    {
        int32_t alignment;
        float requiredX, requiredY;
        float expectedX, expectedY;
    } rows[] = {
        {0, 172.0f, 72.0f, 5.0f, 7.0f},
        {4, 172.0f, 72.0f, 15.0f, 17.0f},
        {8, 172.0f, 72.0f, 25.0f, 27.0f},
        {2, 100.0f, 0.0f, 97.0f, 7.0f},
        {6, 100.0f, 0.0f, 5.0f, 99.0f},
        // Content larger than the rect starts before the padding by the whole overflow.
        {8, 222.0f, 122.0f, -25.0f, -23.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.alignment);
        group->set_childAlignment(row.alignment);
        // The offset is worked out from the rect, padding and alignment at the time of the call,
        // so neither children nor a pass are needed here.
        EXPECT_FLOAT_EQ(group->GetStartOffset(0, row.requiredX), row.expectedX);
        EXPECT_FLOAT_EQ(group->GetStartOffset(1, row.requiredY), row.expectedY);
    }
}

TEST_F(LayoutGroupTest, AGridFillsRowsFromTheStartCornerInTheColumnsThatFit)
{
    const struct
    {
        // The start corner is where child 0 goes, and the start axis is the direction filled
        // first: 0 runs along a row, 1 down a column. With corner 3, child 0 sits in the last
        // column of the last row and child 6 ends up alone in the top row.
        int32_t startCorner, startAxis;
        // Column and row of children 0, 1, 3 and 6 of seven.
        int32_t cells[4][2];
    } rows[] = {
        {0, 0, {{0, 0}, {1, 0}, {0, 1}, {0, 2}}},
        {3, 0, {{2, 2}, {1, 2}, {2, 1}, {2, 0}}},
        {1, 0, {{2, 0}, {1, 0}, {2, 1}, {2, 2}}},
        {0, 1, {{0, 0}, {0, 1}, {1, 0}, {2, 0}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "corner " << row.startCorner << " axis " << row.startAxis);
        auto* grid = NewGroup<GridLayoutGroup>(Vector2(350, 350));
        // The cell size stays at its default, which the size checks below show to be 100 by 100.
        // With the gap of 10, cells therefore repeat every 110.
        grid->set_spacing(Vector2(10, 10));
        grid->set_startCorner(row.startCorner);
        grid->set_startAxis(row.startAxis);
        std::vector<RectTransform*> children = NewChildren(7);
        RunPass();
        // (350 + 10) / 110 holds 3 columns; 7 children take 3 rows.
        EXPECT_FLOAT_EQ(grid->get_preferredHeight(), 320.0f);
        // Child 0 shows the corner, child 1 the direction of filling, child 3 the step to the
        // second line and child 6 the step to the third.
        const int32_t probed[] = {0, 1, 3, 6};
        for (int32_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(probed[i]);
            EXPECT_FLOAT_EQ(Inset(children[probed[i]], 0), 110.0f * row.cells[i][0]);
            EXPECT_FLOAT_EQ(Inset(children[probed[i]], 1), 110.0f * row.cells[i][1]);
            EXPECT_FLOAT_EQ(Size(children[probed[i]], 0), 100.0f);
            EXPECT_FLOAT_EQ(Size(children[probed[i]], 1), 100.0f);
        }
        // The next row builds a new group and overwrites m_Group, so this one has to go while the
        // pointer still leads to it.
        KestrumEngine::Object::DestroyImmediate(m_Group);
    }
}

TEST_F(LayoutGroupTest, TheGridReportsItsWidthFromTheConstraintAndAlignsTheUsedBlock)
{
    auto* grid = NewGroup<GridLayoutGroup>(Vector2(400, 400));
    grid->get_padding()->set_left(4);
    grid->get_padding()->set_right(6);
    grid->set_spacing(Vector2(10, 0));
    NewChildren(5);
    RunPass();
    // Flexible: one column at least, ceil(sqrt(5)) = 3 preferred.
    EXPECT_FLOAT_EQ(grid->get_minWidth(), 110.0f);
    // Three columns of 100, two gaps of 10 and the padding of 10.
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 330.0f);
    // -1 means that the grid has no opinion on stretching, unlike 0, which is an answer that a
    // query can pick.
    EXPECT_FLOAT_EQ(grid->get_flexibleWidth(), -1.0f);

    // Three fixed columns with two children: the block is two cells wide, centred.
    KestrumEngine::Object::DestroyImmediate(m_Group);
    // The new grid starts from default values, so the padding and spacing set above no longer
    // apply.
    grid = NewGroup<GridLayoutGroup>(Vector2(400, 400));
    grid->set_constraint(1);
    grid->set_constraintCount(3);
    grid->set_childAlignment(1);
    std::vector<RectTransform*> children = NewChildren(2);
    RunPass();
    // The reported width comes from the fixed count of 3 columns, although the two children fill
    // only two. Alignment uses the filled block instead: (400 - 200) / 2 = 100.
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 300.0f);
    EXPECT_FLOAT_EQ(Inset(children[0], 0), 100.0f);
    EXPECT_FLOAT_EQ(Inset(children[1], 0), 200.0f);
}

TEST_F(LayoutGroupTest, GridCountsStayWholeWithZeroCellsAndZeroOrHugeCounts)
{
    auto* grid = NewGroup<GridLayoutGroup>(Vector2(350, 350));
    // The setter raises anything below 1 to 1 and does not reject the call.
    grid->set_constraintCount(0);
    EXPECT_EQ(grid->get_constraintCount(), 1);
    grid->set_constraintCount(-4);
    EXPECT_EQ(grid->get_constraintCount(), 1);

    // Stored data may still hold 0: it counts as one column.
    grid->m_ConstraintCount = 0;
    grid->set_constraint(1);
    std::vector<RectTransform*> children = NewChildren(3);
    RunPass();
    // Three children in one column: 100 wide, 3 * 100 = 300 high, and the third child starts at
    // 200.
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 100.0f);
    EXPECT_FLOAT_EQ(grid->get_preferredHeight(), 300.0f);
    EXPECT_FLOAT_EQ(Inset(children[2], 1), 200.0f);
    // Constraint 2 fixes the rows instead of the columns. The stored 0 counts as one row here too,
    // so the same three children now lie side by side.
    grid->set_constraint(2);
    RunPass();
    EXPECT_FLOAT_EQ(grid->get_preferredHeight(), 100.0f);
    EXPECT_FLOAT_EQ(Inset(children[2], 0), 200.0f);

    // Cells and gaps that take no room: everything in one row at one place, one row reported.
    grid->set_constraint(0);
    // Cell plus gap is 0, so the number of columns cannot be found by dividing the width by it.
    grid->set_cellSize(Vector2(0, 0));
    RunPass();
    EXPECT_FLOAT_EQ(grid->get_preferredHeight(), 0.0f);
    for (RectTransform* child : children)
    {
        EXPECT_FLOAT_EQ(Inset(child, 0), 0.0f);
        EXPECT_FLOAT_EQ(Inset(child, 1), 0.0f);
    }
    // Here cell plus gap is -10 + 5 = -5. The test asks only for a finite height, not for a
    // particular arrangement.
    grid->set_cellSize(Vector2(-10, 0));
    grid->set_spacing(Vector2(5, 0));
    RunPass();
    EXPECT_TRUE(std::isfinite(grid->get_preferredHeight()));

    // A width far beyond the int range over a tiny cell holds every child in one row.
    RectOf(m_Group)->set_sizeDelta(Vector2(1e12f, 350));
    // The quotient is about 1e12 / 0.001 = 1e15 columns. Converting a float that large to a 32-bit
    // int is undefined in C++, so the count has to be limited before the conversion. One row of 10
    // shows that it was not turned into a small or negative number.
    grid->set_cellSize(Vector2(0.001f, 10));
    grid->set_spacing(Vector2(0, 0));
    RunPass();
    EXPECT_FLOAT_EQ(grid->get_preferredHeight(), 10.0f);
    EXPECT_FLOAT_EQ(Inset(children[2], 1), 0.0f);
}

TEST_F(LayoutGroupTest, AHorizontalGroupSharesTheSurplusByFlexibilityOrAlignsTheBlock)
{
    // Two children of 100 and a gap of 10 leave 90 of the 300. Without expansion the alignment
    // shifts the block: by 90 at the right, by 45 in the centre. With expansion each child grows
    // by 45 to 145, so the second starts at 145 + 10 = 155 and alignment 2 has nothing left to
    // shift.
    const struct
    {
        bool forceExpandWidth;
        int32_t alignment;
        float x0, x1, width;
    } rows[] = {
        {false, 0, 0.0f, 110.0f, 100.0f},
        {false, 2, 90.0f, 200.0f, 100.0f},
        {false, 1, 45.0f, 155.0f, 100.0f},
        {true, 2, 0.0f, 155.0f, 145.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.forceExpandWidth << " " << row.alignment);
        auto* group = NewGroup<HorizontalLayoutGroup>(Vector2(300, 100));
        group->set_spacing(10.0f);
        group->set_childForceExpandWidth(row.forceExpandWidth);
        group->set_childAlignment(row.alignment);
        // The two vectors are the minimum and the preferred size. -1 leaves the height without an
        // opinion, so only the width is under test.
        LayoutElement* first = NewSizedChild("First", m_Group, Vector2(100, -1), Vector2(100, -1));
        LayoutElement* second = NewSizedChild("Second", m_Group, Vector2(100, -1), Vector2(100, -1));
        RunPass();
        EXPECT_FLOAT_EQ(group->get_preferredWidth(), 210.0f);
        // Forced expansion raises the flexible width of each child to at least 1, so two children
        // add up to 2.
        EXPECT_FLOAT_EQ(group->get_flexibleWidth(), row.forceExpandWidth ? 2.0f : 0.0f);
        EXPECT_FLOAT_EQ(Inset(RectOf(first->get_gameObject()), 0), row.x0);
        EXPECT_FLOAT_EQ(Inset(RectOf(second->get_gameObject()), 0), row.x1);
        EXPECT_FLOAT_EQ(Size(RectOf(first->get_gameObject()), 0), row.width);
        EXPECT_FLOAT_EQ(Size(RectOf(second->get_gameObject()), 0), row.width);
        KestrumEngine::Object::DestroyImmediate(m_Group);
    }
}

TEST_F(LayoutGroupTest, AcrossTheLineChildrenFillTheDepthOrTakeTheirPreferredSizeAligned)
{
    auto* group = NewGroup<HorizontalLayoutGroup>(Vector2(300, 100));
    group->get_padding()->set_top(10);
    group->get_padding()->set_bottom(10);
    group->set_childAlignment(4);
    RectTransform* child = RectOf(NewSizedChild("Child", m_Group, Vector2(-1, 20), Vector2(-1, 30))->get_gameObject());
    RunPass();
    // The child fills what the padding leaves, 100 - 10 - 10 = 80, because expansion in height is
    // on until it is switched off below.
    EXPECT_FLOAT_EQ(Size(child, 1), 80.0f);
    EXPECT_FLOAT_EQ(Inset(child, 1), 10.0f);
    // The preferred height of the child plus the padding, 30 + 20. It does not depend on the 80
    // that the child was given.
    EXPECT_FLOAT_EQ(group->get_preferredHeight(), 50.0f);

    group->set_childForceExpandHeight(false);
    RunPass();
    EXPECT_FLOAT_EQ(Size(child, 1), 30.0f);
    // With a height of 30, a surplus of 50 remains inside the padding. Alignment 4 puts half of it
    // above: 10 + 25 = 35.
    EXPECT_FLOAT_EQ(Inset(child, 1), 35.0f);
}

TEST_F(LayoutGroupTest, AVerticalGroupBetweenItsMinimumAndPreferredInterpolatesEveryChild)
{
    // The height of 80 is chosen to lie between the summed minimums, 20 + 10 = 30, and the summed
    // preferred heights, 60 + 50 = 110.
    auto* group = NewGroup<VerticalLayoutGroup>(Vector2(100, 80));
    group->set_childForceExpandHeight(false);
    RectTransform* top = RectOf(NewSizedChild("Top", m_Group, Vector2(-1, 20), Vector2(-1, 60))->get_gameObject());
    RectTransform* bottom =
        RectOf(NewSizedChild("Bottom", m_Group, Vector2(-1, 10), Vector2(-1, 50))->get_gameObject());
    RunPass();
    EXPECT_FLOAT_EQ(group->get_minHeight(), 30.0f);
    EXPECT_FLOAT_EQ(group->get_preferredHeight(), 110.0f);
    // (80 - 30) / (110 - 30) of the way from minimum to preferred.
    const float t = 50.0f / 80.0f;
    EXPECT_FLOAT_EQ(Size(top, 1), 20.0f + 40.0f * t);
    EXPECT_FLOAT_EQ(Size(bottom, 1), 10.0f + 40.0f * t);
    EXPECT_FLOAT_EQ(Inset(bottom, 1), 20.0f + 40.0f * t);
    // Across, the children fill the width.
    EXPECT_FLOAT_EQ(Size(top, 0), 100.0f);

    // Below the minimum, children keep their minimum and overflow.
    RectOf(m_Group)->set_sizeDelta(Vector2(100, 10));
    // The fraction is held at 0 below the minimum. Going on with (10 - 30) / 80 = -0.25 would
    // shrink the top child to 10.
    RunPass();
    EXPECT_FLOAT_EQ(Size(top, 1), 20.0f);
    EXPECT_FLOAT_EQ(Inset(bottom, 1), 20.0f);
}

TEST_F(LayoutGroupTest, AnEmptyGroupReportsItsPadding)
{
    // With no children the sums consist of the padding alone: 1 + 2 = 3 across and 3 + 4 = 7 down.
    // The flexible sizes are 0 and not -1, so an empty group still gives an answer.
    auto* group = NewGroup<HorizontalLayoutGroup>(Vector2(300, 100));
    group->get_padding()->set_left(1);
    group->get_padding()->set_right(2);
    group->get_padding()->set_top(3);
    group->get_padding()->set_bottom(4);
    RunPass();
    EXPECT_EQ(group->get_minWidth(), 3.0f);
    EXPECT_EQ(group->get_preferredWidth(), 3.0f);
    EXPECT_EQ(group->get_flexibleWidth(), 0.0f);
    EXPECT_EQ(group->get_minHeight(), 7.0f);
    EXPECT_EQ(group->get_preferredHeight(), 7.0f);
    EXPECT_EQ(group->get_flexibleHeight(), 0.0f);
}

TEST_F(LayoutGroupTest, TheLayoutQueryTakesTheHighestPriorityAndNeverPrefersBelowTheMinimum)
{
    auto* group = NewGroup<HorizontalLayoutGroup>(Vector2(300, 100));
    // The minimum of 50 is set above the preferred 20 on purpose, so the query has to answer 50.
    LayoutElement* child = NewSizedChild("Child", m_Group, Vector2(50, -1), Vector2(20, -1));
    // The group works out its own sizes during a pass. The queries on m_Group below read those
    // stored results.
    RunPass();
    EXPECT_EQ(LayoutQuery::GetPreferredSize(RectOf(child->get_gameObject()), 0), 50.0f);
    EXPECT_EQ(LayoutQuery::GetFlexibleSize(RectOf(child->get_gameObject()), 0), 0.0f);

    // On the group's own object, an element (priority 1) saying 0 wins over the group's 50.
    EXPECT_EQ(LayoutQuery::GetPreferredSize(RectOf(m_Group), 0), 50.0f);
    auto* over = m_Group->AddComponent<LayoutElement>();
    over->set_preferredWidth(0.0f);
    // The minimum has to be overridden as well. The preferred size is never given below the
    // minimum, so the group's minimum of 50 would otherwise hide the preferred 0.
    over->set_minWidth(0.0f);
    EXPECT_EQ(LayoutQuery::GetPreferredSize(RectOf(m_Group), 0), 0.0f);
    // A disabled one has no say.
    over->set_enabled(false);
    EXPECT_EQ(LayoutQuery::GetPreferredSize(RectOf(m_Group), 0), 50.0f);
    // A missing rect is answered with 0.
    EXPECT_EQ(LayoutQuery::GetMinSize(nullptr, 0), 0.0f);
    (void)group;
}
}

namespace
{
// Widths and heights travel up from the cells to the outer group before any rect is placed. A
// parent measured before its rows would work with old values.
TEST_F(LayoutGroupTest, NestedGroupsAreMeasuredFromTheInsideAndPlacedFromTheOutside)
{
    auto* outer = NewGroup<VerticalLayoutGroup>(Vector2(300, 200));
    GameObject* outerHost = m_Group;
    std::vector<RectTransform*> rows;
    std::vector<RectTransform*> cells;
    for (const char* name : {"RowA", "RowB"})
    {
        GameObject* row = NewRect(name, outerHost, Vector2(1, 1));
        // Without expansion in width the cells stay 50 wide, so the right one starts at 50 even
        // though its row is stretched to 300.
        row->AddComponent<HorizontalLayoutGroup>()->set_childForceExpandWidth(false);
        rows.push_back(RectOf(row));
        // The cells are stored row by row, which makes cells[3] the right cell of RowB.
        for (const char* cell : {"Left", "Right"})
            cells.push_back(RectOf(NewSizedChild(cell, row, Vector2(-1, -1), Vector2(50, 40))->get_gameObject()));
    }
    RunPass();
    // Each row prefers 40 high; the 120 left over is shared out equally.
    EXPECT_FLOAT_EQ(outer->get_preferredHeight(), 80.0f);
    EXPECT_FLOAT_EQ(outer->get_preferredWidth(), 100.0f);
    // 40 preferred plus half of the 120 left over.
    EXPECT_FLOAT_EQ(Size(rows[1], 1), 100.0f);
    EXPECT_FLOAT_EQ(Inset(rows[1], 1), 100.0f);
    EXPECT_FLOAT_EQ(Size(rows[1], 0), 300.0f);
    EXPECT_FLOAT_EQ(Inset(cells[3], 0), 50.0f);
    EXPECT_FLOAT_EQ(Size(cells[3], 0), 50.0f);
    EXPECT_FLOAT_EQ(Size(cells[3], 1), 100.0f);

    // A change deep inside lays the whole chain out again in the next pass.
    cells[3]->get_gameObject()->GetComponent<LayoutElement>()->set_preferredHeight(70.0f);
    RunPass();
    // RowB now prefers 70, so 40 + 70 = 110 is used and 90 is left. Each row gets 45 more: 85 and
    // 115.
    EXPECT_FLOAT_EQ(outer->get_preferredHeight(), 110.0f);
    EXPECT_FLOAT_EQ(Size(rows[0], 1), 85.0f);
    EXPECT_FLOAT_EQ(Size(rows[1], 1), 115.0f);
}
}

namespace layout_group_property_tests
{
using KestrumEngine::RectOffset;
using KestrumEngine::Vector2;

// Measures whether a setter asks for a new layout by counting queue entries, without looking at
// any sizes.
class LayoutGroupPropertyTest : public layout_test::LayoutTest
{
protected:
    // The layout rebuilds queued since the last call; the queue is emptied.
    static int32_t TakeQueuedLayouts()
    {
        RebuildQueue* queue = CanvasRebuildRegistry::get_instance()->m_LayoutQueue;
        // The count has to be read before the pass runs, since the pass empties the queue.
        const int32_t count = queue->get_Count();
        CanvasRebuildRegistry::get_instance()->RunRebuildPass();
        return count;
    }
};

TEST_F(LayoutGroupPropertyTest, OnlyAChangedValueMarksTheLayoutAndThenOnce)
{
    // Both groups sit directly on the canvas, so each is its own layout root and a change to one
    // queues exactly one entry.
    auto* grid = NewRect("Grid", m_Canvas, Vector2(100, 100))->AddComponent<GridLayoutGroup>();
    auto* line = NewRect("Line", m_Canvas, Vector2(100, 100))->AddComponent<HorizontalLayoutGroup>();
    const float nan = std::nanf("");
    RectOffset* insets = RectOffset::New();
    struct Case
    {
        const char* what;
        // Puts the property into a known state. What this queues is thrown away before the tested
        // setter runs.
        std::function<void()> before;
        std::function<void()> set;
        int32_t marked;
    };
    // The comparison is exact, with two special cases: NaN equals NaN, and 0 equals -0. 10.000001f
    // is the next float above 10 and already counts as a change. Counts are raised to 1 before
    // they are compared, so 0 over 1 changes nothing while -3 over 2 does. Paddings are compared
    // as objects, so a different one marks the layout even though no value was set on either.
    const Case cases[] = {
        {"same spacing", [&] { line->set_spacing(4.0f); }, [&] { line->set_spacing(4.0f); }, 0},
        {"new spacing", [&] { line->set_spacing(4.0f); }, [&] { line->set_spacing(5.0f); }, 1},
        {"NaN to NaN", [&] { line->set_spacing(nan); }, [&] { line->set_spacing(nan); }, 0},
        {"0 to -0", [&] { line->set_spacing(0.0f); }, [&] { line->set_spacing(-0.0f); }, 0},
        {"same cell size", [&] { grid->set_cellSize(Vector2(10, 10)); }, [&] { grid->set_cellSize(Vector2(10, 10)); },
         0},
        {"cell size nearer than the approximate bound", [&] { grid->set_cellSize(Vector2(10, 10)); },
         [&] { grid->set_cellSize(Vector2(10.000001f, 10)); }, 1},
        {"same constraint", [&] { grid->set_constraint(1); }, [&] { grid->set_constraint(1); }, 0},
        {"count 0 over 1", [&] { grid->set_constraintCount(1); }, [&] { grid->set_constraintCount(0); }, 0},
        {"count -3 over 2", [&] { grid->set_constraintCount(2); }, [&] { grid->set_constraintCount(-3); }, 1},
        {"the same padding", [&] { line->set_padding(insets); }, [&] { line->set_padding(insets); }, 0},
        {"another padding", [&] { line->set_padding(insets); }, [&] { line->set_padding(RectOffset::New()); }, 1},
        {"padding to null", [&] { line->set_padding(insets); }, [&] { line->set_padding(nullptr); }, 1},
        {"null to null", [&] { line->set_padding(nullptr); }, [&] { line->set_padding(nullptr); }, 0},
        {"null to padding", [&] { line->set_padding(nullptr); }, [&] { line->set_padding(insets); }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.before();
        // Empties the queue, so that the count below belongs to the tested setter alone.
        TakeQueuedLayouts();
        c.set();
        EXPECT_EQ(TakeQueuedLayouts(), c.marked);
    }
    // The last count given to the grid was -3, so this value does not come from a default.
    EXPECT_EQ(grid->get_constraintCount(), 1) << "a count below 1 is stored as 1";
}

TEST_F(LayoutGroupPropertyTest, ANullPaddingIsStoredAndLaysOutAsNoPadding)
{
    GameObject* host = NewRect("Stack", m_Canvas, Vector2(200, 100));
    auto* group = host->AddComponent<HorizontalLayoutGroup>();
    group->get_padding()->set_left(7);
    RectTransform* cell = RectOf(NewSizedChild("Cell", host, Vector2(-1, -1), Vector2(30, 20))->get_gameObject());
    RunPass();
    EXPECT_FLOAT_EQ(Inset(cell, 0), 7.0f);
    // The cell prefers 30 and the left padding adds 7.
    EXPECT_FLOAT_EQ(group->get_preferredWidth(), 37.0f);

    // Null replaces the padding object and is not swapped for an empty one. Code that reads the
    // padding therefore has to treat null as 0 on all edges.
    group->set_padding(nullptr);
    EXPECT_EQ(group->get_padding(), nullptr);
    RunPass();
    EXPECT_FLOAT_EQ(Inset(cell, 0), 0.0f) << "the cell starts at the left edge";
    EXPECT_FLOAT_EQ(group->get_preferredWidth(), 30.0f) << "nothing added for the edges";
}
}
