// The quads of a sprite's draw modes: whole, nine-slice, repeated tiles, fills and per-region, on
// an atlas sprite of a 100 x 100 texture.

#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Widgets/KitSprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit_basic_sprite_tests
{
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// Two opposite corners of a drawn quad, first positions, then UVs. They are kept in vertex order
// and not sorted, so a mirrored quad has u0 greater than u1.
struct Quad
{
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class KitBasicSpriteTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        m_Atlas = kestrum::test::AddAtlas(NewHost("Atlas"), NewTexturedMaterial("Atlas", 100, 100));
        m_Frame = KitSpriteData::New();
        m_Frame->name = corvane::String::New("frame");
        // The frame covers the whole 100 x 100 texture, so one pixel is 0.01 in UVs and a border
        // of 10 pixels ends at 0.1.
        m_Frame->width = 100;
        m_Frame->height = 100;
        m_Atlas->spriteRecords->Add(m_Frame);
        m_Sprite = NewHost("Sprite")->AddComponent<KitSprite>();
        m_Sprite->set_sourceAtlas(m_Atlas);
        // With this pivot the widget's quads run from (0, 0) to (100, 60), which the expected
        // corners in the tests rely on.
        m_Sprite->pivot = 6;
        m_Sprite->ApplySize(100, 60);
        m_Positions = KitBasicSprite::Positions::New();
        m_UVs = KitBasicSprite::UVs::New();
        m_Colours = KitBasicSprite::Colours::New();
    }
    // Writes into the atlas record itself, so the borders hold for every later fill until set
    // again. The UV rectangles do not follow from them; a test has to pass an inner rectangle that
    // matches.
    void Edges(int32_t left, int32_t bottom, int32_t right, int32_t top)
    {
        m_Frame->edgeLeft = left;
        m_Frame->edgeBottom = bottom;
        m_Frame->edgeRight = right;
        m_Frame->edgeTop = top;
    }
    // The quads of one fill from the UV rectangles.
    std::vector<Quad> Fill(KitSpriteDrawMode mode, Rect outer = Rect(0, 0, 1, 1), Rect inner = Rect(0, 0, 1, 1))
    {
        // Written as a number straight to the field, which also lets a test pass a mode outside
        // the enum.
        m_Sprite->drawMode = static_cast<int32_t>(mode);
        // The lists are reused, so each fill starts empty. They keep their vertices after the
        // return, and some tests read them directly for corners that Quad leaves out.
        m_Positions->Clear();
        m_UVs->Clear();
        m_Colours->Clear();
        m_Sprite->FillFromUVRects(m_Positions, m_UVs, m_Colours, outer, inner);
        // ASSERT macros cannot be used in a function that returns a value. These checks do not
        // stop it, so the loop below guards its own reads with q + 3.
        EXPECT_EQ(m_Positions->count % 4, 0);
        EXPECT_EQ(m_UVs->count, m_Positions->count);
        EXPECT_EQ(m_Colours->count, m_Positions->count);
        std::vector<Quad> quads;
        for (int32_t q = 0; q + 3 < m_Positions->count; q += 4)
        {
            // Vertex 0 is the lower left corner and vertex 2 the upper right one; vertex 1 is the
            // upper left.
            const Vector3 low = m_Positions->GetAt(q);
            const Vector3 high = m_Positions->GetAt(q + 2);
            const Vector2 uvLow = m_UVs->GetAt(q);
            const Vector2 uvHigh = m_UVs->GetAt(q + 2);
            quads.push_back({low.x, low.y, high.x, high.y, uvLow.x, uvLow.y, uvHigh.x, uvHigh.y});
        }
        return quads;
    }
    void ExpectQuad(const Quad& q, float x0, float y0, float x1, float y1)
    {
        EXPECT_FLOAT_EQ(q.x0, x0);
        EXPECT_FLOAT_EQ(q.y0, y0);
        EXPECT_FLOAT_EQ(q.x1, x1);
        EXPECT_FLOAT_EQ(q.y1, y1);
    }

    KitAtlas* m_Atlas = nullptr;
    KitSpriteData* m_Frame = nullptr;
    KitSprite* m_Sprite = nullptr;
    KitBasicSprite::Positions* m_Positions = nullptr;
    KitBasicSprite::UVs* m_UVs = nullptr;
    KitBasicSprite::Colours* m_Colours = nullptr;
};

TEST_F(KitBasicSpriteTest, WholeAndBorderlessSlicesDrawOneQuad)
{
    for (KitSpriteDrawMode mode :
         {KitSpriteDrawMode::Whole, KitSpriteDrawMode::NineSlice, KitSpriteDrawMode::PerRegion})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::vector<Quad> quads = Fill(mode);
        ASSERT_EQ(quads.size(), 1u);
        ExpectQuad(quads[0], 0, 0, 100, 60);
        EXPECT_EQ(m_UVs->GetAt(1), Vector2(0, 1));
        EXPECT_EQ(m_Colours->GetAt(0), KestrumEngine::Color32(255, 255, 255, 255));
    }
    EXPECT_EQ(Fill(static_cast<KitSpriteDrawMode>(7)).size(), 0u) << "an unknown mode draws nothing";
}

TEST_F(KitBasicSpriteTest, NineSliceDrawsNineCellsOrEightWithAHiddenCentre)
{
    Edges(10, 5, 20, 15);
    // The inner rectangle is the frame less its borders: it starts at 0.1 and 0.05, its width is 1
    // - 0.1 - 0.2 = 0.7 and its height 1 - 0.05 - 0.15 = 0.8.
    const Rect inner(0.1f, 0.05f, 0.7f, 0.8f);
    std::vector<Quad> quads = Fill(KitSpriteDrawMode::NineSlice, Rect(0, 0, 1, 1), inner);
    ASSERT_EQ(quads.size(), 9u);
    ExpectQuad(quads[0], 0, 0, 10, 5);
    // The centre: cells go by columns, then rows.
    ExpectQuad(quads[4], 10, 5, 80, 45);
    EXPECT_FLOAT_EQ(quads[4].u0, 0.1f);
    EXPECT_FLOAT_EQ(quads[4].v1, 0.85f);
    m_Sprite->centerType = static_cast<int32_t>(KitRegionMode::Repeated);
    EXPECT_EQ(Fill(KitSpriteDrawMode::NineSlice, Rect(0, 0, 1, 1), inner).size(), 9u) << "a repeated centre stretches";
    m_Sprite->centerType = static_cast<int32_t>(KitRegionMode::Hidden);
    quads = Fill(KitSpriteDrawMode::NineSlice, Rect(0, 0, 1, 1), inner);
    EXPECT_EQ(quads.size(), 8u);
    // Eight quads of four vertices: the hidden centre adds nothing, not even an empty quad.
    EXPECT_EQ(m_Positions->count, 32);
}

TEST_F(KitBasicSpriteTest, MirroringSwapsTheBordersOfANineSlice)
{
    Edges(10, 0, 20, 0);
    m_Sprite->set_mirror(KitSpriteMirror::MirrorX);
    const std::vector<Quad> quads = Fill(KitSpriteDrawMode::NineSlice, Rect(0, 0, 1, 1), Rect(0.1f, 0, 0.7f, 1));
    ASSERT_EQ(quads.size(), 9u);
    // The 20 pixel border now lies on the left. Top and bottom borders are 0, so this corner has
    // no height, but it is still emitted and counts towards the nine.
    ExpectQuad(quads[0], 0, 0, 20, 0);
    EXPECT_FLOAT_EQ(quads[0].u0, 1.0f) << "the picture's right border, mirrored";
    EXPECT_FLOAT_EQ(quads[0].u1, 0.8f);
    EXPECT_EQ(m_Sprite->get_drawingUVRect(), KestrumEngine::Vector4(1, 0, 0, 1));
}

TEST_F(KitBasicSpriteTest, RepeatTilesFromTheLowerLeftAndCutsTheLastTile)
{
    // An inner width of 0.3 makes a tile of 30 pixels, so four tiles start within the 100 wide
    // sprite. The last has 10 of its 30 pixels left, giving u1 = 0.3 * 10 / 30 = 0.1. The tile is
    // 100 high and the sprite 60, so v1 is 0.6.
    const std::vector<Quad> quads = Fill(KitSpriteDrawMode::Repeat, Rect(0, 0, 1, 1), Rect(0, 0, 0.3f, 1));
    ASSERT_EQ(quads.size(), 4u);
    const float starts[] = {0, 30, 60, 90};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(quads[i].x0, starts[i]) << i;
    EXPECT_FLOAT_EQ(quads[3].x1, 100.0f);
    EXPECT_NEAR(quads[3].u1, 0.1f, 1e-6f) << "a third of the inner UV width";
    EXPECT_NEAR(quads[0].v1, 0.6f, 1e-6f) << "the one row is cut at the top";
    // An inner width of 0.01 is a tile of one pixel.
    EXPECT_EQ(Fill(KitSpriteDrawMode::Repeat, Rect(0, 0, 1, 1), Rect(0, 0, 0.01f, 1)).size(), 0u)
        << "tiles below two pixels draw nothing";
}

TEST_F(KitBasicSpriteTest, FillFractionsAreClampedAndATinyFractionDrawsNothing)
{
    m_Sprite->set_fillFraction(1.5f);
    EXPECT_EQ(m_Sprite->get_fillFraction(), 1.0f);
    m_Sprite->set_fillFraction(-1.0f);
    EXPECT_EQ(m_Sprite->get_fillFraction(), 0.0f);
    // Above zero, so the setter's clamp is not what empties the fill; the fill itself skips so
    // small a fraction.
    m_Sprite->set_fillFraction(0.0005f);
    EXPECT_EQ(Fill(KitSpriteDrawMode::Progress).size(), 0u);
    m_Sprite->set_fillFraction(1.0f);
    for (KitFillSweep sweep : {KitFillSweep::QuarterTurn, KitFillSweep::HalfTurn, KitFillSweep::FullTurn})
    {
        m_Sprite->set_fillDirection(sweep);
        const std::vector<Quad> quads = Fill(KitSpriteDrawMode::Progress);
        ASSERT_EQ(quads.size(), 1u) << "a full radial fill is the whole quad";
        ExpectQuad(quads[0], 0, 0, 100, 60);
    }
}

TEST_F(KitBasicSpriteTest, LinearFillsCoverTheirFractionFromEitherEnd)
{
    m_Sprite->set_fillDirection(KitFillSweep::Horizontal);
    m_Sprite->set_fillFraction(0.25f);
    std::vector<Quad> quads = Fill(KitSpriteDrawMode::Progress);
    ASSERT_EQ(quads.size(), 1u);
    ExpectQuad(quads[0], 0, 0, 25, 60);
    EXPECT_FLOAT_EQ(quads[0].u1, 0.25f);
    // Inverting keeps the last quarter, 75 to 100, and cuts the UVs at the same place, so the
    // picture is uncovered and not squeezed.
    m_Sprite->set_invertFill(true);
    quads = Fill(KitSpriteDrawMode::Progress);
    ExpectQuad(quads[0], 75, 0, 100, 60);
    EXPECT_FLOAT_EQ(quads[0].u0, 0.75f);
    // The fill is still inverted, so the quarter of the height, 15, is taken from the top: 45 to
    // 60.
    m_Sprite->set_fillDirection(KitFillSweep::Vertical);
    quads = Fill(KitSpriteDrawMode::Progress);
    ExpectQuad(quads[0], 0, 45, 100, 60);
}

struct TurnCase
{
    bool invert;
    // Multiples of a quarter leave each quadrant either whole or empty, so the corners can be
    // compared exactly.
    float fraction;
    // Quadrants drawn whole, as their lower-left corners.
    std::vector<Vector2> corners;
};

TEST_F(KitBasicSpriteTest, AFullTurnFillsCounterClockwiseFromTheTopOrClockwiseInverted)
{
    m_Sprite->set_fillDirection(KitFillSweep::FullTurn);
    // The corners are listed in the order the quads are emitted, not the order they fill up. At
    // 0.5 the lower left comes first, although the upper left filled earlier.
    const TurnCase cases[] = {
        {false, 0.25f, {{0, 30}}},
        {false, 0.5f, {{0, 0}, {0, 30}}},
        {false, 0.75f, {{0, 0}, {0, 30}, {50, 0}}},
        {true, 0.25f, {{50, 30}}},
    };
    for (const TurnCase& c : cases)
    {
        // Adding 10 for inverted rows separates the two rows with a fraction of 0.25.
        SCOPED_TRACE(c.fraction + (c.invert ? 10.0f : 0.0f));
        m_Sprite->set_invertFill(c.invert);
        m_Sprite->set_fillFraction(c.fraction);
        const std::vector<Quad> quads = Fill(KitSpriteDrawMode::Progress);
        ASSERT_EQ(quads.size(), c.corners.size());
        for (size_t i = 0; i < quads.size(); ++i)
            ExpectQuad(quads[i], c.corners[i].x, c.corners[i].y, c.corners[i].x + 50, c.corners[i].y + 30);
    }
}

TEST_F(KitBasicSpriteTest, AHalfTurnFillsTheLeftHalfFirst)
{
    m_Sprite->set_fillDirection(KitFillSweep::HalfTurn);
    m_Sprite->set_fillFraction(0.25f);
    std::vector<Quad> quads = Fill(KitSpriteDrawMode::Progress);
    ASSERT_EQ(quads.size(), 1u);
    // A partly swept quad need not be a rectangle, so all four vertices are checked instead of two
    // corners.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_LE(m_Positions->GetAt(i).x, 50.0f);
    m_Sprite->set_fillFraction(0.75f);
    quads = Fill(KitSpriteDrawMode::Progress);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].x1, 50.0f) << "the left half whole";
    EXPECT_FLOAT_EQ(quads[0].y1, 60.0f);
}

TEST_F(KitBasicSpriteTest, PerRegionHidesEdgesButKeepsCornersOfAVisibleSide)
{
    Edges(10, 10, 10, 10);
    const Rect inner(0.1f, 0.1f, 0.8f, 0.8f);
    // With both neighbouring sides hidden a corner goes too, so just the centre is left, from 10
    // to 90 and 10 to 50.
    m_Sprite->leftEdgeType = m_Sprite->rightEdgeType = m_Sprite->bottomEdgeType = m_Sprite->topEdgeType =
        static_cast<int32_t>(KitRegionMode::Hidden);
    std::vector<Quad> quads = Fill(KitSpriteDrawMode::PerRegion, Rect(0, 0, 1, 1), inner);
    ASSERT_EQ(quads.size(), 1u);
    ExpectQuad(quads[0], 10, 10, 90, 50);
    m_Sprite->leftEdgeType = m_Sprite->rightEdgeType = m_Sprite->bottomEdgeType =
        static_cast<int32_t>(KitRegionMode::Stretched);
    EXPECT_EQ(Fill(KitSpriteDrawMode::PerRegion, Rect(0, 0, 1, 1), inner).size(), 8u)
        << "only the top edge goes; its corners stay";
    m_Sprite->topEdgeType = static_cast<int32_t>(KitRegionMode::Stretched);
    m_Sprite->centerType = static_cast<int32_t>(KitRegionMode::Repeated);
    // An 80 x 80 tile in a centre 80 x 40: one tile cut at half its height.
    quads = Fill(KitSpriteDrawMode::PerRegion, Rect(0, 0, 1, 1), inner);
    ASSERT_EQ(quads.size(), 9u);
    // Half of the inner height 0.8 is used, so v1 is 0.1 + 0.4 = 0.5. The tile fits the width
    // exactly and adds no second column, which keeps the count at nine.
    EXPECT_NEAR(quads[4].v1, 0.5f, 1e-6f);
}

TEST_F(KitBasicSpriteTest, BordersSetTheMinimumSizeInSlicedModesOnly)
{
    Edges(7, 3, 8, 4);
    // The borders are already in the record, but drawn whole the sprite ignores them and keeps the
    // minimum of 2.
    EXPECT_EQ(m_Sprite->get_minimumWidth(), 2);
    m_Sprite->set_drawMode(KitSpriteDrawMode::NineSlice);
    // The borders add up to 7 + 8 = 15 across and 3 + 4 = 7 in height, and each sum is raised to
    // the next even number.
    EXPECT_EQ(m_Sprite->get_minimumWidth(), 16) << "15 made even";
    EXPECT_EQ(m_Sprite->get_minimumHeight(), 8) << "7 made even";
    EXPECT_TRUE(m_Sprite->get_bordered());
}
}
