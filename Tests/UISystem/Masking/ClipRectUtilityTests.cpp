/*
 * Checks rectangle intersection on plain values, then the combining of several clip masks into one
 * rectangle with a validity flag. The first test calls IntersectRects directly with a table of
 * pairs. The fixture builds real masks under a canvas, and Combine packs them into the script list
 * that CombineClipRects takes.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Masking/ClipRectUtility.h"
#include "UISystem/Masking/RectClipMask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using KestrumEngine::Rect;
using KestrumEngine::Vector2;

// The four checks are non-fatal, so a mismatch reports every differing component at once.
void ExpectRect(Rect expected, Rect actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

TEST(ClipRectUtilityTest, IntersectionsOfOverlappingTouchingAndDisjointRectangles)
{
    struct Case
    {
        const char* name;
        Rect a, b, expected;
    };
    // Overlap runs from the larger lower edges to the smaller upper ones: x from 5 to min(10, 15)
    // = 10 and y from 2 to min(10, 6) = 6, so 5 by 4. A shared edge keeps its place with zero
    // width, while disjoint rects give all zeros.
    const Case cases[] = {
        {"overlap", Rect(0, 0, 10, 10), Rect(5, 2, 10, 4), Rect(5, 2, 5, 4)},
        {"inside", Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5)},
        {"shared edge", Rect(0, 0, 10, 10), Rect(10, 0, 5, 10), Rect(10, 0, 0, 10)},
        {"disjoint", Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectRect(c.expected, ClipRectUtility::IntersectRects(c.a, c.b));
    }
}

class CombineClipRectsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Canvas = KestrumEngine::GameObject::New(corvane::String::New("Canvas"));
        m_Canvas->AddComponent<KestrumEngine::RectTransform>();
        m_Canvas->AddComponent<KestrumEngine::Canvas>();
    }
    // A mask under the canvas whose lower-left corner is at (x, y).
    RectClipMask* MaskAt(float x, float y, float width, float height)
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New("Mask"));
        auto* rect = host->AddComponent<KestrumEngine::RectTransform>();
        rect->SetParent(m_Canvas->get_transform());
        rect->set_sizeDelta(Vector2(width, height));
        rect->set_pivot(Vector2(0, 0));
        rect->set_anchoredPosition(Vector2(x, y));
        return host->AddComponent<RectClipMask>();
    }
    static Rect Combine(std::vector<RectClipMask*> masks, bool& valid)
    {
        auto* list = System::Collections::Generic::List<RectClipMask*>::New();
        for (RectClipMask* mask : masks)
            list->Add(mask);
        return ClipRectUtility::CombineClipRects(list, &valid);
    }

    KestrumEngine::GameObject* m_Canvas = nullptr;
};

TEST_F(CombineClipRectsTest, OneMaskGivesItsOwnRectangleAndDisjointOrEdgeSharingMasksCullEverything)
{
    bool valid = false;
    // No masks at all give a zero rectangle that is marked invalid.
    ExpectRect(Rect(0, 0, 0, 0), Combine({}, valid));
    EXPECT_FALSE(valid);

    RectClipMask* only = MaskAt(0, 0, 100, 50);
    ExpectRect(Rect(0, 0, 100, 50), Combine({only}, valid));
    EXPECT_TRUE(valid);

    ExpectRect(Rect(0, 0, 0, 0), Combine({only, MaskAt(300, 300, 10, 10)}, valid));
    EXPECT_FALSE(valid) << "disjoint";
    // IntersectRects keeps a zero-width strip for a shared edge, but combining masks treats it
    // like no overlap: zero rectangle, invalid.
    ExpectRect(Rect(0, 0, 0, 0), Combine({only, MaskAt(100, 0, 10, 50)}, valid));
    EXPECT_FALSE(valid) << "sharing an edge";
    // The overlap spans x from 60 to min(100, 160) = 100 and y from 10 to min(50, 110) = 50, hence
    // 40 by 40.
    ExpectRect(Rect(60, 10, 40, 40), Combine({only, MaskAt(60, 10, 100, 100)}, valid));
    EXPECT_TRUE(valid) << "overlapping";
}
}
