#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Widgets/KitGrid.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_grid_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// A grid of plain child objects (no widgets), inactive until a test has set it up.
class KitGridTest : public kestrum::test::KitSceneTest
{
protected:
    KitGrid* NewGrid(int32_t children)
    {
        m_Cells.clear();
        GameObject* host = NewHost("Grid");
        host->SetActive(false);
        auto* grid = host->AddComponent<KitGrid>();
        grid->cellSizeX = 100.0f;
        grid->cellSizeY = 50.0f;
        for (int32_t i = 0; i < children; ++i)
        {
            GameObject* cell = NewHost(("Cell" + std::to_string(i)).c_str());
            cell->get_transform()->set_parent(host->get_transform());
            m_Cells.push_back(cell->get_transform());
        }
        return grid;
    }
    void Start(KitGrid* grid)
    {
        grid->get_gameObject()->SetActive(true);
        m_Loop->RunFrame();
    }
    Vector2 At(size_t cell)
    {
        const Vector3 p = m_Cells[cell]->get_localPosition();
        return Vector2(p.x, p.y);
    }

    std::vector<KestrumEngine::Transform*> m_Cells;
};

TEST_F(KitGridTest, CellsFillInRowsOrColumnsAroundThePivot)
{
    const struct
    {
        GridAxis axis;
        int32_t perLine;
        int32_t pivot;
        std::vector<Vector2> places;
    } cases[] = {
        {GridAxis::RowsFirst, 2, 0, {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}},
        // The centre pivot: maxX 1 and maxY 2 shift every cell by (-50, +50).
        {GridAxis::RowsFirst, 2, 4, {{-50, 50}, {50, 50}, {-50, 0}, {50, 0}, {-50, -50}}},
        {GridAxis::ColumnsFirst, 2, 0, {{0, 0}, {0, -50}, {100, 0}, {100, -50}, {200, 0}}},
        {GridAxis::RowsFirst, 0, 0, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
        {GridAxis::ColumnsFirst, 0, 0, {{0, 0}, {0, -50}, {0, -100}, {0, -150}, {0, -200}}},
        // Bottom-right pivot of one column: the block ends at the origin.
        {GridAxis::ColumnsFirst, 0, 8, {{0, 200}, {0, 150}, {0, 100}, {0, 50}, {0, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "axis " << static_cast<int>(c.axis) << ", per line " << c.perLine
                                        << ", pivot " << c.pivot);
        KitGrid* grid = NewGrid(5);
        grid->layoutAxis = static_cast<int32_t>(c.axis);
        grid->perLine = c.perLine;
        grid->gridPivot = c.pivot;
        Start(grid);
        for (size_t i = 0; i < c.places.size(); ++i)
        {
            EXPECT_FLOAT_EQ(At(i).x, c.places[i].x) << "cell " << i;
            EXPECT_FLOAT_EQ(At(i).y, c.places[i].y) << "cell " << i;
        }
        EXPECT_FALSE(grid->get_enabled()) << "the grid switches itself off after the layout";
    }
}

TEST_F(KitGridTest, SortingChangesWhichChildTakesTheFirstCell)
{
    KitGrid* grid = NewGrid(3);
    m_Cells[0]->set_localPosition(Vector3(5, -10, 0));
    m_Cells[1]->set_localPosition(Vector3(-3, 30, 0));
    m_Cells[2]->set_localPosition(Vector3(1, 20, 0));
    grid->childOrder = static_cast<int32_t>(GridOrder::ByY);
    grid->get_gameObject()->SetActive(true);
    KitGrid::Children* byY = grid->ChildList();
    ASSERT_EQ(byY->count, 3);
    EXPECT_EQ(byY->GetAt(0), m_Cells[1]) << "largest y first";
    EXPECT_EQ(byY->GetAt(2), m_Cells[0]);
    grid->childOrder = static_cast<int32_t>(GridOrder::ByX);
    EXPECT_EQ(grid->ChildAt(0), m_Cells[1]);
    EXPECT_EQ(grid->ChildAt(3), nullptr);
    grid->childOrder = static_cast<int32_t>(GridOrder::ByName);
    m_Cells[0]->get_gameObject()->set_name(corvane::String::New("Zed"));
    EXPECT_EQ(grid->IndexOfChild(m_Cells[0]), 2);
    grid->layoutAxis = static_cast<int32_t>(GridAxis::SnapToCells);
    EXPECT_EQ(grid->IndexOfChild(m_Cells[0]), 0) << "snapping keeps the hierarchy order";
}

TEST_F(KitGridTest, OldSortedDataLaysOutByName)
{
    KitGrid* grid = NewGrid(2);
    m_Cells[0]->get_gameObject()->set_name(corvane::String::New("B"));
    m_Cells[1]->get_gameObject()->set_name(corvane::String::New("A"));
    grid->legacySorted = true;
    grid->perLine = 1;
    Start(grid);
    EXPECT_FALSE(grid->legacySorted);
    EXPECT_EQ(grid->childOrder, static_cast<int32_t>(GridOrder::ByName));
    EXPECT_FLOAT_EQ(At(1).y, 0.0f) << "A first";
    EXPECT_FLOAT_EQ(At(0).y, -50.0f);
}

TEST_F(KitGridTest, SnappingRoundsEachChildToTheRaster)
{
    KitGrid* grid = NewGrid(2);
    grid->layoutAxis = static_cast<int32_t>(GridAxis::SnapToCells);
    m_Cells[0]->set_localPosition(Vector3(149, -26, 7));
    m_Cells[1]->set_localPosition(Vector3(250, 25, 0));
    Start(grid);
    EXPECT_EQ(m_Cells[0]->get_localPosition(), Vector3(100, -50, 7));
    EXPECT_EQ(m_Cells[1]->get_localPosition(), Vector3(200, 0, 0)) << "halves go to the even cell";
}

TEST_F(KitGridTest, InactiveChildrenAreLeftOutOnlyWhenAskedAndStillShifted)
{
    KitGrid* grid = NewGrid(3);
    m_Cells[1]->get_gameObject()->SetActive(false);
    m_Cells[1]->set_localPosition(Vector3(1000, 0, 0));
    grid->skipInactive = true;
    grid->gridPivot = 2;
    Start(grid);
    // Two cells in one row: maxX 1, so the top-right pivot shifts all children by -100 in x.
    EXPECT_EQ(At(0), Vector2(-100, 0));
    EXPECT_EQ(At(2), Vector2(0, 0));
    EXPECT_EQ(At(1), Vector2(900, 0)) << "the left-out child is shifted with the rest";
}

TEST_F(KitGridTest, RequestsAppendAndDetachLayOutAgain)
{
    KitGrid* grid = NewGrid(2);
    Start(grid);
    grid->set_RelayoutNow(false);
    EXPECT_FALSE(grid->get_enabled()) << "false requests nothing";

    GameObject* extra = NewHost("Extra");
    grid->AppendChild(extra->get_transform(), true);
    EXPECT_EQ(extra->get_transform()->get_parent(), grid->get_transform());
    EXPECT_EQ(extra->get_transform()->get_localPosition(), Vector3(200, 0, 0));

    EXPECT_TRUE(grid->DetachChild(m_Cells[0]));
    EXPECT_EQ(m_Cells[1]->get_localPosition(), Vector3(0, 0, 0)) << "the rest moves up";
    EXPECT_EQ(m_Cells[0]->get_parent(), grid->get_transform()) << "the hierarchy is not changed";
    EXPECT_FALSE(grid->DetachChild(NewHost("Stranger")->get_transform()));

    m_Cells[1]->set_localPosition(Vector3(33, 33, 0));
    grid->set_RelayoutNow(true);
    EXPECT_TRUE(grid->layoutPending);
    m_Loop->RunFrame();
    EXPECT_FALSE(grid->layoutPending);
    EXPECT_FALSE(grid->get_enabled());
    EXPECT_EQ(m_Cells[1]->get_localPosition(), Vector3(100, 0, 0));
}

TEST_F(KitGridTest, SpringsCarryChildrenOnlyAfterTheFirstLayout)
{
    KitGrid* grid = NewGrid(2);
    grid->springMove = true;
    grid->gridPivot = 4;
    Start(grid);
    EXPECT_EQ(At(1), Vector2(50, 0)) << "the first layout places at once";
    EXPECT_EQ(m_Cells[1]->GetComponent<KitSpringPosition>(), nullptr);
    EXPECT_TRUE(grid->springMove);

    m_Cells[1]->set_localPosition(Vector3(500, 0, 0));
    grid->set_RelayoutNow(true);
    m_Loop->RunFrame();
    auto* spring = m_Cells[1]->GetComponent<KitSpringPosition>();
    ASSERT_NE(spring, nullptr);
    EXPECT_FLOAT_EQ(spring->strength, 15.0f);
    EXPECT_TRUE(spring->ignoreTimeScale);
    EXPECT_EQ(spring->target, Vector3(50, 0, 0)) << "the pivot shift moves the spring's target";
}
}
