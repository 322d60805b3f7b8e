/*
 * Checks how canvases arrange themselves: which canvas is the parent or root of another, which
 * ones the manager lists and in what order, and how renderers are numbered for drawing. Each test
 * starts from the fixture's overlay root on a screen of fixed size, adds canvases or renderers
 * below or beside it, and reads the results back. Hierarchy and listing answers are read straight
 * after a change, while element lists and depths are read after an explicit canvas update.
 */
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "Runtime/UICanvas/CanvasManager.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "Tests/Runtime/UICanvas/CanvasSceneTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

// A fixed size makes the expected rects constant; width and height differ, so swapped axes would
// show, and both halve exactly.
class FixedSizeScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1136; }
    int32_t GetHeight() const override { return 640; }
};

// An overlay root canvas with a child renderer, and helpers to add more.
class CanvasTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // Installed before the root is made, because an overlay canvas takes its rect from the
        // screen.
        SetScreenManager(&m_Screen);
        m_Root = NewCanvasObject("Root", nullptr, UI::kScreenSpaceOverlay);
    }
    void TearDown() override
    {
        // The base teardown runs while m_Screen is still installed, so canvases going away can
        // still ask for its size.
        SceneGraphTest::TearDown();
        SetScreenManager(nullptr);
    }

    GameObject* NewChild(const char* name, GameObject* parent) { return NewCanvasChild(name, parent, m_Roots); }
    UI::Canvas* NewCanvasObject(const char* name, GameObject* parent, int32_t mode)
    {
        // The full qualification is needed: inside the class the plain name finds this
        // three-argument member and hides the free function.
        return kestrum::test::NewCanvasObject(name, parent, mode, m_Roots);
    }

    // The renderer gets no mesh or material; the tests using it look only at element order and
    // depth.
    UI::CanvasRenderer* NewRenderer(const char* name, GameObject* parent)
    {
        return AddNewComponent<UI::CanvasRenderer>(*NewChild(name, parent));
    }

    // Copies the manager's list, so that it compares with a plain vector and stays as it was when
    // later changes reorder the original.
    static std::vector<UI::Canvas*> Listed()
    {
        const auto& list = UI::GetCanvasManager()->GetCanvases();
        return std::vector<UI::Canvas*>(list.begin(), list.end());
    }

    // Handed out by address in SetUp, so it has to stay alive until TearDown withdraws it.
    FixedSizeScreen m_Screen;
    UI::Canvas* m_Root = nullptr;
};

TEST_F(CanvasTest, NestedCanvasesFindTheNearestEnabledCanvasAbove)
{
    UI::Canvas* middle = NewCanvasObject("Middle", m_Root->GetGameObjectPtr(), UI::kWorldSpace);
    UI::Canvas* inner = NewCanvasObject("Inner", middle->GetGameObjectPtr(), UI::kWorldSpace);
    EXPECT_EQ(inner->GetParentCanvas(), middle);
    EXPECT_EQ(middle->GetParentCanvas(), m_Root);
    EXPECT_EQ(inner->GetRootCanvas(), m_Root);
    // The root's mode applies to every canvas below it.
    EXPECT_EQ(inner->GetRenderMode(), UI::kScreenSpaceOverlay);
    EXPECT_EQ(Listed(), std::vector<UI::Canvas*>{m_Root});

    // A disabled canvas is skipped in the search upwards, not treated as its end: inner goes past
    // middle to the root. With the root disabled too nothing enabled is left above, so inner
    // becomes a root itself and is the only canvas listed.
    middle->SetEnabled(false);
    EXPECT_EQ(inner->GetParentCanvas(), m_Root);
    m_Root->SetEnabled(false);
    EXPECT_EQ(inner->GetParentCanvas(), nullptr);
    EXPECT_TRUE(inner->IsRootCanvas());
    EXPECT_EQ(Listed(), std::vector<UI::Canvas*>{inner});
}

TEST_F(CanvasTest, OverrideSortingMovesANestedCanvasToTheManagersList)
{
    UI::Canvas* nested = NewCanvasObject("Nested", m_Root->GetGameObjectPtr(), UI::kWorldSpace);
    NewRenderer("Image", nested->GetGameObjectPtr());
    m_Root->UpdateCanvas(false);
    // The root does not hold the nested canvas's renderer itself, but one placeholder element for
    // the canvas. Its nestedCanvas is 1 for the first nested canvas, so the number is not a
    // zero-based index.
    ASSERT_EQ(m_Root->GetRenderData().elements.size(), 1u);
    EXPECT_EQ(m_Root->GetRenderData().elements[0].nestedCanvas, 1);

    // With its own sorting the canvas leaves the root's nested list for the manager's, and the
    // next update drops its placeholder from the root's elements.
    nested->SetOverrideSorting(true);
    EXPECT_EQ(Listed(), (std::vector<UI::Canvas*>{m_Root, nested}));
    EXPECT_TRUE(m_Root->GetNestedCanvases().empty());
    m_Root->UpdateCanvas(false);
    EXPECT_TRUE(m_Root->GetRenderData().elements.empty());
    // Sorting setters work only with override sorting.
    nested->SetSortingOrder(7);
    EXPECT_EQ(nested->GetSortingOrder(), 7);
    // With the override off the 9 is ignored, and the 7 stored earlier survives the switch.
    nested->SetOverrideSorting(false);
    nested->SetSortingOrder(9);
    EXPECT_EQ(nested->GetOwnSortingOrder(), 7);
}

TEST_F(CanvasTest, OverlayCanvasesListBySortingOrder)
{
    UI::Canvas* high = NewCanvasObject("High", nullptr, UI::kScreenSpaceOverlay);
    high->SetSortingOrder(5);
    UI::Canvas* low = NewCanvasObject("Low", nullptr, UI::kScreenSpaceOverlay);
    low->SetSortingOrder(-3);
    // Low at -3 comes first and High at 5 last, which leaves the fixture's root between them. The
    // render order of 0 matches Low's place at the front.
    const std::vector<UI::Canvas*> listed = Listed();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], low);
    EXPECT_EQ(listed[2], high);
    EXPECT_EQ(low->GetRenderOrder(), 0);
    // An overlay's sorting layer cannot be set.
    low->SetSortingLayerID(12345);
    EXPECT_EQ(low->GetSortingLayerID(), 0);
}

TEST_F(CanvasTest, ElementOrderPlaceholdersAndDrawOrders)
{
    UI::CanvasRenderer* first = NewRenderer("First", m_Root->GetGameObjectPtr());
    UI::Canvas* nested = NewCanvasObject("Nested", m_Root->GetGameObjectPtr(), UI::kWorldSpace);
    UI::CanvasRenderer* inside = NewRenderer("Inside", nested->GetGameObjectPtr());
    UI::CanvasRenderer* last = NewRenderer("Last", m_Root->GetGameObjectPtr());
    UI::Canvas* empty = NewCanvasObject("Empty", m_Root->GetGameObjectPtr(), UI::kWorldSpace);
    // Made outside any canvas, so it has no depth to be given and reports -1; it is added to
    // m_Roots by hand because NewGameObject does not do so.
    UI::CanvasRenderer* never = AddNewComponent<UI::CanvasRenderer>(*NewGameObject("Detached"));
    m_Roots.push_back(never->GetGameObjectPtr());
    EXPECT_EQ(never->GetAbsoluteDepth(), -1);

    UI::GetCanvasManager()->UpdateCanvases();
    const CanvasRenderData& data = m_Root->GetRenderData();
    // The three elements are First, the placeholder for Nested, and Last. Inside belongs to
    // Nested's own data, yet depths count through the nested canvas in hierarchy order, so it gets
    // 1 and Last gets 2.
    ASSERT_EQ(data.elements.size(), 3u);
    EXPECT_EQ(data.elements[1].nestedCanvas, 1);
    // A nested canvas without renderers has no placeholder and sorts last.
    EXPECT_EQ(empty->GetEncounterOrder(), -1.0f);
    EXPECT_EQ(m_Root->GetNestedCanvases().back(), empty);
    EXPECT_EQ(first->GetAbsoluteDepth(), 0);
    EXPECT_EQ(inside->GetAbsoluteDepth(), 1);
    EXPECT_EQ(last->GetAbsoluteDepth(), 2);
}

TEST_F(CanvasTest, RootOverlayDrivesItsRectFromTheScreen)
{
    m_Root->SetScaleFactor(2.0f);
    auto* rect = m_Root->GetGameObjectPtr()->QueryComponent<UI::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The size is the 1136 x 640 screen divided by the scale of 2, so that size times scale covers
    // the screen again. The position is the screen's centre in pixels, which here comes to the
    // same numbers.
    EXPECT_EQ(rect->GetSizeDelta(), Vector2f(568, 320));
    EXPECT_EQ(rect->GetLocalScale(), Vector3f(2, 2, 1));
    EXPECT_EQ(rect->GetAnchoredPosition(), Vector2f(568, 320));
    // Zero is raised to a small positive minimum, which keeps the division of the screen size by
    // the scale finite.
    m_Root->SetScaleFactor(0.0f);
    EXPECT_FLOAT_EQ(m_Root->GetScaleFactor(), 0.0001f);
    EXPECT_FLOAT_EQ(m_Root->GetSortingBucket(), 0.1f);
}

TEST_F(CanvasTest, DroppedDeviceResourcesMakeEveryCanvasRebuild)
{
    // The update clears the flags first, so the ones seen after the event come from the event
    // alone.
    m_Root->UpdateCanvas(false);
    EXPECT_EQ(m_Root->GetRenderData().flags, 0);
    GetDeviceEventCallbacks().deviceResourcesReleased.Invoke();
    EXPECT_EQ(m_Root->GetRenderData().flags, kCanvasRebuildBatches | kCanvasRebuildElementOrder);
}

TEST_F(CanvasTest, GroupAlphaOnTheCanvasAppliesToItsBatches)
{
    auto* group = AddNewComponent<UI::CanvasGroup>(*m_Root->GetGameObjectPtr());
    group->SetAlpha(0.5f);
    UI::Canvas* nested = NewCanvasObject("Nested", m_Root->GetGameObjectPtr(), UI::kWorldSpace);
    // Group alphas multiply down the hierarchy: 0.4 on the nested canvas times 0.5 on the root
    // gives 0.2.
    AddNewComponent<UI::CanvasGroup>(*nested->GetGameObjectPtr())->SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(m_Root->GetCanvasAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(nested->GetCanvasAlpha(), 0.2f);
}
}
}
