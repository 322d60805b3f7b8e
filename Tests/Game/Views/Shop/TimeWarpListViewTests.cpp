// The shop's time-warp list: at most three slots over the lowest sort orders, the named first slot,
// and a refresh when the first warp becomes free.

#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Game/Views/Screens/TimeWarps/TimeWarpSlot.h"
#include "Game/Views/Shop/TimeWarpListView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace time_warp_list_view_tests
{
using namespace kestrum::test::shop;
using KestrumEngine::GameObject;

class TimeWarpListViewTest : public ShopTest
{
protected:
    // Makes a list that is active and already filled. The catalog's warps must be set before the
    // call, because the activation at the end builds the slots: the free-flag test reads items
    // straight afterwards without running a frame.
    TimeWarpListView* NewList()
    {
        GameObject* prefabObject = GameObject::New(ShopText("SlotPrefab"));
        prefabObject->SetActive(false);
        TimeWarpSlot* prefab = prefabObject->AddComponent<TimeWarpSlot>();
        GameObject* object = GameObject::New(ShopText("WarpList"));
        // Kept inactive until itemPrefab and itemParent are set, since the list needs both to make
        // its slots.
        object->SetActive(false);
        auto* list = object->AddComponent<TimeWarpListView>();
        list->itemPrefab = prefab;
        list->itemParent = GameObject::New(ShopText("Slots"))->get_transform();
        object->SetActive(true);
        return list;
    }
    // Slots that are no longer needed stay in items and are only switched off, so the ids are
    // taken from active slots alone, in slot order.
    static std::vector<int32_t> ShownIds(TimeWarpListView* list)
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < list->items->get_Count(); ++i)
            if (list->items->get_Item(i)->get_gameObject()->get_activeSelf())
                ids.push_back(list->items->get_Item(i)->entry->Id);
        return ids;
    }
};

TEST_F(TimeWarpListViewTest, FiveWarpsShowTheThreeWithTheLowestSortOrderAndTheFirstSlotIsNamed)
{
    // The second argument is the sort order. Sorted by it, the ids run 2 (10), 4 (20), 5 (30), 3
    // (40), 1 (50), and the cut after three leaves 2, 4, 5.
    m_Catalog->TimeWarps = Rows({Warp(1, 50, 1), Warp(2, 10, 1), Warp(3, 40, 1), Warp(4, 20, 1), Warp(5, 30, 1)});
    TimeWarpListView* list = NewList();
    m_Loop->RunFrame();
    ASSERT_NE(list->items, nullptr);
    EXPECT_EQ(list->items->get_Count(), 3);
    EXPECT_EQ(ShownIds(list), (std::vector<int32_t>{2, 4, 5}));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(list->items->get_Item(i)->get_transform()->get_parent(), list->itemParent);
    auto* tag = list->items->get_Item(0)->get_gameObject()->GetComponent<NamedObject>();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(tag));
    EXPECT_EQ(tag->objectName->ToUtf8(), TimeWarpListView::FirstItemName);
    // The name is a mark of the first slot alone, so the second must carry no NamedObject.
    EXPECT_FALSE(
        KestrumEngine::Object::op_Implicit(list->items->get_Item(1)->get_gameObject()->GetComponent<NamedObject>()));
}

TEST_F(TimeWarpListViewTest, TwoWarpsMakeTwoSlotsAndAShrunkCatalogHidesTheRest)
{
    m_Catalog->TimeWarps = Rows({Warp(1, 0, 1), Warp(2, 1, 1)});
    TimeWarpListView* list = NewList();
    m_Loop->RunFrame();
    EXPECT_EQ(list->items->get_Count(), 2);
    // Building again over the same two warps must not add slots, although the limit of three would
    // leave room for one more.
    list->Build();
    EXPECT_EQ(list->items->get_Count(), 2) << "never a third";
    m_Catalog->TimeWarps = Rows({Warp(1, 0, 1)});
    // The catalog went from two warps to one, so Refresh has to hide the second slot; otherwise
    // ShownIds would still report the id of a warp that is gone.
    list->Refresh();
    EXPECT_EQ(ShownIds(list), std::vector<int32_t>{1});
}

TEST_F(TimeWarpListViewTest, TheFreeFlagRefreshesAnEnabledListAtOnce)
{
    m_Catalog->TimeWarps = Rows({Warp(1, 0, 1, 40), Warp(2, 1, 1, 60)});
    TimeWarpListView* list = NewList();
    TimeWarpDef* first = list->items->get_Item(0)->entry;
    EXPECT_EQ(first->GetPriceText()->ToUtf8(), "40");
    // Neither Refresh nor a frame follows, so the call itself has to reach the enabled list. The
    // first warp's price then reads 0 instead of 40, while the second, priced 60, is not made
    // free.
    m_Catalog->SetFirstTimeWarpFree(true);
    EXPECT_TRUE(list->items->get_Item(0)->entry->get_IsFree());
    EXPECT_EQ(list->items->get_Item(0)->entry->GetPriceText()->ToUtf8(), "0");
    EXPECT_FALSE(list->items->get_Item(1)->entry->get_IsFree());

    list->get_gameObject()->SetActive(false);
    m_Catalog->FirstTimeWarpFree = false;
    m_Catalog->SetFirstTimeWarpFree(false);
    // The flag is false again, yet the slot still holds the free entry from the last refresh,
    // because disabling the list cut it off from the catalog's changes.
    EXPECT_TRUE(list->items->get_Item(0)->entry->get_IsFree()) << "a disabled list does not listen";
}
}
