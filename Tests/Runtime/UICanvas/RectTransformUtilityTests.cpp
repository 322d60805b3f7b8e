/*
 * Checks hit testing of screen points against a rect and the snapping of points and rects to whole
 * pixels. The fixture lays an overlay canvas over a small fixed screen and anchors a child to its
 * lower left corner, so at scale 1 the expected values can be read directly as screen pixels. The
 * tests then vary the point, the canvas scale or the render mode.
 */
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/RectTransformUtility.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

class UtilityScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 200; }
    int32_t GetHeight() const override { return 100; }
};

// An overlay canvas over a 200 x 100 screen with a 40 x 20 child rect at (30, 40) from the canvas's
// lower left corner.
class RectTransformUtilityTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        SetScreenManager(&m_Screen);
        GameObject* root = NewRectObject("Canvas", nullptr);
        // Kept inactive until the mode is stored, so that the canvas is first enabled as an
        // overlay.
        root->SetActive(false);
        m_Canvas = AddNewComponent<UI::Canvas>(*root);
        m_Canvas->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        root->SetActive(true);
        // Fits the canvas rect to the screen before the child is laid out against it.
        m_Canvas->DriveRectTransform(true);
        GameObject* child = NewRectObject("Child", root);
        m_Rect = child->QueryComponent<UI::RectTransform>();
        // With both anchors and the pivot at zero, the anchored position is the child's lower left
        // corner and the size delta its full size: x runs from 30 to 70 and y from 40 to 60.
        m_Rect->SetAnchorMin(Vector2f(0, 0));
        m_Rect->SetAnchorMax(Vector2f(0, 0));
        m_Rect->SetPivot(Vector2f(0, 0));
        m_Rect->SetSizeDelta(Vector2f(40, 20));
        m_Rect->SetAnchoredPosition(Vector2f(30, 40));
    }
    void TearDown() override
    {
        // The screen is withdrawn only after the base teardown, which may still need it.
        SceneGraphTest::TearDown();
        SetScreenManager(nullptr);
    }

    GameObject* NewRectObject(const char* name, GameObject* parent)
    {
        GameObject* object = NewGameObject(name);
        AddComponent(*object, UI::RectTransform::kClassID, nullptr, nullptr);
        // Passing false keeps the local values instead of the world place, so the child follows
        // its parent's position and scale.
        if (parent != nullptr)
            TransformOf(*object).SetParent(&TransformOf(*parent), false);
        else
            m_Roots.push_back(object);
        return object;
    }

    UtilityScreen m_Screen;
    UI::Canvas* m_Canvas = nullptr;
    UI::RectTransform* m_Rect = nullptr;
};

TEST_F(RectTransformUtilityTest, ScreenPointsInsideIncludeTheLeftAndBottomEdgesOnly)
{
    struct Case
    {
        Vector2f point;
        bool inside;
    };
    // The edges at x 30 and y 40 count as inside, those at x 70 and y 60 as outside, so a point on
    // the border of two adjoining rects hits just one.
    const Case cases[] = {
        {Vector2f(30, 45), true}, {Vector2f(69.99f, 45), true}, {Vector2f(70, 45), false},
        {Vector2f(50, 40), true}, {Vector2f(50, 60), false},    {Vector2f(29.9f, 45), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(m_Rect, c.point, 0), c.inside);
    }
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, Vector2f(50, 45), 0));
}

TEST_F(RectTransformUtilityTest, PixelAdjustingSnapsToScreenPixelsOnlyInScreenSpace)
{
    m_Canvas->SetScaleFactor(2.0f);
    // At scale 2 the child's corner lies at pixel (60, 80), and the point at (60.6, 81.6). That
    // snaps to (61, 82), which is (0.5, 1.0) back in the child's units.
    const Vector2f snapped = RectTransformUtility::PixelAdjustPoint(Vector2f(0.3f, 0.8f), m_Rect, m_Canvas);
    EXPECT_FLOAT_EQ(std::fmod(snapped.x * 2.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(std::fmod(snapped.y * 2.0f, 1.0f), 0.0f);
    EXPECT_NEAR(snapped.x, 0.5f, 0.0001f);
    EXPECT_NEAR(snapped.y, 1.0f, 0.0001f);
    // No canvas, or a world-space one: the point stays.
    EXPECT_EQ(RectTransformUtility::PixelAdjustPoint(Vector2f(0.3f, 0.8f), m_Rect, nullptr), Vector2f(0.3f, 0.8f));
    m_Canvas->SetStoredRenderMode(UI::kWorldSpace);
    EXPECT_EQ(RectTransformUtility::PixelAdjustPoint(Vector2f(0.3f, 0.8f), m_Rect, m_Canvas), Vector2f(0.3f, 0.8f));
    const Rectf rect = RectTransformUtility::PixelAdjustRect(m_Rect, m_Canvas);
    EXPECT_EQ(rect.width, 40.0f);
    // A null rect gives an empty result instead of failing.
    const Rectf none = RectTransformUtility::PixelAdjustRect(nullptr, m_Canvas);
    EXPECT_EQ(none.width, 0.0f);
}
}
}
