/*
 * Lays out small grids of widgets and checks where each cell lands, with spacing, columns, an
 * anchor, springs and the orderings. The fixture builds a switched-off table with its cells; a
 * test sets its options, activates the host and runs one loop frame, in which the table places its
 * children and then disables itself. Options set after that frame need a new layout request. The
 * cells' transforms gather in m_Cells in the order they were made, so a test that builds several
 * tables has to clear it before each one.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"
#include "WidgetKit/Widgets/KitTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// A table whose children are widgets with the left-middle pivot, so each box starts at x 0.
class KitTableTest : public kestrum::test::KitSceneTest
{
protected:
    KitTable* NewTable(const std::vector<int32_t>& widths, int32_t height = 10)
    {
        GameObject* host = NewHost("Table");
        // Keeps the table from laying out before the test has set its options; the test activates
        // the host itself.
        host->SetActive(false);
        auto* table = host->AddComponent<KitTable>();
        for (int32_t width : widths)
        {
            GameObject* cell = NewHost("Cell");
            cell->get_transform()->set_parent(host->get_transform());
            auto* widget = cell->AddComponent<KitWidget>();
            // Raw pivot 3 is the left-middle one: a cell's position is its left edge and half its
            // height, so a cell 10 high with its top at 0 sits at y -5.
            widget->SetPivotRaw(3);
            widget->ApplySize(width, height);
            // Only appended, never cleared here, so the indices used by At count on from earlier
            // tables unless the test clears the list.
            m_Cells.push_back(cell->get_transform());
        }
        return table;
    }
    // The index is the order of creation, whatever place the table gave the cell.
    Vector3 At(size_t cell) { return m_Cells[cell]->get_localPosition(); }

    std::vector<KestrumEngine::Transform*> m_Cells;
};

TEST_F(KitTableTest, OneRowPutsEachCellAfterTheWidthOfThePreviousColumns)
{
    const struct
    {
        // Spacing goes on both sides of a cell. With 5 the first starts at 5, the second at 5 + 10
        // + 5 + 5 = 25 and the third at 25 + 20 + 5 + 5 = 55.
        Vector2 spacing;
        std::vector<float> xs;
    } cases[] = {{{0.0f, 0.0f}, {0.0f, 10.0f, 30.0f}}, {{5.0f, 0.0f}, {5.0f, 25.0f, 55.0f}}};
    for (const auto& c : cases)
    {
        m_Cells.clear();
        KitTable* table = NewTable({10, 20, 30});
        table->spacing = c.spacing;
        table->get_gameObject()->SetActive(true);
        m_Loop->RunFrame();
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_FLOAT_EQ(At(i).x, c.xs[i]) << "cell " << i << ", spacing " << c.spacing.x;
        EXPECT_FLOAT_EQ(At(0).y, -5.0f) << "rows grow downwards from the origin: the cell's top at 0";
        EXPECT_FALSE(table->get_enabled()) << "the table switches itself off after a layout";
    }
}

TEST_F(KitTableTest, TwoColumnsOfFiveCellsMakeThreeRowsDownwards)
{
    // Filled row by row, the widths 10, 20, 10, 20, 10 make columns of 10 and 20, so the second
    // column starts at x 10. Rows are 10 high, with middles at -5, -15 and -25, and the last one
    // holds a single cell.
    KitTable* table = NewTable({10, 20, 10, 20, 10});
    table->columnCount = 2;
    table->get_gameObject()->SetActive(true);
    m_Loop->RunFrame();
    const Vector2 expected[] = {{0, -5}, {10, -5}, {0, -15}, {10, -15}, {0, -25}};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(At(i).x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(At(i).y, expected[i].y) << i;
    }
}

TEST_F(KitTableTest, ACentredAnchorShiftsTheWholeGridAndSpringTargetsInsteadOfSprungCells)
{
    KitTable* table = NewTable({10, 30});
    // Anchor 4 is the centre. The grid is 10 + 30 = 40 wide and 10 high, which makes the shift
    // (-20, 5).
    table->anchorPoint = 4;
    auto* spring = m_Cells[1]->get_gameObject()->AddComponent<KitSpringPosition>();
    // A switched-off spring still marks the cell as sprung for the table, but can't move it during
    // the frame under test.
    spring->set_enabled(false);
    table->get_gameObject()->SetActive(true);
    m_Loop->RunFrame();
    // The grid spans x 0..40 and y -10..0 before the shift: half its width left, half its height up.
    EXPECT_FLOAT_EQ(At(0).x, -20.0f);
    // The middle of the cell was at -5 and the shift adds 5.
    EXPECT_FLOAT_EQ(At(0).y, 0.0f);
    EXPECT_FLOAT_EQ(At(1).x, 10.0f) << "placed, but not shifted: it carries a spring";
    EXPECT_FLOAT_EQ(At(1).y, -5.0f);
    // The target receives the shift itself, (-20, 5), and not the cell's place plus the shift,
    // which would be (-10, 0).
    EXPECT_FLOAT_EQ(spring->target.x, -20.0f);
    EXPECT_FLOAT_EQ(spring->target.y, 5.0f);
}

TEST_F(KitTableTest, OnlyARequestLaysOutAgain)
{
    KitTable* table = NewTable({10, 20});
    table->get_gameObject()->SetActive(true);
    m_Loop->RunFrame();
    // Moves the cell to a place no layout would give it, so its x tells whether the table has run
    // again.
    m_Cells[0]->set_localPosition(Vector3(99.0f, 0.0f, 0.0f));
    table->set_layoutRequested(false);
    EXPECT_FALSE(table->get_enabled());
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(At(0).x, 99.0f);
    // The request only enables the table; the cell stays at 99 until the next loop frame does the
    // layout.
    table->set_layoutRequested(true);
    EXPECT_TRUE(table->get_enabled());
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(At(0).x, 0.0f);
    EXPECT_FALSE(table->get_enabled());
}
}

namespace kit_table_order_tests
{
// A script ordering of the table's children: by name, last first.
class KitTableReverseNames : public KestrumEngine::CorvaneBehaviour
{
    // Makes the class known to the script runtime, so that a component of it can serve as the
    // target of the table's delegate.
    CORVANE_CLASS(KitTableReverseNames, KestrumEngine::CorvaneBehaviour)
    int32_t Compare(KestrumEngine::Transform* a, KestrumEngine::Transform* b)
    {
        // The arguments are swapped, b before a, which turns the ascending comparison into a
        // descending one.
        return corvane::String::Compare(b->get_name(), a->get_name());
    }
};
}

// Lists Compare among the class's methods, where the test finds it by name and its two parameters.
// Renaming it means changing both places.
CORVANE_DEFINE_CLASS(kit_table_order_tests::KitTableReverseNames, GameAssembly, "Tests.Kit", "KitTableReverseNames",
                     corvane::kClassPublic, CORVANE_METHOD(Compare))

namespace kit_table_order_tests
{
TEST_F(KitTableTest, TheOrderingsPutTheCellsInNameOrPositionOrderOrTheCustomOne)
{
    // Cells of widths 10, 20 and 30 named b, c and a; each row gives the widths left to right.
    const struct
    {
        KitTable::Ordering ordering;
        // Says whether a comparison is supplied. Custom without one falls back to the order by
        // name, so its row equals the ByName row.
        bool custom;
        // One x per cell in creation order: b, c, a. By name, a (30 wide) stands at 0, b (10) at
        // 30 and c at 40. Reversed, c (20) stands at 0, b at 20 and a at 30.
        std::vector<float> xs;
    } cases[] = {
        {KitTable::Ordering::ChildOrder, false, {0.0f, 10.0f, 30.0f}},
        {KitTable::Ordering::ByName, false, {30.0f, 40.0f, 0.0f}},
        {KitTable::Ordering::Custom, false, {30.0f, 40.0f, 0.0f}},
        {KitTable::Ordering::Custom, true, {20.0f, 0.0f, 30.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ordering " << static_cast<int>(c.ordering) << (c.custom ? " custom" : ""));
        m_Cells.clear();
        KitTable* table = NewTable({10, 20, 30});
        const char* names[] = {"b", "c", "a"};
        // The names are set while the table is still switched off, as the ordering reads them
        // during the layout.
        for (size_t i = 0; i < 3; ++i)
            m_Cells[i]->get_gameObject()->set_name(corvane::String::New(names[i]));
        table->ordering = c.ordering;
        if (c.custom)
        {
            auto* order = table->get_gameObject()->AddComponent<KitTableReverseNames>();
            // The delegate calls Compare on the component just added to the table's own host, so
            // the two live equally long.
            table->customOrder = static_cast<System::Comparison<KestrumEngine::Transform*>*>(
                System::MulticastDelegate::New(corvane::ClassOf<System::Comparison<KestrumEngine::Transform*>>(), order,
                                               *corvane::ClassOf<KitTableReverseNames>().FindMethod("Compare", 2)));
        }
        table->get_gameObject()->SetActive(true);
        m_Loop->RunFrame();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(At(i).x, c.xs[i]) << "cell " << names[i];
    }
}
}
