/*
 * Cuts a 100 by 100 area along the edges of holes and checks that pooled items cover what is left.
 * Fill places the items, and Cells turns the active ones into sorted text that a test compares
 * with its expected list. Items are children of poolParent and must be added before the first
 * Fill, because the pool grows by cloning and has nothing to clone when it starts empty. Unused
 * items are switched off, not removed.
 */
#include "Game/Views/Screens/FreeSpaceFiller.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace free_space_filler_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Position is the centre, not a corner: {0, 0, 20, 20} covers -10 to 10 on both axes.
struct Hole
{
    float x, y, width, height;
};

class FreeSpaceFillerTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Root = DestroyedAtTearDown(GameObject::New(Str("Overlay")));
        RectTransform* area = m_Root->AddComponent<RectTransform>();
        // Centred on the origin, so the area runs from -50 to 50 on both axes; the expected cells
        // are worked out from that.
        area->set_sizeDelta(Vector2(100.0f, 100.0f));
        m_Filler = m_Root->AddComponent<FreeSpaceFiller>();
        m_Filler->area = area;
        m_Filler->poolParent = Child("Items", m_Root)->get_transform();
    }
    GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* child = GameObject::New(Str(name));
        child->AddComponent<RectTransform>()->SetParent(parent->get_transform(), false);
        return child;
    }
    void AddItems(int count)
    {
        for (int i = 0; i < count; ++i)
            Child("Item", m_Filler->poolParent->get_gameObject());
    }
    // Every call adds new hole objects under m_Root and leaves the earlier ones there. They do no
    // harm, since Fill cuts along the rects in its list and not along the children of the area.
    void Fill(const std::vector<Hole>& holes)
    {
        auto* list = FreeSpaceFiller::RectList::New();
        for (const Hole& hole : holes)
        {
            auto* rect = Child("Hole", m_Root)->GetComponent<RectTransform>();
            rect->set_sizeDelta(Vector2(hole.width, hole.height));
            rect->set_localPosition(Vector3(hole.x, hole.y, 0.0f));
            list->Add(rect);
        }
        m_Filler->Fill(list, static_cast<int32_t>(holes.size()));
    }
    // The active items as "x,y wxh", sorted.
    std::vector<std::string> Cells()
    {
        std::vector<std::string> cells;
        for (int32_t i = 0; i < m_Filler->pool->get_Count(); ++i)
        {
            // The pool keeps items from larger layouts, so an inactive one is a leftover and not
            // part of the current cover.
            RectTransform* item = m_Filler->pool->get_Item(i);
            if (!item->get_gameObject()->get_activeSelf())
                continue;
            const Vector3 at = item->get_localPosition();
            const Vector2 size = item->get_sizeDelta();
            char text[64];
            std::snprintf(text, sizeof text, "%g,%g %gx%g", at.x, at.y, size.x, size.y);
            cells.emplace_back(text);
        }
        // Sorted as text, not by number, so the expected lists are in string order too: "-30,0"
        // comes before "0,-30", and "0,30" before "30,0".
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    GameObject* m_Root = nullptr;
    FreeSpaceFiller* m_Filler = nullptr;
};

TEST_F(FreeSpaceFillerTest, TheAreaIsCutAlongTheHolesAndEveryFreeCellCovered)
{
    AddItems(1);
    // For the middle hole the rows are cut at y = -10 and 10. That leaves two full strips of
    // 100x40 at y = -30 and 30, and beside the hole two cells of 40x20 at x = -30 and 30. The
    // corner hole spans 30 to 70 and is clipped at 50, so the cell to its left is 80 wide. In the
    // two-hole case the top edges lie at 20 and 20.00005; taken as separate cuts they would add a
    // sliver of a row.
    const struct
    {
        const char* what;
        std::vector<Hole> holes;
        std::vector<std::string> cells;
    } cases[] = {
        {"no holes", {}, {"0,0 100x100"}},
        {"a hole in the middle", {{0, 0, 20, 20}}, {"-30,0 40x20", "0,-30 100x40", "0,30 100x40", "30,0 40x20"}},
        {"a hole reaching past the corner", {{50, 50, 40, 40}}, {"-10,40 80x20", "0,-10 100x80"}},
        {"two holes whose edges differ by less than the tolerance",
         {{-20, 10, 20, 20}, {20, 10.00005f, 20, 20}},
         {"-40,10 20x20", "0,-25 100x50", "0,10 20x20", "0,35 100x30", "40,10 20x20"}},
        // Beside the area, its rows still cut the area; no cell lies in it.
        {"a hole beside the area", {{200, 0, 10, 10}}, {"0,-27.5 100x45", "0,0 100x10", "0,27.5 100x45"}},
    };
    // All cases share one filler, so each must also undo the layout before it. They need 1, 4, 2,
    // 5 and 3 cells in turn, which makes the pool both grow and leave items idle.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fill(c.holes);
        EXPECT_EQ(Cells(), c.cells);
        EXPECT_EQ(m_Filler->usedCount, static_cast<int32_t>(c.cells.size()));
    }
    EXPECT_EQ(m_Filler->pool->get_Count(), 5) << "grown by clones of the first item, never shrunk";
    EXPECT_EQ(m_Filler->poolParent->get_childCount(), 5);
}

TEST_F(FreeSpaceFillerTest, OnlyTheCountedHolesAreCutAndANullListChangesNothing)
{
    AddItems(2);
    auto* list = FreeSpaceFiller::RectList::New();
    // Two holes of 50x100 side by side cover -50 to 0 and 0 to 50, the full area between them.
    for (float x : {-25.0f, 25.0f})
    {
        auto* rect = Child("Hole", m_Root)->GetComponent<RectTransform>();
        rect->set_sizeDelta(Vector2(50.0f, 100.0f));
        rect->set_localPosition(Vector3(x, 0.0f, 0.0f));
        list->Add(rect);
    }
    // The count is 1 for a list of two, so the right half stays free: 0 to 50, centred at 25.
    m_Filler->Fill(list, 1);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"25,0 50x100"}));
    // The cover of the previous call must stay as it is, rather than being cleared or treated as
    // an area without holes.
    m_Filler->Fill(nullptr, 2);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"25,0 50x100"}));
    // A count past the end of the list has to stop at its two entries; reading on to 9 would run
    // outside it.
    m_Filler->Fill(list, 9);
    EXPECT_TRUE(Cells().empty()) << "both holes cover the whole area";
}

TEST_F(FreeSpaceFillerTest, AnEmptyPoolLogsOncePerCellAndCoversNothing)
{
    // The same hole gave four cells in the table above, so four errors are expected. There is no
    // first item to clone, hence nothing is created either.
    Fill({{0, 0, 20, 20}});
    EXPECT_EQ(ErrorsContaining("no items to cover"), 4);
    EXPECT_EQ(m_Filler->usedCount, 0);
    EXPECT_EQ(m_Filler->poolParent->get_childCount(), 0);
}
}
