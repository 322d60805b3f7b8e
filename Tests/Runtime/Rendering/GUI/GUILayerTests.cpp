/*
 * Tests which GUI elements a GUILayer draws and which one its HitTest returns, using a fixed 800 x
 * 600 screen. Enabling or disabling an element only queues a change; Render brings the layer's set
 * up to date, and HitTest then searches that set. The tests therefore call Render before expecting
 * a hit. The draw order is read from the static list TestGUIElement::drawn, which all test
 * elements share. The last test drives a GUIElementRegistry on its own, without a scene.
 */
#include "Runtime/Rendering/GUI/GUILayer.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/GUI/GUIElementRegistry.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Runtime/Rendering/GUI/GUITestElement.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrum::test;

namespace
{
class GUIScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
};

class GUILayerTest : public SceneGraphTest
{
protected:
    // The registry and the replacement screen are in place before the camera, the layer or an
    // element exists. The draw list is static and outlives a test, so it is cleared here to keep
    // names from an earlier test out of the expectations.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        EnsureTestGUIElementRegistered();
        CreateGUIElementRegistry();
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        Kestrum::GameObject* cameraObject = NewGameObject("Camera");
        m_Roots.push_back(cameraObject);
        m_Camera = AddNewComponent<Camera>(*cameraObject);
        m_Layer = AddNewComponent<GUILayer>(*cameraObject);
        TestGUIElement::drawn.clear();
    }
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        // Applied after the base teardown so that changes queued up to that point do not stay
        // pending for the next test.
        GetGUIElementRegistry()->ApplyPendingChanges();
        // m_Screen is a member of the fixture and is destroyed with it, so the global pointer must
        // be put back before then.
        SetScreenManager(m_PreviousScreen);
    }

    // The object is handed to m_Roots, and the rectangle is set after the component has been
    // added. A change of enabled state is still pending on return, so the element cannot be hit
    // until the layer renders.
    TestGUIElement& NewElement(const char* name, const Rectf& rect, float z = 0.0f, uint32_t layer = 0)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name);
        m_Roots.push_back(gameObject);
        gameObject->SetLayer(layer);
        TransformOf(*gameObject).SetLocalPosition(Vector3f(0.0f, 0.0f, z));
        TestGUIElement* element = AddNewComponent<TestGUIElement>(*gameObject);
        element->rect = rect;
        return *element;
    }

    GUIScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
};

TEST_F(GUILayerTest, HitTestIncludesTheLeftAndBottomEdgesAndExcludesTheRightAndTopEdges)
{
    TestGUIElement& element = NewElement("Box", Rectf(100.0f, 50.0f, 40.0f, 20.0f));
    m_Layer->Render();
    struct Case
    {
        float x, y;
        bool hit;
    };
    // The box covers 100 <= x < 140 and 50 <= y < 70, so two boxes that share an edge never both
    // claim a point on it. A NaN coordinate fails every ordered comparison and must end as a miss.
    const Case cases[] = {{100.0f, 60.0f, true},   {120.0f, 50.0f, true},        {139.99f, 69.99f, true},
                          {140.0f, 60.0f, false},  {120.0f, 70.0f, false},       {99.99f, 60.0f, false},
                          {120.0f, 49.99f, false}, {std::nanf(""), 60.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(m_Layer->HitTest(c.x, c.y), c.hit ? &element : nullptr);
    }
}

TEST_F(GUILayerTest, TheLargestLocalZWinsAndEqualZGivesTheSmallerInstanceID)
{
    TestGUIElement& first = NewElement("First", Rectf(0.0f, 0.0f, 100.0f, 100.0f), 1.0f);
    TestGUIElement& second = NewElement("Second", Rectf(0.0f, 0.0f, 100.0f, 100.0f), 1.0f);
    TestGUIElement& below = NewElement("Below", Rectf(0.0f, 0.0f, 100.0f, 100.0f), 0.5f);
    m_Layer->Render();
    // The test makes no assumption about which element gets the smaller ID; it sorts the two here
    // and names the expected winner from that.
    TestGUIElement& smaller = first.GetInstanceID() < second.GetInstanceID() ? first : second;
    TestGUIElement& larger = &smaller == &first ? second : first;
    EXPECT_EQ(m_Layer->HitTest(50.0f, 50.0f), &smaller);
    // No Render follows this move, yet the next hit test must see z = 2. Depth is thus read at the
    // time of the hit test and not kept from the last render.
    TransformOf(*larger.GetGameObjectPtr()).SetLocalPosition(Vector3f(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(m_Layer->HitTest(50.0f, 50.0f), &larger);
    // Drawn back to front.
    TestGUIElement::drawn.clear();
    m_Layer->Render();
    ASSERT_EQ(TestGUIElement::drawn.size(), 3u);
    EXPECT_EQ(TestGUIElement::drawn[0], "Below");
    EXPECT_EQ(TestGUIElement::drawn[2], larger.GetGameObjectPtr()->GetName());
    (void)below;
}

TEST_F(GUILayerTest, AnElementOnLayerTwoIsDrawnButNeverHit)
{
    // The camera's mask is left alone, so the missing hit comes from layer 2 itself and not from
    // culling.
    NewElement("IgnoreRaycast", Rectf(0.0f, 0.0f, 100.0f, 100.0f), 0.0f, 2);
    m_Layer->Render();
    EXPECT_EQ(TestGUIElement::drawn, std::vector<std::string>{"IgnoreRaycast"});
    EXPECT_EQ(m_Layer->HitTest(50.0f, 50.0f), nullptr);
}

TEST_F(GUILayerTest, ALayerOutsideTheCullingMaskIsNeitherDrawnNorHit)
{
    NewElement("Hidden", Rectf(0.0f, 0.0f, 100.0f, 100.0f), 0.0f, 5);
    // Clears bit 5 alone; the other 31 layers stay visible.
    m_Camera->SetCullingMask(~(1u << 5));
    m_Layer->Render();
    EXPECT_TRUE(TestGUIElement::drawn.empty());
    EXPECT_EQ(m_Layer->HitTest(50.0f, 50.0f), nullptr);
}

TEST_F(GUILayerTest, APointOutsideTheViewportReturnsNull)
{
    // The whole screen is covered, but the camera draws only into its left half.
    NewElement("Everywhere", Rectf(-1000.0f, -1000.0f, 3000.0f, 3000.0f));
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    m_Layer->Render();
    // Half of 800 pixels gives a viewport of 0 <= x < 400. The element reaches past the screen on
    // all sides, so the null results at 400 and -1 can come only from the viewport check.
    EXPECT_NE(m_Layer->HitTest(399.0f, 10.0f), nullptr);
    EXPECT_EQ(m_Layer->HitTest(400.0f, 10.0f), nullptr);
    EXPECT_EQ(m_Layer->HitTest(-1.0f, 10.0f), nullptr);
    // The point is scaled from the camera's rectangle to the screen: 100 in the half-wide camera
    // tests screen x 200.
    NewElement("Right", Rectf(150.0f, 0.0f, 100.0f, 100.0f), 1.0f);
    m_Layer->Render();
    // The scaling is 100 * 800 / 400 = 200, inside the element's range of 150 to 250, while an
    // unscaled 100 would miss it. Its z of 1 puts it in front of the element that covers
    // everything.
    EXPECT_STREQ(m_Layer->HitTest(100.0f, 10.0f)->GetGameObjectPtr()->GetName(), "Right");
}

TEST_F(GUILayerTest, AnElementEnabledBeforeAnyRenderIsHitOnlyAfterTheNextRender)
{
    TestGUIElement& element = NewElement("Late", Rectf(0.0f, 0.0f, 10.0f, 10.0f));
    EXPECT_EQ(m_Layer->HitTest(5.0f, 5.0f), nullptr);
    m_Layer->Render();
    EXPECT_EQ(m_Layer->HitTest(5.0f, 5.0f), &element);
    element.SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(5.0f, 5.0f), &element) << "the set stays as it was until the next render";
    m_Layer->Render();
    EXPECT_EQ(m_Layer->HitTest(5.0f, 5.0f), nullptr);
}

TEST(GUIElementRegistryTest, PendingChangesApplyInOrder)
{
    GUIElementRegistry registry;
    // Step by step the set becomes {7}, {3, 7}, {3}, {3}, {3, 7}, {3, 7}. Removing the absent 9
    // and adding 3 twice change nothing. Grouping additions before removals would lose 7, so the
    // queue order has to be kept.
    registry.QueueChange(true, 7);
    registry.QueueChange(true, 3);
    registry.QueueChange(false, 7);
    registry.QueueChange(false, 9);
    registry.QueueChange(true, 7);
    registry.QueueChange(true, 3);
    EXPECT_TRUE(registry.GetElements().empty());
    registry.ApplyPendingChanges();
    // Iteration yields the IDs in ascending order, not in the order they were added.
    EXPECT_EQ(std::vector<int32_t>(registry.GetElements().begin(), registry.GetElements().end()),
              (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(registry.GetPendingChangeCount(), 0u);
}
}
