// The wrap content list: layout along the scroll axis, items moving round as the clip area moves,
// index bounds that restrain the view, culling and the placement reports.

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitWrapContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kit_wrap_content_tests
{
// Notes each placement report: the item's name and its data index.
class PlacementNoter : public corvane::Object
{
    // Placed is a member because the delegate built in NewList binds it by name with a target
    // object. Its middle argument is left unnamed, so a report keeps just the name and the data
    // index.
    CORVANE_CLASS(PlacementNoter, corvane::Object)
    void Placed(KestrumEngine::GameObject* item, int32_t, int32_t dataIndex)
    {
        reports.emplace_back(item->get_name()->ToUtf8(), dataIndex);
    }
    // The list is static, so tests read it without a handle on the noter. It therefore outlives a
    // test, and SetUp and TearDown both empty it.
    static inline std::vector<std::pair<std::string, int32_t>> reports;
};
}

// Registering Placed by name is what lets NewList find it with FindMethod, where 3 is its number
// of parameters. Renaming the method or changing its arguments means changing that call too.
CORVANE_DEFINE_CLASS(kit_wrap_content_tests::PlacementNoter, GameAssembly, "Tests.Kit", "PlacementNoter",
                     corvane::kClassPublic, CORVANE_METHOD(Placed))

namespace kit_wrap_content_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// Builds the list for the tests and reads back positions and reports. NewList has to run first in
// a test that uses m_Panel or m_View, as they are null until then.
class KitWrapContentTest : public kestrum::test::KitPanelScene
{
protected:
    void SetUp() override
    {
        KitPanelScene::SetUp();
        PlacementNoter::reports.clear();
    }
    void TearDown() override
    {
        // The press target is static and may point at an item of this scene, so it is dropped
        // before the scene goes. Left set, it would reach into the next test, where culling looks
        // at it.
        UICamera::MousePointer(0)->pressTarget = nullptr;
        PlacementNoter::reports.clear();
        KitPanelScene::TearDown();
    }
    // Five items under a wrap content in a clipped scroll view 100 wide and 100 high at the origin.
    KitWrapContent* NewList(KitScrollView::ScrollAxes axes, int32_t firstIndex = 0, int32_t lastIndex = 0)
    {
        m_Panel = NewPanel("View");
        m_Panel->set_clipMode(KitClipMode::ConstrainOnly);
        // The region is a centre and a size: centre 0, 0 and 100 each way, so the view spans -50
        // to 50 along either axis.
        m_Panel->set_baseClipRegion(KestrumEngine::Vector4(0.0f, 0.0f, 100.0f, 100.0f));
        m_View = m_Panel->get_gameObject()->AddComponent<KitScrollView>();
        m_View->axes = axes;
        GameObject* content = NewHost("Content");
        content->get_transform()->set_parent(m_Panel->get_transform());
        for (int i = 0; i < 5; ++i)
        {
            GameObject* item = NewHost(("Item" + std::to_string(i)).c_str());
            item->get_transform()->set_parent(content->get_transform());
            // Laid out in reverse so that the sort along the axis shows.
            const float along = static_cast<float>(4 - i) * 10.0f;
            item->get_transform()->set_localPosition(axes == KitScrollView::ScrollAxes::Horizontal
                                                         ? Vector3(along, 0.0f, 0.0f)
                                                         : Vector3(0.0f, -along, 0.0f));
        }
        // The component comes after its items, and the bounds and the delegate are set before the
        // frame below, because the first layout already sorts the children, tests the bounds and
        // sends reports.
        auto* wrap = content->AddComponent<KitWrapContent>();
        wrap->firstIndex = firstIndex;
        wrap->lastIndex = lastIndex;
        auto* noter = static_cast<PlacementNoter*>(corvane::NewObject(corvane::ClassOf<PlacementNoter>()));
        wrap->onItemPlaced = static_cast<KitWrapItemPlaced*>(System::MulticastDelegate::New(
            corvane::ClassOf<KitWrapItemPlaced>(), noter, *corvane::ClassOf<PlacementNoter>().FindMethod("Placed", 3)));
        // The frame starts the component. When NewList returns, the items are sorted, spaced 100
        // apart, wrapped and reported, unless the view refuses the list.
        m_Loop->RunFrame();
        return wrap;
    }
    // Items are looked up by name because sorting reorders the list: Item4 comes to stand at index
    // 0. An unknown name fails the test and gives 0, so a wrong name does not pass silently.
    float AlongOf(KitWrapContent* wrap, const char* name)
    {
        for (int32_t i = 0; i < wrap->items->get_Count(); ++i)
        {
            KestrumEngine::Transform* item = wrap->items->get_Item(i);
            if (item->get_name()->ToUtf8() == name)
                return wrap->horizontal ? item->get_localPosition().x : item->get_localPosition().y;
        }
        ADD_FAILURE() << name;
        return 0.0f;
    }
    // Searches from the newest report backwards, since the layout can report an item before
    // wrapping reports it again. Without a report the result is INT32_MIN, which matches no index
    // expected here.
    static int32_t LastReportOf(const std::string& name)
    {
        for (auto report = PlacementNoter::reports.rbegin(); report != PlacementNoter::reports.rend(); ++report)
            if (report->first == name)
                return report->second;
        return INT32_MIN;
    }

    KitPanel* m_Panel = nullptr;
    KitScrollView* m_View = nullptr;
};

TEST_F(KitWrapContentTest, StartSortsAlongTheAxisAndWrapsTheFarItemsRoundAnEndlessList)
{
    KitWrapContent* wrap = NewList(KitScrollView::ScrollAxes::Horizontal);
    EXPECT_TRUE(wrap->horizontal);
    EXPECT_FALSE(wrap->firstPass);
    // Sorted by x: Item4 (0) .. Item0 (40), laid out at 0 .. 400; 300 and 400 are beyond the extent
    // of 250 and come round to -200 and -100, with negative data indices.
    EXPECT_FLOAT_EQ(AlongOf(wrap, "Item4"), 0.0f);
    // Five items at a spacing of 100 span 500, so an item may lie up to 250 from the centre. Item2
    // at 200 stays, Item1 at 300 goes to 300 - 500 = -200, and Item0 at 400 to -100, which is data
    // index -1.
    EXPECT_FLOAT_EQ(AlongOf(wrap, "Item2"), 200.0f);
    EXPECT_FLOAT_EQ(AlongOf(wrap, "Item1"), -200.0f);
    EXPECT_FLOAT_EQ(AlongOf(wrap, "Item0"), -100.0f);
    EXPECT_EQ(LastReportOf("Item0"), -1);
    EXPECT_FALSE(m_View->keepInsidePanel) << "an endless list never restrains the view";

    // An item 260 right of the centre moves 500 to the left.
    PlacementNoter::reports.clear();
    // The position is set by hand and WrapItems called directly, so no clip movement is involved.
    // 260 is beyond 250, 260 - 500 = -240, and over the spacing of 100 that rounds to index -2.
    wrap->items->get_Item(0)->set_localPosition(Vector3(260.0f, 0.0f, 0.0f));
    wrap->WrapItems();
    EXPECT_FLOAT_EQ(wrap->items->get_Item(0)->get_localPosition().x, -240.0f);
    ASSERT_EQ(PlacementNoter::reports.size(), 1u) << "later passes report only the items that moved";
    EXPECT_EQ(PlacementNoter::reports[0].second, -2);
}

TEST_F(KitWrapContentTest, AnItemThatWouldLeaveTheIndexBoundsStaysAndTheViewIsRestrained)
{
    KitWrapContent* wrap = NewList(KitScrollView::ScrollAxes::Horizontal, 0, 9);
    EXPECT_FLOAT_EQ(AlongOf(wrap, "Item0"), 400.0f) << "index -1 is out of bounds: it stays";
    EXPECT_TRUE(m_View->keepInsidePanel);
    // The clip area moves right to 900: items come round up to index 9, not to 10.
    for (float shift : {300.0f, 600.0f, 900.0f})
        m_Panel->SetClipOffset(Vector2(shift, 0.0f));
    // At 300 the item at 0 moves to 500. At 600 those at 100, 200 and 300 move to 600, 700 and
    // 800. At 900 the one at 400 moves to 900, while 500 and 600 would become indices 10 and 11
    // and stay.
    std::vector<float> positions;
    for (int32_t i = 0; i < wrap->items->get_Count(); ++i)
        positions.push_back(wrap->items->get_Item(i)->get_localPosition().x);
    // Items keep their slots in the list when they move round, so the positions are sorted before
    // they are compared.
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<float>{500.0f, 600.0f, 700.0f, 800.0f, 900.0f}));
    EXPECT_TRUE(m_View->keepInsidePanel);
    // Around 700 the items at 500 to 900 are at most 200 away, so none needs to move, none is
    // refused and the restraint is lifted.
    m_Panel->SetClipOffset(Vector2(700.0f, 0.0f));
    EXPECT_FALSE(m_View->keepInsidePanel) << "every move within the bounds frees the view again";
}

TEST_F(KitWrapContentTest, AVerticalListLaysItemsDownwardsAndCullsAllButThePressedOne)
{
    KitWrapContent* wrap = NewList(KitScrollView::ScrollAxes::Vertical);
    EXPECT_FALSE(wrap->horizontal);
    ASSERT_GE(PlacementNoter::reports.size(), 4u);
    // The fourth report comes from the first layout, before wrapping: y is -300, which over the
    // spacing of 100 gives index -3. Going downwards therefore counts the indices down from 0.
    EXPECT_EQ(PlacementNoter::reports[3], (std::pair<std::string, int32_t>("Item1", -3))) << "item 3 at y = -300";
    // The view shows -50..50; items within one spacing of it stay active.
    EXPECT_TRUE(wrap->items->get_Item(1)->get_gameObject()->get_activeSelf());
    // At -200 the item is within the wrap limit of 250 and so is not moved, but it lies outside
    // the kept range of -150 to 150 and is switched off.
    GameObject* far = wrap->items->get_Item(2)->get_gameObject();
    EXPECT_FLOAT_EQ(far->get_transform()->get_localPosition().y, -200.0f);
    EXPECT_FALSE(far->get_activeSelf());

    // The press target is set before the clip area moves, because that move itself wraps and
    // culls. Item 1 at -100 lies outside the new range, so the press alone keeps it active.
    UICamera::MousePointer(0)->pressTarget = wrap->items->get_Item(1)->get_gameObject();
    m_Panel->SetClipOffset(Vector2(0.0f, 150.0f));
    EXPECT_TRUE(wrap->items->get_Item(1)->get_gameObject()->get_activeSelf()) << "a pressed item is never culled";
    // The view now shows 100..200 and keeps items strictly between 0 and 300.
    EXPECT_FALSE(wrap->items->get_Item(0)->get_gameObject()->get_activeSelf()) << "at 0, on the edge";
    EXPECT_FLOAT_EQ(far->get_transform()->get_localPosition().y, 300.0f) << "came round below";
    EXPECT_TRUE(wrap->items->get_Item(3)->get_gameObject()->get_activeSelf()) << "at 200";
}

TEST_F(KitWrapContentTest, ValidationRaisesTheLastIndexToTheFirstAndAViewScrollingBothWaysIsRefused)
{
    // No frame runs here: both methods are called directly on a component without a panel, so the
    // result does not depend on starting.
    KitWrapContent* wrap = NewHost("Loose")->AddComponent<KitWrapContent>();
    wrap->firstIndex = 5;
    wrap->lastIndex = 2;
    wrap->OnValidate();
    EXPECT_EQ(wrap->lastIndex, 5);
    EXPECT_FALSE(wrap->FindScrollView()) << "no panel above";
    // Start meets the same refusal as the direct call below, so the item list stays empty although
    // the content has five children.
    KitWrapContent* both = NewList(KitScrollView::ScrollAxes::Both);
    EXPECT_FALSE(both->FindScrollView());
    EXPECT_EQ(both->items->get_Count(), 0) << "nothing laid out";
}
}
