// The automatic layout's sweeps: how groups share the room between their entries, what margins
// and options do, the scroll group's bars, and the caches of behaviours and windows.

#include "Platform/Corvane/String.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUILayout.h"
#include "ScriptAPI/IMGUI/GUILayoutItem.h"
#include "ScriptAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/FakeNatives.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using KestrumEngine::Event;
using KestrumEngine::GUILayout;
using KestrumEngine::GUILayoutItem;
using KestrumEngine::GUILayoutItemGroup;
using KestrumEngine::GUILayoutOption;
using KestrumEngine::GUILayoutOptions;
using KestrumEngine::GUILayoutScrollGroup;
using KestrumEngine::GUILayoutUtility;
using KestrumEngine::Rect;
using ScriptStyle = KestrumEngine::GUIStyle;

class GUILayoutGroupTest : public kestrum::test::EngineScriptApiTest
{
protected:
    void TearDown() override
    {
        GUILayoutUtility::s_Current = nullptr;
        if (GUILayoutUtility::s_SpaceStyle != nullptr)
            GUILayoutUtility::s_SpaceStyle->Finalize();
        GUILayoutUtility::s_SpaceStyle = nullptr;
        for (ScriptStyle* style : m_Styles)
            style->Finalize();
        kestrum::test::ReleaseGUIScriptObjects();
        DestroyDisplayStates();
        EngineScriptApiTest::TearDown();
    }
    static ScriptStyle* None() { return ScriptStyle::get_none(); }
    // A style that does not stretch, with only the margins set.
    ScriptStyle* WithMargins(int32_t left, int32_t right, int32_t top = 0, int32_t bottom = 0)
    {
        ScriptStyle* style = ScriptStyle::New();
        m_Styles.push_back(style);
        style->set_stretchWidth(false);
        style->set_stretchHeight(false);
        KestrumEngine::RectOffset* margin = style->get_margin();
        margin->set_left(left);
        margin->set_right(right);
        margin->set_top(top);
        margin->set_bottom(bottom);
        return style;
    }
    GUILayoutItem* Entry(float minWidth, float maxWidth, ScriptStyle* style = nullptr)
    {
        return GUILayoutItem::New(minWidth, maxWidth, 10.0f, 10.0f, style != nullptr ? style : Plain());
    }
    ScriptStyle* Plain()
    {
        if (m_Plain == nullptr)
            m_Plain = WithMargins(0, 0);
        return m_Plain;
    }
    static GUILayoutItemGroup* Row(std::initializer_list<GUILayoutItem*> entries, float spacing = 0.0f)
    {
        GUILayoutItemGroup* group = GUILayoutItemGroup::New();
        group->isVertical = false;
        group->spacing = spacing;
        for (GUILayoutItem* entry : entries)
            group->Add(entry);
        return group;
    }
    static void SweepWidth(GUILayoutItemGroup* group, float width)
    {
        group->CalcWidth();
        group->SetHorizontal(0.0f, width);
    }
    static GUILayoutOptions* Options(std::initializer_list<GUILayoutOption*> options)
    {
        GUILayoutOptions* array = GUILayoutOptions::New(static_cast<int64_t>(options.size()));
        int32_t i = 0;
        for (GUILayoutOption* option : options)
            (*array)[i++] = option;
        return array;
    }
    // The master event, current, of the type: what the layout calls read.
    static void MakeEventCurrent(int32_t type)
    {
        Event::Internal_MakeMasterEventCurrent(0);
        Event::get_current()->set_type(type);
    }

    std::vector<ScriptStyle*> m_Styles;
    ScriptStyle* m_Plain = nullptr;
};

struct Placed
{
    float x;
    float width;
};

void ExpectPlaced(GUILayoutItemGroup* group, const std::vector<Placed>& expected)
{
    ASSERT_EQ(group->EntryCount(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < group->EntryCount(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->EntryAt(i)->rect.x, expected[i].x);
        EXPECT_EQ(group->EntryAt(i)->rect.width, expected[i].width);
    }
}

TEST_F(GUILayoutGroupTest, ARowSharesItsWidthBetweenMinimumAndMaximumThenByStretch)
{
    struct Case
    {
        const char* what;
        float width;
        int32_t middleStretch;
        std::vector<Placed> placed;
    };
    const Case cases[] = {
        // (60 - 10 - 40) / (70 - 40) = 1/3 of the way from 10 to 20 each.
        {"between the limits", 60.0f, 0, {{0, 13}, {18, 13}, {37, 13}}},
        // All at the maximum and 20 over, which the one stretching entry takes.
        {"with room to stretch", 100.0f, 1, {{0, 20}, {25, 40}, {70, 20}}},
        {"below the minimum", 30.0f, 0, {{0, 10}, {15, 10}, {30, 10}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GUILayoutItem* middle = Entry(10.0f, 20.0f);
        middle->stretchWidth = c.middleStretch;
        GUILayoutItemGroup* row = Row({Entry(10.0f, 20.0f), middle, Entry(10.0f, 20.0f)}, 5.0f);
        SweepWidth(row, c.width);
        EXPECT_EQ(row->childMinWidth, 40.0f);
        EXPECT_EQ(row->childMaxWidth, 70.0f);
        ExpectPlaced(row, c.placed);
    }
}

TEST_F(GUILayoutGroupTest, AFlexibleSpaceTakesAlmostAllTheExtraWidth)
{
    GUILayoutItem* space = GUILayoutItem::New(0.0f, 0.0f, 0.0f, 0.0f, GUILayoutUtility::get_spaceStyle());
    space->stretchWidth = 10000;
    GUILayoutItem* expanding = Entry(0.0f, 0.0f);
    expanding->stretchWidth = 1;
    GUILayoutItemGroup* row = Row({space, expanding});
    SweepWidth(row, 10001.0f);
    EXPECT_EQ(space->rect.width, 10000.0f);
    EXPECT_EQ(expanding->rect.width, 1.0f);
    EXPECT_EQ(expanding->rect.x, 10000.0f);
}

TEST_F(GUILayoutGroupTest, AnUnstyledColumnTakesItsChildrensSmallestMarginsAsItsOwn)
{
    GUILayoutItemGroup* column = GUILayoutItemGroup::New();
    column->Add(Entry(30.0f, 30.0f, WithMargins(5, 5)));
    column->Add(Entry(40.0f, 40.0f, WithMargins(2, 8)));
    column->CalcWidth();
    EXPECT_EQ(column->childMinWidth, 43.0f);
    EXPECT_EQ(column->minWidth, 43.0f);
    EXPECT_EQ(column->margin->get_left(), 2);
    EXPECT_EQ(column->margin->get_right(), 5);
    // Placed back inside the room its margins gave up, each child at its own margin.
    column->SetHorizontal(2.0f, 43.0f);
    EXPECT_EQ(column->EntryAt(0)->rect.x, 5.0f);
    EXPECT_EQ(column->EntryAt(0)->rect.width, 30.0f);
    EXPECT_EQ(column->EntryAt(1)->rect.x, 2.0f);
    EXPECT_EQ(column->EntryAt(1)->rect.width, 40.0f);
}

TEST_F(GUILayoutGroupTest, ARowsHeightIgnoresItsChildrensTopMargins)
{
    GUILayoutItemGroup* row = Row({GUILayoutItem::New(10, 10, 20, 20, WithMargins(0, 0, 4, 0)),
                                   GUILayoutItem::New(10, 10, 30, 30, WithMargins(0, 0, 6, 0))});
    row->CalcWidth();
    row->CalcHeight();
    EXPECT_EQ(row->childMinHeight, 30.0f);
    EXPECT_EQ(row->childMaxHeight, 30.0f);
    // The smallest top margin moves to the unstyled group.
    EXPECT_EQ(row->margin->get_top(), 4);
}

TEST_F(GUILayoutGroupTest, WidthOptionsMakeAnUnstyledGroupsHeightSweepUsePads)
{
    GUILayoutItemGroup* column = GUILayoutItemGroup::New();
    column->ApplyOptions(Options({GUILayoutOption::New(GUILayoutOption::kFixedWidth, 50.0f)}));
    EXPECT_TRUE(column->widthOptionGiven);
    column->Add(GUILayoutItem::New(10, 10, 20, 20, WithMargins(0, 0, 3, 7)));
    column->CalcWidth();
    column->CalcHeight();
    // The child's margins became the pads: 3 + 20 + 7, and the group's own margins stay 0.
    EXPECT_EQ(column->minHeight, 30.0f);
    EXPECT_EQ(column->margin->get_top(), 0);
    EXPECT_EQ(column->margin->get_bottom(), 0);
}

TEST_F(GUILayoutGroupTest, OptionsApplyInOrderAndAMaximumBelowTheMinimumIsRaised)
{
    struct Case
    {
        const char* what;
        std::vector<GUILayoutOption*> options;
        float minWidth;
        float maxWidth;
        int32_t stretchWidth;
    };
    const Case cases[] = {
        {"max then min",
         {GUILayoutOption::New(GUILayoutOption::kMaxWidth, 50.0f),
          GUILayoutOption::New(GUILayoutOption::kMinWidth, 80.0f)},
         80.0f,
         80.0f,
         0},
        {"min then max",
         {GUILayoutOption::New(GUILayoutOption::kMinWidth, 80.0f),
          GUILayoutOption::New(GUILayoutOption::kMaxWidth, 50.0f)},
         50.0f,
         50.0f,
         0},
        {"fixed", {GUILayoutOption::New(GUILayoutOption::kFixedWidth, 64.0f)}, 64.0f, 64.0f, 0},
        {"expand", {GUILayoutOption::New(GUILayoutOption::kStretchWidth, 1)}, 5.0f, 15.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GUILayoutItem* entry = Entry(5.0f, 15.0f);
        GUILayoutOptions* options = GUILayoutOptions::New(static_cast<int64_t>(c.options.size()));
        for (size_t i = 0; i < c.options.size(); ++i)
            (*options)[i] = c.options[i];
        entry->ApplyOptions(options);
        EXPECT_EQ(entry->minWidth, c.minWidth);
        EXPECT_EQ(entry->maxWidth, c.maxWidth);
        EXPECT_EQ(entry->stretchWidth, c.stretchWidth);
    }
    // A size option holding an int is the wrong kind.
    GUILayoutItem* entry = Entry(5.0f, 15.0f);
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { entry->ApplyOptions(Options({GUILayoutOption::New(GUILayoutOption::kFixedWidth, 3)})); }),
              "InvalidCastException");
}

TEST_F(GUILayoutGroupTest, AScrollGroupWhoseContentIsTooWideGetsABar)
{
    GUILayoutScrollGroup* scroll = GUILayoutScrollGroup::New();
    scroll->horizontalScrollbar = None();
    scroll->verticalScrollbar = None();
    scroll->Add(GUILayoutItem::New(500, 500, 40, 40, nullptr));
    scroll->CalcWidth();
    EXPECT_EQ(scroll->calcMinWidth, 500.0f);
    EXPECT_EQ(scroll->minWidth, 32.0f);
    scroll->SetHorizontal(0.0f, 300.0f);
    EXPECT_TRUE(scroll->needsHorizontalScrollbar);
    EXPECT_EQ(scroll->clientWidth, 500.0f);
    EXPECT_EQ(scroll->rect.width, 300.0f);
    EXPECT_EQ(scroll->EntryAt(0)->rect.width, 500.0f);

    // Content that fits needs no bar and gets the whole width.
    GUILayoutScrollGroup* fitting = GUILayoutScrollGroup::New();
    fitting->horizontalScrollbar = None();
    fitting->verticalScrollbar = None();
    fitting->Add(GUILayoutItem::New(100, 100, 40, 40, nullptr));
    fitting->CalcWidth();
    fitting->SetHorizontal(0.0f, 300.0f);
    EXPECT_FALSE(fitting->needsHorizontalScrollbar);
    EXPECT_EQ(fitting->clientWidth, 300.0f);
}

TEST_F(GUILayoutGroupTest, ReadingPastTheLastEntryRaises)
{
    MakeEventCurrent(Event::kRepaint);
    GUILayoutItemGroup* group = GUILayoutItemGroup::New();
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { group->GetNext(); }), "ArgumentException");
    GUILayoutItem* only = Entry(1.0f, 1.0f);
    group->Add(only);
    EXPECT_EQ(group->GetNext(), only);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { group->GetNext(); }), "ArgumentException");
    group->ResetCursor();
    EXPECT_EQ(group->GetNext(), only);
}

TEST_F(GUILayoutGroupTest, ABehaviourAndAWindowWithOneIDKeepTheirOwnCaches)
{
    KestrumEngine::GUILayoutCache* behaviour = GUILayoutUtility::SelectLayoutCache(7, false);
    KestrumEngine::GUILayoutCache* window = GUILayoutUtility::SelectLayoutCache(7, true);
    EXPECT_NE(behaviour, window);
    EXPECT_EQ(GUILayoutUtility::SelectLayoutCache(7, false), behaviour);
    EXPECT_EQ(GUILayoutUtility::get_current()->topLevel, behaviour->topLevel);
}

TEST_F(GUILayoutGroupTest, SpacesAndFlexibleSpacesRecordTheirEntriesDuringLayout)
{
    kestrum::test::FakeNatives fakes;
    fakes.Add<int32_t()>("KestrumEngine.GUIUtility::Internal_GetGUIDepth", [] { return 1; });
    MakeEventCurrent(Event::kLayout);
    GUILayoutUtility::Begin(11);
    GUILayout::Space(20.0f);
    GUILayout::BeginHorizontal(nullptr);
    GUILayout::FlexibleSpace();
    EXPECT_EQ(GUILayoutUtility::GetRect(50.0f, 10.0f, Plain(), nullptr), GUILayoutUtility::kDummyRect);
    GUILayout::FlexibleSpace();
    GUILayout::Space(20.0f);
    GUILayout::EndHorizontal();
    GUILayoutItemGroup* root = GUILayoutUtility::get_current()->topLevel;
    ASSERT_EQ(root->EntryCount(), 2);
    // In the column: 20 high, no width, no sideways stretch.
    GUILayoutItem* columnSpace = root->EntryAt(0);
    EXPECT_EQ(columnSpace->minHeight, 20.0f);
    EXPECT_EQ(columnSpace->maxWidth, 0.0f);
    EXPECT_EQ(columnSpace->stretchWidth, 0);
    auto* row = static_cast<GUILayoutItemGroup*>(root->EntryAt(1));
    ASSERT_EQ(row->EntryCount(), 4);
    EXPECT_EQ(row->EntryAt(0)->stretchWidth, 10000);
    EXPECT_EQ(row->EntryAt(3)->minWidth, 20.0f);
    EXPECT_EQ(row->EntryAt(3)->maxHeight, 0.0f);

    // The two flexible spaces split what the button and the space leave of 230: 80 each.
    row->CalcWidth();
    row->SetHorizontal(0.0f, 230.0f);
    EXPECT_EQ(row->EntryAt(0)->rect.width, 80.0f);
    EXPECT_EQ(row->EntryAt(1)->rect.x, 80.0f);
    EXPECT_EQ(row->EntryAt(1)->rect.width, 50.0f);
    EXPECT_EQ(row->EntryAt(2)->rect.width, 80.0f);
    EXPECT_EQ(row->EntryAt(3)->rect.x, 210.0f);

    // Any other event reads the same entries back in order.
    MakeEventCurrent(Event::kRepaint);
    GUILayoutUtility::Begin(11);
    GUILayout::Space(20.0f);
    GUILayout::BeginHorizontal(nullptr);
    GUILayout::FlexibleSpace();
    EXPECT_EQ(GUILayoutUtility::GetRect(50.0f, 10.0f, Plain(), nullptr), Rect(80.0f, 0.0f, 50.0f, 0.0f));
}
}
